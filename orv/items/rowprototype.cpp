#include "rowprototype.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>

namespace OrvQt {

RowPrototype::RowPrototype(RowClass rowClass, const QVariant &attribute, bool displayPrompt,
                           int units)
    : QTableWidgetItem(UserType),
      m_attribute(attribute),
      m_rowClass(rowClass),
      m_displayPrompt(displayPrompt),
      m_units(units)
{
    if (rowClass != FeatureRow)
        return;
    // a new feature row starts from the record's default, which its clone copies
    if (const AttributeDefinition *record = KastAttrLWI::recordOf(attribute))
        FeatureAttrLWI::defaultValue(*record, &m_value);
}

QTableWidgetItem *RowPrototype::clone() const
{
    if (m_rowClass == FilterRow) {
        // a new filter row's block is reset from the record, and its clone's block copies it:
        // the same bytes as a block reset from the record; the clone leaves the display units
        // at -1 and shows its condition
        auto *row = new AttrFilterLWI(m_attribute);
        row->setDisplayValue(true);
        row->setDisplayPrompt(m_displayPrompt);
        return row;
    }
    // as FeatureAttrLWI::clone() copies a new row given the record and its default value
    auto *row = new FeatureAttrLWI;
    row->setDisplayValue(true);
    row->KastAttrLWI::setKastAttribute(m_attribute);
    row->KastAttrLWI::setAttrValue(m_value);
    row->setDisplayPrompt(m_displayPrompt);
    row->setDisplayUnits(m_units);
    return row;
}

} // namespace OrvQt
