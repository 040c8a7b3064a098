// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Both attribute dialogs' chosen tables as they are drawn: the texts of cells, editors and tool
// tips in their reading order in either layout direction, the units word of Float numbers, and
// the current cell's focus frame. The texts are read from a paint device that records what is
// drawn where; the frame from the pixels of a grab.

#include "support/drawntext.h"
#include "support/contrast.h"
#include "support/testsupport.h"

#include <QAbstractSpinBox>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace OrvQt;
using namespace TestSupport;

namespace {

// ---- the attributes -----------------------------------------------------------------------------

// Units codes of the stand-in's units functions.
const int Inch = 0;
const int Millimetre = 1;
const int Mil = 2;

void addFloat(const char *name, int units, float value, double min, double max)
{
    Kast::AttributeSpec attribute;
    attribute.type = Float;
    attribute.name = QLatin1String(name);
    attribute.group = QStringLiteral("Sizes");
    attribute.floatUnits = units;
    attribute.floatDefault = value;
    attribute.minFloat = min;
    attribute.maxFloat = max;
    Kast::addAttribute(attribute);
}

void addCatalogue()
{
    Kast::AttributeSpec layers;
    layers.type = Integer;
    layers.name = QStringLiteral("layer_count");
    layers.group = QStringLiteral("Board");
    layers.intDefault = 4;
    layers.minInt = 1;
    layers.maxInt = 64;
    Kast::addAttribute(layers);

    Kast::AttributeSpec part;
    part.type = Text;
    part.name = QStringLiteral("part_number");
    part.group = QStringLiteral("Parts");
    part.textDefault = QStringLiteral("ACME-7");
    Kast::addAttribute(part);

    addFloat("board_thickness", Millimetre, 1.6f, 0.2, 7.0);
    addFloat("drill_tolerance", Inch, 0.003f, 0.0, 0.02);
    addFloat("etch_compensation", Mil, 0.5f, 0.0, 3.0);
    addFloat("dielectric_constant", -1, 4.3f, 2.0, 12.0);
}

// Sets the condition of a chosen filter row: "low high" for a range, else the text.
void setCondition(KastAttrLWI *item, const QString &condition)
{
    FilterCondition &block = blockOf(item);
    const AttributeDefinition *record = KastAttrLWI::recordOf(item->kastAttribute());
    block.isSet = 1;
    block.attrType = record->type;
    const QStringList bounds = condition.split(QLatin1Char(' '));
    if (record->type == Integer) {
        block.intRange.lowInt = bounds.at(0).toInt();
        block.intRange.highInt = bounds.at(1).toInt();
    } else if (record->type == Float) {
        block.floatRange.lowFloat = bounds.at(0).toDouble();
        block.floatRange.highFloat = bounds.at(1).toDouble();
    } else {
        QVERIFY(setConditionText(block, condition));
    }
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Lays the application out in `direction`, as its -reverse option or a host in Arabic or
// Hebrew does, the window at once.
void turn(Qt::LayoutDirection direction)
{
    QApplication::setLayoutDirection(direction);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Adds `name` to the window's chosen table, then turns it to `direction` and sets the row's
// condition where one is given (a filter row's); answers the chosen row, or null.
// Rows are added before the turn: QTableView::selectRow(), with which the clicks on Add mark a
// row, finds no column in the right-to-left upper table and marks nothing (the keys mark rows
// there as they should).
KastAttrLWI *chooseTurned(DialogWindow &window, const QString &name, const QString &condition,
                          Qt::LayoutDirection direction)
{
    if (!window.addByButton(name))
        return nullptr;
    turn(direction);
    KastAttrLWI *item = window.chosenItem(name);
    if (item && !condition.isEmpty())
        setCondition(item, condition);
    return item;
}

const char *directionName(Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? "right to left" : "left to right";
}

} // namespace

Q_DECLARE_METATYPE(Qt::LayoutDirection)

class tst_Drawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void cellsAsDrawn_data();
    void cellsAsDrawn();
    void editorsReadInOrder_data();
    void editorsReadInOrder();
    void toolTipsReadInOrder_data();
    void toolTipsReadInOrder();
    void focusFrameStandsOut_data();
    void focusFrameStandsOut();

private:
    LiveBlocks m_blocks;
};

void tst_Drawing::init()
{
    kast__cat_clear();
    pim__cfg_clear();
    pim__nls_clear();
    addCatalogue();
    m_blocks.start();
}

void tst_Drawing::cleanup()
{
    turn(Qt::LeftToRight);
    m_blocks.check();
    kast__cat_clear();
}

void tst_Drawing::cleanupTestCase()
{
    letFadesEnd();
}

void tst_Drawing::cellsAsDrawn_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("units");         // the dialog's display units
    QTest::addColumn<QString>("condition"); // of a filter row: "low high", or the text
    QTest::addColumn<QString>("shown");     // what the row answers for display
    QTest::addColumn<QString>("drawn");     // what the user reads in the cell

    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const char *way = directionName(direction);
        QTest::addRow("%s: integer range", way)
            << direction << false << "layer_count" << -1 << "6 7"
            << "6 to 7"
            << "6 to 7";
        QTest::addRow("%s: text with a wildcard", way)
            << direction << false << "part_number" << -1 << "ACME*"
            << "ACME*"
            << "ACME*";
        QTest::addRow("%s: range in millimetres", way)
            << direction << false << "board_thickness" << -1 << "0.2 2.54"
            << "0.200 to 2.540"
            << "0.200 to 2.540 mm";
        // a condition is in the attribute's own units, as its editor is, whatever the dialog's
        QTest::addRow("%s: range at display units inch", way)
            << direction << false << "board_thickness" << Inch << "0.2 2.54"
            << "0.200 to 2.540"
            << "0.200 to 2.540 mm";
        QTest::addRow("%s: range without units", way)
            << direction << false << "dielectric_constant" << -1 << "3 4.5"
            << "3.000 to 4.500"
            << "3.000 to 4.500";
        QTest::addRow("%s: value in inch at display units none", way)
            << direction << true << "drill_tolerance" << -1 << ""
            << "0.003"
            << "0.003 inch";
        QTest::addRow("%s: value in mil at display units none", way)
            << direction << true << "etch_compensation" << -1 << ""
            << "0.500"
            << "0.500 mil";
        QTest::addRow("%s: value in display units", way)
            << direction << true << "board_thickness" << Mil << ""
            << "62.992126 mil"
            << "62.992126 mil";
        QTest::addRow("%s: value without units", way)
            << direction << true << "dielectric_constant" << Inch << ""
            << "4.300"
            << "4.300";
        QTest::addRow("%s: text value", way) << direction << true << "part_number" << -1 << ""
                                             << "ACME-7"
                                             << "ACME-7";
    }
}

