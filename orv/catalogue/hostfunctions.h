// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// Every function of the host's libraries that the library calls, declared by the library
// itself: the low-level services (PimLowLevel) and the attribute catalogue (Kast). They have
// C linkage, so the host's own headers, whatever their names and record type, are not needed;
// a host's library that exports these names with these parameters serves.
// Internal to the library: not installed.

#include <orv/catalogue/attributerecord.h>

#include <stddef.h>

// Functions of another shared library: imported on Windows, bound by name elsewhere.
#if defined(_WIN32)
#  define ORVQT_HOST_FUNCTION __declspec(dllimport)
#else
#  define ORVQT_HOST_FUNCTION __attribute__((visibility("default")))
#endif

extern "C" {

// Low-level services.

// The text to show for a message-catalogue key: never null, owned by the services, local 8-bit.
ORVQT_HOST_FUNCTION const char *pim__nls_nlst(const char *key);
// A configuration switch into *value (preset by the caller); 0 = success. The byte is not read.
ORVQT_HOST_FUNCTION int pim__cfg_get(const char *key, bool *value, char *byte);
// Logs a failure at a source file and line.
ORVQT_HOST_FUNCTION void pim__log_status_check(const char *file, int line);
// A block of `size` bytes and its release; `one` is always 1.
ORVQT_HOST_FUNCTION void *pim__mem_malloc(size_t size, int one, const char *file, int line);
ORVQT_HOST_FUNCTION void pim__mem_free(void *block, int one, const char *file, int line);
// 0 for texts equal ignoring case.
ORVQT_HOST_FUNCTION int pim__str_cmp_nc(const char *a, const char *b);
// Non-zero in the low byte when the text matches the wildcard pattern.
ORVQT_HOST_FUNCTION int pim__str_cmp_reg(const char *text, const char *pattern);
// 0 for equal texts.
ORVQT_HOST_FUNCTION int pim__str_strcmp(const char *a, const char *b);
// The display name of an attribute, owned by the services.
ORVQT_HOST_FUNCTION const char *pim__nls_nlsa_get_att_prompt(const char *name, const char *prompt);
// Converts *value in place from one units code to another.
ORVQT_HOST_FUNCTION int pim__norb_units_convert_2(float *value, int fromUnits, int toUnits);
// Sets *units to the units in which the next pim__norb_units_convert_f reads its number.
ORVQT_HOST_FUNCTION int pim__norb_units_convert(int zero, int *units, int displayUnits);
// Converts *value, edited in `editUnits`, into the attribute's units.
ORVQT_HOST_FUNCTION int pim__norb_units_convert_f(float *value, int attrUnits, int editUnits);
// The word of the display units (UTF-8).
ORVQT_HOST_FUNCTION const char *pim__norb_cur_units_str(int attrUnits, int displayUnits);
// The units code of a units word.
ORVQT_HOST_FUNCTION int pim__norb_get_str_units(const char *word);

// Attribute catalogue.

// The next record of the iteration that `*cursor` (0 before the first call) stands for;
// 0 = success, with *record null once every record is handed out. `selector` is always 1.
ORVQT_HOST_FUNCTION int kast__atr_next(int entityDID, int selector, unsigned int mask, int *cursor,
                                       OrvQt::AttributeDefinition **record);

} // extern "C"
