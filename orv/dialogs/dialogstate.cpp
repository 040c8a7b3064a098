// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "dialogstate.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/catalogue/recordindex.h>
#include <orv/dialogs/attributelists.h>
#include <orv/dialogs/dialogparts_p.h>
#include <orv/dialogs/stateformat_p.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/filtercondition.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>

#include <QTableWidget>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace OrvQt {
namespace DialogState {

namespace {

// The option index a stored choice stands for now: its index while the label there is the
// same, else the first option of that label; -1 when there is none. `found`, where given,
// takes the option's label.
int optionIndexOf(const AttributeDefinition &record, const Row &row, QString *found = nullptr)
{
    QString label = decodedText(row.text);
    int index = -1;
    if (hasOption(record, row.index) && optionLabel(record, row.index) == label) {
        index = row.index;
    } else {
        for (int i = 0; index < 0 && i < record.option.optionCount; ++i) {
            if (hasOption(record, i) && optionLabel(record, i) == label)
                index = i;
        }
    }
    if (found && index >= 0)
        *found = std::move(label);
    return index;
}

void applyFilterRow(AttrFilterLWI &item, const AttributeDefinition &record, const Row &row)
{
    FilterCondition *condition = AttrFilterLWI::conditionOf(item.attrValue());
    if (!condition)
        return;
    resetCondition(*condition, record);
    if (!row.present)
        return;
    condition->isSet = 1;
    switch (record.type) {
    case Text:
        std::memcpy(condition->textValue, row.text.data, size_t(row.text.size));
        break;
    case Option:
        condition->optionIndex = optionIndexOf(record, row);
        if (condition->optionIndex < 0)
            condition->isSet = 0;
        break;
    case Integer:
        condition->intRange.lowInt = row.low;
        condition->intRange.highInt = row.high;
        storeRange(condition->intRange.lowInt, condition->intRange.highInt);
        break;
    case Float:
        condition->floatRange.lowFloat = row.lowFloat;
        condition->floatRange.highFloat = row.highFloat;
        storeRange(condition->floatRange.lowFloat, condition->floatRange.highFloat, record);
        break;
    default:
        break;
    }
}

QVariant featureValue(const AttributeDefinition &record, const Row &row)
{
    if (!row.present)
        return record.type == Text ? QVariant(QString()) : QVariant();
    switch (record.type) {
    case Boolean:
        return QVariant(row.truth);
    case Text:
        // an empty text is a value, unlike the null text of a missing default
        return QVariant(row.text.isEmpty() ? emptyText() : decodedText(row.text));
    case Option: {
        QString label;
        return optionIndexOf(record, row, &label) < 0 ? QVariant() : QVariant(label);
    }
    case Integer:
        return QVariant(int(row.low));
    case Float:
        return row.isDouble ? QVariant(row.lowFloat) : QVariant(float(row.lowFloat));
    default:
        return QVariant();
    }
}

// The record of a row item of the dialog's class, read from the item itself rather than
// through its data(), or null.
const AttributeDefinition *recordOfRow(const AttributeListKind &kind, QTableWidgetItem *item)
{
    if (!kind.isRowItem(item))
        return nullptr;
    return static_cast<KastAttrLWI *>(item)->kastRecord();
}

// A restore of a state that was read whole, in its steps. The first row of each attribute is
// added as the base's Add adds it, so that the dialog's add handling runs for each attribute;
// its further rows (the filter dialog may hold an attribute several times) are copies of the
// added row, appended together.
class Restore
{
public:
    Restore(DialogParts &parts, const BaseWindow::Controls &controls, const State &state)
        : m_parts(parts),
          m_kind(parts.kind),
          m_base(parts.base),
          m_controls(controls),
          m_state(state),
          m_rowCount(state.rows.size()),
          m_offered(size_t(m_rowCount), nullptr),
          m_records(size_t(m_rowCount), nullptr),
          m_rowsOf(size_t(m_rowCount), 0),
          m_nextRow(size_t(m_rowCount), -1),
          m_upperRowOf(size_t(m_rowCount), -1)
    {
    }

    void startOver();
    void findOfferedRows();
    void groupByAttribute();
    void addFirstRows();
    void appendRepeats();
    void applyValues();
    void putInStateOrder();
    void selectAsSaved();

    int notRestored() const { return m_notRestored; }

private:
    int firstRowOf(const AttributeDefinition *record) const
    {
        return m_firstRows.find(record, [this](size_t i) { return m_records[i]; });
    }

