// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Hostile input, each case handled without harm and with the result it states: filter texts
// a user may type, names that fill their fields, records whose counts, indices, types,
// pointers, numbers and units no one expects. Records the catalogue's own builder cannot
// express are made by hand.

#include "support/testsupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <limits>
#include <memory>

using namespace OrvQt;
using namespace TestSupport;

namespace {

const char ByPrompt[] = "edt_disp_attr_by_prompt";
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

enum Units {
    NoUnits = -1,
    Inch = 0,
    Millimetre = 1
};

Kast::AttributeSpec described(AttributeType type, const QString &name)
{
    Kast::AttributeSpec attribute;
    attribute.type = type;
    attribute.name = name;
    attribute.group = QStringLiteral("G");
    return attribute;
}

// The lines of a feature row's tool tip.
QStringList toolTipLines(const KastAttrLWI *item)
{
    return item->data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
}

// A window the user works in: active, so that the editors take the focus.
struct Window : DialogWindow
{
    explicit Window(bool feature) : DialogWindow(feature) { active = activate(); }

    bool complete() const { return active && DialogWindow::complete(); }

    bool active = false;
};

} // namespace

class tst_Hostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filterText_data();
    void filterText();
    void manyWildcardsOnLongNames();
    void namesFillingTheirFields_data();
    void namesFillingTheirFields();
    void optionIndicesAndCounts_data();
    void optionIndicesAndCounts();
    void textChoiceCounts_data();
    void textChoiceCounts();
    void typeOutOfRange_data();
    void typeOutOfRange();
    void nullTextPointers_data();
    void nullTextPointers();
    void nanAndInfinity_data();
    void nanAndInfinity();
    void unknownUnits_data();
    void unknownUnits();

private:
    LiveBlocks m_liveBlocks;
};

void tst_Hostile::init()
{
    m_liveBlocks.start();
}

void tst_Hostile::cleanup()
{
    kast__cat_clear();
    pim__cfg_clear();
    m_liveBlocks.check();
}

// ---- filter texts --------------------------------------------------------------------------

void tst_Hostile::filterText_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("refilled"); // visible after a fill with the text as pattern

    const QStringList all = {
        QStringLiteral("alpha"),       QStringLiteral("ab"),      QStringLiteral("a*b"),
        QStringLiteral("a?b"),         QStringLiteral("[x]"),     QStringLiteral("xy"),
        QStringLiteral("back\\slash"), QStringLiteral("star\\*"), QStringLiteral("re.+()^$|{}"),
        QStringLiteral("Größe"),
    };
    const QStringList none;
    const QStringList threeLetters = {QStringLiteral("a*b"), QStringLiteral("a?b"),
                                      QStringLiteral("[x]")};
    // The filter searches the label for "*text*" with '*', '?' and "[...]" sets; the fill
    // matches the whole label against the text with '*' and '?' only.
    const struct
    {
        const char *row;
        QString text;
        QStringList visible;
        QStringList refilled;
    } rows[] = {
        {"empty", QString(), all, all},
        {"10,000 characters", QString(10000, QLatin1Char('a')), none, none},
        {"only stars", QStringLiteral("***"), all, all},
        {"only question marks",
         QStringLiteral("???"),
         {QStringLiteral("alpha"), QStringLiteral("a*b"), QStringLiteral("a?b"),
          QStringLiteral("[x]"), QStringLiteral("back\\slash"), QStringLiteral("star\\*"),
          QStringLiteral("re.+()^$|{}"), QStringLiteral("Größe")},
         threeLetters},
        // a bracket that opens or closes no whole set makes a pattern that matches nothing
        {"open bracket", QStringLiteral("["), none, none},
        {"close bracket", QStringLiteral("]"), none, none},
        {"empty brackets", QStringLiteral("[]"), none, none},
        {"open negated set", QStringLiteral("[^"), none, none},
        {"set",
         QStringLiteral("[x]"),
         {QStringLiteral("[x]"), QStringLiteral("xy")},
         {QStringLiteral("[x]")}},
        // a backslash stands for itself and makes the star after it a plain star
        {"backslash", QStringLiteral("\\"), {QStringLiteral("star\\*")}, none},
        {"expression characters",
         QStringLiteral(".+()^$|{}"),
         {QStringLiteral("re.+()^$|{}")},
         none},
        {"star between letters",
         QStringLiteral("A*B"),
         {QStringLiteral("ab"), QStringLiteral("a*b"), QStringLiteral("a?b")},
         {QStringLiteral("ab"), QStringLiteral("a*b"), QStringLiteral("a?b")}},
        {"question mark between letters",
         QStringLiteral("a?b"),
         {QStringLiteral("a*b"), QStringLiteral("a?b")},
         {QStringLiteral("a*b"), QStringLiteral("a?b")}},
        {"invalid UTF-8", QString::fromUtf8("\xff\xfe\xc3"), none, none},
        {"cut UTF-8 sequence", QString::fromUtf8("Gr\xc3"), none, none},
        {"whole UTF-8 sequence", QString::fromUtf8("gr\xc3\xb6"), {QStringLiteral("Größe")}, none},
        {"whole label",
         QString::fromUtf8("GR\xc3\x96\xc3\x9f"
                           "E"),
         {QStringLiteral("Größe")},
         {QStringLiteral("Größe")}},
    };
    for (bool feature : {false, true}) {
        for (const auto &row : rows) {
            // rows keep the catalogue's order
            QStringList visible;
            QStringList refilled;
            for (const QString &name : all) {
                if (row.visible.contains(name))
                    visible << name;
                if (row.refilled.contains(name))
                    refilled << name;
            }
            QTest::addRow("%s, %s", feature ? "feature" : "filter", row.row)
                << feature << row.text << visible << refilled;
        }
    }
}

