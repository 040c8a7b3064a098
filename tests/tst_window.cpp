// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Both attribute dialogs as keyboard and screen-reader users meet them in the real selection
// window: the current row in view and acted on, names and relations through QAccessible, the
// focused table, widths that cut nothing, the empty table's reason and the focus at each show.

#include "support/contrast.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace OrvQt;
using namespace TestSupport;

namespace {

// Rows above the one of drill_type: enough that it opens below the view.
const int RowsBeforeDrill = 30;

// A catalogue of many attributes: drill_type (an option) far down the list, a floating range
// in inch and a text that offers choices after it.
void addCatalogue()
{
    for (int i = 0; i < RowsBeforeDrill; ++i) {
        Kast::AttributeSpec plain;
        plain.name = QStringLiteral("attribute_%1").arg(i, 2, 10, QLatin1Char('0'));
        plain.group = QStringLiteral("General");
        Kast::addAttribute(plain);
    }
    Kast::AttributeSpec drill;
    drill.type = Option;
    drill.name = QStringLiteral("drill_type");
    drill.group = QStringLiteral("Drill");
    drill.options = QStringList{QStringLiteral("Plated"), QStringLiteral("Non-plated")};
    drill.optionDefault = 0;
    Kast::addAttribute(drill);

    Kast::AttributeSpec expansion;
    expansion.type = Float;
    expansion.name = QStringLiteral("mask_expansion");
    expansion.group = QStringLiteral("Mask");
    expansion.floatUnits = 0; // inch
    // a condition opens on the whole range: its From bound needs 9 decimals
    expansion.minFloat = 0.003937008;
    expansion.maxFloat = 1000.0;
    expansion.floatDefault = 0.003937008f;
    Kast::addAttribute(expansion);

    Kast::AttributeSpec note;
    note.type = Text;
    note.name = QStringLiteral("fab_note");
    note.group = QStringLiteral("Notes");
    note.textChoices = QStringList{QStringLiteral("Hand solder"), QStringLiteral("Do not wash")};
    note.offerTextChoices = 1;
    note.textDefault = QStringLiteral("Hand solder");
    Kast::addAttribute(note);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// Whether the table's current row is one the user sees: shown, and inside the viewport.
bool rowInView(const QTableWidget *table)
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid() || table->isRowHidden(current.row()))
        return false;
    return table->viewport()->rect().contains(table->visualRect(current));
}

QList<int> selectedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->selectionModel()->isRowSelected(row, QModelIndex()))
            rows << row;
    }
    return rows;
}

using Window = DialogWindow;

// Adds `chosen` to the chosen table with the add button: an attribute, or "*" for every one.
void addChosen(Window &window, const QString &chosen)
{
    if (chosen == QLatin1String("*"))
        window.top->selectAll();
    else
        window.top->selectRow(Window::rowOf(window.top, chosen));
    QTest::mouseClick(window.add, Qt::LeftButton);
}

// The count of shown rows the window tells.
QString shownCount(const Window &window)
{
    return window.dialog->findChild<QLabel *>(QStringLiteral("shownCount"))->text();
}

// The upper or the chosen table, the latter holding every attribute, focused with `row`
// current and marked alone. The filter dialog keeps its chosen rows above, so that both
// tables of its window hold every attribute.
QTableWidget *focusedAt(Window &window, bool chosenTable, int row)
{
    QTableWidget *table = chosenTable ? window.chosen : window.top;
    if (chosenTable)
        addChosen(window, QStringLiteral("*"));
    table->setFocus();
    table->setCurrentCell(row, 0);
    return table;
}

void bothDialogs()
{
    QTest::addColumn<bool>("feature");
    QTest::newRow("filter") << false;
    QTest::newRow("feature") << true;
}

// The colour the row's middle shows in a grab of the table, away from its text and from the
// current cell's frame.
QColor rowColour(QTableWidget *table, int row)
{
    const QImage image = table->viewport()->grab().toImage();
    const int column = table->currentIndex().column() == 1 ? 0 : 1;
    const QRect cell = table->visualRect(table->model()->index(row, column));
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int((cell.right() - 3) * ratio), int(cell.center().y() * ratio));
}

