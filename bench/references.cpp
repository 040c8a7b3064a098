// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "references.h"

#include "fixture.h"
#include "registration.h"
#include "timings.h"

#include <orv/orv_qt.h>

#include <host/standin/kast.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

namespace OrvBench {

// --- windows --------------------------------------------------------------------------------

namespace {

// The value text an assign row shows for the attribute's default.
QString valueText(const OrvQt::AttributeDefinition &record)
{
    switch (record.type) {
    case OrvQt::Text:
        return record.text.textDefault ? QString::fromUtf8(record.text.textDefault) : QString();
    // The default is an index into the option names. One below 0 or at optionCount and beyond,
    // such as 3 of 3 options, shows an empty text instead of reading past the array.
    case OrvQt::Option:
        return record.option.optionDefault >= 0
                && record.option.optionDefault < record.option.optionCount
            ? QString::fromUtf8(record.option.optionNames[record.option.optionDefault])
            : QString();
    case OrvQt::Integer:
        return QString::number(record.integer.intDefault);
    case OrvQt::Float:
        return QString::number(double(record.floating.floatDefault), 'f', 3);
    default:
        return QString();
    }
}

} // namespace

// Lowers in QString, where accented letters are handled too, and only then encodes; the needle
// must go through the same two steps for holds() to match.
std::vector<QByteArray> lowered(const QStringList &labels)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(labels.size()));
    for (const QString &label : labels)
        bytes.push_back(label.toLower().toUtf8());
    return bytes;
}

// Compares bytes exactly, so both sides must be lowered already. An empty needle is held by every
// label, which is what shows all rows again when the filter is cleared.
bool holds(const QByteArray &label, const QByteArray &needle)
{
    return needle.isEmpty()
        || memmem(label.constData(), size_t(label.size()), needle.constData(),
                  size_t(needle.size()))
        != nullptr;
}

void WildcardProxy::setWildcard(const QRegExp &pattern)
{
    m_pattern = pattern;
    // Makes the proxy ask filterAcceptsRow() again for the source rows; storing the pattern alone
    // would leave the shown rows as they were.
    invalidateFilter();
}

bool WildcardProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, filterKeyColumn(), sourceParent);
    // indexIn() looks for a match anywhere in the text and gives -1 if there is none. The default
    // QRegExp matches at position 0, so it accepts every row.
    return m_pattern.indexIn(sourceModel()->data(index, filterRole()).toString()) != -1;
}

// The model takes ownership of the items. It is filled before the proxy and the view are attached,
// so neither has to follow the rows one by one.
ProxyReference::ProxyReference(const QStringList &labels) : model(labels.size(), 1)
{
    for (int row = 0; row < labels.size(); ++row)
        model.setItem(row, 0, new QStandardItem(labels.at(row)));
    proxy.setSourceModel(&model);
    view.setModel(&proxy);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    view.resize(WindowSize);
    view.show();
    settle();
}

void ProxyReference::filter(const QString &text)
{
    // Stars on both sides turn the text into a substring search, "ab" becoming "*ab*", while any *
    // or ? typed inside it still works as a wildcard. Empty text gives the default pattern, which
    // shows everything.
    proxy.setWildcard(text.isEmpty() ? QRegExp()
                                     : QRegExp(QLatin1Char('*') + text + QLatin1Char('*'),
                                               Qt::CaseInsensitive, QRegExp::Wildcard));
}

// Fills, shows and settles within the constructor, so timing the construction times the whole
// open. The widgets are children of the dialog, which deletes them.
BareWindow::BareWindow(Kind kind)
{
    auto *layout = new QVBoxLayout(&dialog);
    filterText = new QLineEdit(&dialog);
    top = new QTableWidget(0, 2, &dialog);
    chosen = new QTableWidget(0, 2, &dialog);
    layout->addWidget(filterText);
    layout->addWidget(top);
    layout->addWidget(chosen);
    fill(kind);
    QObject::connect(filterText, &QLineEdit::textChanged, &dialog,
                     [this](const QString &text) { filter(text); });
    dialog.resize(WindowSize);
    dialog.show();
    settle();
}