void tst_Hostile::filterText()
{
    QFETCH(bool, feature);
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, refilled);

    const QStringList names = {
        QStringLiteral("alpha"),       QStringLiteral("ab"),      QStringLiteral("a*b"),
        QStringLiteral("a?b"),         QStringLiteral("[x]"),     QStringLiteral("xy"),
        QStringLiteral("back\\slash"), QStringLiteral("star\\*"), QStringLiteral("re.+()^$|{}"),
        QStringLiteral("Größe"),
    };
    for (const QString &name : names)
        Kast::addAttribute(described(Text, name));

    Window window(feature);
    QVERIFY(window.complete());
    QCOMPARE(window.topNames(false), names);
    window.type(text);
    QCOMPARE(window.filterText->text(), text);
    QCOMPARE(window.topNames(true), visible);

    // filled anew with the text as the catalogue's pattern, then filtered again: what the
    // text showed still shows, where the pattern left a row of it out by every attribute
    window.dialog->setDisplayUnits(Millimetre);
    QCOMPARE(window.topNames(true), visible);
    bool listedByPattern = true;
    for (const QString &name : qAsConst(visible))
        listedByPattern = listedByPattern && refilled.contains(name);
    QCOMPARE(window.topNames(false), listedByPattern ? refilled : names);
    window.filterText->clear();
    QCOMPARE(window.topNames(true), window.topNames(false));
}

// Many stars on long runs of one letter cost a backtracking search time exponential in the
// stars; the filter must answer in time linear in the label.
void tst_Hostile::manyWildcardsOnLongNames()
{
    const QString letters(64, QLatin1Char('a'));
    for (int i = 0; i < 10000; ++i)
        Kast::addAttribute(described(Boolean, letters));
    const QString last = QString(63, QLatin1Char('a')) + QLatin1Char('b');
    Kast::addAttribute(described(Boolean, last));

    Window window(false);
    QVERIFY(window.complete());
    QCOMPARE(window.top->rowCount(), 10001);
    window.filterText->setText(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    QCOMPARE(window.topNames(true), QStringList{last});

    // the fill matches the same text with the catalogue's matcher
    window.dialog->setDisplayUnits(NoUnits);
    QCOMPARE(window.topNames(false), QStringList{last});
}

// ---- names -----------------------------------------------------------------------------------

void tst_Hostile::namesFillingTheirFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("byPrompt");

    const QString name64 = QString(63, QLatin1Char('n')) + QLatin1Char('z');
    const QString prompt64 = QString(63, QLatin1Char('p')) + QLatin1Char('q');
    // 32 two-byte characters fill the 64 bytes exactly
    const QString wide = QString(31, QChar(0x00E9)) + QChar(0x00F6);
    QTest::newRow("64-letter name") << name64 << QStringLiteral("short") << false;
    QTest::newRow("64-letter prompt") << QStringLiteral("short") << prompt64 << true;
    QTest::newRow("64 bytes of two-byte letters") << wide << QStringLiteral("short") << false;
}

