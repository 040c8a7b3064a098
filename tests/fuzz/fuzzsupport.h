// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the harnesses share: one offscreen application for the process, catalogue records
// built from fuzzed bytes (every field hostile, every pointer valid or null), and the roles
// a row answers.

#include <orv/catalogue/attributedefinition.h>

#include <host/standin/kast.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace FuzzSupport {

// The widgets need an application; it lives until the process ends.
inline void ensureApplication()
{
    if (QApplication::instance())
        return;
    // the minimal platform draws no text: no font library caches glyphs of each new
    // character, whose allocations would look like a leak of every input to libFuzzer (after
    // a thousand of them it stops looking for leaks)
    qputenv("QT_QPA_PLATFORM", "minimal");
    static int argc = 1;
    static char name[] = "orvqt-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *application = new QApplication(argc, argv);
    (void)application;
}

// The checks that held in this process, told when it ends (run_fuzzers.sh reports them).
struct CheckCount
{
    unsigned long long passed = 0;
    ~CheckCount() { std::fprintf(stderr, "checks passed: %llu\n", passed); }
};

inline CheckCount checkCount;

// A broken promise of the library: stop as a crash does, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
    ++FuzzSupport::checkCount.passed;                                                     \
  } while (0)

// Every role a row answers, Qt's and the library's, and a few no one answers.
inline const std::vector<int> &allRoles()
{
    static const std::vector<int> roles = {Qt::DisplayRole,
                                           Qt::DecorationRole,
                                           Qt::EditRole,
                                           Qt::ToolTipRole,
                                           Qt::StatusTipRole,
                                           Qt::WhatsThisRole,
                                           Qt::FontRole,
                                           Qt::TextAlignmentRole,
                                           Qt::BackgroundRole,
                                           Qt::ForegroundRole,
                                           Qt::CheckStateRole,
                                           Qt::SizeHintRole,
                                           Qt::UserRole,
                                           1033,
                                           1034,
                                           1035,
                                           1036,
                                           1037,
                                           1038,
                                           1039,
                                           1040,
                                           -1,
                                           INT_MAX};
    return roles;
}

// A type the record may claim: mostly the five known ones, sometimes none of them.
inline std::int32_t fuzzedType(FuzzedDataProvider &data)
{
    static const std::int32_t odd[] = {-1, 5, 7, INT_MAX, INT_MIN};
    const int pick = data.ConsumeIntegralInRange<int>(0, 6);
    if (pick <= 4)
        return pick;
    if (pick == 5)
        return odd[data.ConsumeIntegralInRange<size_t>(0, sizeof(odd) / sizeof(odd[0]) - 1)];
    return data.ConsumeIntegral<std::int32_t>();
}

// A count as a record may state it: usually small, sometimes negative or huge-negative.
inline std::int32_t fuzzedCount(FuzzedDataProvider &data, std::int32_t available)
{
    switch (data.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return -1;
    case 1:
        return INT_MIN;
    case 2:
        return data.ConsumeIntegralInRange<std::int32_t>(INT_MIN, 0);
    default:
        // never more than the array holds: a catalogue that lies about its arrays is out of reach
        return data.ConsumeIntegralInRange<std::int32_t>(0, available);
    }
}

inline double fuzzedDouble(FuzzedDataProvider &data)
{
    static const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                                     -std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::lowest(),
                                     std::numeric_limits<double>::denorm_min(),
                                     1e300,
                                     -1e300,
                                     0.0,
                                     -0.0,
                                     2147483648.0};
    if (data.ConsumeBool())
        return special[data.ConsumeIntegralInRange<size_t>(
            0, sizeof(special) / sizeof(special[0]) - 1)];
    std::uint64_t bits = data.ConsumeIntegral<std::uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::int32_t fuzzedUnits(FuzzedDataProvider &data)
{
    static const std::int32_t units[] = {-1, 0, 1, 2, 3, 4, 99, -2, INT_MIN, INT_MAX};
    return units[data.ConsumeIntegralInRange<size_t>(0, sizeof(units) / sizeof(units[0]) - 1)];
}