void BareWindow::fill(Kind kind)
{
    // Filter rows are the attributes of all entities, feature rows only those of the feature
    // entity, so the two kinds may differ in row count.
    const unsigned int mask = kind == Kind::Filter ? OrvQt::AllEntities : OrvQt::FeatureEntity;
    std::vector<const OrvQt::AttributeDefinition *> records;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // The cursor carries the position from call to call; a non-zero result or a null record ends
    // the walk. Records are gathered first so that the table gets its row count in one step.
    while (kast__atr_next(0, 1, mask, &cursor, &record) == 0 && record)
        records.push_back(record);
    const int rows = int(records.size());
    top->setRowCount(rows);
    {
        // Each setItem() would otherwise announce its own change to the view. The block's scope
        // must end before the emit below, which would be swallowed too.
        const QSignalBlocker quiet(top->model());
        for (int row = 0; row < rows; ++row) {
            const OrvQt::AttributeDefinition &r = *records[size_t(row)];
            // The name is read up to its terminator or the end of its array, whichever comes
            // first, so a name that fills the array is not overrun.
            top->setItem(row, 0,
                         new QTableWidgetItem(
                             QString::fromUtf8(r.name, int(qstrnlen(r.name, sizeof r.name)))));
            top->setItem(row, 1,
                         new QTableWidgetItem(kind == Kind::Feature ? valueText(r) : QString()));
        }
    }
    // One signal over both columns stands for all the blocked ones. An empty table has no last row
    // to name, so nothing is sent.
    if (rows > 0) {
        QAbstractItemModel *model = top->model();
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, 1));
    }
    // Empty labels tell filter() to lower them at its first use, keeping that cost out of the
    // open; the flags start at 0 because new rows are shown.
    labels.clear();
    hidden.assign(size_t(rows), 0);
}

void BareWindow::lowerLabels()
{
    labels.clear();
    labels.reserve(size_t(top->rowCount()));
    for (int row = 0; row < top->rowCount(); ++row)
        labels.push_back(top->item(row, 0)->text().toLower().toUtf8());
}

void BareWindow::filter(const QString &text)
{
    // The sizes differ after fill() unless the table is empty, so the first filter pays for the
    // lowering if lowerLabels() was not called before it.
    if (labels.size() != size_t(top->rowCount()))
        lowerLabels();
    const QByteArray needle = text.toLower().toUtf8();
    // Painting is held back until every row has its new state, so the change is painted together.
    top->setUpdatesEnabled(false);
    for (int row = 0; row < top->rowCount(); ++row)
        setHidden(row, !holds(labels[size_t(row)], needle));
    top->setUpdatesEnabled(true);
}

void BareWindow::setHidden(int row, bool hide)
{
    // Skips rows already in the wanted state, which spares the table's costly call. This works
    // only while the flags mirror the table, so rows of the upper table must be hidden and shown
    // through here.
    if (bool(hidden[size_t(row)]) == hide)
        return;
    hidden[size_t(row)] = hide;
    top->setRowHidden(row, hide);
}

// Takes every row not hidden, without reading the selection. It appends to the lower table, hides
// the rows above and records them in chosenFrom so that removeAll() can show them again.
void BareWindow::addShown()
{
    std::vector<int> rows;
    for (int row = 0; row < top->rowCount(); ++row) {
        if (!hidden[size_t(row)])
            rows.push_back(row);
    }
    const int first = chosen->rowCount();
    top->setUpdatesEnabled(false);
    // Grown once for all the new rows: with 2 rows there and 3 to add, it goes to 5 and the new
    // ones fill rows 2 to 4.
    chosen->setRowCount(first + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        // An item belongs to one table, and the upper row is only hidden, so the lower table gets
        // clones.
        for (int column = 0; column < 2; ++column)
            chosen->setItem(first + int(i), column, top->item(rows[i], column)->clone());
        setHidden(rows[i], true);
        chosenFrom.push_back(rows[i]);
    }
    top->setUpdatesEnabled(true);
}

void BareWindow::removeAll()
{
    top->setUpdatesEnabled(false);
    // Walks only the rows that were added; rows hidden by the filter alone are left hidden.
    for (const int row : chosenFrom)
        setHidden(row, false);
    top->setUpdatesEnabled(true);
    // The row last added becomes the current one. This reads chosenFrom, so it must come before
    // the clear.
    if (!chosenFrom.empty())
        top->setCurrentCell(chosenFrom.back(), 1);
    chosenFrom.clear();
    chosen->setRowCount(0);
}

