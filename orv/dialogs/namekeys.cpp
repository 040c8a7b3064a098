// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "namekeys_p.h"

#include <orv/items/kastattrlwi.h>

#include <QHash>
#include <QString>

#include <cstring>

namespace OrvQt {
namespace AttributeLists {

QByteArray nameKey(const AttributeDefinition &record)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    // The key borrows the record's bytes: it must not outlive the record, and its data need not
    // end in a NUL.
    return QByteArray::fromRawData(record.name, length);
}

quint32 nameKeyHash(const AttributeDefinition &record)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    // Must hash the same bytes in the same way as the overload for a plain key, or lookups by name
    // would miss.
    return quint32(qHashBits(record.name, size_t(length)));
}

quint32 nameKeyHash(const char *key, int size)
{
    return quint32(qHashBits(key, size_t(size)));
}

bool hasNameKey(const AttributeDefinition &record, const char *key, int size)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    // The lengths are compared first, so memcmp stays within both.
    return length == size && std::memcmp(record.name, key, size_t(length)) == 0;
}

// The cast is unchecked: callers must pass only row items of the dialog's class. A key taken from
// a record borrows its bytes, while the fallback owns them.
QByteArray chosenKey(QTableWidgetItem *item)
{
    // a row item of the dialog's class answers AttrDefinitionRole with its attribute
    if (const AttributeDefinition *record = static_cast<KastAttrLWI *>(item)->kastRecord())
        return nameKey(*record);
    return item->data(AttrNameRole).toString().toUtf8();
}

} // namespace AttributeLists
} // namespace OrvQt
