// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Loads attribute definitions into the catalogue from JSON.
//
// The document is an object with one key, "attributes", holding an array of attribute
// objects (a bare array of attribute objects is read the same way):
//
//   {"attributes": [
//       {"name": "drill_size", "prompt": "Drill Size", "group": "Drill", "type": "float",
//        "entities": ["feature", "component"], "default": 0.5, "min": 0, "max": 10,
//        "units": "mm"},
//       {"name": "plated", "type": "boolean", "default": true}
//   ]}
//
// Keys of an attribute object:
//   "name"      string, required, not blank, without control characters, at most 64 bytes
//               of UTF-8
//   "prompt"    string, default ""; cut to 64 bytes
//   "group"     string, default ""; cut to 65 bytes
//   "type"      required: "boolean", "text", "option", "integer" or "float"
//   "entities"  array of "job", "step", "symbol", "layer", "wheel", "feature", "component",
//               "net" or "all", at least one; default all entities
//   "default"   boolean: true or false (default false)
//               text: a string, or null or absent for no default text
//               option: one of the "options" labels; absent for no default
//               integer: a whole number (default 0); float: a number (default 0)
//   "min", "max"          integer and float only: the range, default 0 and 0, min <= max
//   "options"             option only: array of label strings, none blank, none twice
//   "textChoices"         text only: array of strings offered with the value
//   "offerTextChoices"    text only: true to edit the value in a combo box of the choices
//   "units"               float only: "inch", "mm", "mil" or "micron"; absent for no units
//
// Any other key, a key that the attribute's type does not use, or a key given twice in one
// object is a fault. So are a string holding a NUL character, a name that an earlier
// attribute of the file already has, an option label given twice (names and labels are
// compared case-sensitively, in the UTF-8 form the catalogue stores, where every unpaired
// surrogate reads alike), a float default or bound beyond the float range, and an integer or
// float default outside min..max (an absent default is 0). Every fault names the file, the
// attribute's index (counted from 0) and the field, with values cut to 64 characters and
// quoted as JSON strings are: control characters and unpaired surrogates as \u001b, quotes
// and backslashes escaped. Control characters of the file name are escaped alike. The whole
// file is refused: nothing is added unless every attribute is valid.
//
// loadJson reads regular files only, of at most 256 MB (MaxFileBytes).

#include <host/standin/kast.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct TypeWord
{
    const char *word;
    OrvQt::AttributeType type;
};

const TypeWord TypeWords[] = {
    {"boolean", OrvQt::Boolean}, {"text", OrvQt::Text},   {"option", OrvQt::Option},
    {"integer", OrvQt::Integer}, {"float", OrvQt::Float},
};

struct EntityWord
{
    const char *word;
    unsigned int mask;
};

const EntityWord EntityWords[] = {
    {"job", OrvQt::JobEntity},
    {"step", OrvQt::StepEntity},
    {"symbol", OrvQt::SymbolEntity},
    {"layer", OrvQt::LayerEntity},
    {"wheel", OrvQt::WheelEntity},
    {"feature", OrvQt::FeatureEntity},
    {"component", OrvQt::ComponentEntity},
    {"net", OrvQt::NetEntity},
    {"all", OrvQt::AllEntities},
};

const char *const UnitsWords[] = {"inch", "mm", "mil", "micron"}; // index = units code

const int MaxNameBytes = OrvQt::AttributeDefinition::NameWidth - 1;

QString typeWord(OrvQt::AttributeType type)
{
    for (const TypeWord &entry : TypeWords) {
        if (entry.type == type)
            return QLatin1String(entry.word);
    }
    return QString();
}

// The keys that an attribute of `type` may carry.
QSet<QString> allowedKeys(OrvQt::AttributeType type)
{
    QSet<QString> keys = {QStringLiteral("name"),     QStringLiteral("prompt"),
                          QStringLiteral("group"),    QStringLiteral("type"),
                          QStringLiteral("entities"), QStringLiteral("default")};
    switch (type) {
    case OrvQt::Text:
        keys << QStringLiteral("textChoices") << QStringLiteral("offerTextChoices");
        break;
    case OrvQt::Option:
        keys << QStringLiteral("options");
        break;
    case OrvQt::Integer:
        keys << QStringLiteral("min") << QStringLiteral("max");
        break;
    case OrvQt::Float:
        keys << QStringLiteral("min") << QStringLiteral("max") << QStringLiteral("units");
        break;
    default:
        break;
    }
    return keys;
}