// A record and the texts and arrays it points into, all owned here.
class FuzzedRecord
{
public:
    FuzzedRecord() { std::memset(&m_record, 0, sizeof m_record); }

    const OrvQt::AttributeDefinition *get() const { return &m_record; }
    OrvQt::AttributeDefinition *get() { return &m_record; }

    void build(FuzzedDataProvider &data)
    {
        m_record.type = fuzzedType(data);
        fillField(data, m_record.name, OrvQt::AttributeDefinition::NameWidth);
        fillField(data, m_record.prompt, OrvQt::AttributeDefinition::PromptWidth);
        fillField(data, m_record.group, OrvQt::AttributeDefinition::GroupWidth);
        m_record.entityMask = data.ConsumeIntegral<std::int32_t>();

        switch (m_record.type) {
        case OrvQt::Boolean:
            m_record.boolean.boolDefault = data.ConsumeIntegral<std::int32_t>();
            break;
        case OrvQt::Text: {
            m_record.text.textDefault = data.ConsumeBool() ? text(data) : nullptr;
            const int choices = data.ConsumeIntegralInRange<int>(0, 6);
            m_record.text.textChoices = data.ConsumeBool() ? textArray(data, choices) : nullptr;
            m_record.text.textChoiceCount = fuzzedCount(data, choices);
            m_record.text.offerTextChoices = data.ConsumeIntegral<std::int32_t>();
            break;
        }
        case OrvQt::Option: {
            const int options = data.ConsumeIntegralInRange<int>(0, 6);
            m_record.option.optionNames = data.ConsumeBool() ? textArray(data, options) : nullptr;
            m_record.option.optionCount = fuzzedCount(data, options);
            m_record.option.optionDefault = data.ConsumeBool()
                ? data.ConsumeIntegralInRange<std::int32_t>(-2, options + 1)
                : data.ConsumeIntegral<std::int32_t>();
            break;
        }
        case OrvQt::Integer:
            m_record.integer.intDefault = data.ConsumeIntegral<std::int32_t>();
            m_record.integer.minInt = data.ConsumeIntegral<std::int32_t>();
            m_record.integer.maxInt = data.ConsumeIntegral<std::int32_t>();
            break;
        case OrvQt::Float:
            m_record.floating.floatDefault = float(fuzzedDouble(data));
            m_record.floating.minFloat = fuzzedDouble(data);
            m_record.floating.maxFloat = fuzzedDouble(data);
            m_record.floating.floatUnits = fuzzedUnits(data);
            break;
        default: {
            // no reader may look at the value area of a type it does not know: fill it with
            // bytes that are no valid pointers
            unsigned char *area = reinterpret_cast<unsigned char *>(&m_record.boolean);
            const std::vector<unsigned char> bytes = data.ConsumeBytes<unsigned char>(36);
            std::memset(area, 0xA5, 36);
            if (!bytes.empty())
                std::memcpy(area, bytes.data(), bytes.size());
            break;
        }
        }
    }

private:
    // a fixed field: a short text, or filled to its last byte without a terminator
    static void fillField(FuzzedDataProvider &data, char *field, int width)
    {
        std::memset(field, 0, size_t(width));
        const std::string text = data.ConsumeRandomLengthString(size_t(width));
        std::memcpy(field, text.data(), text.size());
    }

    const char *text(FuzzedDataProvider &data)
    {
        m_texts.push_back(data.ConsumeRandomLengthString(80));
        return m_texts.back().c_str();
    }

    // an array of exactly `count` texts, some of them null: a read past its end is a
    // heap overflow that the sanitizer reports
    const char *const *textArray(FuzzedDataProvider &data, int count)
    {
        m_arrays.emplace_back(new const char *[size_t(count)]);
        const char **array = m_arrays.back().get();
        for (int i = 0; i < count; ++i)
            array[i] = data.ConsumeIntegralInRange<int>(0, 7) == 0 ? nullptr : text(data);
        return array;
    }

