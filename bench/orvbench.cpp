// orv-bench: both dialogs over generated catalogues of 1,000, 10,000 and 100,000 attributes,
// shown in the offscreen platform (names in ASCII, and with accented letters for the pasted
// texts), beside two references over the same labels: a
// QSortFilterProxyModel in a shown QTableView filtered by the same wildcard pattern (what a
// Qt developer would write instead), and a case-insensitive QString::contains (the floor).
// After the runs a summary gives every case's time, its ratios to both references, its growth
// from 10,000 to 100,000 attributes and the heap each attribute row costs.
//
// Run through `./dev bench`; Google Benchmark's flags apply, e.g. --benchmark_filter=/10000/.

#include "benchcatalogue.h"
#include "heapcounter.h"

#include <orv/orv_qt.h>

#include <host/AttributesSelectionDialog.h>
#include <host/standin/kast.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int Sizes[] = {1000, 10000, 100000};
const QSize WindowSize(1000, 800);
// what the user types: a plain text, and one with a wildcard
const QString PlainText = QStringLiteral("drill");
const QString WildcardText = QStringLiteral("pad*dia");
// chosen rows of the persistent dialogs
const int FilterChosen = 1000;
const int FeatureChosen = 10;
// copies of one attribute in the restored state of the repeats case
const int Repeats = 10000;
// a text pasted into the filter field: the longest a line edit takes, with and without wildcards
const int PastedLength = 32767;

QString pasted(const QString &piece)
{
    return piece.repeated(PastedLength / piece.size() + 1).left(PastedLength);
}

enum class Kind { Filter, Feature };

const char *kindName(Kind kind)
{
    return kind == Kind::Filter ? "filter_dialog" : "feature_dialog";
}

// Lets the views lay out and paint what the last call changed, as the event loop would
// before the next keystroke.
void settle()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

double secondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The measured time of each iteration, handed to Google Benchmark and kept for the median,
// which the summary uses: on a shared machine one slow iteration would move a mean.
class Timings
{
public:
    explicit Timings(benchmark::State &state) : m_state(state) {}
    ~Timings()
    {
        if (m_seconds.empty())
            return;
        std::sort(m_seconds.begin(), m_seconds.end());
        const std::size_t middle = m_seconds.size() / 2;
        const double median = m_seconds.size() % 2 ? m_seconds[middle]
                                                    : (m_seconds[middle - 1] + m_seconds[middle]) / 2;
        m_state.counters["median_ms"] = median * 1e3;
    }

    void add(double seconds)
    {
        m_state.SetIterationTime(seconds);
        m_seconds.push_back(seconds);
    }

private:
    benchmark::State &m_state;
    std::vector<double> m_seconds;
};

// One dialog, constructed on the catalogue, shown and painted, with its widgets found by name.
struct Window
{
    std::unique_ptr<AttributesSelectionDialog> dialog;
    QComboBox *entities = nullptr;
    QComboBox *groups = nullptr;
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr;
    QTableWidget *chosen = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;

    explicit Window(Kind kind)
    {
        if (kind == Kind::Filter)
            dialog.reset(new OrvQt::AttributesFilterDialog(0));
        else
            dialog.reset(new OrvQt::FeatureAttributesDialog(0));
        entities = dialog->findChild<QComboBox *>(QStringLiteral("entityList"));
        groups = dialog->findChild<QComboBox *>(QStringLiteral("groupList"));
        filterText = dialog->findChild<QLineEdit *>(QStringLiteral("filterText"));
        top = dialog->findChild<QTableWidget *>(QStringLiteral("topTable"));
        chosen = dialog->findChild<QTableWidget *>(QStringLiteral("chosenTable"));
        add = dialog->findChild<QPushButton *>(QStringLiteral("addButton"));
        remove = dialog->findChild<QPushButton *>(QStringLiteral("removeButton"));
        dialog->resize(WindowSize);
        dialog->show();
        settle();
    }

