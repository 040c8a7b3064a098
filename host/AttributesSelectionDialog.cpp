#include "AttributesSelectionDialog.h"

#include "pim_lowlevel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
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
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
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
// Rows a table shows when the window opens, and at the least when it is at its smallest.
const int OpeningRows = 12;
const int MinimumRows = 4;

// The window's texts, message-catalogue keys of the host's GUI library.
const char TitleKey[] = "@$@#host_gui@$@#GENERAL@$@#101@$@#Select Attributes";
const char EntityLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#102@$@#&Entity:";
const char GroupLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#103@$@#&Group:";
const char FilterLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#104@$@#&Filter:";
const char FilterPlaceholderKey[] =
        "@$@#host_gui@$@#GENERAL@$@#105@$@#* any text, ? any one character";
const char AddKey[] = "@$@#host_gui@$@#GENERAL@$@#106@$@#&Add";
const char RemoveKey[] = "@$@#host_gui@$@#GENERAL@$@#107@$@#&Remove";
const char OkKey[] = "@$@#host_gui@$@#GENERAL@$@#108@$@#&OK";
const char CancelKey[] = "@$@#host_gui@$@#GENERAL@$@#109@$@#&Cancel";
const char CountKey[] = "@$@#host_gui@$@#GENERAL@$@#110@$@#%1 of %2 attributes";
const char NoMatchKey[] = "@$@#host_gui@$@#GENERAL@$@#111@$@#No attribute matches the filter text";
const char NoGroupAttributesKey[] = "@$@#host_gui@$@#GENERAL@$@#112@$@#No attributes in this group";
const char NoEntityAttributesKey[] = "@$@#host_gui@$@#GENERAL@$@#113@$@#No attributes for this entity";
const char AllChosenKey[] = "@$@#host_gui@$@#GENERAL@$@#114@$@#Every attribute is chosen";
const char NoOtherMatchKey[] =
        "@$@#host_gui@$@#GENERAL@$@#120@$@#No other attribute matches the filter text";
const char NoOtherGroupAttributesKey[] =
        "@$@#host_gui@$@#GENERAL@$@#121@$@#No other attributes in this group";
const char NoOtherEntityAttributesKey[] =
        "@$@#host_gui@$@#GENERAL@$@#122@$@#No other attributes for this entity";
const char EntityNameKey[] = "@$@#host_gui@$@#GENERAL@$@#115@$@#Entity";
const char GroupNameKey[] = "@$@#host_gui@$@#GENERAL@$@#116@$@#Group";
const char FilterNameKey[] = "@$@#host_gui@$@#GENERAL@$@#117@$@#Filter text";
const char TopTableNameKey[] = "@$@#host_gui@$@#GENERAL@$@#118@$@#Attributes";
const char ChosenTableNameKey[] = "@$@#host_gui@$@#GENERAL@$@#119@$@#Chosen attributes";

QString message(const char *key)
{
    return QString::fromLocal8Bit(pim__nls_nlst(key));
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A table of attribute rows made for the keyboard: Tab leaves it for the next control instead
// of stepping through its cells, committing an open edit on the way; an edit started on any
// cell opens on the row's item; and an empty table says why in its viewport.
class AttributeTable : public QTableWidget
{
public:
    AttributeTable(QWidget *parent, const QString &objectName)
        : QTableWidget(0, ColumnCount, parent)
    {
        setObjectName(objectName);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        for (int column = 0; column < ColumnCount; ++column)
            setHorizontalHeaderItem(column, new QTableWidgetItem);
    }

    void setEmptyText(const QString &text)
    {
        if (text == m_emptyText)
            return;
        m_emptyText = text;
        viewport()->update();
    }

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Typed letters find a row by its text; the view's own search knows nothing of hidden
    // rows, and a hidden row found stays where it was: current and selected only if shown.
    void keyboardSearch(const QString &search) override
    {
        const QModelIndex before = currentIndex();
        const QItemSelection selected = selectionModel()->selection();
        QTableWidget::keyboardSearch(search);
        const QModelIndex found = currentIndex();
        if (found.isValid() && isRowHidden(found.row())) {
            selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
            selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        }
    }

    QSize sizeHint() const override { return sizeForRows(OpeningRows); }
    QSize minimumSizeHint() const override { return sizeForRows(MinimumRows); }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // the editor belongs to the row's item, whichever cell was clicked or is current
        const QModelIndex rowItem = index.isValid() ? index.sibling(index.row(), RowItemColumn) : index;
        return QTableWidget::edit(rowItem, trigger, event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Tab in an editor commits it and moves on to the next control, not the next cell
        if (hint == QAbstractItemDelegate::EditNextItem
            || hint == QAbstractItemDelegate::EditPreviousItem) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            QAbstractScrollArea::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }

    bool focusNextPrevChild(bool next) override
    {
        // Tab leaving a composite editor arrives here: the view takes the focus back first,
        // which commits the edit, and the focus moves on from the view
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus))
            setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return QAbstractScrollArea::focusNextPrevChild(next);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QTableWidget::paintEvent(event);
        if (m_emptyText.isEmpty())
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const int margin = fontMetrics().height();
        painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                         Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    }

