// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The library's cases: both dialogs over the generated catalogue, in the groups
// "filter_dialog" and "feature_dialog", each registered with the stage of the run it belongs
// to (see registerCases).

#include "benchsetup.h"

namespace OrvBench {

// Opening, typing, clearing, the lists, the display units, painting, the filter strings and
// restoring a state, at `size`.
void registerWindowCases(int size);
// Typing and clearing at the largest catalogue, the few cases run there.
void registerLargeCases(int size);
// Adding and removing every row of Assign Attributes.
void registerAddRemoveCases(int size);
// Pasting `text` into each dialog's filter field, over labels in ASCII or with accented
// letters.
void registerPasteCases(int size, bool nonAscii, const PastedText &text);
// The cases that replace the catalogue, after every sized one.
void registerLastCases();

} // namespace OrvBench
