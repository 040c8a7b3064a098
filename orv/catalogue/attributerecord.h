// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

/*!
    \file attributerecord.h
    \brief The catalogue's record of one attribute, as the catalogue and the library both see it.

    Its layout is shared with the catalogue byte for byte (x86-64, little-endian); every offset
    and width is checked at compile time. This header depends on nothing, so that whatever
    stands in for the catalogue can include it.
*/

#include <cstddef>
#include <cstdint>

namespace OrvQt {

/*! The type of an attribute, the record's AttributeDefinition::type. */
enum AttributeType : std::int32_t {
    Boolean = 0, /*!< present or not; no value to edit */
    Text = 1,    /*!< a text, free or one of suggested choices */
    Option = 2,  /*!< one of a list of labelled options */
    Integer = 3, /*!< a 32-bit integer with a range */
    Float = 4    /*!< a 32-bit float with a range and units */
};

/*!
    The kinds of the host's entities, as bits of AttributeDefinition::entityMask: an attribute
    applies to the entities whose bits its mask shares.
*/
enum EntityMask : std::uint32_t {
    JobEntity = 0x1,              /*!< jobs */
    StepEntity = 0x2,             /*!< steps */
    SymbolEntity = 0x4,           /*!< symbols */
    LayerEntity = 0x8,            /*!< layers */
    WheelEntity = 0x40,           /*!< wheels */
    FeatureEntity = 0x8000000,    /*!< features, the entities of FeatureAttributesDialog */
    ComponentEntity = 0x10000000, /*!< components */
    NetEntity = 0x40000000,       /*!< nets */
    AllEntities = 0xFFFFFFFFu     /*!< every kind, the entry "All Entities" */
};

/*! The value area of a Boolean attribute. */
struct BooleanValue
{
    std::int32_t boolDefault; /*!< the default; non-zero means true */
};

/*! The value area of a Text attribute. */
struct TextValue
{
    const char *textDefault;        /*!< the default, UTF-8; may be null: no default */
    const char *const *textChoices; /*!< textChoiceCount suggested texts, UTF-8 */
    std::int32_t textChoiceCount;   /*!< the number of textChoices */
    std::int32_t unused1[3];        /*!< unused */
    std::int32_t offerTextChoices;  /*!< > 0: edited in a combo box offering the choices */
};

/*! The value area of an Option attribute. */
struct OptionValue
{
    std::int32_t optionDefault;     /*!< the default, an index into optionNames */
    std::int32_t unused1;           /*!< unused */
    const char *const *optionNames; /*!< optionCount labels, UTF-8 */
    std::int32_t optionCount;       /*!< the number of optionNames */
};

/*! The value area of an Integer attribute. */
struct IntegerValue
{
    std::int32_t intDefault; /*!< the default */
    std::int32_t minInt;     /*!< the least value of the range */
    std::int32_t maxInt;     /*!< the greatest value of the range */
};

/*! The value area of a Float attribute; every number is in the attribute's own floatUnits. */
struct FloatValue
{
    float floatDefault;      /*!< the default, single precision */
    std::int32_t unused1;    /*!< unused */
    double minFloat;         /*!< the least value of the range */
    double maxFloat;         /*!< the greatest value of the range */
    std::int32_t floatUnits; /*!< the host's units code; -1: no units */
};

/*!
    The catalogue's read-only record of one attribute.

    The records belong to the catalogue. Row items point to them for their whole life, so
    every record must stay valid while a dialog or a row item exists. Texts are UTF-8; the
    fixed fields are NUL-terminated unless they fill their width (read them with recordName(),
    recordPrompt() and recordGroup()).
*/
struct AttributeDefinition
{
    static constexpr int NameWidth = 65;   /*!< the width of name, in bytes */
    static constexpr int PromptWidth = 65; /*!< the width of prompt, in bytes */
    static constexpr int GroupWidth = 66;  /*!< the width of group, in bytes */

    /*! AttributeType; other values have no default and no editor */
    std::int32_t type;
    char name[NameWidth];     /*!< the internal name, which states name rows by */
    char prompt[PromptWidth]; /*!< the display name */
    char group[GroupWidth];   /*!< the group the attribute is listed under */
    std::int32_t entityMask;  /*!< EntityMask bits of the entities it applies to */
    char unused1[12];         /*!< unused */
    /*! The value area; #type says which member applies. */
    union {
        BooleanValue boolean; /*!< a Boolean attribute's default */
        TextValue text;       /*!< a Text attribute's default and choices */
        OptionValue option;   /*!< an Option attribute's labels and default */
        IntegerValue integer; /*!< an Integer attribute's default and range */
        FloatValue floating;  /*!< a Float attribute's default, range and units */
    };
};

static_assert(offsetof(AttributeDefinition, type) == 0, "record layout");
static_assert(offsetof(AttributeDefinition, name) == 4, "record layout");
static_assert(offsetof(AttributeDefinition, prompt) == 69, "record layout");
static_assert(offsetof(AttributeDefinition, group) == 134, "record layout");
static_assert(offsetof(AttributeDefinition, entityMask) == 200, "record layout");
static_assert(offsetof(AttributeDefinition, boolean) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, boolean.boolDefault) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, text.textDefault) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, text.textChoices) == 224, "record layout");
static_assert(offsetof(AttributeDefinition, text.textChoiceCount) == 232, "record layout");
static_assert(offsetof(AttributeDefinition, text.offerTextChoices) == 248, "record layout");
static_assert(offsetof(AttributeDefinition, option.optionDefault) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, option.optionNames) == 224, "record layout");
static_assert(offsetof(AttributeDefinition, option.optionCount) == 232, "record layout");
static_assert(offsetof(AttributeDefinition, integer.intDefault) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, integer.minInt) == 220, "record layout");
static_assert(offsetof(AttributeDefinition, integer.maxInt) == 224, "record layout");
static_assert(offsetof(AttributeDefinition, floating.floatDefault) == 216, "record layout");
static_assert(offsetof(AttributeDefinition, floating.minFloat) == 224, "record layout");
static_assert(offsetof(AttributeDefinition, floating.maxFloat) == 232, "record layout");
static_assert(offsetof(AttributeDefinition, floating.floatUnits) == 240, "record layout");
static_assert(sizeof(float) == 4 && sizeof(double) == 8 && sizeof(void *) == 8, "record layout");
static_assert(sizeof(AttributeDefinition) >= 252, "record layout");

} // namespace OrvQt
