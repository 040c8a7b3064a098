// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Saved dialog states: what the user chose comes back in a new dialog on the same catalogue
// exactly, on a changed catalogue as far as it still fits, and a state that cannot be read
// whole changes nothing.

#include "support/testsupport.h"

#include <QPoint>
#include <QPointF>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

using namespace OrvQt;
using namespace TestSupport;

namespace {

using Window = DialogWindow;

enum Change {
    Unchanged,
    LostAttribute,
    ChangedType,
    RenamedOption,
    MovedOption,
    NarrowedRange,
    LostGroup
};

// Drives both the catalogue and the data rows: a code added here gives buildCatalogue() one more
// Float attribute and the round-trip and range tests one more row each. The negative code is the
// one floatName() spells "none".
const int UnitsCodes[] = {-1, 0, 1, 2, 3};

// The one rule for Float names, shared by the catalogue and the data rows: -1 gives "width_none"
// and 2 gives "width_2". Several tests also write "width_1", "width_3" or "width_none" out as
// literals, so a new pattern has to be carried over to them.
QString floatName(int units)
{
    return QStringLiteral("width_%1")
        .arg(units < 0 ? QStringLiteral("none") : QString::number(units));
}

// One attribute of every type, Floats in every units code, and one of each in a second
// group; `change` describes what became of the catalogue since the state was saved.
void buildCatalogue(Change change = Unchanged)
{
    // Applies to everything made by the lambda below; "other_count" overwrites it with H, so group
    // H exists under every change and G disappears completely under LostGroup.
    const QString group = change == LostGroup ? QStringLiteral("Renamed") : QStringLiteral("G");
    // Fills in what the types have in common and returns the description by value, so that each
    // caller can set the fields of its own type before handing it to Kast::addAttribute(). The
    // order of those calls matters: restoreLeavesUpperTable() expects "status" to be the first
    // upper row left once "flag", "note" and "memo" are chosen.
    auto add = [&](AttributeType type, const QString &name) -> Kast::AttributeSpec {
        Kast::AttributeSpec described;
        described.type = type;
        described.name = name;
        described.prompt = name.toUpper();
        described.group = group;
        return described;
    };

    Kast::addAttribute(add(Boolean, QStringLiteral("flag")));
    if (change != LostAttribute) {
        Kast::AttributeSpec note = add(Text, QStringLiteral("note"));
        note.textDefault = QStringLiteral("n/a");
        Kast::addAttribute(note);
    }
    // The counterpart of "note": a Text without a default, which lets featureRoundTrip() check
    // that an absent value comes back as absent and not as an empty text.
    Kast::AttributeSpec memo = add(Text, QStringLiteral("memo"));
    memo.hasTextDefault = false;
    Kast::addAttribute(memo);

    Kast::AttributeSpec status = add(Option, QStringLiteral("status"));
    // "Approved" is index 1 in the usual list. Under MovedOption index 1 is "Open", so a restore
    // that went by the index would choose the wrong option; under RenamedOption the index still
    // exists but its label does not. The two lists together tell a lookup by label from a lookup
    // by index.
    status.options = change == RenamedOption ? QStringList{"Open", "OK", "Rejected"}
        : change == MovedOption              ? QStringList{"Approved", "Open", "Rejected"}
                                             : QStringList{"Open", "Approved", "Rejected"};
    status.optionDefault = 0;
    Kast::addAttribute(status);

    Kast::AttributeSpec count =
        add(change == ChangedType ? Float : Integer, QStringLiteral("count"));
    // Both the integer and the float range are filled in, because "count" may be of either type
    // here. The narrowed range 0..5 lies below the 20..30 and the 25 that catalogueChanged()
    // saves, so those numbers fall outside it when they are restored.
    count.minInt = change == NarrowedRange ? 0 : -100;
    count.maxInt = change == NarrowedRange ? 5 : 100;
    count.minFloat = -1.0;
    count.maxFloat = 1.0;
    Kast::addAttribute(count);

    for (int units : UnitsCodes) {
        Kast::AttributeSpec width = add(Float, floatName(units));
        width.floatUnits = units;
        // Lies inside the range -5..5, so a bound or value of 0.5 in a result points to the
        // default and not to anything a test has set; the tests use other numbers.
        width.floatDefault = 0.5f;
        width.minFloat = -5.0;
        width.maxFloat = 5.0;
        Kast::addAttribute(width);
    }

    // Placed in a group of its own so that selecting G takes it off the shown upper rows, while it
    // can still be among the chosen ones. The round trips rely on this to have a chosen row
    // outside the selected group.
    Kast::AttributeSpec other = add(Integer, QStringLiteral("other_count"));
    other.group = QStringLiteral("H");
    other.maxInt = 9;
    Kast::addAttribute(other);
}

// The two dialogs have no common saveState() that could be called through the window's pointer, so
// the kind is found by a cast. Whatever is not a FeatureAttributesDialog is taken as the filter
// dialog without a check, so a third kind of dialog needs a branch here, in restore() and in
// results().
QByteArray stateOf(const Window &window)
{
    if (auto *feature = dynamic_cast<FeatureAttributesDialog *>(window.dialog.get()))
        return feature->saveState();
    return static_cast<AttributesFilterDialog *>(window.dialog.get())->saveState();
}

// Picks the dialog as stateOf() does and passes `skipped` on untouched. Tests that do not look at
// the count pass nullptr; the others start it at -1, which shows that the call wrote to it even
// when the answer is 0.
bool restore(Window &window, const QByteArray &state, int *skipped)
{
    if (auto *feature = dynamic_cast<FeatureAttributesDialog *>(window.dialog.get()))
        return feature->restoreState(state, skipped);
    return static_cast<AttributesFilterDialog *>(window.dialog.get())->restoreState(state, skipped);
}

// The cells of one row, in column order. An attribute that is not chosen gives a negative row, the
// loop does not run and the list is empty, so setCondition() and setValue() then do nothing and
// report nothing; tests therefore verify addByButton() first. With repeated attributes this
// reaches one row, which is why orderAndRepeats() and manyRepeats() go by row number.
QList<KastAttrLWI *> chosenCells(const Window &window, const QString &name)
{
    QList<KastAttrLWI *> cells;
    const int row = Window::rowOf(window.chosen, name);
    for (int column = 0; row >= 0 && column < window.chosen->columnCount(); ++column)
        cells.append(dynamic_cast<KastAttrLWI *>(window.chosen->item(row, column)));
    return cells;
}

// A filter condition as a table cell holds it: a QString text, an int option index, a
// QPoint integer range, a QPointF float range; an invalid QVariant sets only isSet.
void setCondition(const Window &window, const QString &name, const QVariant &condition)
{
    // Each cell of a row has a condition block of its own, so the condition is written to all of
    // them. Writing one alone would leave the row's cells disagreeing, which filterRoundTrip()
    // compares byte by byte.
    for (KastAttrLWI *cell : chosenCells(window, name)) {
        FilterCondition &block = blockOf(cell);
        block.isSet = 1;
        // The kind of the QVariant picks the block's field, not the type of the attribute. A plain
        // int is therefore an option index even on an Integer attribute; a range of one number has
        // to be given as a QPoint with both coordinates equal.
        switch (condition.userType()) {
        case QMetaType::QString:
            // QVERIFY in a helper returns from the helper alone. The failure is recorded, but the
            // calling test runs on with the text not set and may report further differences.
            QVERIFY(setConditionText(block, condition.toString()));
            break;
        case QMetaType::Int:
            block.optionIndex = condition.toInt();
            break;
        case QMetaType::QPoint:
            // QPoint keeps two ints, so the range INT_MIN..INT_MAX passes through without loss.
            // The bounds are stored in the order given, which hostFilledRange() uses to write a
            // block with its bounds reversed.
            block.intRange = {condition.toPoint().x(), condition.toPoint().y()};
            break;
        case QMetaType::QPointF:
            block.floatRange = {condition.toPointF().x(), condition.toPointF().y()};
            break;
        default:
            break;
        }
    }
}

void setValue(const Window &window, const QString &name, const QVariant &value)
{
    // As with conditions, every cell of the row gets the value; featureRoundTrip() later reads it
    // back from every cell.
    for (KastAttrLWI *cell : chosenCells(window, name))
        cell->setAttrValue(value);
}

// What the host reads of the chosen rows: filter strings, or each value with its kind.
QStringList results(const Window &window)
{
    // The filter dialog words its own conditions, so its strings are taken as they are. For the
    // feature dialog the strings are put together below from each row's name, kind and value.
    if (auto *filter = dynamic_cast<AttributesFilterDialog *>(window.dialog.get()))
        return filter->getFiltersAsStringList();
    QStringList values;
    for (QTableWidgetItem *item : window.dialog->getChosenList()) {
        auto *row = static_cast<KastAttrLWI *>(item);
        const QVariant value = row->attrValue();
        // The kind is part of the string so that 0.25 held as float and 0.25 held as double
        // differ. An invalid value has neither kind nor text and leaves both blanks: "status  " is
        // a row without a value. A Boolean gives its kind but no text, as in "flag bool ".
        values << QStringLiteral("%1 %2 %3")
                      .arg(row->data(AttrNameRole).toString(), QLatin1String(value.typeName()),
                           row->valueAsString());
    }
    return values;
}

// Everything a restore must leave alone or bring back.
struct Snapshot
{
    // The saved bytes cover the choice, the conditions or values, the selection and the filter
    // text. The lists after them show what a user and a host would see, so a state that stays the
    // same while the tables change is still noticed.
    QByteArray state;
    QStringList results;
    QStringList shownTop;
    QStringList chosen;

