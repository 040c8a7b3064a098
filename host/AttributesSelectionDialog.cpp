#include "AttributesSelectionDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The role under which row items carry their attribute's internal name.
const int AttrNameRole = 1034;
const int ColumnCount = 2;
const int RowItemColumn = 1;
const unsigned int AllEntitiesMask = 0xFFFFFFFFu;

QTableWidget *createTable(QWidget *parent, const QString &objectName)
{
    auto *table = new QTableWidget(0, ColumnCount, parent);
    table->setObjectName(objectName);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < ColumnCount; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    return table;
}

} // namespace

DataItem::DataItem(const QString &text, QVariant data, int flags)
    : m_text(text), m_data(std::move(data)), m_flags(flags)
{
}

AttributesSelectionDialog::AttributesSelectionDialog(int entityDID, QWidget *parent,
                                                     QFlags<Qt::WindowType> flags)
    : QDialog(parent, flags), m_entityDID(entityDID)
{
    m_entityList = new QComboBox(this);
    m_entityList->setObjectName(QStringLiteral("entityList"));
    m_groupList = new QComboBox(this);
    m_groupList->setObjectName(QStringLiteral("groupList"));
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("filterText"));

    m_topTable = createTable(this, QStringLiteral("topTable"));
    m_topTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_topTable->installEventFilter(this);

    m_chosenTable = createTable(this, QStringLiteral("chosenTable"));
    m_chosenTable->setEditTriggers(QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    m_chosenTable->installEventFilter(this);

    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(tr("Remove"), this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *selectionRow = new QHBoxLayout;
    auto *entityLabel = new QLabel(tr("Entity:"), this);
    entityLabel->setBuddy(m_entityList);
    auto *groupLabel = new QLabel(tr("Group:"), this);
    groupLabel->setBuddy(m_groupList);
    auto *filterLabel = new QLabel(tr("Filter:"), this);
    filterLabel->setBuddy(m_filterText);
    selectionRow->addWidget(entityLabel);
    selectionRow->addWidget(m_entityList, 1);
    selectionRow->addWidget(groupLabel);
    selectionRow->addWidget(m_groupList, 1);
    selectionRow->addWidget(filterLabel);
    selectionRow->addWidget(m_filterText, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_addButton);
    buttonRow->addWidget(m_removeButton);
    buttonRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selectionRow);
    layout->addWidget(m_topTable, 3);
    layout->addLayout(buttonRow);
    layout->addWidget(m_chosenTable, 2);
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, &AttributesSelectionDialog::addSelectedRows);
    connect(m_removeButton, &QPushButton::clicked, this,
            &AttributesSelectionDialog::removeSelectedRows);
    connect(m_topTable, &QAbstractItemView::doubleClicked, this,
            &AttributesSelectionDialog::addSelectedRows);

    QAbstractItemModel *topModel = m_topTable->model();
    connect(topModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &AttributesSelectionDialog::forgetTopRows);
    connect(topModel, &QAbstractItemModel::rowsInserted, this,
            &AttributesSelectionDialog::forgetTopRows);
    connect(topModel, &QAbstractItemModel::modelAboutToBeReset, this,
            &AttributesSelectionDialog::forgetTopRows);
    connect(topModel, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &AttributesSelectionDialog::forgetTopRows);
    connect(topModel, &QAbstractItemModel::dataChanged, this,
            &AttributesSelectionDialog::forgetTopRows);
}

AttributesSelectionDialog::~AttributesSelectionDialog()
{
    // the tables outlive this part of the dialog: their rows go after it
    m_topTable->model()->disconnect(this);
    qDeleteAll(m_entities);
}

void AttributesSelectionDialog::fillEntityList(const QList<DataItem *> &entries)
{
    qDeleteAll(m_entities);
    m_entities.clear();
    for (DataItem *entry : entries) {
        if (entry)
            m_entities.append(entry);
    }

    const QSignalBlocker blocker(m_entityList);
    m_entityList->clear();
    int selected = -1;
    for (int i = 0; i < m_entities.size(); ++i) {
        const DataItem *entry = m_entities.at(i);
        m_entityList->addItem(entry->text(), entry->data());
        if (selected < 0 && entry->data().toUInt() == AllEntitiesMask)
            selected = i;
    }
    m_entityList->setCurrentIndex(m_entities.isEmpty() ? -1 : qMax(selected, 0));
}

int AttributesSelectionDialog::getSelectedEntityMask() const
{
    const int index = m_entityList->currentIndex();
    if (index < 0)
        return 0;
    return static_cast<int>(m_entityList->itemData(index).toUInt());
}

