// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <QLoggingCategory>

namespace OrvQt {

// "orv.qt": one debug line at each soft fallback the library takes (a missing record, a failed
// lookup, a refused state), saying what and why. Off unless a host turns it on, e.g. with
// QT_LOGGING_RULES="orv.qt.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcOrvQt)

} // namespace OrvQt
