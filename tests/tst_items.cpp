// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "support/testsupport.h"

#include <orv/items/rowprototype.h>

#include <QLocale>
#include <QPoint>
#include <QPointF>
#include <QTableWidget>
#include <QtTest>

#include <climits>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

using namespace OrvQt;
using namespace TestSupport;

// Exercises the table-widget row items that present one attribute record: a plain base item, a
// filter row owning a condition block, and a feature row holding a value. Small builders fill a
// Kast::AttributeSpec, Kast::addAttribute() turns it into a record, and a row gets that record
// wrapped in a QVariant before it is asked for roles and texts. Rows are expected to show their
// label in column 0 and their value in column 1, so many tests fill both columns of a one-row
// table. init() and cleanup() bracket the test runs and compare the count of live memory blocks,
// so rows have to be gone when a test function returns. The metatype declaration lets the data
// tables carry whole attribute specs.
Q_DECLARE_METATYPE(Kast::AttributeSpec)

namespace {

// Name, Prompt, Group and Stored differ from one another, so an answer taken from the wrong field,
// or from the stored data instead of the record, cannot pass a comparison.
const QString Name = QStringLiteral("att_name");
const QString Prompt = QStringLiteral("Att Prompt");
const QString Group = QStringLiteral("Group A");
// what a row answers where it falls back to QTableWidgetItem's stored data
const QString Stored = QStringLiteral("stored");

// Common start of the five typed builders below. It fills what the roles and tool tips read for
// any type, and leaves the type's own fields at the spec's initial state, so a builder sets its
// defaults and ranges on the returned copy.
Kast::AttributeSpec described(AttributeType type)
{
    Kast::AttributeSpec attribute;
    attribute.type = type;
    attribute.name = Name;
    attribute.prompt = Prompt;
    attribute.group = Group;
    return attribute;
}

Kast::AttributeSpec boolAttribute(bool def)
{
    Kast::AttributeSpec attribute = described(Boolean);
    attribute.boolDefault = def;
    return attribute;
}

// hasDefault separates two records that both carry an empty text. textAttribute(QString()) has an
// empty default, which rows treat as a value; textAttribute(QString(), false) has no default at
// all, which rows treat as no value.
Kast::AttributeSpec textAttribute(const QString &def, bool hasDefault = true)
{
    Kast::AttributeSpec attribute = described(Text);
    attribute.textDefault = def;
    attribute.hasTextDefault = hasDefault;
    return attribute;
}

// Labels by index: 0 is red, 1 is green, 2 is blue. The default is not checked here, and tests
// rely on that: -1, 3 and 7 give records whose default points at no option.
Kast::AttributeSpec optionAttribute(int def)
{
    Kast::AttributeSpec attribute = described(Option);
    attribute.options =
        QStringList{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
    attribute.optionDefault = def;
    return attribute;
}

// The default is not held to the range. numbersIgnoreLocale() uses this for a default of 12345
// with a range of -3 to 7, to get a number long enough for a thousands separator.
Kast::AttributeSpec integerAttribute(int def, int min, int max)
{
    Kast::AttributeSpec attribute = described(Integer);
    attribute.intDefault = def;
    attribute.minInt = min;
    attribute.maxInt = max;
    return attribute;
}

// The default is single precision while the bounds are double. Tests therefore compare against
// 0.1f and not 0.1, since the two are different numbers once widened to double.
Kast::AttributeSpec floatAttribute(float def, double min, double max, int units)
{
    Kast::AttributeSpec attribute = described(Float);
    attribute.floatDefault = def;
    attribute.minFloat = min;
    attribute.maxFloat = max;
    attribute.floatUnits = units;
    return attribute;
}

// Takes the spec by value so it can wrap a builder call, as in named(textAttribute(none),
// "a%1%2"), and replaces the name that described() put in.
Kast::AttributeSpec named(Kast::AttributeSpec attribute, const QString &name)
{
    attribute.name = name;
    return attribute;
}

// Codes for an attribute's own units and for a row's display units. -1 does two jobs: an attribute
// whose numbers have no units, and a row with no display units chosen, which is also what
// displayUnits() answers on a new row.
enum Units {
    NoUnits = -1,
    Inch = 0,
    Millimetre = 1,
    Mil = 2,
    Micron = 3
};

// A kind other than "filter" or "feature" yields the plain base row, so a misspelled kind in a
// data table would quietly test the wrong class. The caller owns the item until setItem() hands it
// to a table.
KastAttrLWI *makeItem(const QByteArray &kind)
{
    if (kind == "filter")
        return new AttrFilterLWI;
    if (kind == "feature")
        return new FeatureAttrLWI;
    return new KastAttrLWI;
}

// A new row in column 1 of `table`, on `record`, showing its value; the table owns it.
template<typename Item>
Item *shownRow(QTableWidget &table, const AttributeDefinition *record)
{
    // The row goes into the table before it is configured. Its column decides whether it shows
    // label or value, so the table needs at least one row and two columns for the value cell to
    // exist.
    auto *item = new Item;
    table.setItem(0, 1, item);
    item->setKastAttribute(attributeOf(record));
    item->setDisplayValue(true);
    return item;
}

// Writes a condition into a filter row's block the way the delegate leaves it.
void writeCondition(AttrFilterLWI &item, int isSet, const QString &text, int optionIndex,
                    QPoint ints, QPointF floats)
{
    // blockOf() gives a reference into the memory the row itself reads, so the assignments below
    // take effect at once, without another call on the row.
    FilterCondition &block = blockOf(item);
    // Stored as given rather than reduced to 0 or 1; filterCondition() passes 7 to check that a
    // nonzero number counts as set.
    block.isSet = isSet;
    // The row's attribute type picks the one field to write, so setKastAttribute() has to come
    // first, and arguments meant for other types are ignored. A Boolean ends in the default
    // branch: its condition is carried by isSet alone.
    switch (item.getKastAttrType()) {
    case Text:
        setConditionText(block, text);
        break;
    case Option:
        block.optionIndex = optionIndex;
        break;
    case Integer:
        // The point carries the lower bound in x and the upper bound in y, so QPoint(-3, 7)
        // becomes the range -3 to 7. QPointF is used the same way for Float.
        block.intRange = IntRange{ints.x(), ints.y()};
        break;
    case Float:
        block.floatRange = FloatRange{floats.x(), floats.y()};
        break;
    default:
        break;
    }
}

// Sets German numbers for the life of the object: Qt's default locale and the C library's
// numeric category, from the first German locale the system has (./dev test generates
// de_DE.ISO-8859-1). numericSet() tells whether the C library took one.
class LocaleScope
{
public:
    // With a null name setlocale() only reports the current setting. The text it returns may be
    // overwritten by a later setlocale() call, so it is copied into a string before the loop below
    // makes such calls.
    LocaleScope() : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale() returns null and changes nothing when the system lacks a locale, so the
        // names are tried in turn and the first accepted one stays in force.
        for (const char *name : {"de_DE.UTF-8", "de_DE.ISO-8859-1", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                m_numericSet = true;
                break;
            }
        }
    }
    // Puts both settings back. As a destructor it also runs when a failed QCOMPARE returns early
    // from the test, which keeps German numbers from reaching the tests that follow.
    ~LocaleScope()
    {
        QLocale::setDefault(m_savedQt);
        std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    bool numericSet() const { return m_numericSet; }

private:
    // A default-constructed QLocale is a copy of the current default. Members are initialised
    // before the constructor body, so this holds the old default before setDefault() replaces it.
    QLocale m_savedQt;
    std::string m_saved;
    // Stays false when none of the names was accepted. The test checks it, since otherwise it
    // would pass on such a system without having tried a comma in the C library.
    bool m_numericSet = false;
};

} // namespace

// Qt Test runs the private slots as test functions in the order they are declared. A slot named
// like another with _data added fills that one's table, and the test function then runs once per
// row, with QFETCH reading the current row. init() and cleanup() surround each of these runs.
class tst_Items : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordTexts();
    void optionLabelsAndChoices();

    void baseDefaults();
    void baseAnswersNoRoleOfItsOwn();
    void baseCloneKeepsItsFieldsOnly();
    void baseCopyAndAssignment();
    void baseConstGettersAnswerAlike();
    void missingRecord_data();
    void missingRecord();
    void cellShowsValueWhenDisplayedOrSelected_data();
    void cellShowsValueWhenDisplayedOrSelected();

    void filterNewItem();
    void filterCondition_data();
    void filterCondition();
    void filterLabelAndToolTip_data();
    void filterLabelAndToolTip();
    void filterHostileRecord_data();
    void filterHostileRecord();
    void filterResetStartsOnWholeRange_data();
    void filterResetStartsOnWholeRange();
    void filterSetAttrValueCopiesCondition();
    void filterCopiesOwnTheirBlocks_data();
    void filterCopiesOwnTheirBlocks();
    void conditionTextCutAtWholeCharacter_data();
    void conditionTextCutAtWholeCharacter();
    void conditionTextUnterminated();

    void featureNewItem();
    void featureDefaults_data();
    void featureDefaults();
    void noValueIsNull_data();
    void noValueIsNull();
    void featureRoles_data();
    void featureRoles();
    void featureToolTip_data();
    void featureToolTip();
    void featureToolTipTranslated();
    void rangeWordTranslated_data();
    void rangeWordTranslated();
    void featureValueFromString_data();
    void featureValueFromString();
    void featureClone_data();
    void featureClone();

    void prototypeCopiesAsNewRows_data();
    void prototypeCopiesAsNewRows();

    void numbersIgnoreLocale();
    void floatTextReadsBack_data();
    void floatTextReadsBack();
    void floatTextsReadBackInEveryUnits();
    void floatCellInDisplayUnits_data();
    void floatCellInDisplayUnits();
    void longTextsShownCut();

private:
    // Remembers in atStart how many blocks were live when the run began. Tests compare
    // pim__mem_live_blocks() with atStart plus the number of filter rows they hold.
    LiveBlocks m_liveBlocks;
    // hand-filled records with layouts the catalogue never hands out
    AttributeDefinition m_record{};
    // Label array for hand-filled records. A record keeps only the pointer to it, so it is a
    // member and outlives the rows that read through it. init() does not reset it; a test using it
    // fills all three entries itself.
    const char *m_labels[3] = {};
};

// Runs before each data row as well, so a layout written into m_record by one row does not carry
// over into the next. The block count is taken first, as the baseline for the whole run.
void tst_Items::init()
{
    m_liveBlocks.start();
    m_record = blankRecord();
}

// Local rows and tables are already destroyed here, because the test function has returned. The
// block check comes last, so whatever the two clearing calls release is gone before the counts are
// compared. Records from Kast::addAttribute() must not be used beyond this point.
void tst_Items::cleanup()
{
    kast__cat_clear();
    pim__nls_clear();
    m_liveBlocks.check();
}

// ---- record readers ------------------------------------------------------------------------

void tst_Items::recordTexts()
{
    // every fixed field filled to its last byte, each running straight into the next
    std::memset(m_record.name, 'n', sizeof m_record.name);
    // The fills use different letters, so a reader that misses the end of its field shows itself:
    // a name read one byte too far would end in 'p'.
    std::memset(m_record.prompt, 'p', sizeof m_record.prompt);
    std::memset(m_record.group, 'g', sizeof m_record.group);
    // None of the mask's bytes is zero, so a text reader that ran on into it would not be stopped
    // there by chance.
    m_record.entityMask = 0x41414141;
    QCOMPARE(recordName(m_record), QString(65, QLatin1Char('n')));
    QCOMPARE(recordPrompt(m_record), QString(65, QLatin1Char('p')));
    QCOMPARE(recordGroup(m_record), QString(66, QLatin1Char('g')));

    // The name has seven characters but takes eleven bytes in UTF-8, so reading it byte by byte
    // would give a longer, different text.
    const AttributeDefinition *record =
        Kast::addAttribute(named(boolAttribute(false), QStringLiteral("Größe ✓")));
    QCOMPARE(recordName(*record), QStringLiteral("Größe ✓"));
    QCOMPARE(recordGroup(*record), Group);

    // The width limits the read even though the source text goes on, and a null source yields an
    // empty text whatever width is given.
    QCOMPARE(fieldText("abcdef", 3), QStringLiteral("abc"));
    QVERIFY(fieldText(nullptr, 10).isEmpty());
}