    // Reads the window and changes nothing in it, so it can be taken before and after a restore.
    // `::results` needs its qualifier, because inside the struct the plain name means the member.
    explicit Snapshot(const Window &window)
        : state(stateOf(window)),
          results(::results(window)),
          shownTop(window.topNames(true)),
          chosen(window.chosenNames())
    {
    }

    // Serves the tests that need one yes or no for the whole dialog. The round trips compare the
    // members one at a time instead, so that a failure names the part that differs.
    bool operator==(const Snapshot &other) const
    {
        return state == other.state && results == other.results && shownTop == other.shownTop
            && chosen == other.chosen;
    }
};

// A text of exactly 199 bytes in two- and three-byte characters.
QString multiByteText()
{
    // The sum is 2 bytes for the first character, 65 * 3 = 195 for the middle and 2 for "ab". That
    // is one less than the 200 bytes of a condition's text block, but just 68 QChars, so a limit
    // counted in characters would not notice how full the block is.
    return QStringLiteral("\u00e4") + QString(65, QChar(0x20AC)) + QStringLiteral("ab");
}

// A row of a state as a host keeps it: set says a condition or value follows, as `payload`.
struct StoredRow
{
    // Bytes and not a QString, so that a row can carry a name in any encoding.
    QByteArray name;
    qint32 type;
    bool set;
    // Its layout depends on type and dialog. A filter row has two numbers for an Integer or Float,
    // an index and a counted label for an Option, and nothing for a Boolean. A feature row has one
    // byte for a Boolean, one number for an Integer, a kind byte and a double for a Float, and a
    // counted text for a Text or Option. It has to be empty when `set` is false, since
    // storedState() writes it regardless.
    QByteArray payload;
};

// A state written field by field, as a hand-made settings value may be: the widest entity,
// the group (the widest unless told), no filter text, then the rows.
QByteArray storedState(bool feature, const QVector<StoredRow> &rows,
                       const QByteArray &group = "All Groups")
{
    QByteArray bytes;
    // QDataStream writes big-endian unless told otherwise, on every platform, so the bytes built
    // here can be compared with saved states directly.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Writes a four-byte length and then the bare bytes. The stream's own operator for QByteArray
    // would mark a null array with ffffffff; here null and empty both give 00000000. "G" becomes
    // 00000001 47.
    auto text = [&out](const QByteArray &text) {
        out << quint32(text.size());
        out.writeRawData(text.constData(), text.size());
    };
    // Four, two and one bytes make the fixed header of 7 that brokenStates() counts from; the
    // entity mask adds four more. The kind byte is 1 for the filter dialog and 2 for the feature
    // dialog, and each refuses the other's.
    out << quint32(0x4F525653) << quint16(1) << quint8(feature ? 2 : 1)
        << quint32(feature ? FeatureEntity : AllEntities);
    text(group);
    text("");
    // The number of rows is stated before them and nothing marks their end, so count and rows have
    // to agree: one too many runs past the last byte, one too few leaves bytes over.
    out << quint32(rows.size());
    for (const StoredRow &row : rows) {
        text(row.name);
        out << row.type << quint8(row.set ? 1 : 0);
        // The payload goes out without a length. A reader knows from the type and the flag how
        // many bytes belong to the row, and a payload of the wrong size would shift every row
        // after it.
        out.writeRawData(row.payload.constData(), row.payload.size());
    }
    return bytes;
}

// Gives four bytes a number, negative ones in two's complement: {-3, 7} becomes fffffffd 00000007,
// the range "-3 <= count <= 7" of fixedBytes_data().
QByteArray bigEndian(std::initializer_list<qint32> numbers)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (qint32 number : numbers)
        out << number;
    return bytes;
}

// Gives eight bytes a number, the IEEE form with the sign first: 0.25 becomes 3fd0000000000000.
// NaN and infinity go through as they are, which outsideEdits_data() uses for bounds that are no
// number.
QByteArray bigEndianDoubles(std::initializer_list<double> numbers)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (double number : numbers)
        out << number;
    return bytes;
}

// A text of the state with each of its bytes, a NUL too.
QString textOf(const char *utf8, int size)
{
    // The size is passed on because QString::fromUtf8() would otherwise stop at the first NUL:
    // "before\0after" with size 12 gives 12 characters, without it 6.
    return QString::fromUtf8(utf8, size);
}

// Adds an attribute of `type` in group G whose name field holds exactly the bytes `name`
// (an 8-bit name, or a full field without terminator), with the ranges and options of the
// catalogue's own attributes; answers the name as the rows answer it.
QString addNamedAttribute(AttributeType type, const QByteArray &name)
{
    Kast::AttributeSpec described;
    described.type = type;
    // Stands in until the record exists. A description takes its name as a QString, which cannot
    // express a broken or 8-bit byte sequence, so the wanted bytes are written into the record
    // afterwards.
    described.name = QStringLiteral("placeholder");
    described.group = QStringLiteral("G");
    // Ranges, options and units are set whatever the type is, so that one helper serves every row
    // of everyValueKind_data().
    described.options = QStringList{"Open", "Approved", "Rejected"};
    described.minInt = -100;
    described.maxInt = 100;
    described.minFloat = -5.0;
    described.maxFloat = 5.0;
    described.floatUnits = 1;
    AttributeDefinition *record = Kast::addAttribute(described);
    // Clears the whole field first, so that nothing of the placeholder is left behind a shorter
    // name and the zeros terminate it.
    std::memset(record->name, 0, sizeof record->name);
    // Copies no more than the field holds. A name of exactly the field's width takes the last byte
    // as well and leaves no terminator, which is the case the full-width rows need.
    std::memcpy(record->name, name.constData(), std::min(sizeof record->name, size_t(name.size())));
    // Read back from the record and not made from `name`, because the rows are looked up by the
    // decoded text and the bytes may not be valid UTF-8.
    return recordName(*record);
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus `_data` and runs it once per data
// row, with init() before and cleanup() after each run. Every run builds its own catalogue and its
// own windows, so no row depends on an earlier one and any can be run alone.
class tst_DialogState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase();
    void init();
    void cleanup();

    void filterRoundTrip_data();
    void filterRoundTrip();
    void featureRoundTrip_data();
    void featureRoundTrip();
    void orderAndRepeats_data();
    void orderAndRepeats();
    void restoreLeavesUpperTable_data();
    void restoreLeavesUpperTable();
    void anyBaseWindow_data();
    void anyBaseWindow();
    void manyRepeats_data();
    void manyRepeats();
    void catalogueChanged_data();
    void catalogueChanged();
    void brokenStates_data();
    void brokenStates();
    void fixedBytes_data();
    void fixedBytes();
    void fullWidthName_data();
    void fullWidthName();
    void hostFilledTextBlock_data();
    void hostFilledTextBlock();
    void everyValueKind_data();
    void everyValueKind();
    void outsideEdits_data();
    void outsideEdits();
    void hostFilledRange_data();
    void hostFilledRange();
    void restoredBooleanToggled_data();
    void restoredBooleanToggled();
    void restoreOverHiddenRows_data();
    void restoreOverHiddenRows();
    void restoreAfterItsOwnAdds_data();
    void restoreAfterItsOwnAdds();

private:
    // Started by init() and checked by cleanup(), so each data row is measured on its own.
    LiveBlocks m_liveBlocks;
};

// Runs before the test builds its catalogue or a window, so that everything the row creates falls
// between start() and check().
void tst_DialogState::init()
{
    m_liveBlocks.start();
}

// Runs after a failed row too, so the next one starts with an empty catalogue in either case. The
// test's windows are locals and are destroyed by then. The check stands last, after the three
// clears, so that what they release is no longer there when it looks.
void tst_DialogState::cleanup()
{
    kast__cat_clear();
    pim__cfg_clear();
    pim__nls_clear();
    m_liveBlocks.check();
}

void tst_DialogState::filterRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("condition");
    // Whether a condition is written at all. A Boolean needs the flag beside the invalid QVariant:
    // with true setCondition() sets isSet and nothing else, with false the row stays as Add left
    // it.
    QTest::addColumn<bool>("set");

    QTest::newRow("boolean set") << "flag" << QVariant() << true;
    QTest::newRow("boolean unset") << "flag" << QVariant() << false;
    QTest::newRow("text") << "note" << QVariant(QStringLiteral("RES-0402-*")) << true;
    QTest::newRow("text of 199 bytes, multi-byte") << "note" << QVariant(multiByteText()) << true;
    QTest::newRow("text unset") << "memo" << QVariant() << false;
    QTest::newRow("option") << "status" << QVariant(2) << true;
    QTest::newRow("option unset") << "status" << QVariant() << false;
    QTest::newRow("integer negative") << "count" << QVariant(QPoint(-30, -3)) << true;
    // The largest range an int pair can name. Its width does not fit an int, so code that worked
    // with the difference of the bounds would overflow here.
    QTest::newRow("integer extremes") << "count" << QVariant(QPoint(INT_MIN, INT_MAX)) << true;
    QTest::newRow("integer unset") << "count" << QVariant() << false;
    for (int units : UnitsCodes) {
        // The tag is built as a QByteArray, because newRow() takes a `const char *`, to which it
        // converts; the column itself gets the QString.
        const QByteArray name = floatName(units).toLatin1();
        QTest::newRow(name + " negative")
            << floatName(units) << QVariant(QPointF(-2.5, 0.1)) << true;
    }
    // Two magnitudes that no fixed number of decimals can hold: the upper bound is the smallest
    // double above zero. They come back exactly only from a state that keeps the bits of the
    // double.
    QTest::newRow("float large") << floatName(1) << QVariant(QPointF(-1e300, 4.9e-324)) << true;
    QTest::newRow("float unset") << floatName(2) << QVariant() << false;
}