// The pixels just inside the cell's edge that differ from the selection's fill: the frame's.
int framePixels(QTableWidget *table, int row, int column)
{
    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor fill = rowColour(table, row);
    const QRect cell = table->visualRect(table->model()->index(row, column));
    const QRect device(
        QPoint(int(cell.left() * ratio), int(cell.top() * ratio)),
        QPoint(int((cell.right() + 1) * ratio) - 1, int((cell.bottom() + 1) * ratio) - 1));
    int count = 0;
    for (int x = device.left() + 1; x < device.right(); ++x) {
        count += image.pixelColor(x, device.top() + 1) != fill;
        count += image.pixelColor(x, device.bottom() - 1) != fill;
    }
    return count;
}

// A choice and a filter text typed after it, with the reason the empty upper table then gives.
void emptyReasons()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("chosen"); // an attribute, or "*" for every one
    QTest::addColumn<QString>("text");   // typed after choosing
    QTest::addColumn<QString>("reason"); // empty while rows show

    // the filter dialog keeps chosen rows on offer, so its reasons never speak of them
    QTest::newRow("filter: every attribute chosen") << false << "*"
                                                    << ""
                                                    << "";
    QTest::newRow("filter: every attribute chosen, text matching nothing")
        << false << "*"
        << "zzz"
        << "No attribute matches the filter text";
    QTest::newRow("filter: the match chosen") << false << "drill_type"
                                              << "drill"
                                              << "";
    QTest::newRow("filter: one chosen, text matching nothing")
        << false << "drill_type"
        << "zzz"
        << "No attribute matches the filter text";
    // the feature dialog takes them off
    QTest::newRow("feature: every attribute chosen") << true << "*"
                                                     << ""
                                                     << "Every attribute is chosen";
    QTest::newRow("feature: one chosen") << true << "drill_type"
                                         << ""
                                         << "";
    QTest::newRow("feature: the match chosen") << true << "drill_type"
                                               << "drill"
                                               << "No other attribute matches the filter text";
    QTest::newRow("feature: one chosen, text matching nothing")
        << true << "drill_type"
        << "zzz"
        << "No other attribute matches the filter text";
}

} // namespace

class tst_Window : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void currentRowInView_data();
    void currentRowInView();
    void standardMarking_data();
    void standardMarking();
    void currentCellInNameColumn_data();
    void currentCellInNameColumn();
    void screenReaderNames_data();
    void screenReaderNames();
    void focusedTableShows_data();
    void focusedTableShows();
    void widths_data();
    void widths();
    void emptyReasonsTellTheTruth_data();
    void emptyReasonsTellTheTruth();
    void emptyReasonReads_data();
    void emptyReasonReads();
    void focusStartsInFilterAtEachShow_data();
    void focusStartsInFilterAtEachShow();
    void addIsAnnounced_data();
    void addIsAnnounced();
    void emptyReasonAfterRestore_data();
    void emptyReasonAfterRestore();
    void contextMenuNamed();
    void addInBothDirections_data();
    void addInBothDirections();
    void focusFrameContrast_data();
    void focusFrameContrast();

private:
    LiveBlocks m_blocks;
};

void tst_Window::init()
{
    kast__cat_clear();
    pim__cfg_clear();
    pim__nls_clear();
    addCatalogue();
    m_blocks.start();
}

void tst_Window::cleanup()
{
    m_blocks.check();
    kast__cat_clear();
}

void tst_Window::cleanupTestCase()
{
    letFadesEnd();
}

void tst_Window::currentRowInView_data()
{
    bothDialogs();
}

// Every fill, filter change, clear, Add and Remove leaves the current row in view, so that
// Enter acts on a row the user sees.
void tst_Window::currentRowInView()
{
    QFETCH(bool, feature);
    Window window(feature, 0);
    QVERIFY(window.activate());
    QCOMPARE(focused(), window.filterText);

    // narrowed to drill_type, then cleared: it stays current, scrolled into view
    QTest::keyClicks(window.filterText, QStringLiteral("drill"));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("drill_type"));
    // the view lays out the narrowed list, as it does between a user's keys
    QTest::qWait(20);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    QCOMPARE(window.topNames(true).size(), window.top->rowCount());
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("drill_type"));
    QVERIFY(rowInView(window.top));

    // Enter goes to the list and Enter adds the row in view, and only that
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QCOMPARE(selectedRows(window.top), QList<int>{RowsBeforeDrill});
    press(Qt::Key_Return);
    QCOMPARE(window.chosenNames(), QStringList{QStringLiteral("drill_type")});
    QVERIFY(rowInView(window.top));

    // a filter that hides the current row gives way to the first shown one, in view
    window.top->scrollToBottom();
    window.filterText->setFocus();
    QTest::keyClicks(window.filterText, QStringLiteral("attribute_0"));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("attribute_00"));
    QVERIFY(rowInView(window.top));
    QCOMPARE(selectedRows(window.top), QList<int>{0});

    // the clear button, and a refill with other display units
    window.top->scrollToBottom();
    window.filterText->clear();
    QVERIFY(rowInView(window.top));
    window.top->scrollToBottom();
    window.dialog->setDisplayUnits(1);
    QVERIFY(rowInView(window.top));

    // Remove far down the chosen table: the row taking its place shows
    addChosen(window, QStringLiteral("*"));
    QVERIFY(window.chosen->rowCount() > RowsBeforeDrill);
    window.chosen->setFocus();
    window.chosen->setCurrentCell(RowsBeforeDrill, 1);
    window.chosen->scrollToTop();
    press(Qt::Key_Delete);
    QCOMPARE(selectedRows(window.chosen), QList<int>{RowsBeforeDrill});
    QVERIFY(rowInView(window.chosen));
    QVERIFY(rowInView(window.top));

    // Tab into a table whose current row is unmarked marks it, so Delete acts on it
    window.chosen->clearSelection();
    window.remove->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.chosen);
    QCOMPARE(selectedRows(window.chosen), QList<int>{window.chosen->currentRow()});
}