// Checks the label readers on one hand-filled array with a null in the middle. The same array then
// serves as option labels and as text choices.
void tst_Items::optionLabelsAndChoices()
{
    m_labels[0] = "red";
    m_labels[1] = nullptr;
    m_labels[2] = "grün";
    m_record.type = Option;
    m_record.option.optionNames = m_labels;
    m_record.option.optionCount = 3;

    QCOMPARE(optionLabel(m_record, 0), QStringLiteral("red"));
    QCOMPARE(optionLabel(m_record, 2), QStringLiteral("grün"));
    // a missing label is an empty text, an index outside the list no text at all
    QVERIFY(hasOption(m_record, 1));
    // Callers can tell the two cases apart by isNull(): index 1 exists but has no label, so its
    // text is empty and not null, while the indexes in the loop below have no option at all and
    // give a null text.
    QVERIFY(optionLabel(m_record, 1).isEmpty());
    QVERIFY(!optionLabel(m_record, 1).isNull());
    // -1 and 3 lie just outside the valid 0 to 2. The two extremes catch index arithmetic that
    // would overflow.
    for (int index : {-1, 3, INT_MIN, INT_MAX}) {
        QVERIFY(!hasOption(m_record, index));
        QVERIFY(optionLabel(m_record, index).isNull());
    }

    // The count still says 3 here, so a range check on the count alone would go on to read through
    // the null array.
    m_record.option.optionNames = nullptr;
    QVERIFY(!hasOption(m_record, 0));
    QVERIFY(optionLabel(m_record, 0).isNull());

    // the option fields mean nothing for another type
    m_record.option.optionNames = m_labels;
    m_record.type = Integer;
    QVERIFY(!hasOption(m_record, 0));

    // The choice count is 2 although the array has three entries. Index 2 must therefore give an
    // empty text, even though m_labels[2] holds a readable word; the count decides and not the
    // array.
    m_record.type = Text;
    m_record.text.textChoices = m_labels;
    m_record.text.textChoiceCount = 2;
    QCOMPARE(textChoice(m_record, 0), QStringLiteral("red"));
    QVERIFY(textChoice(m_record, 1).isEmpty());
    QVERIFY(textChoice(m_record, 2).isEmpty());
    QVERIFY(textChoice(m_record, -1).isEmpty());
}

// ---- base item -----------------------------------------------------------------------------

void tst_Items::baseDefaults()
{
    // A row without a record answers with null variants, type 0 and null texts. An empty but
    // non-null valueAsString() is particular to feature rows, see featureNewItem().
    KastAttrLWI item;
    QCOMPARE(item.type(), int(QTableWidgetItem::UserType));
    QCOMPARE(item.itemType(), KastAttrLWI::PlainItem);
    QVERIFY(item.kastAttribute().isNull());
    QVERIFY(item.attrValue().isNull());
    QCOMPARE(item.displayPrompt(), false);
    QCOMPARE(item.displayValue(), false);
    QCOMPARE(item.displayUnits(), -1);
    QCOMPARE(item.getKastAttrType(), 0);
    QVERIFY(item.toString().isNull());
    QVERIFY(item.valueAsString().isNull());

    // The kind passed to the constructor shows up in itemType() alone. type() stays UserType for
    // the various kinds of row, so code that must distinguish them has to use itemType().
    KastAttrLWI feature(KastAttrLWI::FeatureItem);
    QCOMPARE(feature.itemType(), KastAttrLWI::FeatureItem);
    QCOMPARE(feature.type(), int(QTableWidgetItem::UserType));
}

// The base class keeps a record and a value but derives nothing from them: with both set, the
// roles stay invalid until something is stored through setData(), and then the stored data comes
// back. The derived rows add the answers.
void tst_Items::baseAnswersNoRoleOfItsOwn()
{
    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    KastAttrLWI item;
    item.setKastAttribute(attributeOf(record));
    item.setAttrValue(42);
    QCOMPARE(item.getKastAttrType(), int(Integer));
    QCOMPARE(KastAttrLWI::recordOf(item.kastAttribute()), record);
    for (int role :
         {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(AttrNameRole), int(AttrPromptRole),
          int(AttrTypeRole), int(AttrValueRole), int(AttrDefinitionRole), int(AttrFilterRole)})
        QVERIFY2(!item.data(role).isValid(), qPrintable(QString::number(role)));
    item.setData(AttrNameRole, Stored);
    QCOMPARE(item.data(AttrNameRole).toString(), Stored);
    // Parsing belongs to the derived rows. On the base the call has no effect, so the value is
    // still 42 and not 9.
    item.setValueFromString(QStringLiteral("9"));
    QCOMPARE(item.attrValue(), QVariant(42));
}

// clone() carries over the row's own fields but not the Qt part. Text and flags are set to unusual
// values on the source precisely so that a copy of them would be noticed.
void tst_Items::baseCloneKeepsItsFieldsOnly()
{
    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    KastAttrLWI source(KastAttrLWI::FeatureItem);
    source.setKastAttribute(attributeOf(record));
    source.setAttrValue(42);
    source.setDisplayPrompt(true);
    source.setDisplayValue(true);
    source.setDisplayUnits(Millimetre);
    source.setText(QStringLiteral("text"));
    source.setFlags(Qt::ItemIsEnabled);

    // clone() returns a new item that belongs to no table, so the caller has to delete it; the
    // smart pointer does so on early returns too.
    std::unique_ptr<KastAttrLWI> copy(static_cast<KastAttrLWI *>(source.clone()));
    QCOMPARE(copy->type(), int(QTableWidgetItem::UserType));
    QCOMPARE(copy->itemType(), KastAttrLWI::FeatureItem);
    QCOMPARE(KastAttrLWI::recordOf(copy->kastAttribute()), record);
    QCOMPARE(copy->attrValue(), QVariant(42));
    QCOMPARE(copy->displayPrompt(), true);
    QCOMPARE(copy->displayValue(), true);
    QCOMPARE(copy->displayUnits(), int(Millimetre));
    QVERIFY(!copy->data(Qt::DisplayRole).isValid());
    // The source's flags were reduced to ItemIsEnabled, so equality with a fresh item's flags
    // shows that they were not copied.
    QCOMPARE(copy->flags(), QTableWidgetItem().flags());
}

// Copy construction and assignment differ from clone(): they bring along the Qt text and flags as
// well as the row's own fields.
void tst_Items::baseCopyAndAssignment()
{
    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    KastAttrLWI source(KastAttrLWI::FilterItem);
    source.setKastAttribute(attributeOf(record));
    source.setAttrValue(42);
    source.setDisplayValue(true);
    source.setDisplayUnits(Inch);
    source.setText(QStringLiteral("text"));
    source.setFlags(Qt::ItemIsEnabled);

    KastAttrLWI copy(source);
    // Begins as a PlainItem, so the FilterItem checked below can only have come through the
    // assignment.
    KastAttrLWI assigned;
    assigned = source;
    for (KastAttrLWI *item : {&copy, &assigned}) {
        // the Qt part as Qt copies it, and the item keeps reporting the row items' type
        QCOMPARE(item->type(), int(QTableWidgetItem::UserType));
        QCOMPARE(item->text(), QStringLiteral("text"));
        QCOMPARE(item->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        QCOMPARE(item->itemType(), KastAttrLWI::FilterItem);
        QCOMPARE(KastAttrLWI::recordOf(item->kastAttribute()), record);
        QCOMPARE(item->attrValue(), QVariant(42));
        QCOMPARE(item->displayValue(), true);
        QCOMPARE(item->displayUnits(), int(Inch));
    }
}

// A host holding a row as const reads the same fields as through a non-const one.
void tst_Items::baseConstGettersAnswerAlike()
{
    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    AttrFilterLWI filter(attributeOf(record));
    FeatureAttrLWI feature;
    feature.setKastAttribute(attributeOf(record));
    KastAttrLWI plain;
    // The two derived rows get different settings, so the three rows passing through the loop do
    // not all answer alike.
    filter.setDisplayValue(true);
    feature.setDisplayUnits(Inch);
    for (KastAttrLWI *item :
         {static_cast<KastAttrLWI *>(&filter), static_cast<KastAttrLWI *>(&feature), &plain}) {
        const KastAttrLWI &row = *item;
        QCOMPARE(row.itemType(), item->itemType());
        QCOMPARE(row.getKastAttrType(), item->getKastAttrType());
        QCOMPARE(row.displayValue(), item->displayValue());
        QCOMPARE(row.displayUnits(), item->displayUnits());
    }
    // The loop only shows that const and non-const access agree. These lines also pin the expected
    // answers, since two overloads that were wrong in the same way would agree too.
    QCOMPARE(std::as_const(filter).itemType(), KastAttrLWI::FilterItem);
    QCOMPARE(std::as_const(feature).getKastAttrType(), int(Integer));
    QCOMPARE(std::as_const(filter).displayValue(), true);
    QCOMPARE(std::as_const(feature).displayUnits(), int(Inch));
    QCOMPARE(std::as_const(plain).getKastAttrType(), 0);
}

// Three forms of a missing record: an invalid variant, a variant holding a null pointer, and a
// variant holding something that is not a pointer. recordOf() has to give null for each of them.
void tst_Items::missingRecord_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QVariant>("attribute");
    for (const char *kind : {"plain", "filter", "feature"}) {
        QTest::addRow("%s, null QVariant", kind) << QByteArray(kind) << QVariant();
        QTest::addRow("%s, null pointer", kind)
            << QByteArray(kind) << QVariant::fromValue<void *>(nullptr);
        QTest::addRow("%s, not a pointer", kind)
            << QByteArray(kind) << QVariant(QStringLiteral("x"));
    }
}

void tst_Items::missingRecord()
{
    QFETCH(QByteArray, kind);
    QFETCH(QVariant, attribute);
    QVERIFY(!KastAttrLWI::recordOf(attribute));

    QTableWidget table(1, 2);
    // The row sits in column 1 with its value displayed, the state in which a row with a record
    // would derive a value text. Getting nothing here is therefore due to the missing record and
    // not to a hidden cell.
    KastAttrLWI *item = makeItem(kind);
    table.setItem(0, 1, item);
    item->setDisplayValue(true);
    QByteArray before;
    // A filter row's value is its condition block, so its bytes are remembered instead of a number
    // being set. The other kinds get a 7 that must survive both the missing record and the later
    // parse.
    if (kind == "filter")
        before = blockBytes(blockOf(*item));
    else
        item->setAttrValue(7);
    item->setKastAttribute(attribute);
    QCOMPARE(item->getKastAttrType(), 0);

    const QList<int> roles{Qt::DisplayRole, Qt::ToolTipRole, AttrNameRole,       AttrPromptRole,
                           AttrTypeRole,    AttrValueRole,   AttrDefinitionRole, AttrFilterRole};
    // Without a record the roles fall through to the stored data, which is still empty. The loops
    // below then store a text holding the role number under each role, so an answer under the
    // wrong role would show.
    for (int role : roles)
        QVERIFY2(!item->data(role).isValid(), qPrintable(QString::number(role)));
    for (int role : roles)
        item->setData(role, QStringLiteral("stored %1").arg(role));
    for (int role : roles)
        QCOMPARE(item->data(role).toString(), QStringLiteral("stored %1").arg(role));

    // nothing is derived from a missing record
    item->setValueFromString(QStringLiteral("3"));
    // Neither setKastAttribute() nor setValueFromString("3") may have touched the value: the
    // filter block is the same byte for byte, and the other kinds still hold 7.
    if (kind == "filter") {
        QCOMPARE(blockBytes(blockOf(*item)), before);
    } else {
        QCOMPARE(item->attrValue(), QVariant(7));
    }
    if (kind == "feature")
        QCOMPARE(item->valueAsString(), QString(QLatin1String("")));
}

// Either the display setting or the selection is enough to make the value cell show its text. The
// last column is read for filter rows only; for feature rows it is left empty.
void tst_Items::cellShowsValueWhenDisplayedOrSelected_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("displayValue");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("filter");

    const QString range = QStringLiteral("-3 to 7");
    const QString filter = QStringLiteral("-3 <= att_name <= 7");
    QTest::newRow("filter, hidden")
        << QByteArray("filter") << false << false << QString() << QString();
    QTest::newRow("filter, selected") << QByteArray("filter") << false << true << range << filter;
    QTest::newRow("filter, displayed") << QByteArray("filter") << true << false << range << filter;
    QTest::newRow("feature, hidden")
        << QByteArray("feature") << false << false << QString() << QString();
    QTest::newRow("feature, selected")
        << QByteArray("feature") << false << true << QStringLiteral("5") << QString();
    QTest::newRow("feature, displayed")
        << QByteArray("feature") << true << false << QStringLiteral("5") << QString();
}

