// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "targets.h"

#include "benchsetup.h"

#include <map>

namespace OrvBench {

namespace {

using Targets = std::map<std::string, std::vector<Check>>;

// Both dialogs' targets, the same rule for both where their cases are alike; a case that
// one dialog does not run has no row of it to meet.
Targets dialogTargets()
{
    Targets targets;
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        const std::string group = kindName(kind);
        const std::string rows = rowsName(kind);
        const std::string bareKeystrokes = "reference/bare_keystroke_" + rows;
        // Makes the entry on first use and answers it for assignment. The keys have the form
        // "group/name" that targetsOf() builds; a name spelt differently from the registered case
        // leaves that case without targets.
        auto of = [&](const std::string &name) -> std::vector<Check> & {
            return targets[group + "/" + name];
        };
        const std::string bareClear = "reference/bare_clear_" + rows;
        // the first open of a process, each in a fresh one, against the bare window's
        const std::string bareFirstOpen = "reference/bare_first_open_" + rows;
        // The line with limit 0 keeps the reference visible at sizes without a target;
        // printSummary drops it where a target over the same reference applies.
        of("first_open") = {{bareFirstOpen, 1.2, 100000, false, true},
                            {bareFirstOpen, 1.2, LargeSize, false, true},
                            {bareFirstOpen, 0, 0, false, true}};
        // opens after others in the same process, shown beside the bare window's
        of("open") = {{"reference/bare_open_" + rows, 0, 0, false, true}, {"", 100.0, 10000}};
        // The mean and the worst keystroke are separate targets at LargeSize. The limit of 0.1 on
        // the proxy asks for a tenth of its time: against 50 ms, typing may take 5 ms. The last
        // line is an absolute limit on the worst keystroke.
        of("keystroke_plain") = {{bareKeystrokes, 1.0, 100000, false, true},
                                 {bareKeystrokes, 1.0, LargeSize, false, true},
                                 {bareKeystrokes, 1.5, LargeSize, true, true},
                                 {bareKeystrokes, 0, 0, false, true},
                                 {"reference/floor_bytes_plain", 0, 0},
                                 {"reference/floor_contains_plain", 2.0, 100000},
                                 {"reference/proxy_plain", 0.1, 100000},
                                 {"", 16.0, 10000, true}};
        of("keystroke_wildcard") = {{"reference/floor_contains_wildcard", 4.0, 100000},
                                    {"reference/proxy_wildcard", 0.1, 100000},
                                    {"", 16.0, 10000, true}};
        of("clear") = {{bareClear, 1.2, 100000, false, true},
                       {bareClear, 1.2, LargeSize, false, true},
                       {bareClear, 0, 0, false, true}};
        for (const char *name : {"entity", "group"})
            of(name) = {{bareKeystrokes, 0, 0}};
        of("display_units") = {{group + "/open", 0, 0}};
        of("restore_10000_repeats") = {{group + "/open", 0, 0}};
        // Held to the dialog's own opening rather than to a bare window, so the ratio shows what
        // restoring adds: 1.2 allows a fifth on top.
        of("restore_every_row") = {{group + "/open_alone", 1.2, 100000, false, true},
                                   {group + "/open_alone", 0, 0, false, true}};
        of("restore_empty_over_every_row") = {{group + "/open_alone", 1.5, 100000, false, true},
                                              {group + "/open_alone", 0, 0, false, true}};
        // Not paired, so it uses the dialog's typing time from its separate case and needs that
        // case to have run at 100,000.
        of("restore_small") = {{group + "/keystroke_plain", 2.0, 100000}};
        for (const std::string name : {"add_all", "remove_all"}) {
            const std::string bare = "reference/bare_" + name + "_" + rows;
            // At 100,000 both limits apply, and being fast beside the bare window does not excuse
            // taking more than a second.
            of(name) = {
                {bare, 1.5, 100000, false, true}, {bare, 0, 0, false, true}, {"", 1000.0, 100000}};
        }
        for (const bool nonAscii : {false, true}) {
            for (const PastedText &text : pastedTexts()) {
                const std::string name = text.name + labelsName(nonAscii);
                // The reference's name has no part for the kind of rows, so both dialogs are shown
                // beside the same bare paste.
                of(name) = {{"reference/bare_" + name, 0, 0}, {"", 100.0, 100000}};
            }
        }
    }
    const std::string feature = kindName(Kind::Feature);
    // Sizes are compared exactly, so this holds where the case is registered at size 1; the limit
    // is one second.
    targets[feature + "/open_and_edit_1MB_text"] = {{"", 1000.0, 1}};
    return targets;
}

} // namespace

const std::vector<Check> &targetsOf(const std::string &group, const std::string &name)
{
    // Built at the first call and kept for the whole run. The empty list is static too, as the
    // caller gets a reference in either case.
    static const Targets targets = dialogTargets();
    static const std::vector<Check> none;
    const auto found = targets.find(group + "/" + name);
    return found == targets.end() ? none : found->second;
}

} // namespace OrvBench