// Echoed values are cut, so that a message stays readable whatever the file holds.
const int MaxEchoedCharacters = 64;

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// `text` with its control characters and unpaired surrogates written as \uXXXX, so that a
// message shown on a terminal or in a log shows them instead of acting on them (ESC starts
// a terminal's commands); `inQuotes` also escapes quotes and backslashes, as in JSON.
QString printable(const QString &text, bool inQuotes)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += text.at(++i);
        } else if (isControl(c) || c.isSurrogate()) {
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            if (inQuotes && (c == QLatin1Char('"') || c == QLatin1Char('\\')))
                shown += QLatin1Char('\\');
            shown += c;
        }
    }
    return shown;
}

QString quoted(const QString &text)
{
    QString shown = text;
    QString cutMark;
    if (shown.size() > MaxEchoedCharacters) {
        int cut = MaxEchoedCharacters;
        if (shown.at(cut).isLowSurrogate() && shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown.truncate(cut);
        cutMark = QChar(0x2026);
    }
    return QLatin1Char('"') + printable(shown, true) + cutMark + QLatin1Char('"');
}

// The form in which the catalogue stores a text, to compare texts that must differ.
QByteArray storedForm(const QString &text)
{
    return text.toUtf8();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A record's texts end at their first NUL: a NUL inside a string would hide the rest.
bool holdsNul(const QString &text)
{
    return text.contains(QChar(0));
}

bool withinFloat(double number)
{
    return std::fabs(number) <= double(std::numeric_limits<float>::max());
}

// Reads one attribute object; on a fault sets `fault` to "field "x": what is wrong" and
// answers false.
class AttributeReader
{
public:
    AttributeReader(const QJsonObject &object, Kast::AttributeSpec *described)
        : m_object(object), m_spec(described)
    {
    }

    bool read();
    QString fault() const { return m_fault; }

private:
    bool fail(const QString &field, const QString &what)
    {
        m_fault = QStringLiteral("field %1: %2").arg(quoted(field), what);
        return false;
    }
    bool readString(const QString &field, QString *out, bool required);
    bool readStringList(const QString &field, QStringList *out);
    bool readInteger(const QString &field, int *out);
    bool readNumber(const QString &field, double *out);
    bool readBool(const QString &field, bool *out);
    bool readName();
    bool readType();
    bool checkKeys();
    bool readOfferTextChoices();
    bool readEntities();
    bool readOptions();
    bool readDefault();
    bool readRange();
    bool readUnits();
    bool checkDefaultInRange();

    QJsonObject m_object;
    Kast::AttributeSpec *m_spec;
    QString m_fault;
    double m_floatDefault = 0.0; // the float default as written
};

bool AttributeReader::readString(const QString &field, QString *out, bool required)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return required ? fail(field, QStringLiteral("missing")) : true;
    if (!value.isString())
        return fail(field, QStringLiteral("not a string"));
    if (holdsNul(value.toString()))
        return fail(field, QStringLiteral("holds a NUL character"));
    *out = value.toString();
    return true;
}

bool AttributeReader::readStringList(const QString &field, QStringList *out)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return fail(field, QStringLiteral("not an array of strings"));
    const QJsonArray array = value.toArray();
    QStringList list;
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            return fail(field, QStringLiteral("entry %1 is not a string").arg(i));
        if (holdsNul(array.at(i).toString()))
            return fail(field, QStringLiteral("entry %1 holds a NUL character").arg(i));
        list << array.at(i).toString();
    }
    *out = list;
    return true;
}

bool AttributeReader::readInteger(const QString &field, int *out)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return true;
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number
        || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return fail(field, QStringLiteral("not a whole number of 32 bits"));
    *out = int(number);
    return true;
}

