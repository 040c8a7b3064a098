// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "featureattributesdialog.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/attributelists.h>
#include <orv/dialogs/dialogparts_p.h>
#include <orv/dialogs/dialogstate.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/heldrefusal_p.h>

#include <QAction>
#include <QMenu>

namespace OrvQt {

namespace {

// Ties the "Assign Attributes" window to shared code: the work on lists goes to AttributeLists and
// the saved states to DialogState, both acting on the dialog's parts. What sets this dialog apart
// sits in one constant table, featureLists, whose two functions make and recognise its rows. The
// constructor fills the lists, hands over the delegate, then builds the menu. Afterwards control
// arrives through the overrides the base calls and the menu's slot, and a restore passes through
// the same add and remove handlers as the user's clicks.
enum ContextAction {
    EditValue = 1,
    SetDefaultValue = 2
};
// The base's buttons, which it knows by these values alone.
enum ButtonValue {
    AddButtonValue = 0,
    RemoveButtonValue = 1
};

KastAttrLWI *newFeatureRow()
{
    return new FeatureAttrLWI;
}

bool isFeatureRow(QTableWidgetItem *item)
{
    // A null item answers false. DialogState casts a cell to FeatureAttrLWI statically on the
    // strength of this test, so it must accept no other class.
    return dynamic_cast<FeatureAttrLWI *>(item) != nullptr;
}

const EntityEntry featureEntities[] = {
    {"@$@#orv_qt@$@#GENERAL@$@#1303@$@#Feature", QVariant(int(FeatureEntity))},
};

// Filled by position, so the entries must keep the member order of AttributeListKind. The parts
// hold a reference to this object, which therefore has to outlive every dialog.
const AttributeListKind featureLists = {
    featureEntities,
    int(sizeof(featureEntities) / sizeof(featureEntities[0])),
    FeatureEntity,
    "@$@#orv_qt@$@#GENERAL@$@#1318@$@#All Groups",
    "@$@#orv_qt@$@#GENERAL@$@#1358@$@#All Groups",
    "@$@#orv_qt@$@#GENERAL@$@#1524@$@#All Groups",
    newFeatureRow,
    isFeatureRow,
    true,
    true,
    2,
    RowPrototype::FeatureRow,
};

} // namespace

// The dialog's own state, kept off its installed layout.
class FeatureAttributesDialog::Private : public DialogPrivate
{
public:
    explicit Private(FeatureAttributesDialog &dialog) : DialogPrivate(dialog, featureLists) { }
};

FeatureAttributesDialog::FeatureAttributesDialog(int entityDID, QWidget *parent,
                                                 Qt::WindowFlags flags)
    : AttributesSelectionDialog(entityDID, parent, flags), d(new Private(*this))
{
    // The static makes the registration run once, when the first dialog is built; only that side
    // effect is wanted, not the id.
    static const int actionType = qRegisterMetaType<QAction *>();
    Q_UNUSED(actionType);

    // Runs while the parts' delegate is still null, so nothing in these fills may count on one.
    buildInitialLists();
    // The parts and the base must get the same delegate, since the chosen table is recognised by
    // it while it has no rows.
    d->parts.setDelegate(new AttrItemDelegate(this));
    setItemDelegate(d->parts.delegate);
    connectSignal2Slots();
    setupContextMenu();
    setButtonPixmap(Buttons_Enum(AddButtonValue), QStringLiteral("Add.ico"));
    setButtonPixmap(Buttons_Enum(RemoveButtonValue), QStringLiteral("Delete.ico"));
    setHeaderTitle(0, messageText("@$@#orv_qt@$@#GENERAL@$@#1277@$@#Name"));
    setHeaderTitle(1, messageText("@$@#orv_qt@$@#GENERAL@$@#1278@$@#Value"));
    setWindowTitle(QStringLiteral("Assign Attributes"));
}

// Defaulted here, where Private is complete, as the unique_ptr needs. The delegate and menu are
// not deleted with d but later, as children of the dialog.
FeatureAttributesDialog::~FeatureAttributesDialog() = default;

KastAttrLWI *FeatureAttributesDialog::createNewItem()
{
    return featureLists.createItem();
}

QByteArray FeatureAttributesDialog::saveState() const
{
    return DialogState::save(d->parts);
}

bool FeatureAttributesDialog::restoreState(const QByteArray &state, int *skipped)
{
    return DialogState::restore(d->parts, state, skipped);
}

void FeatureAttributesDialog::buildInitialLists()
{
    fillEntityList();
    fillGroupsList();
    fillAttributeList();
}

void FeatureAttributesDialog::filterAttributeList()
{
    AttributeLists::filterAttributeList(d->parts);
}

void FeatureAttributesDialog::setupContextMenu()
{
    d->contextMenu = AttributeLists::createContextMenu(
        this, "@$@#orv_qt@$@#GENERAL@$@#1287@$@#Edit attribute value",
        "@$@#orv_qt@$@#GENERAL@$@#1289@$@#Set default value");
    setCustomContextMenu(d->contextMenu);
    connect(d->contextMenu, &QMenu::triggered, this,
            &FeatureAttributesDialog::contextMenu_triggered);
}

void FeatureAttributesDialog::setDisplayUnits(int units)
{
    AttributeLists::setDisplayUnits(d->parts, units);
}

// Replaces the base's handler: the added attribute leaves the upper table.
void FeatureAttributesDialog::addButtonClickedCB(QTableWidgetItem *item)
{
    // A restore reads the hidden upper row as "held once": of three saved rows of one attribute,
    // one is chosen and two are counted as skipped.
    AttributeLists::hideAddedRow(d->parts, item);
}

// Replaces the base's handler: the removed attribute comes back to the upper table where the
// entity, group and filter text would show it, and only there.
void FeatureAttributesDialog::removeButtonClickedCB(QTableWidgetItem *item)
{
    AttributeLists::showRemovedRow(d->parts, item);
}

void FeatureAttributesDialog::contextMenu_triggered(QAction *action)
{
    if (!action)
        return;
    // An action without a number in its data gives 0, which no ContextAction uses, so it falls to
    // the default branch.
    switch (action->data().toInt()) {
    case EditValue:
        editCurrentItem();
        break;
    case SetDefaultValue: {
        // the values change in place; the rows show them at the next repaint
        const QList<QTableWidgetItem *> items = getItemsForContextMenuCallback();
        const int count = items.size();
        for (int i = 0; i < count; ++i) {
            auto *row = dynamic_cast<FeatureAttrLWI *>(items.at(i));
            if (!row)
                continue;
            const AttributeDefinition *record = row->kastRecord();
            QVariant value;
            // A row with no record, or one for which no default is found, keeps both its value and
            // its held reason.
            if (record && FeatureAttrLWI::defaultValue(*record, &value)) {
                row->setAttrValue(value);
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

void FeatureAttributesDialog::fillEntityList()
{
    AttributeLists::fillEntityList(d->parts);
}

void FeatureAttributesDialog::fillGroupsList()
{
    // The flag goes in and comes back updated, so a later fill knows whether the base already has
    // a group list from this dialog.
    d->groupsListed = AttributeLists::fillGroupsList(d->parts, d->groupsListed);
}

void FeatureAttributesDialog::fillAttributeList()
{
    AttributeLists::fillAttributeList(d->parts);
}

} // namespace OrvQt