void tst_Items::cellShowsValueWhenDisplayedOrSelected()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, displayValue);
    QFETCH(bool, selected);
    QFETCH(QString, cell);
    QFETCH(QString, filter);

    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    QTableWidget table(1, 2);
    KastAttrLWI *items[2] = {makeItem(kind), makeItem(kind)};
    for (int column = 0; column < 2; ++column) {
        KastAttrLWI *item = items[column];
        // The item has to be in the table before setSelected() below, because a QTableWidgetItem's
        // selection is kept by its table and the call does nothing without one.
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(record));
        item->setDisplayValue(displayValue);
        item->setSelected(selected);
        // The condition is written after setKastAttribute(), since handing a filter row a record
        // rewrites its block.
        if (kind == "filter")
            writeCondition(*static_cast<AttrFilterLWI *>(item), 1, QString(), 0, QPoint(-3, 7),
                           QPointF());
    }

    // The label in column 0 appears in the hidden cases too; the display setting and the selection
    // only govern column 1.
    QCOMPARE(items[0]->data(Qt::DisplayRole).toString(), Name);
    QCOMPARE(items[1]->data(Qt::DisplayRole).toString(), cell);
    if (kind == "filter") {
        // the filter string does not depend on the column
        QCOMPARE(items[0]->toString(), filter);
        QCOMPARE(items[1]->toString(), filter);
    } else {
        // A feature row's toString() follows its column, unlike a filter row's, and is therefore
        // empty for a hidden value cell.
        QCOMPARE(items[0]->toString(), Name);
        QCOMPARE(items[1]->toString(), cell);
    }
}

// ---- filter rows ---------------------------------------------------------------------------

void tst_Items::filterNewItem()
{
    AttrFilterLWI item;
    // The block is allocated in the constructor, before the row has a record, so a filter row
    // accounts for exactly one live block from the start.
    QCOMPARE(pim__mem_live_blocks(), m_liveBlocks.atStart + 1);
    QCOMPARE(item.type(), int(QTableWidgetItem::UserType));
    QCOMPARE(item.itemType(), KastAttrLWI::FilterItem);
    QCOMPARE(item.attrValue().userType(), int(QMetaType::VoidStar));
    QVERIFY(item.flags().testFlag(Qt::ItemIsEditable));
    QCOMPARE(item.flags(), QTableWidgetItem().flags() | Qt::ItemIsEditable);

    // The block is compared as raw bytes, so reserved parts are covered as well as the named
    // fields. filterCopiesOwnTheirBlocks() and others compare whole blocks, which needs these
    // bytes to be defined.
    const QByteArray zeros(int(sizeof(FilterCondition)), '\0');
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&blockOf(item)), zeros.size()), zeros);
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(AttrNameRole),
                     int(AttrValueRole), int(AttrDefinitionRole), int(AttrFilterRole)})
        QVERIFY(!item.data(role).isValid());
    QVERIFY(item.toString().isEmpty());
    QVERIFY(item.valueAsString().isNull());
}

// One row of the table has arguments for several types, though writeCondition() uses just the one
// matching the attribute. The constants none, noInts and noFloats fill the places that do not
// matter.
void tst_Items::filterCondition_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<int>("isSet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("optionIndex");
    QTest::addColumn<QPoint>("ints");
    QTest::addColumn<QPointF>("floats");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value"); // invalid: falls back to the stored data

    const QPoint noInts;
    const QPointF noFloats;
    const QString none;

    // A Boolean condition shows in neither the cell nor the filter string, which is the bare name
    // whether set or not. Only the value role tells the two apart: true when set, the stored data
    // when not.
    QTest::newRow("boolean, not set") << boolAttribute(false) << 0 << none << 0 << noInts
                                      << noFloats << none << Name << QVariant();
    QTest::newRow("boolean, set") << boolAttribute(false) << 1 << none << 0 << noInts << noFloats
                                  << none << Name << QVariant(true);

    QTest::newRow("text") << textAttribute(none) << 1 << QStringLiteral("abc") << 0 << noInts
                          << noFloats << QStringLiteral("abc") << QStringLiteral("att_name = abc")
                          << QVariant(QStringLiteral("abc"));
    QTest::newRow("text, UTF-8") << textAttribute(none) << 1 << QStringLiteral("Größe ✓") << 0
                                 << noInts << noFloats << QStringLiteral("Größe ✓")
                                 << QStringLiteral("att_name = Größe ✓")
                                 << QVariant(QStringLiteral("Größe ✓"));
    // A set condition with an empty text is still a value, so the value role gives an empty text
    // and not the stored data. The filter string has nothing to compare with and stays the bare
    // name.
    QTest::newRow("text, empty") << textAttribute(none) << 1 << none << 0 << noInts << noFloats
                                 << none << Name << QVariant(QString(QLatin1String("")));
    // The block does hold "abc" here. isSet is 0, and that outranks whatever the value field
    // contains.
    QTest::newRow("text, not set") << textAttribute(none) << 0 << QStringLiteral("abc") << 0
                                   << noInts << noFloats << none << Name << QVariant();
    // Guards against building the text with chained arg() calls, which would also replace markers
    // inside text already inserted. "%1 = %2" given "a%1%2" becomes "a%1%2 = %2", and a second
    // arg("b%1") would then yield "ab%1%2 = %2".
    QTest::newRow("text, label with markers")
        << named(textAttribute(none), QStringLiteral("a%1%2")) << 1 << QStringLiteral("b%1") << 0
        << noInts << noFloats << QStringLiteral("b%1") << QStringLiteral("a%1%2 = b%1")
        << QVariant(QStringLiteral("b%1"));

    // The block stores the index 1, while the cell, the filter string and the value role give the
    // label "green". The attribute's own default of -1 plays no part in a condition.
    QTest::newRow("option") << optionAttribute(-1) << 1 << none << 1 << noInts << noFloats
                            << QStringLiteral("green") << QStringLiteral("att_name = green")
                            << QVariant(QStringLiteral("green"));
    QTest::newRow("option, not set") << optionAttribute(-1) << 0 << none << 1 << noInts << noFloats
                                     << none << Name << QVariant();
    // an index outside the options counts as no condition
    for (int index : {-1, 3, INT_MIN, 1000000})
        QTest::addRow("option, index %d", index)
            << optionAttribute(-1) << 1 << none << index << noInts << noFloats << none << Name
            << QVariant();

    QTest::newRow("integer") << integerAttribute(0, -10, 10) << 1 << none << 0 << QPoint(-3, 7)
                             << noFloats << QStringLiteral("-3 to 7")
                             << QStringLiteral("-3 <= att_name <= 7") << QVariant(QPoint(-3, 7));
    QTest::newRow("integer, isSet 7")
        << integerAttribute(0, -10, 10) << 7 << none << 0 << QPoint(1, 5) << noFloats
        << QStringLiteral("1 to 5") << QStringLiteral("1 <= att_name <= 5")
        << QVariant(QPoint(1, 5));
    QTest::newRow("integer, not set") << integerAttribute(0, -10, 10) << 0 << none << 0
                                      << QPoint(-3, 7) << noFloats << none << Name << QVariant();
    QTest::newRow("integer, label with markers")
        << named(integerAttribute(0, -10, 10), QStringLiteral("load%2%1")) << 1 << none << 0
        << QPoint(-3, 7) << noFloats << QStringLiteral("-3 to 7")
        << QStringLiteral("-3 <= load%2%1 <= 7") << QVariant(QPoint(-3, 7));

    // Bounds get three decimals in the texts, but the value role returns them as the doubles that
    // were stored.
    QTest::newRow("float") << floatAttribute(0, 0, 10, Inch) << 1 << none << 0 << noInts
                           << QPointF(0.1, 2.5) << QStringLiteral("0.100 to 2.500")
                           << QStringLiteral("0.100 <= att_name <= 2.500")
                           << QVariant(QPointF(0.1, 2.5));
    QTest::newRow("float, whole numbers")
        << floatAttribute(0, 0, 10, NoUnits) << 1 << none << 0 << noInts << QPointF(2, 2)
        << QStringLiteral("2.000 to 2.000") << QStringLiteral("2.000 <= att_name <= 2.000")
        << QVariant(QPointF(2, 2));
    // 1234.56701 may be written as 1234.567 because both round to the same float: neighbouring
    // floats at this size are about 0.00012 apart. The value role still returns the unrounded
    // double.
    QTest::newRow("float, rounded")
        << floatAttribute(0, -10, 1e6, NoUnits) << 1 << none << 0 << noInts
        << QPointF(-0.5, 1234.56701) << QStringLiteral("-0.500 to 1234.567")
        << QStringLiteral("-0.500 <= att_name <= 1234.567") << QVariant(QPointF(-0.5, 1234.56701));
    // a bound that 3 decimals would turn into another float gets the decimals it needs
    QTest::newRow("float, more decimals")
        << floatAttribute(0, -10, 1e6, NoUnits) << 1 << none << 0 << noInts
        << QPointF(0.0005, 1234.5678) << QStringLiteral("0.0005 to 1234.5678")
        << QStringLiteral("0.0005 <= att_name <= 1234.5678")
        << QVariant(QPointF(0.0005, 1234.5678));
    QTest::newRow("float, not set") << floatAttribute(0, 0, 10, NoUnits) << 0 << none << 0 << noInts
                                    << QPointF(0.1, 2.5) << none << Name << QVariant();
}

void tst_Items::filterCondition()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(int, isSet);
    QFETCH(QString, text);
    QFETCH(int, optionIndex);
    QFETCH(QPoint, ints);
    QFETCH(QPointF, floats);
    QFETCH(QString, cell);
    QFETCH(QString, filter);
    QFETCH(QVariant, value);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    QTableWidget table(1, 2);
    AttrFilterLWI *items[2] = {new AttrFilterLWI, new AttrFilterLWI};
    for (int column = 0; column < 2; ++column) {
        AttrFilterLWI *item = items[column];
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(record));
        item->setDisplayValue(true);
        // Stored under the value role so that a fall back can be recognised: when the expected
        // value is invalid, this text has to come out instead.
        item->setData(AttrValueRole, Stored);
        writeCondition(*item, isSet, text, optionIndex, ints, floats);
    }

    QCOMPARE(items[0]->data(Qt::DisplayRole).toString(), attribute.name);
    QCOMPARE(items[1]->data(Qt::DisplayRole).toString(), cell);
    // Only the display text depends on the column, so both rows must give the same answers from
    // here on.
    for (AttrFilterLWI *item : items) {
        QCOMPARE(item->toString(), filter);
        QCOMPARE(item->data(AttrFilterRole).toString(), filter);
        const QVariant answer = item->data(AttrValueRole);
        const QVariant expected = value.isValid() ? value : QVariant(Stored);
        // The types are compared first because comparing two QVariants may convert one side, which
        // would let a number match a text with the same digits.
        QCOMPARE(answer.userType(), expected.userType());
        QCOMPARE(answer, expected);
        QCOMPARE(item->data(AttrNameRole), QVariant(attribute.name));
        QCOMPARE(item->data(AttrPromptRole), QVariant(Prompt));
        QCOMPARE(item->data(AttrTypeRole), QVariant(int(attribute.type)));
        QCOMPARE(KastAttrLWI::recordOf(item->data(AttrDefinitionRole)), record);
        QVERIFY(item->valueAsString().isNull());
    }
}

// The label chosen by displayPrompt appears in the cell and in the filter string. With the name as
// label the tool tip supplies the prompt; with the prompt already as label the tip falls back to
// the stored text.
void tst_Items::filterLabelAndToolTip_data()
{
    QTest::addColumn<bool>("displayPrompt");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("filter");
    QTest::newRow("name") << false << Name << Prompt << QStringLiteral("-3 <= att_name <= 7");
    QTest::newRow("prompt") << true << Prompt << Stored << QStringLiteral("-3 <= Att Prompt <= 7");
}

void tst_Items::filterLabelAndToolTip()
{
    QFETCH(bool, displayPrompt);
    QFETCH(QString, label);
    QFETCH(QString, toolTip);
    QFETCH(QString, filter);

    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(0, -10, 10));
    QTableWidget table(1, 2);
    AttrFilterLWI *items[2] = {new AttrFilterLWI, new AttrFilterLWI};
    for (int column = 0; column < 2; ++column) {
        AttrFilterLWI *item = items[column];
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(record));
        item->setDisplayPrompt(displayPrompt);
        item->setDisplayValue(true);
        // Makes the fall back visible: a row that still answered with its own tool tip in the
        // prompt case would not return this text.
        item->setData(Qt::ToolTipRole, Stored);
        writeCondition(*item, 1, QString(), 0, QPoint(-3, 7), QPointF());
    }
    QCOMPARE(items[0]->data(Qt::DisplayRole).toString(), label);
    QCOMPARE(items[1]->data(Qt::DisplayRole).toString(), QStringLiteral("-3 to 7"));
    for (AttrFilterLWI *item : items) {
        QCOMPARE(item->data(Qt::ToolTipRole).toString(), toolTip);
        QCOMPARE(item->toString(), filter);
    }
}

