// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// A row that a fill hands the selection window only to be copied: the window keeps copies
// (clone()) of the rows it is given, and the fill deletes the given rows right after. A
// prototype holds no more than its copies need, the record, the label setting and the display
// units, and its clone() builds the full row of the dialog's class that the clone of a new row
// on the same record would be. The rows a host reads from the window are those copies.

#include <orv/orv_global.h>

#include <QTableWidgetItem>
#include <QVariant>

namespace OrvQt {

struct AttributeDefinition;

class ORVQT_AUTOTEST_EXPORT RowPrototype : public QTableWidgetItem
{
public:
    enum RowClass {
        FilterRow, // copies are AttrFilterLWI
        FeatureRow // copies are FeatureAttrLWI
    };

    // A prototype of a row of `rowClass` on the record `attribute` points to (a void* to an
    // AttributeDefinition), showing the prompt when `displayPrompt`, in the units `units`.
    RowPrototype(RowClass rowClass, const QVariant &attribute, bool displayPrompt, int units);

    // What clone() of a new row of the class, given the same record and settings, makes.
    QTableWidgetItem *clone() const override;

private:
    // The record, not the QVariant that carried it: each copy gets a QVariant of its own
    // made from the pointer, which costs less than copying one, and the prototype stays small.
    const AttributeDefinition *m_record;
    QVariant m_value; // a feature row's default value, taken once for both copies
    int m_units;
    quint8 m_rowClass; // a RowClass
    bool m_displayPrompt;
};

} // namespace OrvQt
