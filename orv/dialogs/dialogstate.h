#pragma once

// What the user chose in a dialog, as bytes a host keeps between sessions. One format for
// both dialogs; the rows' payload follows the dialog's kind. The format is described at the
// top of dialogstate.cpp.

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
