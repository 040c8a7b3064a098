// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "benchcatalogue.h"

#include <orv/catalogue/attributedefinition.h>

#include <host/standin/kast.h>

namespace BenchCatalogue {

namespace {

// Builds the generated attributes that the bench dialogs are measured on. fill clears the host's
// catalogue and adds one attribute per index, while names works out the same names again without
// reading the host. Both go through specOf, which seeds a Draws from the index alone and picks
// words, group, mask and type from constant tables. That one Draws is passed along by reference,
// so adding, dropping or reordering a draw or a table entry changes the generated catalogue.
const char *const Areas[] = {
    "pad",     "drill",   "via",    "trace",   "net",       "comp",     "layer",     "plane",
    "mask",    "paste",   "silk",   "board",   "panel",     "fiducial", "testpoint", "thermal",
    "antipad", "keepout", "route",  "stackup", "impedance", "copper",   "solder",    "hole",
    "slot",    "outline", "cutout", "bga",     "smd",       "tht",
};
const char *const Qualities[] = {
    "diameter", "width", "height",    "clearance", "spacing",   "offset", "angle",  "count",
    "type",     "class", "tolerance", "finish",    "thickness", "depth",  "length", "radius",
    "ratio",    "rule",  "priority",  "status",    "flag",      "name",   "id",     "side",
    "rotation", "shape", "size",      "pitch",     "margin",    "drill",
};
const char *const Qualifiers[] = {
    "min",      "max",  "nominal", "top", "bottom", "inner", "outer",  "plated",
    "unplated", "left", "right",   "x",   "y",      "local", "global", "default",
};
const char *const Groups[] = {
    "Drill",         "Fabrication", "Assembly",      "Signal integrity",
    "Power",         "Thermal",     "Mechanical",    "Test",
    "Documentation", "Routing",     "Placement",     "Stackup",
    "Solder mask",   "Paste",       "Silkscreen",    "Panel",
    "Impedance",     "Clearance",   "Manufacturing", "DFM",
    "DFT",           "Library",     "Package",       "Net classes",
    "Design rules",  "Customer",    "Quality",       "Inspection",
    "Plating",       "Outline",
};
// Five of the ten entries name FeatureEntity and a sixth is AllEntities, so about six attributes
// in ten include features.
const unsigned int Masks[] = {
    OrvQt::FeatureEntity,
    OrvQt::FeatureEntity | OrvQt::ComponentEntity,
    OrvQt::FeatureEntity | OrvQt::NetEntity | OrvQt::LayerEntity,
    OrvQt::JobEntity | OrvQt::StepEntity,
    OrvQt::ComponentEntity,
    OrvQt::FeatureEntity | OrvQt::SymbolEntity,
    OrvQt::NetEntity,
    OrvQt::FeatureEntity | OrvQt::LayerEntity,
    OrvQt::WheelEntity,
    OrvQt::AllEntities,
};

// Reads the size from the array's type, so the bounds of the draws follow the tables when entries
// are added.
template<typename T, int Size>
constexpr int countOf(const T (&)[Size])
{
    return Size;
}

// A small deterministic generator: attribute i always gets the same draws.
struct Draws
{
    quint64 state;
    // The + 1 keeps index 0 from starting at state zero, which the shifts and xors in next could
    // never leave.
    explicit Draws(int index) : state(quint64(index) * 0x9E3779B97F4A7C15ull + 1) { }
    // Gives 0 to bound - 1, for a bound above zero. For index 0 the state goes from 1 to
    // 1082269761, which modulo 30 is 21, so its first word is "copper".
    int next(int bound)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return int(state % quint64(bound));
    }
};

QStringList words(int index, Draws &draws)
{
    QStringList parts;
    parts << QLatin1String(Areas[draws.next(countOf(Areas))])
          << QLatin1String(Qualities[draws.next(countOf(Qualities))]);
    if (draws.next(3) == 0)
        parts << QLatin1String(Qualifiers[draws.next(countOf(Qualifiers))]);
    // every seventh name is as long as the field allows
    if (index % 7 == 0) {
        // Reaches at least 64 characters, so nameOf and promptOf have to cut, possibly in the
        // middle of a word.
        while (parts.join(QLatin1Char('_')).size() < 64)
            parts << QLatin1String(Qualities[draws.next(countOf(Qualities))]);
    }
    return parts;
}

// "pad_drill_diameter_0042": the words cut so that name and number fit 64 characters.
QString nameOf(const QStringList &parts, int index)
{
    // Four digits are a minimum: 42 gives "_0042" and leaves 59 characters for the words, 100000
    // gives "_100000" and leaves 57. The number keeps names distinct where the words are equal.
    const QString number = QStringLiteral("_%1").arg(index, 4, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char('_')).left(64 - number.size()) + number;
}

// "Pad drill diameter 42", also at most 64 characters.
QString promptOf(const QStringList &parts, int index)
{
    QString prompt = parts.join(QLatin1Char(' '));
    prompt[0] = prompt.at(0).toUpper();
    const QString number = QStringLiteral(" %1").arg(index);
    return prompt.left(64 - number.size()) + number;
}

// The same text with its vowels accented ("päd_drïll_dïämëtër_0042"), cut to 64 bytes of UTF-8.
QString accented(const QString &text)
{
    static const QString plain = QStringLiteral("aeiou");
    static const QString marked = QStringLiteral("\u00e4\u00eb\u00ef\u00f6\u00fc");
    QString result = text;
    for (QChar &c : result) {
        // Only lower-case vowels match, so a prompt's capital stays plain: "Outline" becomes
        // "Oütlïnë".
        const int at = plain.indexOf(c);
        if (at >= 0)
            c = marked.at(at);
    }
    // An accented vowel takes two bytes, so 64 characters with 20 such vowels make 84 bytes and
    // lose characters from the end until they fit.
    while (result.toUtf8().size() > 64)
        result.chop(1);
    return result;
}

Kast::AttributeSpec specOf(int index, bool nonAscii)
{
    Draws draws(index);
    const QStringList parts = words(index, draws);
    Kast::AttributeSpec described;
    described.name = nameOf(parts, index);
    described.prompt = promptOf(parts, index);
    if (nonAscii) {
        // the number stays whole, so that names stay distinct
        const QString number = QStringLiteral("_%1").arg(index, 4, 10, QLatin1Char('0'));
        // The number comes off first because accented cuts from the end. The loop below then makes
        // room for it: with "_0042" the words keep at most 59 bytes.
        described.name = accented(described.name.left(described.name.size() - number.size()));
        while ((described.name + number).toUtf8().size() > 64)
            described.name.chop(1);
        described.name += number;
        described.prompt = accented(described.prompt);
    }
    // The accented branch draws nothing, so an index gets the same group, mask, type and defaults
    // with or without accents.
    described.group = QLatin1String(Groups[draws.next(countOf(Groups))]);
    described.entityMask = Masks[draws.next(countOf(Masks))];
    // The thresholds below set the mix: about 30% Boolean, 20% Text, 15% Option, 20% Integer and
    // 15% Float.
    const int kind = draws.next(20);
    if (kind < 6) {
        described.type = OrvQt::Boolean;
        described.boolDefault = draws.next(2) == 1;
    } else if (kind < 10) {
        described.type = OrvQt::Text;
        described.textDefault = QStringLiteral("value %1").arg(draws.next(100));
        if (draws.next(2) == 0) {
            described.textChoices = QStringList{QStringLiteral("low"), QStringLiteral("medium"),
                                                QStringLiteral("high")};
            described.offerTextChoices = 1;
        }
    } else if (kind < 13) {
        described.type = OrvQt::Option;
        described.options = QStringList{QStringLiteral("None"), QStringLiteral("Plated"),
                                        QStringLiteral("Unplated"), QStringLiteral("Via")};
        described.optionDefault = draws.next(4);
    } else if (kind < 17) {
        described.type = OrvQt::Integer;
        described.minInt = draws.next(10);
        // The range spans 10 to 1009, so the minimum stays below the maximum: a minimum of 3 and a
        // draw of 500 give 3 to 513.
        described.maxInt = described.minInt + 10 + draws.next(1000);
        described.intDefault = described.minInt;
    } else {
        described.type = OrvQt::Float;
        described.minFloat = 0.0;
        described.maxFloat = 10.0 + draws.next(100);
        described.floatDefault = float(described.maxFloat / 2);
        described.floatUnits = draws.next(5) - 1;
    }
    return described;
}

} // namespace

void fill(int count, bool nonAscii)
{
    kast__cat_clear();
    for (int i = 0; i < count; ++i)
        Kast::addAttribute(specOf(i, nonAscii));
}

QStringList names(int count, bool nonAscii)
{
    QStringList list;
    list.reserve(count);
    // Matches the catalogue only when count and nonAscii are those given to fill.
    for (int i = 0; i < count; ++i)
        list << specOf(i, nonAscii).name;
    return list;
}

QString someGroup()
{
    // About one attribute in thirty draws this group, so a very small catalogue may have none in
    // it.
    return QLatin1String(Groups[1]);
}

} // namespace BenchCatalogue
