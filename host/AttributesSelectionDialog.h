// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The host GUI library's selection dialog: entity list, group list, filter text, an upper
// table of candidate attributes, a lower table of chosen ones, and add and remove buttons.
// Attribute dialogs derive from it and fill and filter its lists through the virtual hooks.
// This header declares what the attribute dialogs rely on and nothing more.

#include <QDialog>
#include <QList>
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
class QMenu;
class QStyledItemDelegate;
class QTableWidgetItem;
QT_END_NAMESPACE

class DataItemPrivate;
class AttributesSelectionDialogPrivate;

// One entry of the entity list: its text and its entity-kind mask; the third argument is 0.
class HOSTGUI_EXPORT DataItem
{
public:
    DataItem(const QString &text, QVariant data, int flags);
    /*! Destroys the entry; the selection dialog that keeps it does so. */
    ~DataItem();

private:
    Q_DISABLE_COPY(DataItem)
    friend class AttributesSelectionDialogPrivate;
    DataItemPrivate *const d;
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

    int getEntityDID();

    // Takes ownership of the entries; selects the one whose data has all 32 bits set,
    // else the first.
    void fillEntityList(const QList<DataItem *> &entries);
    int getSelectedEntityMask();
    // Selects the first name.
    void fillGroupsList(const QStringList &groups);
    QString getSelectedGroupName();
    QString getUserFilterText();

    // Replaces the upper rows by clones of the items; the caller keeps the items.
    void fillAttributeList(const QList<QTableWidgetItem *> &items);
    // The row items of the upper rows; with visibleOnly false hidden rows are included.
    QList<QTableWidgetItem *> getTopListItems(bool visibleOnly);
    // The row items of the chosen rows in table order.
    QList<QTableWidgetItem *> getChosenList() const;
    void setTopViewRowsVisiblity(int row, bool visible);
    void setFirstVisibleItemAsCurrent();
    void setTopViewCurrentItem(QTableWidgetItem *item);
    // The upper row item whose AttrNameRole text equals `name`, else null.
    QTableWidgetItem *findItemByAttrName(const QString &name);

    // The value last given to setDisplayUnits.
    int displayUnits();

    // The delegate stays the caller's (normally a child of the dialog).
    void setItemDelegate(QStyledItemDelegate *delegate);
    void connectSignal2Slots();
    // The menu stays the caller's; it opens on the chosen table.
    void setCustomContextMenu(QMenu *menu);
    void setHeaderTitle(int column, const QString &title);
    // Answers whether the button now shows the icon.
    bool setButtonPixmap(Buttons_Enum button, const QString &icon);
    // The row items the context menu was opened on.
    QList<QTableWidgetItem *> getItemsForContextMenuCallback();
    // Opens the installed delegate's editor on the current chosen row.
    void editCurrentItem();

    virtual void buildInitialLists();
    // Called after every change of entity, group or filter text.
    virtual void filterAttributeList();
    virtual void setupContextMenu();
    // Stores the units.
    virtual void setDisplayUnits(int units);
    // Add: a clone of the upper row's item joins the chosen table, then this gets the upper item.
    virtual void addButtonClickedCB(QTableWidgetItem *item);
    // Remove: this gets the chosen item, valid during the call.
    virtual void removeButtonClickedCB(QTableWidgetItem *item);

private:
    friend class AttributesSelectionDialogPrivate;
    AttributesSelectionDialogPrivate *const d;
};
