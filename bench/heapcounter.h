// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// Bytes held on the heap by the whole process. The benchmark program stands in for malloc
// and its family (and hands every call on to the C library), so that a case can report the
// peak memory of what it does, Qt's own allocations included.

#include <cstddef>

namespace HeapCounter {

std::size_t live();
std::size_t peak();
// Starts a new peak from what is held now.
void resetPeak();

} // namespace HeapCounter