// A new dialog that had another choice and a narrowed list ends up with exactly the saved
// one: the same bytes when saved again, the same filter strings, the same rows on offer.
void tst_DialogState::filterRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVariant, condition);
    QFETCH(bool, set);

    // Comes before the windows, since a dialog offers what the catalogue holds when it is built.
    buildCatalogue();
    Window saved(false);
    QVERIFY(saved.complete());
    QVERIFY(saved.addByButton(name));
    QVERIFY(saved.addByButton(QStringLiteral("other_count")));
    if (set)
        setCondition(saved, name, condition);
    setCondition(saved, QStringLiteral("other_count"), QPoint(1, 2));
    // Entity and filter text are part of the state too. They are set after the conditions, so the
    // snapshot is taken with a narrowed upper table and `shownTop` has something to compare.
    QVERIFY(Window::selectText(saved.entities, QStringLiteral("Net")));
    saved.type(QStringLiteral("o"));
    const Snapshot before(saved);

    Window restored(false);
    // The second window starts from a different choice, text and list on purpose. A restore that
    // just added its rows would leave a second "flag", and one that forgot the text would keep
    // "fl*".
    QVERIFY(restored.addByButton(QStringLiteral("flag")));
    restored.type(QStringLiteral("fl*"));
    restored.dialog->setDisplayUnits(2); // refills the upper table with "flag" alone
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    const Snapshot after(restored);
    QCOMPARE(after.chosen, before.chosen);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.shownTop, before.shownTop);
    QCOMPARE(after.state, before.state);
    QCOMPARE(restored.filterText->text(), QStringLiteral("o"));
    QCOMPARE(restored.entities->currentText(), QStringLiteral("Net"));
    // both cells of a row carry the condition
    for (KastAttrLWI *cell : chosenCells(restored, name))
        QCOMPARE(blockBytes(blockOf(cell)),
                 blockBytes(blockOf(chosenCells(saved, name).constLast())));
}

void tst_DialogState::featureRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("boolean true") << "flag" << QVariant(true);
    QTest::newRow("boolean false") << "flag" << QVariant(false);
    QTest::newRow("text of 199 bytes, multi-byte") << "note" << QVariant(multiByteText());
    // 300 characters of two bytes make 600 bytes, three times what a filter condition's block can
    // hold. A value of the feature dialog has no such limit and must not be cut to it.
    QTest::newRow("text longer than a condition")
        << "note" << QVariant(QString(300, QChar(0x00E9)));
    // Empty but not null, which a default QString() would be. The difference is what separates an
    // empty text from the row below it, where there is no value.
    QTest::newRow("empty text") << "note" << QVariant(QString(QLatin1String("")));
    QTest::newRow("no default text") << "memo" << noValue();
    QTest::newRow("option") << "status" << QVariant(QStringLiteral("Rejected"));
    QTest::newRow("integer negative") << "count" << QVariant(-7);
    // Far outside the range -100..100 of "count". A restore gives back what was held and does not
    // clamp it.
    QTest::newRow("integer outside range") << "count" << QVariant(INT_MIN);
    for (int units : UnitsCodes) {
        const QByteArray name = floatName(units).toLatin1();
        // The same attribute is tried with a float and with a double, because the dialog keeps
        // whichever it was given and the state records which. 0.1 as a double has digits that a
        // detour through float would lose.
        QTest::newRow(name + " as float") << floatName(units) << QVariant(-2.375e-3f);
        QTest::newRow(name + " as double") << floatName(units) << QVariant(0.1);
    }
    QTest::newRow("float outside range") << floatName(0) << QVariant(123456.789f);
}

// Values come back exactly, in their own kind, and the feature dialog hides the upper rows
// of the restored attributes.
void tst_DialogState::featureRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);

    buildCatalogue();
    Window saved(true);
    QVERIFY(saved.complete());
    // Both windows get the same display units, so that the texts in `results` can be compared; the
    // second window gets them before the restore.
    saved.dialog->setDisplayUnits(1);
    QVERIFY(saved.addByButton(name));
    QVERIFY(saved.addByButton(QStringLiteral("other_count")));
    setValue(saved, name, value);
    QVERIFY(Window::selectText(saved.groups, QStringLiteral("G")));
    saved.type(QStringLiteral("o"));
    const Snapshot before(saved);

    Window restored(true);
    QVERIFY(restored.addByButton(QStringLiteral("flag")));
    restored.type(QStringLiteral("fl"));
    restored.dialog->setDisplayUnits(1);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    const Snapshot after(restored);
    QCOMPARE(after.chosen, before.chosen);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.shownTop, before.shownTop);
    QCOMPARE(after.state, before.state);
    QCOMPARE(restored.groups->currentText(), QStringLiteral("G"));
    for (KastAttrLWI *cell : chosenCells(restored, name)) {
        // Compared apart from the value, because QVariant converts between number types when it
        // compares: a float that came back as a double of the same value would pass the next line.
        QCOMPARE(cell->attrValue().userType(), value.userType());
        QCOMPARE(cell->attrValue(), value);
        // QString treats null and empty as equal, so this is the line that tells "no value" from
        // an empty text.
        QCOMPARE(cell->attrValue().toString().isNull(), value.toString().isNull());
    }
    // the chosen attributes are not on offer, though the filter text matches them
    restored.type(QString());
    const QStringList offered = restored.topNames(true);
    QVERIFY(!offered.contains(name));
    QVERIFY(!offered.contains(QStringLiteral("other_count")));
    // Shows that the list has entries at all, without which the two checks above would pass on an
    // empty table. The row for "flag" has chosen that attribute itself, so it looks for "memo"
    // instead.
    QVERIFY(offered.contains(name == QLatin1String("flag") ? QStringLiteral("memo")
                                                           : QStringLiteral("flag")));
}

void tst_DialogState::orderAndRepeats_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QStringList>("names");

    // "count" stands at positions 1, 3 and 5 with other rows between, so a restore that grouped
    // copies or sorted by catalogue would change the order. The feature row has no repeats,
    // because that dialog holds an attribute once.
    QTest::newRow("filter: against the catalogue's order, a row repeated")
        << false << QStringList{"width_3", "count", "flag", "count", "note", "count"};
    QTest::newRow("feature: against the catalogue's order")
        << true << QStringList{"width_3", "count", "flag", "note", "width_none"};
}

// The chosen rows come back in the order the user chose them, each with its own condition
// or value, also where the filter dialog holds an attribute more than once.
void tst_DialogState::orderAndRepeats()
{
    QFETCH(bool, feature);
    QFETCH(QStringList, names);

    buildCatalogue();
    Window saved(feature);
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(saved.addByButton(names.at(i)));
        // Takes the row just added, the last one, by its position. A search by name could not tell
        // the three "count" rows apart.
        KastAttrLWI *added =
            dynamic_cast<KastAttrLWI *>(saved.chosen->item(saved.chosen->rowCount() - 1, 1));
        QVERIFY(added);
        if (added->getKastAttrType() != Integer)
            continue;
        // The position goes into the value, which makes each copy recognisable: with i = 1, 3 and
        // 5 the filter rows hold -1..1, -3..3 and -5..5, and the feature row holds -1. Copies that
        // came back swapped would show in `results`.
        if (feature) {
            added->setAttrValue(-i);
        } else {
            blockOf(added).isSet = 1;
            blockOf(added).intRange = {-i, i};
        }
    }
    QCOMPARE(saved.chosenNames(), names);
    const Snapshot before(saved);

    Window restored(feature);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(restored.chosenNames(), names);
    QCOMPARE(::results(restored), before.results);
    QCOMPARE(stateOf(restored), before.state);
}

void tst_DialogState::restoreLeavesUpperTable_data()
{
    QTest::addColumn<bool>("feature");
    // Whether the last restore removes the three rows or adds them; the two directions leave
    // different upper rows current.
    QTest::addColumn<bool>("toEmpty");
    QTest::newRow("filter: rows restored") << false << false;
    QTest::newRow("filter: emptied") << false << true;
    QTest::newRow("feature: rows restored") << true << false;
    QTest::newRow("feature: emptied") << true << true;
}

// A restore adds and removes its rows as one: the upper table is left drawing, with a shown
// row current, the one that the last row added or removed leaves current.
void tst_DialogState::restoreLeavesUpperTable()
{
    QFETCH(bool, feature);
    QFETCH(bool, toEmpty);

    buildCatalogue();
    Window window(feature);
    QVERIFY(window.complete());
    // Saved before anything is chosen, which gives a valid state without rows for this dialog
    // kind; restoring it removes everything chosen.
    const QByteArray empty = stateOf(window);
    for (const QString &name :
         {QStringLiteral("flag"), QStringLiteral("note"), QStringLiteral("memo")})
        QVERIFY(window.addByButton(name));
    const QByteArray chosen = stateOf(window);
    // To test adding, the three rows have to go first; the second restore then brings them back
    // into an empty lower table. When emptying is tested, the rows are still there and the second
    // restore does the removing.
    if (!toEmpty)
        QVERIFY(restore(window, empty, nullptr));
    QVERIFY(restore(window, toEmpty ? empty : chosen, nullptr));
    QCOMPARE(window.chosenNames().size(), toEmpty ? 0 : 3);

    // A restore that held back drawing while it worked and did not switch it on again would leave
    // the table looking frozen while its data was right, which no comparison of states would show.
    QVERIFY(window.top->updatesEnabled());
    const int current = window.top->currentRow();
    QVERIFY(current >= 0);
    QVERIFY(!window.top->isRowHidden(current));
    // Assign Attributes: the last removed row comes back current; after the adds, the first
    // row still shown
    if (feature)
        QCOMPARE(Window::nameOf(window.top, current),
                 toEmpty ? QStringLiteral("memo") : QStringLiteral("status"));
}