void tst_Hostile::namesFillingTheirFields()
{
    QFETCH(QString, name);
    QFETCH(QString, prompt);
    QFETCH(bool, byPrompt);

    pim__cfg_set(ByPrompt, byPrompt);
    Kast::AttributeSpec attribute = described(Float, name);
    attribute.prompt = prompt;
    const AttributeDefinition *record = Kast::addAttribute(attribute);
    Kast::addAttribute(described(Float, QStringLiteral("other")));
    // the field is full: its 65th byte is the terminator
    QCOMPARE(record->name[64], '\0');
    QCOMPARE(record->prompt[64], '\0');
    QCOMPARE(QString::fromUtf8(record->name), name);

    const QString label = byPrompt ? prompt : name;
    for (bool feature : {false, true}) {
        Window window(feature);
        QVERIFY(window.complete());
        const int row = window.topNames(false).indexOf(name);
        QVERIFY(row >= 0);
        QCOMPARE(window.top->item(row, 0)->text(), label);
        QCOMPARE(window.top->item(row, 1)->data(AttrNameRole).toString(), name);
        QCOMPARE(window.top->item(row, 1)->data(AttrPromptRole).toString(), prompt);

        // the whole label finds the row; the fill's pattern holds its 64 bytes
        window.filterText->setText(label);
        QCOMPARE(window.topNames(true), QStringList{name});
        window.dialog->setDisplayUnits(NoUnits);
        QCOMPARE(window.topNames(false), QStringList{name});

        // one character more: the fill cuts the pattern to 64 bytes and keeps the row,
        // the filter searches the whole text and hides it
        window.filterText->setText(label + QLatin1Char('x'));
        window.dialog->setDisplayUnits(NoUnits);
        QCOMPARE(window.topNames(false), QStringList{name});
        QCOMPARE(window.topNames(true), QStringList());

        window.filterText->clear();
        KastAttrLWI *chosen = window.addFirstRow();
        QVERIFY(chosen);
        if (feature)
            QCOMPARE(toolTipLines(chosen).value(0), QStringLiteral("internal name: ") + name);
        else
            QCOMPARE(static_cast<AttributesFilterDialog *>(window.dialog.get())
                         ->getFiltersAsStringList(),
                     QStringList{label});
    }
}

// ---- option indices and counts --------------------------------------------------------------

namespace {
const char *const ThreeLabels[] = {"red", "green", "blue"};
}

void tst_Hostile::optionIndicesAndCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("optionDefault");
    QTest::addColumn<int>("optionIndex");
    QTest::addColumn<QVariant>("value");      // the feature row's default value
    QTest::addColumn<QString>("defaultLine"); // its tool tip's default line
    QTest::addColumn<QString>("cell");        // the filter row's condition cell
    QTest::addColumn<QString>("filterString");
    QTest::addColumn<int>("entries"); // entries of both editors
    QTest::addColumn<int>("current"); // the filter editor's entry at opening

    const QString na = QStringLiteral("default val. : N/A");
    QTest::newRow("in range") << 3 << 1 << 2 << QVariant(QStringLiteral("green"))
                              << QStringLiteral("default val. : green") << QStringLiteral("blue")
                              << QStringLiteral("opt = blue") << 3 << 2;
    QTest::newRow("index at count")
        << 3 << 3 << 3 << QVariant() << na << QString() << QStringLiteral("opt") << 3 << -1;
    QTest::newRow("index -1") << 3 << -1 << -1 << QVariant() << na << QString()
                              << QStringLiteral("opt") << 3 << -1;
    QTest::newRow("index INT_MIN, default INT_MAX")
        << 3 << INT_MAX << INT_MIN << QVariant() << na << QString() << QStringLiteral("opt") << 3
        << -1;
    // no options at all: nothing to choose
    QTest::newRow("count 0") << 0 << 0 << 0 << QVariant() << na << QString()
                             << QStringLiteral("opt") << 0 << -1;
    QTest::newRow("count -1") << -1 << 0 << 0 << QVariant() << na << QString()
                              << QStringLiteral("opt") << 0 << -1;
    QTest::newRow("count INT_MIN")
        << INT_MIN << 0 << 0 << QVariant() << na << QString() << QStringLiteral("opt") << 0 << -1;
}