    // Chooses `count` rows spread over the upper table, through the add button.
    void choose(int count)
    {
        const int rows = top->rowCount();
        count = qMin(count, rows);
        if (count <= 0)
            return;
        QItemSelection selection;
        const QAbstractItemModel *model = top->model();
        for (int i = 0; i < count; ++i) {
            const int row = int(qint64(i) * rows / count);
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        }
        top->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        add->click();
        settle();
    }

    int shownRows() const
    {
        int shown = 0;
        for (int row = 0; row < top->rowCount(); ++row)
            shown += top->isRowHidden(row) ? 0 : 1;
        return shown;
    }
};

// A proxy filtered by the wildcard QRegExp, as QSortFilterProxyModel::setFilterRegExp filters
// on Qt 5: Qt 6's proxy takes only a QRegularExpression, whose wildcard rule is another one.
class WildcardProxy : public QSortFilterProxyModel
{
public:
    void setWildcard(const QRegExp &pattern)
    {
        m_pattern = pattern;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        const QModelIndex index = sourceModel()->index(sourceRow, filterKeyColumn(), sourceParent);
        return m_pattern.indexIn(sourceModel()->data(index, filterRole()).toString()) != -1;
    }

private:
    QRegExp m_pattern;
};

// The references' labels: a model of the same names in a shown view behind a proxy.
struct ProxyReference
{
    QStandardItemModel model;
    WildcardProxy proxy;
    QTableView view;

    explicit ProxyReference(const QStringList &labels)
        : model(labels.size(), 1)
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

    void filter(const QString &text)
    {
        proxy.setWildcard(text.isEmpty() ? QRegExp()
                                         : QRegExp(QLatin1Char('*') + text + QLatin1Char('*'),
                                                   Qt::CaseInsensitive, QRegExp::Wildcard));
    }
};

// What the cases of one catalogue size share; rebuilt when the size changes.
struct Fixture
{
    int size = 0;
    bool nonAscii = false;
    QStringList labels;
    std::unique_ptr<Window> windows[2];
    std::unique_ptr<ProxyReference> proxy;

    void use(int count, bool accented = false)
    {
        if (size == count && nonAscii == accented)
            return;
        windows[0].reset();
        windows[1].reset();
        proxy.reset();
        BenchCatalogue::fill(count, accented);
        labels = BenchCatalogue::names(count, accented);
        size = count;
        nonAscii = accented;
    }

    Window &window(Kind kind, int count, bool accented = false)
    {
        use(count, accented);
        std::unique_ptr<Window> &window = windows[kind == Kind::Filter ? 0 : 1];
        if (!window) {
            window.reset(new Window(kind));
            window->choose(kind == Kind::Filter ? FilterChosen : FeatureChosen);
        }
        return *window;
    }

