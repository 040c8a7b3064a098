// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The stand-in services' own side, for the demo host and the tests: registered translations,
// configuration switches set from code, the status log read back, and the count of memory
// blocks still handed out.

#include <host/pim_lowlevel.h>

#ifdef __cplusplus
extern "C" {
#endif

PIMLOWLEVEL_EXPORT void pim__nls_register(const char *key, const char *text);
PIMLOWLEVEL_EXPORT void pim__nls_clear(void);
PIMLOWLEVEL_EXPORT void pim__cfg_set(const char *key, bool value);
PIMLOWLEVEL_EXPORT void pim__cfg_set_failure(const char *key, bool fails);
PIMLOWLEVEL_EXPORT void pim__cfg_clear(void);
PIMLOWLEVEL_EXPORT int pim__log_count(void);
PIMLOWLEVEL_EXPORT const char *pim__log_file(int index);
PIMLOWLEVEL_EXPORT int pim__log_line(int index);
PIMLOWLEVEL_EXPORT void pim__log_clear(void);
PIMLOWLEVEL_EXPORT long pim__mem_live_blocks(void);

#ifdef __cplusplus
}
#endif
