// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "attributelists.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/catalogueiteration.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/dialogparts_p.h>
#include <orv/dialogs/matchrules_p.h>
#include <orv/dialogs/namekeys_p.h>
#include <orv/items/kastattrlwi.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>
#include <orv/catalogue/hostfunctions.h>

#include <QList>
#include <QMenu>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <string_view>
#include <unordered_set>

namespace OrvQt {
namespace AttributeLists {

QMenu *createContextMenu(QWidget *dialog, const char *firstKey, const char *secondKey)
{
    auto *menu = new QMenu(dialog);
    menu->addAction(messageText(firstKey))->setData(QVariant(int(1)));
    menu->addAction(messageText(secondKey))->setData(QVariant(int(2)));
    return menu;
}

void fillEntityList(DialogParts &parts)
{
    const AttributeListKind &kind = parts.kind;
    QList<DataItem *> entries;
    entries.reserve(kind.entityCount);
    for (int i = 0; i < kind.entityCount; ++i)
        entries.append(new DataItem(messageText(kind.entities[i].key), kind.entities[i].mask, 0));
    parts.dialog.fillEntityList(entries); // the base owns the entries from here on
}

bool fillGroupsList(DialogParts &parts, bool listed)
{
    AttributesSelectionDialog &dialog = parts.dialog;
    const AttributeListKind &kind = parts.kind;
    if (dialog.getEntityDID() == -1)
        return listed;

    QStringList groups(messageText(kind.allGroupsForGroups));
    // group fields already taken: the same bytes read as the same name, so most records
    // need neither decoding nor a search of the list; the records outlive the call
    std::unordered_set<std::string_view> seenFields;
    CatalogueIteration iteration(kind.groupsMask);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            reportFailedIteration(dialog.getEntityDID(), __LINE__, "group list",
                                  "the list keeps what it had");
            if (!listed)
                dialog.fillGroupsList(QStringList(groups.first()));
            return true;
        }
        if (step == CatalogueIteration::Complete)
            break;
        const AttributeDefinition &record = *iteration.record();
        if (!seenFields.insert(groupField(record)).second)
            continue;
        const QString group = recordGroup(record);
        if (!groups.contains(group))
            groups.append(group);
    }
    dialog.fillGroupsList(groups);
    return true;
}

void fillAttributeList(DialogParts &parts)
{
    parts.upperRows.fill(parts.dialog, parts.kind, selectionOf(parts.dialog, parts.kind));
}

void filterAttributeList(DialogParts &parts)
{
    parts.upperRows.filter(parts.dialog, parts.kind, true);
}

void setDisplayUnits(DialogParts &parts, int units)
{
    // an open editor is read in the units it shows before they change
    if (parts.delegate)
        parts.delegate->commitOpenEditors();
    parts.dialog.AttributesSelectionDialog::setDisplayUnits(units);
    fillAttributeList(parts);
    if (!parts.kind.showsUnits)
        return;
    // chosen values are kept in the attribute's own units: only their display changes
    parts.base.setChosenDisplayUnits(units);
}

bool offerEveryAttribute(DialogParts &parts)
{
    UpperRows &rows = parts.upperRows;
    if (rows.isWide() && rows.holdsTopItems(parts.dialog))
        return false;
    if (!rows.fill(parts.dialog, parts.kind, widestSelection(parts.kind)))
        rows.follow(parts.dialog, parts.kind);
    return true;
}

QTableWidgetItem *upperRowNamed(DialogParts &parts, const char *name, int size,
                                const AttributeDefinition **record)
{
    return parts.upperRows.itemNamed(name, size, record);
}

void hideAddedRow(DialogParts &parts, QTableWidgetItem *upperItem)
{
    if (parts.kind.isRowItem(upperItem))
        parts.upperRows.hideAdded(parts.dialog, upperItem);
}

void showRemovedRow(DialogParts &parts, QTableWidgetItem *chosenItem)
{
    if (parts.kind.isRowItem(chosenItem))
        parts.upperRows.showRemoved(parts.dialog, parts.kind, chosenItem);
}

// With the upper table's updates off, each row shown or hidden costs no relayout of the rows
// below it; the table lays itself out once, at the end.
RowBatch::RowBatch(DialogParts &parts, QTableWidget *upperTable) : m_parts(parts)
{
    if (upperTable && upperTable->updatesEnabled()) {
        m_quietTable = upperTable;
        upperTable->setUpdatesEnabled(false);
    }
    m_parts.upperRows.beginBatch();
}

RowBatch::~RowBatch()
{
    if (m_quietTable)
        m_quietTable->setUpdatesEnabled(true);
    m_parts.upperRows.endBatch(m_parts.dialog);
}

} // namespace AttributeLists
} // namespace OrvQt
