// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// How a case times what it does: the event loop run as between keystrokes, the seconds of each
// iteration kept for their median, and the typing and pasting that the cases and the
// references share.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;

namespace OrvBench {

// Lets the views lay out and paint what the last call changed, as the event loop would
// before the next keystroke.
void settle();

double secondsSince(const QElapsedTimer &timer);

// The measured time of each iteration, handed to Google Benchmark and kept for the median,
// which the summary uses: on a shared machine one slow iteration would move a mean.
// A case whose target is a ratio to a reference also times the reference in each of its
// iterations, right after its own run (addReference): both then meet the same load of a shared
// machine, which a reference run minutes apart does not.
class Timings
{
public:
    explicit Timings(benchmark::State &state);
    ~Timings();

    void add(double seconds);
    void addReference(double seconds);

private:
    benchmark::State &m_state;
    std::vector<double> m_seconds;
    std::vector<double> m_reference;
};

// Types `text` into `field` one key at a time, each keystroke's events delivered before the
// next; answers the mean seconds of a keystroke and raises `worst` to the slowest one.
double typeKeyByKey(QLineEdit *field, const QString &text, double &worst);

// Times `text` set into `field` at once, each time from an empty field; `afterEach`, if any,
// runs untimed after each paste, before the field is cleared.
void timePastes(benchmark::State &state, QLineEdit *field, const QString &text,
                const std::function<void()> &afterEach = {});

} // namespace OrvBench