private:
    QSize sizeForRows(int rows) const
    {
        const QHeaderView *header = horizontalHeader();
        const int height = 2 * frameWidth() + (header->isHidden() ? 0 : header->sizeHint().height())
                + rows * verticalHeader()->defaultSectionSize();
        // room for the name column and a value beside it
        const int width = 2 * frameWidth() + 80 * fontMetrics().averageCharWidth();
        return QSize(width, height);
    }

    QString m_emptyText;
};

AttributeTable *attributeTable(QTableWidget *table)
{
    return static_cast<AttributeTable *>(table);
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
    setWindowTitle(message(TitleKey));

    // created in visual order, which is the order Tab walks
    auto *entityLabel = new QLabel(message(EntityLabelKey), this);
    m_entityList = new QComboBox(this);
    m_entityList->setObjectName(QStringLiteral("entityList"));
    m_entityList->setAccessibleName(message(EntityNameKey));
    entityLabel->setBuddy(m_entityList);

    auto *groupLabel = new QLabel(message(GroupLabelKey), this);
    m_groupList = new QComboBox(this);
    m_groupList->setObjectName(QStringLiteral("groupList"));
    m_groupList->setAccessibleName(message(GroupNameKey));
    groupLabel->setBuddy(m_groupList);

    auto *filterLabel = new QLabel(message(FilterLabelKey), this);
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("filterText"));
    m_filterText->setAccessibleName(message(FilterNameKey));
    m_filterText->setPlaceholderText(message(FilterPlaceholderKey));
    m_filterText->setClearButtonEnabled(true);
    // a pattern stays readable at the window's smallest
    m_filterText->setMinimumWidth(20 * m_filterText->fontMetrics().averageCharWidth());
    m_filterText->installEventFilter(this);
    filterLabel->setBuddy(m_filterText);

    m_topTable = new AttributeTable(this, QStringLiteral("topTable"));
    m_topTable->setAccessibleName(message(TopTableNameKey));
    m_topTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_topTable->installEventFilter(this);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("shownCount"));
    m_addButton = new QPushButton(message(AddKey), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(message(RemoveKey), this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));

    m_chosenTable = new AttributeTable(this, QStringLiteral("chosenTable"));
    m_chosenTable->setAccessibleName(message(ChosenTableNameKey));
    m_chosenTable->setEditTriggers(QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    m_chosenTable->installEventFilter(this);
    // rows as tall as the editors that open in them, and no taller
    const int rowHeight = qMax(m_filterText->sizeHint().height(), m_entityList->sizeHint().height());
    for (QTableWidget *table : {m_topTable, m_chosenTable})
        table->verticalHeader()->setDefaultSectionSize(rowHeight);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    QPushButton *okButton = m_buttonBox->button(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setText(message(OkKey));
    QPushButton *cancelButton = m_buttonBox->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setText(message(CancelKey));

    auto *selectionRow = new QHBoxLayout;
    selectionRow->addWidget(entityLabel);
    selectionRow->addWidget(m_entityList, 1);
    selectionRow->addWidget(groupLabel);
    selectionRow->addWidget(m_groupList, 1);
    selectionRow->addWidget(filterLabel);
    selectionRow->addWidget(m_filterText, 3);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_countLabel, 1);
    buttonRow->addWidget(m_addButton);
    buttonRow->addWidget(m_removeButton);
    buttonRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selectionRow);
    layout->addWidget(m_topTable, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(m_chosenTable, 1);
    layout->addWidget(m_buttonBox);

    // Ctrl+F, as Alt and the label's mnemonic, reaches the filter from anywhere in the window
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, [this] {
        m_filterText->setFocus(Qt::ShortcutFocusReason);
    });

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

    updateShownCount();
    // a user who opens the window and types narrows the list
    m_filterText->setFocus();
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

void AttributesSelectionDialog::appendChosenRows(const QList<QTableWidgetItem *> &items)
{
    int count = 0;
    for (const QTableWidgetItem *item : items) {
        if (item)
            ++count;
    }
    if (count == 0)
        return;
    const bool sorting = m_chosenTable->isSortingEnabled();
    m_chosenTable->setSortingEnabled(false);
    const int first = m_chosenTable->rowCount();
    m_chosenTable->setRowCount(first + count);
    {
        // as in the upper table's fill: the new rows are announced as changed once, after it
        const QSignalBlocker quiet(m_chosenTable->model());
        int row = first;
        for (const QTableWidgetItem *item : items) {
            if (item)
                setRowItems(m_chosenTable, row++, item);
        }
    }
    QAbstractItemModel *model = m_chosenTable->model();
    emit model->dataChanged(model->index(first, 0), model->index(first + count - 1, ColumnCount - 1));
    m_chosenTable->setSortingEnabled(sorting);
    updateShownCount();
}