void tst_Window::standardMarking_data()
{
    QTest::addColumn<bool>("chosenTable");
    QTest::addColumn<QString>("keys");   // from row 5, current and marked alone
    QTest::addColumn<int>("current");    // the current row after the keys; -1: below row 5
    QTest::addColumn<QString>("marked"); // "current", "5", "5 to current", "5 and current",
                                         // or "none"

    for (bool chosen : {false, true}) {
        const char *table = chosen ? "chosen" : "upper";
        const int last = RowsBeforeDrill + 2;
        // plain moves carry the mark with the current row
        QTest::addRow("%s: Down", table) << chosen << "Down" << 6 << "current";
        QTest::addRow("%s: Page Down", table) << chosen << "PgDown" << -1 << "current";
        QTest::addRow("%s: End", table) << chosen << "End" << last << "current";
        QTest::addRow("%s: Home", table) << chosen << "Home" << 0 << "current";
        // Ctrl moves the current row alone
        QTest::addRow("%s: Ctrl+Down", table) << chosen << "Ctrl+Down" << 6 << "5";
        QTest::addRow("%s: Ctrl+Up", table) << chosen << "Ctrl+Up" << 4 << "5";
        QTest::addRow("%s: Ctrl+Page Down", table) << chosen << "Ctrl+PgDown" << -1 << "5";
        QTest::addRow("%s: Ctrl+End", table) << chosen << "Ctrl+End" << last << "5";
        QTest::addRow("%s: Ctrl+Home", table) << chosen << "Ctrl+Home" << 0 << "5";
        // Ctrl+Space toggles the current row; Shift extends from the anchor
        QTest::addRow("%s: Ctrl+Space", table) << chosen << "Ctrl+Space" << 5 << "none";
        QTest::addRow("%s: Ctrl+Down, Ctrl+Space", table)
            << chosen << "Ctrl+Down, Ctrl+Space" << 6 << "5 and current";
        QTest::addRow("%s: Ctrl+Space, Ctrl+Down, Ctrl+Down", table)
            << chosen << "Ctrl+Space, Ctrl+Down, Ctrl+Down" << 7 << "none";
        QTest::addRow("%s: Shift+Down", table) << chosen << "Shift+Down" << 6 << "5 to current";
        QTest::addRow("%s: Shift+Ctrl+End", table)
            << chosen << "Shift+Ctrl+End" << last << "5 to current";
    }
}