void AttributesSelectionDialog::fillGroupsList(const QStringList &groups)
{
    const QSignalBlocker blocker(m_groupList);
    m_groupList->clear();
    m_groupList->addItems(groups);
    m_groupList->setCurrentIndex(groups.isEmpty() ? -1 : 0);
}

QString AttributesSelectionDialog::getSelectedGroupName() const
{
    return m_groupList->currentText();
}

QString AttributesSelectionDialog::getUserFilterText() const
{
    return m_filterText->text();
}

void AttributesSelectionDialog::setRowItems(QTableWidget *table, int row,
                                            const QTableWidgetItem *item)
{
    for (int column = 0; column < ColumnCount; ++column)
        table->setItem(row, column, item->clone());
}

void AttributesSelectionDialog::fillAttributeList(const QList<QTableWidgetItem *> &items)
{
    const bool sorting = m_topTable->isSortingEnabled();
    m_topTable->setSortingEnabled(false);
    m_topTable->setRowCount(0);
    int rows = 0;
    for (const QTableWidgetItem *item : items) {
        if (item)
            ++rows;
    }
    m_topTable->setRowCount(rows);
    {
        // announcing every cell as it is filled would cost more than the fill itself: the new
        // rows are announced as changed once, after the fill
        const QSignalBlocker quiet(m_topTable->model());
        int row = 0;
        for (const QTableWidgetItem *item : items) {
            if (item)
                setRowItems(m_topTable, row++, item);
        }
    }
    if (rows > 0) {
        QAbstractItemModel *model = m_topTable->model();
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, ColumnCount - 1));
    }
    m_topTable->setSortingEnabled(sorting);
    runFilter();
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getTopListItems(bool visibleOnly) const
{
    QList<QTableWidgetItem *> items;
    const int rows = m_topTable->rowCount();
    items.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        if (visibleOnly && m_topTable->isRowHidden(row))
            continue;
        if (QTableWidgetItem *item = m_topTable->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getChosenList() const
{
    QList<QTableWidgetItem *> items;
    for (int row = 0; row < m_chosenTable->rowCount(); ++row) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

void AttributesSelectionDialog::setTopViewRowsVisiblity(int row, bool visible)
{
    if (row < 0 || row >= m_topTable->rowCount())
        return;
    // the filter calls this for every row; only a change costs a relayout
    if (m_topTable->isRowHidden(row) != visible)
        return;
    m_topTable->setRowHidden(row, !visible);
}

// A current row that is still shown stays current: the user keeps their place.
void AttributesSelectionDialog::setFirstVisibleItemAsCurrent()
{
    if (m_batch) {
        m_pendingCurrent = PendingFirstVisible;
        return;
    }
    const int current = m_topTable->currentRow();
    if (current >= 0 && !m_topTable->isRowHidden(current) && m_topTable->item(current, RowItemColumn))
        return;
    for (int row = 0; row < m_topTable->rowCount(); ++row) {
        if (m_topTable->isRowHidden(row))
            continue;
        if (QTableWidgetItem *item = m_topTable->item(row, RowItemColumn)) {
            m_topTable->setCurrentItem(item);
            return;
        }
    }
    m_topTable->setCurrentItem(nullptr);
}

void AttributesSelectionDialog::setTopViewCurrentItem(QTableWidgetItem *item)
{
    if (!item || item->tableWidget() != m_topTable)
        return;
    if (m_batch) {
        m_pendingCurrent = PendingItem;
        m_pendingItem = item;
        return;
    }
    m_topTable->setCurrentItem(item);
}

QTableWidgetItem *AttributesSelectionDialog::findItemByAttrName(const QString &name) const
{
    if (m_batch) {
        // a whole selection asks for many names: index the upper rows once, first row first
        if (!m_nameIndexValid) {
            m_nameIndex.clear();
            m_nameIndex.reserve(m_topTable->rowCount());
            for (int row = 0; row < m_topTable->rowCount(); ++row) {
                QTableWidgetItem *item = m_topTable->item(row, RowItemColumn);
                if (!item)
                    continue;
                const QString itemName = item->data(AttrNameRole).toString();
                if (!m_nameIndex.contains(itemName))
                    m_nameIndex.insert(itemName, item);
            }
            m_nameIndexValid = true;
        }
        return m_nameIndex.value(name, nullptr);
    }
    for (int row = 0; row < m_topTable->rowCount(); ++row) {
        QTableWidgetItem *item = m_topTable->item(row, RowItemColumn);
        if (item && item->data(AttrNameRole).toString() == name)
            return item;
    }
    return nullptr;
}

void AttributesSelectionDialog::setItemDelegate(QStyledItemDelegate *delegate)
{
    // a view without a delegate cannot paint
    if (delegate)
        m_chosenTable->setItemDelegate(delegate);
}

void AttributesSelectionDialog::connectSignal2Slots()
{
    if (m_connected)
        return;
    m_connected = true;
    connect(m_entityList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialog::runFilter);
    connect(m_groupList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialog::runFilter);
    connect(m_filterText, &QLineEdit::textChanged, this, &AttributesSelectionDialog::runFilter);
}

void AttributesSelectionDialog::setCustomContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
    m_chosenTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chosenTable, &QWidget::customContextMenuRequested, this,
            &AttributesSelectionDialog::showContextMenu, Qt::UniqueConnection);
}

void AttributesSelectionDialog::setHeaderTitle(int column, const QString &title)
{
    if (column < 0 || column >= ColumnCount)
        return;
    for (QTableWidget *table : {m_topTable, m_chosenTable}) {
        QTableWidgetItem *header = table->horizontalHeaderItem(column);
        if (!header) {
            header = new QTableWidgetItem;
            table->setHorizontalHeaderItem(column, header);
        }
        header->setText(title);
    }
}

bool AttributesSelectionDialog::setButtonPixmap(Buttons_Enum button, const QString &icon)
{
    QPushButton *target = button == AddButton ? m_addButton
                        : button == RemoveButton ? m_removeButton
                        : nullptr;
    if (!target || icon.isEmpty())
        return false;

    QIcon found;
    for (const QString &path : {QStringLiteral(":/") + icon, QStringLiteral(":/icons/") + icon}) {
        if (QFile::exists(path)) {
            found = QIcon(path);
            break;
        }
    }
    if (found.isNull())
        found = QIcon::fromTheme(QFileInfo(icon).completeBaseName());
    if (found.isNull())
        return false;
    target->setIcon(found);
    return true;
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getItemsForContextMenuCallback() const
{
    QList<QTableWidgetItem *> items;
    for (int row : selectedRows(m_chosenTable)) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            items.append(item);
    }
    if (items.isEmpty() && m_contextRow >= 0 && m_contextRow < m_chosenTable->rowCount()) {
        if (QTableWidgetItem *item = m_chosenTable->item(m_contextRow, RowItemColumn))
            items.append(item);
    }
    return items;
}

void AttributesSelectionDialog::editCurrentItem()
{
    const QModelIndex current = m_chosenTable->currentIndex();
    if (!current.isValid())
        return;
    m_chosenTable->edit(current.sibling(current.row(), RowItemColumn));
}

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
    m_displayUnits = units;
}