void tst_Items::filterHostileRecord_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value");

    const QString label = QStringLiteral("opt");
    // Compare with the null array in the next row. Here option 1 exists and merely lacks a label,
    // so the value is an empty text; with a null array there is no option, the condition does not
    // count, and the stored data comes back.
    QTest::newRow("null option label") << QByteArray("null label") << label << QString() << label
                                       << QVariant(QString(QLatin1String("")));
    QTest::newRow("null option array")
        << QByteArray("null array") << label << QString() << label << QVariant();
    // a type the library does not know has no condition text, not even the label
    QTest::newRow("unknown type") << QByteArray("type 7") << label << QString() << QString()
                                  << QVariant();
    QTest::newRow("unterminated name")
        << QByteArray("long name") << QString(65, QLatin1Char('n')) << QStringLiteral("green")
        << QString(65, QLatin1Char('n')) + QStringLiteral(" = green")
        << QVariant(QStringLiteral("green"));
}

void tst_Items::filterHostileRecord()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, label);
    QFETCH(QString, cell);
    QFETCH(QString, filter);
    QFETCH(QVariant, value);

    m_labels[0] = "red";
    m_labels[1] = layout == "null label" ? nullptr : "green";
    m_labels[2] = "blue";
    m_record.type = layout == "type 7" ? 7 : Option;
    // The short, terminated name is the normal case; the "long name" layout then overwrites the
    // whole field, leaving no terminator.
    std::strcpy(m_record.name, "opt");
    if (layout == "long name")
        std::memset(m_record.name, 'n', sizeof m_record.name);
    // Done for every layout, so the tool tip check below also tests an unterminated prompt each
    // time.
    std::memset(m_record.prompt, 'p', sizeof m_record.prompt);
    m_record.option.optionNames = layout == "null array" ? nullptr : m_labels;
    m_record.option.optionCount = 3;

    QTableWidget table(1, 2);
    AttrFilterLWI *items[2] = {new AttrFilterLWI, new AttrFilterLWI};
    for (int column = 0; column < 2; ++column) {
        AttrFilterLWI *item = items[column];
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(&m_record));
        item->setDisplayValue(true);
        item->setData(AttrValueRole, Stored);
        // Written directly and not through writeCondition(), which would skip optionIndex for the
        // unknown type 7. This way the block holds a complete option condition whatever the record
        // says.
        blockOf(*item).isSet = 1;
        blockOf(*item).optionIndex = 1;
    }
    QCOMPARE(items[0]->data(Qt::DisplayRole).toString(), label);
    QCOMPARE(items[1]->data(Qt::DisplayRole).toString(), cell);
    QCOMPARE(items[1]->data(Qt::ToolTipRole).toString(), QString(65, QLatin1Char('p')));
    QCOMPARE(items[1]->data(AttrTypeRole).toInt(), m_record.type);
    for (AttrFilterLWI *item : items) {
        QCOMPARE(item->toString(), filter);
        const QVariant expected = value.isValid() ? value : QVariant(Stored);
        QCOMPARE(item->data(AttrValueRole), expected);
    }
}

void tst_Items::filterResetStartsOnWholeRange_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<QByteArray>("field"); // the bytes of the value area the reset writes
    // Gives the bytes of an object as they lie in memory, so the expected block can be pieced
    // together and compared as a whole. An empty array stands for a type whose value area the
    // reset leaves zero.
    const auto bytes = [](const auto &value) {
        return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof value));
    };
    QTest::newRow("boolean") << boolAttribute(true) << QByteArray();
    QTest::newRow("text") << textAttribute(QStringLiteral("abc")) << QByteArray();
    // The reset puts -1 in the index so that no option is chosen. A zeroed field would mean index
    // 0, which is the label red.
    QTest::newRow("option") << optionAttribute(1) << bytes(std::int32_t(-1));
    QTest::newRow("integer") << integerAttribute(5, -3, 7) << bytes(IntRange{-3, 7});
    QTest::newRow("float") << floatAttribute(1, 0.25, 2.5, Inch) << bytes(FloatRange{0.25, 2.5});
}

void tst_Items::filterResetStartsOnWholeRange()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(QByteArray, field);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    QTableWidget table(1, 2);
    auto *item = new AttrFilterLWI;
    table.setItem(0, 1, item);
    item->setDisplayValue(true);
    item->setData(AttrValueRole, Stored);
    // Fills the block with a pattern first, so any byte that the reset fails to write remains
    // visible as 0xAB.
    std::memset(&blockOf(*item), 0xAB, sizeof(FilterCondition));
    item->setKastAttribute(attributeOf(record));

    // The expected block is all zero except for the attribute type in bytes 4 to 7 and the type's
    // field from byte 16. replace() swaps equal lengths here, so the array keeps the size of the
    // block, and an empty field changes nothing.
    QByteArray expected(int(sizeof(FilterCondition)), '\0');
    const std::int32_t type = attribute.type;
    expected.replace(4, 4, reinterpret_cast<const char *>(&type), 4);
    expected.replace(16, field.size(), field);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&blockOf(*item)), expected.size()),
             expected);
    // a row made on the record holds the same block, written once, and is editable like any
    const AttrFilterLWI made(attributeOf(record));
    QCOMPARE(made.kastAttribute(), attributeOf(record));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&blockOf(made)), expected.size()), expected);
    QVERIFY(made.flags() & Qt::ItemIsEditable);
    // The braces matter: with parentheses this line would declare a function instead of creating a
    // row. A row made on a null variant keeps its zeroed block, without even a type in it.
    const AttrFilterLWI noRecord{QVariant()};
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&blockOf(noRecord)), expected.size()),
             QByteArray(expected.size(), '\0'));

    // whatever the range fields hold, no condition is set
    QCOMPARE(item->data(AttrValueRole), QVariant(Stored));
    QCOMPARE(item->toString(), Name);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), QString());

    // a missing attribute is stored and leaves the block as it was
    blockOf(*item).isSet = 1;
    // isSet was just changed by hand, so this snapshot differs from a freshly reset block and an
    // unwanted reset would be caught.
    const QByteArray before(reinterpret_cast<const char *>(&blockOf(*item)),
                            int(sizeof(FilterCondition)));
    item->setKastAttribute(QVariant());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&blockOf(*item)), before.size()), before);
}

// A filter row's value is a pointer to its block, but setAttrValue() copies what the pointer leads
// to. The target keeps its own block, as the unchanged address shows, so neither row depends on
// the other's lifetime.
void tst_Items::filterSetAttrValueCopiesCondition()
{
    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(0, -10, 10));
    AttrFilterLWI source;
    AttrFilterLWI target;
    for (AttrFilterLWI *item : {&source, &target}) {
        item->setKastAttribute(attributeOf(record));
        item->setDisplayValue(true);
    }
    // Written before the copy is made and after both rows got the record, because handing over the
    // record would clear the condition again.
    writeCondition(source, 1, QString(), 0, QPoint(-3, 7), QPointF());
    void *own = target.attrValue().value<void *>();

    target.setAttrValue(source.attrValue());
    QCOMPARE(target.attrValue().value<void *>(), own);
    QCOMPARE(target.data(AttrValueRole), QVariant(QPoint(-3, 7)));
    QCOMPARE(std::memcmp(&blockOf(source), &blockOf(target), sizeof(FilterCondition)), 0);

    // a later change to the source block does not show in the copy
    writeCondition(source, 1, QString(), 0, QPoint(1, 2), QPointF());
    QCOMPARE(target.toString(), QStringLiteral("-3 <= att_name <= 7"));

    // nothing to copy from
    target.setAttrValue(QVariant());
    // A null pointer and an invalid variant both leave the condition alone. The call after it
    // passes the row its own block, where source and destination are the same memory and the
    // contents must survive.
    target.setAttrValue(QVariant::fromValue<void *>(nullptr));
    target.setAttrValue(target.attrValue());
    QCOMPARE(target.attrValue().value<void *>(), own);
    QCOMPARE(target.toString(), QStringLiteral("-3 <= att_name <= 7"));
}

void tst_Items::filterCopiesOwnTheirBlocks_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::newRow("clone") << QByteArray("clone");
    QTest::newRow("copy construction") << QByteArray("copy");
    QTest::newRow("assignment") << QByteArray("assign");
    QTest::newRow("assignment through the base") << QByteArray("base");
    QTest::newRow("self-assignment") << QByteArray("self");
}

// Runs one source through each way of copying. After the copy there must be two blocks with equal
// contents at different addresses, and destroying the source must not affect the copy.
void tst_Items::filterCopiesOwnTheirBlocks()
{
    QFETCH(QByteArray, how);

    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(0, -10, 10));
    auto source = std::make_unique<AttrFilterLWI>();
    source->setKastAttribute(attributeOf(record));
    source->setDisplayPrompt(true);
    source->setDisplayUnits(Millimetre);
    source->setText(QStringLiteral("text"));
    writeCondition(*source, 1, QString(), 0, QPoint(-3, 7), QPointF());
    void *sourceBlock = source->attrValue().value<void *>();

    if (how == "self") {
        // The reference names the same object, so the assignment sees one block as both source and
        // destination. Releasing or clearing it before copying would lose the condition.
        AttrFilterLWI &alias = *source;
        *source = alias;
        QCOMPARE(source->attrValue().value<void *>(), sourceBlock);
        QCOMPARE(source->data(AttrValueRole), QVariant(QPoint(-3, 7)));
        QCOMPARE(pim__mem_live_blocks(), m_liveBlocks.atStart + 1);
        return;
    }

    std::unique_ptr<AttrFilterLWI> copy;
    void *ownBlock = nullptr;
    if (how == "clone") {
        copy.reset(static_cast<AttrFilterLWI *>(source->clone()));
    } else if (how == "copy") {
        copy.reset(new AttrFilterLWI(*source));
    } else {
        copy.reset(new AttrFilterLWI);
        // Assignment goes into a row that already has a block, so the address is noted to check
        // that this block is reused and not replaced.
        ownBlock = copy->attrValue().value<void *>();
        // Assigning through a base reference must still copy the block's contents. Copying the
        // pointer as an ordinary field would leave two rows holding one block.
        if (how == "base")
            static_cast<KastAttrLWI &>(*copy) = *source;
        else
            *copy = *source;
        QCOMPARE(copy->attrValue().value<void *>(), ownBlock);
    }
    // One block for the source and one for the copy. A higher count would mean that assignment
    // left an extra block behind, a lower one that the two share.
    QCOMPARE(pim__mem_live_blocks(), m_liveBlocks.atStart + 2);
    QVERIFY(copy->attrValue().value<void *>());
    QVERIFY(copy->attrValue().value<void *>() != sourceBlock);
    QCOMPARE(std::memcmp(&blockOf(*copy), &blockOf(*source), sizeof(FilterCondition)), 0);
    QCOMPARE(copy->type(), int(QTableWidgetItem::UserType));
    QCOMPARE(copy->itemType(), KastAttrLWI::FilterItem);
    QCOMPARE(copy->displayPrompt(), true);
    QCOMPARE(copy->data(AttrValueRole), QVariant(QPoint(-3, 7)));
    if (how == "clone") {
        // every copy in the tables shows its condition; units and Qt data stay behind
        QCOMPARE(copy->displayValue(), true);
        QCOMPARE(copy->displayUnits(), -1);
        QCOMPARE(copy->toString(), QStringLiteral("-3 <= Att Prompt <= 7"));
        QVERIFY(!copy->QTableWidgetItem::data(Qt::DisplayRole).isValid());
    } else {
        // The source never had its value display switched on, and copy and assignment keep that.
        // Only clone(), in the branch above, switches it on.
        QCOMPARE(copy->displayValue(), false);
        QCOMPARE(copy->displayUnits(), int(Millimetre));
        QCOMPARE(copy->QTableWidgetItem::data(Qt::DisplayRole).toString(), QStringLiteral("text"));
    }

    // the two conditions live apart and each item frees only its own block
    writeCondition(*source, 1, QString(), 0, QPoint(1, 2), QPointF());
    // The source now holds 1 to 2 while the copy still answers -3 to 7, first with the source
    // alive and then after it and its block are gone.
    QCOMPARE(copy->data(AttrValueRole), QVariant(QPoint(-3, 7)));
    source.reset();
    QCOMPARE(pim__mem_live_blocks(), m_liveBlocks.atStart + 1);
    QCOMPARE(copy->data(AttrValueRole), QVariant(QPoint(-3, 7)));
}