// The marking of item views: plain moves carry the mark, Ctrl moves the current row alone,
// Ctrl+Space toggles it and Shift extends from the anchor. Enter and Delete act on the marked
// rows, or on the current row where none is marked; the current row stays in view, and the
// count of marked rows is told where they are not just the current row.
void tst_Window::standardMarking()
{
    QFETCH(bool, chosenTable);
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(QString, marked);

    Window window(false, 0);
    QVERIFY(window.activate());
    QTableWidget *table = focusedAt(window, chosenTable, 5);
    QCOMPARE(selectedRows(table), QList<int>{5});

    const QKeySequence sequence = QKeySequence::fromString(keys);
    QVERIFY(!sequence.isEmpty());
    QTest::keySequence(focused(), sequence);
    const int now = table->currentRow();
    if (current >= 0)
        QCOMPARE(now, current);
    else
        QVERIFY(now > 5);
    QList<int> expected;
    if (marked == QLatin1String("current")) {
        expected << now;
    } else if (marked == QLatin1String("5")) {
        expected << 5;
    } else if (marked == QLatin1String("5 and current")) {
        expected << 5 << now;
    } else if (marked.startsWith(QLatin1String("5 to"))) {
        for (int row = 5; row <= now; ++row)
            expected << row;
    }
    QCOMPARE(selectedRows(table), expected);
    QVERIFY(rowInView(table));
    QCOMPARE(table->currentIndex().column(), 0);

    // the count of marked rows goes with the current row where it is not just that row
    // the description follows once the keys are handled
    QCoreApplication::processEvents();
    const QString description = table->accessibleDescription();
    const bool told = expected.size() > 1 || (expected.size() == 1 && expected.first() != now);
    QVERIFY2(description.contains(QStringLiteral("%1 marked").arg(expected.size())) == told,
             qPrintable(description));

    // what the keys act on is what is marked, or the current row where none is
    const QList<int> actedOn = expected.isEmpty() ? QList<int>{now} : expected;
    QStringList names;
    for (int row : actedOn)
        names << Window::nameOf(table, row);
    if (chosenTable) {
        const QStringList before = window.chosenNames();
        press(Qt::Key_Delete);
        QStringList remaining = before;
        for (const QString &name : names)
            remaining.removeOne(name);
        QCOMPARE(window.chosenNames(), remaining);
        QCOMPARE(window.chosen->currentIndex().column(), 0);
    } else {
        press(Qt::Key_Return);
        QCOMPARE(window.chosenNames(), names);
        QCOMPARE(window.top->currentIndex().column(), 0);
    }
}

void tst_Window::currentCellInNameColumn_data()
{
    QTest::addColumn<QString>("filter");  // typed first
    QTest::addColumn<QString>("keys");    // then pressed in the upper table, from its first row
    QTest::addColumn<QString>("current"); // the attribute then current
    QTest::addColumn<bool>("rightToLeft");

    for (bool rtl : {false, true}) {
        const char *direction = rtl ? "right to left" : "left to right";
        QTest::addRow("%s: Right", direction) << ""
                                              << "Right"
                                              << "attribute_00" << rtl;
        QTest::addRow("%s: Left", direction) << ""
                                             << "Left"
                                             << "attribute_00" << rtl;
        QTest::addRow("%s: Down, Right, Down", direction) << ""
                                                          << "Down, Right, Down"
                                                          << "attribute_02" << rtl;
        QTest::addRow("%s: End", direction) << ""
                                            << "End"
                                            << "fab_note" << rtl;
        QTest::addRow("%s: Ctrl+End", direction) << ""
                                                 << "Ctrl+End"
                                                 << "fab_note" << rtl;
        QTest::addRow("%s: End, Home", direction) << ""
                                                  << "End, Home"
                                                  << "attribute_00" << rtl;
        // over rows the filter hides: the first and last shown
        QTest::addRow("%s: narrowed, End", direction) << "attribute_1"
                                                      << "End"
                                                      << "attribute_19" << rtl;
        QTest::addRow("%s: narrowed, End, Ctrl+Home", direction) << "attribute_1"
                                                                 << "End, Ctrl+Home"
                                                                 << "attribute_10" << rtl;
    }
}

// The upper table's current cell stays in the name column, read out as the attribute's name,
// whatever the key, click or refill; Home and End go to the first and last shown row.
void tst_Window::currentCellInNameColumn()
{
    QFETCH(QString, filter);
    QFETCH(QString, keys);
    QFETCH(QString, current);
    QFETCH(bool, rightToLeft);

    Window window(true, 0);
    window.dialog->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(window.activate());
    window.type(filter);
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QCOMPARE(window.top->currentIndex().column(), 0);
    QTest::keySequence(focused(), QKeySequence::fromString(keys));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), current);
    QCOMPARE(window.top->currentIndex().column(), 0);
    QVERIFY(rowInView(window.top));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window.top);
    QVERIFY(face && face->tableInterface());
    QAccessibleInterface *cell = face->tableInterface()->cellAt(window.top->currentRow(), 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), current);

    // a click on the value column, and a refill
    const int row = window.top->currentRow();
    const QRect value = window.top->visualRect(window.top->model()->index(row, 1));
    QTest::mouseClick(window.top->viewport(), Qt::LeftButton, {}, value.center());
    QCOMPARE(window.top->currentIndex(), window.top->model()->index(row, 0));

    // the chosen table's current cell after Add, Remove and Delete
    press(Qt::Key_Return);
    window.chosen->setFocus();
    window.chosen->setCurrentCell(0, 1);
    QTest::mouseClick(window.remove, Qt::LeftButton);
    QCOMPARE(window.chosen->rowCount(), 0);
    addChosen(window, QStringLiteral("*"));
    QVERIFY(window.chosen->rowCount() > 2);
    window.chosen->setFocus();
    window.chosen->setCurrentCell(1, 1);
    press(Qt::Key_Delete);
    QCOMPARE(window.chosen->currentIndex(), window.chosen->model()->index(1, 0));
    window.chosen->setCurrentCell(1, 1);
    QTest::mouseClick(window.remove, Qt::LeftButton);
    QCOMPARE(window.chosen->currentIndex(), window.chosen->model()->index(1, 0));

    // a refill (the filter text then taken whole may leave no row)
    window.filterText->clear();
    window.top->setFocus();
    press(Qt::Key_End);
    window.dialog->setDisplayUnits(1);
    QVERIFY(window.top->currentIndex().isValid());
    QCOMPARE(window.top->currentIndex().column(), 0);
}

