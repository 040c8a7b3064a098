// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "logging.h"

namespace OrvQt {

// debug lines are off by default; warnings and above would show, and the library writes none
Q_LOGGING_CATEGORY(lcOrvQt, "orv.qt", QtInfoMsg)

} // namespace OrvQt