// The condition or value cell reads as the user expects in either direction, with the units
// word of its numbers, at the view's leading edge; the row answers hosts as before.
void tst_Drawing::cellsAsDrawn()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, feature);
    QFETCH(QString, name);
    QFETCH(int, units);
    QFETCH(QString, condition);
    QFETCH(QString, shown);
    QFETCH(QString, drawn);

    DialogWindow window(feature, 0);
    QVERIFY(window.activate());
    window.dialog->setDisplayUnits(units);
    KastAttrLWI *item = chooseTurned(window, name, condition, direction);
    QVERIFY(item);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), shown);

    QTableWidget *table = window.chosen;
    const QRect cell = table->visualRect(table->model()->index(item->row(), 1));
    const Reading reading = readDrawn(table->viewport(), cell);
    QCOMPARE(reading.text, drawn);
    // the text starts at the leading edge, within the style's margins
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4;
    if (direction == Qt::RightToLeft)
        QVERIFY2(reading.right >= cell.right() - margin && reading.right <= cell.right() + 1,
                 qPrintable(QStringLiteral("ends at %1 in %2 to %3")
                                .arg(reading.right)
                                .arg(cell.left())
                                .arg(cell.right())));
    else
        QVERIFY2(reading.left <= cell.left() + margin && reading.left >= cell.left(),
                 qPrintable(QStringLiteral("starts at %1 in %2 to %3")
                                .arg(reading.left)
                                .arg(cell.left())
                                .arg(cell.right())));
}

