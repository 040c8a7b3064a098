#pragma once

// The catalogue's record of one attribute, as the catalogue and the library both see it. Its
// layout is shared with the catalogue byte for byte (x86-64, little-endian); every offset and
// width is checked below. This header depends on nothing, so that whatever stands in for the
// catalogue can include it.

#include <cstddef>
#include <cstdint>

namespace OrvQt {

enum AttributeType : std::int32_t {
    Boolean = 0,
    Text = 1,
    Option = 2,
    Integer = 3,
    Float = 4
};

enum EntityMask : std::uint32_t {
    JobEntity = 0x1,
    StepEntity = 0x2,
    SymbolEntity = 0x4,
    LayerEntity = 0x8,
    WheelEntity = 0x40,
    FeatureEntity = 0x8000000,
    ComponentEntity = 0x10000000,
    NetEntity = 0x40000000,
    AllEntities = 0xFFFFFFFFu
};

struct BooleanValue
{
    std::int32_t boolDefault;           // non-zero means true
};

struct TextValue
{
    const char *textDefault;            // may be null
    const char *const *textChoices;     // textChoiceCount texts
    std::int32_t textChoiceCount;
    std::int32_t unused1[3];
    std::int32_t offerTextChoices;      // > 0: edited in a combo box offering the choices
};

struct OptionValue
{
    std::int32_t optionDefault;         // index into optionNames
    std::int32_t unused1;
    const char *const *optionNames;     // optionCount labels
    std::int32_t optionCount;
};

struct IntegerValue
{
    std::int32_t intDefault;
    std::int32_t minInt;
    std::int32_t maxInt;
};

struct FloatValue
{
    float floatDefault;                 // single precision, in floatUnits
    std::int32_t unused1;
    double minFloat;
    double maxFloat;
    std::int32_t floatUnits;            // -1: no units
};

struct AttributeDefinition
{
    static constexpr int NameWidth = 65;
    static constexpr int PromptWidth = 65;
    static constexpr int GroupWidth = 66;

    std::int32_t type;                  // AttributeType; other values have no default and no editor
    char name[NameWidth];
    char prompt[PromptWidth];
    char group[GroupWidth];
    std::int32_t entityMask;            // EntityMask bits
    char unused1[12];
    union {                             // the value area; `type` says which member applies
        BooleanValue boolean;
        TextValue text;
        OptionValue option;
        IntegerValue integer;
        FloatValue floating;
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

// How many of the `length` bytes of a UTF-8 text fit in `maxBytes` without cutting a
// character: a cut steps back over the continuation bytes it would split.
constexpr int utf8CutLength(const char *utf8, int length, int maxBytes)
{
    int cut = length < maxBytes ? length : maxBytes;
    while (cut > 0 && cut < length && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace OrvQt
