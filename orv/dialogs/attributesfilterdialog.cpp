// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "attributesfilterdialog.h"

#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/attributelists.h>
#include <orv/dialogs/dialogparts_p.h>
#include <orv/dialogs/dialogstate.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/filtercondition.h>
#include <orv/items/heldrefusal_p.h>

#include <QAction>
#include <QMenu>

namespace OrvQt {

namespace {

// Ties the filter dialog to the list code it shares with the other attribute dialog: a constant
// table of entities, keys and row functions says what is particular to this one, and nearly every
// method passes the dialog's parts on to that code. The constructor fills the lists, then installs
// the delegate and the context menu. From there the user's conditions live in blocks held by the
// chosen rows; the menu resets those blocks in place, and the filter strings are read from the
// same rows when the host asks.
enum ContextAction {
    // The values must stay 1 and 2: createContextMenu() stores these numbers as the data of its
    // first and second action, and contextMenu_triggered() switches on them.
    SetCondition = 1,
    ClearCondition = 2
};

KastAttrLWI *newFilterRow()
{
    return new AttrFilterLWI;
}

// the block is reset from the record as the row is made, not zeroed first
bool isFilterRow(QTableWidgetItem *item)
{
    // The cast gives null for a null item as well as for one of another class, so a caller may
    // pass whatever a table cell holds.
    return dynamic_cast<AttrFilterLWI *>(item) != nullptr;
}

// BaseWindow recognises the entity combo box by these masks, in this order and number, so the list
// the base shows must match the table entry for entry. Masks are compared through toUInt(), which
// lets int and unsigned entries mix.
const EntityEntry filterEntities[] = {
    {"@$@#orv_qt@$@#GENERAL@$@#992@$@#Component", QVariant(int(ComponentEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#993@$@#Feature", QVariant(int(FeatureEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#994@$@#Layer", QVariant(int(LayerEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#995@$@#Job", QVariant(int(JobEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#996@$@#Step", QVariant(int(StepEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#997@$@#Net", QVariant(int(NetEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#998@$@#Symbol", QVariant(int(SymbolEntity))},
    {"@$@#orv_qt@$@#GENERAL@$@#999@$@#Wheel", QVariant(int(WheelEntity))},
    // "All Entities" carries every bit, as an unsigned value
    {"@$@#orv_qt@$@#GENERAL@$@#1000@$@#All Entities", QVariant(uint(AllEntities))},
};

// Initialised by position, so the order must follow AttributeListKind. The two false values are
// hideChosen and showsUnits: the second makes a change of units stop after the refill of the upper
// table, leaving chosen rows alone.
const AttributeListKind filterLists = {
    filterEntities,
    int(sizeof(filterEntities) / sizeof(filterEntities[0])),
    AllEntities,
    "@$@#orv_qt@$@#GENERAL@$@#1015@$@#All Groups",
    "@$@#orv_qt@$@#GENERAL@$@#1055@$@#All Groups",
    "@$@#orv_qt@$@#GENERAL@$@#1233@$@#All Groups",
    newFilterRow,
    isFilterRow,
    false,
    false,
    1,
    RowPrototype::FilterRow,
};

} // namespace

// The dialog's own state, kept off its installed layout.
class AttributesFilterDialog::Private : public DialogPrivate
{
public:
    explicit Private(AttributesFilterDialog &dialog) : DialogPrivate(dialog, filterLists) { }
};

AttributesFilterDialog::AttributesFilterDialog(int entityDID, QWidget *parent,
                                               Qt::WindowFlags flags)
    : AttributesSelectionDialog(entityDID, parent, flags), d(new Private(*this))
{
    static const int actionType = qRegisterMetaType<QAction *>();
    Q_UNUSED(actionType);

    // A virtual call made during construction reaches this class's own version, never one of a
    // class derived from it. It needs d, which the initialiser list has already set.
    buildInitialLists();
    d->parts.setDelegate(new AttrItemDelegate(this));
    setItemDelegate(d->parts.delegate);
    connectSignal2Slots();
    setupContextMenu();
    setHeaderTitle(0, messageText("@$@#orv_qt@$@#GENERAL@$@#967@$@#Name"));
    setHeaderTitle(1, messageText("@$@#orv_qt@$@#GENERAL@$@#968@$@#Condition"));
}

// Defaulted here because unique_ptr needs the complete Private to delete it, and the header only
// declares that class.
AttributesFilterDialog::~AttributesFilterDialog() = default;

QStringList AttributesFilterDialog::getFiltersAsStringList() const
{
    QStringList filters;
    const QList<QTableWidgetItem *> chosen = getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (auto *row = dynamic_cast<AttrFilterLWI *>(item))
            filters.append(row->toString());
    }
    return filters;
}

KastAttrLWI *AttributesFilterDialog::createNewItem()
{
    return filterLists.createItem();
}

QByteArray AttributesFilterDialog::saveState() const
{
    return DialogState::save(d->parts);
}

bool AttributesFilterDialog::restoreState(const QByteArray &state, int *skipped)
{
    return DialogState::restore(d->parts, state, skipped);
}

void AttributesFilterDialog::buildInitialLists()
{
    // The order matters: the attribute rows are chosen by the selected entity and group, so both
    // lists are filled before the table.
    fillEntityList();
    fillGroupsList();
    fillAttributeList();
}

void AttributesFilterDialog::filterAttributeList()
{
    AttributeLists::filterAttributeList(d->parts);
}

void AttributesFilterDialog::setupContextMenu()
{
    // The key order decides the action: the first gets data 1, SetCondition, the second 2,
    // ClearCondition.
    d->contextMenu =
        AttributeLists::createContextMenu(this, "@$@#orv_qt@$@#GENERAL@$@#976@$@#Set Condition",
                                          "@$@#orv_qt@$@#GENERAL@$@#978@$@#Clear Condition");
    setCustomContextMenu(d->contextMenu);
    connect(d->contextMenu, &QMenu::triggered, this,
            &AttributesFilterDialog::contextMenu_triggered);
}

void AttributesFilterDialog::setDisplayUnits(int units)
{
    AttributeLists::setDisplayUnits(d->parts, units);
}

void AttributesFilterDialog::contextMenu_triggered(QAction *action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case SetCondition:
        editCurrentItem();
        break;
    case ClearCondition: {
        // the blocks change in place; the rows show it at the next repaint
        const QList<QTableWidgetItem *> items = getItemsForContextMenuCallback();
        const int count = items.size();
        for (int i = 0; i < count; ++i) {
            auto *row = dynamic_cast<AttrFilterLWI *>(items.at(i));
            if (!row)
                continue;
            const AttributeDefinition *record = row->kastRecord();
            FilterCondition *condition = AttrFilterLWI::conditionOf(row->attrValue());
            // Both pointers are dereferenced below, so a row lacking either its record or its
            // condition block is passed over.
            if (record && condition) {
                resetCondition(*condition, *record);
                // a reason held from a refused edit no longer describes the row
                forgetRefusal(*row);
            }
        }
        break;
    }
    default:
        break;
    }
}

void AttributesFilterDialog::fillEntityList()
{
    AttributeLists::fillEntityList(d->parts);
}

void AttributesFilterDialog::fillGroupsList()
{
    // The flag carries over between calls: after a failed catalogue read, true keeps the groups
    // already shown, while false gives the base "All Groups" alone.
    d->groupsListed = AttributeLists::fillGroupsList(d->parts, d->groupsListed);
}

void AttributesFilterDialog::fillAttributeList()
{
    AttributeLists::fillAttributeList(d->parts);
}

} // namespace OrvQt
