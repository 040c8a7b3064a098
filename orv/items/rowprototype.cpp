// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "rowprototype.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>

#include <utility>

namespace OrvQt {

RowPrototype::RowPrototype(RowClass rowClass, const QVariant &attribute, bool displayPrompt,
                           int units)
    : QTableWidgetItem(UserType),
      m_record(KastAttrLWI::recordOf(attribute)),
      m_units(units),
      m_rowClass(quint8(rowClass)),
      m_displayPrompt(displayPrompt)
{
    // a new feature row starts from the record's default, which its clone copies
    if (rowClass == FeatureRow && m_record)
        FeatureAttrLWI::defaultValue(*m_record, &m_value);
}

QTableWidgetItem *RowPrototype::clone() const
{
    // the QVariant a fill hands a prototype holds the record as a void*, as this one does
    QVariant attribute = m_record
        ? QVariant::fromValue<void *>(const_cast<AttributeDefinition *>(m_record))
        : QVariant();
    if (m_rowClass == FilterRow) {
        // a new filter row's block is reset from the record, and its clone's block copies it:
        // the same bytes as a block reset from the record; the clone leaves the display units
        // at -1 and shows its condition
        auto *row = new AttrFilterLWI(std::move(attribute));
        row->setDisplayValue(true);
        row->setDisplayPrompt(m_displayPrompt);
        return row;
    }
    // as FeatureAttrLWI::clone() copies a new row given the record and its default value
    auto *row = new FeatureAttrLWI;
    row->setDisplayValue(true);
    row->KastAttrLWI::setKastAttribute(std::move(attribute));
    row->KastAttrLWI::setAttrValue(m_value);
    row->setDisplayPrompt(m_displayPrompt);
    row->setDisplayUnits(m_units);
    return row;
}

} // namespace OrvQt
