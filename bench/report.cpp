// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "report.h"

#include "benchsetup.h"
#include "registration.h"
#include "targets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace OrvBench {

namespace {

// Formats one figure with a printf `format` for a double. The result is cut to 31 characters, as
// snprintf writes no more than the buffer and its closing zero.
std::string number(double value, const char *format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return std::string(text);
}

} // namespace

KeepingReporter::KeepingReporter(benchmark::BenchmarkReporter *display) : m_display(display)
{
}

bool KeepingReporter::ReportContext(const Context &context)
{
    return m_display->ReportContext(context);
}

void KeepingReporter::ReportRuns(const std::vector<Run> &runs)
{
    // The display gets the runs first and unfiltered, so what is dropped below is still shown on
    // the console.
    m_display->ReportRuns(runs);
    for (const Run &run : runs) {
        // Aggregates such as a mean over repetitions are passed over: they come under the same
        // function name and would overwrite the measured figure.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        // function_name is the name given at registration, without the suffixes the library adds
        // for iterations and manual time, so it equals caseKey() and printSummary can look it up.
        Result &result = results[run.run_name.function_name];
        // Already in milliseconds per iteration, since addCase sets that unit; it stands where the
        // case left no median.
        result.ms = run.GetAdjustedRealTime();
        for (const auto &counter : run.counters)
            result.counters[counter.first] = counter.second.value;
        // The library's own time is a mean, which one slow iteration can pull up. The median that
        // Timings leaves as a counter takes its place, so every later comparison uses it.
        const auto median = result.counters.find("median_ms");
        if (median != result.counters.end())
            result.ms = median->second;
    }
}

void KeepingReporter::Finalize()
{
    m_display->Finalize();
}