void tst_Drawing::editorsReadInOrder_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("drawn"); // what each line of the editor reads, in focus order

    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const char *way = directionName(direction);
        QTest::addRow("%s: text condition", way) << direction << false << "part_number"
                                                 << "ACME*" << QStringList{QStringLiteral("ACME*")};
        QTest::addRow("%s: range in millimetres", way)
            << direction << false << "board_thickness"
            << "0.2 2.54" << QStringList{QStringLiteral("0.200 mm"), QStringLiteral("2.540 mm")};
        QTest::addRow("%s: integer range", way)
            << direction << false << "layer_count"
            << "6 7" << QStringList{QStringLiteral("6"), QStringLiteral("7")};
        QTest::addRow("%s: value in inch", way) << direction << true << "drill_tolerance"
                                                << "" << QStringList{QStringLiteral("0.003 inch")};
        QTest::addRow("%s: text value", way) << direction << true << "part_number"
                                             << "" << QStringList{QStringLiteral("ACME-7")};
    }
}

// An editor opened on a cell reads its numbers, units word and text in order, on the side
// where the cell showed them.
void tst_Drawing::editorsReadInOrder()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, feature);
    QFETCH(QString, name);
    QFETCH(QString, condition);
    QFETCH(QStringList, drawn);

    DialogWindow window(feature, 0);
    QVERIFY(window.activate());
    KastAttrLWI *item = chooseTurned(window, name, condition, direction);
    QVERIFY(item);
    QWidget *editor = window.openEditor(item->row());
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(window.chosen->isRightToLeft(), direction == Qt::RightToLeft);

    // the line edits in the order Tab visits them
    QList<QLineEdit *> lines;
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        lines << line;
    for (QLineEdit *line : editor->findChildren<QLineEdit *>())
        lines << line;
    std::sort(lines.begin(), lines.end(), [direction](QLineEdit *a, QLineEdit *b) {
        const int ax = a->mapTo(a->window(), QPoint()).x();
        const int bx = b->mapTo(b->window(), QPoint()).x();
        return direction == Qt::RightToLeft ? ax > bx : ax < bx;
    });
    QCOMPARE(lines.size(), drawn.size());
    for (int i = 0; i < lines.size(); ++i) {
        QLineEdit *line = lines.at(i);
        // the text alone, without the cursor's blink or selection in the way
        line->deselect();
        const Reading reading = readDrawn(line, line->rect());
        QCOMPARE(reading.text, drawn.at(i));
        // on the side of the view's leading edge
        const qreal middle = line->width() / 2.0;
        if (direction == Qt::RightToLeft)
            QVERIFY2(reading.left > middle,
                     qPrintable(QStringLiteral("%1 at %2 in %3")
                                    .arg(reading.text)
                                    .arg(reading.left)
                                    .arg(line->width())));
        else
            QVERIFY2(reading.right < middle || reading.left < 8, qPrintable(reading.text));
    }
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTRY_VERIFY(!window.editor());
}

void tst_Drawing::toolTipsReadInOrder_data()
{
    bothDirections();
}

// A value cell's tool tip reads line by line as the row gives it: "range : [0..0.02]", not
// "]range : [0..0.02".
void tst_Drawing::toolTipsReadInOrder()
{
    QFETCH(Qt::LayoutDirection, direction);
    DialogWindow window(true, 0);
    QVERIFY(window.activate());
    KastAttrLWI *item =
        chooseTurned(window, QStringLiteral("drill_tolerance"), QString(), direction);
    QVERIFY(item);
    const QString tip = item->data(Qt::ToolTipRole).toString();
    QVERIFY(tip.contains(QLatin1String("[0..0.02]")));

    QTableWidget *table = window.chosen;
    const QPoint at = table->visualRect(table->model()->index(item->row(), 1)).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(withoutDirectionMarks(QToolTip::text()), tip);
    QWidget *label = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            label = widget;
    }
    QVERIFY(label);
    QStringList expected = tip.split(QLatin1Char('\n'));
    for (QString &line : expected)
        line = line.simplified();
    QCOMPARE(readLines(label), expected);
    QToolTip::hideText();
}