void tst_DialogState::anyBaseWindow_data()
{
    QTest::addColumn<bool>("feature");
    // Without an earlier choice, the first thing the restore does to the rows is adding; with one,
    // it has to remove a row first. Both ways have to find the dialog's controls.
    QTest::addColumn<bool>("chosenBefore");
    QTest::newRow("filter") << false << true;
    QTest::newRow("filter, nothing chosen before") << false << false;
    QTest::newRow("feature") << true << true;
    QTest::newRow("feature, nothing chosen before") << true << false;
}

// A base window names its controls as it likes and may hold others of their kinds: a restore
// finds its way through what the dialog handed the base, and saves and restores as ever.
void tst_DialogState::anyBaseWindow()
{
    QFETCH(bool, feature);
    QFETCH(bool, chosenBefore);

    buildCatalogue();
    Window saved(feature);
    for (const QString &name :
         {QStringLiteral("count"), QStringLiteral("flag"), QStringLiteral("other_count")})
        QVERIFY(saved.addByButton(name));
    QVERIFY(Window::selectText(saved.groups, QStringLiteral("G")));
    saved.type(QStringLiteral("o"));
    const Snapshot before(saved);

    Window restored(feature);
    if (chosenBefore)
        QVERIFY(restored.addByButton(QStringLiteral("note")));
    // The list is complete before a name is cleared. From here on a lookup by object name finds
    // nothing in this window.
    const QList<QWidget *> controls = restored.dialog->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->setObjectName(QString());
    // a control of each kind that is not the base's, met first: an empty text, a group list
    // and a table
    QWidget *first =
        restored.dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).first();
    // The three strays are children of `first`, which deletes them with the window. Both the group
    // list and the table are of the kinds the dialog uses, so a lookup by type alone could take
    // them for its own.
    auto *strayText = new QLineEdit(first);
    auto *strayList = new QComboBox(first);
    // Holds "G" as well, so that a restore which picked this list would find the saved group in it
    // and change it without any error.
    strayList->addItems({QStringLiteral("All Groups"), QStringLiteral("G")});
    new QTableWidget(0, 2, first);
    QCOMPARE(restored.dialog->getUserFilterText(), QString());

    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(Snapshot(restored), before);
    QCOMPARE(restored.filterText->text(), QStringLiteral("o"));
    QCOMPARE(restored.dialog->getSelectedGroupName(), QStringLiteral("G"));
    // The strays keep their first contents. Had the restore gone to them, they would read "o" and
    // "G".
    QCOMPARE(strayText->text(), QString());
    QCOMPARE(strayList->currentText(), QStringLiteral("All Groups"));
}

void tst_DialogState::manyRepeats_data()
{
    QTest::addColumn<bool>("feature");

    QTest::newRow("filter: every copy comes back") << false;
    QTest::newRow("feature: the attribute is held once") << true;
}

// A state that repeats one attribute 2,000 times among others: the filter dialog gets every
// copy back in the state's order, each with its own condition, and saves the same bytes;
// the feature dialog keeps the first row of each attribute and counts the others skipped.
void tst_DialogState::manyRepeats()
{
    QFETCH(bool, feature);

    buildCatalogue();
    QVector<StoredRow> rows;
    QStringList names;
    for (int i = 0; i < 2000; ++i) {
        // True for i = 0, 500, 1000 and 1500, so four "flag" rows stand among the copies and the
        // state has 2,004 rows.
        if (i % 500 == 0) {
            rows.append({"flag", Boolean, true, feature ? QByteArray(1, '\1') : QByteArray()});
            names << QStringLiteral("flag");
        }
        // every third copy without a condition or value
        rows.append({"count", Integer, i % 3 != 0,
                     i % 3 == 0    ? QByteArray()
                         : feature ? bigEndian({i})
                                   : bigEndian({-i, i})});
        names << QStringLiteral("count");
    }
    // The first two rows are the first "flag" and the first "count". The latter is copy 0, which
    // has no value, so the feature dialog ends up with "count" unset although later rows had
    // values, and 2,004 - 2 = 2,002 rows are counted as skipped.
    const QVector<StoredRow> kept = feature ? rows.mid(0, 2) : rows;
    if (feature)
        names = QStringList{"flag", "count"};

    Window restored(feature);
    int skipped = -1;
    QVERIFY(restore(restored, storedState(feature, rows), &skipped));
    QCOMPARE(skipped, rows.size() - kept.size());
    QCOMPARE(restored.chosenNames(), names);
    // The expected state is built from the rows kept and not from the window, so the bytes are
    // checked against an independent writer.
    QCOMPARE(stateOf(restored), storedState(feature, kept));
    if (feature)
        return;
    // each copy is a row of its own, both cells carrying its condition
    for (int row = 0; row < restored.chosen->rowCount(); ++row) {
        KastAttrLWI *first = dynamic_cast<KastAttrLWI *>(restored.chosen->item(row, 0));
        KastAttrLWI *second = dynamic_cast<KastAttrLWI *>(restored.chosen->item(row, 1));
        // Two cells that shared one block would also compare equal on the next line, so their
        // addresses are compared first.
        QVERIFY(first && second && &blockOf(first) != &blockOf(second));
        QCOMPARE(blockBytes(blockOf(first)), blockBytes(blockOf(second)));
    }
}

void tst_DialogState::catalogueChanged_data()
{
    QTest::addColumn<bool>("feature");
    // The enum travels as an int, which a data column can hold without the type being registered,
    // and is cast back before buildCatalogue().
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("group");

    // saved: flag, note "x", status "Approved", count 20..30 (feature: 25), width_1 -0.5..0.25
    // (feature: 0.25 as float), in group G
    const QString filterWidth = QStringLiteral("-0.500 <= width_1 <= 0.250");
    const QString featureWidth = QStringLiteral("width_1 float 0.250");
    QTest::newRow("filter: unchanged")
        << false << int(Unchanged) << 0
        << QStringList{"flag", "note = x", "status = Approved", "20 <= count <= 30", filterWidth}
        << "G";
    QTest::newRow("filter: attribute lost")
        << false << int(LostAttribute) << 1
        << QStringList{"flag", "status = Approved", "20 <= count <= 30", filterWidth} << "G";
    // "count" is still in the catalogue but as a Float. Its stored payload is two integers, so the
    // row is left out by type and counted, not converted.
    QTest::newRow("filter: type changed")
        << false << int(ChangedType) << 1
        << QStringList{"flag", "note = x", "status = Approved", filterWidth} << "G";
    // The row stays and is not counted as skipped: its attribute is there, and just the condition
    // has nothing to refer to. "status" without a value is how an unset condition reads.
    QTest::newRow("filter: option label gone")
        << false << int(RenamedOption) << 0
        << QStringList{"flag", "note = x", "status", "20 <= count <= 30", filterWidth} << "G";
    QTest::newRow("filter: option moved")
        << false << int(MovedOption) << 0
        << QStringList{"flag", "note = x", "status = Approved", "20 <= count <= 30", filterWidth}
        << "G";
    QTest::newRow("filter: range narrowed")
        << false << int(NarrowedRange) << 0
        << QStringList{"flag", "note = x", "status = Approved", "20 <= count <= 30", filterWidth}
        << "G";
    // The rows are found although every one of them moved to the group "Renamed", so the group is
    // no part of finding an attribute. The selection itself has no G to go back to and ends on
    // "All Groups".
    QTest::newRow("filter: group gone")
        << false << int(LostGroup) << 0
        << QStringList{"flag", "note = x", "status = Approved", "20 <= count <= 30", filterWidth}
        << "All Groups";

    QTest::newRow("feature: unchanged")
        << true << int(Unchanged) << 0
        << QStringList{"flag bool ", "note QString x", "status QString Approved", "count int 25",
                       featureWidth}
        << "G";
    QTest::newRow("feature: attribute lost")
        << true << int(LostAttribute) << 1
        << QStringList{"flag bool ", "status QString Approved", "count int 25", featureWidth}
        << "G";
    QTest::newRow("feature: type changed")
        << true << int(ChangedType) << 1
        << QStringList{"flag bool ", "note QString x", "status QString Approved", featureWidth}
        << "G";
    QTest::newRow("feature: option label gone")
        << true << int(RenamedOption) << 0
        << QStringList{"flag bool ", "note QString x", "status  ", "count int 25", featureWidth}
        << "G";
    QTest::newRow("feature: option moved")
        << true << int(MovedOption) << 0
        << QStringList{"flag bool ", "note QString x", "status QString Approved", "count int 25",
                       featureWidth}
        << "G";
    QTest::newRow("feature: range narrowed")
        << true << int(NarrowedRange) << 0
        << QStringList{"flag bool ", "note QString x", "status QString Approved", "count int 25",
                       featureWidth}
        << "G";
    QTest::newRow("feature: group gone")
        << true << int(LostGroup) << 0
        << QStringList{"flag bool ", "note QString x", "status QString Approved", "count int 25",
                       featureWidth}
        << "All Groups";
}

