// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "basewindow_p.h"

#include <orv/catalogue/attributerecord.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/attributelists.h>
#include <orv/items/kastattrlwi.h>

#include <host/AttributesSelectionDialog.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <climits>

namespace OrvQt {

namespace {

// The contract names none of the base's widgets; they are found from what the library itself
// handed the base: the tables by the row items they hold and by the delegate, the entity list
// by its entries, the group list by the "All Groups" that leads it, and the filter field by
// the text the base reports.
//
// Where several controls show the same text, the one the base reads is found by probing: of
// the controls that all show `shown`, each in turn shows another text for a moment, its
// signals blocked so that neither the base nor the dialog reacts, and the one whose text the
// base then reports through `read` is it; each shows `shown` again at once.
template<typename Control, typename Show, typename Read>
Control *reported(const QList<Control *> &controls, const QString &shown, Show show, Read read)
{
    if (controls.size() <= 1)
        return controls.value(0);
    const QString probe = shown + QStringLiteral("\x01probe");
    for (Control *control : controls) {
        const QSignalBlocker quiet(control);
        show(control, probe);
        const bool reports = read() == probe;
        show(control, shown);
        if (reports)
            return control;
    }
    return nullptr;
}

// An editor open in a table is no control of the window.
bool isControl(const QWidget *widget)
{
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(parent))
            return false;
    }
    return true;
}

int entityIndex(const QComboBox &entities, quint32 mask)
{
    for (int i = 0; i < entities.count(); ++i) {
        if (entities.itemData(i).toUInt() == mask)
            return i;
    }
    return -1;
}

// Puts a clone of `item` into every column of `row` where `upperRow`, the upper row of `item`,
// has a cell, as the base lays out the rows it copies.
void setChosenCells(const BaseWindow::Controls &controls, int row, const QTableWidgetItem *item,
                    int upperRow)
{
    for (int column = 0; column < controls.chosen->columnCount(); ++column) {
        if (!controls.top || controls.top->item(upperRow, column))
            controls.chosen->setItem(row, column, item->clone());
    }
}

// Appends `count` rows to the chosen table in one batch: inserted together, row i (from 0)
// filled by `fill(tableRow, i)` with the model's signals blocked, then `after(i)` with them
// on, and the rows announced as changed once at the end.
template<typename Fill, typename After>
void appendChosenRows(QTableWidget &chosen, int count, Fill fill, After after)
{
    if (count <= 0)
        return;
    const bool sorting = chosen.isSortingEnabled();
    chosen.setSortingEnabled(false);
    const int first = chosen.rowCount();
    chosen.setRowCount(first + count);
    QAbstractItemModel *model = chosen.model();
    for (int i = 0; i < count; ++i) {
        {
            const QSignalBlocker quiet(model);
            fill(first + i, i);
        }
        after(i);
    }
    const int last = qMin(first + count, chosen.rowCount()) - 1; // `after` may take rows away
    if (last >= first)
        emit model->dataChanged(model->index(first, 0),
                                model->index(last, chosen.columnCount() - 1));
    chosen.setSortingEnabled(sorting);
}

} // namespace

