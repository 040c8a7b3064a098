// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once
// Finds the first position of a record in a sequence of records, in constant time, without
// reading any record's bytes: an OpenIndex on the records' addresses.
#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/openindex.h>

#include <QtGlobal>

#include <cstddef>

namespace OrvQt {

class RecordIndex
{
public:
    // Indexes positions 0 to count - 1; `recordAt(position)` answers the record there, null
    // for a position to leave out. The first position of each record is the one found.
    template<typename RecordAt>
    void build(std::size_t count, RecordAt recordAt)
    {
        m_index.reset(count);
        for (std::size_t position = 0; position < count; ++position) {
            const AttributeDefinition *record = recordAt(position);
            if (record)
                m_index.insert(hash(record), qint32(position),
                               [&](qint32 held) { return recordAt(std::size_t(held)) == record; });
        }
    }

    // The first position of `record`, else -1; `recordAt` as given to build().
    template<typename RecordAt>
    int find(const AttributeDefinition *record, RecordAt recordAt) const
    {
        if (!record)
            return -1;
        return m_index.find(hash(record),
                            [&](qint32 held) { return recordAt(std::size_t(held)) == record; });
    }

    bool isEmpty() const { return m_index.isEmpty(); }
    void clear() { m_index.clear(); }

private:
    // spreads records' addresses, which lie a record's size apart, over the slots
    static quint32 hash(const AttributeDefinition *record)
    {
        const quint64 bits = quint64(reinterpret_cast<quintptr>(record));
        return quint32((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }

    OpenIndex m_index;
};

} // namespace OrvQt