// A state saved on one catalogue, restored after the catalogue changed: rows whose
// attribute is gone or changed its type are skipped and counted, a lost option label leaves
// the row unset, and stored numbers stay as they were, also outside the new range.
void tst_DialogState::catalogueChanged()
{
    QFETCH(bool, feature);
    QFETCH(int, change);
    QFETCH(int, skipped);
    QFETCH(QStringList, results);
    QFETCH(QString, group);

    buildCatalogue();
    // Outlives the block below, which destroys the saving window before the catalogue it was built
    // on is cleared.
    QByteArray state;
    {
        Window saved(feature);
        // The order of adding is the order of the strings in `results`, so the expected lists
        // follow it.
        for (const char *name : {"flag", "note", "status", "count", "width_1"})
            QVERIFY(saved.addByButton(QLatin1String(name)));
        if (feature) {
            setValue(saved, QStringLiteral("note"), QStringLiteral("x"));
            setValue(saved, QStringLiteral("status"), QStringLiteral("Approved"));
            setValue(saved, QStringLiteral("count"), 25);
            setValue(saved, QStringLiteral("width_1"), 0.25f);
        } else {
            setCondition(saved, QStringLiteral("note"), QStringLiteral("x"));
            // Index 1, "Approved" in the catalogue the state is saved on. The state keeps the
            // label with it.
            setCondition(saved, QStringLiteral("status"), 1);
            setCondition(saved, QStringLiteral("count"), QPoint(20, 30));
            setCondition(saved, QStringLiteral("width_1"), QPointF(-0.5, 0.25));
        }
        QVERIFY(Window::selectText(saved.groups, QStringLiteral("G")));
        state = stateOf(saved);
    }
    kast__cat_clear();
    buildCatalogue(Change(change));

    Window restored(feature);
    int count = -1;
    QVERIFY(restore(restored, state, &count));
    QCOMPARE(count, skipped);
    // The column's local variable hides the function, hence the qualifier.
    QCOMPARE(::results(restored), results);
    QCOMPARE(restored.groups->currentText(), group);
}

void tst_DialogState::brokenStates_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("fault");

    for (bool feature : {false, true}) {
        const QByteArray dialog = feature ? "feature: " : "filter: ";
        // Each of these texts is compared with a branch in brokenStates(). One that no branch
        // knows builds no state, and the test fails there on the empty list instead of passing
        // without a check.
        for (const char *fault :
             {"empty", "every truncation", "version 0", "later version", "other kind",
              "other magic", "random bytes", "trailing byte", "flag not 0 or 1",
              "more rows than bytes", "long name", "long condition text"})
            QTest::newRow(dialog + fault) << feature << QString::fromLatin1(fault);
    }
}

// A state that cannot be read whole answers false and leaves the dialog as it was: the same
// choice, conditions, selection and upper rows.
void tst_DialogState::brokenStates()
{
    QFETCH(bool, feature);
    QFETCH(QString, fault);

    buildCatalogue();
    Window window(feature);
    // "note" comes first, so that the byte offsets below meet a Text row with a name of four
    // bytes.
    for (const char *name : {"note", "count", "width_1", "flag"})
        QVERIFY(window.addByButton(QLatin1String(name)));
    if (feature)
        setValue(window, QStringLiteral("note"), multiByteText());
    else
        setCondition(window, QStringLiteral("note"), multiByteText());
    QVERIFY(Window::selectText(window.groups, QStringLiteral("G")));
    window.type(QStringLiteral("o"));
    const QByteArray real = stateOf(window);
    // offsets of the fixed header, and of the first row's fields (group "G", text "o")
    const int versionAt = 4, kindAt = 6, firstRowAt = 7 + 4 + 5 + 5 + 4;
    // The first row starts at 7 for the header, 4 for the mask, 5 for "G" with its length, 5 for
    // "o" with its length and 4 for the row count, 25 in all. Its name length, the four bytes of
    // "note" and its type put the flag at 37. Another group, filter text or first row moves both
    // offsets.
    const int flagAt = firstRowAt + 4 + 4 + 4;

    QVector<QByteArray> states;
    if (fault == QLatin1String("empty")) {
        states << QByteArray() << QByteArray("");
    } else if (fault == QLatin1String("every truncation")) {
        // Stops one short of the full length, since the whole state does restore. Each cut falls
        // somewhere else: inside a number, a text, or exactly between two rows.
        for (int length = 0; length < real.size(); ++length)
            states << real.left(length);
    } else if (fault == QLatin1String("version 0")) {
        states << real;
        // The version is two bytes, high one first, so the second holds the number. Writing
        // through last() detaches that copy, and `real` stays as it was saved.
        states.last()[versionAt + 1] = 0;
    } else if (fault == QLatin1String("later version")) {
        states << real;
        states.last()[versionAt + 1] = 2;
    } else if (fault == QLatin1String("other kind")) {
        // Tries every kind from 0 to 3 and leaves out the dialog's own, which would give a sound
        // state. The other dialog's kind is therefore among them, with rows laid out for this one.
        for (char kind : {0, 1, 2, 3}) {
            QByteArray other = real;
            other[kindAt] = kind;
            if (other != real)
                states << other;
        }
    } else if (fault == QLatin1String("other magic")) {
        states << real;
        states.last()[0] = 'o';
    } else if (fault == QLatin1String("random bytes")) {
        // The seed is fixed, so each run meets the same 200 arrays and a failure can be repeated.
        QRandomGenerator random(14);
        for (int i = 0; i < 200; ++i) {
            // bounded() leaves out its upper end, so the lengths are 1 to 299. Every byte is
            // written by the loop below before it is read.
            QByteArray bytes(int(random.bounded(1, 300)), Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            if (i % 2)
                bytes.replace(0, 7, real.left(7)); // a sound header before the noise
            states << bytes;
        }
    } else if (fault == QLatin1String("trailing byte")) {
        // Everything before the added byte is a sound state, so a reader that stopped after the
        // last row would accept it.
        states << real + '\0';
    } else if (fault == QLatin1String("flag not 0 or 1")) {
        // Guards the offsets: if the layout before the first row changed, the test would stop here
        // and not go on to alter some other byte.
        QCOMPARE(real.mid(firstRowAt + 4, 4), QByteArray("note"));
        QByteArray quarter;
        QDataStream(&quarter, QIODevice::WriteOnly) << 0.25;
        // None of these is 0, so a reader that took the byte as a plain bool would call each of
        // them true. The last two are negative where char is signed.
        for (const char flag : {'\x02', '\x7f', '\x80', '\xff'}) {
            // a row's own flag; in the feature dialog a Boolean's value and a Float's kind too
            states << real;
            states.last()[flagAt] = flag;
            if (feature) {
                // The row's own flag is a proper 1 in both, so the fault sits in the payload: in
                // the one byte of the Boolean, and in the byte that says how the Float is held.
                states << storedState(true, {{"flag", Boolean, true, QByteArray(1, flag)}})
                       << storedState(true, {{"width_1", Float, true, flag + quarter}});
            }
        }
        if (feature) {
            // the same states with flags of 0 and 1 are read
            int skipped = -1;
            QVERIFY(
                restore(window, storedState(true, {{"flag", Boolean, true, "\x01"}}), &skipped));
            // The kind byte is a char, not a string literal: "\x00" would turn into an empty
            // QByteArray and the row would be one byte short.
            QVERIFY(restore(window, storedState(true, {{"width_1", Float, true, '\x00' + quarter}}),
                            &skipped));
            // Brings back the first choice, the group and the filter text "o", which the two
            // restores before it replaced. The checks at the end of the test count on them.
            QVERIFY(restore(window, real, &skipped));
        }
    } else if (fault == QLatin1String("more rows than bytes")) {
        states << real << real;
        // The last byte of the row count, 4 until now. With 5 the reader gets through the four
        // real rows and finds no bytes for another.
        states[0][firstRowAt - 1] = 5;
        // All four bytes of the count, now 2,147,483,647. A reader that reserved room for that
        // many rows before looking at the bytes left would ask for far more memory than the state
        // could ever fill.
        states[1].replace(firstRowAt - 4, 4, QByteArray::fromHex("7fffffff"));
    } else if (fault == QLatin1String("long name")) {
        // Hex 42 is 66, one more than the 65 bytes of a record's name field. The old length and
        // "note", eight bytes together, are left out and the rest of the state follows unchanged,
        // so the name's length is the one thing wrong.
        QByteArray longName = real.left(firstRowAt);
        longName +=
            QByteArray::fromHex("00000042") + QByteArray(66, 'n') + real.mid(firstRowAt + 8);
        states << longName;
    } else if (fault == QLatin1String("long condition text")) {
        // the condition text's length field, one byte more than a block holds
        const int lengthAt = flagAt + 1;
        QByteArray longText = real;
        if (!feature) {
            // Hex c7 is 199, the length of multiByteText(). The length goes up to c8 and one byte
            // is put in with it, so that the state still adds up and the reader has to refuse it
            // for the limit alone.
            QCOMPARE(longText.mid(lengthAt, 4), QByteArray::fromHex("000000c7"));
            longText.replace(lengthAt, 4, QByteArray::fromHex("000000c8"));
            longText.insert(lengthAt + 4, 'a');
        } else {
            // A value may be longer than a condition, so 200 bytes would be no fault here. The
            // length's first byte is raised instead, to about two thousand million bytes.
            longText[lengthAt] = '\x7f'; // far more than the state holds
        }
        states << longText;
    }
    QVERIFY(!states.isEmpty());

    // Taken after the states are built, because one branch above restores into this same window.
    const Snapshot before(window);
    for (const QByteArray &state : qAsConst(states)) {
        int skipped = -1;
        // The hex of the state is printed on failure, since the data row's tag alone does not tell
        // which of many truncations or random arrays it was.
        QVERIFY2(!restore(window, state, &skipped), state.toHex().constData());
        QCOMPARE(skipped, 0);
        // Compared after every state and not once at the end, so that a partial change is tied to
        // the state that caused it.
        QVERIFY2(Snapshot(window) == before, state.toHex().constData());
    }
    QCOMPARE(window.filterText->text(), QStringLiteral("o"));
}

void tst_DialogState::fixedBytes_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("skipped");
    // Empty where saving gives the same bytes as `hex`. It is filled in when the restore leaves
    // something out, and the two must then differ.
    QTest::addColumn<QByteArray>("resaved");

    // magic, version 1, kind; entity mask; group; filter text; one row
    QTest::newRow("filter, integer range") << false
                                           << QByteArray("4f525653"
                                                         "0001"
                                                         "01"
                                                         "ffffffff"
                                                         "0000000a"
                                                         "416c6c2047726f757073"
                                                         "00000000"
                                                         "00000001"
                                                         "00000005"
                                                         "636f756e74"
                                                         "00000003"
                                                         "01"
                                                         "fffffffd"
                                                         "00000007")
                                           << QStringList{"-3 <= count <= 7"} << 0 << QByteArray();
    // An Option's condition is the index, here 1, followed by the counted label "Approved". This
    // row also has a group and a filter text of one byte each, which shows both in their places.
    QTest::newRow("filter, option") << false
                                    << QByteArray("4f525653"
                                                  "0001"
                                                  "01"
                                                  "00000008"
                                                  "00000001"
                                                  "47"
                                                  "00000001"
                                                  "73"
                                                  "00000001"
                                                  "00000006"
                                                  "737461747573"
                                                  "00000002"
                                                  "01"
                                                  "00000001"
                                                  "00000008"
                                                  "417070726f766564")
                                    << QStringList{"status = Approved"} << 0 << QByteArray();
    // The Float's payload starts with 00 for "held as float", and then gives 0.25 as a double. The
    // Text's payload is the length 2 and the UTF-8 bytes c3a4, a single character.
    QTest::newRow("feature, float and text")
        << true
        << QByteArray("4f525653"
                      "0001"
                      "02"
                      "08000000"
                      "0000000a"
                      "416c6c2047726f757073"
                      "00000000"
                      "00000002"
                      "00000007"
                      "77696474685f31"
                      "00000004"
                      "01"
                      "00"
                      "3fd0000000000000"
                      "00000004"
                      "6e6f7465"
                      "00000001"
                      "01"
                      "00000002"
                      "c3a4")
        << QStringList{"width_1 float 0.250", QString::fromUtf8("note QString \xc3\xa4")} << 0
        << QByteArray();
    // the feature dialog holds an attribute once: the second row is left out
    QTest::newRow("feature, a row repeated") << true
                                             << QByteArray("4f525653"
                                                           "0001"
                                                           "02"
                                                           "08000000"
                                                           "0000000a"
                                                           "416c6c2047726f757073"
                                                           "00000000"
                                                           "00000002"
                                                           "00000005"
                                                           "636f756e74"
                                                           "00000003"
                                                           "01"
                                                           "00000007"
                                                           "00000005"
                                                           "636f756e74"
                                                           "00000003"
                                                           "01"
                                                           "00000008")
                                             << QStringList{"count int 7"} << 1
                                             << QByteArray("4f525653"
                                                           "0001"
                                                           "02"
                                                           "08000000"
                                                           "0000000a"
                                                           "416c6c2047726f757073"
                                                           "00000000"
                                                           "00000001"
                                                           "00000005"
                                                           "636f756e74"
                                                           "00000003"
                                                           "01"
                                                           "00000007");
}

