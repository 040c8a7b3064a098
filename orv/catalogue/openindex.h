// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once
// Finds a position among `count` keyed positions in constant time: open addressing on the
// keys' hashes, each slot keeping its position's hash so that a probe compares keys only where
// the hashes agree. What a key is, and when two are the same, the caller says.
#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace OrvQt {

class OpenIndex
{
public:
    // Empties the index and makes room for `count` positions.
    void reset(std::size_t count)
    {
        std::size_t slotCount = 16;
        while (slotCount < 2 * count)
            slotCount *= 2;
        m_slots.assign(slotCount, Slot{-1, 0});
    }

    // Holds `position` under `hash` unless a position whose key `sameKey(held)` says is the
    // same is held already: answers that one, else `position`.
    template<typename SameKey>
    qint32 insert(quint32 hash, qint32 position, SameKey sameKey)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot &taken = m_slots[slot];
            if (taken.position < 0) {
                taken = Slot{position, hash};
                return position;
            }
            if (taken.hash == hash && sameKey(taken.position))
                return taken.position;
        }
    }

    // The position held under `hash` for which `isKey(position)` holds, else -1.
    template<typename IsKey>
    int find(quint32 hash, IsKey isKey) const
    {
        if (m_slots.empty())
            return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask; m_slots[slot].position >= 0;
             slot = (slot + 1) & mask) {
            const Slot &taken = m_slots[slot];
            if (taken.hash == hash && isKey(taken.position))
                return taken.position;
        }
        return -1;
    }

    bool isEmpty() const { return m_slots.empty(); }
    void clear() { m_slots.clear(); }

private:
    struct Slot
    {
        qint32 position;
        quint32 hash;
    };
    std::vector<Slot> m_slots;
};

} // namespace OrvQt
