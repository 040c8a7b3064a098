// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// List filling and filtering shared by both attribute dialogs. What differs between the
// dialogs is data: an AttributeListKind each.

#include <orv/items/rowprototype.h>
#include <orv/orv_global.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>

class AttributesSelectionDialog;
QT_BEGIN_NAMESPACE
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
QT_END_NAMESPACE

namespace OrvQt {

class KastAttrLWI;
struct AttributeDefinition;

struct EntityEntry
{
    const char *key; // message-catalogue key of the entry's text
    QVariant mask;   // the entity-kind mask, as the entry's data
};

struct AttributeListKind
{
    const EntityEntry *entities;
    int entityCount;
    unsigned int groupsMask;        // entity-kind mask with which group names are collected
    const char *allGroupsForGroups; // the "All Groups" key of each site
    const char *allGroupsForFill;
    const char *allGroupsForFilter;
    KastAttrLWI *(*createItem)(); // a new row of the dialog's class, owned by the caller
    bool (*isRowItem)(QTableWidgetItem *item);
    bool hideChosen;                   // chosen attributes are hidden in the upper table
    bool showsUnits;                   // rows show their values in the display units
    unsigned char stateKind;           // names the dialog in its saved states
    RowPrototype::RowClass handedRows; // the rows a fill hands the base, to be copied
};

struct DialogParts;

namespace AttributeLists {

void fillEntityList(DialogParts &parts);
// Answers whether the base offers a group list afterwards; `listed` says whether it did
// before. A failed catalogue iteration keeps the base's list, and when there is none yet
// gives it "All Groups" alone: with no group entry at all nothing could ever be listed.
bool fillGroupsList(DialogParts &parts, bool listed);
// Fills the upper table by the dialog's entity, group and filter text, then filters it. The
// current row and the selection stay on their attributes.
void fillAttributeList(DialogParts &parts);
// Shows and hides the upper rows by the dialog's entity, group and filter text. Where an
// earlier fill left out an attribute that the selection would show, fills the table again
// with every attribute first.
void filterAttributeList(DialogParts &parts);
// The base's setDisplayUnits, then a refill; chosen rows that show units follow too.
void setDisplayUnits(DialogParts &parts, int units);
// Makes sure that the upper table holds every attribute of the catalogue that any entity and
// group would list, filling it again only where it does not. Answers whether it filled (or
// tried to): the base's upper table may then be another.
bool offerEveryAttribute(DialogParts &parts);
// The first upper row whose attribute's name is the `size` bytes at `name` (UTF-8), else null,
// and its record in `record`; as the upper table stood at the last fill, filter or
// offerEveryAttribute.
QTableWidgetItem *upperRowNamed(DialogParts &parts, const char *name, int size,
                                const AttributeDefinition **record);

// The feature dialog's add and remove handlers: the added attribute leaves the upper table;
// a removed one comes back, current, where the entity, group and filter text would show it.
void hideAddedRow(DialogParts &parts, QTableWidgetItem *upperItem);
void showRemovedRow(DialogParts &parts, QTableWidgetItem *chosenItem);

// Adds or removes many rows as one: for its lifetime, the handlers above do only each row's
// own work, the updates of `upperTable` (the base's upper table as found, or null) are off,
// and the current upper row is set once, when it ends.
class RowBatch
{
    Q_DISABLE_COPY(RowBatch)

public:
    RowBatch(DialogParts &parts, QTableWidget *upperTable);
    ~RowBatch();

private:
    DialogParts &m_parts;
    QPointer<QTableWidget> m_quietTable;
};

// A context menu, child of `dialog`, of two actions whose data are 1 and 2, titled by the
// message-catalogue keys.
QMenu *createContextMenu(QWidget *dialog, const char *firstKey, const char *secondKey);

} // namespace AttributeLists
} // namespace OrvQt