void tst_Window::screenReaderNames_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // a fresh condition opens with no option chosen: the user picks the first with Down
    QTest::addColumn<bool>("choose");

    QTest::newRow("condition option") << false << "drill_type"
                                      << "Plated" << true;
    QTest::newRow("value option") << true << "drill_type"
                                  << "Plated" << false;
    QTest::newRow("value with text choices") << true << "fab_note"
                                             << "Hand solder" << false;
}

// As a screen reader asks: the upper table's current cell, the clear button, and the option
// and text-choice editors, named by their attribute and labelled as the range boxes are.
void tst_Window::screenReaderNames()
{
    QFETCH(bool, feature);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, choose);

    Window window(feature, 0);
    QVERIFY(window.activate());
    QTest::keyClicks(window.filterText, name);
    const QList<QToolButton *> buttons = window.filterText->findChildren<QToolButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QToolButton *button : buttons) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Clear the filter text"));
    }

    // moving through the upper table reads the attributes' names
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window.top);
    QVERIFY(top);
    QCOMPARE(window.top->currentIndex().column(), 0);
    QAccessibleTableInterface *cells = top->tableInterface();
    QVERIFY(cells);
    QAccessibleInterface *cell =
        cells->cellAt(window.top->currentRow(), window.top->currentIndex().column());
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    press(Qt::Key_Return);
    QCOMPARE(window.chosenNames(), QStringList{name});

    // the editor
    window.chosen->setFocus();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QWidget *editor = window.editor();
    QVERIFY(editor);
    QVERIFY(qobject_cast<QComboBox *>(editor));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(editor);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::ComboBox);
    if (choose) {
        QCOMPARE(face->text(QAccessible::Value), QString());
        press(Qt::Key_Down);
    }
    QCOMPARE(face->text(QAccessible::Value), value);
    QCOMPARE(editor->accessibleName(), name);
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), name);
    QCOMPARE(labels.first().first->role(), QAccessible::StaticText);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!window.editor());
}

void tst_Window::focusedTableShows_data()
{
    bothDialogs();
}

// The table with the focus draws its selection in the active highlight, the other in the
// inactive one, which differs from it; a focus frame marks the current cell.
void tst_Window::focusedTableShows()
{
    QFETCH(bool, feature);
    Window window(feature, 0);
    QVERIFY(window.activate());
    window.top->setFocus();
    window.top->setCurrentCell(RowsBeforeDrill, 0);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(window.chosen->rowCount(), 2);
    window.chosen->setCurrentCell(1, 1);

    const QPalette palette = window.top->palette();
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
    QVERIFY(active != inactive);
    QVERIFY(contrast(palette.color(QPalette::Inactive, QPalette::HighlightedText), inactive)
            >= 4.5);

    for (QTableWidget *focus : {window.top, window.chosen}) {
        focus->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), focus);
        QTableWidget *other = focus == window.top ? window.chosen : window.top;
        QCOMPARE(rowColour(focus, focus->currentRow()).rgb(), active.rgb());
        QCOMPARE(rowColour(other, other->currentRow()).rgb(), inactive.rgb());

        // of two selected rows, the current one's cell is framed
        const int previous = focus->currentRow();
        press(previous > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedRows(focus).size(), 2);
        const int column = focus->currentIndex().column();
        QCOMPARE(framePixels(focus, previous, column), 0);
        QVERIFY(framePixels(focus, focus->currentRow(), column) > 0);
    }

    // an editor open in the chosen table keeps it the focused one
    window.openEditor(0);
    QVERIFY(window.editor());
    QTRY_VERIFY(window.chosen->viewport()->isAncestorOf(focused()));
    QCOMPARE(rowColour(window.chosen, 0).rgb(), active.rgb());
    QCOMPARE(rowColour(window.top, window.top->currentRow()).rgb(), inactive.rgb());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!window.editor());
}