bool AttributeReader::readNumber(const QString &field, double *out)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return true;
    if (!value.isDouble())
        return fail(field, QStringLiteral("not a number"));
    if (m_spec->type == OrvQt::Float && !withinFloat(value.toDouble()))
        return fail(
            field,
            QStringLiteral("%1 is beyond the float range").arg(value.toDouble(), 0, 'g', 17));
    *out = value.toDouble();
    return true;
}

bool AttributeReader::readBool(const QString &field, bool *out)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return true;
    if (!value.isBool())
        return fail(field, QStringLiteral("not true or false"));
    *out = value.toBool();
    return true;
}

bool AttributeReader::readEntities()
{
    const QString field = QStringLiteral("entities");
    QStringList words;
    if (!m_object.contains(field))
        return true;
    if (!readStringList(field, &words))
        return false;
    unsigned int mask = 0;
    for (const QString &word : qAsConst(words)) {
        bool known = false;
        for (const EntityWord &entry : EntityWords) {
            if (word == QLatin1String(entry.word)) {
                mask |= entry.mask;
                known = true;
            }
        }
        if (!known)
            return fail(field, QStringLiteral("unknown entity %1").arg(quoted(word)));
    }
    if (words.isEmpty())
        return fail(field, QStringLiteral("empty: no dialog would list the attribute"));
    m_spec->entityMask = mask;
    return true;
}

// Assign Attributes keeps an option by its label, so every label must be told apart.
bool AttributeReader::readOptions()
{
    const QString field = QStringLiteral("options");
    if (!readStringList(field, &m_spec->options))
        return false;
    QHash<QByteArray, int> labels; // stored label -> its entry
    for (int i = 0; i < m_spec->options.size(); ++i) {
        const QString &label = m_spec->options.at(i);
        if (isBlank(label))
            return fail(field, QStringLiteral("entry %1 is blank").arg(i));
        const auto earlier = labels.constFind(storedForm(label));
        if (earlier != labels.constEnd())
            return fail(field,
                        QStringLiteral("entry %1 %2 is also entry %3")
                            .arg(QString::number(i), quoted(label), QString::number(*earlier)));
        labels.insert(storedForm(label), i);
    }
    return true;
}

bool AttributeReader::readDefault()
{
    const QString field = QStringLiteral("default");
    const QJsonValue value = m_object.value(field);
    switch (m_spec->type) {
    case OrvQt::Boolean:
        return readBool(field, &m_spec->boolDefault);
    case OrvQt::Text:
        m_spec->hasTextDefault = !(value.isUndefined() || value.isNull());
        if (!m_spec->hasTextDefault)
            return true;
        if (!value.isString())
            return fail(field, QStringLiteral("not a string or null"));
        if (holdsNul(value.toString()))
            return fail(field, QStringLiteral("holds a NUL character"));
        m_spec->textDefault = value.toString();
        return true;
    case OrvQt::Option: {
        QString label;
        if (value.isUndefined())
            return true;
        if (!readString(field, &label, false))
            return false;
        m_spec->optionDefault = m_spec->options.indexOf(label);
        if (m_spec->optionDefault < 0)
            return fail(field, QStringLiteral("%1 is not one of the options").arg(quoted(label)));
        return true;
    }
    case OrvQt::Integer:
        return readInteger(field, &m_spec->intDefault);
    case OrvQt::Float: {
        if (!readNumber(field, &m_floatDefault))
            return false;
        m_spec->floatDefault = float(m_floatDefault);
        return true;
    }
    }
    return true;
}