    ProxyReference &proxyReference(int count)
    {
        use(count);
        if (!proxy)
            proxy.reset(new ProxyReference(labels));
        return *proxy;
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// --- dialog cases ---------------------------------------------------------------------------

// Opening the assign dialog on a catalogue whose one attribute has a text default of 1 MB,
// choosing it and pressing F2 on its row: cells, tool tips and the editor take only the start
// of a long text. Runs after every sized case, since it replaces the catalogue.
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

// Constructing a dialog (all lists and the upper table filled), showing and painting it.
void openDialog(benchmark::State &state, Kind kind, int count)
{
    fixture().use(count);
    double peakPerRow = 0;
    double retainedPerRow = 0;
    Timings timings(state);
    for (auto _ : state) {
        HeapCounter::resetPeak();
        const std::size_t before = HeapCounter::live();
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<Window> window(new Window(kind));
        timings.add(secondsSince(timer));
        const int rows = qMax(1, window->top->rowCount());
        peakPerRow = qMax(peakPerRow, double(HeapCounter::peak() - before) / rows);
        retainedPerRow = qMax(retainedPerRow, double(HeapCounter::live() - before) / rows);
        state.counters["rows"] = rows;
        window.reset();
    }
    state.counters["peak_B/row"] = peakPerRow;
    state.counters["kept_B/row"] = retainedPerRow;
}

// Typing the text one keystroke at a time; each keystroke filters and repaints.
void typeText(benchmark::State &state, Kind kind, int count, const QString &text)
{
    Window &window = fixture().window(kind, count);
    window.filterText->clear();
    settle();
    double worst = 0;
    Timings timings(state);
    for (auto _ : state) {
        double total = 0;
        for (const QChar c : text) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(window.filterText, c.toLatin1());
            settle();
            const double seconds = secondsSince(timer);
            total += seconds;
            worst = qMax(worst, seconds);
        }
        timings.add(total / text.size());
        state.PauseTiming();
        if (window.filterText->text() != text)
            state.SkipWithError("the keystrokes did not reach the filter text");
        state.counters["shown_rows"] = window.shownRows();
        window.filterText->clear();
        settle();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// Clearing the typed text: every filtered row shows again.
void clearText(benchmark::State &state, Kind kind, int count)
{
    Window &window = fixture().window(kind, count);
    Timings timings(state);
    for (auto _ : state) {
        state.PauseTiming();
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
    changeSelection(state, window.entities, window.entities->findData(int(OrvQt::FeatureEntity)), all);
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
    window.filterText->clear();
    settle();
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window.filterText->setText(text);
        settle();
        timings.add(secondsSince(timer));
        state.PauseTiming();
        state.counters["shown_rows"] = window.shownRows();
        window.filterText->clear();
        settle();
        state.ResumeTiming();
    }
}

// Assign Attributes: every upper row selected and added at once, or every chosen row removed
// at once; the other half of each round is not measured.
void addOrRemoveAll(benchmark::State &state, int count, bool remove)
{
    fixture().use(count);
    Window window(Kind::Feature);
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

// The state of the dialog's one chosen row, that row repeated `copies` times, as a hand-made
// or damaged settings value may hold it. Empty when the row is not the last of the state.
QByteArray repeatedState(const OrvQt::AttributesFilterDialog &dialog, const QTableWidget &chosen, int copies)
{
    const QByteArray saved = dialog.saveState();
    const QByteArray name = chosen.item(0, 1)->data(OrvQt::AttrNameRole).toString().toUtf8();
    const int rowBytes = 4 + name.size() + 4 + 1; // name, type, no condition
    if (chosen.rowCount() != 1 || saved.size() < rowBytes + 4 || saved.mid(saved.size() - rowBytes + 4, name.size()) != name)
        return QByteArray();
    QByteArray state = saved.left(saved.size() - rowBytes - 4);
    const quint32 count = qToBigEndian(quint32(copies));
    state.append(reinterpret_cast<const char *>(&count), int(sizeof count));
    const QByteArray row = saved.right(rowBytes);
    state.reserve(state.size() + copies * rowBytes);
    for (int i = 0; i < copies; ++i)
        state += row;
    return state;
}

// Restoring a filter state that repeats one attribute: the copies come back without a pass
// over the upper table for each. Between iterations, restoring an empty choice clears them.
void restoreRepeats(benchmark::State &state, int count)
{
    fixture().use(count);
    Window window(Kind::Filter);
    auto *dialog = static_cast<OrvQt::AttributesFilterDialog *>(window.dialog.get());
    const QByteArray empty = dialog->saveState();
    window.choose(1);
    const QByteArray repeated = repeatedState(*dialog, *window.chosen, Repeats);
    if (repeated.isEmpty())
        state.SkipWithError("no state of one row to repeat");
    Timings timings(state);
    for (auto _ : state) {
        dialog->restoreState(empty);
        settle();
        QElapsedTimer timer;
        timer.start();
        int skipped = -1;
        const bool read = dialog->restoreState(repeated, &skipped);
        settle();
        timings.add(secondsSince(timer));
        if (!read || skipped != 0 || window.chosen->rowCount() != Repeats)
            state.SkipWithError("the repeated rows did not come back");
    }
    state.counters["chosen_rows"] = window.chosen->rowCount();
}

// --- references -----------------------------------------------------------------------------

void floorReference(benchmark::State &state, int count, const QString &text)
{
    fixture().use(count);
    const QStringList &labels = fixture().labels;
    int found = 0;
    Timings timings(state);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int k = 1; k <= text.size(); ++k) {
            const QString typed = text.left(k);
            found = 0;
            for (const QString &label : labels)
                found += label.contains(typed, Qt::CaseInsensitive) ? 1 : 0;
        }
        timings.add(secondsSince(timer) / text.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["shown_rows"] = found;
}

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
        state.counters["shown_rows"] = reference.proxy.rowCount();
        reference.filter(QString());
        settle();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1e3;
}

// --- registration and summary ---------------------------------------------------------------

struct CaseInfo
{
    std::string group;      // "filter_dialog", "feature_dialog" or "reference"
    std::string name;       // the case within its group
    int size;
    bool wildcard;          // compared with the references of the wildcard text
};

std::vector<CaseInfo> &cases()
{
    static std::vector<CaseInfo> list;
    return list;
}

// Iterations: enough for a stable mean at 1,000 rows, few for the slow large cases.
int iterationsFor(int size, int atThousand)
{
    if (size >= 100000)
        return qMax(3, atThousand / 5);
    if (size >= 10000)
        return qMax(5, atThousand / 2);
    return atThousand;
}

template <typename Function, typename... Args>
void add(const std::string &group, const std::string &name, int size, int iterations,
         bool wildcard, Function function, Args... args)
{
    const std::string full = group + "/" + name + "/" + std::to_string(size);
    benchmark::RegisterBenchmark(full.c_str(), function, args...)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    cases().push_back({group, name, size, wildcard});
}

void registerCases()
{
    for (const int size : Sizes) {
        // the slowest reference runs once at the largest size
        const int proxyIterations = size >= 100000 ? 1 : iterationsFor(size, 10);
        add("reference", "floor_plain", size, iterationsFor(size, 50), false, floorReference, size, PlainText);
        add("reference", "floor_wildcard", size, iterationsFor(size, 50), true, floorReference, size, WildcardText);
        add("reference", "proxy_plain", size, proxyIterations, false, proxyReference, size, PlainText);
        add("reference", "proxy_wildcard", size, proxyIterations, true, proxyReference, size, WildcardText);
        for (const Kind kind : {Kind::Filter, Kind::Feature}) {
            const std::string group = kindName(kind);
            add(group, "open", size, iterationsFor(size, 10), false, openDialog, kind, size);
            add(group, "keystroke_plain", size, iterationsFor(size, 30), false, typeText, kind, size, PlainText);
            add(group, "keystroke_wildcard", size, iterationsFor(size, 30), true, typeText, kind, size, WildcardText);
            add(group, "clear", size, iterationsFor(size, 20), false, clearText, kind, size);
            if (kind == Kind::Filter)
                add(group, "entity", size, iterationsFor(size, 20), false, changeEntity, kind, size);
            add(group, "group", size, iterationsFor(size, 20), false, changeGroup, kind, size);
            add(group, "display_units", size, iterationsFor(size, 10), false, changeUnits, kind, size);
            add(group, "paint", size, iterationsFor(size, 50), false, paintTables, kind, size);
            if (kind == Kind::Filter) {
                add(group, "filter_strings", size, iterationsFor(size, 50), false, readFilters, kind, size);
                add(group, "restore_10000_repeats", size, iterationsFor(size, 10), false, restoreRepeats, size);
            }
        }
        if (size < 10000)
            continue;
        add("feature_dialog", "add_all", size, iterationsFor(size, 10), false, addOrRemoveAll, size, false);
        add("feature_dialog", "remove_all", size, iterationsFor(size, 10), false, addOrRemoveAll, size, true);
        // ASCII labels first, then accented ones: one change of catalogue per size
        for (const bool nonAscii : {false, true}) {
            const std::string labels = nonAscii ? "_accented" : "_ascii";
            for (const Kind kind : {Kind::Filter, Kind::Feature}) {
                add(kindName(kind), "paste_plain" + labels, size, iterationsFor(size, 10), false, pasteText,
                    kind, size, nonAscii, pasted(QStringLiteral("drill_")));
                add(kindName(kind), "paste_wildcards" + labels, size, iterationsFor(size, 10), true, pasteText,
                    kind, size, nonAscii, pasted(QStringLiteral("p?d*dia")));
                add(kindName(kind), "paste_questions" + labels, size, iterationsFor(size, 10), true, pasteText,
                    kind, size, nonAscii, pasted(QStringLiteral("?")));
            }
        }
    }
    add(kindName(Kind::Feature), "open_and_edit_1MB_text", 1, 10, false, longTextEdit);
}

struct Result
{
    double ms = 0;
    std::map<std::string, double> counters;
};

// Shows the runs as Google Benchmark would and keeps them for the summary.
class KeepingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit KeepingReporter(benchmark::BenchmarkReporter *display) : m_display(display) {}

    bool ReportContext(const Context &context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        m_display->ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Result &result = results[run.run_name.function_name];
            result.ms = run.GetAdjustedRealTime();
            for (const auto &counter : run.counters)
                result.counters[counter.first] = counter.second.value;
            const auto median = result.counters.find("median_ms");
            if (median != result.counters.end())
                result.ms = median->second;
        }
    }
    void Finalize() override { m_display->Finalize(); }

    std::map<std::string, Result> results;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
};

std::string key(const std::string &group, const std::string &name, int size)
{
    return group + "/" + name + "/" + std::to_string(size);
}

void printSummary(const std::map<std::string, Result> &results)
{
    auto find = [&results](const std::string &name) -> const Result * {
        const auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    };
    auto number = [](double value, const char *format) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };

    std::printf("\nSummary: ms per operation, the median of the iterations (keystrokes: the mean over the\n"
                "typed text, and the worst keystroke of all); x floor, x proxy: ratio to the references\n"
                "of the same size, typing \"%s\", or \"%s\" for the wildcard cases; growth: time at\n"
                "100,000 over time at 10,000.\n\n",
                qPrintable(PlainText), qPrintable(WildcardText));
    std::printf("%-36s %8s %10s %10s %9s %9s %7s\n", "case", "N", "time", "worst", "x floor", "x proxy", "growth");

    // for each target: cases checked, cases that missed it
    int checked[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int missed[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    auto check = [&checked, &missed](int target, bool met) {
        ++checked[target];
        missed[target] += met ? 0 : 1;
        return !met;
    };
    std::string misses;
    for (const CaseInfo &info : cases()) {
        const Result *result = find(key(info.group, info.name, info.size));
        if (!result)
            continue;
        const std::string suffix = info.wildcard ? "wildcard" : "plain";
        const Result *floor = find(key("reference", "floor_" + suffix, info.size));
        const Result *proxy = find(key("reference", "proxy_" + suffix, info.size));
        const Result *at10k = info.size == 100000 ? find(key(info.group, info.name, 10000)) : nullptr;
        const auto worst = result->counters.find("worst_ms");
        const bool keystroke = info.name.rfind("keystroke", 0) == 0;
        const double growth = at10k && at10k->ms > 0 ? result->ms / at10k->ms : 0;
        std::printf("%-36s %8d %10s %10s %9s %9s %7s\n", (info.group + "/" + info.name).c_str(), info.size,
                    number(result->ms, "%.3f").c_str(),
                    worst != result->counters.end() ? number(worst->second, "%.3f").c_str() : "",
                    floor && floor->ms > 0 ? number(result->ms / floor->ms, "%.2f").c_str() : "-",
                    proxy && proxy->ms > 0 ? number(result->ms / proxy->ms, "%.4f").c_str() : "-",
                    at10k ? number(growth, "%.1f").c_str() : "");

        if (info.group == "reference")
            continue;
        const std::string name = info.group + "/" + info.name + "/" + std::to_string(info.size);
        if (keystroke && info.size == 10000 && worst != result->counters.end()
            && check(0, worst->second <= 16.0)) {
            misses += "  " + name + ": worst keystroke " + number(worst->second, "%.1f") + " ms > 16 ms\n";
        }
        if (info.name == "open" && info.size == 10000 && check(1, result->ms <= 100.0)) {
            misses += "  " + name + ": " + number(result->ms, "%.1f") + " ms > 100 ms\n";
        }
        if (keystroke && info.size == 100000 && floor && check(2, result->ms <= 4 * floor->ms)) {
            misses += "  " + name + ": " + number(result->ms / floor->ms, "%.2f") + " x floor > 4\n";
        }
        if (keystroke && info.size == 100000 && proxy && check(3, result->ms <= 0.1 * proxy->ms)) {
            misses += "  " + name + ": " + number(result->ms / proxy->ms, "%.3f") + " x proxy > 0.1\n";
        }
        if (at10k && check(4, growth <= 12.0)) {
            misses += "  " + name + ": growth " + number(growth, "%.1f") + " > 12\n";
        }
        if (info.name == "open_and_edit_1MB_text" && check(5, result->ms <= 100.0)) {
            misses += "  " + name + ": " + number(result->ms, "%.1f") + " ms > 100 ms\n";
        }
        if ((info.name == "add_all" || info.name == "remove_all") && info.size == 100000
            && check(6, result->ms <= 1000.0)) {
            misses += "  " + name + ": " + number(result->ms, "%.1f") + " ms > 1 s\n";
        }
        if (info.name.rfind("paste", 0) == 0 && info.size == 100000 && check(7, result->ms <= 100.0)) {
            misses += "  " + name + ": " + number(result->ms, "%.1f") + " ms > 100 ms\n";
        }
    }

    std::printf("\nHeap per upper-table row while a dialog opens (peak) and once it is open (kept);\n"
                "\"per added row\": the growth from the next smaller catalogue, which leaves out what\n"
                "every window costs (its backing store, fonts, widgets):\n");
    for (const CaseInfo &info : cases()) {
        if (info.name != "open")
            continue;
        const Result *result = find(key(info.group, info.name, info.size));
        if (!result)
            continue;
        const double rows = result->counters.at("rows");
        const double peak = result->counters.at("peak_B/row") * rows;
        const double kept = result->counters.at("kept_B/row") * rows;
        std::printf("  %-16s %8.0f rows: peak %7.0f B, kept %7.0f B", info.group.c_str(), rows,
                    peak / rows, kept / rows);
        const Result *smaller = info.size > Sizes[0] ? find(key(info.group, info.name, info.size / 10)) : nullptr;
        if (smaller) {
            const double smallerRows = smaller->counters.at("rows");
            const double added = rows - smallerRows;
            std::printf("; per added row: peak %5.0f B, kept %5.0f B",
                        (peak - smaller->counters.at("peak_B/row") * smallerRows) / added,
                        (kept - smaller->counters.at("kept_B/row") * smallerRows) / added);
        }
        std::printf("\n");
    }

    auto verdict = [&checked, &missed](int target) {
        if (checked[target] == 0)
            return std::string("not run");
        return missed[target] == 0 ? std::string("met")
                                   : std::to_string(missed[target]) + " of "
                                         + std::to_string(checked[target]) + " missed";
    };
    std::printf("\nTargets:\n"
                "  N = 10,000: every keystroke within 16 ms: %s\n"
                "  N = 10,000: both dialogs open within 100 ms: %s\n"
                "  N = 100,000: a keystroke within 4 x floor: %s, within 0.1 x proxy: %s\n"
                "  growth from 10,000 to 100,000 at most 12: %s\n"
                "  a 1 MB text default: the assign dialog open and F2 on its row within 100 ms: %s\n"
                "  N = 100,000: Add of every row and Remove of every chosen row within 1 s: %s\n"
                "  N = 100,000: a pasted text of 32,767 characters within 100 ms: %s\n",
                verdict(0).c_str(), verdict(1).c_str(), verdict(2).c_str(), verdict(3).c_str(),
                verdict(4).c_str(), verdict(5).c_str(), verdict(6).c_str(), verdict(7).c_str());
    if (!misses.empty())
        std::printf("Missed:\n%s", misses.c_str());
}

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform says at every shown window that it keeps no size hints.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    defaultMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultMessageHandler = qInstallMessageHandler(quietMessages);
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    registerCases();

    KeepingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fixture().use(0);
    printSummary(reporter.results);
    benchmark::Shutdown();
    return 0;
}
