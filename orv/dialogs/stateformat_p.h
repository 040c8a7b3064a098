// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The bytes of a saved state: what the user chose in a dialog, as a host keeps it between
// sessions. One format for both dialogs; the rows' payload follows the dialog's kind. The
// bytes are described in docs/state-format.md.

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>
#include <QVector>

namespace OrvQt {

struct AttributeDefinition;

namespace DialogState {

enum Kind : quint8 {
    FilterDialog = 1,
    FeatureDialog = 2
};

// Bytes of a state, read where they stand in it: the state outlives what is read from it.
struct Bytes
{
    const char *data = nullptr;
    int size = 0;
    bool isEmpty() const { return size == 0; }
};

// One chosen row as the state holds it.
struct Row
{
    Bytes name;
    qint32 type = 0;
    bool present = false;  // condition set, or a value
    bool truth = false;    // feature Boolean
    bool isDouble = false; // feature Float held as double
    Bytes text;            // Text value, or Option label
    qint32 index = -1;     // filter Option
    qint32 low = 0;        // filter Integer bounds, feature Integer value
    qint32 high = 0;
    double lowFloat = 0.0; // filter Float bounds, feature Float value
    double highFloat = 0.0;
};

struct State
{
    quint32 entityMask = 0;
    QString group;
    QString filterText;
    QVector<Row> rows;
};

// A text of the state as the dialogs hold it: every one of its bytes decoded, a NUL byte too.
inline QString decodedText(const Bytes &utf8)
{
    return QString::fromUtf8(utf8.data, utf8.size);
}

// A filter range as the state holds it and a restore stores it: as an edit stores bounds. A
// bound that is no number is taken as left as it opened, the attribute's own; bounds in
// reverse order are put the right way round.
void storeRange(qint32 &low, qint32 &high);
void storeRange(double &low, double &high, const AttributeDefinition &record);

// Reads `bytes` as a state of the dialog `kind` into `state`; false for bytes that cannot be
// read whole.
bool parse(const QByteArray &bytes, quint8 kind, State &state);

// Writes a state: the selection, then `rowCount` rows, each by writeRow().
class Writer
{
public:
    Writer(QByteArray *bytes, quint8 kind, quint32 entityMask, const QString &group,
           const QString &filterText, int rowCount);

    // A chosen row of `record` whose condition or value is `value`.
    void writeRow(const AttributeDefinition &record, const QVariant &value);

private:
    QDataStream m_out;
    quint8 m_kind;
};

} // namespace DialogState
} // namespace OrvQt
