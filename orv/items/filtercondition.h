#pragma once

#include <orv/catalogue/attributedefinition.h>

#include <QString>

#include <cstddef>
#include <cstdint>

namespace OrvQt {

struct IntRange
{
    std::int32_t lowInt;
    std::int32_t highInt;
};

struct FloatRange
{
    double lowFloat;                    // in the attribute's own units
    double highFloat;
};

// The 224-byte condition block of a filter row. The value fields overlay one another;
// the record's type says which one applies.
struct FilterCondition
{
    static constexpr int TextWidth = 200;

    std::int32_t reserved1;
    std::int32_t attrType;              // copy of the record's type, read by nobody
    std::int32_t reserved2;
    std::int32_t isSet;                 // non-zero: a condition is set
    union {
        char textValue[TextWidth];      // NUL-terminated UTF-8, at most 199 bytes
        std::int32_t optionIndex;       // -1: none
        IntRange intRange;
        FloatRange floatRange;
    };
    char reserved3[8];
};

static_assert(sizeof(FilterCondition) == 224, "condition block layout");
static_assert(offsetof(FilterCondition, attrType) == 4, "condition block layout");
static_assert(offsetof(FilterCondition, isSet) == 12, "condition block layout");
static_assert(offsetof(FilterCondition, textValue) == 16, "condition block layout");
static_assert(offsetof(FilterCondition, optionIndex) == 16, "condition block layout");
static_assert(offsetof(FilterCondition, intRange.lowInt) == 16, "condition block layout");
static_assert(offsetof(FilterCondition, intRange.highInt) == 20, "condition block layout");
static_assert(offsetof(FilterCondition, floatRange.lowFloat) == 16, "condition block layout");
static_assert(offsetof(FilterCondition, floatRange.highFloat) == 24, "condition block layout");
static_assert(offsetof(FilterCondition, reserved3) == 216, "condition block layout");

// Zeroes the block, copies the record's type and starts ranges on the attribute's whole range.
ORVQT_EXPORT void resetCondition(FilterCondition &condition, const AttributeDefinition &record);

// textValue decoded as UTF-8, read no further than its 200 bytes.
ORVQT_EXPORT QString conditionText(const FilterCondition &condition);
// Zeroes textValue and writes `text` as UTF-8, cut at the last whole character within
// 199 bytes. Answers false, leaving textValue all zero, for an empty text.
ORVQT_EXPORT bool setConditionText(FilterCondition &condition, const QString &text);

} // namespace OrvQt
