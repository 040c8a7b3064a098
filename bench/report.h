// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the run reports after Google Benchmark's own lines: a summary of every case beside its
// reference and targets, and the heap each window's rows cost.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvBench {

// One case's time in ms (the median of its iterations) and its counters.
struct Result
{
    double ms = 0;
    std::map<std::string, double> counters;
};

// Shows the runs as Google Benchmark would and keeps them for the summary.
class KeepingReporter : public benchmark::BenchmarkReporter
{
public:
    // Takes `display` over.
    explicit KeepingReporter(benchmark::BenchmarkReporter *display);

    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    std::map<std::string, Result> results; // by the name the case ran under

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
};

// One target checked in the run: the case, its measure, the reference it is held to and how.
struct TargetLine
{
    std::string name; // "group/case"
    int size = 0;
    std::string measure;   // the case's figure, with its unit
    std::string reference; // the reference, or the kind of limit
    std::string refMeasure;
    std::string ratio; // empty for a limit of its own
    std::string target;
    bool met = false;
};

// Every registered case that ran, in the order they ran: its time, its reference, the ratio,
// each target and whether it was met, and its growth from 10,000 to 100,000 attributes.
// Answers the targets it checked, growth aside.
std::vector<TargetLine> printSummary(const std::map<std::string, Result> &results);

// The heap each upper row costs, counted by `program` (run beside this one) in a process of its
// own, its targets added to `targets`; nothing where ORVBENCH_NO_HEAP is set.
void printHeap(const char *program, std::vector<TargetLine> &targets);

// Writes `targets` as a markdown table between the markers of the file at `path` (see
// docs/speed.md), keeping the rest of the file; says so on failure.
void writeDocs(const std::string &path, const std::vector<TargetLine> &targets);

} // namespace OrvBench