// The bytes of a first-version state, as a host may have kept them: they restore, and the
// same choice is saved as the same bytes.
void tst_DialogState::fixedBytes()
{
    QFETCH(bool, feature);
    QFETCH(QByteArray, hex);
    QFETCH(QStringList, results);
    QFETCH(int, skipped);
    QFETCH(QByteArray, resaved);

    buildCatalogue();
    Window window(feature);
    const QByteArray state = QByteArray::fromHex(hex);
    int count = -1;
    QVERIFY(restore(window, state, &count));
    QCOMPARE(count, skipped);
    QCOMPARE(::results(window), results);
    // Compared as hex so that a failure can be read. toHex() writes small letters, so the digits
    // in the data rows have to be small too.
    QCOMPARE(stateOf(window).toHex(), resaved.isEmpty() ? hex : resaved);
}

void tst_DialogState::fullWidthName_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("length");
    for (bool feature : {false, true}) {
        const QByteArray dialog = feature ? "feature" : "filter";
        // a terminated name filling the field, and one filling it without a terminator
        QTest::newRow(dialog + ", 64 bytes") << feature << 64;
        QTest::newRow(dialog + ", 65 bytes") << feature << 65;
    }
}

// A name as long as the record's name field holds is saved and read back: the state names
// the row, and the row comes back with its condition or value.
void tst_DialogState::fullWidthName()
{
    QFETCH(bool, feature);
    QFETCH(int, length);

    buildCatalogue();
    Kast::AttributeSpec described;
    described.type = Integer;
    described.name = QStringLiteral("wide");
    described.group = QStringLiteral("G");
    described.minInt = -10;
    described.maxInt = 10;
    AttributeDefinition *record = Kast::addAttribute(described);
    // Has to come before the memset() below, which writes `length` bytes into the field without a
    // check of its own.
    QVERIFY(length <= AttributeDefinition::NameWidth);
    // Clears the old name "wide", then fills from the front. Length 64 leaves one zero as
    // terminator; length 65 uses the field up, and the name ends with the field.
    std::memset(record->name, 0, sizeof record->name);
    std::memset(record->name, 'w', size_t(length));
    const QString name(length, QLatin1Char('w'));

    Window saved(feature);
    QVERIFY(saved.addByButton(name));
    if (feature)
        setValue(saved, name, 7);
    else
        setCondition(saved, name, QPoint(-3, 4));
    const Snapshot before(saved);
    // The full run of bytes is in the state, so nothing was cut off on saving; a shortened name
    // could still match by chance if both sides cut it alike.
    QVERIFY(before.state.contains(QByteArray(length, 'w')));

    Window restored(feature);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(restored.chosenNames(), QStringList{name});
    QCOMPARE(Snapshot(restored).results, before.results);
    QCOMPARE(stateOf(restored), before.state);
}

void tst_DialogState::hostFilledTextBlock_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("shownBytes");
    // The block is 200 bytes wide and a text in it may use 199, the last being kept for the
    // terminator. Of 200 letters one is dropped.
    QTest::newRow("ASCII") << QByteArray(FilterCondition::TextWidth, 'a') << 199;
    // 100 characters of two bytes. Cutting at 199 would split the last one, so it goes altogether
    // and 198 bytes remain.
    QTest::newRow("two-byte characters")
        << QByteArray("\xc3\xa9").repeated(FilterCondition::TextWidth / 2) << 198;
    // 2 + 66 * 3 = 200 bytes. The cut at 199 leaves two bytes of the last character, which are
    // dropped as well: 2 + 65 * 3 = 197.
    QTest::newRow("three-byte characters, one cut at the end")
        << QByteArray("ab") + QByteArray("\xe2\x82\xac").repeated(66) << 197;
}

// A host that fills a Text condition's whole block, without a terminator, saves a state that
// restores: the state holds what the block's text is read as, and says it the same again.
void tst_DialogState::hostFilledTextBlock()
{
    QFETCH(QByteArray, text);
    QFETCH(int, shownBytes);

    buildCatalogue();
    Window saved(false);
    QVERIFY(saved.addByButton(QStringLiteral("note")));
    for (KastAttrLWI *cell : chosenCells(saved, QStringLiteral("note"))) {
        FilterCondition &block = blockOf(cell);
        block.isSet = 1;
        // memcpy() below reads as many bytes as the block has, so the text must be just that long;
        // it also makes sure that the block ends up without a terminator.
        QCOMPARE(text.size(), int(sizeof block.textValue));
        std::memcpy(block.textValue, text.constData(), sizeof block.textValue);
    }
    const Snapshot before(saved);

    Window restored(false);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(restored.chosenNames(), QStringList{"note"});
    QCOMPARE(stateOf(restored), before.state);
    QCOMPARE(Snapshot(restored).results, before.results);
    // what the row shows is what the state keeps: the bytes a block's text may hold, whole
    // characters only
    const QString shown = conditionText(blockOf(chosenCells(saved, "note").constFirst()));
    QCOMPARE(shown.toUtf8(), text.left(shownBytes));
    QCOMPARE(before.results, QStringList{QStringLiteral("note = ") + shown});
}

