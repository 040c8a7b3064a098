// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The keys by which the upper rows are found by name: a record's name field as bytes, and
// their hashes, taken without copying the name.

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>

#include <QByteArray>
#include <QtGlobal>

#include <string_view>

QT_BEGIN_NAMESPACE
class QTableWidgetItem;
QT_END_NAMESPACE

namespace OrvQt {
namespace AttributeLists {

// The name field's bytes as the name index keys them: the bytes themselves, up to the
// terminator. A catalogue may hold 8-bit names, or a full field cut inside a character, and a
// saved state names a row by these same bytes.
QByteArray nameKey(const AttributeDefinition &record);
// The hash of nameKey(record), taken without copying the name.
quint32 nameKeyHash(const AttributeDefinition &record);
quint32 nameKeyHash(const char *key, int size);
inline quint32 nameKeyHash(const QByteArray &key)
{
    return nameKeyHash(key.constData(), key.size());
}
// nameKey(record) == key, without copying the name.
bool hasNameKey(const AttributeDefinition &record, const char *key, int size);
inline bool hasNameKey(const AttributeDefinition &record, const QByteArray &key)
{
    return hasNameKey(record, key.constData(), key.size());
}
// The name index's key of a chosen row of the dialog's class: its record's name, or where it
// has no record, the UTF-8 of the name it answers.
QByteArray chosenKey(QTableWidgetItem *item);

// The record's group field, without its padding. It points into the record.
inline std::string_view groupField(const AttributeDefinition &record)
{
    return std::string_view(record.group,
                            size_t(fieldLength(record.group, AttributeDefinition::GroupWidth)));
}

} // namespace AttributeLists
} // namespace OrvQt
