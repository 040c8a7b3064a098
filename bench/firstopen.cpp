// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "firstopen.h"

#include "benchcatalogue.h"
#include "dialogwindow.h"
#include "references.h"
#include "registration.h"
#include "timings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace OrvBench {

namespace {

// The seconds of the first open of the window `windowAndSize` names, timed in a child; -1 if it did
// not say.
double firstOpenInChild(const std::string &windowAndSize)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(FirstOpenOption) + QString::fromStdString(windowAndSize)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 2 || fields.at(0) != "first_open_ms")
        return -1;
    return fields.at(1).toDouble() / 1e3;
}

void firstOpen(benchmark::State &state, Kind kind, int count)
{
    const std::string size = std::to_string(count);
    const std::string mine = std::string(kindName(kind)) + "/" + size;
    const std::string bare = "bare_" + rowsName(kind) + "/" + size;
    int round = 0;
    Timings timings(state);
    for (auto _ : state) {
        // the two take turns at going first, so that neither always meets the page cache or
        // the machine's load the other has just left
        const bool bareFirst = round++ % 2 == 1;
        const double bareBefore = bareFirst ? firstOpenInChild(bare) : 0;
        const double seconds = firstOpenInChild(mine);
        const double bareSeconds = bareFirst ? bareBefore : firstOpenInChild(bare);
        if (seconds < 0 || bareSeconds < 0) {
            state.SkipWithError("a child did not time its first open");
            return;
        }
        timings.add(seconds);
        timings.addReference(bareSeconds);
    }
}

} // namespace

int runFirstOpen(const QString &windowAndSize)
{
    const QStringList parts = windowAndSize.split(QLatin1Char('/'));
    bool sized = false;
    const int size = parts.size() == 2 ? parts.at(1).toInt(&sized) : 0;
    const QString window = parts.value(0);
    const bool bare = window.startsWith(QLatin1String("bare_"));
    const Kind kind =
        window == QLatin1String(kindName(Kind::Feature)) || window == QLatin1String("bare_feature")
        ? Kind::Feature
        : Kind::Filter;
    const bool known = window == QLatin1String(kindName(kind))
        || window == QString::fromStdString("bare_" + rowsName(kind));
    if (!sized || !known) {
        std::fprintf(stderr, "orv-bench: no window %s to open first\n", qPrintable(windowAndSize));
        return 2;
    }
    BenchCatalogue::fill(size);
    QElapsedTimer timer;
    timer.start();
    // the window stays open: closing it is no part of the open, and the process ends here
    if (bare)
        new BareWindow(kind);
    else
        new Window(kind);
    std::printf("first_open_ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    std::_Exit(0);
}

void registerFirstOpenCases(int size)
{
    const int iterations = size >= 1000000 ? 3 : 5;
    for (const Kind kind : {Kind::Filter, Kind::Feature})
        addCase(kindName(kind), "first_open", size, iterations, firstOpen, kind, size);
}

} // namespace OrvBench
