// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The stand-in low-level services: message catalogue, configuration switches, status log,
// memory blocks, string matching, attribute prompts and units. Plain C functions with
// C linkage and default visibility, so that a host can put its own library in their place.
// It declares what the library calls and nothing more. The library declares these functions
// itself and never includes this header; the two declarations agree (a test compiles them
// together).

#include <stddef.h>

#if defined(_WIN32)
#  if defined(PIMLOWLEVEL_BUILD)
#    define PIMLOWLEVEL_EXPORT __declspec(dllexport)
#  else
#    define PIMLOWLEVEL_EXPORT __declspec(dllimport)
#  endif
#else
#  define PIMLOWLEVEL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Message catalogue. A key has four fields, each led by "@$@#": module, section, number and
// default text. The answer is a registered translation or the default text; a text that is
// not a four-field key comes back unchanged. Never null; the storage stays valid.
PIMLOWLEVEL_EXPORT const char *pim__nls_nlst(const char *key);

// Configuration switches. 0 = success with *value holding the switch; an unset key is a
// success that leaves *value as the caller preset it. The byte is not touched.
PIMLOWLEVEL_EXPORT int pim__cfg_get(const char *key, bool *value, char *byte);

// Status log: writes "file:line" to stderr and keeps the pair.
PIMLOWLEVEL_EXPORT void pim__log_status_check(const char *file, int line);

// Memory blocks. `one` is always 1. Freeing a block that was not handed out, or with
// another source file name than it was allocated with, aborts, and so does a `one` of another
// value.
PIMLOWLEVEL_EXPORT void *pim__mem_malloc(size_t size, int one, const char *file, int line);
PIMLOWLEVEL_EXPORT void pim__mem_free(void *block, int one, const char *file, int line);

// Strings. pim__str_cmp_nc and pim__str_strcmp answer 0 for equal texts (the first ignoring
// case); pim__str_cmp_reg answers non-zero in its low byte when the whole text matches the
// wildcard pattern ('*' any run, '?' any one character, case ignored).
PIMLOWLEVEL_EXPORT int pim__str_cmp_nc(const char *a, const char *b);
PIMLOWLEVEL_EXPORT int pim__str_cmp_reg(const char *text, const char *pattern);
PIMLOWLEVEL_EXPORT int pim__str_strcmp(const char *a, const char *b);

// The display name of an attribute: its prompt, or its name when the prompt is empty.
PIMLOWLEVEL_EXPORT const char *pim__nls_nlsa_get_att_prompt(const char *name, const char *prompt);

// Units. Codes 0 inch, 1 mm, 2 mil, 3 micron; -1 means no units, and a conversion to or
// from -1 leaves the number unchanged.
PIMLOWLEVEL_EXPORT int pim__norb_units_convert_2(float *value, int fromUnits, int toUnits);
// Sets *units to the units in which the next pim__norb_units_convert_f reads its number.
PIMLOWLEVEL_EXPORT int pim__norb_units_convert(int zero, int *units, int displayUnits);
// Converts *value, given in `editUnits`, into `attrUnits`.
PIMLOWLEVEL_EXPORT int pim__norb_units_convert_f(float *value, int attrUnits, int editUnits);
// The word of the display units; with display units -1 the attribute's own units word,
// or an empty text when it has none.
PIMLOWLEVEL_EXPORT const char *pim__norb_cur_units_str(int attrUnits, int displayUnits);
// The code of a units word ("inch", "in", "mm", "mil", "micron", "um"); -1 when unknown.
PIMLOWLEVEL_EXPORT int pim__norb_get_str_units(const char *word);

#ifdef __cplusplus
}
#endif
