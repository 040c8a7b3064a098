// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// orv-bench: both dialogs over generated catalogues of 1,000, 10,000, 100,000 and (a few cases)
// 1,000,000 attributes, shown in the offscreen platform (names in ASCII, and with accented
// letters for the pasted texts), beside references over the same labels: a bare Qt window (a
// QLineEdit and a two-column QTableWidget of plain items holding the same texts, decoded from
// UTF-8 and filled with the model's signals blocked, whose filter searches the labels lowered
// once as bytes and shows or hides only the rows that change), a QSortFilterProxyModel in a
// shown QTableView filtered by the same wildcard pattern, and two floors: a byte search over
// the lowered labels and a case-insensitive QString::contains. The first open of each window
// is timed in a fresh process of its own (firstopen.cpp), beside the opens in this one. After
// the runs a summary gives every case's time, its reference, the ratio and the target, its
// growth from 10,000 to 100,000 attributes, and the heap each row costs, counted in a run of
// its own (orv-bench-heap) so that no timed run pays for counting.
//
// This file sets the order of the run and reports; the dialogs' cases are in cases.cpp, the
// references and their cases in references.cpp, what each case is held to in targets.cpp, and
// the summary in report.cpp.
//
// Run through `./dev bench`; Google Benchmark's flags apply, e.g. --benchmark_filter=/10000/.
// --write-docs=<file> writes the table of targets between its markers in <file>
// (`./dev bench --write-docs` names docs/speed.md).

#include "benchsetup.h"
#include "cases.h"
#include "firstopen.h"
#include "fixture.h"
#include "references.h"
#include "report.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstring>
#include <string>

using namespace OrvBench;

namespace {

// The order of the run. At each size the references come first, then the dialogs' cases that
// are held to them; from 10,000 attributes on, adding and removing every row and pasting, the
// pastes over ASCII labels before those over accented ones, so that the catalogue changes
// once per size. The cases that replace the catalogue run last.
void registerCases()
{
    for (const int size : Sizes) {
        registerFirstOpenCases(size);
        registerWindowReferences(size);
        registerWindowCases(size);
        if (size < 10000)
            continue;
        registerAddRemoveReferences(size);
        registerAddRemoveCases(size);
        for (const bool nonAscii : {false, true}) {
            for (const PastedText &text : pastedTexts()) {
                registerPasteReferences(size, nonAscii, text);
                registerPasteCases(size, nonAscii, text);
            }
        }
    }
    registerFirstOpenCases(LargeSize);
    registerLargeReferences(LargeSize);
    registerLargeCases(LargeSize);
    registerLastCases();
}

// Takes the option `name` (ending in '=') out of the arguments; answers its value, if given.
std::string takeOption(int &argc, char **argv, const char *name)
{
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, std::strlen(name)) == 0)
            value = argv[i] + std::strlen(name);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    const std::string firstOpen = takeOption(argc, argv, FirstOpenOption);
    const std::string docs = takeOption(argc, argv, "--write-docs=");
    if (!firstOpen.empty()) {
        QApplication application(argc, argv);
        return runFirstOpen(QString::fromStdString(firstOpen));
    }
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    registerCases();

    KeepingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fixture().use(0);
    std::vector<TargetLine> targets = printSummary(reporter.results);
    printHeap("orv-bench-heap", targets);
    if (!docs.empty())
        writeDocs(docs, targets);
    benchmark::Shutdown();
    return 0;
}