void tst_Drawing::focusFrameStandsOut_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("faint"); // a palette whose text barely stands out from the rows
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (bool feature : {false, true}) {
            for (bool selected : {true, false}) {
                QTest::addRow("%s, %s, %s", directionName(direction),
                              feature ? "feature" : "filter", selected ? "selected" : "unselected")
                    << direction << feature << selected << false;
            }
        }
        for (bool selected : {true, false})
            QTest::addRow("%s, faint text, %s", directionName(direction),
                          selected ? "selected" : "unselected")
                << direction << false << selected << true;
    }
}

// Run at scale factors 1 and 2: the frame of the current cell is at least 2 pixels wide
// (device-independent) on each side and has a contrast of at least 3:1 against the row it
// lies on, marked or not, also where the palette's text barely does.
void tst_Drawing::focusFrameStandsOut()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, feature);
    QFETCH(bool, selected);
    QFETCH(bool, faint);

    DialogWindow window(feature, 0);
    QVERIFY(window.activate());
    QVERIFY(window.addByButton(QStringLiteral("layer_count")));
    QVERIFY(window.addByButton(QStringLiteral("part_number")));
    turn(direction);
    QTableWidget *table = window.chosen;
    if (faint) {
        QPalette palette = table->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, QColor(0xd8, 0xd8, 0xd8));
            palette.setColor(group, QPalette::HighlightedText, QColor(0x50, 0x98, 0xd0));
        }
        table->setPalette(palette);
    }
    table->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), table);
    table->setCurrentCell(0, 1);
    if (!selected)
        table->clearSelection();

    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(ratio, table->devicePixelRatioF());
    QRect cell = table->visualRect(table->model()->index(0, 1));
    // a right-to-left table draws its cells one pixel right of visualRect(), whose left
    // column the grid line takes
    if (direction == Qt::RightToLeft && table->showGrid())
        cell.translate(1, 0);
    const QRect pixels(
        QPoint(int(std::ceil(cell.left() * ratio)), int(std::ceil(cell.top() * ratio))),
        QPoint(int((cell.right() + 1) * ratio) - 1, int((cell.bottom() + 1) * ratio) - 1));
    // the row's fill, in the Name cell on its side away from the name
    const QRect name = table->visualRect(table->model()->index(0, 0));
    const int fillX =
        int((direction == Qt::RightToLeft ? name.left() + 4 : name.right() - 4) * ratio);
    const QColor fill = image.pixelColor(fillX, pixels.center().y());
    const QPalette palette = table->palette();
    QCOMPARE(
        fill.rgb(),
        palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base).rgb());

    // the depth, from each side inwards, over which the frame stands out from the fill
    const auto depth = [&](QPoint from, QPoint step) {
        int count = 0;
        for (QPoint at = from; pixels.contains(at) && contrast(image.pixelColor(at), fill) >= 3;
             at += step)
            ++count;
        return count;
    };
    const int wanted = int(std::ceil(2 * ratio));
    const QPoint middle = pixels.center();
    QVERIFY2(depth(QPoint(middle.x(), pixels.top()), QPoint(0, 1)) >= wanted, "top");
    QVERIFY2(depth(QPoint(middle.x(), pixels.bottom()), QPoint(0, -1)) >= wanted, "bottom");
    QVERIFY2(depth(QPoint(pixels.left(), middle.y()), QPoint(1, 0)) >= wanted, "left");
    QVERIFY2(depth(QPoint(pixels.right(), middle.y()), QPoint(-1, 0)) >= wanted, "right");
    // all round
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        QVERIFY(contrast(image.pixelColor(x, pixels.top()), fill) >= 3);
        QVERIFY(contrast(image.pixelColor(x, pixels.bottom()), fill) >= 3);
    }
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        QVERIFY(contrast(image.pixelColor(pixels.left(), y), fill) >= 3);
        QVERIFY(contrast(image.pixelColor(pixels.right(), y), fill) >= 3);
    }

    // the other row's cell, not current, has no frame
    const QRect other = table->visualRect(table->model()->index(1, 1));
    const QColor otherFill = image.pixelColor(pixels.center().x(), int(other.center().y() * ratio));
    for (int x = pixels.left() + wanted; x < pixels.right() - wanted; ++x)
        QCOMPARE(image.pixelColor(x, int(std::ceil(other.top() * ratio)) + 1).rgb(),
                 otherFill.rgb());
}

QTEST_MAIN(tst_Drawing)
#include "tst_drawing.moc"
