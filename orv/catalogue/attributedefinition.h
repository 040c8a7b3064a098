#pragma once

// The library's readers of the catalogue's record.

#include <orv/catalogue/attributerecord.h>
#include <orv/orv_global.h>

#include <QString>

namespace OrvQt {

// Readers of the record's texts. Fixed fields are read no further than their widths, and a
// null pointer reads as an empty text; everything is decoded as UTF-8.
ORVQT_EXPORT QString recordName(const AttributeDefinition &record);
ORVQT_EXPORT QString recordPrompt(const AttributeDefinition &record);
ORVQT_EXPORT QString recordGroup(const AttributeDefinition &record);
// optionNames[index], or a null QString when index lies outside 0 .. optionCount - 1 or the
// array or the label is missing (a missing label reads as an empty text).
ORVQT_EXPORT QString optionLabel(const AttributeDefinition &record, int index);
ORVQT_EXPORT bool hasOption(const AttributeDefinition &record, int index);
// textChoices[index], empty when missing.
ORVQT_EXPORT QString textChoice(const AttributeDefinition &record, int index);
ORVQT_EXPORT QString fieldText(const char *field, int width);

} // namespace OrvQt