void tst_Hostile::optionIndicesAndCounts()
{
    QFETCH(int, count);
    QFETCH(int, optionDefault);
    QFETCH(int, optionIndex);
    QFETCH(QVariant, value);
    QFETCH(QString, defaultLine);
    QFETCH(QString, cell);
    QFETCH(QString, filterString);
    QFETCH(int, entries);
    QFETCH(int, current);

    AttributeDefinition record = handRecord(Option, "opt");
    record.option.optionNames = ThreeLabels;
    record.option.optionCount = count;
    record.option.optionDefault = optionDefault;
    kast__cat_add(&record);

    // the feature dialog: the default, its tool tip, the editor's entries
    {
        Window window(true);
        QVERIFY(window.complete());
        KastAttrLWI *row = window.addFirstRow();
        QVERIFY(row);
        QCOMPARE(row->attrValue(), value);
        QCOMPARE(toolTipLines(row).value(4), defaultLine);
        auto *box = qobject_cast<QComboBox *>(window.openEditor(0));
        QVERIFY(box);
        QCOMPARE(box->count(), entries);
    }

    // the filter dialog: a condition copied in with the index, then edited
    Window window(false);
    QVERIFY(window.complete());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    FilterCondition condition;
    std::memset(&condition, 0, sizeof condition);
    condition.attrType = Option;
    condition.isSet = 1;
    condition.optionIndex = optionIndex;
    row->setAttrValue(QVariant::fromValue<void *>(&condition));
    QCOMPARE(row->data(Qt::DisplayRole).toString(), cell);
    QCOMPARE(row->toString(), filterString);

    auto *box = qobject_cast<QComboBox *>(window.openEditor(0));
    QVERIFY(box);
    QCOMPARE(box->count(), entries);
    QCOMPARE(box->currentIndex(), current);
    // committed unchanged, the block stays as it was copied in
    QVERIFY(window.commit());
    QCOMPARE(blockBytes(blockOf(row)), blockBytes(condition));
    if (entries == 0)
        return;
    // an index that names no option chooses no entry, so that the first can be chosen
    box = qobject_cast<QComboBox *>(window.openEditor(0));
    QVERIFY(box);
    box->setCurrentIndex(0);
    QVERIFY(window.commit());
    QCOMPARE(blockOf(row).optionIndex, 0);
    QCOMPARE(blockOf(row).isSet, 1);
}

namespace {
const char *const ChoicesWithNull[] = {"a", nullptr, "c"};
}

void tst_Hostile::textChoiceCounts_data()
{
    QTest::addColumn<int>("offer");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("entries"); // empty: a line edit

    QTest::newRow("three choices, one null")
        << 1 << 3
        << QStringList{QStringLiteral("v"), QStringLiteral("a"), QString(), QStringLiteral("c")};
    QTest::newRow("offer INT_MAX")
        << INT_MAX << 1 << QStringList{QStringLiteral("v"), QStringLiteral("a")};
    QTest::newRow("count 0") << 1 << 0 << QStringList{QStringLiteral("v")};
    QTest::newRow("count -1") << 1 << -1 << QStringList{QStringLiteral("v")};
    QTest::newRow("count INT_MIN") << 1 << INT_MIN << QStringList{QStringLiteral("v")};
    QTest::newRow("offer 0") << 0 << 3 << QStringList();
    QTest::newRow("offer -1") << -1 << 3 << QStringList();
    QTest::newRow("offer INT_MIN") << INT_MIN << 3 << QStringList();
}

void tst_Hostile::textChoiceCounts()
{
    QFETCH(int, offer);
    QFETCH(int, count);
    QFETCH(QStringList, entries);

    AttributeDefinition record = handRecord(Text, "txt");
    record.text.textDefault = "v";
    record.text.textChoices = ChoicesWithNull;
    record.text.textChoiceCount = count;
    record.text.offerTextChoices = offer;
    kast__cat_add(&record);

    Window window(true);
    QVERIFY(window.complete());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    QWidget *editor = window.openEditor(0);
    if (entries.isEmpty()) {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("v"));
    } else {
        auto *box = qobject_cast<QComboBox *>(editor);
        QVERIFY(box);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, entries);
        QCOMPARE(box->currentText(), QStringLiteral("v"));
    }
    QVERIFY(window.commit());
    QCOMPARE(row->attrValue(), QVariant(QStringLiteral("v")));
}

