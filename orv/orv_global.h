#pragma once

#include <QtGlobal>

#if defined(ORVQT_BUILD)
#  define ORVQT_EXPORT Q_DECL_EXPORT
#else
#  define ORVQT_EXPORT Q_DECL_IMPORT
#endif