std::vector<TargetLine> printSummary(const std::map<std::string, Result> &results)
{
    std::vector<TargetLine> targets;
    // Answers null for a case without a result, for instance one left out by a benchmark filter;
    // callers test for it before reading a time.
    auto find = [&results](const std::string &name) -> const Result * {
        const auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    };

    std::printf(
        "\nSummary: ms per operation, the median of the iterations (keystrokes: the mean over the\n"
        "typed text, and the worst keystroke of all), its reference of the same size (typing "
        "\"%s\",\n"
        "or \"%s\" for the wildcard cases), the ratio, the target, and the growth from 10,000 to\n"
        "100,000 attributes (target: at most 12). A case with several targets has a line for "
        "each;\n"
        "\"side by side\": the reference as timed within the case's own iterations, under the same "
        "load.\n\n",
        qPrintable(PlainText), qPrintable(WildcardText));
    std::printf("%-40s %7s %9s %9s  %-50s %9s %7s %9s %6s %6s\n", "case", "N", "time", "worst",
                "reference", "ref time", "ratio", "target", "", "growth");

    // Counts growth checks and targets alike, so it can exceed the number of lines returned: a
    // growth check adds nothing to `targets`.
    int checked = 0;
    std::string misses;
    for (const CaseInfo &info : registeredCases()) {
        const Result *result = find(caseKey(info.group, info.name, info.size));
        if (!result)
            continue;
        const std::string name = info.group + "/" + info.name;
        const auto worst = result->counters.find("worst_ms");
        // Growth needs the same case at both sizes; at any other size, or without the smaller
        // result, the column stays empty.
        const Result *at10k =
            info.size == 100000 ? find(caseKey(info.group, info.name, 10000)) : nullptr;
        // Ten times the rows at linear cost gives about 10. With 4 ms at 10,000 and 50 ms at
        // 100,000 the growth is 12.5, shown as "12.5!" and listed as a miss. A zero time at 10,000
        // gives 0 rather than a division by zero.
        const double growth = at10k && at10k->ms > 0 ? result->ms / at10k->ms : 0;
        std::string growthText = at10k ? number(growth, "%.1f") : "";
        // The references' growth is printed for comparison but not held to the limit.
        if (at10k && info.group != "reference") {
            ++checked;
            if (growth > 12.0) {
                growthText += "!";
                misses += "  " + name + "/" + std::to_string(info.size) + ": growth "
                    + number(growth, "%.1f") + " > 12\n";
            }
        }

        std::vector<Check> lines;
        const std::vector<Check> &checks = targetsOf(info.group, info.name);
        for (const Check &check : checks) {
            // A size of 0 in a check matches every size.
            if (check.size != 0 && check.size != info.size)
                continue;
            // a line that only shows the reference gives way to a target over it
            const bool superseded = check.limit == 0
                && std::any_of(checks.begin(), checks.end(), [&](const Check &other) {
                                        return other.limit > 0 && other.size == info.size
                                            && other.reference == check.reference
                                            && other.worst == check.worst;
                                    });
            if (!superseded)
                lines.push_back(check);
        }
        // A case without checks still gets its row: an empty reference with limit 0 passes both
        // branches below and leaves the right-hand columns blank.
        if (lines.empty())
            lines.push_back({"", 0, 0});
        bool first = true;
        for (const Check &check : lines) {
            std::string reference = check.reference;
            std::string refTime, ratio, target, verdict;
            // Where a worst keystroke is asked for but the case has no such counter, its ordinary
            // time stands in.
            double measured =
                check.worst && worst != result->counters.end() ? worst->second : result->ms;
            if (!check.reference.empty()) {
                // The reference is looked up at this case's own size, so a ratio never mixes two
                // catalogue sizes.
                const Result *ref = find(check.reference + "/" + std::to_string(info.size));
                double refMs = ref ? ref->ms : 0;
                if (check.worst && ref) {
                    const auto refWorst = ref->counters.find("worst_ms");
                    // A reference without a worst counter counts as 0 here, which means no ratio,
                    // rather than lending its median to a comparison of worst keystrokes.
                    refMs = refWorst != ref->counters.end() ? refWorst->second : 0;
                }
                const auto sideBySide =
                    result->counters.find(check.worst ? "ref_worst_ms" : "ref_median_ms");
                // A time taken within the case's own iterations replaces the separately run one,
                // even where that one is missing. Otherwise the separate figure remains and the
                // label does not say "side by side".
                if (check.paired && sideBySide != result->counters.end()) {
                    refMs = sideBySide->second;
                    reference += " (side by side)";
                }
                if (check.worst)
                    reference += ", worst";
                // With no reference time there is nothing to divide by: the line names the
                // reference alone, and its target is neither counted nor returned.
                if (refMs > 0) {
                    refTime = number(refMs, "%.3f");
                    ratio = number(measured / refMs, "%.2f");
                    if (check.limit > 0) {
                        target = "<= " + number(check.limit, "%.1f") + "x";
                        ++checked;
                        // Compared unrounded, so the printed ratio can look met when it is not:
                        // 12.04 ms against 10 ms at a limit of 1.2 shows 1.20 and is missed, as
                        // 12.04 is above 12.
                        const bool met = measured <= check.limit * refMs;
                        verdict = met ? "met" : "MISSED";
                        targets.push_back(
                            {name, info.size,
                             number(measured, "%.3f") + (check.worst ? " ms worst" : " ms"),
                             reference, number(refMs, "%.3f") + " ms", ratio, target, met});
                        if (!met)
                            misses += "  " + name + "/" + std::to_string(info.size) + ": " + ratio
                                + " x " + check.reference + " > " + number(check.limit, "%.1f")
                                + "\n";
                    }
                }
            } else if (check.limit > 0) {
                reference = check.worst ? "(worst keystroke)" : "(time)";
                target = "<= " + number(check.limit, "%.0f") + " ms";
                ++checked;
                const bool met = measured <= check.limit;
                verdict = met ? "met" : "MISSED";
                targets.push_back({name, info.size,
                                   number(measured, "%.3f") + (check.worst ? " ms worst" : " ms"),
                                   reference, "", "", target, met});
                if (!met)
                    misses += "  " + name + "/" + std::to_string(info.size) + ": "
                        + number(measured, "%.1f") + " ms > " + number(check.limit, "%.0f")
                        + " ms\n";
            }
            // The first line carries the case's name, size, times and growth; further targets
            // leave those columns blank so that they read as belonging to it. The temporary
            // strings behind c_str() last until the printf call ends.
            if (first) {
                std::printf("%-40s %7d %9s %9s  %-50s %9s %7s %9s %6s %6s\n", name.c_str(),
                            info.size, number(result->ms, "%.3f").c_str(),
                            worst != result->counters.end() ? number(worst->second, "%.3f").c_str()
                                                            : "",
                            reference.c_str(), refTime.c_str(), ratio.c_str(), target.c_str(),
                            verdict.c_str(), growthText.c_str());
            } else {
                std::printf("%-40s %7s %9s %9s  %-50s %9s %7s %9s %6s\n", "", "", "", "",
                            reference.c_str(), refTime.c_str(), ratio.c_str(), target.c_str(),
                            verdict.c_str());
            }
            first = false;
        }
    }
    std::printf("\nTargets checked: %d, missed: %s\n", checked, misses.empty() ? "none" : "");
    if (!misses.empty())
        std::printf("%s", misses.c_str());
    return targets;
}

