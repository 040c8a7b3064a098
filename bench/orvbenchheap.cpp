// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// orv-bench-heap: the heap of each dialog and of the bare window, opened once at each
// catalogue size, counted in a process of its own so that no timed run pays for counting.
// Prints "block <bytes>", what one condition block of the services holds, and per window
// "heap <case> <size> <rows> <peak> <kept>", the bytes per upper row while it opens (peak) and
// once it is open (kept); orv-bench reads them into its summary.

#include "benchsetup.h"
#include "dialogwindow.h"
#include "fixture.h"
#include "heapcounter.h"
#include "references.h"

#include <host/pim_lowlevel.h>

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace OrvBench;

namespace {

// The heap a window of `size` rows holds, per upper row, at its peak and once open.
template<typename AnyWindow>
void countWindow(const std::string &name, Kind kind, int size)
{
    HeapCounter::resetPeak();
    const std::size_t before = HeapCounter::live();
    std::unique_ptr<AnyWindow> window(new AnyWindow(kind));
    const int rows = qMax(1, window->top->rowCount());
    const std::size_t peak = HeapCounter::peak() - before;
    const std::size_t kept = HeapCounter::live() - before;
    std::printf("heap %s %d %d %.1f %.1f\n", name.c_str(), size, rows, double(peak) / rows,
                double(kept) / rows);
}

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    QApplication application(argc, argv);
    // a block's share of what the services hold, over as many blocks as the largest window has
    // rows: their bookkeeping grows in steps
    {
        std::vector<void *> blocks(size_t(*std::max_element(std::begin(Sizes), std::end(Sizes))));
        const std::size_t beforeBlocks = HeapCounter::live();
        for (void *&block : blocks)
            block = pim__mem_malloc(224, 1, "orv-bench", __LINE__);
        std::printf("block %.0f\n", double(HeapCounter::live() - beforeBlocks) / blocks.size());
        for (void *block : blocks)
            pim__mem_free(block, 1, "orv-bench", __LINE__);
    }
    for (const int size : Sizes) {
        fixture().use(size);
        for (const Kind kind : {Kind::Filter, Kind::Feature}) {
            countWindow<Window>(kindName(kind), kind, size);
            countWindow<BareWindow>("bare_" + rowsName(kind), kind, size);
        }
    }
    fixture().use(0);
    return 0;
}
