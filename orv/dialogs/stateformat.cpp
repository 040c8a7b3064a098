// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The bytes of a saved state are described in docs/state-format.md.

#include "stateformat_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/conditiontext_p.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/filtercondition.h>

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace OrvQt {
namespace DialogState {

namespace {

// The first field of a state: parse() turns away bytes that start with anything else.
constexpr quint32 Magic = 0x4F525653;
// parse() takes versions from 1 up to this one, so raising it obliges the reader to go on reading
// the earlier layouts.
constexpr quint16 Version = 1;
// One byte less than the condition's text field, which leaves room for a terminator.
constexpr int MaxConditionText = FilterCondition::TextWidth - 1;
// name length, type, flag: the least a row takes
constexpr qint64 MinRowBytes = 4 + 4 + 1;

// Pins the encoding so that it does not depend on the stream's defaults. Reader decodes the bytes
// without a QDataStream, so a change here must be matched in its load() functions.
void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void writeText(QDataStream &out, const QByteArray &bytes)
{
    // A 32-bit length, then the bare bytes: "abc" becomes 00 00 00 03 61 62 63. An empty text is
    // just four zero bytes.
    out << quint32(bytes.size());
    out.writeRawData(bytes.constData(), bytes.size());
}

// Reads every field through checks of its own: nothing is read past the end, no count is
// trusted beyond the bytes that remain. Numbers are read as the writer's stream puts them,
// big-endian, doubles as 8-byte IEEE; a text refers to the state's bytes rather than copying
// them, so the bytes must outlive what is read.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) { }

    template<typename T>
    bool read(T &value)
    {
        static_assert(std::is_integral<T>::value || std::is_same<T, double>::value,
                      "a state holds integers and doubles");
        // Checked before anything moves: a read that fails leaves both the value and the position
        // as they were.
        if (remaining() < qint64(sizeof(T)))
            return false;
        value = load<T>(m_bytes.constData() + m_position);
        m_position += qint64(sizeof(T));
        return true;
    }

    bool readFlag(bool &flag)
    {
        quint8 byte = 0;
        // Only 0 and 1 are flags; any other byte makes the whole state unreadable.
        if (!read(byte) || byte > 1)
            return false;
        flag = byte == 1;
        return true;
    }

    bool readText(Bytes &text, qint64 maxBytes)
    {
        quint32 size = 0;
        // The size is compared as 64 bits, so that a huge one cannot turn negative. Once it is
        // known to fit in what remains, the narrowing to int below loses nothing.
        if (!read(size) || qint64(size) > maxBytes || qint64(size) > remaining())
            return false;
        text.data = m_bytes.constData() + m_position;
        text.size = int(size);
        m_position += qint64(size);
        return true;
    }

    qint64 remaining() const { return qint64(m_bytes.size()) - m_position; }

private:
    template<typename T>
    static typename std::enable_if<std::is_integral<T>::value, T>::type load(const char *bytes)
    {
        return qFromBigEndian<T>(bytes);
    }
    template<typename T>
    static typename std::enable_if<std::is_same<T, double>::value, T>::type load(const char *bytes)
    {
        const quint64 bits = qFromBigEndian<quint64>(bytes);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const QByteArray &m_bytes;
    qint64 m_position = 0;
};

// Must read the fields in the order writeFilterRow() puts them. A type without a case has no
// payload, on either side.
bool readFilterPayload(Reader &in, Row &row)
{
    switch (row.type) {
    case Text:
        // The NUL search runs only once the text has been read whole. Unlike a feature's text, a
        // condition's may hold no NUL and is limited in length.
        return in.readText(row.text, MaxConditionText)
            && !std::memchr(row.text.data, '\0', size_t(row.text.size));
    case Option:
        return in.read(row.index) && in.readText(row.text, in.remaining());
    case Integer:
        return in.read(row.low) && in.read(row.high);
    case Float:
        return in.read(row.lowFloat) && in.read(row.highFloat);
    default:
        return true;
    }
}

// Whether `value` is a float widened, bit for bit: what the writer puts for a value held as
// float, and what a restore narrows back without loss.
bool isWidenedFloat(double value)
{
    const double again = double(float(value));
    // Compares bits, not values, so a NaN can pass and the sign of a zero counts. 0.5 survives the
    // trip through float; the double 0.1 does not.
    return std::memcmp(&again, &value, sizeof value) == 0;
}

bool readFeaturePayload(Reader &in, Row &row)
{
    switch (row.type) {
    case Boolean:
        return in.readFlag(row.truth);
    case Text:
    case Option:
        return in.readText(row.text, in.remaining());
    case Integer:
        return in.read(row.low);
    case Float:
        // A value flagged as float must narrow without loss; one flagged as double may be
        // anything.
        return in.readFlag(row.isDouble) && in.read(row.lowFloat)
            && (row.isDouble || isWidenedFloat(row.lowFloat));
    default:
        return true;
    }
}

} // namespace

// Fills `state` as it goes, so after a false answer it may be partly filled and must not be used.
// The rows' names and texts point into `bytes`, while the group and filter text are decoded
// copies.
bool parse(const QByteArray &bytes, quint8 kind, State &state)
{
    Reader in(bytes);
    quint32 magic = 0;
    quint16 version = 0;
    quint8 stateKind = 0;
    if (!in.read(magic) || magic != Magic || !in.read(version) || version < 1 || version > Version
        || !in.read(stateKind) || stateKind != kind)
        return false;

    Bytes group;
    Bytes filterText;
    quint32 count = 0;
    // The count is held against the bytes left before any rows are allocated: at 9 bytes a row at
    // least, 90 bytes allow no more than 10 rows.
    if (!in.read(state.entityMask) || !in.readText(group, in.remaining())
        || !in.readText(filterText, in.remaining()) || !in.read(count)
        || qint64(count) > in.remaining() / MinRowBytes)
        return false;
    state.group = decodedText(group);
    state.filterText = decodedText(filterText);

    state.rows.resize(int(count));
    for (Row &row : state.rows) {
        if (!in.readText(row.name, AttributeDefinition::NameWidth) || !in.read(row.type)
            || !in.readFlag(row.present))
            return false;
        // A row without a condition or value ends at its flag, and its payload fields keep their
        // defaults.
        if (!row.present)
            continue;
        const bool payload =
            kind == FilterDialog ? readFilterPayload(in, row) : readFeaturePayload(in, row);
        if (!payload)
            return false;
    }
    // Bytes left over after the last row make the state unreadable too.
    return in.remaining() == 0;
}

namespace {

QByteArray nameBytes(const AttributeDefinition &record)
{
    return QByteArray(record.name, fieldLength(record.name, AttributeDefinition::NameWidth));
}

void writeFilterRow(QDataStream &out, const AttributeDefinition &record, const QVariant &value)
{
    const FilterCondition *condition = AttrFilterLWI::conditionOf(value);
    // A missing condition and one that is not set are written alike, as a bare 0 flag.
    const bool set = condition && condition->isSet != 0;
    out << quint8(set ? 1 : 0);
    if (!set)
        return;
    switch (record.type) {
    case Text:
        // the bytes the row reads as its text
        writeText(out, QByteArray(condition->textValue, conditionTextLength(*condition)));
        break;
    case Option:
        out << qint32(condition->optionIndex);
        writeText(out, optionLabel(record, condition->optionIndex).toUtf8());
        break;
    case Integer: {
        // a block a host filled holds any bounds: the state holds what a restore stores
        qint32 low = condition->intRange.lowInt;
        qint32 high = condition->intRange.highInt;
        // Works on copies: the condition itself keeps its bounds as they were.
        storeRange(low, high);
        out << low << high;
        break;
    }
    case Float: {
        double low = condition->floatRange.lowFloat;
        double high = condition->floatRange.highFloat;
        storeRange(low, high, record);
        out << low << high;
        break;
    }
    default:
        break;
    }
}

void writeFeatureRow(QDataStream &out, const AttributeDefinition &record, const QVariant &value)
{
    // Relies on the numeric order of the types. A type outside this span is written as having no
    // value.
    const bool known = record.type >= Boolean && record.type <= Float;
    const bool present = known && !FeatureAttrLWI::hasNoValue(value);
    out << quint8(present ? 1 : 0);
    if (!present)
        return;
    switch (record.type) {
    case Boolean:
        out << quint8(value.toBool() ? 1 : 0);
        break;
    case Text:
    case Option:
        writeText(out, value.toString().toUtf8());
        break;
    case Integer:
        out << qint32(value.toInt());
        break;
    case Float:
        // The flag records whether the value was held as float (0) or not (1). Either way it is
        // written as a double, which holds a float exactly.
        out << quint8(value.userType() == QMetaType::Float ? 0 : 1) << value.toDouble();
        break;
    default:
        break;
    }
}

} // namespace

void storeRange(qint32 &low, qint32 &high)
{
    if (low > high)
        std::swap(low, high);
}

void storeRange(double &low, double &high, const AttributeDefinition &record)
{
    // NaN bounds are replaced before the comparison, since one with NaN is always false. With a
    // minimum of 10, the bounds NaN and 5 become 10 and 5, then 5 and 10.
    if (std::isnan(low))
        low = record.floating.minFloat;
    if (std::isnan(high))
        high = record.floating.maxFloat;
    if (low > high)
        std::swap(low, high);
}

// The row count is written ahead of the rows, so the caller must follow with exactly that many
// writeRow() calls: parse() refuses a state with fewer rows or more. `bytes` must outlive the
// writer.
Writer::Writer(QByteArray *bytes, quint8 kind, quint32 entityMask, const QString &group,
               const QString &filterText, int rowCount)
    : m_out(bytes, QIODevice::WriteOnly), m_kind(kind)
{
    // Has to come before the first field is written, or that field would go out with the stream's
    // defaults.
    prepare(m_out);
    m_out << Magic << Version << quint8(kind);
    m_out << entityMask;
    writeText(m_out, group.toUtf8());
    writeText(m_out, filterText.toUtf8());
    m_out << quint32(rowCount);
}

void Writer::writeRow(const AttributeDefinition &record, const QVariant &value)
{
    writeText(m_out, nameBytes(record));
    // The type precedes the flag and the payload because the reader picks the payload's layout by
    // it.
    m_out << qint32(record.type);
    if (m_kind == FilterDialog)
        writeFilterRow(m_out, record, value);
    else
        writeFeatureRow(m_out, record, value);
}

} // namespace DialogState
} // namespace OrvQt