void tst_DialogState::everyValueKind_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value"); // a condition as setCondition() sets it, or a value
    // A null text leaves the filter text alone; the rows that test it give one of their own with a
    // NUL in it.
    QTest::addColumn<QString>("filterText");

    // The literal is split because "e" is a hex digit and would be read as part of the escape
    // before it. The bytes are Latin-1 and not valid UTF-8.
    const QByteArray latin("gr\xf6\xdf"
                           "e");
    // a full field without terminator, its last character cut after its first byte
    const QByteArray cut = QByteArray(AttributeDefinition::NameWidth - 1, 'w') + '\xc3';
    // As wide as the field too, but of plain letters, so a failure with `cut` alone points to its
    // broken last character.
    const QByteArray wide(AttributeDefinition::NameWidth, 'w');
    const float floatMax = std::numeric_limits<float>::max();
    const float floatMin = std::numeric_limits<float>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    const double doubleMax = std::numeric_limits<double>::max();
    const QString nulText = textOf("before\0after", 12);

    // the feature dialog: every type, and the edges of each
    QTest::newRow("feature: Boolean")
        << true << int(Boolean) << QByteArray("b") << QVariant(true) << QString();
    QTest::newRow("feature: text with a NUL")
        << true << int(Text) << QByteArray("t") << QVariant(nulText) << QString();
    // A text of length 1 that a reader going by the terminator would take for an empty one.
    QTest::newRow("feature: text of a NUL alone")
        << true << int(Text) << QByteArray("t") << QVariant(textOf("\0", 1)) << QString();
    // textOf() has already replaced the bytes that are no UTF-8 when the value reaches the dialog,
    // so what has to come back are the replacement characters.
    QTest::newRow("feature: text of invalid UTF-8")
        << true << int(Text) << QByteArray("t") << QVariant(textOf("\xff\xc3", 2)) << QString();
    QTest::newRow("feature: option") << true << int(Option) << QByteArray("o")
                                     << QVariant(QStringLiteral("Rejected")) << QString();
    QTest::newRow("feature: integer, least")
        << true << int(Integer) << QByteArray("i") << QVariant(INT_MIN) << QString();
    QTest::newRow("feature: integer, greatest")
        << true << int(Integer) << QByteArray("i") << QVariant(INT_MAX) << QString();
    QTest::newRow("feature: float, greatest as float")
        << true << int(Float) << QByteArray("f") << QVariant(floatMax) << QString();
    QTest::newRow("feature: float, least subnormal as float")
        << true << int(Float) << QByteArray("f") << QVariant(floatMin) << QString();
    // -0 and 0 compare equal as numbers, so a lost sign shows in the saved bytes and not in a
    // comparison of values.
    QTest::newRow("feature: float, -0 as float")
        << true << int(Float) << QByteArray("f") << QVariant(-0.0f) << QString();
    QTest::newRow("feature: float, NaN as float")
        << true << int(Float) << QByteArray("f")
        << QVariant(std::numeric_limits<float>::quiet_NaN()) << QString();
    QTest::newRow("feature: float, infinite as float")
        << true << int(Float) << QByteArray("f")
        << QVariant(-std::numeric_limits<float>::infinity()) << QString();
    QTest::newRow("feature: float, 0.1 as double")
        << true << int(Float) << QByteArray("f") << QVariant(0.1) << QString();
    QTest::newRow("feature: float, greatest double")
        << true << int(Float) << QByteArray("f") << QVariant(doubleMax) << QString();
    QTest::newRow("feature: 8-bit name")
        << true << int(Integer) << latin << QVariant(7) << QString();
    QTest::newRow("feature: 8-bit name, text")
        << true << int(Text) << latin << QVariant(nulText) << QString();
    QTest::newRow("feature: full-width name")
        << true << int(Float) << wide << QVariant(2.5f) << QString();
    QTest::newRow("feature: full-width name cut inside a character")
        << true << int(Option) << cut << QVariant(QStringLiteral("Open")) << QString();
    QTest::newRow("feature: filter text with a NUL")
        << true << int(Integer) << QByteArray("i") << QVariant(3) << textOf("i\0x", 3);

    // the filter dialog
    QTest::newRow("filter: Boolean")
        << false << int(Boolean) << QByteArray("b") << QVariant() << QString();
    QTest::newRow("filter: text of 199 bytes")
        << false << int(Text) << QByteArray("t") << QVariant(multiByteText()) << QString();
    QTest::newRow("filter: option")
        << false << int(Option) << QByteArray("o") << QVariant(2) << QString();
    QTest::newRow("filter: integer, widest") << false << int(Integer) << QByteArray("i")
                                             << QVariant(QPoint(INT_MIN, INT_MAX)) << QString();
    QTest::newRow("filter: integer, one value") << false << int(Integer) << QByteArray("i")
                                                << QVariant(QPoint(INT_MAX, INT_MAX)) << QString();
    QTest::newRow("filter: float, widest finite")
        << false << int(Float) << QByteArray("f") << QVariant(QPointF(-doubleMax, doubleMax))
        << QString();
    // Infinite bounds are kept as they are, unlike NaN bounds, which outsideEdits_data() expects
    // to be replaced by the attribute's range.
    QTest::newRow("filter: float, infinite")
        << false << int(Float) << QByteArray("f") << QVariant(QPointF(-inf, inf)) << QString();
    QTest::newRow("filter: float, subnormal")
        << false << int(Float) << QByteArray("f")
        << QVariant(QPointF(-0.0, std::numeric_limits<double>::denorm_min())) << QString();
    QTest::newRow("filter: 8-bit name")
        << false << int(Integer) << latin << QVariant(QPoint(-1, 1)) << QString();
    QTest::newRow("filter: 8-bit name, option")
        << false << int(Option) << latin << QVariant(0) << QString();
    QTest::newRow("filter: full-width name")
        << false << int(Text) << wide << QVariant(QStringLiteral("x*")) << QString();
    QTest::newRow("filter: full-width name cut inside a character")
        << false << int(Float) << cut << QVariant(QPointF(0.25, 0.5)) << QString();
    QTest::newRow("filter: filter text with a NUL")
        << false << int(Boolean) << QByteArray("b") << QVariant() << textOf("b\0x", 3);
}

// Whatever the library saves reads back to the same choice and the same bytes: every type in
// both dialogs, at the edges of its values, under names of any bytes the catalogue holds.
void tst_DialogState::everyValueKind()
{
    QFETCH(bool, feature);
    QFETCH(int, type);
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(QString, filterText);

    // The catalogue holds this one attribute and nothing else, so the upper rows and the saved
    // state depend on it alone.
    const QString shownName = addNamedAttribute(AttributeType(type), name);
    Window saved(feature);
    QVERIFY(saved.complete());
    QVERIFY(saved.addByButton(shownName));
    if (feature)
        setValue(saved, shownName, value);
    else
        setCondition(saved, shownName, value);
    if (!filterText.isNull())
        saved.type(filterText);
    const Snapshot before(saved);
    // The record's own bytes are in the state, not a converted form. The name "gr\xf6\xdf" "e"
    // would be longer in UTF-8 and would no longer match the field.
    QVERIFY(before.state.contains(name));

    Window restored(feature);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(restored.chosenNames(), QStringList{shownName});
    QCOMPARE(restored.filterText->text(), saved.filterText->text());
    const Snapshot after(restored);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.shownTop, before.shownTop);
    QCOMPARE(after.state.toHex(), before.state.toHex());
    const QList<KastAttrLWI *> savedCells = chosenCells(saved, shownName);
    const QList<KastAttrLWI *> restoredCells = chosenCells(restored, shownName);
    // The loop below uses one index for both lists, so their sizes have to agree first.
    QCOMPARE(restoredCells.size(), savedCells.size());
    for (int i = 0; i < restoredCells.size(); ++i) {
        if (feature) {
            const QVariant back = restoredCells.at(i)->attrValue();
            QCOMPARE(back.userType(), value.userType());
            // Compared as text, because NaN is not equal to itself and a comparison of the values
            // would fail on a correct restore.
            QCOMPARE(back.toString(), value.toString());
        } else {
            // The raw bytes tell -0 from 0 and show every field of the block, also those the
            // attribute's type does not use.
            QCOMPARE(blockBytes(blockOf(restoredCells.at(i))),
                     blockBytes(blockOf(savedCells.at(i))));
        }
    }
}

void tst_DialogState::outsideEdits_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload"); // the row's condition or value
    QTest::addColumn<QByteArray>("group");
    // Whether the state is expected to be accepted. The two columns after it matter for accepted
    // states alone, since a refused one ends the test early.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("shownGroup");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QByteArray all("All Groups");
    // bounds are stored as an edit stores them
    QTest::newRow("filter: integer bounds reversed")
        << false << QByteArray("count") << int(Integer) << bigEndian({10, 2}) << all << true
        << QStringList{"2 <= count <= 10"} << "All Groups";
    QTest::newRow("filter: integer bounds reversed, the widest")
        << false << QByteArray("count") << int(Integer) << bigEndian({INT_MAX, INT_MIN}) << all
        << true << QStringList{"-2147483648 <= count <= 2147483647"} << "All Groups";
    QTest::newRow("filter: float bounds reversed")
        << false << QByteArray("width_none") << int(Float) << bigEndianDoubles({3.0, -1.0}) << all
        << true << QStringList{"-1.000 <= width_none <= 3.000"} << "All Groups";
    // A bound that is no number is replaced by the end of the attribute's range on its side, so
    // two of them give the whole range -5..5.
    QTest::newRow("filter: float bounds NaN")
        << false << QByteArray("width_none") << int(Float) << bigEndianDoubles({nan, -nan}) << all
        << true << QStringList{"-5.000 <= width_none <= 5.000"} << "All Groups";
    // The lower bound becomes -5, the low end of the range. With the upper bound -7 the pair is
    // then reversed and gets put in order, which gives -7..-5; the bound outside the range is
    // kept.
    QTest::newRow("filter: float lower bound NaN, upper below the range")
        << false << QByteArray("width_none") << int(Float) << bigEndianDoubles({nan, -7.0}) << all
        << true << QStringList{"-7.000 <= width_none <= -5.000"} << "All Groups";
    // a value held as float is a float widened; any other double is a broken field
    QTest::newRow("feature: held as float, a double no float is")
        << true << QByteArray("width_none") << int(Float)
        << QByteArray(1, '\0') + bigEndianDoubles({0.1}) << all << false << QStringList()
        << QString();
    // A float has 23 fraction bits and a double 52, so a widened float leaves the last 29 bits
    // zero. This NaN has the very last bit set and can be no widened float.
    QTest::newRow("feature: held as float, a NaN no float is")
        << true << QByteArray("width_none") << int(Float)
        << QByteArray(1, '\0') + QByteArray::fromHex("7ff8000000000001") << all << false
        << QStringList() << QString();
    QTest::newRow("feature: held as float, a float widened")
        << true << QByteArray("width_none") << int(Float)
        << QByteArray(1, '\0') + bigEndianDoubles({double(0.1f)}) << all << true
        << QStringList{"width_none float 0.100"} << "All Groups";
    // a NUL is a byte of a text like any other
    QTest::newRow("filter: option label with a NUL")
        << false << QByteArray("status") << int(Option)
        << bigEndian({0}) + bigEndian({6}) + QByteArray("Open\0X", 6) << all << true
        << QStringList{"status"} << "All Groups";
    // Six bytes: "Open", a NUL and "X". Cut at the NUL the label would match the option "Open";
    // taken whole it matches none, and the row comes back without a value.
    QTest::newRow("feature: option label with a NUL")
        << true << QByteArray("status") << int(Option) << bigEndian({6}) + QByteArray("Open\0X", 6)
        << all << true << QStringList{"status  "} << "All Groups";
    QTest::newRow("filter: group with a NUL")
        << false << QByteArray("flag") << int(Boolean) << QByteArray() << QByteArray("G\0X", 3)
        << true << QStringList{"flag"} << "All Groups";
    QTest::newRow("feature: group with a NUL")
        << true << QByteArray("flag") << int(Boolean) << QByteArray(1, '\1')
        << QByteArray("G\0X", 3) << true << QStringList{"flag bool "} << "All Groups";
}