BaseWindow::BaseWindow(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
    : m_dialog(dialog), m_kind(kind)
{
}

BaseWindow::Controls BaseWindow::controls(QTableWidget *knownTop) const
{
    Controls found;
    found.entities = entityList();
    found.groups = groupList(found.entities);
    found.filterText = filterField();
    found.top = knownTop ? knownTop : upperTable();
    found.chosen = chosenTable(found.top);
    return found;
}

QTableWidget *BaseWindow::upperTable() const
{
    return tableOf(m_dialog.getTopListItems(false));
}

QComboBox *BaseWindow::entityList() const
{
    const QList<QComboBox *> lists = m_dialog.findChildren<QComboBox *>();
    for (QComboBox *list : lists) {
        if (!isControl(list) || list->count() != m_kind.entityCount)
            continue;
        bool same = true;
        for (int i = 0; same && i < m_kind.entityCount; ++i)
            same = list->itemData(i).toUInt() == m_kind.entities[i].mask.toUInt();
        if (same)
            return list;
    }
    return nullptr;
}

QComboBox *BaseWindow::groupList(const QComboBox *entities) const
{
    const QString allGroups = messageText(m_kind.allGroupsForGroups);
    const QString selected = m_dialog.getSelectedGroupName();
    QList<QComboBox *> found;
    const QList<QComboBox *> lists = m_dialog.findChildren<QComboBox *>();
    for (QComboBox *list : lists) {
        if (list != entities && isControl(list) && list->count() > 0
            && list->itemText(0) == allGroups && list->currentText() == selected)
            found.append(list);
    }
    return reported(
        found, selected,
        [](QComboBox *list, const QString &text) { list->setItemText(list->currentIndex(), text); },
        [this] { return m_dialog.getSelectedGroupName(); });
}

QLineEdit *BaseWindow::filterField() const
{
    // a combo box's or a spin box's own line edit is none
    QList<QLineEdit *> fields;
    const QString text = m_dialog.getUserFilterText();
    const QList<QLineEdit *> edits = m_dialog.findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        if (isControl(edit) && !qobject_cast<QComboBox *>(edit->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) && edit->text() == text)
            fields.append(edit);
    }
    return reported(
        fields, text, [](QLineEdit *field, const QString &shown) { field->setText(shown); },
        [this] { return m_dialog.getUserFilterText(); });
}

// The table of the chosen rows, or else the one that shows the dialog's delegate, or else the
// one other than the upper table.
QTableWidget *BaseWindow::chosenTable(const QTableWidget *top) const
{
    if (QTableWidget *table = tableOf(m_dialog.getChosenList()))
        return table;
    QList<QTableWidget *> others;
    const QList<QTableWidget *> tables = m_dialog.findChildren<QTableWidget *>();
    for (QTableWidget *table : tables) {
        if (table == top || !isControl(table))
            continue;
        others.append(table);
        bool shows = m_delegate && table->itemDelegate() == m_delegate;
        for (int column = 0; !shows && m_delegate && column < table->columnCount(); ++column)
            shows = table->itemDelegateForColumn(column) == m_delegate;
        if (shows)
            return table;
    }
    return others.size() == 1 ? others.first() : nullptr;
}

std::vector<int> BaseWindow::selectedRows(const QTableWidget &table)
{
    std::vector<int> rows;
    const QItemSelection selection = table.selectionModel()->selection();
    std::vector<char> taken(size_t(qMax(table.rowCount(), 0)), 0);
    for (const QItemSelectionRange &range : selection) {
        for (int row = qMax(range.top(), 0); row <= range.bottom() && row < int(taken.size());
             ++row) {
            if (taken[size_t(row)])
                continue;
            taken[size_t(row)] = 1;
            rows.push_back(row);
        }
    }
    return rows;
}

void BaseWindow::selectRows(QTableWidget &table, const std::vector<int> &rows)
{
    const QAbstractItemModel *model = table.model();
    const int lastColumn = table.columnCount() - 1;
    QItemSelection selection;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
            ++j;
        selection.append(
            QItemSelectionRange(model->index(rows[i], 0), model->index(rows[j], lastColumn)));
        i = j + 1;
    }
    table.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The contract gives no member that removes chosen rows from code: the rows go as the base's
// Remove takes them, each chosen item handed to removeButtonClickedCB first.
void BaseWindow::clearChoice(const Controls &controls)
{
    if (controls.chosen->rowCount() > 0) {
        const QList<QTableWidgetItem *> chosen = m_dialog.getChosenList();
        for (QTableWidgetItem *item : chosen)
            m_dialog.removeButtonClickedCB(item);
        controls.chosen->setRowCount(0);
    }
    const int all = entityIndex(*controls.entities, AllEntities);
    if (all >= 0)
        controls.entities->setCurrentIndex(all);
    if (controls.groups)
        controls.groups->setCurrentIndex(0); // "All Groups" leads the list
    controls.filterText->clear();
}

