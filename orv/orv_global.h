#pragma once

#include <QtGlobal>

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