// The field is 200 bytes wide and its last byte is kept for the terminator, so at most 199 bytes
// of text fit. A UTF-8 character that would be split at that point is dropped whole.
void tst_Items::conditionTextCutAtWholeCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    const auto as = [](int count) { return QString(count, QLatin1Char('a')); };
    QTest::newRow("short") << QStringLiteral("abc") << 3;
    QTest::newRow("199 bytes") << as(199) << 199;
    QTest::newRow("200 bytes") << as(200) << 199;
    QTest::newRow("2-byte character ending at the cut") << as(197) + QStringLiteral("é") << 199;
    // 198 letters and a two-byte character make 200 bytes. Cutting at 199 would leave half of the
    // character, so the text ends at 198.
    QTest::newRow("2-byte character across the cut") << as(198) + QStringLiteral("é") << 198;
    QTest::newRow("3-byte character ending at the cut") << as(196) + QStringLiteral("€") << 199;
    QTest::newRow("3-byte character across the cut") << as(197) + QStringLiteral("€") << 197;
    QTest::newRow("4-byte character across the cut") << as(196) + QStringLiteral("😀") << 196;
    // 150 two-byte characters make 300 bytes. 199 is odd and would split one, which leaves 99
    // whole characters in 198 bytes.
    QTest::newRow("only 2-byte characters") << QString(150, QChar(0xE4)) << 198;
}

void tst_Items::conditionTextCutAtWholeCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);

    FilterCondition block;
    // The pattern shows which bytes the call writes: the text field must lose it entirely, and the
    // fields around the text must keep it.
    std::memset(&block, 0xAB, sizeof block);
    // The result tells whether the field now holds any text: true here, false for the empty text
    // further down, which lets a caller derive isSet from it.
    QVERIFY(setConditionText(block, text));
    QCOMPARE(int(qstrnlen(block.textValue, FilterCondition::TextWidth)), bytes);
    // The rest of the field has to be zero and not merely terminated, because whole blocks are
    // compared byte for byte elsewhere.
    QCOMPARE(QByteArray(block.textValue + bytes, FilterCondition::TextWidth - bytes),
             QByteArray(FilterCondition::TextWidth - bytes, '\0'));
    QCOMPARE(conditionText(block), QString::fromUtf8(text.toUtf8().left(bytes)));
    QVERIFY(text.startsWith(conditionText(block)));
    // only the text field is written
    QCOMPARE(block.isSet, std::int32_t(0xABABABAB));
    QCOMPARE(uchar(block.reserved3[0]), uchar(0xAB));

    // an empty text leaves the field all zero
    QVERIFY(!setConditionText(block, QString()));
    QCOMPARE(QByteArray(block.textValue, FilterCondition::TextWidth),
             QByteArray(FilterCondition::TextWidth, '\0'));
    QCOMPARE(conditionText(block), QString());
}

void tst_Items::conditionTextUnterminated()
{
    // a block copied in without a terminator is read as the 199 bytes its text may hold,
    // never up to the byte where the terminator belongs, nor past the block
    const AttributeDefinition *record = Kast::addAttribute(textAttribute(QString()));
    QTableWidget table(1, 2);
    auto *item = shownRow<AttrFilterLWI>(table, record);
    FilterCondition &block = blockOf(*item);
    block.isSet = 1;
    // The whole text field is filled, the terminator's byte included, and reserved3 gets another
    // letter, so a read that went too far would show an extra 'x' or a 'y'.
    std::memset(block.textValue, 'x', sizeof block.textValue);
    std::memset(block.reserved3, 'y', sizeof block.reserved3);

    const QString text(FilterCondition::TextWidth - 1, QLatin1Char('x'));
    QCOMPARE(conditionText(block), text);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), text);
    QCOMPARE(item->data(AttrValueRole).toString(), text);
    QCOMPARE(item->toString(), QStringLiteral("att_name = ") + text);
}

// ---- feature rows --------------------------------------------------------------------------

void tst_Items::featureNewItem()
{
    FeatureAttrLWI item;
    QCOMPARE(item.type(), int(QTableWidgetItem::UserType));
    QCOMPARE(item.itemType(), KastAttrLWI::FeatureItem);
    // The three flags are checked in addition to a plain item's defaults, so editing, selecting
    // and enabling hold even if the defaults lack one of them.
    QCOMPARE(item.flags(),
             QTableWidgetItem().flags() | Qt::ItemIsEditable | Qt::ItemIsSelectable
                 | Qt::ItemIsEnabled);
    QVERIFY(item.kastAttribute().isNull());
    QVERIFY(item.attrValue().isNull());
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(AttrNameRole),
                     int(AttrValueRole), int(AttrDefinitionRole)})
        QVERIFY(!item.data(role).isValid());
    // QCOMPARE treats a null and an empty QString as equal, so the next line is needed to show
    // that a feature row gives an empty text that is not null.
    QCOMPARE(item.valueAsString(), QString(QLatin1String("")));
    QVERIFY(!item.valueAsString().isNull());
    QVERIFY(item.toString().isEmpty());
    // Unlike a filter row, a feature row allocates no condition block.
    QCOMPARE(pim__mem_live_blocks(), m_liveBlocks.atStart);
}

// hasDefault is what defaultValue() returns and not whether the value is null. A text attribute
// without default still answers true and hands out the null value, whereas an option index that
// names no label answers false and hands out nothing.
void tst_Items::featureDefaults_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("boolean false") << boolAttribute(false) << true << QVariant(false);
    QTest::newRow("boolean true") << boolAttribute(true) << true << QVariant(true);
    QTest::newRow("text") << textAttribute(QStringLiteral("Länge")) << true
                          << QVariant(QStringLiteral("Länge"));
    QTest::newRow("text, empty default text")
        << textAttribute(QString()) << true << QVariant(QString(QLatin1String("")));
    QTest::newRow("text, no default text") << textAttribute(QString(), false) << true << noValue();
    QTest::newRow("option 2") << optionAttribute(2) << true << QVariant(QStringLiteral("blue"));
    QTest::newRow("option -1") << optionAttribute(-1) << false << QVariant();
    QTest::newRow("option 3") << optionAttribute(3) << false << QVariant();
    QTest::newRow("integer") << integerAttribute(5, -3, 7) << true << QVariant(5);
    QTest::newRow("float") << floatAttribute(0.25f, 0, 1, Inch) << true << QVariant(0.25f);
    // Built from a Boolean spec and given another type afterwards, so the record holds a plausible
    // default that must not be used.
    Kast::AttributeSpec unknown = boolAttribute(true);
    unknown.type = AttributeType(5);
    QTest::newRow("type 5") << unknown << false << QVariant();
}

void tst_Items::featureDefaults()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(bool, hasDefault);
    QFETCH(QVariant, value);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    // Set beforehand so that a refused default can be seen to leave the caller's variable
    // unchanged.
    QVariant answer(QStringLiteral("untouched"));
    QCOMPARE(FeatureAttrLWI::defaultValue(*record, &answer), hasDefault);
    const QVariant expected = hasDefault ? value : QVariant(QStringLiteral("previous"));

    if (!hasDefault)
        QCOMPARE(answer, QVariant(QStringLiteral("untouched")));

    // a missing default leaves the value as it was
    FeatureAttrLWI item;
    // The row has a value before it gets the record. With a default the value must be replaced,
    // without one it must remain.
    item.setAttrValue(QStringLiteral("previous"));
    item.setKastAttribute(attributeOf(record));
    // Checks the static function's answer and the row's value against the same expectation. When
    // there is no default the first entry is the expectation itself, since that answer was already
    // compared above.
    for (const QVariant &v : {hasDefault ? answer : expected, item.attrValue()}) {
        QCOMPARE(v.userType(), expected.userType());
        QCOMPARE(v.isNull(), expected.isNull());
        QCOMPARE(v, expected);
    }
}

void tst_Items::noValueIsNull_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<QString>("how");

    // "default" matches none of the branches in the test, so the value is whatever
    // setKastAttribute() gave the row. The other words name the further step that takes the value
    // away.
    QTest::newRow("text without default") << textAttribute(QString(), false) << "default";
    QTest::newRow("null text set by the host") << textAttribute(QStringLiteral("abc")) << "set";
    QTest::newRow("null text read from text") << textAttribute(QStringLiteral("abc")) << "text";
    QTest::newRow("clone of a row without value") << textAttribute(QString(), false) << "clone";
    Kast::AttributeSpec unknown = boolAttribute(true);
    unknown.type = AttributeType(5);
    QTest::newRow("type 5") << unknown << "default";
}

// A row without a value answers isNull() on Qt 5 and Qt 6 alike, and reads as no value
// everywhere.
void tst_Items::noValueIsNull()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(QString, how);

    FeatureAttrLWI item;
    item.setKastAttribute(attributeOf(Kast::addAttribute(attribute)));
    // In Qt 6 a QVariant holding a null QString is not null itself, whereas in Qt 5 it is. That is
    // why hasNoValue() is asked about this variant directly, before a row has stored it.
    const QVariant handed = QVariant(QString());
    if (how == QLatin1String("set")) {
        // the null text a host holds is no value as it is, not only once a row took it
        QVERIFY(FeatureAttrLWI::hasNoValue(handed));
        item.setAttrValue(handed);
    } else if (how == QLatin1String("text"))
        item.setValueFromString(QString());
    // Declared outside the branch because row may point to the clone, which has to live until the
    // last check.
    std::unique_ptr<QTableWidgetItem> copy;
    const FeatureAttrLWI *row = &item;
    if (how == QLatin1String("clone")) {
        copy.reset(item.clone());
        row = static_cast<const FeatureAttrLWI *>(copy.get());
    }
    QVERIFY(row->attrValue().isNull());
    QVERIFY(FeatureAttrLWI::hasNoValue(row->attrValue()));
    QVERIFY(!row->data(AttrValueRole).isValid());
    QVERIFY(row->valueAsString().isEmpty());
}

void tst_Items::featureRoles_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<QVariant>("value"); // invalid: the default stays
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QVariant>("valueRole"); // invalid: falls back to the stored data

    // A Boolean has no text in its cell, but the value role still gives false, so an empty cell
    // does not mean that there is no value.
    QTest::newRow("boolean") << boolAttribute(false) << QVariant() << -1 << QString()
                             << QVariant(false);
    QTest::newRow("text") << textAttribute(QStringLiteral("abc")) << QVariant() << -1
                          << QStringLiteral("abc") << QVariant(QStringLiteral("abc"));
    QTest::newRow("text, no default")
        << textAttribute(QString(), false) << QVariant() << -1 << QString() << QVariant();
    // Compare with the next row. Both show an empty cell, but a null text is no value and lets the
    // stored data through, while an empty text is a value and is returned as such.
    QTest::newRow("text set to a null text")
        << textAttribute(QStringLiteral("abc")) << QVariant(QString()) << -1 << QString()
        << QVariant();
    QTest::newRow("text set to an empty text")
        << textAttribute(QStringLiteral("abc")) << QVariant(QLatin1String("")) << -1 << QString()
        << QVariant(QLatin1String(""));
    QTest::newRow("option") << optionAttribute(2) << QVariant() << -1 << QStringLiteral("blue")
                            << QVariant(QStringLiteral("blue"));
    QTest::newRow("option, no default")
        << optionAttribute(-1) << QVariant() << -1 << QString() << QVariant();
    QTest::newRow("integer") << integerAttribute(-3, -3, 7) << QVariant() << -1
                             << QStringLiteral("-3") << QVariant(-3);
    QTest::newRow("float 2.5") << floatAttribute(0, 0, 10, NoUnits) << QVariant(2.5) << -1
                               << QStringLiteral("2.500") << QVariant(2.5);
    QTest::newRow("float 2") << floatAttribute(2.0f, 0, 10, NoUnits) << QVariant() << -1
                             << QStringLiteral("2.000") << QVariant(2.0f);
    // 0.1 inch is 2.54 mm, shown with three decimals and the units word. The value role stays in
    // the attribute's own units and returns 0.1f.
    QTest::newRow("float, inch shown in mm")
        << floatAttribute(0.1f, 0, 10, Inch) << QVariant() << int(Millimetre)
        << QStringLiteral("2.540 mm") << QVariant(0.1f);
    QTest::newRow("float, inch in own units") << floatAttribute(0.1f, 0, 10, Inch) << QVariant()
                                              << -1 << QStringLiteral("0.100") << QVariant(0.1f);
    // a value without units is a bare number whatever the display units, as it reads back
    QTest::newRow("float, no units shown in mm")
        << floatAttribute(0, 0, 10, NoUnits) << QVariant(2.5) << int(Millimetre)
        << QStringLiteral("2.500") << QVariant(2.5);
}