void BaseWindow::select(const Controls &controls, quint32 mask, const QString &group,
                        const QString &filterText)
{
    const int entity = entityIndex(*controls.entities, mask);
    if (entity >= 0)
        controls.entities->setCurrentIndex(entity);
    const int groupIndex = controls.groups
        ? controls.groups->findText(group, Qt::MatchExactly | Qt::MatchCaseSensitive)
        : -1;
    if (groupIndex >= 0)
        controls.groups->setCurrentIndex(groupIndex);
    controls.filterText->setText(filterText);
}

// The contract gives no member that adds a chosen row from code: each row joins the chosen
// table as the base's Add puts it there, a clone of the upper item, and then
// addButtonClickedCB gets the upper item. As an Add of a selection, the rows are inserted
// together and their cells announced as changed once.
void BaseWindow::addRows(const Controls &controls, const QVector<QTableWidgetItem *> &items,
                         const std::vector<int> &upperRows)
{
    appendChosenRows(
        *controls.chosen, items.size(),
        [&](int row, int i) { setChosenCells(controls, row, items.at(i), upperRows[size_t(i)]); },
        [&](int i) { m_dialog.addButtonClickedCB(items.at(i)); });
}

void BaseWindow::appendCopies(const Controls &controls, const QList<QTableWidgetItem *> &cells)
{
    QTableWidget &chosen = *controls.chosen;
    appendChosenRows(
        chosen, cells.size(),
        [&](int row, int i) {
            for (int column = 0; column < chosen.columnCount(); ++column)
                chosen.setItem(row, column, cells.at(i)->clone());
        },
        [](int) {});
}

// One pass, however many rows.
void BaseWindow::sortChosenRows(QTableWidget &chosen, const QVector<int> &order, int stateRows)
{
    const int columns = chosen.columnCount();
    QVector<int> chosenRowOf(stateRows, -1);
    QVector<int> rows;
    rows.reserve(order.size());
    for (int row = 0; row < order.size(); ++row) {
        if (order.at(row) == INT_MAX)
            rows.append(row);
        else
            chosenRowOf[order.at(row)] = row;
    }
    QVector<int> sorted;
    sorted.reserve(order.size());
    for (int row : qAsConst(chosenRowOf)) {
        if (row >= 0)
            sorted.append(row);
    }
    sorted += rows;
    QAbstractItemModel *model = chosen.model();
    {
        // the moves are announced as one change below, as the base's removal of rows does
        const QSignalBlocker quiet(model);
        QVector<QTableWidgetItem *> cells;
        cells.reserve(order.size() * columns);
        for (int row = 0; row < order.size(); ++row) {
            for (int column = 0; column < columns; ++column)
                cells.append(chosen.takeItem(row, column));
        }
        for (int row = 0; row < sorted.size(); ++row) {
            for (int column = 0; column < columns; ++column) {
                if (QTableWidgetItem *cell = cells.at(sorted.at(row) * columns + column))
                    chosen.setItem(row, column, cell); // the table owns the cell again
            }
        }
    }
    if (!sorted.isEmpty())
        emit model->dataChanged(model->index(0, 0), model->index(sorted.size() - 1, columns - 1));
}

void BaseWindow::settleChosen(QTableWidget &chosen)
{
    chosen.clearSelection();
    chosen.viewport()->update();
}

void BaseWindow::setChosenDisplayUnits(int units)
{
    const QList<QTableWidgetItem *> chosen = m_dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (!m_kind.isRowItem(item))
            continue;
        QTableWidget *table = item->tableWidget();
        const int row = item->row();
        for (int column = 0; table && column < table->columnCount(); ++column) {
            if (auto *cell = dynamic_cast<KastAttrLWI *>(table->item(row, column)))
                cell->setDisplayUnits(units);
        }
        if (table)
            table->viewport()->update();
    }
}

} // namespace OrvQt