bool AttributeReader::checkDefaultInRange()
{
    const QString field = QStringLiteral("default");
    if (m_spec->type == OrvQt::Integer
        && (m_spec->intDefault < m_spec->minInt || m_spec->intDefault > m_spec->maxInt))
        return fail(field,
                    QStringLiteral("%1 is outside \"min\" %2 to \"max\" %3")
                        .arg(QString::number(m_spec->intDefault), QString::number(m_spec->minInt),
                             QString::number(m_spec->maxInt)));
    // the number as written: its float may round past a bound it equals
    if (m_spec->type == OrvQt::Float
        && (m_floatDefault < m_spec->minFloat || m_floatDefault > m_spec->maxFloat))
        return fail(field,
                    QStringLiteral("%1 is outside \"min\" %2 to \"max\" %3")
                        .arg(QString::number(m_floatDefault, 'g', 17),
                             QString::number(m_spec->minFloat, 'g', 17),
                             QString::number(m_spec->maxFloat, 'g', 17)));
    return true;
}

bool AttributeReader::readRange()
{
    const QString minField = QStringLiteral("min");
    const QString maxField = QStringLiteral("max");
    if (m_spec->type == OrvQt::Integer) {
        if (!readInteger(minField, &m_spec->minInt) || !readInteger(maxField, &m_spec->maxInt))
            return false;
        if (m_spec->minInt > m_spec->maxInt)
            return fail(minField,
                        QStringLiteral("%1 exceeds \"max\" %2")
                            .arg(QString::number(m_spec->minInt), QString::number(m_spec->maxInt)));
    } else if (m_spec->type == OrvQt::Float) {
        if (!readNumber(minField, &m_spec->minFloat) || !readNumber(maxField, &m_spec->maxFloat))
            return false;
        if (m_spec->minFloat > m_spec->maxFloat)
            return fail(minField,
                        QStringLiteral("%1 exceeds \"max\" %2")
                            .arg(QString::number(m_spec->minFloat, 'g', 17),
                                 QString::number(m_spec->maxFloat, 'g', 17)));
    }
    return true;
}

bool AttributeReader::readUnits()
{
    const QString field = QStringLiteral("units");
    QString word;
    if (m_spec->type != OrvQt::Float || !m_object.contains(field))
        return true;
    if (!readString(field, &word, false))
        return false;
    for (int code = 0; code < int(sizeof(UnitsWords) / sizeof(UnitsWords[0])); ++code) {
        if (word == QLatin1String(UnitsWords[code])) {
            m_spec->floatUnits = code;
            return true;
        }
    }
    return fail(field, QStringLiteral("unknown units word %1").arg(quoted(word)));
}

bool AttributeReader::readOfferTextChoices()
{
    bool offer = false;
    if (!readBool(QStringLiteral("offerTextChoices"), &offer))
        return false;
    m_spec->offerTextChoices = offer ? 1 : 0;
    return true;
}

bool AttributeReader::readName()
{
    const QString field = QStringLiteral("name");
    if (!readString(field, &m_spec->name, true))
        return false;
    if (m_spec->name.isEmpty())
        return fail(field, QStringLiteral("empty"));
    if (isBlank(m_spec->name))
        return fail(field, QStringLiteral("white space only"));
    for (const QChar c : qAsConst(m_spec->name)) {
        if (isControl(c))
            return fail(
                field,
                QStringLiteral("holds the control character %1").arg(printable(QString(c), false)));
    }
    if (m_spec->name.toUtf8().size() > MaxNameBytes)
        return fail(field, QStringLiteral("longer than %1 bytes").arg(MaxNameBytes));
    return true;
}

bool AttributeReader::readType()
{
    const QString field = QStringLiteral("type");
    QString word;
    if (!readString(field, &word, true))
        return false;
    for (const TypeWord &entry : TypeWords) {
        if (word == QLatin1String(entry.word)) {
            m_spec->type = entry.type;
            return true;
        }
    }
    return fail(field, QStringLiteral("unknown type %1").arg(quoted(word)));
}

bool AttributeReader::checkKeys()
{
    const QSet<QString> allowed = allowedKeys(m_spec->type);
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        if (!allowed.contains(it.key()))
            return fail(it.key(),
                        QStringLiteral("not a key of a %1 attribute").arg(typeWord(m_spec->type)));
    }
    return true;
}

