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
//   "name"      string, required, not empty, at most 64 bytes of UTF-8
//   "prompt"    string, default ""; cut to 64 bytes
//   "group"     string, default ""; cut to 65 bytes
//   "type"      required: "boolean", "text", "option", "integer" or "float"
//   "entities"  array of "job", "step", "symbol", "layer", "wheel", "feature", "component",
//               "net" or "all"; default all entities
//   "default"   boolean: true or false (default false)
//               text: a string, or null or absent for no default text
//               option: one of the "options" labels; absent for no default
//               integer: a whole number (default 0); float: a number (default 0)
//   "min", "max"          integer and float only: the range, default 0 and 0, min <= max
//   "options"             option only: array of label strings
//   "textChoices"         text only: array of strings offered with the value
//   "offerTextChoices"    text only: true to edit the value in a combo box of the choices
//   "units"               float only: "inch", "mm", "mil" or "micron"; absent for no units
//
// Any other key, or a key that the attribute's type does not use, is a fault. Every fault
// names the file, the attribute's index (counted from 0) and the field, and the whole file
// is refused: nothing is added unless every attribute is valid.

#include "kast.h"

#include <QFile>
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
    {"boolean", OrvQt::Boolean},
    {"text", OrvQt::Text},
    {"option", OrvQt::Option},
    {"integer", OrvQt::Integer},
    {"float", OrvQt::Float},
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
    QSet<QString> keys = {QStringLiteral("name"), QStringLiteral("prompt"), QStringLiteral("group"),
                          QStringLiteral("type"), QStringLiteral("entities"),
                          QStringLiteral("default")};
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

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads one attribute object; on a fault sets `fault` to "field "x": what is wrong" and
// answers false.
class AttributeReader
{
public:
    AttributeReader(const QJsonObject &object, Kast::AttributeSpec *described)
        : m_object(object), m_spec(described) {}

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
    bool readDefault();
    bool readRange();
    bool readUnits();

    QJsonObject m_object;
    Kast::AttributeSpec *m_spec;
    QString m_fault;
};

bool AttributeReader::readString(const QString &field, QString *out, bool required)
{
    const QJsonValue value = m_object.value(field);
    if (value.isUndefined())
        return required ? fail(field, QStringLiteral("missing")) : true;
    if (!value.isString())
        return fail(field, QStringLiteral("not a string"));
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
    m_spec->entityMask = mask;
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
        double number = 0.0;
        if (!readNumber(field, &number))
            return false;
        m_spec->floatDefault = float(number);
        return true;
    }
    }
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
            return fail(minField, QStringLiteral("%1 exceeds \"max\" %2")
                                      .arg(m_spec->minInt).arg(m_spec->maxInt));
    } else if (m_spec->type == OrvQt::Float) {
        if (!readNumber(minField, &m_spec->minFloat) || !readNumber(maxField, &m_spec->maxFloat))
            return false;
        if (m_spec->minFloat > m_spec->maxFloat)
            return fail(minField, QStringLiteral("%1 exceeds \"max\" %2")
                                      .arg(m_spec->minFloat).arg(m_spec->maxFloat));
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
            return fail(it.key(), QStringLiteral("not a key of a %1 attribute")
                                      .arg(typeWord(m_spec->type)));
    }
    return true;
}

bool AttributeReader::read()
{
    // the options come before the default, which names one of them
    return readName()
        && readType()
        && checkKeys()
        && readString(QStringLiteral("prompt"), &m_spec->prompt, false)
        && readString(QStringLiteral("group"), &m_spec->group, false)
        && readEntities()
        && readStringList(QStringLiteral("options"), &m_spec->options)
        && readStringList(QStringLiteral("textChoices"), &m_spec->textChoices)
        && readOfferTextChoices()
        && readDefault()
        && readRange()
        && readUnits();
}

// Reads every attribute of the document into `specs`; on a fault sets `error` and answers false.
bool readDocument(const QByteArray &json, const QString &source,
                  std::vector<Kast::AttributeSpec> *specs, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: JSON syntax error at offset %2: %3")
                     .arg(source).arg(parseError.offset).arg(parseError.errorString());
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
            *error = QStringLiteral("%1: the document is not an object with an \"attributes\" array")
                         .arg(source);
            return false;
        }
        attributes = root.value(key).toArray();
    }

    for (int index = 0; index < attributes.size(); ++index) {
        const QJsonValue value = attributes.at(index);
        if (!value.isObject()) {
            *error = QStringLiteral("%1: attribute %2: not an object").arg(source).arg(index);
            return false;
        }
        Kast::AttributeSpec described;
        AttributeReader reader(value.toObject(), &described);
        if (!reader.read()) {
            const QString name = described.name.isEmpty() ? QString()
                                                     : QStringLiteral(" (%1)").arg(quoted(described.name));
            *error = QStringLiteral("%1: attribute %2%3: %4")
                         .arg(source).arg(index).arg(name, reader.fault());
            return false;
        }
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
    if (!readDocument(json, sourceName, &specs, &message)) {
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString());
        return false;
    }
    return loadJsonData(file.readAll(), fileName, error);
}

} // namespace Kast
