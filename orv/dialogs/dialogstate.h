// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the user chose in a dialog, as bytes a host keeps between sessions: saved from the
// dialog's rows, and restored through the base's widgets in steps. The bytes themselves are
// stateformat_p.h's.

#include <QByteArray>

namespace OrvQt {

struct DialogParts;

namespace DialogState {

QByteArray save(const DialogParts &parts);
// Rebuilds the choice of `state` through the base's widgets, or answers false and changes
// nothing when the state cannot be read whole. `skipped` (may be null) receives the number
// of rows whose attribute is gone or has another type now, 0 on false.
bool restore(DialogParts &parts, const QByteArray &state, int *skipped);

} // namespace DialogState
} // namespace OrvQt
