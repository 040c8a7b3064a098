// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// What adding and removing chosen rows does to the upper rows: the added row leaves the list,
// a removed one comes back where the selection shows it, and within a batch of them (a
// restore) the current row is set once at the end.

#include "upperrows_p.h"

#include <orv/dialogs/attributelists.h>
#include <orv/items/kastattrlwi.h>

#include <host/AttributesSelectionDialog.h>

#include <QTableWidgetItem>

namespace OrvQt {
namespace AttributeLists {

void UpperRows::beginBatch()
{
    m_batch = true;
    m_pending = NoPending;
    m_pendingItem = nullptr;
}

void UpperRows::endBatch(AttributesSelectionDialog &dialog)
{
    m_batch = false;
    const Pending pending = m_pending;
    m_pending = NoPending;
    if (pending == PendingFirstVisible)
        dialog.setFirstVisibleItemAsCurrent();
    else if (pending == PendingItem)
        dialog.setTopViewCurrentItem(m_pendingItem);
    m_pendingItem = nullptr;
}

// The current row after a hook: at once, or, within a batch, once at its end, where the last
// hook's wins as it would one call at a time.
void UpperRows::makeCurrent(AttributesSelectionDialog &dialog, QTableWidgetItem *item)
{
    if (m_batch) {
        m_pending = item ? PendingItem : PendingFirstVisible;
        m_pendingItem = item;
    } else if (item) {
        dialog.setTopViewCurrentItem(item);
    } else {
        dialog.setFirstVisibleItemAsCurrent();
    }
}

void UpperRows::hideAdded(AttributesSelectionDialog &dialog, QTableWidgetItem *upperItem)
{
    // the item's row is found by a search of the table's items: once
    const int tableRow = upperItem->row();
    const int entry = entryAtRow(tableRow);
    if (entry >= 0 && m_items.at(m_rows[size_t(entry)].item) == upperItem)
        m_rows[size_t(entry)].shown = 0;
    // A row hidden for being chosen is no row the last pass hid: the next pass tests it again,
    // whatever happens to the chosen table in between (the base or the host may empty it).
    m_pass.valid = false;
    dialog.setTopViewRowsVisiblity(tableRow, false);
    makeCurrent(dialog, nullptr);
}

void UpperRows::showRemoved(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                            QTableWidgetItem *chosenItem)
{
    if (!m_built) {
        // no fill or filter has read the upper table yet: the base searches it
        QTableWidgetItem *top =
            dialog.findItemByAttrName(chosenItem->data(AttrNameRole).toString());
        if (!kind.isRowItem(top))
            return;
        const AttributeDefinition *record = KastAttrLWI::recordOf(top->data(AttrDefinitionRole));
        const ShowRule *rule = this->rule(dialog, kind);
        if (record && rule && !rule->shows(*record))
            return;
        dialog.setTopViewRowsVisiblity(top->row(), true);
        makeCurrent(dialog, top);
        return;
    }
    const int entry = rowOf(chosenItem);
    if (entry < 0)
        return;
    UpperRow &row = m_rows[size_t(entry)];
    // The base filters after every change of entity, group or text, so the last filter's rule
    // is the selection's: a selection of many rows reads it once, not once a row.
    const ShowRule *rule = m_ruleValid ? &m_rule : this->rule(dialog, kind);
    // a rule that cannot be read hides nothing
    if (rule && !shows(*rule, row))
        return;
    row.shown = 1;
    // the item's own row: the base may have sorted or moved the rows since they were read
    QTableWidgetItem *top = m_items.at(row.item);
    dialog.setTopViewRowsVisiblity(top->row(), true);
    makeCurrent(dialog, top);
}

} // namespace AttributeLists
} // namespace OrvQt