void AttributesSelectionDialog::setTopViewRowsVisiblity(int row, bool visible)
{
    if (row < 0 || row >= m_topTable->rowCount())
        return;
    // the filter calls this for every row; only a change costs a relayout
    if (m_topTable->isRowHidden(row) != visible)
        return;
    m_topTable->setRowHidden(row, !visible);
    // the count follows once the caller is done; the base's own operations update it at their end
    if (!m_countPending) {
        m_countPending = true;
        QMetaObject::invokeMethod(this, [this] {
            if (m_countPending)
                updateShownCount();
        }, Qt::QueuedConnection);
    }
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
    updateShownCount();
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
    updateShownCount();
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
    updateShownCount();
}

void AttributesSelectionDialog::updateShownCount()
{
    m_countPending = false;
    const int rows = m_topTable->rowCount();
    int shown = 0;
    for (int row = 0; row < rows; ++row) {
        if (!m_topTable->isRowHidden(row))
            ++shown;
    }
    const QString count = message(CountKey).arg(shown).arg(rows);
    m_countLabel->setText(count);
    const QString reason = shown == 0 ? emptyReason() : QString();
    attributeTable(m_topTable)->setEmptyText(reason);
    // what the viewport shows, for screen readers
    m_topTable->setAccessibleDescription(reason.isEmpty() ? count : reason);
}

// Why no upper row shows, as far as the window can tell: the user's own narrowing first. A
// window that takes chosen attributes off the list says that the others are not there.
QString AttributesSelectionDialog::emptyReason() const
{
    QSet<QString> chosen;
    for (const QTableWidgetItem *item : getChosenList())
        chosen.insert(item->data(AttrNameRole).toString());
    bool allChosen = m_topTable->rowCount() > 0;
    bool hidesChosen = false;
    for (int row = 0; row < m_topTable->rowCount(); ++row) {
        const QTableWidgetItem *item = m_topTable->item(row, RowItemColumn);
        const bool isChosen = item && chosen.contains(item->data(AttrNameRole).toString());
        allChosen = allChosen && isChosen;
        hidesChosen = hidesChosen || isChosen;
    }
    if (allChosen)
        return message(AllChosenKey);
    if (!m_filterText->text().isEmpty())
        return message(hidesChosen ? NoOtherMatchKey : NoMatchKey);
    // the group list starts with the entry that offers every group
    if (m_groupList->currentIndex() > 0)
        return message(hidesChosen ? NoOtherGroupAttributesKey : NoGroupAttributesKey);
    return message(hidesChosen ? NoOtherEntityAttributesKey : NoEntityAttributesKey);
}

void AttributesSelectionDialog::setVisible(bool visible)
{
    if (visible && !isVisible() && !testAttribute(Qt::WA_Resized)) {
        QSize size = sizeHint();
        const QWidget *anchor = parentWidget() ? parentWidget()->window() : this;
        if (const QScreen *screen = anchor->screen()) {
            // leave room for the window frame
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        }
        resize(size.expandedTo(minimumSizeHint()));
    }
    QDialog::setVisible(visible);
}

void AttributesSelectionDialog::showContextMenuOnCurrentRow()
{
    if (!m_contextMenu)
        return;
    const QModelIndex current = m_chosenTable->currentIndex();
    m_contextRow = current.row();
    QWidget *viewport = m_chosenTable->viewport();
    // below the current row, where the keyboard user is looking
    QRect area = current.isValid() ? m_chosenTable->visualRect(current) : QRect();
    area = area.intersected(viewport->rect());
    const QPoint position = area.isValid() ? area.bottomLeft() : QPoint(0, 0);
    m_contextMenu->popup(viewport->mapToGlobal(position));
}

void AttributesSelectionDialog::moveToTopTable()
{
    m_topTable->setFocus(Qt::TabFocusReason);
    const QModelIndex current = m_topTable->currentIndex();
    if (current.isValid() && !m_topTable->isRowHidden(current.row())
        && !m_topTable->selectionModel()->hasSelection())
        m_topTable->selectRow(current.row());
}

// An editor open in the chosen table keeps its own keys: Delete there edits the text, and
// an Enter that it passes on has committed the edit already.
bool AttributesSelectionDialog::chosenEditorHasFocus() const
{
    if (attributeTable(m_chosenTable)->isEditing())
        return true;
    const QWidget *focus = QApplication::focusWidget();
    return focus && m_chosenTable->viewport()->isAncestorOf(focus);
}

bool AttributesSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && watched == m_chosenTable
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        showContextMenuOnCurrentRow();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (watched == m_filterText && isEnter(key)) {
        // taken here, or the dialog's default button would close the window unchosen
        moveToTopTable();
        return true;
    }
    if (watched == m_topTable && isEnter(key)) {
        moveToTopTable();
        addSelectedRows();
        return true;
    }
    if (watched == m_chosenTable && !chosenEditorHasFocus()) {
        if (isEnter(key)) {
            const QModelIndex current = m_chosenTable->currentIndex();
            if (current.isValid())
                m_chosenTable->edit(current);
            return true;
        }
        if (key == Qt::Key_Delete) {
            removeSelectedRows();
            return true;
        }
        if (key == Qt::Key_Menu || (key == Qt::Key_F10 && keyEvent->modifiers() == Qt::ShiftModifier)) {
            showContextMenuOnCurrentRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
