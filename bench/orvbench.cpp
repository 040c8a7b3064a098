// orv-bench: both dialogs over generated catalogues of 1,000, 10,000 and 100,000 attributes,
// shown in the offscreen platform (names in ASCII, and with accented letters for the pasted
// texts), beside references over the same labels: a bare Qt window (a QLineEdit and a
// two-column QTableWidget of plain items holding the same texts, decoded from UTF-8 as it is
// filled, whose filter hides rows with setRowHidden), a QSortFilterProxyModel in a shown
// QTableView filtered by the same wildcard pattern, and a case-insensitive QString::contains
// alone (the floor). After the runs a summary gives every case's time, its reference, the
// ratio and the target, its growth from 10,000 to 100,000 attributes, and the heap each row
// costs, counted in a run of its own (orv-bench-heap) so that no timed run pays for counting.
//
// This file sets the order of the run and reports; the dialogs' cases are in cases.cpp, the
// references and their cases in references.cpp, what each case is held to in targets.cpp, and
// the summary in report.cpp.
//
// Run through `./dev bench`; Google Benchmark's flags apply, e.g. --benchmark_filter=/10000/.

#include "benchsetup.h"
#include "cases.h"
#include "fixture.h"
#include "references.h"
#include "report.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace OrvBench;

namespace {

// The order of the run. At each size the references come first, then the dialogs' cases that
// are held to them; from 10,000 attributes on, adding and removing every row and pasting, the
// pastes over ASCII labels before those over accented ones, so that the catalogue changes
// once per size. The cases that replace the catalogue run last.
void registerCases()
{
    for (const int size : Sizes) {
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
    registerLastCases();
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    registerCases();

    KeepingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fixture().use(0);
    printSummary(reporter.results);
    printHeap("orv-bench-heap");
    benchmark::Shutdown();
    return 0;
}
