// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The first open of a window in a process: a host opens a dialog once per process far more
// often than again and again in one, and the first open pays for memory that later ones find
// freed. Each is timed in a fresh run of this program (--first-open=<window>/<size>), started
// by the case as a child, which fills the catalogue, opens the one window and says how long
// that took.

#include <QString>

namespace OrvBench {

// The option that makes this program a child timing one first open.
inline const char *const FirstOpenOption = "--first-open=";

// In a child: fills the catalogue, opens the window `windowAndSize` names ("filter_dialog/100000",
// "bare_filter/100000", and so for the feature rows), constructed, shown and painted, and
// prints "first_open_ms <ms>". Answers the process's exit code.
int runFirstOpen(const QString &windowAndSize);

// The first open of each dialog at `size`, each iteration a child for the dialog and one for
// the bare window of its rows, side by side.
void registerFirstOpenCases(int size);

} // namespace OrvBench