// ---- types outside 0 to 4 --------------------------------------------------------------------

void tst_Hostile::typeOutOfRange_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("-1") << -1;
    QTest::newRow("5") << 5;
    QTest::newRow("0x7fffffff") << 0x7fffffff;
    QTest::newRow("INT_MIN") << INT_MIN;
}

void tst_Hostile::typeOutOfRange()
{
    QFETCH(int, type);

    AttributeDefinition record = handRecord(type, "odd");
    // a value area no reader may look at: its pointers lead nowhere
    std::memset(&record.boolean, 0xA5, 36);
    kast__cat_add(&record);

    // the feature row: no value, no value text, three tool tip lines, no editor
    {
        Window window(true);
        QVERIFY(window.complete());
        KastAttrLWI *row = window.addFirstRow();
        QVERIFY(row);
        QCOMPARE(row->getKastAttrType(), type);
        QCOMPARE(row->data(AttrTypeRole).toInt(), type);
        QVERIFY(row->attrValue().isNull());
        QVERIFY(!row->data(AttrValueRole).isValid());
        QCOMPARE(row->data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(toolTipLines(row),
                 (QStringList{QStringLiteral("internal name: odd"),
                              QStringLiteral("display name : Prompt"),
                              QStringLiteral("group        : G")}));
        row->setValueFromString(QStringLiteral("12"));
        QVERIFY(row->attrValue().isNull());
        QCOMPARE(row->valueAsString(), QString(QLatin1String("")));
        QVERIFY(!window.openEditor(0));
    }

    // the filter row: no condition, no condition text, no editor; the filter string is empty
    Window window(false);
    QVERIFY(window.complete());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    blockOf(row).isSet = 1;
    QCOMPARE(row->data(Qt::DisplayRole).toString(), QString());
    QVERIFY(!row->data(AttrValueRole).isValid());
    QCOMPARE(row->data(Qt::ToolTipRole).toString(), QStringLiteral("Prompt"));
    QVERIFY(!window.openEditor(0));
    QCOMPARE(static_cast<AttributesFilterDialog *>(window.dialog.get())->getFiltersAsStringList(),
             QStringList{QString()});
    // the reset keeps the type and touches nothing of the value area
    resetCondition(blockOf(row), record);
    QCOMPARE(blockOf(row).attrType, type);
    QCOMPARE(blockOf(row).isSet, 0);
}

// ---- null text pointers --------------------------------------------------------------------

namespace {
const char *const LabelsWithNull[] = {"red", nullptr, "blue"};
}

void tst_Hostile::nullTextPointers_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QVariant>("value");       // the feature row's default value
    QTest::addColumn<QString>("defaultLine");  // its tool tip's default line
    QTest::addColumn<QStringList>("entries");  // the feature editor's entries; empty: a line edit
    QTest::addColumn<QString>("filterString"); // the filter row with a condition on entry 1

    QTest::newRow("no default text")
        << QByteArray("textDefault") << noValue() << QStringLiteral("default val. : N/A")
        << QStringList() << QStringLiteral("txt");
    // a missing choice array reads as empty texts, as many as its count says
    QTest::newRow("no choice array")
        << QByteArray("textChoices") << QVariant(QStringLiteral("v"))
        << QStringLiteral("default val. : v")
        << QStringList{QStringLiteral("v"), QString(), QString()} << QStringLiteral("txt");
    QTest::newRow("null choice") << QByteArray("textChoice") << QVariant(QStringLiteral("v"))
                                 << QStringLiteral("default val. : v")
                                 << QStringList{QStringLiteral("v"), QStringLiteral("red"),
                                                QString(), QStringLiteral("blue")}
                                 << QStringLiteral("txt");
    QTest::newRow("no option array")
        << QByteArray("optionNames") << QVariant() << QStringLiteral("default val. : N/A")
        << QStringList{QString(), QString(), QString()} << QStringLiteral("txt");
    // a null label reads as an empty one: the filter string is the bare label
    QTest::newRow("null option label")
        << QByteArray("optionName") << QVariant(QString(QLatin1String("")))
        << QStringLiteral("default val. : ")
        << QStringList{QStringLiteral("red"), QString(), QStringLiteral("blue")}
        << QStringLiteral("txt");
}

