#pragma once
// Finds the first position of a record in a sequence of records, in constant time, without
// reading any record's bytes: open addressing on the records' addresses.
#include <orv/catalogue/attributedefinition.h>

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace OrvQt {

class RecordIndex
{
public:
    // Indexes positions 0 to count - 1; `recordAt(position)` answers the record there, null
    // for a position to leave out. The first position of each record is the one found.
    template<typename RecordAt>
    void build(std::size_t count, RecordAt recordAt)
    {
        std::size_t slotCount = 16;
        while (slotCount < 2 * count)
            slotCount *= 2;
        m_slots.assign(slotCount, -1);
        for (std::size_t position = 0; position < count; ++position) {
            const AttributeDefinition *record = recordAt(position);
            if (!record)
                continue;
            std::size_t slot = hash(record) & (slotCount - 1);
            while (m_slots[slot] >= 0 && recordAt(std::size_t(m_slots[slot])) != record)
                slot = (slot + 1) & (slotCount - 1);
            if (m_slots[slot] < 0)
                m_slots[slot] = qint32(position);
        }
    }

    // The first position of `record`, else -1; `recordAt` as given to build().
    template<typename RecordAt>
    int find(const AttributeDefinition *record, RecordAt recordAt) const
    {
        if (!record || m_slots.empty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash(record) & mask; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
            if (recordAt(std::size_t(m_slots[slot])) == record)
                return m_slots[slot];
        }
        return -1;
    }

    bool isEmpty() const { return m_slots.empty(); }
    void clear() { m_slots.clear(); }

private:
    // spreads records' addresses, which lie a record's size apart, over the slots
    static std::size_t hash(const AttributeDefinition *record)
    {
        const quint64 bits = quint64(reinterpret_cast<quintptr>(record));
        return std::size_t((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }

    std::vector<qint32> m_slots;
};

} // namespace OrvQt
