// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include <host/AttributesSelectionDialog.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// A plain window: every member does what the dialogs rely on, in the simplest way, and no more.

namespace {

// Both tables have this many columns. setRow() gives a row one clone for each column, so the two
// cells of a row are separate items, and a change made through one does not reach the other.
const int Columns = 2;
// the column whose items the members hand out
const int RowItemColumn = 1;
// the item-data role under which the row items carry their attribute's internal name
const int AttrNameRole = 1034;

// Whole-row selection is a precondition of selectedItems(), which asks for selectedRows(): that
// reports a row only when all its cells are selected.
QTableWidget *newTable(QWidget *parent, const QString &name)
{
    auto *table = new QTableWidget(0, Columns, parent);
    table->setObjectName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return table;
}

// The table owns the clones and the caller keeps `item`. The row has to exist already, so the
// callers insert it first.
void setRow(QTableWidget *table, int row, const QTableWidgetItem *item)
{
    for (int column = 0; column < Columns; ++column)
        table->setItem(row, column, item->clone());
}

// Gives the items in row order; the table still owns them. With hidden rows left out, a list
// position is not a row number: of rows 0, 1 and 2 with 1 hidden, position 1 holds row 2's item.
QList<QTableWidgetItem *> rowItems(const QTableWidget *table, bool visibleOnly)
{
    QList<QTableWidgetItem *> items;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (visibleOnly && table->isRowHidden(row))
            continue;
        if (QTableWidgetItem *item = table->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

QList<QTableWidgetItem *> selectedItems(const QTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model promises no order from top to bottom. Sorted, a selection of row 3 and
    // then row 1 is handled as 1, 3.
    std::sort(rows.begin(), rows.end());
    QList<QTableWidgetItem *> items;
    for (int row : rows) {
        if (QTableWidgetItem *item = table->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

// Bases differ where the contract leaves them free; a test run picks one of these ways through
// CONTRACT_BASE_UPPER_TABLE: "sorted" keeps the upper table sorted by its first column,
// through every fill, and "hiding" hides each upper row that Add copies to the chosen table.
bool upperTableOption(const char *option)
{
    // The whole value is compared, so a run gets one of the two ways at most; an unset variable
    // matches neither.
    return qgetenv("CONTRACT_BASE_UPPER_TABLE") == option;
}

} // namespace

// The third argument is accepted and dropped.
DataItem::DataItem(const QString &text, QVariant data, int) : m_text(text), m_data(std::move(data))
{
}

// No virtual hook is called while constructing: it would reach this class's empty version and not
// a derived dialog's. The object names are what tests find the widgets by.
AttributesSelectionDialog::AttributesSelectionDialog(int entityDID, QWidget *parent,
                                                     QFlags<Qt::WindowType> flags)
    : QDialog(parent, flags), m_entityDID(entityDID)
{
    m_entities = new QComboBox(this);
    m_entities->setObjectName(QStringLiteral("entityList"));
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("groupList"));
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("filterText"));
    m_top = newTable(this, QStringLiteral("topTable"));
    m_top->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (upperTableOption("sorted")) {
        // The indicator comes first because enabling sorting sorts at once, by the section and
        // order the indicator then shows.
        m_top->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        m_top->setSortingEnabled(true);
    }
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_chosen = newTable(this, QStringLiteral("chosenTable"));
    m_chosen->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::SelectedClicked);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *selection = new QHBoxLayout;
    selection->addWidget(m_entities);
    selection->addWidget(m_groups);
    selection->addWidget(m_filterText);
    auto *moves = new QHBoxLayout;
    moves->addWidget(m_add);
    moves->addWidget(m_remove);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addWidget(m_top);
    layout->addLayout(moves);
    layout->addWidget(m_chosen);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Add: a clone of each selected shown top item joins the chosen table, then the hook
    const bool hidesAdded = upperTableOption("hiding");
    // The lambda takes no argument, so the same one serves the button and a double click, whose
    // index Qt drops.
    auto add = [this, hidesAdded] {
        QList<QTableWidgetItem *> items;
        // The items are gathered before any row is hidden or any hook runs, as either can change
        // what this loop tests. A hidden row can still be selected, hence the check.
        for (QTableWidgetItem *item : selectedItems(m_top)) {
            if (!m_top->isRowHidden(item->row()))
                items.append(item);
        }
        for (QTableWidgetItem *item : items) {
            // The count before the insertion is the index of the new last row: with two rows it is
            // 2, the third.
            const int row = m_chosen->rowCount();
            m_chosen->insertRow(row);
            setRow(m_chosen, row, item);
            if (hidesAdded)
                m_top->setRowHidden(item->row(), true);
            // The hook gets the upper table's item, not its clone, and runs once the clone is in
            // the chosen table, so an override already finds it in getChosenList().
            addButtonClickedCB(item);
        }
    };
    connect(m_add, &QPushButton::clicked, this, add);
    connect(m_top, &QAbstractItemView::doubleClicked, this, add);
    // Remove: the hook gets each selected chosen item, then its row goes
    connect(m_remove, &QPushButton::clicked, this, [this] {
        for (QTableWidgetItem *item : selectedItems(m_chosen)) {
            // The hook must come first, since removing the row deletes the item. The row is asked
            // of the item anew on each pass because removals shift the rest: with rows 1 and 3
            // selected, the second is row 2 by its turn.
            removeButtonClickedCB(item);
            m_chosen->removeRow(item->row());
        }
    });
}

AttributesSelectionDialog::~AttributesSelectionDialog()
{
    // The entries are not QObjects, so no parent deletes them.
    qDeleteAll(m_entries);
}

int AttributesSelectionDialog::getEntityDID()
{
    return m_entityDID;
}

// Takes ownership of the entries and deletes those of the previous call, so a caller must not pass
// an earlier entry again.
void AttributesSelectionDialog::fillEntityList(const QList<DataItem *> &entries)
{
    qDeleteAll(m_entries);
    m_entries = entries;
    // Blocked signals keep the filter from running on a half-filled list. The final selection is
    // silent too, so a caller that wants the rows filtered does that itself.
    const QSignalBlocker blocker(m_entities);
    m_entities->clear();
    int selected = 0;
    for (const DataItem *entry : entries) {
        // The count is read before the entry is added, so it is that entry's index: 2 for the
        // third. If several entries match, the last wins; if none does, the first is selected.
        if (entry->m_data.toUInt() == 0xFFFFFFFFu)
            selected = m_entities->count();
        m_entities->addItem(entry->m_text, entry->m_data);
    }
    m_entities->setCurrentIndex(entries.isEmpty() ? -1 : selected);
}

// The unsigned mask comes back as an int, so 0xFFFFFFFF reads as -1. An empty list gives 0.
int AttributesSelectionDialog::getSelectedEntityMask()
{
    return int(m_entities->currentData().toUInt());
}

void AttributesSelectionDialog::fillGroupsList(const QStringList &groups)
{
    // Silent as in fillEntityList(). The combo box makes the first group current by itself, and
    // after an empty list the selected name is empty.
    const QSignalBlocker blocker(m_groups);
    m_groups->clear();
    m_groups->addItems(groups);
}

QString AttributesSelectionDialog::getSelectedGroupName()
{
    return m_groups->currentText();
}

QString AttributesSelectionDialog::getUserFilterText()
{
    return m_filterText->text();
}

// The table stores clones, so the caller still owns `items` and may delete them after the call.
void AttributesSelectionDialog::fillAttributeList(const QList<QTableWidgetItem *> &items)
{
    // a sorted table sorts once it is filled, not a row's cells apart
    const bool sorting = m_top->isSortingEnabled();
    m_top->setSortingEnabled(false);
    // This deletes the old items: pointers taken earlier from getTopListItems() or
    // findItemByAttrName() are invalid from here on.
    m_top->setRowCount(0);
    for (const QTableWidgetItem *item : items) {
        const int row = m_top->rowCount();
        m_top->insertRow(row);
        setRow(m_top, row, item);
    }
    // Turning sorting back on sorts the finished table at once, so its row order can differ from
    // that of `items`.
    m_top->setSortingEnabled(sorting);
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getTopListItems(bool visibleOnly)
{
    return rowItems(m_top, visibleOnly);
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getChosenList() const
{
    return rowItems(m_chosen, false);
}

void AttributesSelectionDialog::setTopViewRowsVisiblity(int row, bool visible)
{
    m_top->setRowHidden(row, !visible);
}

void AttributesSelectionDialog::setFirstVisibleItemAsCurrent()
{
    const QList<QTableWidgetItem *> shown = rowItems(m_top, true);
    // value(0) yields null when no row is shown, where at(0) would be out of range.
    m_top->setCurrentItem(shown.value(0));
}

void AttributesSelectionDialog::setTopViewCurrentItem(QTableWidgetItem *item)
{
    m_top->setCurrentItem(item);
}

// Searches hidden rows too, from the top, and answers the first exact match, or null.
QTableWidgetItem *AttributesSelectionDialog::findItemByAttrName(const QString &name)
{
    for (QTableWidgetItem *item : rowItems(m_top, false)) {
        if (item->data(AttrNameRole).toString() == name)
            return item;
    }
    return nullptr;
}

int AttributesSelectionDialog::displayUnits()
{
    return m_displayUnits;
}

// The upper table keeps its default delegate. The view does not take ownership, so the delegate
// must outlive its use here.
void AttributesSelectionDialog::setItemDelegate(QStyledItemDelegate *delegate)
{
    m_chosen->setItemDelegate(delegate);
}

void AttributesSelectionDialog::connectSignal2Slots()
{
    // A second set of connections would run the filter twice for one change.
    if (m_connected)
        return;
    m_connected = true;
    // The call is virtual, so a derived dialog's filter runs.
    auto filter = [this] { filterAttributeList(); };
    connect(m_entities, QOverload<int>::of(&QComboBox::currentIndexChanged), this, filter);
    connect(m_groups, QOverload<int>::of(&QComboBox::currentIndexChanged), this, filter);
    connect(m_filterText, &QLineEdit::textChanged, this, filter);
}

void AttributesSelectionDialog::setCustomContextMenu(QMenu *menu)
{
    m_menu = menu;
    m_chosen->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_chosen, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &position) {
            // popup() returns at once and the menu's actions run later, so the row is remembered
            // for getItemsForContextMenuCallback(). Below the last row rowAt() gives -1.
            m_menuRow = m_chosen->rowAt(position.y());
            if (m_menu)
                m_menu->popup(m_chosen->viewport()->mapToGlobal(position));
        },
        Qt::UniqueConnection);
}

void AttributesSelectionDialog::setHeaderTitle(int column, const QString &title)
{
    if (column < 0 || column >= Columns)
        return;
    // A table owns its header items, so the two cannot share one.
    m_top->setHorizontalHeaderItem(column, new QTableWidgetItem(title));
    m_chosen->setHorizontalHeaderItem(column, new QTableWidgetItem(title));
}

bool AttributesSelectionDialog::setButtonPixmap(Buttons_Enum button, const QString &icon)
{
    QPushButton *target = button == BtnAdd ? m_add : button == BtnRemove ? m_remove : nullptr;
    if (!target)
        return false;
    // A resource of that name wins; otherwise the theme is asked for the name without folder and
    // last suffix, "list-add" for "icons/list-add.png". If neither has it, the button keeps its
    // icon and the answer is false.
    QIcon found = QFile::exists(QStringLiteral(":/") + icon)
        ? QIcon(QStringLiteral(":/") + icon)
        : QIcon::fromTheme(QFileInfo(icon).completeBaseName());
    if (found.isNull())
        return false;
    target->setIcon(found);
    return true;
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getItemsForContextMenuCallback()
{
    QList<QTableWidgetItem *> items = selectedItems(m_chosen);
    // A selection takes precedence over the row under the pointer, which counts just when nothing
    // is selected.
    if (items.isEmpty() && m_menuRow >= 0) {
        if (QTableWidgetItem *item = m_chosen->item(m_menuRow, RowItemColumn))
            items.append(item);
    }
    return items;
}

// A window lacking one member the dialogs call, for the check that the library refuses it.
#ifndef CONTRACT_BASE_LACKS_A_MEMBER
void AttributesSelectionDialog::editCurrentItem()
{
    // Editing goes to the column whose items are handed out, whichever cell of the row is current.
    const QModelIndex current = m_chosen->currentIndex();
    if (current.isValid())
        m_chosen->edit(current.sibling(current.row(), RowItemColumn));
}
#endif

// Nothing in this class calls this hook or setupContextMenu(); a derived dialog has to run them
// itself.
void AttributesSelectionDialog::buildInitialLists()
{
}

void AttributesSelectionDialog::filterAttributeList()
{
}

void AttributesSelectionDialog::setupContextMenu()
{
}

void AttributesSelectionDialog::setDisplayUnits(int units)
{
    // displayUnits() reads this value, so an override that does not call the base leaves it
    // unchanged, -1 at the start.
    m_displayUnits = units;
}

void AttributesSelectionDialog::addButtonClickedCB(QTableWidgetItem *)
{
}

void AttributesSelectionDialog::removeButtonClickedCB(QTableWidgetItem *)
{
}