void AttributesSelectionDialog::addButtonClickedCB(QTableWidgetItem *item)
{
    Q_UNUSED(item);
}

void AttributesSelectionDialog::removeButtonClickedCB(QTableWidgetItem *item)
{
    Q_UNUSED(item);
}

// Rows with a selected cell, in table order: read from the selection's ranges, so that a
// selection of every row costs one pass.
QList<int> AttributesSelectionDialog::selectedRows(const QTableWidget *table)
{
    const int rowCount = table->rowCount();
    std::vector<bool> selected(size_t(qMax(rowCount, 0)), false);
    const QItemSelection selection = table->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = qMax(range.top(), 0); row <= range.bottom() && row < rowCount; ++row)
            selected[size_t(row)] = true;
    }
    QList<int> rows;
    for (int row = 0; row < rowCount; ++row) {
        if (selected[size_t(row)])
            rows.append(row);
    }
    return rows;
}

void AttributesSelectionDialog::beginBatch()
{
    // as in the filter: with updates off, each shown or hidden row costs no relayout of the
    // rows below it
    if (m_batch++ == 0)
        m_topTable->setUpdatesEnabled(false);
}

// Carries out the last current-row request the hooks made during the batch.
void AttributesSelectionDialog::endBatch()
{
    if (--m_batch > 0)
        return;
    m_topTable->setUpdatesEnabled(true);
    m_nameIndex.clear();
    m_nameIndexValid = false;
    const PendingCurrent pending = m_pendingCurrent;
    QTableWidgetItem *item = m_pendingItem;
    m_pendingCurrent = NoPendingCurrent;
    m_pendingItem = nullptr;
    if (pending == PendingFirstVisible)
        setFirstVisibleItemAsCurrent();
    else if (pending == PendingItem)
        setTopViewCurrentItem(item);
}

// The upper table's rows can change under a hook (a refill): forget what points into them.
void AttributesSelectionDialog::forgetTopRows()
{
    m_nameIndex.clear();
    m_nameIndexValid = false;
    m_pendingItem = nullptr;
    if (m_pendingCurrent == PendingItem)
        m_pendingCurrent = NoPendingCurrent;
}

