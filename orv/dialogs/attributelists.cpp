#include "attributelists.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/catalogueiteration.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/basewindow_p.h>
#include <orv/dialogs/matchrules_p.h>
#include <orv/dialogs/namekeys_p.h>
#include <orv/dialogs/upperrows_p.h>
#include <orv/editing/attritemdelegate.h>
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

void fillEntityList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    QList<DataItem *> entries;
    entries.reserve(kind.entityCount);
    for (int i = 0; i < kind.entityCount; ++i)
        entries.append(new DataItem(messageText(kind.entities[i].key), kind.entities[i].mask, 0));
    dialog.fillEntityList(entries); // the base owns the entries from here on
}

bool fillGroupsList(AttributesSelectionDialog &dialog, const AttributeListKind &kind, bool listed)
{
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
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt,
                    "group list: the catalogue iteration of entity %d failed; the list "
                    "keeps what it had",
                    dialog.getEntityDID());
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

void fillAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows::of(dialog).fill(dialog, kind, selectionOf(dialog, kind));
}

void filterAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows::of(dialog).filter(dialog, kind, true);
}

void setDisplayUnits(AttributesSelectionDialog &dialog, const AttributeListKind &kind, int units)
{
    // an open editor is read in the units it shows before they change
    if (auto *delegate =
            dialog.findChild<AttrItemDelegate *>(QString(), Qt::FindDirectChildrenOnly))
        delegate->commitOpenEditors();
    dialog.AttributesSelectionDialog::setDisplayUnits(units);
    fillAttributeList(dialog, kind);
    if (!kind.showsUnits)
        return;
    // chosen values are kept in the attribute's own units: only their display changes
    BaseWindow(dialog, kind).setChosenDisplayUnits(units);
}

void offerEveryAttribute(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows &rows = UpperRows::of(dialog);
    if (rows.isWide() && rows.holds(dialog.getTopListItems(false)))
        return;
    if (!rows.fill(dialog, kind, widestSelection(kind)))
        rows.follow(dialog, kind);
}

QTableWidgetItem *upperRowNamed(AttributesSelectionDialog &dialog, const QByteArray &name)
{
    return UpperRows::of(dialog).itemNamed(name);
}

void hideAddedRow(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                  QTableWidgetItem *upperItem)
{
    if (kind.isRowItem(upperItem))
        UpperRows::of(dialog).hideAdded(dialog, upperItem);
}

void showRemovedRow(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                    QTableWidgetItem *chosenItem)
{
    if (kind.isRowItem(chosenItem))
        UpperRows::of(dialog).showRemoved(dialog, kind, chosenItem);
}

} // namespace AttributeLists
} // namespace OrvQt