void tst_Hostile::nullTextPointers()
{
    QFETCH(QByteArray, layout);
    QFETCH(QVariant, value);
    QFETCH(QString, defaultLine);
    QFETCH(QStringList, entries);
    QFETCH(QString, filterString);

    const bool option = layout.startsWith("option");
    AttributeDefinition record = handRecord(option ? Option : Text, "txt");
    if (option) {
        record.option.optionNames = layout == "optionNames" ? nullptr : LabelsWithNull;
        record.option.optionCount = 3;
        record.option.optionDefault = 1;
    } else {
        record.text.textDefault = layout == "textDefault" ? nullptr : "v";
        record.text.textChoices = layout == "textChoices" ? nullptr : LabelsWithNull;
        record.text.textChoiceCount = layout == "textDefault" ? 0 : 2 + (layout == "textChoice");
        record.text.offerTextChoices = layout == "textDefault" ? 0 : 1;
    }
    kast__cat_add(&record);

    {
        Window window(true);
        QVERIFY(window.complete());
        KastAttrLWI *row = window.addFirstRow();
        QVERIFY(row);
        QCOMPARE(row->attrValue(), value);
        QCOMPARE(row->data(Qt::DisplayRole).toString(), value.toString());
        QCOMPARE(toolTipLines(row).value(4), defaultLine);
        QWidget *editor = window.openEditor(0);
        if (entries.isEmpty()) {
            QVERIFY(qobject_cast<QLineEdit *>(editor));
        } else {
            auto *box = qobject_cast<QComboBox *>(editor);
            QVERIFY(box);
            QStringList shown;
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            QCOMPARE(shown, entries);
        }
        QVERIFY(window.commit());
    }

    Window window(false);
    QVERIFY(window.complete());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    blockOf(row).isSet = 1;
    blockOf(row).optionIndex = option ? 1 : 0;
    QCOMPARE(row->toString(), filterString);
    QCOMPARE(row->data(Qt::DisplayRole).toString(), QString());
}

// ---- NaN and infinite numbers ----------------------------------------------------------------

namespace {

// The largest finite float, or its negative, as a floating editor shows it.
QString floatMaxText(int sign)
{
    return QString::number(sign * double(std::numeric_limits<float>::max()), 'f', 3);
}

} // namespace