void AttributesSelectionDialog::makeCurrent(QTableWidget *table, int row)
{
    const QModelIndex index = table->model()->index(row, RowItemColumn);
    table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void AttributesSelectionDialog::addSelectedRows()
{
    // Collect first: the callback may hide rows of the upper table.
    QList<QTableWidgetItem *> items;
    int lastAdded = -1;
    for (int row : selectedRows(m_topTable)) {
        // a row hidden by the filter is not on offer, even if it is still selected
        if (m_topTable->isRowHidden(row))
            continue;
        if (QTableWidgetItem *item = m_topTable->item(row, RowItemColumn)) {
            items.append(item);
            lastAdded = row;
        }
    }
    if (items.isEmpty())
        return;

    // The hooks' requests for the current row each cost a pass over the upper table; in a
    // batch they are carried out once, at its end.
    beginBatch();
    for (QTableWidgetItem *item : qAsConst(items)) {
        const int row = m_chosenTable->rowCount();
        m_chosenTable->insertRow(row);
        setRowItems(m_chosenTable, row, item);
        addButtonClickedCB(item);
    }
    // the user's place: the next shown row after the last one added, else the nearest before
    int next = -1;
    const int rows = m_topTable->rowCount();
    for (int row = qMin(lastAdded, rows) + 1; row < rows && next < 0; ++row) {
        if (!m_topTable->isRowHidden(row) && m_topTable->item(row, RowItemColumn))
            next = row;
    }
    for (int row = qMin(lastAdded, rows - 1); row >= 0 && next < 0; --row) {
        if (!m_topTable->isRowHidden(row) && m_topTable->item(row, RowItemColumn))
            next = row;
    }
    if (next >= 0) {
        makeCurrent(m_topTable, next);
        // setFirstVisibleItemAsCurrent keeps a shown current row
        if (m_pendingCurrent == PendingFirstVisible)
            m_pendingCurrent = NoPendingCurrent;
    }
    endBatch();
}

void AttributesSelectionDialog::removeSelectedRows()
{
    const QList<int> rows = selectedRows(m_chosenTable);
    if (rows.isEmpty())
        return;
    beginBatch();
    for (int row : rows) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            removeButtonClickedCB(item);
    }
    endBatch();
    removeRows(m_chosenTable, rows);
    // the row that takes the first removed one's place is current and selected
    if (m_chosenTable->rowCount() > 0)
        makeCurrent(m_chosenTable, qMin(rows.first(), m_chosenTable->rowCount() - 1));
}

// Removes the rows (ascending, each in the table) in one pass over the rows below the first:
// removing them one at a time would move every row below each removed one.
void AttributesSelectionDialog::removeRows(QTableWidget *table, const QList<int> &rows)
{
    QAbstractItemModel *model = table->model();
    const int first = rows.first();
    if (rows.last() - first + 1 == rows.size()) {
        model->removeRows(first, rows.size());
        return;
    }
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    const int rowCount = table->rowCount();
    int target = first;
    {
        // the moves are announced as one change below
        const QSignalBlocker quiet(model);
        int removed = 0;
        for (int row = first; row < rowCount; ++row) {
            const bool removing = removed < rows.size() && rows.at(removed) == row;
            for (int column = 0; column < ColumnCount; ++column) {
                QTableWidgetItem *item = table->takeItem(row, column);
                if (removing)
                    delete item;
                else
                    table->setItem(target, column, item);
            }
            if (removing)
                ++removed;
            else
                ++target;
        }
    }
    if (target > first)
        emit model->dataChanged(model->index(first, 0), model->index(target - 1, ColumnCount - 1));
    model->removeRows(target, rowCount - target);
    table->setSortingEnabled(sorting);
}

void AttributesSelectionDialog::showContextMenu(const QPoint &position)
{
    // the position is in viewport coordinates
    m_contextRow = m_chosenTable->rowAt(position.y());
    if (m_contextMenu)
        m_contextMenu->popup(m_chosenTable->viewport()->mapToGlobal(position));
}

void AttributesSelectionDialog::runFilter()
{
    // the filter may show and hide thousands of rows: repaint once, at the end
    m_topTable->setUpdatesEnabled(false);
    filterAttributeList();
    m_topTable->setUpdatesEnabled(true);
}

// An editor open in the chosen table keeps its own keys: Delete there edits the text.
bool AttributesSelectionDialog::chosenEditorHasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && m_chosenTable->viewport()->isAncestorOf(focus);
}

bool AttributesSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_topTable && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // taken here, or the dialog's default button would close the window
            addSelectedRows();
            return true;
        }
        if (watched == m_chosenTable && key == Qt::Key_Delete && !chosenEditorHasFocus()) {
            removeSelectedRows();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