// Times one direction and does the other untimed, so each call ends with the lower table empty and
// the added rows shown again, ready for the next. Making the selection is left out of the time as
// well.
double BareWindow::addOrRemoveAll(bool remove)
{
    QElapsedTimer timer;
    if (remove) {
        top->selectAll();
        addShown();
        settle();
        chosen->selectAll();
        timer.start();
        removeAll();
        settle();
        return secondsSince(timer);
    }
    top->selectAll();
    timer.start();
    addShown();
    settle();
    const double seconds = secondsSince(timer);
    removeAll();
    settle();
    return seconds;
}

// --- timed references -----------------------------------------------------------------------

namespace {

const char *const Group = "reference";

// The bare window opened: constructed, filled, shown and painted, with no other window open.
void bareOpen(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    // use() closes nothing when the size is already held, so the windows kept from earlier cases
    // are closed here.
    fixture().release();
    Timings timings(state);
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<BareWindow> window(new BareWindow(kind));
        // The time is taken before the row count is read and before the window is closed, so
        // neither is part of the open.
        timings.add(secondsSince(timer));
        rows = window->top->rowCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The bare window's filter box, typed into key by key.
void bareKeystroke(benchmark::State &state, Kind kind, int count, const QString &text)
{
    BareWindow &window = fixture().bareWindow(kind, count);
    // The window is shared between cases, so text left by an earlier one is removed before the
    // first key.
    window.filterText->clear();
    settle();
    double worst = 0;
    Timings timings(state);
    for (auto _ : state) {
        timings.add(typeKeyByKey(window.filterText, text, worst));
        state.PauseTiming();
        window.filterText->clear();
        settle();
        state.ResumeTiming();
    }
    // Seconds become milliseconds: 0.012 is reported as 12.
    state.counters["worst_ms"] = worst * 1e3;
}

// The bare window's filter box cleared after the text was typed: the hidden rows show again.
void bareClear(benchmark::State &state, Kind kind, int count)
{
    BareWindow &window = fixture().bareWindow(kind, count);
    Timings timings(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Typing and settling happen in the pause, so the timed part starts from a table already
        // filtered.
        window.filterText->setText(PlainText);
        settle();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        window.filterText->clear();
        settle();
        timings.add(secondsSince(timer));
    }
}

// A long text pasted into the bare window's filter box.
void barePaste(benchmark::State &state, Kind kind, int count, bool nonAscii, const QString &text)
{
    timePastes(state, fixture().bareWindow(kind, count, nonAscii).filterText, text);
}

// The bare window's Add of every row, or Remove of every chosen row, each from a selection of
// every row as the user makes it in the dialog.
void bareAddOrRemoveAll(benchmark::State &state, Kind kind, int count, bool remove)
{
    fixture().use(count);
    // A window of its own, not the fixture's, so that the selection and current cell it leaves do
    // not reach later cases.
    BareWindow window(kind);
    Timings timings(state);
    for (auto _ : state) {
        state.PauseTiming();
        // The call takes its own time for the part that counts, so the benchmark's clock is paused
        // around all of it.
        const double seconds = window.addOrRemoveAll(remove);
        state.ResumeTiming();
        timings.add(seconds);
    }
}

// Times a search of each typed prefix of `text` over `labels`, per keystroke: `typedAs` turns a
// prefix into what `holds(label, typed)` looks for.
template<typename Labels, typename TypedAs, typename Holds>
void timeTypedPrefixes(benchmark::State &state, const QString &text, const Labels &labels,
                       TypedAs typedAs, Holds holds)
{
    int found = 0;
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Starts at one letter, as the first key does: "abc" is searched as "a", "ab" and "abc",
        // and the total is divided by 3. Turning the prefix into its search form is part of each
        // keystroke's time.
        for (int k = 1; k <= text.size(); ++k) {
            const auto typed = typedAs(text.left(k));
            // Reset per prefix, so the reported count is that of the whole text.
            found = 0;
            for (const auto &label : labels)
                found += holds(label, typed) ? 1 : 0;
        }
        timings.add(secondsSince(timer) / text.size());
        // Marks the count as used, so the compiler cannot drop the search.
        benchmark::DoNotOptimize(found);
    }
    state.counters["shown_rows"] = found;
}

// A byte search of each typed prefix, lowered, over the labels lowered once.
void byteFloor(benchmark::State &state, int count, const QString &text)
{
    fixture().use(count);
    // Lowered before the timing starts, so the floor measures the search alone.
    const std::vector<QByteArray> labels = lowered(fixture().labels);
    timeTypedPrefixes(
        state, text, labels, [](const QString &prefix) { return prefix.toLower().toUtf8(); },
        [](const QByteArray &label, const QByteArray &typed) { return holds(label, typed); });
}

// QString::contains ignoring case, of each typed prefix over the labels.
void containsFloor(benchmark::State &state, int count, const QString &text)
{
    fixture().use(count);
    timeTypedPrefixes(
        state, text, fixture().labels, [](const QString &prefix) { return prefix; },
        [](const QString &label, const QString &typed) {
            return label.contains(typed, Qt::CaseInsensitive);
        });
}

// Sets each prefix on the proxy directly instead of sending keys, and times the filter together
// with the settling that follows. The mean per prefix is the case's time, and the slowest single
// prefix over all iterations goes into worst_ms.
void proxyReference(benchmark::State &state, int count, const QString &text)
{
    ProxyReference &reference = fixture().proxyReference(count);
    double worst = 0;
    Timings timings(state);
    for (auto _ : state) {
        double total = 0;
        for (int k = 1; k <= text.size(); ++k) {
            QElapsedTimer timer;
            timer.start();
            reference.filter(text.left(k));
            settle();
            const double seconds = secondsSince(timer);
            total += seconds;
            worst = qMax(worst, seconds);
        }
        timings.add(total / text.size());
        state.PauseTiming();
        // Read before the filter is cleared below, while the proxy still shows only the matches of
        // the whole text.
        state.counters["shown_rows"] = reference.proxy.rowCount();
        reference.filter(QString());
        settle();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1e3;
}

} // namespace

void registerWindowReferences(int size)
{
    // the slowest reference runs once at the largest size
    const int proxyIterations = size >= 100000 ? 1 : iterationsFor(size, 10);
    addCase(Group, "floor_bytes_plain", size, iterationsFor(size, 50), byteFloor, size, PlainText);
    addCase(Group, "floor_contains_plain", size, iterationsFor(size, 50), containsFloor, size,
            PlainText);
    // contains() takes the text literally, so any wildcard sign in it is searched for as a plain
    // character.
    addCase(Group, "floor_contains_wildcard", size, iterationsFor(size, 50), containsFloor, size,
            WildcardText);
    addCase(Group, "proxy_plain", size, proxyIterations, proxyReference, size, PlainText);
    addCase(Group, "proxy_wildcard", size, proxyIterations, proxyReference, size, WildcardText);
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        addCase(Group, "bare_open_" + rowsName(kind), size, iterationsFor(size, 10), bareOpen, kind,
                size);
        addCase(Group, "bare_keystroke_" + rowsName(kind), size, iterationsFor(size, 30),
                bareKeystroke, kind, size, PlainText);
        addCase(Group, "bare_clear_" + rowsName(kind), size, iterationsFor(size, 20), bareClear,
                kind, size);
    }
}

