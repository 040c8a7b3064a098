// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "timings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace OrvBench {

namespace {

// Sorts the caller's values in place and needs at least one. Of 1, 2, 3 and 4 it answers 2.5, the
// mean of the middle two.
double median(std::vector<double> &values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

void settle()
{
    // The second pass gives work queued while handling the first its turn within the timed span.
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

double secondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

Timings::Timings(benchmark::State &state) : m_state(state)
{
}

Timings::~Timings()
{
    // Written on destruction, so a Timings must go out of scope before its benchmark function
    // returns.
    if (!m_seconds.empty())
        m_state.counters["median_ms"] = median(m_seconds) * 1e3;
    if (!m_reference.empty())
        m_state.counters["ref_median_ms"] = median(m_reference) * 1e3;
}

void Timings::add(double seconds)
{
    // With manual timing the library needs one such call per iteration; reference times are kept
    // apart and do not count towards it.
    m_state.SetIterationTime(seconds);
    m_seconds.push_back(seconds);
}

void Timings::addReference(double seconds)
{
    m_reference.push_back(seconds);
}

double typeKeyByKey(QLineEdit *field, const QString &text, double &worst)
{
    double total = 0;
    for (const QChar c : text) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, c.toLatin1());
        settle();
        const double seconds = secondsSince(timer);
        total += seconds;
        // Raised but never reset here, so one variable passed to several calls collects the worst
        // of them all.
        worst = qMax(worst, seconds);
    }
    // A mean per character, so `text` must not be empty.
    return total / text.size();
}

void timePastes(benchmark::State &state, QLineEdit *field, const QString &text,
                const std::function<void()> &afterEach)
{
    // Done before the loop so that the first paste also starts from an empty field.
    field->clear();
    settle();
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        field->setText(text);
        settle();
        timings.add(secondsSince(timer));
        state.PauseTiming();
        // Runs outside the measured span while the text is still in the field; it may be an empty
        // function.
        if (afterEach)
            afterEach();
        field->clear();
        settle();
        state.ResumeTiming();
    }
}

} // namespace OrvBench
