// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The catalogue's JSON loader on random files: a refused file adds nothing and names its
// fault with every control character escaped; an accepted one adds records that keep the
// loader's promises (names and option labels told apart as stored, none blank, names without
// control characters, an entity each, defaults in range) and that every row reads without harm.

#include "fuzzsupport.h"

#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace OrvQt;
using namespace FuzzSupport;

namespace {

// A key as the parser reads it: the JSON string decoded by the parser itself, so that "a" and
// "\u0061" are one key; bytes it cannot read stand for themselves.
QString keyText(const QByteArray &raw)
{
    const QJsonDocument document = QJsonDocument::fromJson('[' + raw + ']');
    if (document.isArray() && document.array().size() == 1 && document.array().at(0).isString())
        return document.array().at(0).toString();
    return QString::fromLatin1(raw) + QChar(0xFFFF);
}

// Qt's parser loses the first value of a key given twice in one object when that value is an
// array or an object. The leak is known (lsan.supp), but every input that makes it leaves more
// allocations than frees, and after a thousand of them libFuzzer stops looking for leaks at
// all. So the members that repeat a key in their object are cut out before the loader sees
// the file (the loader's refusal of such keys is tested in tst_kast).
QByteArray withoutDuplicateKeys(const QByteArray &json)
{
    struct Frame
    {
        bool object = false;
        bool expectKey = false;
        bool repeated = false; // the current member repeats a key
        int memberStart = -1;  // the ',' before the current member
        QSet<QString> keys;
    };
    std::vector<Frame> stack;
    std::vector<std::pair<int, int>> cuts;
    const int size = json.size();
    int i = 0;
    while (i < size) {
        const char c = json.at(i);
        if (c == '"') {
            int end = i + 1;
            while (end < size && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            end = qMin(end + 1, size);
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                Frame &frame = stack.back();
                frame.expectKey = false;
                const QString key = keyText(json.mid(i, end - i));
                if (frame.keys.contains(key) && frame.memberStart >= 0)
                    frame.repeated = true;
                frame.keys.insert(key);
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            Frame frame;
            frame.object = c == '{';
            frame.expectKey = frame.object;
            stack.push_back(std::move(frame));
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            if (stack.back().repeated)
                cuts.emplace_back(stack.back().memberStart, i);
            stack.pop_back();
        } else if (c == ',' && !stack.empty() && stack.back().object) {
            Frame &frame = stack.back();
            if (frame.repeated)
                cuts.emplace_back(frame.memberStart, i);
            frame.repeated = false;
            frame.memberStart = i;
            frame.expectKey = true;
        }
        ++i;
    }
    for (const Frame &frame : stack) {
        if (frame.repeated)
            cuts.emplace_back(frame.memberStart, size);
    }
    if (cuts.empty())
        return json;
    std::sort(cuts.begin(), cuts.end());
    QByteArray kept;
    int from = 0;
    for (const auto &cut : cuts) {
        if (cut.first > from)
            kept.append(json.constData() + from, cut.first - from);
        from = qMax(from, cut.second);
    }
    kept.append(json.constData() + from, size - from);
    return kept;
}

// A text shown on a terminal as it is: no control character, no unpaired surrogate.
bool printable(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.category() == QChar::Other_Control || c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    kast__cat_clear();
    const QByteArray json =
        withoutDuplicateKeys(QByteArray(reinterpret_cast<const char *>(bytes), int(size)));
    QString error;
    const bool loaded = Kast::loadJsonData(json, QStringLiteral("fuzz.json"), &error);
    if (!loaded) {
        FUZZ_CHECK(kast__cat_count() == 0);
        FUZZ_CHECK(error.startsWith(QLatin1String("fuzz.json: ")));
        FUZZ_CHECK(printable(error));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());

    int cursor = 0;
    AttributeDefinition *record = nullptr;
    int records = 0;
    QSet<QByteArray> names;
    while (kast__atr_next(0, 1, AllEntities, &cursor, &record) == 0 && record) {
        ++records;
        const QByteArray name(record->name, int(qstrnlen(record->name, sizeof record->name)));
        FUZZ_CHECK(!names.contains(name));
        names.insert(name);
        FUZZ_CHECK(!QString::fromUtf8(name).trimmed().isEmpty()
                   && printable(QString::fromUtf8(name)));
        FUZZ_CHECK(record->entityMask != 0);
        if (record->type == Option) {
            QSet<QByteArray> labels;
            for (int i = 0; i < record->option.optionCount; ++i) {
                const QByteArray label(record->option.optionNames[i]);
                FUZZ_CHECK(!labels.contains(label)
                           && !QString::fromUtf8(label).trimmed().isEmpty());
                labels.insert(label);
            }
            FUZZ_CHECK(record->option.optionDefault >= -1
                       && record->option.optionDefault < record->option.optionCount);
        }
        if (record->type == Integer)
            FUZZ_CHECK(record->integer.intDefault >= record->integer.minInt
                       && record->integer.intDefault <= record->integer.maxInt);
        // the loader's own promises: known types, terminated fields, ranges in order
        FUZZ_CHECK(record->type >= Boolean && record->type <= Float);
        FUZZ_CHECK(std::memchr(record->name, '\0', sizeof record->name));
        FUZZ_CHECK(std::memchr(record->prompt, '\0', sizeof record->prompt));
        FUZZ_CHECK(std::memchr(record->group, '\0', sizeof record->group));
        if (record->type == Integer)
            FUZZ_CHECK(record->integer.minInt <= record->integer.maxInt);
        if (record->type == Float)
            FUZZ_CHECK(!(record->floating.minFloat > record->floating.maxFloat));

        const QVariant attribute = QVariant::fromValue<void *>(record);
        FeatureAttrLWI feature;
        AttrFilterLWI filter;
        for (KastAttrLWI *item :
             {static_cast<KastAttrLWI *>(&feature), static_cast<KastAttrLWI *>(&filter)}) {
            item->setKastAttribute(attribute);
            item->setDisplayValue(true);
            for (int role : allRoles())
                (void)item->data(role);
            (void)item->toString();
            (void)item->valueAsString();
        }
    }
    FUZZ_CHECK(records == kast__cat_count());
    kast__cat_clear();
    return 0;
}