void tst_Items::featureRoles()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(QVariant, value);
    QFETCH(int, displayUnits);
    QFETCH(QString, cell);
    QFETCH(QVariant, valueRole);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    QTableWidget table(1, 2);
    FeatureAttrLWI *items[2] = {new FeatureAttrLWI, new FeatureAttrLWI};
    for (int column = 0; column < 2; ++column) {
        FeatureAttrLWI *item = items[column];
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(record));
        // An invalid variant means that the row keeps the default it got from the record. Passing
        // it on would set a null value instead.
        if (value.isValid())
            item->setAttrValue(value);
        item->setDisplayValue(true);
        item->setDisplayUnits(displayUnits);
        // Marks the two roles that may fall back. The value role must return this text only where
        // there is no value; the filter role must return it for each case, as feature rows have no
        // filter string.
        item->setData(AttrValueRole, Stored);
        item->setData(AttrFilterRole, Stored);
    }

    QCOMPARE(items[0]->data(Qt::DisplayRole).toString(), Name);
    QCOMPARE(items[0]->toString(), Name);
    QCOMPARE(items[1]->data(Qt::DisplayRole).toString(), cell);
    QCOMPARE(items[1]->toString(), cell);
    for (FeatureAttrLWI *item : items) {
        const QVariant answer = item->data(AttrValueRole);
        const QVariant expected = valueRole.isValid() ? valueRole : QVariant(Stored);
        QCOMPARE(answer.userType(), expected.userType());
        QCOMPARE(answer, expected);
        QCOMPARE(item->data(AttrFilterRole), QVariant(Stored));
        QCOMPARE(item->data(AttrNameRole), QVariant(Name));
        QCOMPARE(item->data(AttrPromptRole), QVariant(Prompt));
        QCOMPARE(item->data(AttrTypeRole), QVariant(int(attribute.type)));
        QCOMPARE(KastAttrLWI::recordOf(item->data(AttrDefinitionRole)), record);
        // valueAsString() does not depend on the column, so the row in column 0 gives the value
        // text too, although its cell shows the name.
        QCOMPARE(item->valueAsString(), cell);
    }
}

void tst_Items::featureToolTip_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QStringList>("lines"); // after the three lines every attribute has

    const QString boolean = QStringLiteral("type         : boolean");
    const QString text = QStringLiteral("type         : text");
    const QString option = QStringLiteral("type         : option");
    const QString integer = QStringLiteral("type         : integer");
    const QString floating = QStringLiteral("type         : float");
    const auto def = [](const QString &value) { return QStringLiteral("default val. : ") + value; };
    const auto range = [](const QString &min, const QString &max) {
        return QStringLiteral("range        : [%1..%2]").arg(min, max);
    };
    const auto units = [](const QString &word) { return QStringLiteral("units        : ") + word; };

    // A Boolean gets a type line and nothing after it, so its default of true does not appear in
    // the tool tip.
    QTest::newRow("boolean") << boolAttribute(true) << -1 << QStringList{boolean};
    QTest::newRow("text") << textAttribute(QStringLiteral("Länge")) << -1
                          << QStringList{text, def(QStringLiteral("Länge"))};
    QTest::newRow("text, no default")
        << textAttribute(QString(), false) << -1 << QStringList{text, def(QStringLiteral("N/A"))};
    QTest::newRow("option 2") << optionAttribute(2) << -1
                              << QStringList{option, def(QStringLiteral("blue"))};
    QTest::newRow("option -1") << optionAttribute(-1) << -1
                               << QStringList{option, def(QStringLiteral("N/A"))};
    QTest::newRow("integer") << integerAttribute(5, -3, 7) << -1
                             << QStringList{integer, def(QStringLiteral("5")),
                                            range(QStringLiteral("-3"), QStringLiteral("7"))};
    // Tool tip numbers are written without padding, 0.1 and not 0.100 as in the cells. The units
    // line stays even when there is no word to put in it.
    QTest::newRow("float, no units")
        << floatAttribute(0.1f, 0, 2.5, NoUnits) << -1
        << QStringList{floating, def(QStringLiteral("0.1")),
                       range(QStringLiteral("0"), QStringLiteral("2.5")), units(QString())};
    QTest::newRow("float, own units")
        << floatAttribute(0.1f, 0, 2.5, Inch) << -1
        << QStringList{floating, def(QStringLiteral("0.1")),
                       range(QStringLiteral("0"), QStringLiteral("2.5")),
                       units(QStringLiteral("inch"))};
    // Default and range are converted together with the units word: 0.1 inch becomes 2.54 mm and
    // the upper bound of 1 inch becomes 25.4 mm.
    QTest::newRow("float, inch shown in mm")
        << floatAttribute(0.1f, 0, 1, Inch) << int(Millimetre)
        << QStringList{floating, def(QStringLiteral("2.54")),
                       range(QStringLiteral("0"), QStringLiteral("25.4")),
                       units(QStringLiteral("mm"))};
    // the range is narrowed to single precision and written with six significant digits
    QTest::newRow("float, six digits")
        << floatAttribute(1234567.0f, 0.1234565, 123456789.0, NoUnits) << -1
        << QStringList{floating, def(QStringLiteral("1.23457e+06")),
                       range(QStringLiteral("0.123457"), QStringLiteral("1.23457e+08")),
                       units(QString())};
    // Taken from an integer spec, so the record has a default and a range that could be shown. For
    // a type not known, the tip must end after the three common lines.
    Kast::AttributeSpec unknown = integerAttribute(5, -3, 7);
    unknown.type = AttributeType(5);
    QTest::newRow("type 5") << unknown << -1 << QStringList();
}

void tst_Items::featureToolTip()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(int, displayUnits);
    QFETCH(QStringList, lines);

    // Prepended in reverse, so the finished text begins with the internal name, then the display
    // name, then the group.
    lines.prepend(QStringLiteral("group        : Group A"));
    lines.prepend(QStringLiteral("display name : Att Prompt"));
    lines.prepend(QStringLiteral("internal name: att_name"));
    const QString expected = lines.join(QLatin1Char('\n'));

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    QTableWidget table(1, 2);
    // Both columns are tried because the tool tip must be the same over the label and over the
    // value.
    for (int column = 0; column < 2; ++column) {
        auto *item = new FeatureAttrLWI;
        table.setItem(0, column, item);
        item->setKastAttribute(attributeOf(record));
        item->setDisplayUnits(displayUnits);
        QCOMPARE(item->data(Qt::ToolTipRole).toString(), expected);
    }
}

void tst_Items::featureToolTipTranslated()
{
    // the lines come from the message catalogue, decoded from the local encoding
    pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#1739@$@#internal name: %1", "interner Name: %1");
    // The translation reorders nothing but drops the brackets and the dots, which shows that the
    // whole line comes from the registered format and not just its first word.
    pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#1757@$@#range        : [%1..%2]",
                      "Bereich: %1 bis %2");
    pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#1748@$@#N/A", "k. A.");

    const AttributeDefinition *integer = Kast::addAttribute(integerAttribute(5, -3, 7));
    FeatureAttrLWI item;
    item.setKastAttribute(attributeOf(integer));
    QStringList lines = item.data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    // Six lines for an integer: the three common ones, then type, default and range. Index 5 below
    // is therefore the range.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QStringLiteral("interner Name: att_name"));
    QCOMPARE(lines.at(5), QStringLiteral("Bereich: -3 bis 7"));

    const AttributeDefinition *text = Kast::addAttribute(textAttribute(QString(), false));
    // The same row gets another record, and its tool tip must follow it. The default line itself
    // has no translation registered, so only the inserted "N/A" changes.
    item.setKastAttribute(attributeOf(text));
    lines = item.data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.last(), QStringLiteral("default val. : k. A."));
}

void tst_Items::rangeWordTranslated_data()
{
    QTest::addColumn<QByteArray>("word"); // the catalogue's text, local 8-bit; empty: none
    QTest::addColumn<bool>("floating");
    QTest::addColumn<QString>("cell");

    QTest::newRow("integer, default") << QByteArray() << false << QStringLiteral("-3 to 7");
    QTest::newRow("float, default") << QByteArray() << true << QStringLiteral("0.100 to 2.500");
    QTest::newRow("integer, translated")
        << QByteArray("bis") << false << QStringLiteral("-3 bis 7");
    QTest::newRow("float, translated")
        << QByteArray("bis") << true << QStringLiteral("0.100 bis 2.500");
    // a marker in the text stays as it is
    QTest::newRow("integer, a marker") << QByteArray("%1") << false << QStringLiteral("-3 %1 7");
    // The word is encoded with the local 8-bit encoding, and the cell must decode it back to the
    // same character. Reading such bytes as UTF-8 could give something else.
    QTest::newRow("float, local 8-bit") << QString(QChar(0xE0)).toLocal8Bit() << true
                                        << QStringLiteral("0.100 %1 2.500").arg(QChar(0xE0));
}

// The word between a range's bounds in a condition cell comes from the message catalogue;
// the filter string for the host stays a format.
void tst_Items::rangeWordTranslated()
{
    QFETCH(QByteArray, word);
    QFETCH(bool, floating);
    QFETCH(QString, cell);

    // With an empty word nothing is registered, and the cell must use the built-in "to".
    if (!word.isEmpty())
        pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#1785@$@#to", word.constData());
    const AttributeDefinition *record = Kast::addAttribute(
        floating ? floatAttribute(0, 0, 10, NoUnits) : integerAttribute(0, -10, 10));
    // the value shows in column 1
    QTableWidget table(1, 2);
    auto *item = new AttrFilterLWI;
    table.setItem(0, 1, item);
    item->setKastAttribute(attributeOf(record));
    item->setDisplayValue(true);
    // Both ranges are passed because writeCondition() takes the one that fits the attribute's
    // type.
    writeCondition(*item, 1, QString(), 0, QPoint(-3, 7), QPointF(0.1, 2.5));
    QCOMPARE(item->data(Qt::DisplayRole).toString(), cell);
    // The filter string keeps its comparison signs whatever word is registered, so what a host
    // reads does not vary with the language.
    QCOMPARE(item->toString(),
             floating ? QStringLiteral("0.100 <= att_name <= 2.500")
                      : QStringLiteral("-3 <= att_name <= 7"));
}

void tst_Items::featureValueFromString_data()
{
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown"); // valueAsString() afterwards

    QTest::newRow("text, unchanged")
        << textAttribute(QString()) << -1 << QStringLiteral(" a b ")
        << QVariant(QStringLiteral(" a b ")) << QStringLiteral(" a b ");
    // The text is stored as given and not checked against the labels, so a value can name an
    // option that the attribute does not have.
    QTest::newRow("option, not a label")
        << optionAttribute(0) << -1 << QStringLiteral("zzz") << QVariant(QStringLiteral("zzz"))
        << QStringLiteral("zzz");
    QTest::newRow("integer") << integerAttribute(0, -10, 10) << -1 << QStringLiteral("-3")
                             << QVariant(-3) << QStringLiteral("-3");
    // Text that is not wholly a number gives 0, neither the leading 4 nor the default 5 the row
    // held before.
    QTest::newRow("integer, no number")
        << integerAttribute(5, -10, 10) << -1 << QStringLiteral("4x") << QVariant(0)
        << QStringLiteral("0");
    // decimal always: a leading zero is no octal, "0x" no hexadecimal
    QTest::newRow("integer, leading zero")
        << integerAttribute(0, -10, 20) << -1 << QStringLiteral("010") << QVariant(10)
        << QStringLiteral("10");
    QTest::newRow("integer, 0x") << integerAttribute(5, -10, 20) << -1 << QStringLiteral("0x10")
                                 << QVariant(0) << QStringLiteral("0");
    QTest::newRow("float, no units")
        << floatAttribute(0, 0, 10, NoUnits) << -1 << QStringLiteral("2.5") << QVariant(2.5)
        << QStringLiteral("2.500");
    // An attribute without units accepts a bare number only. A units word makes the text
    // unreadable, and the value becomes 0 instead of the default 1.
    QTest::newRow("float, no units, units word")
        << floatAttribute(1, 0, 10, NoUnits) << -1 << QStringLiteral("2.54 mm") << QVariant(0.0)
        << QStringLiteral("0.000");
    // 2.54 mm is converted to the attribute's inches and gives 0.1. A converted number is kept as
    // a float, while a bare one stays a double, as the types in this table show.
    QTest::newRow("float, number and word")
        << floatAttribute(0, 0, 10, Inch) << -1 << QStringLiteral("2.54 mm") << QVariant(0.1f)
        << QStringLiteral("0.100");
    QTest::newRow("float, number and word, shown in mm")
        << floatAttribute(0, 0, 10, Inch) << int(Millimetre) << QStringLiteral("2.54 mm")
        << QVariant(0.1f) << QStringLiteral("2.540 mm");
    QTest::newRow("float, blanks around")
        << floatAttribute(0, 0, 10, Inch) << -1 << QStringLiteral("  2.54   mm ") << QVariant(0.1f)
        << QStringLiteral("0.100");
    // A number without a word is taken to be in the attribute's own units, so 2.54 means 2.54 inch
    // and is not converted.
    QTest::newRow("float, bare number")
        << floatAttribute(0, 0, 10, Inch) << -1 << QStringLiteral("2.54") << QVariant(2.54)
        << QStringLiteral("2.540");
    // The blank is what separates number and word. Without it, or with three parts as in the next
    // row, the text does not parse and the value becomes 0.
    QTest::newRow("float, word without blank")
        << floatAttribute(1, 0, 10, Inch) << -1 << QStringLiteral("2.54mm") << QVariant(0.0)
        << QStringLiteral("0.000");
    QTest::newRow("float, three parts")
        << floatAttribute(1, 0, 10, Inch) << -1 << QStringLiteral("1 2 3") << QVariant(0.0)
        << QStringLiteral("0.000");
    // A Boolean is not set from text: the value stays true although the text says false, and its
    // text is empty.
    QTest::newRow("boolean") << boolAttribute(true) << -1 << QStringLiteral("false")
                             << QVariant(true) << QString();
}

