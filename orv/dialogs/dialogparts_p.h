// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What each dialog keeps of its own for its lists, its saved states and its base window: the
// upper-row table, the base adapter and the delegate it handed the base.

#include <orv/dialogs/basewindow_p.h>
#include <orv/dialogs/upperrows_p.h>
#include <orv/editing/attritemdelegate.h>

class AttributesSelectionDialog;
QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace OrvQt {

struct AttributeListKind;

struct DialogParts
{
    DialogParts(AttributesSelectionDialog &window, const AttributeListKind &listKind)
        : dialog(window), kind(listKind), base(window, listKind)
    {
    }

    // The delegate the dialog hands the base, a child of the dialog.
    void setDelegate(AttrItemDelegate *itemDelegate)
    {
        delegate = itemDelegate;
        base.setDelegate(itemDelegate);
    }

    AttributesSelectionDialog &dialog;
    const AttributeListKind &kind;
    BaseWindow base;
    AttributeLists::UpperRows upperRows;
    AttrItemDelegate *delegate = nullptr;
};

// What a dialog's private part holds: its parts, its context menu and whether the base has had
// a group list from it.
struct DialogPrivate
{
    DialogPrivate(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
        : parts(dialog, kind)
    {
    }

    DialogParts parts;
    QMenu *contextMenu = nullptr; // child of the dialog
    bool groupsListed = false;
};

} // namespace OrvQt
