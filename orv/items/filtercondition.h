// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/catalogue/attributedefinition.h>

#include <QString>

#include <cstddef>
#include <cstdint>

/*!
    \file filtercondition.h
    \brief The condition block of a filter row, FilterCondition, and its readers and writers.
*/

namespace OrvQt {

/*! The bounds of an Integer condition, both inclusive. */
struct IntRange
{
    std::int32_t lowInt;  /*!< the lower bound */
    std::int32_t highInt; /*!< the upper bound */
};

/*! The bounds of a Float condition, both inclusive, in the attribute's own units. */
struct FloatRange
{
    double lowFloat;  /*!< the lower bound */
    double highFloat; /*!< the upper bound */
};

/*!
    The 224-byte condition block of a filter row, AttrFilterLWI.

    The row owns its block from construction to destruction (it comes from the host's memory
    services and goes back to them) and keeps its address as the row's value:
    AttrFilterLWI::conditionOf() reads it from KastAttrLWI::attrValue(). A host may read the
    block while the row exists; it never frees it.

    The value fields overlay one another; the record's AttributeDefinition::type says which
    one applies. After an edit the lower bound of a range is never above the upper bound.
*/
struct FilterCondition
{
    static constexpr int TextWidth = 200; /*!< the width of textValue, in bytes */

    std::int32_t reserved1; /*!< always 0 */
    std::int32_t attrType;  /*!< copy of the record's type, read by nobody */
    std::int32_t reserved2; /*!< always 0 */
    std::int32_t isSet;     /*!< non-zero: a condition is set */
    /*! The condition's value; the record's type says which member applies. */
    union {
        char textValue[TextWidth]; /*!< Text: NUL-terminated UTF-8, at most 199 bytes */
        std::int32_t optionIndex;  /*!< Option: an index into the record's labels; -1: none */
        IntRange intRange;         /*!< Integer: the range */
        FloatRange floatRange;     /*!< Float: the range, in the attribute's own units */
    };
    char reserved3[8]; /*!< always 0 */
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

/*!
    Zeroes the block, copies the record's type and starts ranges on the attribute's whole
    range; an Option condition gets the index -1. No condition is set afterwards.
*/
ORVQT_EXPORT void resetCondition(FilterCondition &condition, const AttributeDefinition &record);

/*!
    FilterCondition::textValue decoded as UTF-8: the bytes up to its terminator, at most 199.
    A block filled to its last byte without a terminator reads as its first 199 bytes, cut at
    the last whole character, as setConditionText() would have written it.
*/
ORVQT_EXPORT QString conditionText(const FilterCondition &condition);
/*!
    Zeroes FilterCondition::textValue and writes \a text as UTF-8, cut at the last whole
    character within 199 bytes. Answers false, leaving textValue all zero, for an empty text.
    isSet is left to the caller.
*/
ORVQT_EXPORT bool setConditionText(FilterCondition &condition, const QString &text);

} // namespace OrvQt