void tst_Window::widths_data()
{
    bothDialogs();
}

// Run at scale factors 1 and 2: at the opening size the filter field shows its whole
// placeholder, and the range editor its values with their units word.
void tst_Window::widths()
{
    QFETCH(bool, feature);
    Window window(feature, 0);
    QVERIFY(window.activate());

    // the placeholder fits the field's text area, as the style lays it out
    QLineEdit *filter = window.filterText;
    QVERIFY(filter->text().isEmpty());
    QStyleOptionFrame option;
    option.initFrom(filter);
    option.rect = filter->rect();
    option.lineWidth = filter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, filter);
    const QRect contents = filter->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, filter)
                               .marginsRemoved(filter->textMargins());
    // a line edit keeps 2 pixels either side of its text
    QVERIFY2(filter->fontMetrics().horizontalAdvance(filter->placeholderText())
                 <= contents.width() - 4,
             qPrintable(QStringLiteral("%1 in %2")
                            .arg(filter->fontMetrics().horizontalAdvance(filter->placeholderText()))
                            .arg(contents.width() - 4)));

    // the range editor (a value editor in the feature dialog) shows its numbers whole
    QTest::keyClicks(window.filterText, QStringLiteral("mask_expansion"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(window.chosenNames(), QStringList{QStringLiteral("mask_expansion")});
    // a host's wide Name column leaves the value a narrow cell
    const int narrow = qMax(12 * window.chosen->fontMetrics().averageCharWidth(),
                            window.chosen->horizontalHeader()->minimumSectionSize());
    window.chosen->horizontalHeader()->setStretchLastSection(false);
    window.chosen->setColumnWidth(0, window.chosen->viewport()->width() - narrow);
    window.chosen->setColumnWidth(1, narrow);
    QWidget *editor = window.openEditor(0);
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    const QList<QDoubleSpinBox *> boxes = editor->inherits("QDoubleSpinBox")
        ? QList<QDoubleSpinBox *>{qobject_cast<QDoubleSpinBox *>(editor)}
        : editor->findChildren<QDoubleSpinBox *>();
    QCOMPARE(boxes.size(), feature ? 1 : 2);
    for (QDoubleSpinBox *box : boxes) {
        auto *line = box->findChild<QLineEdit *>();
        QVERIFY(line);
        QVERIFY2(line->text().endsWith(QLatin1String(" inch")), qPrintable(line->text()));
        const int needed = line->fontMetrics().horizontalAdvance(line->text());
        QVERIFY2(needed <= line->width() - 4,
                 qPrintable(QStringLiteral("\"%1\": %2 in %3")
                                .arg(line->text())
                                .arg(needed)
                                .arg(line->width() - 4)));
    }
    // inside the table's viewport
    QVERIFY(window.chosen->viewport()->rect().contains(editor->geometry()));
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!window.editor());
}

void tst_Window::emptyReasonsTellTheTruth_data()
{
    emptyReasons();
}

void tst_Window::emptyReasonsTellTheTruth()
{
    QFETCH(bool, feature);
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    Window window(feature, 0);
    QVERIFY(window.activate());
    addChosen(window, chosen);
    QVERIFY(window.chosen->rowCount() > 0);
    window.type(text);
    const QString count = shownCount(window);
    QCOMPARE(window.top->accessibleDescription(), reason.isEmpty() ? count : reason);
}

void tst_Window::emptyReasonReads_data()
{
    bothDialogs();
}

// An empty upper table says why in a colour that reads against the view's background.
void tst_Window::emptyReasonReads()
{
    QFETCH(bool, feature);
    Window window(feature, 0);
    QVERIFY(window.activate());
    const QColor base = window.top->palette().color(QPalette::Base);
    const auto mostContrast = [&] {
        const QImage image = window.top->viewport()->grab().toImage();
        qreal most = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                most = qMax(most, contrast(image.pixelColor(x, y), base));
        }
        return most;
    };
    QVERIFY(mostContrast() > 4.5); // the rows' text
    window.type(QStringLiteral("zzz"));
    QCOMPARE(window.topNames(true), QStringList());
    QVERIFY(!window.top->accessibleDescription().isEmpty());
    QVERIFY(mostContrast() >= 4.5);
}

