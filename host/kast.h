// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The stand-in attribute catalogue. kast__atr_next hands out one read-only record per
// attribute; records keep one address until the catalogue is cleared. The library declares
// the function itself and never includes this header; the two declarations agree (a test
// compiles them together).

// The catalogue hands out the records the library reads, so it lays them out as the library
// does: the one header of the library that a stand-in includes.
#include <orv/catalogue/attributerecord.h>

#if defined(_WIN32)
#  if defined(KAST_BUILD)
#    define KAST_EXPORT __declspec(dllexport)
#  else
#    define KAST_EXPORT __declspec(dllimport)
#  endif
#else
#  define KAST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The next record of the iteration that `*cursor` (0 before the first call) stands for.
// 0 = success, with *record null once every attribute whose entityMask shares a bit with
// `mask` has been handed out; any other result is a failure. `selector` is always 1.
KAST_EXPORT int kast__atr_next(int entityDID, int selector, unsigned int mask, int *cursor,
                               OrvQt::AttributeDefinition **record);

} // extern "C"