// Two iterations each, without the proxy, the contains floor and the bare open, which are
// registered only through registerWindowReferences().
void registerLargeReferences(int size)
{
    addCase(Group, "floor_bytes_plain", size, 2, byteFloor, size, PlainText);
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        addCase(Group, "bare_keystroke_" + rowsName(kind), size, 2, bareKeystroke, kind, size,
                PlainText);
        addCase(Group, "bare_clear_" + rowsName(kind), size, 2, bareClear, kind, size);
    }
}

void registerAddRemoveReferences(int size)
{
    for (const Kind kind : {Kind::Filter, Kind::Feature}) {
        // The last argument is `remove`: false times adding, true, in the case below, times
        // removing.
        addCase(Group, "bare_add_all_" + rowsName(kind), size, iterationsFor(size, 10),
                bareAddOrRemoveAll, kind, size, false);
        addCase(Group, "bare_remove_all_" + rowsName(kind), size, iterationsFor(size, 10),
                bareAddOrRemoveAll, kind, size, true);
    }
}

void registerPasteReferences(int size, bool nonAscii, const PastedText &text)
{
    // Pastes are measured on the filter rows only. nonAscii goes both into the case's name and to
    // the fixture, which refills the catalogue when it changes.
    addCase(Group, "bare_" + text.name + labelsName(nonAscii), size, iterationsFor(size, 10),
            barePaste, Kind::Filter, size, nonAscii, text.text);
}

} // namespace OrvBench
