// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include <host/standin/kast.h>

#include <orv/catalogue/utf8cut_p.h>

#include <QByteArray>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One catalogue entry: the record and the texts and arrays that it points into, when the
// catalogue owns them. The entry lives in its own allocation, so the record keeps its
// address until the catalogue is cleared.
struct Entry
{
    OrvQt::AttributeDefinition record;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<std::unique_ptr<const char *[]>> arrays;

    Entry() { std::memset(&record, 0, sizeof(record)); }

    const char *ownText(const QByteArray &text)
    {
        std::unique_ptr<char[]> copy(new char[size_t(text.size()) + 1]);
        std::memcpy(copy.get(), text.constData(), size_t(text.size()));
        copy[size_t(text.size())] = '\0';
        texts.push_back(std::move(copy));
        return texts.back().get();
    }

    // Null for an empty list: the record's count says there is nothing to read.
    const char *const *ownArray(const QStringList &list)
    {
        if (list.isEmpty())
            return nullptr;
        std::unique_ptr<const char *[]> array(new const char *[size_t(list.size())]);
        for (int i = 0; i < list.size(); ++i)
            array[size_t(i)] = ownText(list.at(i).toUtf8());
        arrays.push_back(std::move(array));
        return arrays.back().get();
    }
};

struct Catalogue
{
    std::vector<std::unique_ptr<Entry>> entries;
    // Failure switch: armed by kast__cat_fail_next_iteration, taken by the next call with
    // cursor 0, then counting the calls of that iteration down to the failing one.
    int armedFailure = -1;
    bool failing = false;
    int callsBeforeFailure = 0;
};

Catalogue &catalogue()
{
    static Catalogue instance;
    return instance;
}

const int IterationFailure = 5;

// Copies the UTF-8 form of `text` into `field`, cut to `width` - 1 bytes at the last whole
// character, and NUL-terminated; the rest of the field stays zero.
void fillField(char *field, int width, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const int length = OrvQt::utf8CutLength(utf8.constData(), utf8.size(), width - 1);
    std::memcpy(field, utf8.constData(), size_t(length));
    field[length] = '\0';
}

} // namespace

extern "C" {

int kast__atr_next(int entityDID, int selector, unsigned int mask, int *cursor,
                   OrvQt::AttributeDefinition **record)
{
    // Records are global to the catalogue: every entity DID sees them all.
    (void)entityDID;
    (void)selector;
    if (!cursor || !record || *cursor < 0)
        return 1;

    Catalogue &cat = catalogue();
    if (*cursor == 0) {
        cat.failing = cat.armedFailure >= 0;
        cat.callsBeforeFailure = cat.armedFailure;
        cat.armedFailure = -1;
    }
    if (cat.failing) {
        if (cat.callsBeforeFailure == 0) {
            cat.failing = false;
            return IterationFailure;
        }
        --cat.callsBeforeFailure;
    }

    size_t index = size_t(*cursor);
    while (index < cat.entries.size()
           && (static_cast<unsigned int>(cat.entries[index]->record.entityMask) & mask) == 0)
        ++index;
    if (index >= cat.entries.size()) {
        cat.failing = false;
        *cursor = int(cat.entries.size());
        *record = nullptr;
        return 0;
    }
    *cursor = int(index + 1);
    *record = &cat.entries[index]->record;
    return 0;
}

OrvQt::AttributeDefinition *kast__cat_add(const OrvQt::AttributeDefinition *record)
{
    if (!record)
        return nullptr;
    std::unique_ptr<Entry> entry(new Entry);
    std::memcpy(&entry->record, record, sizeof(entry->record));
    catalogue().entries.push_back(std::move(entry));
    return &catalogue().entries.back()->record;
}

int kast__cat_count(void)
{
    return int(catalogue().entries.size());
}

void kast__cat_clear(void)
{
    Catalogue &cat = catalogue();
    cat.entries.clear();
    cat.armedFailure = -1;
    cat.failing = false;
}

void kast__cat_fail_next_iteration(int records)
{
    catalogue().armedFailure = qMax(records, 0);
}

} // extern "C"

namespace Kast {

OrvQt::AttributeDefinition *addAttribute(const AttributeSpec &described)
{
    std::unique_ptr<Entry> entry(new Entry);
    OrvQt::AttributeDefinition &record = entry->record;
    record.type = described.type;
    fillField(record.name, OrvQt::AttributeDefinition::NameWidth, described.name);
    fillField(record.prompt, OrvQt::AttributeDefinition::PromptWidth, described.prompt);
    fillField(record.group, OrvQt::AttributeDefinition::GroupWidth, described.group);
    record.entityMask = static_cast<std::int32_t>(described.entityMask);

    switch (described.type) {
    case OrvQt::Boolean:
        record.boolean.boolDefault = described.boolDefault ? 1 : 0;
        break;
    case OrvQt::Text:
        record.text.textDefault =
            described.hasTextDefault ? entry->ownText(described.textDefault.toUtf8()) : nullptr;
        record.text.textChoices = entry->ownArray(described.textChoices);
        record.text.textChoiceCount = described.textChoices.size();
        record.text.offerTextChoices = described.offerTextChoices;
        break;
    case OrvQt::Option:
        record.option.optionDefault = described.optionDefault;
        record.option.optionNames = entry->ownArray(described.options);
        record.option.optionCount = described.options.size();
        break;
    case OrvQt::Integer:
        record.integer.intDefault = described.intDefault;
        record.integer.minInt = described.minInt;
        record.integer.maxInt = described.maxInt;
        break;
    case OrvQt::Float:
        record.floating.floatDefault = described.floatDefault;
        record.floating.minFloat = described.minFloat;
        record.floating.maxFloat = described.maxFloat;
        record.floating.floatUnits = described.floatUnits;
        break;
    default:
        // no value area for a type the catalogue does not know
        break;
    }

    catalogue().entries.push_back(std::move(entry));
    return &catalogue().entries.back()->record;
}

} // namespace Kast
