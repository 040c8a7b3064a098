// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

/*!
    \file orv_global.h
    \brief The export macros of the library's classes and functions.
*/

#include <QtGlobal>

/*!
    \def ORVQT_EXPORT
    Marks a class or function of the library's interface: exported while the library is built,
    imported by a host.
*/
/*!
    \def ORVQT_AUTOTEST_EXPORT
    Marks an internal class or function that only the library built for the library's own
    tests exports; in the library a host installs it expands to nothing.
*/
#if defined(ORVQT_BUILD)
#  define ORVQT_EXPORT Q_DECL_EXPORT
#else
#  define ORVQT_EXPORT Q_DECL_IMPORT
#endif

// Internal classes and functions leave only the library that the tests link, never the one
// a host installs.
#if defined(ORVQT_AUTOTEST_BUILD)
#  define ORVQT_AUTOTEST_EXPORT ORVQT_EXPORT
#else
#  define ORVQT_AUTOTEST_EXPORT
#endif
