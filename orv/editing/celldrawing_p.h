#pragma once

// What the delegate draws in an attribute cell beyond the row's own answers: the units word
// of its numbers. Internal to the library.

#include <QString>

namespace OrvQt {

class KastAttrLWI;
struct AttributeDefinition;

// The condition or value text `shown` of an attribute row as its cell draws it: with one blank
// and the units word where the row gives Float numbers without one (a range, which is in the
// attribute's own units as its editor is, or a value shown in the attribute's own units);
// `shown` itself otherwise, and empty stays empty.
QString withUnitsWord(const QString &shown, const KastAttrLWI &item,
                      const AttributeDefinition &record);

} // namespace OrvQt
