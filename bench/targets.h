// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What each case is held to, and the reference the summary shows it beside: the targets of
// the run, by case.

#include <string>
#include <vector>

namespace OrvBench {

// One target of a case: at most `limit` times the reference case of the same size, or, with no
// reference, at most `limit` ms (of the worst keystroke where `worst`). A limit of 0 sets no
// target: the case is only shown beside the reference, at the sizes where no target of the same
// reference and measure does so.
struct Check
{
    std::string reference; // "group/name", or empty for a time
    double limit;
    int size;            // the catalogue size the target holds at, or 0 for every size
    bool worst = false;  // the worst keystroke, and the reference's worst where paired
    bool paired = false; // the reference is timed within the case, side by side
};

// The targets of the case group/name at every size; empty where it has none.
const std::vector<Check> &targetsOf(const std::string &group, const std::string &name);

} // namespace OrvBench