    DialogParts &m_parts;
    const AttributeListKind &m_kind;
    BaseWindow &m_base;
    BaseWindow::Controls m_controls;
    const State &m_state;
    const int m_rowCount;
    // the upper row each state row asks for, and its record; null where it is not restored
    std::vector<QTableWidgetItem *> m_offered;
    std::vector<const AttributeDefinition *> m_records;
    // each attribute's rows, by its first row in the state: how many (0 once the attribute is
    // chosen), and each further row after the one before, without a list of its own
    RecordIndex m_firstRows;
    std::vector<int> m_rowsOf;
    std::vector<int> m_nextRow;
    // the upper table's row of each attribute's first row, read once: the add path hides
    // upper rows but moves none
    std::vector<int> m_upperRowOf;
    QVector<QTableWidgetItem *> m_firsts; // the upper rows to add
    std::vector<int> m_firstStateRows;    // the state's first row of each of them
    int m_before = 0;                     // the chosen rows before the restore's own
    // the state's row of each chosen row from m_before on, the added rows' and then the copies'
    QVector<int> m_order;
    int m_notRestored = 0;
};

// Empties the chosen table and refills the upper table with the widest selection, so that
// every attribute of the catalogue is on offer.
void Restore::startOver()
{
    // rows the base hid since the last pass (its Add may hide what it copies) are tested
    // again, as the next filter would, before the removes leave their rows current
    AttributeLists::filterAttributeList(m_parts);
    {
        const AttributeLists::RowBatch batch(m_parts, m_controls.top);
        m_base.clearChoice(m_controls);
    }
    // the table is found again (a copy of its every item) only where a fill may have changed it
    if (AttributeLists::offerEveryAttribute(m_parts) || !m_controls.top)
        m_controls.top = m_base.upperTable();
}

void Restore::findOfferedRows()
{
    for (int i = 0; i < m_rowCount; ++i) {
        const Row &row = m_state.rows.at(i);
        // the first upper row of a name is the one offered
        const AttributeDefinition *record = nullptr;
        QTableWidgetItem *item =
            AttributeLists::upperRowNamed(m_parts, row.name.data, row.name.size, &record);
        if (!record || record->type != row.type || !m_controls.top) {
            ++m_notRestored;
            continue;
        }
        m_offered[size_t(i)] = item;
        m_records[size_t(i)] = record;
    }
}

void Restore::groupByAttribute()
{
    m_firstRows.build(m_records.size(), [this](size_t i) { return m_records[i]; });
    std::vector<int> lastRow(size_t(m_rowCount), -1);
    for (int i = 0; i < m_rowCount; ++i) {
        if (!m_records[size_t(i)])
            continue;
        const int first = firstRowOf(m_records[size_t(i)]);
        if (first == i) {
            m_upperRowOf[size_t(i)] = m_offered[size_t(i)]->row();
            // a hidden upper row is not on offer to the add path
            if (!m_controls.top->isRowHidden(m_upperRowOf[size_t(i)])) {
                m_firsts.append(m_offered[size_t(i)]);
                m_firstStateRows.push_back(i);
            }
        } else {
            m_nextRow[size_t(lastRow[size_t(first)])] = i;
        }
        lastRow[size_t(first)] = i;
        ++m_rowsOf[size_t(first)];
    }
}

void Restore::addFirstRows()
{
    m_before = m_controls.chosen->rowCount();
    const AttributeLists::RowBatch batch(m_parts, m_controls.top);
    std::vector<int> upperRows;
    upperRows.reserve(m_firstStateRows.size());
    for (const int first : m_firstStateRows)
        upperRows.push_back(m_upperRowOf[size_t(first)]);
    m_base.addRows(m_controls, m_firsts, upperRows);
}

void Restore::appendRepeats()
{
    const int added = m_controls.chosen->rowCount();
    m_order.reserve(added - m_before);
    QList<QTableWidgetItem *> copied; // a cell of the chosen row each copy repeats
    QVector<int> copyOrder;
    // where the add path left the rows as they were added, each is known by its place
    const bool asAdded = added - m_before == m_firsts.size();
    for (int chosenRow = m_before; chosenRow < added; ++chosenRow) {
        // every cell of a chosen row is a copy of the upper row's item
        QTableWidgetItem *cell = asAdded ? nullptr : m_controls.chosen->item(chosenRow, 0);
        const int first = asAdded ? m_firstStateRows[size_t(chosenRow - m_before)]
                                  : firstRowOf(recordOfRow(m_kind, cell));
        const int rows = first >= 0 ? m_rowsOf[size_t(first)] : 0;
        if (rows == 0) {
            m_order.append(INT_MAX); // not asked for
            continue;
        }
        m_rowsOf[size_t(first)] = 0;
        m_order.append(first);
        // where the add path hid the upper row, the dialog holds the attribute once
        if (m_controls.top->isRowHidden(m_upperRowOf[size_t(first)])) {
            m_notRestored += rows - 1;
            continue;
        }
        if (!cell && m_nextRow[size_t(first)] >= 0)
            cell = m_controls.chosen->item(chosenRow, 0);
        for (int i = m_nextRow[size_t(first)]; i >= 0; i = m_nextRow[size_t(i)]) {
            copied.append(cell);
            copyOrder.append(i);
        }
    }
    // the rows of attributes that were not chosen
    for (const int rows : m_rowsOf)
        m_notRestored += rows;
    BaseWindow::appendCopies(m_controls, copied);
    m_order += copyOrder;
}

void Restore::applyValues()
{
    const int columns = m_controls.chosen->columnCount();
    for (int i = 0; i < m_order.size(); ++i) {
        if (m_order.at(i) == INT_MAX)
            continue;
        const Row &row = m_state.rows.at(m_order.at(i));
        // both cells of the row are row items; each carries the condition or value, the
        // value read from the state once for the row's cells of one attribute
        const AttributeDefinition *valueRecord = nullptr;
        QVariant value;
        for (int column = 0; column < columns; ++column) {
            QTableWidgetItem *cell = m_controls.chosen->item(m_before + i, column);
            const AttributeDefinition *record = recordOfRow(m_kind, cell);
            if (!record)
                continue;
            if (m_kind.stateKind == FilterDialog) {
                applyFilterRow(*static_cast<AttrFilterLWI *>(cell), *record, row);
                continue;
            }
            if (record != valueRecord) {
                value = featureValue(*record, row);
                valueRecord = record;
            }
            static_cast<FeatureAttrLWI *>(cell)->setAttrValue(value);
        }
    }
}

void Restore::putInStateOrder()
{
    QTableWidget &chosen = *m_controls.chosen;
    // rows added in the state's order, as a saved state lists them, stay where they are
    if (m_order.size() == chosen.rowCount() && !std::is_sorted(m_order.cbegin(), m_order.cend()))
        BaseWindow::sortChosenRows(chosen, m_order, m_rowCount);
    BaseWindow::settleChosen(chosen);
}

// The selection last: the base filters the upper table on each change.
void Restore::selectAsSaved()
{
    m_base.select(m_controls, m_state.entityMask, m_state.group, m_state.filterText);
}

} // namespace

QByteArray save(const DialogParts &parts)
{
    AttributesSelectionDialog &dialog = parts.dialog;
    const AttributeListKind &kind = parts.kind;
    QVector<const KastAttrLWI *> rows;
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (kind.isRowItem(item) && KastAttrLWI::recordOf(item->data(AttrDefinitionRole)))
            rows.append(static_cast<const KastAttrLWI *>(item));
    }
    QByteArray state;
    Writer out(&state, kind.stateKind, quint32(dialog.getSelectedEntityMask()),
               dialog.getSelectedGroupName(), dialog.getUserFilterText(), rows.size());
    for (const KastAttrLWI *row : rows)
        out.writeRow(*row->kastRecord(), row->attrValue());
    return state;
}

bool restore(DialogParts &parts, const QByteArray &bytes, int *skipped)
{
    if (skipped)
        *skipped = 0;
    const BaseWindow::Controls controls = parts.base.controls(parts.upperRows.heldTable());
    State state;
    if (!controls.complete() || !parse(bytes, parts.kind.stateKind, state)) {
        qCDebug(lcOrvQt,
                "restoreState: a state of %d bytes refused, unreadable or of another "
                "dialog or format; nothing changed",
                int(bytes.size()));
        return false;
    }

    Restore steps(parts, controls, state);
    steps.startOver();
    steps.findOfferedRows();
    steps.groupByAttribute();
    steps.addFirstRows();
    steps.appendRepeats();
    steps.applyValues();
    steps.putInStateOrder();
    steps.selectAsSaved();

    const int notRestored = steps.notRestored();
    if (notRestored > 0)
        qCDebug(lcOrvQt,
                "restoreState: %d rows left out, their attribute gone or of another "
                "type",
                notRestored);
    if (skipped)
        *skipped = notRestored;
    return true;
}

} // namespace DialogState
} // namespace OrvQt
