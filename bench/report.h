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

// Every registered case that ran, in the order they ran: its time, its reference, the ratio,
// each target and whether it was met, and its growth from 10,000 to 100,000 attributes.
void printSummary(const std::map<std::string, Result> &results);

// The heap each upper row costs, counted by `program` (run beside this one) in a process of its
// own; nothing where ORVBENCH_NO_HEAP is set.
void printHeap(const char *program);

} // namespace OrvBench
