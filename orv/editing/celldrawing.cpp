#include "celldrawing_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/kastattrlwi.h>

namespace OrvQt {

QString withUnitsWord(const QString &shown, const KastAttrLWI &item,
                      const AttributeDefinition &record)
{
    const int units = record.floating.floatUnits;
    if (shown.isEmpty() || record.type != Float || units == -1)
        return shown;
    // a value shown in display units carries their word already
    if (item.itemType() == KastAttrLWI::FeatureItem && item.displayUnits() != -1)
        return shown;
    const QString word = unitsWord(units, units);
    return word.isEmpty() ? shown : shown + QLatin1Char(' ') + word;
}

} // namespace OrvQt