void tst_Items::featureValueFromString()
{
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(int, displayUnits);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    FeatureAttrLWI item;
    item.setKastAttribute(attributeOf(record));
    item.setDisplayUnits(displayUnits);
    item.setValueFromString(text);

    const QVariant answer = item.attrValue();
    QCOMPARE(answer.userType(), value.userType());
    // QCOMPARE allows floats and doubles a small relative difference, so these two types are
    // compared as numbers and a last-digit effect of the units conversion does not count as a
    // failure.
    if (value.userType() == QMetaType::Float)
        QCOMPARE(answer.toFloat(), value.toFloat());
    else if (value.userType() == QMetaType::Double)
        QCOMPARE(answer.toDouble(), value.toDouble());
    else
        QCOMPARE(answer, value);
    QCOMPARE(item.valueAsString(), shown);

    // what valueAsString writes reads back into the same value
    item.setValueFromString(item.valueAsString());
    // With display units set, the number is compared rather than the text. Booleans are left out,
    // since parsing does not change them and they have no text.
    if (attribute.type == Float && displayUnits != -1)
        QCOMPARE(item.attrValue().toFloat(), value.toFloat());
    else if (attribute.type != Boolean)
        QCOMPARE(item.valueAsString(), shown);
}

void tst_Items::featureClone_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("changed value") << QVariant(9);
    QTest::newRow("null value") << QVariant();
}

void tst_Items::featureClone()
{
    QFETCH(QVariant, value);

    const AttributeDefinition *record = Kast::addAttribute(integerAttribute(5, -3, 7));
    FeatureAttrLWI source;
    source.setKastAttribute(attributeOf(record));
    // Set after the record, which had put in the default 5. A clone that only took over the record
    // would hold 5 again instead of 9 or null.
    source.setAttrValue(value);
    source.setDisplayPrompt(true);
    source.setDisplayUnits(Millimetre);
    source.setText(QStringLiteral("text"));
    source.setFlags(Qt::ItemIsEnabled);

    std::unique_ptr<FeatureAttrLWI> copy(static_cast<FeatureAttrLWI *>(source.clone()));
    QCOMPARE(copy->type(), int(QTableWidgetItem::UserType));
    QCOMPARE(copy->itemType(), KastAttrLWI::FeatureItem);
    QCOMPARE(KastAttrLWI::recordOf(copy->kastAttribute()), record);
    // the source's value replaces the default, a null one included
    QCOMPARE(copy->attrValue(), value);
    QCOMPARE(copy->attrValue().isNull(), value.isNull());
    // The source never had this switched on; clone() does it, as it does for filter rows.
    QCOMPARE(copy->displayValue(), true);
    QCOMPARE(copy->displayPrompt(), true);
    // A feature row's clone keeps the display units, whereas a filter row's clone goes back to -1,
    // see filterCopiesOwnTheirBlocks().
    QCOMPARE(copy->displayUnits(), int(Millimetre));
    QVERIFY(!copy->QTableWidgetItem::data(Qt::DisplayRole).isValid());
    // The flags are those of a new feature row and not the reduced ones set on the source.
    QCOMPARE(copy->flags(), FeatureAttrLWI().flags());
}

// ---- rows handed to the selection window ---------------------------------------------------

void tst_Items::prototypeCopiesAsNewRows_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<Kast::AttributeSpec>("attribute");
    QTest::addColumn<bool>("byPrompt");
    QTest::addColumn<int>("units");
    // Includes a text without default and an option default of 7, which is beyond the three
    // labels, so prototypes are also tried on records that give a row no value.
    const QVector<QPair<const char *, Kast::AttributeSpec>> attributes = {
        {"Boolean", boolAttribute(true)},
        {"Text", textAttribute(QStringLiteral("default"))},
        {"Text without default", textAttribute(QString(), false)},
        {"Option", optionAttribute(1)},
        {"Option without default", optionAttribute(7)},
        {"Integer", integerAttribute(5, -3, 7)},
        {"Float", floatAttribute(0.25f, 0.0, 10.0, Millimetre)},
    };
    // Two kinds, seven attributes and two settings make 28 rows. Combining prompt and mil in the
    // second setting shows that both reach the copy.
    for (const char *kind : {"filter", "feature"}) {
        for (const auto &attribute : attributes) {
            QTest::addRow("%s, %s", kind, attribute.first)
                << QByteArray(kind) << attribute.second << false << int(NoUnits);
            QTest::addRow("%s, %s, by prompt, in mil", kind, attribute.first)
                << QByteArray(kind) << attribute.second << true << int(Mil);
        }
    }
}

// The copy the selection window makes of a handed prototype is the copy it would make of a
// new row of the dialog's class given the same record and settings: every field, role and
// flag alike, a filter row's condition block byte for byte.
void tst_Items::prototypeCopiesAsNewRows()
{
    QFETCH(QByteArray, kind);
    QFETCH(Kast::AttributeSpec, attribute);
    QFETCH(bool, byPrompt);
    QFETCH(int, units);

    const AttributeDefinition *record = Kast::addAttribute(attribute);
    const QVariant pointer = attributeOf(record);
    std::unique_ptr<KastAttrLWI> row;
    // A filter row takes its record in the constructor, a feature row through setKastAttribute(),
    // which also gives it the default value.
    if (kind == "filter") {
        row.reset(new AttrFilterLWI(pointer));
    } else {
        row.reset(new FeatureAttrLWI);
        row->setKastAttribute(pointer);
    }
    row->setDisplayPrompt(byPrompt);
    row->setDisplayUnits(units);
    const RowPrototype prototype(kind == "filter" ? RowPrototype::FilterRow
                                                  : RowPrototype::FeatureRow,
                                 pointer, byPrompt, units);

    // Compares clone with clone and not with the row itself, because cloning changes some
    // settings: it switches the value display on and resets a filter row's units.
    std::unique_ptr<QTableWidgetItem> expected(row->clone());
    std::unique_ptr<QTableWidgetItem> copied(prototype.clone());
    auto *want = dynamic_cast<KastAttrLWI *>(expected.get());
    auto *got = dynamic_cast<KastAttrLWI *>(copied.get());
    QVERIFY(want);
    QVERIFY(got);
    QCOMPARE(got->type(), want->type());
    QCOMPARE(got->itemType(), want->itemType());
    // itemType() is only a stored field, so the casts check in addition that the object really is
    // of the matching class.
    QCOMPARE(bool(dynamic_cast<AttrFilterLWI *>(got)), kind == "filter");
    QCOMPARE(bool(dynamic_cast<FeatureAttrLWI *>(got)), kind == "feature");
    QCOMPARE(got->flags(), want->flags());
    QCOMPARE(KastAttrLWI::recordOf(got->kastAttribute()), record);
    QCOMPARE(got->displayValue(), want->displayValue());
    QCOMPARE(got->displayPrompt(), want->displayPrompt());
    QCOMPARE(got->displayUnits(), want->displayUnits());
    QCOMPARE(got->toString(), want->toString());
    QCOMPARE(got->valueAsString(), want->valueAsString());
    // AttrDefinitionRole is not in this list; the record itself was already compared through
    // recordOf() above.
    for (const int role :
         {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
          int(Qt::AccessibleDescriptionRole), int(AttrNameRole), int(AttrPromptRole),
          int(AttrTypeRole), int(AttrValueRole), int(AttrFilterRole)})
        QCOMPARE(got->data(role), want->data(role));
    if (kind == "filter") {
        const FilterCondition *wantBlock = AttrFilterLWI::conditionOf(want->attrValue());
        const FilterCondition *gotBlock = AttrFilterLWI::conditionOf(got->attrValue());
        // The blocks must be two separate ones before their contents are compared, otherwise the
        // byte comparison would hold trivially.
        QVERIFY(wantBlock && gotBlock && gotBlock != wantBlock);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gotBlock), sizeof(FilterCondition)),
                 QByteArray(reinterpret_cast<const char *>(wantBlock), sizeof(FilterCondition)));
    } else {
        QCOMPARE(got->attrValue(), want->attrValue());
        QCOMPARE(got->attrValue().isNull(), want->attrValue().isNull());
    }
}

// ---- numbers -------------------------------------------------------------------------------

void tst_Items::numbersIgnoreLocale()
{
    // Stays in force until the function ends, so the rows below are filled, read and written under
    // German number settings.
    const LocaleScope german;
    QCOMPARE(QLocale().decimalPoint(), QChar(','));
    QVERIFY2(german.numericSet(), "no German locale in the C library (./dev test generates one)");
    // Qt and the C library keep separate number settings. Both are confirmed to use a comma, so
    // neither way of formatting could slip through unnoticed.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));

    const AttributeDefinition *floating =
        Kast::addAttribute(floatAttribute(0.1f, 0.5, 1234.5, NoUnits));
    const AttributeDefinition *integer = Kast::addAttribute(integerAttribute(12345, -3, 7));

    QTableWidget table(1, 2);
    auto *filter = shownRow<AttrFilterLWI>(table, floating);
    // The bound 1234.5 tests two things at once: a German text would have a comma for decimals and
    // might also group the thousands with a point.
    writeCondition(*filter, 1, QString(), 0, QPoint(), QPointF(0.1, 1234.5));
    QCOMPARE(filter->data(Qt::DisplayRole).toString(), QStringLiteral("0.100 to 1234.500"));
    QCOMPARE(filter->toString(), QStringLiteral("0.100 <= att_name <= 1234.500"));

    FeatureAttrLWI feature;
    feature.setKastAttribute(attributeOf(floating));
    // In German notation a point separates thousands, so a parser following the locale would not
    // read this as one thousand two hundred thirty-four and a half.
    feature.setValueFromString(QStringLiteral("1234.5"));
    QCOMPARE(feature.attrValue().toDouble(), 1234.5);
    QCOMPARE(feature.valueAsString(), QStringLiteral("1234.500"));
    QStringList lines = feature.data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    // Index 4 is the default line, after the three common lines and the type. With the locale's
    // decimal sign it would read 0,1.
    QCOMPARE(lines.at(4), QStringLiteral("default val. : 0.1"));
    QCOMPARE(lines.at(5), QStringLiteral("range        : [0.5..1234.5]"));

    // The new record replaces the value set above with its own default. 12345 is long enough for
    // German grouping, which would turn it into 12.345.
    feature.setKastAttribute(attributeOf(integer));
    QCOMPARE(feature.valueAsString(), QStringLiteral("12345"));
    lines = feature.data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.at(4), QStringLiteral("default val. : 12345"));
}

