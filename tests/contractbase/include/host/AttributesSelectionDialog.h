// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// A host's selection dialog base as the attribute dialogs may meet it: the members they rely
// on, and nothing else.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Declares a dialog with an upper table of offered rows and a lower table of chosen ones, which a
// derived dialog fills through the plain members and steers through the virtual hooks. Rows go in
// as clones, and the getters hand out items the tables still own. List and filter changes reach
// filterAttributeList() once connectSignal2Slots() has been called; Add and Remove call their
// hooks from construction on.
QT_BEGIN_NAMESPACE
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStyledItemDelegate;
class QTableWidget;
class QTableWidgetItem;
QT_END_NAMESPACE

class DataItem
{
public:
    DataItem(const QString &text, QVariant data, int);

private:
    // The window reads the text and data directly, as there are no accessors.
    friend class AttributesSelectionDialog;
    QString m_text;
    QVariant m_data;
};

class AttributesSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    enum Buttons_Enum {
        BtnAdd = 0,
        BtnRemove = 1
    };

    AttributesSelectionDialog(int entityDID, QWidget *parent, QFlags<Qt::WindowType> flags);
    ~AttributesSelectionDialog() override;

    int getEntityDID();
    void fillEntityList(const QList<DataItem *> &entries);
    int getSelectedEntityMask();
    void fillGroupsList(const QStringList &groups);
    QString getSelectedGroupName();
    QString getUserFilterText();
    // Copies the items; the caller still owns those it passes.
    void fillAttributeList(const QList<QTableWidgetItem *> &items);
    QList<QTableWidgetItem *> getTopListItems(bool visibleOnly);
    QList<QTableWidgetItem *> getChosenList() const;
    void setTopViewRowsVisiblity(int row, bool visible);
    void setFirstVisibleItemAsCurrent();
    void setTopViewCurrentItem(QTableWidgetItem *item);
    QTableWidgetItem *findItemByAttrName(const QString &name);
    int displayUnits();
    void setItemDelegate(QStyledItemDelegate *delegate);
    void connectSignal2Slots();
    void setCustomContextMenu(QMenu *menu);
    void setHeaderTitle(int column, const QString &title);
    bool setButtonPixmap(Buttons_Enum button, const QString &icon);
    QList<QTableWidgetItem *> getItemsForContextMenuCallback();
    void editCurrentItem();

    virtual void buildInitialLists();
    virtual void filterAttributeList();
    virtual void setupContextMenu();
    virtual void setDisplayUnits(int units);
    virtual void addButtonClickedCB(QTableWidgetItem *item);
    virtual void removeButtonClickedCB(QTableWidgetItem *item);

private:
    int m_entityDID;
    int m_displayUnits = -1;
    // Owned: replaced by fillEntityList() and deleted with the window.
    QList<DataItem *> m_entries;
    QComboBox *m_entities;
    QComboBox *m_groups;
    QLineEdit *m_filterText;
    QTableWidget *m_top;
    QTableWidget *m_chosen;
    QPushButton *m_add;
    QPushButton *m_remove;
    QMenu *m_menu = nullptr;
    // The chosen row last right-clicked, or -1 for none.
    int m_menuRow = -1;
    bool m_connected = false;
};
