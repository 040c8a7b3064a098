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
        auto of = [&](const std::string &name) -> std::vector<Check> & {
            return targets[group + "/" + name];
        };
        of("open") = {
            {"reference/bare_open_" + rows, kind == Kind::Filter ? 2.0 : 1.6, 100000, false, true},
            {"", 100.0, 10000}};
        of("keystroke_plain") = {{bareKeystrokes, 1.3, 100000, false, true},
                                 {"reference/floor_plain", 2.0, 100000},
                                 {"reference/proxy_plain", 0.1, 100000},
                                 {"", 16.0, 10000, true}};
        of("keystroke_wildcard") = {{"reference/floor_wildcard", 4.0, 100000},
                                    {"reference/proxy_wildcard", 0.1, 100000},
                                    {"", 16.0, 10000, true}};
        for (const char *name : {"clear", "entity", "group"})
            of(name) = {{bareKeystrokes, 0, 0}};
        of("display_units") = {{group + "/open", 0, 0}};
        of("restore_10000_repeats") = {{group + "/open", 0, 0}};
        of("restore_every_row") = {{group + "/open", 1.5, 100000, false, true}};
        of("restore_small") = {{group + "/keystroke_plain", 2.0, 100000}};
        for (const bool nonAscii : {false, true}) {
            for (const PastedText &text : pastedTexts()) {
                const std::string name = text.name + labelsName(nonAscii);
                of(name) = {{"reference/bare_" + name, 0, 0}, {"", 100.0, 100000}};
            }
        }
    }
    const std::string feature = kindName(Kind::Feature);
    targets[feature + "/add_all"] = {{"reference/bare_add_all", 1.5, 100000, false, true},
                                     {"", 1000.0, 100000}};
    targets[feature + "/remove_all"] = {{"reference/bare_remove_all", 1.5, 100000, false, true},
                                        {"", 1000.0, 100000}};
    targets[feature + "/open_and_edit_1MB_text"] = {{"", 1000.0, 1}};
    return targets;
}

} // namespace

const std::vector<Check> &targetsOf(const std::string &group, const std::string &name)
{
    static const Targets targets = dialogTargets();
    static const std::vector<Check> none;
    const auto found = targets.find(group + "/" + name);
    return found == targets.end() ? none : found->second;
}

} // namespace OrvBench