    OrvQt::AttributeDefinition m_record;
    std::deque<std::string> m_texts; // a deque keeps every text in place
    std::deque<std::unique_ptr<const char *[]>> m_arrays;
};

// Half the time, the range a host really gives an Integer or Float record: bounds in order,
// whole or in thousandths, the default between them, so that numbers typed inside are taken.
inline void giveHostRange(FuzzedDataProvider &data, OrvQt::AttributeDefinition &record)
{
    if ((record.type != OrvQt::Integer && record.type != OrvQt::Float) || !data.ConsumeBool())
        return;
    const int a = data.ConsumeIntegralInRange<int>(-100000, 100000);
    const int b = data.ConsumeIntegralInRange<int>(-100000, 100000);
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    if (record.type == OrvQt::Integer) {
        record.integer.minInt = low;
        record.integer.maxInt = high;
        record.integer.intDefault = low + (high - low) / 2;
        return;
    }
    const double scale = data.ConsumeBool() ? 1.0 : 1000.0;
    record.floating.minFloat = low / scale;
    record.floating.maxFloat = high / scale;
    record.floating.floatDefault = float((low + high) / 2.0 / scale);
}

// Adds records the catalogue's builder cannot make: types outside 0 to 4, counts and
// indices out of range, missing texts, numbers that are no numbers. Each is named
// "hostile_TYPE"; `n` (its parity) decides which of the two Option records has labels.
inline void addHostileRecords(int n)
{
    static const char *const labels[] = {"one", nullptr, "three"};
    const std::int32_t types[] = {
        -1, 5, INT_MAX, OrvQt::Option, OrvQt::Option, OrvQt::Text, OrvQt::Float, OrvQt::Integer};
    for (std::int32_t type : types) {
        OrvQt::AttributeDefinition record;
        std::memset(&record, 0, sizeof record);
        record.type = type;
        std::snprintf(record.name, sizeof record.name, "hostile_%d", int(type));
        std::memset(record.prompt, 'p', sizeof record.prompt); // no terminator
        record.entityMask = int(OrvQt::AllEntities);
        switch (type) {
        case OrvQt::Option:
            record.option.optionNames = n % 2 ? labels : nullptr;
            record.option.optionCount = n % 2 ? 3 : INT_MIN;
            record.option.optionDefault = n % 2 ? 1 : INT_MAX;
            break;
        case OrvQt::Text:
            record.text.textChoices = labels;
            record.text.textChoiceCount = -1;
            record.text.offerTextChoices = 1;
            break;
        case OrvQt::Float:
            record.floating.floatDefault = std::numeric_limits<float>::quiet_NaN();
            record.floating.minFloat = -std::numeric_limits<double>::infinity();
            record.floating.maxFloat = std::numeric_limits<double>::quiet_NaN();
            record.floating.floatUnits = 99;
            break;
        case OrvQt::Integer:
            record.integer.minInt = INT_MAX;
            record.integer.maxInt = INT_MIN;
            break;
        default:
            std::memset(&record.boolean, 0xA5, 36); // no reader may look here
            break;
        }
        kast__cat_add(&record);
        ++n;
    }
}

// A text as a user may type it or a host may hand it over: decoded as UTF-8 (invalid
// sequences included), as the local 8-bit encoding or as Latin-1, sometimes repeated into
// a very long text.
inline QString fuzzedText(FuzzedDataProvider &data, size_t maxBytes)
{
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    QString text;
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        text = QString::fromUtf8(bytes.data(), int(bytes.size()));
        break;
    case 1:
        text = QString::fromLocal8Bit(bytes.data(), int(bytes.size()));
        break;
    default:
        text = QString::fromLatin1(bytes.data(), int(bytes.size()));
        break;
    }
    if (!text.isEmpty() && data.ConsumeIntegralInRange<int>(0, 7) == 0) {
        const int times = data.ConsumeIntegralInRange<int>(2, 10000 / text.size() + 1);
        text = text.repeated(times);
    }
    return text;
}

} // namespace FuzzSupport