void printHeap(const char *program, std::vector<TargetLine> &targets)
{
    if (qEnvironmentVariableIsSet("ORVBENCH_NO_HEAP"))
        return;
    // what the summary printed goes out before anything the heap run says on its error channel
    std::fflush(stdout);
    QProcess run;
    // Only the error channel goes straight to the console; standard output stays captured, as it
    // is parsed below.
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Found beside this executable, so the working directory does not matter.
    run.start(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(program)),
              QStringList());
    // Waits up to ten minutes. A program that cannot start, a timeout and a non-zero exit all end
    // here, with `targets` left as it was; on a timeout the process is killed as `run` goes out of
    // scope.
    if (!run.waitForFinished(600000) || run.exitCode() != 0) {
        std::printf("\nHeap: %s did not run\n", program);
        return;
    }
    // "heap <case> <size> <rows> <peak> <kept>" per window, bytes per row, and "block <bytes>",
    // what one condition block holds (see orvbenchheap.cpp)
    std::map<std::string, std::pair<double, double>> kept; // "group/size": (peak, kept)
    double block = 0;
    const QList<QByteArray> lines = run.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // simplified() strips line endings and joins runs of spaces, so the field counts below are
        // reliable; blank lines and other output match neither form and are ignored.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields.at(0) == "block")
            block = fields.at(1).toDouble();
        // The row count in field 3 is not used, as the two byte figures are already per row. "heap
        // bare_filter 100000 100000 350 300" is kept as "bare_filter/100000" with peak 350 and
        // kept 300.
        if (fields.size() == 6 && fields.at(0) == "heap")
            kept[fields.at(1).toStdString() + "/" + fields.at(2).toStdString()] = {
                fields.at(4).toDouble(), fields.at(5).toDouble()};
    }
    std::printf(
        "\nHeap per upper-table row, counted in a run of its own: while the window opens (peak)\n"
        "and once it is open (kept), beside the bare window's rows; targets at 100,000: a filter\n"
        "row keeps no more than a bare row and its two condition blocks (%.0f B each, as the\n"
        "services hold them), and the open's peak of either dialog adds to what it keeps no more\n"
        "than one such block a row (peak <= kept + block).\n",
        block);
    std::printf("%-16s %8s %9s %9s %11s %11s %8s %8s\n", "rows of", "N", "peak B", "kept B",
                "bare peak", "bare kept", "kept", "peak");
    for (const int size : Sizes) {
        for (const Kind kind : {Kind::Filter, Kind::Feature}) {
            const std::string rows = kind == Kind::Filter ? "filter" : "feature";
            const auto mine = kept.find(std::string(kindName(kind)) + "/" + std::to_string(size));
            const auto bare = kept.find("bare_" + rows + "/" + std::to_string(size));
            // A comparison needs both windows, so a size that the heap run did not count for
            // either is left out.
            if (mine == kept.end() || bare == kept.end())
                continue;
            // With a bare row keeping 300 B and a block of 80 B, a filter row may keep 460 B; for
            // the feature dialog the limit is the bare row alone, and it is not checked.
            const double limit = bare->second.second + (kind == Kind::Filter ? 2 * block : 0);
            // the targets hold where the rows outweigh what every window costs
            const bool checked = size == 100000;
            const bool keptChecked = checked && kind == Kind::Filter;
            // Measured from what this dialog itself keeps, not from the bare window: 400 B kept
            // and an 80 B block allow a peak of 480 B.
            const double peakLimit = mine->second.second + block;
            const bool keptMet = mine->second.second <= limit;
            const bool peakMet = mine->second.first <= peakLimit;
            std::printf("%-16s %8d %9.0f %9.0f %11.0f %11.0f %8s %8s\n", kindName(kind), size,
                        mine->second.first, mine->second.second, bare->second.first,
                        bare->second.second, keptChecked ? (keptMet ? "met" : "MISSED") : "",
                        checked ? (peakMet ? "met" : "MISSED") : "");
            const std::string name = std::string(kindName(kind)) + "/heap";
            if (keptChecked)
                targets.push_back(
                    {name + "_kept", size, number(mine->second.second, "%.0f") + " B/row",
                     "bare row + 2 blocks", number(limit, "%.0f") + " B/row",
                     number(mine->second.second / limit, "%.2f"), "<= 1.0x", keptMet});
            // Unlike the kept target, this one is added for both dialogs. The ratio is taken to
            // the limit, blocks included, hence a target of 1.0x.
            if (checked)
                targets.push_back(
                    {name + "_peak", size, number(mine->second.first, "%.0f") + " B/row",
                     "kept + 1 block", number(peakLimit, "%.0f") + " B/row",
                     number(mine->second.first / peakLimit, "%.2f"), "<= 1.0x", peakMet});
        }
    }
}