void tst_Window::focusStartsInFilterAtEachShow_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("accept");

    QTest::newRow("filter, OK") << false << true;
    QTest::newRow("filter, Cancel") << false << false;
    QTest::newRow("feature, OK") << true << true;
    QTest::newRow("feature, Cancel") << true << false;
}

// A host may show the same dialog again: it opens where the user types first.
void tst_Window::focusStartsInFilterAtEachShow()
{
    QFETCH(bool, feature);
    QFETCH(bool, accept);
    Window window(feature, 0);
    for (int shown = 0; shown < 2; ++shown) {
        if (shown > 0)
            window.dialog->show();
        QVERIFY(window.activate());
        QCOMPARE(focused(), window.filterText);
        // Tab round to the button, which the keyboard then presses
        auto *button = window.dialog->findChild<QPushButton *>(
            QLatin1String(accept ? "okButton" : "cancelButton"));
        QVERIFY(button);
        for (int step = 0; step < 20 && focused() != button; ++step)
            press(Qt::Key_Tab);
        QCOMPARE(focused(), button);
        press(Qt::Key_Space);
        QTRY_VERIFY(!window.dialog->isVisible());
        QCOMPARE(window.dialog->result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    window.dialog->show();
    QVERIFY(window.activate());
    QCOMPARE(focused(), window.filterText);
}

void tst_Window::addIsAnnounced_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("filter"); // typed first
    QTest::addColumn<QString>("keys");   // then pressed in the upper table, from its first row
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("focusFollows"); // the upper table has nothing left to show

    QTest::newRow("filter: one") << false << ""
                                 << "Return" << 1 << false;
    QTest::newRow("filter: two marked") << false << ""
                                        << "Shift+Down, Return" << 2 << false;
    QTest::newRow("filter: the only one shown") << false << "drill"
                                                << "Return" << 1 << false;
    QTest::newRow("feature: two marked") << true << ""
                                         << "Shift+Down, Return" << 2 << false;
    QTest::newRow("feature: two apart") << true << ""
                                        << "Ctrl+Down, Ctrl+Down, Ctrl+Space, Return" << 2 << false;
    QTest::newRow("feature: the only one shown") << true << "drill"
                                                 << "Return" << 1 << true;
    QTest::newRow("feature: the last two shown") << true << "attribute_0"
                                                 << "Ctrl+A, Return" << 10 << true;
}

// An Add from the upper table is told: the focus follows the rows into the chosen table where
// the upper table has nothing left to show, else the upper table tells how many were added,
// until the user moves on.
void tst_Window::addIsAnnounced()
{
    QFETCH(bool, feature);
    QFETCH(QString, filter);
    QFETCH(QString, keys);
    QFETCH(int, added);
    QFETCH(bool, focusFollows);

    Window window(feature, 0);
    QVERIFY(window.activate());
    window.type(filter);
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QTest::keySequence(focused(), QKeySequence::fromString(keys));
    QCOMPARE(window.chosen->rowCount(), added);
    QCoreApplication::processEvents();
    const QString note = added == 1 ? QStringLiteral("1 attribute added")
                                    : QStringLiteral("%1 attributes added").arg(added);
    if (focusFollows) {
        QCOMPARE(focused(), window.chosen);
        // the added rows marked, the first current on its name
        QCOMPARE(window.chosen->currentIndex(), window.chosen->model()->index(0, 0));
        QCOMPARE(selectedRows(window.chosen).size(), added);
        QVERIFY(rowInView(window.chosen));
        QVERIFY(!window.top->accessibleDescription().contains(note));
        return;
    }
    QCOMPARE(focused(), window.top);
    QVERIFY2(window.top->accessibleDescription().startsWith(note),
             qPrintable(window.top->accessibleDescription()));
    // the count of shown rows follows
    const QString count = shownCount(window);
    QVERIFY(window.top->accessibleDescription().contains(count));
    // told once: the next move drops it
    const int row = window.top->currentRow();
    press(Qt::Key_Up);
    QCoreApplication::processEvents();
    if (window.top->currentRow() != row)
        QVERIFY2(!window.top->accessibleDescription().contains(note),
                 qPrintable(window.top->accessibleDescription()));
}

void tst_Window::emptyReasonAfterRestore_data()
{
    emptyReasons();
}

// A choice closed with OK and opened again from its saved state gives the reason the window
// gave when it closed: the dialog's restore adds its rows without the window's Add.
void tst_Window::emptyReasonAfterRestore()
{
    QFETCH(bool, feature);
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const auto save = [feature](AttributesSelectionDialog *dialog) {
        return feature ? static_cast<FeatureAttributesDialog *>(dialog)->saveState()
                       : static_cast<AttributesFilterDialog *>(dialog)->saveState();
    };
    QByteArray state;
    QString closingReason;
    {
        Window window(feature, 0);
        QVERIFY(window.activate());
        addChosen(window, chosen);
        window.type(text);
        closingReason = window.top->accessibleDescription();
        window.dialog->accept();
        state = save(window.dialog.get());
    }

    Window window(feature, 0);
    const bool restored = feature
        ? static_cast<FeatureAttributesDialog *>(window.dialog.get())->restoreState(state)
        : static_cast<AttributesFilterDialog *>(window.dialog.get())->restoreState(state);
    QVERIFY(restored);
    QVERIFY(window.activate());
    QCoreApplication::processEvents();
    QCOMPARE(window.filterText->text(), text);
    const QString count = shownCount(window);
    QCOMPARE(window.top->accessibleDescription(), reason.isEmpty() ? count : reason);
    QCOMPARE(window.top->accessibleDescription(), closingReason);
}

// The chosen table's context menu, opened from the keyboard, is announced by a name.
void tst_Window::contextMenuNamed()
{
    for (bool feature : {false, true}) {
        Window window(feature, 0);
        QVERIFY(window.activate());
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        window.chosen->setFocus();
        press(Qt::Key_F10, Qt::ShiftModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::PopupMenu);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Chosen attribute actions"));
        menu->hide();
    }
}

void tst_Window::addInBothDirections_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Enter in the filter text marks the upper table's current row, and the add button adds the
// row marked, in either layout direction: the last column stretched to the view's edge is no
// column at that edge.
void tst_Window::addInBothDirections()
{
    QFETCH(Qt::LayoutDirection, direction);

    Window window(true, 0);
    window.dialog->setLayoutDirection(direction);
    QVERIFY(window.activate());
    window.type(QStringLiteral("drill"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QCOMPARE(selectedRows(window.top), QList<int>{window.top->currentRow()});
    QVERIFY(window.addByButton(QStringLiteral("drill_type")));
    QCOMPARE(window.chosen->rowCount(), 1);
}

void tst_Window::focusFrameContrast_data()
{
    QTest::addColumn<bool>("chosenTable");
    QTest::addColumn<bool>("marked"); // the current row marked, or moved to alone by Ctrl
    QTest::addColumn<bool>("dark");

    for (bool dark : {false, true}) {
        for (bool chosen : {false, true}) {
            for (bool marked : {true, false})
                QTest::addRow("%s, %s%s", chosen ? "chosen" : "upper",
                              marked ? "marked" : "unmarked", dark ? ", dark" : "")
                    << chosen << marked << dark;
        }
    }
}

// The focused table's current cell is framed 2 pixels wide in a colour that stands out from
// the row by 3:1, on a marked row as on an unmarked one, in a light and a dark palette.
void tst_Window::focusFrameContrast()
{
    QFETCH(bool, chosenTable);
    QFETCH(bool, marked);
    QFETCH(bool, dark);

    Window window(false, 0);
    if (dark) {
        QPalette palette = window.dialog->palette();
        palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        palette.setColor(QPalette::HighlightedText, Qt::black);
        window.dialog->setPalette(palette);
    }
    QVERIFY(window.activate());
    QTableWidget *table = focusedAt(window, chosenTable, 3);
    if (!marked)
        press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(table->selectionModel()->isRowSelected(table->currentRow(), QModelIndex()), marked);

    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect cell = table->visualRect(table->currentIndex());
    // away from the name, which is short and on the left
    const int x = int((cell.right() - 8) * ratio);
    const QColor fill = image.pixelColor(x, int(cell.center().y() * ratio));
    int framed = 0;
    const int top = int(cell.top() * ratio);
    for (int y = top; y < top + int(6 * ratio); ++y) {
        if (contrast(image.pixelColor(x, y), fill) >= 3.0)
            ++framed;
        else if (framed > 0)
            break;
    }
    QVERIFY2(framed >= int(2 * ratio),
             qPrintable(QStringLiteral("%1 device pixels of the frame at 3:1").arg(framed)));
}

QTEST_MAIN(tst_Window)
#include "tst_window.moc"