bool AttributeReader::read()
{
    // the options come before the default, which names one of them
    return readName() && readType() && checkKeys()
        && readString(QStringLiteral("prompt"), &m_spec->prompt, false)
        && readString(QStringLiteral("group"), &m_spec->group, false) && readEntities()
        && readOptions() && readStringList(QStringLiteral("textChoices"), &m_spec->textChoices)
        && readOfferTextChoices() && readDefault() && readRange() && checkDefaultInRange()
        && readUnits();
}

// A key given twice in one object, which QJsonDocument would take silently (keeping the
// last): `attribute` is the index of the attribute object it is in, or -1 at the top level;
// `field` is the attribute's field that holds it, or empty when it is one of the fields.
struct DuplicateKey
{
    int attribute = -1;
    QString field;
    QString key;
};

// One container of the document while it is scanned.
struct ScanFrame
{
    bool object = false;
    bool expectKey = false; // an object's next string is a key
    int elements = 0;       // an array's current element
    QString key;            // an object's current key
    QSet<QString> keys;
};

// The JSON string that starts at json[*i] (the opening quote), decoded; *i ends after it.
QString scanString(const QByteArray &json, int *i)
{
    QByteArray utf8;
    int at = *i + 1;
    while (at < json.size() && json.at(at) != '"') {
        if (json.at(at) != '\\') {
            utf8.append(json.at(at++));
            continue;
        }
        const char escaped = at + 1 < json.size() ? json.at(at + 1) : '\0';
        at += 2;
        switch (escaped) {
        case 'b':
            utf8.append('\b');
            break;
        case 'f':
            utf8.append('\f');
            break;
        case 'n':
            utf8.append('\n');
            break;
        case 'r':
            utf8.append('\r');
            break;
        case 't':
            utf8.append('\t');
            break;
        case 'u': {
            bool ok = false;
            const ushort unit = json.mid(at, 4).toUShort(&ok, 16);
            at += 4;
            QString character(QChar(ok ? unit : 0xFFFD));
            if (ok && QChar::isHighSurrogate(unit) && json.mid(at, 2) == "\\u") {
                const ushort low = json.mid(at + 2, 4).toUShort(&ok, 16);
                if (ok && QChar::isLowSurrogate(low)) {
                    character.append(QChar(low));
                    at += 6;
                }
            }
            utf8.append(character.toUtf8());
            break;
        }
        default:
            utf8.append(escaped);
            break; // '"', '\\' and '/'
        }
    }
    *i = at + 1;
    return QString::fromUtf8(utf8);
}

// Finds the first key given twice in one object of a well-formed document, in one pass.
bool findDuplicateKey(const QByteArray &json, DuplicateKey *found)
{
    std::vector<ScanFrame> stack;
    // the attribute objects: the top array's entries, or those of the top object's "attributes"
    auto attributeDepth = [&stack]() -> int {
        if (stack.empty())
            return -1;
        if (!stack[0].object)
            return 1;
        return stack[0].key == QLatin1String("attributes") ? 2 : -1;
    };
    int i = 0;
    while (i < json.size()) {
        const char c = json.at(i);
        if (c == '"') {
            const QString text = scanString(json, &i);
            if (stack.empty() || !stack.back().object || !stack.back().expectKey)
                continue;
            ScanFrame &frame = stack.back();
            frame.expectKey = false;
            frame.key = text;
            if (!frame.keys.contains(text)) {
                frame.keys.insert(text);
                continue;
            }
            const int depth = int(stack.size()) - 1;
            const int attributes = attributeDepth();
            found->key = text;
            if (attributes >= 1 && depth >= attributes) {
                found->attribute = stack[size_t(attributes - 1)].elements;
                if (depth > attributes)
                    found->field = stack[size_t(attributes)].key;
            }
            return true;
        }
        if (c == '{' || c == '[') {
            ScanFrame frame;
            frame.object = c == '{';
            frame.expectKey = frame.object;
            stack.push_back(std::move(frame));
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
        } else if (c == ',' && !stack.empty()) {
            if (stack.back().object)
                stack.back().expectKey = true;
            else
                ++stack.back().elements;
        }
        ++i;
    }
    return false;
}

