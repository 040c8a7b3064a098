// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The stand-ins' declarations of the host's functions and the library's own agree. Both are
// declared with C linkage in the global namespace, where a second declaration of a name with
// other parameter or result types is an error: this file compiles only while every function
// the library calls has, in the stand-ins, the parameters and the result the library gives it.

#include <orv/catalogue/hostfunctions.h>

#include <host/kast.h>
#include <host/pim_lowlevel.h>
