// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The stand-in selection window's own side, for the demo host and the tests: its two tables
// and the chosen rows appended from code. A host's selection dialog offers none of these, and
// the library never includes this header.

#include <host/AttributesSelectionDialog.h>

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace HostGui {

/*! The upper table of candidate attributes of \a dialog; its column-1 items are the row items. */
HOSTGUI_EXPORT QTableWidget *topTable(const AttributesSelectionDialog *dialog);
/*! The lower table of chosen attributes of \a dialog. */
HOSTGUI_EXPORT QTableWidget *chosenTable(const AttributesSelectionDialog *dialog);
/*! Appends a chosen row of \a dialog for each of \a items, two clones of it as the add button
    puts them, but calls no add handler: for further copies of rows already chosen. The caller
    keeps the items. */
HOSTGUI_EXPORT void appendChosenRows(AttributesSelectionDialog *dialog,
                                     const QList<QTableWidgetItem *> &items);

} // namespace HostGui
