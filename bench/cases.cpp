// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "cases.h"

#include "benchcatalogue.h"
#include "dialogwindow.h"
#include "fixture.h"
#include "references.h"
#include "registration.h"
#include "timings.h"

#include <orv/orv_qt.h>

#include <host/standin/kast.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace OrvBench {

namespace {

// Opening the assign dialog on a catalogue whose one attribute has a text default of 1 MB,
// choosing it and pressing F2 on its row: cells and tool tips take only the start of a long
// text, and the editor holds the whole of it, which its line lays out at once (linear in the
// text: the target is that of a window that does not hang). Runs after every sized case, since
// it replaces the catalogue.
void longTextEdit(benchmark::State &state)
{
    fixture().use(0);
    Kast::AttributeSpec described;
    described.type = OrvQt::Text;
    described.name = QStringLiteral("fab_note");
    described.prompt = QStringLiteral("Fabrication note");
    described.group = QStringLiteral("Fabrication");
    described.textDefault = QString(1 << 20, QLatin1Char('a'));
    Kast::addAttribute(described);
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<Window> window(new Window(Kind::Feature));
        window->choose(1);
        window->chosen->setCurrentCell(0, 1);
        QTest::keyClick(window->chosen, Qt::Key_F2);
        settle();
        timings.add(secondsSince(timer));
        state.PauseTiming();
        if (!window->chosen->indexWidget(window->chosen->currentIndex()))
            state.SkipWithError("F2 opened no editor");
        window.reset();
        state.ResumeTiming();
    }
}