void writeDocs(const std::string &path, const std::vector<TargetLine> &targets)
{
    // Both markers must stand in the file exactly as written here, since they are searched for
    // byte by byte.
    static const QByteArray begin = "<!-- orv-bench targets: begin -->";
    static const QByteArray end = "<!-- orv-bench targets: end -->";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("\nDocs: %s cannot be read\n", path.c_str());
        return;
    }
    // Read whole before the file is opened for writing, because that open empties it.
    const QByteArray text = file.readAll();
    file.close();
    const int from = text.indexOf(begin);
    const int to = text.indexOf(end);
    // One test covers three cases: a missing begin gives -1, a missing end gives a `to` of -1
    // below any valid `from`, and markers in the wrong order fail as well.
    if (from < 0 || to < from) {
        std::printf("\nDocs: %s holds no markers of the table\n", path.c_str());
        return;
    }
    // The leading line break ends the marker's line, so the table starts on a line of its own. The
    // last column, without a heading, holds the verdict.
    std::string table = "\n| case | N | measured | reference | reference measured | ratio | "
                        "target | |\n|---|---:|---:|---|---:|---:|---|---|\n";
    for (const TargetLine &line : targets) {
        table += "| `" + line.name + "` | " + std::to_string(line.size) + " | " + line.measure
            + " | " + line.reference + " | " + line.refMeasure + " | " + line.ratio + " | "
            + line.target + " | " + (line.met ? "met" : "**missed**") + " |\n";
    }
    table += "\n";
    // Both markers are kept, the first by the length added to `from` and the second because the
    // tail starts at `to`. Only the text between them is replaced, so the next run can find them
    // again.
    const QByteArray written =
        text.left(from + begin.size()) + QByteArray::fromStdString(table) + text.mid(to);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(written) < 0) {
        std::printf("\nDocs: %s cannot be written\n", path.c_str());
        return;
    }
    std::printf("\nDocs: the table of targets written to %s\n", path.c_str());
}

} // namespace OrvBench
