// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The cases of the run, in the order they run: each registered with Google Benchmark under
// "group/name/size" and kept for the summary.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace OrvBench {

struct CaseInfo
{
    std::string group; // "filter_dialog", "feature_dialog" or "reference"
    std::string name;  // the case within its group
    int size;
};

// The registered cases, in the order they run.
const std::vector<CaseInfo> &registeredCases();

// The name Google Benchmark runs a case under, and the summary finds its result by.
std::string caseKey(const std::string &group, const std::string &name, int size);

// Iterations: enough for a stable mean at 1,000 rows, few for the slow large cases.
int iterationsFor(int size, int atThousand);

namespace Detail {
void keep(const CaseInfo &info);
}

// Registers `function` with `args` as the case group/name at `size`, timed by the case itself.
template<typename Function, typename... Args>
void addCase(const std::string &group, const std::string &name, int size, int iterations,
             Function function, Args... args)
{
    benchmark::RegisterBenchmark(caseKey(group, name, size).c_str(), function, args...)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    Detail::keep({group, name, size});
}

} // namespace OrvBench