// A state no edit makes is refused whole, or read as an edit would have stored it: saved
// again, it gives bytes that read back to the same choice.
void tst_DialogState::outsideEdits()
{
    QFETCH(bool, feature);
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, group);
    QFETCH(bool, read);
    QFETCH(QStringList, results);
    QFETCH(QString, shownGroup);

    buildCatalogue();
    Window window(feature);
    // Something is chosen beforehand, so that a refused state has a choice it could damage and an
    // accepted one has a row to replace.
    QVERIFY(window.addByButton(QStringLiteral("note")));
    const Snapshot before(window);
    const QByteArray state = storedState(feature, {{name, type, true, payload}}, group);
    int skipped = -1;
    QCOMPARE(restore(window, state, &skipped), read);
    // Zero in both cases: a refused state counts no rows, and in an accepted one the row is kept
    // even if its condition had to be adjusted.
    QCOMPARE(skipped, 0);
    if (!read) {
        QVERIFY(Snapshot(window) == before);
        return;
    }
    QCOMPARE(::results(window), results);
    QCOMPARE(window.groups->currentText(), shownGroup);
    // The new bytes are not compared with `state`, which they may differ from once bounds were put
    // in order. What has to hold is that they are final: restored and saved again, they do not
    // change any more.
    const QByteArray again = stateOf(window);
    Window restored(feature);
    QVERIFY(restore(restored, again, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(::results(restored), results);
    QCOMPARE(stateOf(restored).toHex(), again.toHex());
}

void tst_DialogState::hostFilledRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("bounds");
    QTest::addColumn<QString>("stored");

    QTest::newRow("integer") << "count" << QVariant(QPoint(7, -3))
                             << QStringLiteral("-3 <= count <= 7");
    for (int units : UnitsCodes) {
        const QString name = floatName(units);
        // The lower bound is too small for three decimals, and the text gives it in full and not
        // as 0. The expected string is the same for every units code, so the units must not change
        // the number.
        QTest::newRow(name.toLatin1()) << name << QVariant(QPointF(3.125, -1e-9))
                                       << QStringLiteral("-0.000000001 <= %1 <= 3.125").arg(name);
    }
}

// A block a host filled with bounds in reverse order is saved as an edit would store them, in
// order, so that the state reads back to its own bytes.
void tst_DialogState::hostFilledRange()
{
    QFETCH(QString, name);
    QFETCH(QVariant, bounds);
    QFETCH(QString, stored);

    buildCatalogue();
    Window saved(false);
    QVERIFY(saved.addByButton(name));
    // Writes straight into the block, past any edit that would put the bounds in order, so the
    // first ordering they can meet is the one in saveState().
    setCondition(saved, name, bounds);
    const QByteArray state = stateOf(saved);

    Window restored(false);
    int skipped = -1;
    QVERIFY(restore(restored, state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(::results(restored), QStringList{stored});
    QCOMPARE(stateOf(restored).toHex(), state.toHex());
}

// Called once, after the last row of the last test, while the application object that QTEST_MAIN
// made still exists.
void tst_DialogState::cleanupTestCase()
{
    letFadesEnd();
}

// The tests need widgets, for which this makes a QApplication. The .moc include belongs with it,
// as the Q_OBJECT class is defined in this source file; the functions further down are members
// declared above and take part like the others.
QTEST_MAIN(tst_DialogState)
#include "tst_dialogstate.moc"

void tst_DialogState::restoredBooleanToggled_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("toggled");

    QTest::newRow("true") << true << QByteArray(1, '\1') << QByteArray(1, '\0');
    QTest::newRow("false") << true << QByteArray(1, '\0') << QByteArray(1, '\1');
    // Without a value the first Space gives true, the same as from false. There is no third step
    // back to "no value".
    QTest::newRow("no value") << false << QByteArray() << QByteArray(1, '\1');
}

// A Boolean value restored into a new dialog toggles by Space from what it was restored as,
// and the state saved after reads as the toggled value; toggled twice, as the restored one.
void tst_DialogState::restoredBooleanToggled()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, toggled);

    buildCatalogue();
    const QByteArray state = storedState(true, {{"flag", Boolean, set, payload}});
    Window restored(true);
    QVERIFY(restored.complete());
    // Key events go by focus, so the window has to be active before the table can be given it.
    QVERIFY(restored.activate());
    QVERIFY(restore(restored, state, nullptr));
    // Checks the starting point: without it a wrong restore and a wrong toggle could cancel each
    // other out.
    QCOMPARE(stateOf(restored), state);
    KastAttrLWI *row = restored.chosenItem(QStringLiteral("flag"));
    QVERIFY(row);
    // Column 1 is the value cell. It is made current and the table gets the focus before the key
    // is sent, because Space acts on the current cell.
    const QModelIndex value = restored.chosen->model()->index(row->row(), 1);
    restored.chosen->setFocus();
    restored.chosen->setCurrentIndex(value);
    QTest::keyClick(restored.chosen, Qt::Key_Space);
    QCOMPARE(stateOf(restored), storedState(true, {{"flag", Boolean, true, toggled}}));
    QTest::keyClick(restored.chosen, Qt::Key_Space);
    // Two toggles lead back to a stored true or false. From no value they go to true and then to
    // false, so the row ends with a value it did not have, and the state differs from the one
    // restored.
    if (set)
        QCOMPARE(stateOf(restored), state);
    else
        QCOMPARE(stateOf(restored),
                 storedState(true, {{"flag", Boolean, true, QByteArray(1, '\0')}}));
}

void tst_DialogState::restoreOverHiddenRows_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("text");

    // "zzz" occurs in no name of the catalogue, so the upper table shows nothing at all when the
    // restore begins. "count" leaves some rows shown, but not the two the state asks for.
    QTest::newRow("filter: a text that hides every row") << false << "zzz";
    QTest::newRow("feature: a text that hides every row") << true << "zzz";
    QTest::newRow("filter: a text that hides the rows asked for") << false << "count";
    QTest::newRow("feature: a text that hides the rows asked for") << true << "count";
}

// A restore over a filter text that hides the attributes the state holds brings them all
// back, with the state's own filter text.
void tst_DialogState::restoreOverHiddenRows()
{
    QFETCH(bool, feature);
    QFETCH(QString, text);

    buildCatalogue();
    Window saved(feature);
    QVERIFY(saved.complete());
    for (const QString &name : {QStringLiteral("flag"), QStringLiteral("note")})
        QVERIFY(saved.addByButton(name));
    // Saved with no filter text typed, so the restore also has to take the text of the second
    // window away.
    const Snapshot before(saved);

    Window restored(feature);
    QVERIFY(restored.complete());
    // Typed before the restore, so the rows to be chosen are hidden when it starts. A restore that
    // looked among the shown rows alone would find none and count both as skipped.
    restored.type(text);
    int skipped = -1;
    QVERIFY(restore(restored, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(restored.chosenNames(), before.chosen);
    QCOMPARE(Snapshot(restored).state, before.state);
}

void tst_DialogState::restoreAfterItsOwnAdds_data()
{
    QTest::addColumn<bool>("feature");

    QTest::newRow("filter") << false;
    QTest::newRow("feature") << true;
}

// A state saved after Add, restored over an empty one in the same dialog, brings back every
// row it holds, whatever the base did to the upper rows it added.
void tst_DialogState::restoreAfterItsOwnAdds()
{
    QFETCH(bool, feature);

    buildCatalogue();
    Window window(feature);
    QVERIFY(window.complete());
    // The state of the untouched dialog, used as a way to remove both rows through restore() and
    // not through the Remove button.
    const QByteArray empty = stateOf(window);
    for (const QString &name : {QStringLiteral("flag"), QStringLiteral("note")})
        QVERIFY(window.addByButton(name));
    const Snapshot before(window);
    int skipped = -1;
    QVERIFY(restore(window, empty, &skipped));
    QCOMPARE(skipped, 0);
    // The same upper rows are chosen a second time, after the dialog has taken them down and put
    // them back. Zero skipped means that both were found again.
    QVERIFY(restore(window, before.state, &skipped));
    QCOMPARE(skipped, 0);
    QCOMPARE(window.chosenNames(), before.chosen);
    QCOMPARE(stateOf(window), before.state);
}