void tst_Hostile::nanAndInfinity_data()
{
    QTest::addColumn<float>("def");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("cell");         // the feature row's value cell
    QTest::addColumn<QStringList>("toolTip");  // its default and range lines
    QTest::addColumn<QString>("filterString"); // the filter row with its whole range set
    QTest::addColumn<QString>("editorText");   // the feature editor at opening
    QTest::addColumn<double>("stored");        // its value committed unchanged: the row's own
    QTest::addColumn<QStringList>("bounds");   // the filter editor's From and To at opening
    QTest::addColumn<double>("low");           // the range committed unchanged: the block's own
    QTest::addColumn<double>("high");

    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("NaN default") << fNaN << 0.0 << 1.0 << int(NoUnits) << QStringLiteral("nan")
                                 << QStringList{QStringLiteral("default val. : nan"),
                                                QStringLiteral("range        : [0..1]")}
                                 << QStringLiteral("0.000 <= f <= 1.000")
                                 // the spin box shows NaN as it is; a commit that changed nothing
                                 // leaves the row's value as it was
                                 << QStringLiteral("nan") << double(fNaN)
                                 << QStringList{QStringLiteral("0.000"), QStringLiteral("1.000")}
                                 << 0.0 << 1.0;
    QTest::newRow("infinite default")
        << -fInf << 0.0 << 1.0 << int(NoUnits) << QStringLiteral("-inf")
        << QStringList{QStringLiteral("default val. : -inf"),
                       QStringLiteral("range        : [0..1]")}
        << QStringLiteral("0.000 <= f <= 1.000") << QStringLiteral("0.000") << -Inf
        << QStringList{QStringLiteral("0.000"), QStringLiteral("1.000")} << 0.0 << 1.0;
    QTest::newRow("infinite bounds")
        << 1.5f << -Inf << Inf << int(NoUnits) << QStringLiteral("1.500")
        << QStringList{QStringLiteral("default val. : 1.5"),
                       QStringLiteral("range        : [-inf..inf]")}
        << QStringLiteral("-inf <= f <= inf")
        // the editor's bounds are the largest finite floats; committed unchanged, the block
        // keeps its own
        << QStringLiteral("1.500") << 1.5 << QStringList{floatMaxText(-1), floatMaxText(1)} << -Inf
        << Inf;
    QTest::newRow("NaN bounds") << 1.5f << NaN << NaN << int(NoUnits) << QStringLiteral("1.500")
                                << QStringList{QStringLiteral("default val. : 1.5"),
                                               QStringLiteral("range        : [nan..nan]")}
                                << QStringLiteral("nan <= f <= nan") << QStringLiteral("1.500")
                                << 1.5 << QStringList{QStringLiteral("nan"), QStringLiteral("nan")}
                                << NaN << NaN;
    // bounds beyond single precision are infinite in the tool tip, which shows them as floats
    QTest::newRow("bounds beyond float")
        << 0.0f << -1e300 << 1e300 << int(NoUnits) << QStringLiteral("0.000")
        << QStringList{QStringLiteral("default val. : 0"),
                       QStringLiteral("range        : [-inf..inf]")}
        << QString::number(-1e300, 'f', 3) + QStringLiteral(" <= f <= ")
            + QString::number(1e300, 'f', 3)
        // the range editor takes its bounds in single precision, clamped to the largest finite
        // float; committed unchanged, they stay as the block holds them
        << QStringLiteral("0.000") << 0.0 << QStringList{floatMaxText(-1), floatMaxText(1)}
        << -1e300 << 1e300;
    QTest::newRow("NaN in inches, shown in mm")
        << fNaN << -Inf << NaN << int(Inch) << QStringLiteral("nan mm")
        << QStringList{QStringLiteral("default val. : nan"),
                       QStringLiteral("range        : [-inf..nan]")}
        << QStringLiteral("-inf <= f <= nan") << QStringLiteral("nan mm") << NaN
        << QStringList{floatMaxText(-1) + QStringLiteral(" inch"), QStringLiteral("nan inch")}
        << -Inf << NaN;
}

void tst_Hostile::nanAndInfinity()
{
    QFETCH(float, def);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, units);
    QFETCH(QString, cell);
    QFETCH(QStringList, toolTip);
    QFETCH(QString, filterString);
    QFETCH(QString, editorText);
    QFETCH(double, stored);
    QFETCH(QStringList, bounds);
    QFETCH(double, low);
    QFETCH(double, high);

    Kast::AttributeSpec attribute = described(Float, QStringLiteral("f"));
    attribute.floatDefault = def;
    attribute.minFloat = min;
    attribute.maxFloat = max;
    attribute.floatUnits = units;
    Kast::addAttribute(attribute);

    {
        Window window(true);
        QVERIFY(window.complete());
        window.dialog->setDisplayUnits(units == NoUnits ? NoUnits : Millimetre);
        KastAttrLWI *row = window.addFirstRow();
        QVERIFY(row);
        QCOMPARE(row->data(Qt::DisplayRole).toString(), cell);
        QCOMPARE(toolTipLines(row).mid(4, 2), toolTip);
        // the spin box opens and commits whatever its bounds; the value stays a number kind
        auto *box = qobject_cast<QDoubleSpinBox *>(window.openEditor(0));
        QVERIFY(box);
        QCOMPARE(box->text(), editorText);
        QVERIFY(window.commit());
        const int kind = row->attrValue().userType();
        QVERIFY(kind == QMetaType::Float || kind == QMetaType::Double);
        QCOMPARE(row->attrValue().toDouble(), stored);
    }

    Window window(false);
    QVERIFY(window.complete());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    blockOf(row).isSet = 1; // the reset left the whole range in the block
    QCOMPARE(row->toString(), filterString);
    QWidget *editor = window.openEditor(0);
    QVERIFY(editor);
    auto *from = editor->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_From"));
    auto *to = editor->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_To"));
    QVERIFY(from && to);
    QCOMPARE(from->text(), bounds.at(0));
    QCOMPARE(to->text(), bounds.at(1));
    QVERIFY(window.commit());
    QCOMPARE(blockOf(row).isSet, 1);
    QCOMPARE(blockOf(row).floatRange.lowFloat, low);
    QCOMPARE(blockOf(row).floatRange.highFloat, high);
}