// Constructing a dialog (all lists and the upper table filled), showing and painting it, with
// no other window open; in the same process, after the opens before it.
void openDialog(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    fixture().release();
    Timings timings(state);
    int rows = 0;
    int round = 0;
    for (auto _ : state) {
        // the two take turns at going first, so that neither always finds the memory the
        // other has just given back
        const bool bareFirst = round++ % 2 == 1;
        state.PauseTiming();
        if (bareFirst) {
            QElapsedTimer bareTimer;
            bareTimer.start();
            std::unique_ptr<BareWindow> bare(new BareWindow(kind));
            timings.addReference(secondsSince(bareTimer));
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<Window> window(new Window(kind));
        timings.add(secondsSince(timer));
        rows = window->top->rowCount();
        state.PauseTiming();
        window.reset();
        if (!bareFirst) {
            QElapsedTimer bareTimer;
            bareTimer.start();
            std::unique_ptr<BareWindow> bare(new BareWindow(kind));
            timings.addReference(secondsSince(bareTimer));
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Typing the text one keystroke at a time; each keystroke filters and repaints.
void typeText(benchmark::State &state, Kind kind, int count, const QString &text)
{
    Window &window = fixture().window(kind, count);
    window.filterText->clear();
    settle();
    double worst = 0;
    double bareWorst = 0;
    Timings timings(state);
    for (auto _ : state) {
        timings.add(typeKeyByKey(window.filterText, text, worst));
        state.PauseTiming();
        if (window.filterText->text() != text)
            state.SkipWithError("the keystrokes did not reach the filter text");
        state.counters["shown_rows"] = window.shownRows();
        window.filterText->clear();
        settle();
        if (text == PlainText) {
            // the bare window's filter box, typed into the same way
            BareWindow &bare = fixture().bareWindow(kind, count);
            timings.addReference(typeKeyByKey(bare.filterText, text, bareWorst));
            bare.filterText->clear();
            settle();
        }
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1e3;
    if (bareWorst > 0)
        state.counters["ref_worst_ms"] = bareWorst * 1e3;
}

// The seconds `field` takes to clear once `text` was set into it, the setting untimed.
double clearAfter(QLineEdit *field, const QString &text)
{
    field->setText(text);
    settle();
    QElapsedTimer timer;
    timer.start();
    field->clear();
    settle();
    return secondsSince(timer);
}

// Clearing the typed text: every filtered row shows again. The bare window's filter box is
// cleared the same way in each iteration, the two taking turns at going first.
void clearText(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    BareWindow &bare = fixture().bareWindow(kind, count);
    int round = 0;
    Timings timings(state);
    for (auto _ : state) {
        const bool bareFirst = round++ % 2 == 1;
        if (bareFirst)
            timings.addReference(clearAfter(bare.filterText, PlainText));
        timings.add(clearAfter(window.filterText, PlainText));
        if (!bareFirst)
            timings.addReference(clearAfter(bare.filterText, PlainText));
    }
}

// Alternating between two entries of a list, each change a filter.
void changeSelection(benchmark::State &state, QComboBox *list, int first, int second)
{
    int round = 0;
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list->setCurrentIndex(round++ % 2 == 0 ? first : second);
        settle();
        timings.add(secondsSince(timer));
    }
    list->setCurrentIndex(second);
    settle();
}

void changeEntity(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    const int all = window.entities->count() - 1; // "All Entities"
    changeSelection(state, window.entities, window.entities->findData(int(OrvQt::FeatureEntity)),
                    all);
}

void changeGroup(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    changeSelection(state, window.groups, window.groups->findText(BenchCatalogue::someGroup()), 0);
}

// A long text pasted into the filter field at once: one filter of every row.
void pasteText(benchmark::State &state, Kind kind, int count, bool nonAscii, const QString &text)
{
    Window &window = fixture().window(kind, count, nonAscii);
    timePastes(state, window.filterText, text,
               [&] { state.counters["shown_rows"] = window.shownRows(); });
}

// Every upper row selected and added at once, or every chosen row removed at once; the other
// half of each round is not measured.
void addOrRemoveAll(benchmark::State &state, Kind kind, int count, bool remove)
{
    fixture().use(count);
    fixture().release();
    Window window(kind);
    BareWindow bare(kind);
    const int rows = window.top->rowCount();
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        if (remove) {
            state.PauseTiming();
            window.top->selectAll();
            window.add->click();
            settle();
            window.chosen->selectAll();
            state.ResumeTiming();
            timer.start();
            window.remove->click();
            settle();
            timings.add(secondsSince(timer));
            if (window.chosen->rowCount() != 0)
                state.SkipWithError("not every chosen row was removed");
        } else {
            window.top->selectAll();
            timer.start();
            window.add->click();
            settle();
            timings.add(secondsSince(timer));
            if (window.chosen->rowCount() != rows)
                state.SkipWithError("not every upper row was added");
            state.PauseTiming();
            window.chosen->selectAll();
            window.remove->click();
            settle();
            state.ResumeTiming();
        }
        state.PauseTiming();
        timings.addReference(bare.addOrRemoveAll(remove));
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// setDisplayUnits: a refill of the upper table.
void changeUnits(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    int round = 0;
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.dialog->setDisplayUnits(round++ % 2 == 0 ? 1 : -1);
        settle();
        timings.add(secondsSince(timer));
    }
    window.dialog->setDisplayUnits(-1);
    settle();
}

// One screen of rows of each table painted: data() for every visible cell.
void paintTables(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.top->viewport()->repaint();
        window.chosen->viewport()->repaint();
        timings.add(secondsSince(timer));
    }
}

void readFilters(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    const auto *dialog = static_cast<const OrvQt::AttributesFilterDialog *>(window.dialog.get());
    int filters = 0;
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QStringList list = dialog->getFiltersAsStringList();
        timings.add(secondsSince(timer));
        filters = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["filters"] = filters;
}

// A state of no chosen rows (`empty`) with the one row that `one` adds to it repeated `copies`
// times, as a hand-made or damaged settings value may hold it: the count of rows ends what
// the two share. Empty when `one` is not `empty` with one row more.
QByteArray repeatedState(const QByteArray &empty, const QByteArray &one, int copies)
{
    const int header = empty.size() - 4;
    if (header <= 0 || one.size() <= empty.size() || one.left(header) != empty.left(header))
        return QByteArray();
    const QByteArray row = one.mid(empty.size());
    QByteArray state = empty.left(header);
    const quint32 count = qToBigEndian(quint32(copies));
    state.append(reinterpret_cast<const char *>(&count), int(sizeof count));
    state.reserve(state.size() + copies * row.size());
    for (int i = 0; i < copies; ++i)
        state += row;
    return state;
}

// Restoring a state that repeats one attribute: the copies come back without a pass over the
// upper table for each (Assign Attributes holds an attribute once, and skips the others).
// Between iterations, restoring an empty choice clears them.
void restoreRepeats(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    fixture().release();
    Window window(kind);
    const QByteArray empty = window.saveState();
    window.choose(1);
    const QByteArray repeated = repeatedState(empty, window.saveState(), Repeats);
    if (repeated.isEmpty())
        state.SkipWithError("no state of one row to repeat");
    const int rows = kind == Kind::Filter ? Repeats : 1;
    Timings timings(state);
    for (auto _ : state) {
        window.restoreState(empty);
        settle();
        QElapsedTimer timer;
        timer.start();
        int skipped = -1;
        const bool read = window.restoreState(repeated, &skipped);
        settle();
        timings.add(secondsSince(timer));
        if (!read || skipped != Repeats - rows || window.chosen->rowCount() != rows)
            state.SkipWithError("the repeated rows did not come back");
    }
    state.counters["chosen_rows"] = window.chosen->rowCount();
}

// Times the restore of `saved` on the window `window` that the caller made with timing paused,
// then, with `window` gone, an open of the same dialog as the reference, and resumes timing.
// Answers whether the restore left `rows` chosen rows.
bool timeRestoreBesideOpen(Timings &timings, benchmark::State &state, Kind kind,
                           std::unique_ptr<Window> window, const QByteArray &saved, int rows)
{
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    const bool read = window->restoreState(saved);
    settle();
    timings.add(secondsSince(timer));
    state.PauseTiming();
    const bool restored = read && window->chosen->rowCount() == rows;
    window.reset();
    QElapsedTimer openTimer;
    openTimer.start();
    std::unique_ptr<Window> opened(new Window(kind));
    timings.addReference(secondsSince(openTimer));
    opened.reset();
    state.ResumeTiming();
    return restored;
}

// Restoring a state that chooses every attribute, on a dialog just opened, which holds none;
// in each iteration an open of the same dialog is timed too, with no other window open.
void restoreEveryRow(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    fixture().release();
    QByteArray every;
    int rows = 0;
    {
        Window window(kind);
        window.choose(window.top->rowCount());
        every = window.saveState();
        rows = window.chosen->rowCount();
    }
    Timings timings(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Window> window(new Window(kind));
        if (!timeRestoreBesideOpen(timings, state, kind, std::move(window), every, rows))
            state.SkipWithError("the chosen rows did not come back");
    }
    state.counters["chosen_rows"] = rows;
}

// Restoring a state of no chosen rows on a dialog that holds every attribute chosen; in each
// iteration an open of the same dialog is timed too, with no other window open.
void restoreEmptyOverEveryRow(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    fixture().release();
    Timings timings(state);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Window> window(new Window(kind));
        const QByteArray empty = window->saveState();
        window->choose(window->top->rowCount());
        rows = window->chosen->rowCount();
        if (!timeRestoreBesideOpen(timings, state, kind, std::move(window), empty, 0))
            state.SkipWithError("the chosen rows were not all removed");
    }
    state.counters["chosen_rows"] = rows;
}

// Restoring a state of three chosen rows on a dialog that shows the widest selection.
void restoreSmall(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    fixture().release();
    Window window(kind);
    window.choose(3);
    const QByteArray small = window.saveState();
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool read = window.restoreState(small);
        settle();
        timings.add(secondsSince(timer));
        if (!read || window.chosen->rowCount() != 3)
            state.SkipWithError("the chosen rows did not come back");
    }
}

} // namespace