// Reads every attribute of the document into `specs`; on a fault sets `error` and answers false.
bool readDocument(const QByteArray &json, const QString &source,
                  std::vector<Kast::AttributeSpec> *specs, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: JSON syntax error at offset %2: %3")
                     .arg(source, QString::number(parseError.offset), parseError.errorString());
        return false;
    }
    DuplicateKey duplicate;
    if (findDuplicateKey(json, &duplicate)) {
        const QString twice = QStringLiteral("given twice");
        if (duplicate.attribute < 0)
            *error = QStringLiteral("%1: key %2 %3").arg(source, quoted(duplicate.key), twice);
        else if (duplicate.field.isEmpty())
            *error = QStringLiteral("%1: attribute %2: field %3: %4")
                         .arg(source, QString::number(duplicate.attribute), quoted(duplicate.key),
                              twice);
        else
            *error = QStringLiteral("%1: attribute %2: field %3: key %4 %5")
                         .arg(source, QString::number(duplicate.attribute), quoted(duplicate.field),
                              quoted(duplicate.key), twice);
        return false;
    }

    QJsonArray attributes;
    if (document.isArray()) {
        attributes = document.array();
    } else {
        const QJsonObject root = document.object();
        const QString key = QStringLiteral("attributes");
        for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
            if (it.key() != key) {
                *error = QStringLiteral("%1: unknown key %2 beside \"attributes\"")
                             .arg(source, quoted(it.key()));
                return false;
            }
        }
        if (!root.value(key).isArray()) {
            *error =
                QStringLiteral("%1: the document is not an object with an \"attributes\" array")
                    .arg(source);
            return false;
        }
        attributes = root.value(key).toArray();
    }

    QHash<QByteArray, int> names; // stored name -> index of the attribute that has it
    for (int index = 0; index < attributes.size(); ++index) {
        const QJsonValue value = attributes.at(index);
        if (!value.isObject()) {
            *error = QStringLiteral("%1: attribute %2: not an object")
                         .arg(source, QString::number(index));
            return false;
        }
        Kast::AttributeSpec described;
        AttributeReader reader(value.toObject(), &described);
        QString fault;
        if (!reader.read()) {
            fault = reader.fault();
        } else if (names.contains(storedForm(described.name))) {
            // the feature dialog keys its chosen rows by name
            const int other = names.value(storedForm(described.name));
            fault = QStringLiteral("field \"name\": also the name of attribute %1").arg(other);
            if (specs->at(size_t(other)).name != described.name)
                fault += QStringLiteral(", as stored: %1")
                             .arg(quoted(QString::fromUtf8(storedForm(described.name))));
        }
        if (!fault.isEmpty()) {
            const QString name = described.name.isEmpty()
                ? QString()
                : QStringLiteral(" (%1)").arg(quoted(described.name));
            *error = QStringLiteral("%1: attribute %2%3: %4")
                         .arg(source, QString::number(index), name, fault);
            return false;
        }
        names.insert(storedForm(described.name), index);
        specs->push_back(described);
    }
    return true;
}

} // namespace

namespace Kast {

bool loadJsonData(const QByteArray &json, const QString &sourceName, QString *error)
{
    QString message;
    std::vector<AttributeSpec> specs;
    if (!readDocument(json, printable(sourceName, false), &specs, &message)) {
        if (error)
            *error = message;
        return false;
    }
    for (const AttributeSpec &described : specs)
        addAttribute(described);
    if (error)
        error->clear();
    return true;
}

bool loadJson(const QString &fileName, QString *error)
{
    auto refuse = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(printable(fileName, false), what);
        return false;
    };
    // checked before opening: opening a FIFO waits for a writer, a device reads for ever
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return refuse(QStringLiteral("not a regular file"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read: %1").arg(file.errorString()));
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(MaxFileBytes);
    if (file.size() > MaxFileBytes)
        return refuse(tooLarge);
    // one byte more than allowed tells a file that grew since it was measured
    const QByteArray json = file.read(MaxFileBytes + 1);
    if (json.size() > MaxFileBytes)
        return refuse(tooLarge);
    return loadJsonData(json, fileName, error);
}

} // namespace Kast
