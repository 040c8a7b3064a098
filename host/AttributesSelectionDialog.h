#pragma once

// The host GUI library's selection dialog: entity list, group list, filter text, an upper
// table of candidate attributes, a lower table of chosen ones, and add and remove buttons.
// Attribute dialogs derive from it and fill and filter its lists through the virtual hooks.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#if defined(_WIN32)
#  if defined(HOSTGUI_BUILD)
#    define HOSTGUI_EXPORT __declspec(dllexport)
#  else
#    define HOSTGUI_EXPORT __declspec(dllimport)
#  endif
#else
#  define HOSTGUI_EXPORT __attribute__((visibility("default")))
#endif

QT_BEGIN_NAMESPACE
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QStyledItemDelegate;
class QTableWidget;
class QTableWidgetItem;
QT_END_NAMESPACE

// One entry of the entity list: its text and its entity-kind mask.
class HOSTGUI_EXPORT DataItem
{
public:
    DataItem(const QString &text, QVariant data, int flags);

    QString text() const { return m_text; }
    QVariant data() const { return m_data; }
    int flags() const { return m_flags; }

private:
    QString m_text;
    QVariant m_data;
    int m_flags;
};

class HOSTGUI_EXPORT AttributesSelectionDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(AttributesSelectionDialog)

public:
    enum Buttons_Enum {
        AddButton = 0,
        RemoveButton = 1
    };

    AttributesSelectionDialog(int entityDID, QWidget *parent, QFlags<Qt::WindowType> flags);
    ~AttributesSelectionDialog() override;

    int getEntityDID() const { return m_entityDID; }

    // Takes ownership of the entries; selects the one whose data has all 32 bits set,
    // else the first.
    void fillEntityList(const QList<DataItem *> &entries);
    int getSelectedEntityMask() const;
    // Selects the first name.
    void fillGroupsList(const QStringList &groups);
    QString getSelectedGroupName() const;
    QString getUserFilterText() const;

    // Replaces the upper rows by clones of the items (two per row, one per column); the
    // caller keeps the items. Applies filterAttributeList() afterwards, so a refill keeps
    // the filter.
    void fillAttributeList(const QList<QTableWidgetItem *> &items);
    // Column-1 items of the upper rows; with visibleOnly false hidden rows are included.
    QList<QTableWidgetItem *> getTopListItems(bool visibleOnly) const;
    // Column-1 items of the chosen rows in table order.
    QList<QTableWidgetItem *> getChosenList() const;
    // Appends a chosen row for each item, two clones of it as the add button puts them, but
    // calls no add handler: for further copies of rows already chosen. The caller keeps the
    // items.
    void appendChosenRows(const QList<QTableWidgetItem *> &items);
    void setTopViewRowsVisiblity(int row, bool visible);
    void setFirstVisibleItemAsCurrent();
    void setTopViewCurrentItem(QTableWidgetItem *item);
    // The upper column-1 item whose AttrNameRole text equals `name`, else null.
    QTableWidgetItem *findItemByAttrName(const QString &name) const;

    int displayUnits() const { return m_displayUnits; }

    // The delegate stays the caller's (normally a child of the dialog).
    void setItemDelegate(QStyledItemDelegate *delegate);
    void connectSignal2Slots();
    // The menu stays the caller's; it opens on the chosen table.
    void setCustomContextMenu(QMenu *menu);
    void setHeaderTitle(int column, const QString &title);
    // Looks for the icon among the application's resources and the icon theme; answers
    // false, keeping the button's text, when there is none.
    bool setButtonPixmap(Buttons_Enum button, const QString &icon);
    // Column-1 items of the chosen table's selected rows, or of the row under the pointer
    // where the menu opened when none is selected.
    QList<QTableWidgetItem *> getItemsForContextMenuCallback() const;
    // Opens the installed delegate's editor on the current chosen row.
    void editCurrentItem();

    virtual void buildInitialLists();
    virtual void filterAttributeList();
    virtual void setupContextMenu();
    virtual void setDisplayUnits(int units);
    virtual void addButtonClickedCB(QTableWidgetItem *item);
    virtual void removeButtonClickedCB(QTableWidgetItem *item);

    QTableWidget *topTable() const { return m_topTable; }
    QTableWidget *chosenTable() const { return m_chosenTable; }

    // Opens at the size that shows a dozen rows of each table, as far as the screen allows,
    // unless the caller has sized the window.
    void setVisible(bool visible) override;

private:
    void addSelectedRows();
    void removeSelectedRows();
    void showContextMenu(const QPoint &position);
    void showContextMenuOnCurrentRow();
    void runFilter();
    // The count of shown upper rows and, when none shows, the reason in the table.
    void updateShownCount();
    QString emptyReason() const;
    void moveToTopTable();
    bool chosenEditorHasFocus() const;
    // Puts two clones of `item` into `row`, one per column.
    static void setRowItems(QTableWidget *table, int row, const QTableWidgetItem *item);
    static QList<int> selectedRows(const QTableWidget *table);
    static void removeRows(QTableWidget *table, const QList<int> &rows);
    static void makeCurrent(QTableWidget *table, int row);
    void beginBatch();
    void endBatch();
    void forgetTopRows();
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_entityDID;
    int m_displayUnits = -1;
    QList<DataItem *> m_entities;
    QComboBox *m_entityList = nullptr;
    QComboBox *m_groupList = nullptr;
    QLineEdit *m_filterText = nullptr;
    QTableWidget *m_topTable = nullptr;
    QTableWidget *m_chosenTable = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPointer<QMenu> m_contextMenu;
    int m_contextRow = -1;
    bool m_connected = false;

    // While a whole selection is added or removed (a batch), the hooks' requests for the
    // upper table's current row wait for the batch's end, and names are looked up in an index.
    enum PendingCurrent { NoPendingCurrent, PendingFirstVisible, PendingItem };
    int m_batch = 0;
    PendingCurrent m_pendingCurrent = NoPendingCurrent;
    QTableWidgetItem *m_pendingItem = nullptr;       // an upper item, not owned
    mutable QHash<QString, QTableWidgetItem *> m_nameIndex;
    mutable bool m_nameIndexValid = false;
    bool m_countPending = false;
};