void registerWindowCases(int size)
{
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        const std::string group = kindName(kind);
        addCase(group, "open", size, iterationsFor(size, 20), openDialog, kind, size);
        addCase(group, "keystroke_plain", size, iterationsFor(size, 30), typeText, kind, size,
                PlainText);
        addCase(group, "keystroke_wildcard", size, iterationsFor(size, 30), typeText, kind, size,
                WildcardText);
        addCase(group, "clear", size, iterationsFor(size, 20), clearText, kind, size);
        // Assign Attributes lists features alone
        if (kind == Kind::Filter)
            addCase(group, "entity", size, iterationsFor(size, 20), changeEntity, kind, size);
        addCase(group, "group", size, iterationsFor(size, 20), changeGroup, kind, size);
        addCase(group, "display_units", size, iterationsFor(size, 10), changeUnits, kind, size);
        addCase(group, "paint", size, iterationsFor(size, 50), paintTables, kind, size);
        // the filter strings are the filter dialog's alone
        if (kind == Kind::Filter)
            addCase(group, "filter_strings", size, iterationsFor(size, 50), readFilters, kind,
                    size);
        addCase(group, "restore_10000_repeats", size, iterationsFor(size, 10), restoreRepeats, kind,
                size);
        addCase(group, "restore_every_row", size, iterationsFor(size, 10), restoreEveryRow, kind,
                size);
        addCase(group, "restore_empty_over_every_row", size, iterationsFor(size, 10),
                restoreEmptyOverEveryRow, kind, size);
        addCase(group, "restore_small", size, iterationsFor(size, 20), restoreSmall, kind, size);
    }
}

void registerLargeCases(int size)
{
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        const std::string group = kindName(kind);
        addCase(group, "keystroke_plain", size, 2, typeText, kind, size, PlainText);
        addCase(group, "clear", size, 2, clearText, kind, size);
    }
}

void registerAddRemoveCases(int size)
{
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        const std::string group = kindName(kind);
        addCase(group, "add_all", size, iterationsFor(size, 10), addOrRemoveAll, kind, size, false);
        addCase(group, "remove_all", size, iterationsFor(size, 10), addOrRemoveAll, kind, size,
                true);
    }
}

void registerPasteCases(int size, bool nonAscii, const PastedText &text)
{
    for (const Kind kind : {Kind::Filter, Kind::Feature})
        addCase(kindName(kind), text.name + labelsName(nonAscii), size, iterationsFor(size, 10),
                pasteText, kind, size, nonAscii, text.text);
}

void registerLastCases()
{
    addCase(kindName(Kind::Feature), "open_and_edit_1MB_text", 1, 10, longTextEdit);
}

} // namespace OrvBench