// ---- units -----------------------------------------------------------------------------------

void tst_Hostile::unknownUnits_data()
{
    QTest::addColumn<int>("attrUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("unitsLine");

    // a word no one knows converts nothing: the number is taken as it is
    QTest::newRow("unknown word") << int(Millimetre) << int(NoUnits)
                                  << QStringLiteral("2.5 furlong") << QVariant(2.5f)
                                  << QStringLiteral("2.500") << QStringLiteral("units        : mm");
    QTest::newRow("word in capitals")
        << int(Millimetre) << int(NoUnits) << QStringLiteral("2.5 INCH") << QVariant(63.5f)
        << QStringLiteral("63.500") << QStringLiteral("units        : mm");
    QTest::newRow("word first") << int(Millimetre) << int(NoUnits) << QStringLiteral("mm 2.5")
                                << QVariant(0.0f) << QStringLiteral("0.000")
                                << QStringLiteral("units        : mm");
    QTest::newRow("word of invalid UTF-8")
        << int(Millimetre) << int(NoUnits)
        << QStringLiteral("2.5 ") + QString::fromLocal8Bit("\xff\xfe") << QVariant(2.5f)
        << QStringLiteral("2.500") << QStringLiteral("units        : mm");
    // display units no one knows show the number in the attribute's own units
    QTest::newRow("unknown display units")
        << int(Millimetre) << 99 << QStringLiteral("2.5 inch") << QVariant(63.5f)
        << QStringLiteral("63.500 mm") << QStringLiteral("units        : mm");
    QTest::newRow("display units INT_MIN")
        << int(Millimetre) << INT_MIN << QStringLiteral("2.5 mm") << QVariant(2.5f)
        << QStringLiteral("2.500 mm") << QStringLiteral("units        : mm");
    QTest::newRow("unknown attribute units")
        << 99 << int(Millimetre) << QStringLiteral("2.5 inch") << QVariant(2.5f)
        << QStringLiteral("2.500 mm") << QStringLiteral("units        : mm");
    QTest::newRow("unknown attribute units, none shown")
        << 99 << int(NoUnits) << QStringLiteral("2.5 inch") << QVariant(2.5f)
        << QStringLiteral("2.500") << QStringLiteral("units        : ");
    // display units other than -1 always add a units word, here an empty one
    QTest::newRow("attribute units INT_MIN")
        << INT_MIN << -2 << QStringLiteral("2.5") << QVariant(2.5) << QStringLiteral("2.500 ")
        << QStringLiteral("units        : ");
}

void tst_Hostile::unknownUnits()
{
    QFETCH(int, attrUnits);
    QFETCH(int, displayUnits);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QString, unitsLine);

    Kast::AttributeSpec attribute = described(Float, QStringLiteral("f"));
    attribute.floatUnits = attrUnits;
    attribute.minFloat = -1000.0;
    attribute.maxFloat = 1000.0;
    Kast::addAttribute(attribute);

    Window window(true);
    QVERIFY(window.complete());
    window.dialog->setDisplayUnits(displayUnits);
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    QCOMPARE(row->displayUnits(), displayUnits);
    row->setValueFromString(text);
    QCOMPARE(row->attrValue(), value);
    QCOMPARE(row->valueAsString(), shown);
    QCOMPARE(toolTipLines(row).value(6), unitsLine);

    // the editor opens on the shown number and gives it back unchanged
    auto *box = qobject_cast<QDoubleSpinBox *>(window.openEditor(0));
    QVERIFY(box);
    QCOMPARE(box->value(), shown.section(QLatin1Char(' '), 0, 0).toDouble());
    QVERIFY(window.commit());
    QCOMPARE(row->valueAsString(), shown);
}

QTEST_MAIN(tst_Hostile)
#include "tst_hostile.moc"