void tst_Items::floatTextReadsBack_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text"); // empty: any text that keeps to the rule

    // what 3 decimals already represent keeps exactly 3 decimals
    QTest::newRow("0.5 mil") << int(Mil) << -1 << 0.5f << "0.500";
    QTest::newRow("0.05 mm") << int(Millimetre) << -1 << 0.05f << "0.050";
    QTest::newRow("0.003 inch") << int(Inch) << -1 << 0.003f << "0.003";
    QTest::newRow("12345.678 mm") << int(Millimetre) << -1 << 12345.678f << "12345.678";
    // 0.05 mm is about 1.968504 mil. Three decimals, 1.969 mil, would read back as roughly
    // 0.0500126 mm, which is another float, so decimals are added until the value returns exactly.
    QTest::newRow("0.05 mm shown in mil") << int(Millimetre) << int(Mil) << 0.05f << "1.968504 mil";
    QTest::newRow("0.003 inch shown in mm")
        << int(Inch) << int(Millimetre) << 0.003f << "0.0762 mm";
    // 0.003 inch is 3 mil, so three decimals are enough here although the same value needs four in
    // mm.
    QTest::newRow("0.003 inch shown in mil") << int(Inch) << int(Mil) << 0.003f << "3.000 mil";
    // more where 3 would read back as another float
    QTest::newRow("0.5 mil shown in inch") << int(Mil) << int(Inch) << 0.5f << "0.0005 inch";
    QTest::newRow("0.5 mil shown in mm") << int(Mil) << int(Millimetre) << 0.5f << "0.0127 mm";
    QTest::newRow("0.05 mm shown in inch") << int(Millimetre) << int(Inch) << 0.05f << QString();
    QTest::newRow("1e-6 without units") << int(NoUnits) << -1 << 1e-6f << "0.000001";
    QTest::newRow("1e-6 micron shown in mm")
        << int(Micron) << int(Millimetre) << 1e-6f << QString();
    // The nearest float to 1234.5678 is about 1234.56775, so with four decimals the text ends in
    // 7. It describes the stored float and not the number written in the source.
    QTest::newRow("1234.5678 mm") << int(Millimetre) << -1 << 1234.5678f << "1234.5677";
    QTest::newRow("negative mil shown in inch")
        << int(Mil) << int(Inch) << -0.25f << "-0.00025 inch";
    QTest::newRow("negative micron") << int(Micron) << -1 << -2.5f << "-2.500";
    QTest::newRow("tiny") << int(NoUnits) << -1 << 1e-30f << QString();
    // no text in the display units converts back: written in the attribute's own units
    QTest::newRow("0.003 inch shown in micron")
        << int(Inch) << int(Micron) << 0.003f << "0.003 inch";
    QTest::newRow("12345.678 mil shown in mm")
        << int(Mil) << int(Millimetre) << 12345.678f << "12345.678 mil";
}

void tst_Items::floatTextReadsBack()
{
    QFETCH(int, units);
    QFETCH(int, displayUnits);
    QFETCH(float, value);
    QFETCH(QString, text);

    const AttributeDefinition *record = Kast::addAttribute(floatAttribute(0, -1e6, 1e6, units));
    QTableWidget table(1, 2);
    auto *item = shownRow<FeatureAttrLWI>(table, record);
    item->setDisplayUnits(displayUnits);
    item->setAttrValue(value);

    const QString written = item->valueAsString();
    if (!text.isEmpty())
        QCOMPARE(written, text);
    // the cell shows the same text, but stays in the display units where the text falls back
    // to the attribute's own
    const QString cell = item->data(Qt::DisplayRole).toString();
    // Recognises the fall back by the units word: the row is set to other units, yet the text ends
    // with the word of the attribute's own. Where both units are the same there is nothing to fall
    // back from.
    const bool fellBack = displayUnits != -1 && displayUnits != units
        && written.endsWith(QLatin1Char(' ')
                            + QString::fromUtf8(pim__norb_cur_units_str(units, units)));
    if (fellBack)
        QVERIFY(cell.endsWith(QLatin1Char(' ')
                              + QString::fromUtf8(pim__norb_cur_units_str(units, displayUnits))));
    else
        QCOMPARE(cell, written);

    // as many decimals as the number needs to read back as its float, and no more
    const QString number = written.section(QLatin1Char(' '), 0, 0);
    // Counts the digits behind the point: "1.968504" has 8 characters with the point at index 1,
    // so 8 - 1 - 1 gives 6.
    const int decimals = number.size() - number.indexOf(QLatin1Char('.')) - 1;
    QVERIFY(decimals >= 3);
    const float shown = float(number.toDouble());
    // Writing the same number with one decimal less must give a different float, which shows that
    // no decimal is superfluous. Three is the minimum, so shorter texts are not tried.
    if (decimals > 3)
        QVERIFY(float(QString::number(shown, 'f', decimals - 1).toDouble()) != shown);

    // and the whole text reads back into the value
    item->setValueFromString(written);
    QCOMPARE(item->attrValue().toFloat(), value);
    // QCOMPARE tolerates a small difference between floats, so the unchanged text is the stricter
    // sign that the value came back.
    QCOMPARE(item->valueAsString(), written);
}

void tst_Items::floatTextsReadBackInEveryUnits()
{
    // every value's text, in whichever units it is shown, reads back to the same float
    const int units[] = {Inch, Millimetre, Mil, Micron};
    // Sixteen pairs of units with 2000 values each. The pairs with equal units are included, so
    // the case without conversion is covered too.
    for (int attrUnits : units) {
        const AttributeDefinition *record =
            Kast::addAttribute(floatAttribute(0, -1e9, 1e9, attrUnits));
        for (int displayUnits : units) {
            QTableWidget table(1, 2);
            auto *item = new FeatureAttrLWI;
            table.setItem(0, 1, item);
            item->setKastAttribute(attributeOf(record));
            item->setDisplayUnits(displayUnits);
            for (int step = 1; step <= 2000; ++step) {
                // Runs from about -8.99 to 18.4 in steps of 0.0137, covering both signs, values
                // near zero and fractions that have no short decimal form.
                const float value = float(step) * 0.0137f - 9.0f;
                item->setAttrValue(value);
                const QString written = item->valueAsString();
                item->setValueFromString(written);
                // Compared with != and not with QCOMPARE, because QCOMPARE would accept floats
                // that are merely close and this test demands the identical one.
                if (item->attrValue().toFloat() != value)
                    QFAIL(qPrintable(QStringLiteral("%1 in units %2 shown in %3 was written %4")
                                         .arg(double(value), 0, 'g', 9)
                                         .arg(attrUnits)
                                         .arg(displayUnits)
                                         .arg(written)));
            }
        }
    }
}

void tst_Items::floatCellInDisplayUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<double>("first");
    // The cases with a count of 1000 multiply up, so 0.1 with 1000 covers 0.1, 0.2 and so on to
    // 100.
    QTest::addColumn<int>("count");      // values first, 2 * first, ... count * first
    QTest::addColumn<bool>("fallsBack"); // whether the first value's text falls back

    // values whose display-units text would read back as another float
    QTest::newRow("0.003 inch shown in micron") << int(Inch) << int(Micron) << 0.003 << 1 << true;
    QTest::newRow("12345.678 mil shown in mm")
        << int(Mil) << int(Millimetre) << 12345.678 << 1 << true;
    QTest::newRow("0.1 inch shown in mm") << int(Inch) << int(Millimetre) << 0.1 << 1 << false;
    // round values by the thousand
    QTest::newRow("tenths of an inch to 100 shown in mm")
        << int(Inch) << int(Millimetre) << 0.1 << 1000 << false;
    QTest::newRow("tenths of a mm to 100 shown in inch")
        << int(Millimetre) << int(Inch) << 0.1 << 1000 << false;
    QTest::newRow("mils to 1000 shown in micron")
        << int(Mil) << int(Micron) << 1.0 << 1000 << false;
    QTest::newRow("microns to 1000 shown in mil")
        << int(Micron) << int(Mil) << 1.0 << 1000 << false;
}

// The value cell shows a Float value in the display units the row is set to, always; the
// texts a host reads back, valueAsString() and toString(), read back exactly and fall back to
// the attribute's own units where the display units' text would not.
void tst_Items::floatCellInDisplayUnits()
{
    QFETCH(int, units);
    QFETCH(int, displayUnits);
    QFETCH(double, first);
    QFETCH(int, count);
    QFETCH(bool, fallsBack);

    const AttributeDefinition *record = Kast::addAttribute(floatAttribute(0, -1e9, 1e9, units));
    const QString shownWord = QString::fromUtf8(pim__norb_cur_units_str(units, displayUnits));
    const QString ownWord = QString::fromUtf8(pim__norb_cur_units_str(units, units));
    QTableWidget table(1, 2);
    auto *item = shownRow<FeatureAttrLWI>(table, record);
    item->setDisplayUnits(displayUnits);
    // A second row does the parsing, so the row under test keeps its value and its toString() can
    // still be compared afterwards. It needs the same record and units, but no table.
    FeatureAttrLWI reader;
    reader.setKastAttribute(attributeOf(record));
    reader.setDisplayUnits(displayUnits);
    // Reads through the model, as a view does, and not by calling the item directly.
    const QModelIndex cell = table.model()->index(0, 1);

    for (int i = 1; i <= count; ++i) {
        // Multiplied as a double and narrowed once, so rounding errors do not add up over the
        // thousand values.
        const auto value = float(first * i);
        item->setAttrValue(value);
        const QString shown = cell.data(Qt::DisplayRole).toString();
        const QString written = item->valueAsString();
        const auto fail = [&](const char *what) {
            return qPrintable(QStringLiteral("%1: %2 in units %3 shows \"%4\", written \"%5\"")
                                  .arg(QLatin1String(what))
                                  .arg(double(value), 0, 'g', 9)
                                  .arg(units)
                                  .arg(shown, written));
        };

        // the cell: the number in the display units, as near as a float holds it
        auto converted = value;
        // Converts in place, hence the copy: value itself is needed unchanged for the check of the
        // text.
        pim__norb_units_convert_2(&converted, units, displayUnits);
        // The part after the first blank must be the display units' word, and the number before it
        // must be exactly the converted float.
        if (shown.section(QLatin1Char(' '), 1) != shownWord
            || float(shown.section(QLatin1Char(' '), 0, 0).toDouble()) != converted)
            QFAIL(fail("the cell is not in the display units"));

        // the host's texts read back exactly
        reader.setValueFromString(written);
        if (reader.attrValue().toFloat() != value)
            QFAIL(fail("the text does not read back"));
        if (item->toString() != written)
            QFAIL(fail("toString() is not the value's text"));
        // Two outcomes are allowed: the same text as the cell, or a text in the attribute's own
        // units. Anything else would be in units that the row was not set to.
        if (written != shown && written.section(QLatin1Char(' '), 1) != ownWord)
            QFAIL(fail("the text is neither the cell's nor in the attribute's units"));
        // The data row states the fall back for its first value only; later multiples may go
        // either way and are held to the rules above.
        if (i == 1)
            QCOMPARE(written != shown, fallsBack);
    }
}

void tst_Items::longTextsShownCut()
{
    // 1 << 20 is 1,048,576 characters. The shown text is the first 1000 followed by one ellipsis
    // character, 1001 in all.
    const QString big = QString(1 << 20, QLatin1Char('x'));
    const QString shown = big.left(1000) + QChar(0x2026);

    // a feature row: the cell and the tool tip show the start, the texts a host reads are whole
    const AttributeDefinition *text = Kast::addAttribute(textAttribute(big));
    QTableWidget table(1, 2);
    auto *item = shownRow<FeatureAttrLWI>(table, text);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), shown);
    // Index 4 is the default line, after the three common lines and the type. value() gives an
    // empty text if the line is absent, so the comparison fails instead of the access asserting.
    QCOMPARE(item->data(Qt::ToolTipRole).toString().split(QLatin1Char('\n')).value(4),
             QStringLiteral("default val. : ") + shown);
    // From here to toString() the full text is expected, since the cut applies to what is
    // displayed and not to the value.
    QCOMPARE(item->attrValue().toString(), big);
    QCOMPARE(item->valueAsString(), big);
    QCOMPARE(item->toString(), big);

    // a text cut at 1,000 characters never splits a character
    const QString pairs =
        QString(999, QLatin1Char('y')) + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(2);
    // The character after the 999 letters takes two QChars, at positions 999 and 1000. Cutting at
    // 1000 would keep its first half, so the text must end at 999.
    item->setAttrValue(pairs);
    QCOMPARE(item->data(Qt::DisplayRole).toString(), pairs.left(999) + QChar(0x2026));
    // Exactly 1000 characters is the limit and still fits, so no ellipsis is added.
    item->setAttrValue(big.left(1000));
    QCOMPARE(item->data(Qt::DisplayRole).toString(), big.left(1000));

    // a filter row on an option with a long label
    Kast::AttributeSpec option = optionAttribute(0);
    // A single label replaces the three of the builder, so index 0, written below, is the only
    // valid choice.
    option.options = QStringList{big};
    const AttributeDefinition *options = Kast::addAttribute(option);
    QTableWidget filterTable(1, 2);
    auto *filter = shownRow<AttrFilterLWI>(filterTable, options);
    writeCondition(*filter, 1, QString(), 0, QPoint(), QPointF());
    QCOMPARE(filter->data(Qt::DisplayRole).toString(), shown);
    // As with feature rows, only the cell is cut; the filter string and the value role carry the
    // complete label.
    QCOMPARE(filter->toString(), Name + QStringLiteral(" = ") + big);
    QCOMPARE(filter->data(AttrValueRole).toString(), big);
}

// QTEST_MAIN supplies main() with a QApplication, which QTableWidget needs. The .moc file is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Items)
#include "tst_items.moc"
