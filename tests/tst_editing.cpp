// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "support/testsupport.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPointF>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

using namespace OrvQt;
using namespace TestSupport;

namespace {

// Units codes of the units library.
enum Units {
    // This code plays two parts in the data tables. As floatUnits it stands for a number without
    // units; as displayUnits, where it is also the default of placeRow(), it means that the row
    // shows the attribute's own units.
    NoUnits = -1,
    Inch = 0,
    Millimetre = 1,
    Mil = 2,
    Micron = 3
};

// Tests refer to these by position as well as by text: presetCondition() takes index 1, and the
// option tests expect "blue" at 2. Changing the order or the number of labels changes what Up and
// Down reach there.
const QStringList Options = {QStringLiteral("red"), QString::fromUtf8("grün"),
                             QStringLiteral("blue")};
// Message keys under which rangeEditorLabelTexts() registers its own label texts. The integer and
// the double editor look their labels up under separate keys, so each needs its pair.
const char *const IntFromKey = "@$@#orv_qt@$@#GENERAL@$@#337@$@#From:";
const char *const IntToKey = "@$@#orv_qt@$@#GENERAL@$@#355@$@#To:";
const char *const DoubleFromKey = "@$@#orv_qt@$@#GENERAL@$@#426@$@#From:";
const char *const DoubleToKey = "@$@#orv_qt@$@#GENERAL@$@#445@$@#To:";

// An attribute of the given type with ranges -100 to 100 and the options above.
Kast::AttributeSpec described(int type)
{
    // This local hides the function's name from here on. Callers get a copy of the spec and change
    // single fields before they add it, so a new default here reaches every test that does not
    // override it.
    Kast::AttributeSpec described;
    // The type arrives as an int because the data tables carry it that way. noEditor() uses this
    // to pass 5 and -1, types for which the delegate must offer no editor.
    described.type = AttributeType(type);
    described.name = QStringLiteral("att_name");
    described.prompt = QStringLiteral("Att Prompt");
    described.group = QStringLiteral("Group");
    described.textDefault = QStringLiteral("old");
    described.options = Options;
    described.optionDefault = 0;
    // Lies inside the integer range below and differs from the numbers typed in the tests, so that
    // typing one is a real change.
    described.intDefault = 5;
    described.minInt = -100;
    described.maxInt = 100;
    // With floatUnits set to Inch this default reads as 25.4 in a row that shows millimetres.
    // unitsChangeUnderEditor() counts on it: its untouched editor must leave exactly 1.0f.
    described.floatDefault = 1.0f;
    described.minFloat = -100.0;
    described.maxFloat = 100.0;
    return described;
}

// For tests that need nothing beyond the common spec; a test with its own range, units or choices
// changes a described() copy and adds that itself. No test frees the returned pointer: cleanup()
// calls kast__cat_clear() after each run.
AttributeDefinition *record(int type)
{
    return Kast::addAttribute(described(type));
}

// A floating attribute kept in `floatUnits`, opening on `floatDefault`.
AttributeDefinition *floatRecord(int floatUnits, float floatDefault = 1.0f)
{
    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    attribute.floatDefault = floatDefault;
    return Kast::addAttribute(attribute);
}

// A shown two-column table with the delegate and one attribute row (a copy in column 0,
// the row's item in column 1), and a line edit beside it to take the focus away.
struct EditingTable
{
    // Declared before the window so that it is destroyed after it. The table keeps a plain pointer
    // to its delegate, as setItemDelegate() takes no ownership, and must be gone first.
    AttrItemDelegate delegate;
    QWidget window;
    // The table and the line edit are children of window, which deletes them; that is why window
    // has to be declared, and so constructed, ahead of both.
    QTableWidget *table = new QTableWidget(1, 2, &window);
    QLineEdit *elsewhere = new QLineEdit(&window);

    EditingTable()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(elsewhere);
        table->setItemDelegate(&delegate);
    }

    // Answers false when the window does not become active in time. Tests wrap it in QVERIFY,
    // because in an inactive window QApplication::focusWidget() would not be the editor and the
    // keys would go astray.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // Returns the item of column 1, which the table owns from here on. The pointer stays good
    // until another item is put in that cell, so a second placeRow() on the same table ends the
    // life of the first item. A null record is passed by noEditor() to get a row without an
    // attribute.
    template<typename Item>
    Item *placeRow(AttributeDefinition *record, int displayUnits = -1)
    {
        auto *item = new Item;
        item->setKastAttribute(attributeOf(record));
        item->setDisplayUnits(displayUnits);
        // The clone is taken after the attribute and the display units are set, so that both cells
        // are made from a finished item; editing from either column then concerns the same
        // attribute.
        table->setItem(0, 0, item->clone());
        table->setItem(0, 1, item);
        return item;
    }

    // A filter row, else a feature row.
    KastAttrLWI *placeRow(bool filter, AttributeDefinition *record, int displayUnits = -1)
    {
        // Lets data-driven tests pick the row class at run time. The two classes store what is
        // typed differently, so callers still branch on the same flag when they read the result.
        if (filter)
            return placeRow<AttrFilterLWI>(record, displayUnits);
        return placeRow<FeatureAttrLWI>(record, displayUnits);
    }

    QModelIndex index(int column = 1) const { return table->model()->index(0, column); }

    // Returns null when the view opens no editor, which noEditor() expects and other tests guard
    // against. The cell is made current first, as it would be for a user, so Tab and focus changes
    // start from it.
    QWidget *openEditor(int column = 1)
    {
        table->setCurrentIndex(index(column));
        table->edit(index(column));
        return editor();
    }

    // Looked up afresh on each call, never cached, so that the waits in press() and commitBy()
    // notice when the editor goes away or is replaced by another.
    QWidget *editor() const { return editorOf(table); }

    // Presses the key in the focused widget; answers whether the editor closed.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the focused widget rather than to the editor, since in a range editor
        // one of the two number boxes has the focus. The wait after it is needed because a commit
        // is queued and the editor is not gone when keyClick() returns.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QTest::qWaitFor([this] { return !editor(); });
    }

    // Presses a key the editor refuses to end with; answers whether the same editor stays
    // open once the events the key sends (a commit is queued) are handled.
    bool pressRefused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *open = editor();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
        return open && editor() == open;
    }
};

// Replaces the text of the focused editor as a user would type it.
void typeText(const QString &text)
{
    // Relies on the text being selected when an editor opens or Tab enters a box: the first key
    // then replaces it. An empty text has no key to send, so Backspace deletes the selection
    // instead. Where nothing is selected the typed text would be inserted at the cursor.
    QWidget *focus = QApplication::focusWidget();
    if (text.isEmpty()) {
        QTest::keyClick(focus, Qt::Key_Backspace);
        return;
    }
    QTest::keyClicks(focus, text);
}

// A condition to come back to: set, with values away from the attribute's defaults.
void presetCondition(FilterCondition &condition, const AttributeDefinition &record)
{
    // The reset comes first because it writes the whole condition; the switch then overwrites just
    // the member that belongs to the record's type. Against the spec of described(), option 1
    // differs from the default 0, and -5 to 50 or -5.5 to 50.5 lies strictly inside -100 to 100,
    // so a silent fall back to defaults shows up in a comparison.
    resetCondition(condition, record);
    condition.isSet = 1;
    switch (record.type) {
    case Text:
        setConditionText(condition, QStringLiteral("keep"));
        break;
    case Option:
        condition.optionIndex = 1;
        break;
    case Integer:
        condition.intRange = {-5, 50};
        break;
    case Float:
        condition.floatRange = {-5.5, 50.5};
        break;
    default:
        break;
    }
}

} // namespace

class tst_Editing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rangeEditorLayout_data();
    void rangeEditorLayout();
    void rangeEditorLabelTexts_data();
    void rangeEditorLabelTexts();
    void rangeEditorBounds();
    void doubleRangeEditorPrecision();

    void noEditor_data();
    void noEditor();
    void noEditorOutsideTableWidget();
    void sizeHint();

    void filterRange_data();
    void filterRange();
    void filterText_data();
    void filterText();
    void filterOption_data();
    void filterOption();
    void featureValue_data();
    void featureValue();
    void featureOption_data();
    void featureOption();
    void featureTextChoices_data();
    void featureTextChoices();

    void escapeKeepsRow_data();
    void escapeKeepsRow();
    void focusOutCommits_data();
    void focusOutCommits();
    void tabBetweenRangeBoxes_data();
    void tabBetweenRangeBoxes();
    void editTriggers_data();
    void editTriggers();
    void accessibleNames_data();
    void accessibleNames();

    void noChangeCommit_data();
    void noChangeCommit();
    void floatEditorDecimals_data();
    void floatEditorDecimals();
    void unitsSuffix_data();
    void unitsSuffix();
    void typedUnits_data();
    void typedUnits();
    void decimalComma_data();
    void decimalComma();
    void editorDataTwice_data();
    void editorDataTwice();
    void longText_data();
    void longText();

    void exactRange_data();
    void exactRange();
    void rangeEndsInEveryUnits_data();
    void rangeEndsInEveryUnits();
    void ownUnitsTyped_data();
    void ownUnitsTyped();
    void lastDigitChange_data();
    void lastDigitChange();
    void oneBoundEdited_data();
    void oneBoundEdited();
    void heldBeyondRange_data();
    void heldBeyondRange();
    void unitsChangeUnderEditor_data();
    void unitsChangeUnderEditor();
    void unitsChangeUnderRefusal_data();
    void unitsChangeUnderRefusal();
    void restoreUnderEditor_data();
    void restoreUnderEditor();
    void minusSign_data();
    void minusSign();
    void refusal_data();
    void refusal();
    void rangeRefusal();
    void backtabKeepsRefusedTo_data();
    void backtabKeepsRefusedTo();
    void untouchedEditor_data();
    void untouchedEditor();

    void integerTyping_data();
    void integerTyping();
    void boundTexts_data();
    void boundTexts();
    void refusalOnFocusLeaving_data();
    void refusalOnFocusLeaving();
    void booleanCheckBox_data();
    void booleanCheckBox();
    void checkBoxFollowsDelegate_data();
    void checkBoxFollowsDelegate();

private:
    // Started in init() and checked in cleanup(). It is a member because those are separate calls
    // with the test slot running between them.
    LiveBlocks m_liveBlocks;
};

void tst_Editing::initTestCase()
{
    // Fixes the locale so that expected texts do not depend on the machine the tests run on.
    // decimalComma() changes the default for its own run and puts this one back.
    QLocale::setDefault(QLocale::c());
}

void tst_Editing::init()
{
    m_liveBlocks.start();
}

// The table, its rows and its editors are locals of the test slot and are already destroyed when
// this runs, so the check comes after their release. The two clear calls follow so that an
// attribute named att_name or a registered label text does not carry over into the next run, which
// adds its own.
void tst_Editing::cleanup()
{
    m_liveBlocks.check();
    kast__cat_clear();
    pim__nls_clear();
}

// ---- range editors ------------------------------------------------------------------------

void tst_Editing::rangeEditorLayout_data()
{
    QTest::addColumn<bool>("isDouble");
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("toName");

    // The layout of the integer editor carries no object name, hence the empty expected name; the
    // one of the double editor is called horizontalLayout.
    QTest::newRow("integer") << false << QString() << "spinBox_From"
                             << "spinBox_To";
    QTest::newRow("double") << true << "horizontalLayout"
                            << "doubleSpinBox_From"
                            << "doubleSpinBox_To";
}

// Pins the structure of both range editors: object names, order, size policies, margins, label
// texts and focus. Other tests find the boxes by these names, so a renamed box breaks them as
// well.
void tst_Editing::rangeEditorLayout()
{
    QFETCH(bool, isDouble);
    QFETCH(QString, layoutName);
    QFETCH(QString, fromName);
    QFETCH(QString, toName);

    // The cast on one branch gives the conditional expression the type QWidget pointer, to which
    // the other branch converts. The editors have no parent here, so the unique_ptr owns them.
    std::unique_ptr<QWidget> editor(isDouble
                                        ? static_cast<QWidget *>(new MinMaxDoubleEditor(nullptr))
                                        : new MinMaxIntEditor(nullptr));
    auto *layout = qobject_cast<QHBoxLayout *>(editor->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), layoutName);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));

    const QStringList order = {QStringLiteral("label_From"), fromName, QStringLiteral("label_To"),
                               toName};
    // The count is compared before the loop, so itemAt() is never asked for a position beyond the
    // layout, and an extra item such as a spacer fails here.
    QCOMPARE(layout->count(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), order.at(i));
        // Being a child of the editor is what gets the label or box deleted with it, and what lets
        // findChild() reach it below.
        QCOMPARE(widget->parentWidget(), editor.get());
        QCOMPARE(layout->stretch(i), 0);
        QCOMPARE(layout->itemAt(i)->alignment(), Qt::Alignment());

        // only the named parts of the policy change; each widget keeps its control type
        const QSizePolicy policy = widget->sizePolicy();
        // Labels stand at the even positions and boxes at the odd ones: 0 is label_From, 1 the
        // From box, 2 label_To, 3 the To box. The boxes have a horizontal stretch of 1 and the
        // labels 0, so the boxes share any extra width.
        const bool isLabel = (i % 2) == 0;
        QCOMPARE(policy.horizontalPolicy(), isLabel ? QSizePolicy::Fixed : QSizePolicy::Minimum);
        QCOMPARE(policy.verticalPolicy(), isLabel ? QSizePolicy::Preferred : QSizePolicy::Fixed);
        QCOMPARE(policy.horizontalStretch(), isLabel ? 0 : 1);
        QCOMPARE(policy.verticalStretch(), 0);
        QCOMPARE(policy.controlType(), isLabel ? QSizePolicy::Label : QSizePolicy::SpinBox);
        QVERIFY(!policy.hasHeightForWidth());
    }

    auto *fromLabel = editor->findChild<QLabel *>(QStringLiteral("label_From"));
    auto *toLabel = editor->findChild<QLabel *>(QStringLiteral("label_To"));
    QVERIFY(fromLabel && toLabel);
    QCOMPARE(fromLabel->text(), QStringLiteral("From:"));
    QCOMPARE(toLabel->text(), QStringLiteral("To:"));

    auto *fromBox = editor->findChild<QAbstractSpinBox *>(fromName);
    auto *toBox = editor->findChild<QAbstractSpinBox *>(toName);
    QVERIFY(fromBox && toBox);
    if (isDouble) {
        // Three decimals is where a fresh editor starts. The number can grow with the value that
        // is set, as doubleRangeEditorPrecision() shows.
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(fromBox)->decimals(), 3);
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(toBox)->decimals(), 3);
    } else {
        QVERIFY(qobject_cast<QSpinBox *>(fromBox) && qobject_cast<QSpinBox *>(toBox));
    }
    QVERIFY(editor->autoFillBackground());
    // Focus given to the editor as a whole lands in the From box. Opening an editor and typing
    // straight away depends on this throughout the range tests.
    QCOMPARE(editor->focusProxy(), fromBox);
}

void tst_Editing::rangeEditorLabelTexts_data()
{
    QTest::addColumn<bool>("isDouble");
    QTest::addColumn<QByteArray>("fromKey");
    QTest::addColumn<QByteArray>("toKey");

    QTest::newRow("integer") << false << QByteArray(IntFromKey) << QByteArray(IntToKey);
    QTest::newRow("double") << true << QByteArray(DoubleFromKey) << QByteArray(DoubleToKey);
}

void tst_Editing::rangeEditorLabelTexts()
{
    QFETCH(bool, isDouble);
    QFETCH(QByteArray, fromKey);
    QFETCH(QByteArray, toKey);

    // the catalogue's texts are in the local 8-bit encoding
    pim__nls_register(fromKey.constData(),
                      QString::fromUtf8("Ab \xc3\xa4:").toLocal8Bit().constData());
    // Both texts are registered before the editor is built, since nothing after its construction
    // asks the labels to take a new text.
    pim__nls_register(toKey.constData(), "Bis:");
    std::unique_ptr<QWidget> editor(isDouble
                                        ? static_cast<QWidget *>(new MinMaxDoubleEditor(nullptr))
                                        : new MinMaxIntEditor(nullptr));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("label_From"))->text(),
             QString::fromUtf8("Ab ä:"));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("label_To"))->text(),
             QStringLiteral("Bis:"));
}

namespace {

// One check for both range editors, with T as the number type of their setters. A QCOMPARE that
// fails in here returns from this helper alone, so the caller has to ask whether the test has
// failed before it goes on.
template<typename Editor, typename T>
void checkRangeBounds()
{
    Editor editor(nullptr);
    // The boxes are handled through their common base class and read by property name, so the same
    // lines serve QSpinBox and QDoubleSpinBox. The word template is required because Editor is a
    // template parameter.
    const QList<QAbstractSpinBox *> boxes = editor.template findChildren<QAbstractSpinBox *>();
    QCOMPARE(boxes.size(), 2);

    // The two bounds are set one at a time here, and together by setRange() further down. Either
    // way both boxes must take them: the From box gets the maximum too, and the To box the
    // minimum.
    editor.setMinimum(T(-5));
    editor.setMaximum(T(50));
    for (QAbstractSpinBox *box : boxes) {
        QCOMPARE(box->property("minimum").toDouble(), -5.0);
        QCOMPARE(box->property("maximum").toDouble(), 50.0);
    }

    // the editor neither orders nor checks the bounds against each other
    editor.setFromValue(T(40));
    editor.setToValue(T(3));
    QCOMPARE(editor.fromValue(), T(40));
    QCOMPARE(editor.toValue(), T(3));

    // each box clamps what it is given to its own range
    editor.setFromValue(T(500));
    editor.setToValue(T(-500));
    QCOMPARE(editor.fromValue(), T(50));
    QCOMPARE(editor.toValue(), T(-5));

    // Narrowing the range clamps the values already held: From drops from 50 to 20 and To rises
    // from -5 to 10. They stay crossed, as the editor does not reorder them.
    editor.setRange(T(10), T(20));
    QCOMPARE(editor.fromValue(), T(20));
    QCOMPARE(editor.toValue(), T(10));
    for (QAbstractSpinBox *box : boxes) {
        QCOMPARE(box->property("minimum").toDouble(), 10.0);
        QCOMPARE(box->property("maximum").toDouble(), 20.0);
    }
}

} // namespace

void tst_Editing::rangeEditorBounds()
{
    checkRangeBounds<MinMaxIntEditor, int>();
    // Without this question the second check would run after a failure in the first, because the
    // helper cannot end this slot by itself.
    if (QTest::currentTestFailed())
        return;
    checkRangeBounds<MinMaxDoubleEditor, float>();
}

// Uses an editor without a delegate, so what is seen here is the editor's own choice of decimals
// and its float round trip.
void tst_Editing::doubleRangeEditorPrecision()
{
    MinMaxDoubleEditor editor(nullptr);
    editor.setRange(-10.0f, 10.0f);

    // bounds travel as 32-bit floats: 0.1 comes back as the float nearest to it
    editor.setFromValue(0.1f);
    QCOMPARE(editor.fromValue(), 0.1f);
    // Shows that the value really is a 32-bit one: the float nearest to 0.1 is about
    // 0.10000000149, which as a double differs from 0.1.
    QVERIFY(double(editor.fromValue()) != 0.1);

    // shown with 3 decimals, and with more where the float needs them to come back as it was
    auto *toBox = editor.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_To"));
    editor.setToValue(1.5f);
    QCOMPARE(toBox->text(), QStringLiteral("1.500"));
    QCOMPARE(toBox->decimals(), 3);
    editor.setToValue(1.23456f);
    QCOMPARE(toBox->text(), QStringLiteral("1.23456"));
    QCOMPARE(editor.toValue(), 1.23456f);
    // The decimals are chosen anew for each value. After the five that 1.23456 needed, 0.0005 is
    // shown with four, not with a trailing zero.
    editor.setToValue(0.0005f);
    QCOMPARE(toBox->text(), QStringLiteral("0.0005"));
    QCOMPARE(editor.toValue(), 0.0005f);
}

// ---- the delegate: which cells get an editor --------------------------------------------

void tst_Editing::noEditor_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hasRecord");

    QTest::newRow("filter boolean") << int(KastAttrLWI::FilterItem) << int(Boolean) << true;
    QTest::newRow("feature boolean") << int(KastAttrLWI::FeatureItem) << int(Boolean) << true;
    QTest::newRow("filter type 5") << int(KastAttrLWI::FilterItem) << 5 << true;
    QTest::newRow("feature type 5") << int(KastAttrLWI::FeatureItem) << 5 << true;
    QTest::newRow("filter type -1") << int(KastAttrLWI::FilterItem) << -1 << true;
    QTest::newRow("feature type -1") << int(KastAttrLWI::FeatureItem) << -1 << true;
    // The attribute is an ordinary integer one here; it is the row's class that keeps the editor
    // away. The two rows after this one turn that round: the class is right but there is no
    // attribute.
    QTest::newRow("plain row") << int(KastAttrLWI::PlainItem) << int(Integer) << true;
    QTest::newRow("filter row without record")
        << int(KastAttrLWI::FilterItem) << int(Integer) << false;
    QTest::newRow("feature row without record")
        << int(KastAttrLWI::FeatureItem) << int(Integer) << false;
}

// Covers each refusal twice for both columns: once by asking the delegate directly, and once
// through the view, which must then end up with no editor open.
void tst_Editing::noEditor()
{
    QFETCH(int, itemType);
    QFETCH(int, type);
    QFETCH(bool, hasRecord);

    EditingTable table;
    AttributeDefinition *attribute = hasRecord ? record(type) : nullptr;
    KastAttrLWI *item = nullptr;
    switch (itemType) {
    case KastAttrLWI::FilterItem:
        item = table.placeRow<AttrFilterLWI>(attribute);
        break;
    case KastAttrLWI::FeatureItem:
        item = table.placeRow<FeatureAttrLWI>(attribute);
        break;
    default:
        item = table.placeRow<KastAttrLWI>(attribute);
        break;
    }
    // The item itself says it is editable, so when no editor appears it is the delegate that
    // declined and not the item's flags.
    QVERIFY(item->flags() & Qt::ItemIsEditable);
    QVERIFY(table.show());

    for (int column : {0, 1}) {
        QVERIFY(!table.delegate.createEditor(table.table->viewport(), QStyleOptionViewItem(),
                                             table.index(column)));
        QVERIFY(!table.openEditor(column));
    }
}

// Puts the delegate on a plain QTableView over a QStandardItemModel, where an index has no row
// item behind it. The delegate must notice that before it treats the cell as an attribute row.
void tst_Editing::noEditorOutsideTableWidget()
{
    AttrItemDelegate delegate;
    QStandardItemModel model(1, 2);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    // Being exposed is enough here, as no keys are sent; the tests that type wait for an active
    // window instead.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    for (int column : {0, 1}) {
        const QModelIndex index = model.index(0, column);
        QVERIFY(!delegate.createEditor(view.viewport(), QStyleOptionViewItem(), index));
        view.edit(index);
        // A view makes its editors direct children of the viewport, so an empty list means that
        // none was opened.
        QVERIFY(view.viewport()
                    ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)
                    .isEmpty());
    }
    QVERIFY(!delegate.createEditor(view.viewport(), QStyleOptionViewItem(), QModelIndex()));

    // editor operations on such cells leave editor and model alone
    QLineEdit edit(QStringLiteral("untouched"));
    delegate.setEditorData(&edit, model.index(0, 1));
    delegate.setModelData(&edit, &model, model.index(0, 1));
    delegate.setEditorData(nullptr, model.index(0, 1));
    QCOMPARE(edit.text(), QStringLiteral("untouched"));
    // The line edit held a text when setModelData() was called, so a cell that is still without
    // data proves that nothing was written through the model.
    QVERIFY(!model.index(0, 1).data().isValid());
}

void tst_Editing::sizeHint()
{
    EditingTable table;
    table.placeRow<AttrFilterLWI>(record(Integer));
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("a cell of another model"));

    // An ordinary QStyledItemDelegate, asked with the same option, gives the size to compare with,
    // so the test does not depend on font or style. The expected difference is 4 in height and
    // none in width, for attribute rows and for cells of any other model alike.
    const QStyledItemDelegate plain;
    QStyleOptionViewItem option;
    option.initFrom(table.table);
    for (const QModelIndex &index : {table.index(0), table.index(1), model.index(0, 0)}) {
        const QSize base = plain.sizeHint(option, index);
        QCOMPARE(table.delegate.sizeHint(option, index), QSize(base.width(), base.height() + 4));
    }
}

// ---- filter conditions --------------------------------------------------------------------

void tst_Editing::filterRange_data()
{
    // The typed texts stand in the order of the boxes, low and high in the order of storage. In
    // "integer reversed" 10 goes into From and 2 into To, and the condition must hold 2 to 10.
    // Both are doubles in the table and are cut to int for integer rows.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    QTest::newRow("integer") << int(Integer) << -1 << "2"
                             << "10" << 2.0 << 10.0;
    QTest::newRow("integer reversed") << int(Integer) << -1 << "10"
                                      << "2" << 2.0 << 10.0;
    QTest::newRow("integer negative reversed") << int(Integer) << -1 << "-3"
                                               << "-70" << -70.0 << -3.0;
    QTest::newRow("float") << int(Float) << -1 << "-1.25"
                           << "2.5" << -1.25 << 2.5;
    QTest::newRow("float reversed") << int(Float) << -1 << "2.5"
                                    << "-1.25" << -1.25 << 2.5;
    // The typed 0.1 and 0.2 pass through 32-bit floats before they are stored as doubles, so the
    // expected numbers are the doubles of those floats and not 0.1 and 0.2 themselves.
    QTest::newRow("float as 32-bit") << int(Float) << -1 << "0.1"
                                     << "0.2" << double(0.1f) << double(0.2f);
    // a condition is kept in the attribute's own units whatever the row shows
    QTest::newRow("float, display units inch") << int(Float) << 0 << "3.5"
                                               << "1.5" << 1.5 << 3.5;
    QTest::newRow("float, display units mm") << int(Float) << 1 << "1.5"
                                             << "3.5" << 1.5 << 3.5;
    QTest::newRow("float, display units mil") << int(Float) << 2 << "1.5"
                                              << "3.5" << 1.5 << 3.5;
}

void tst_Editing::filterRange()
{
    QFETCH(int, type);
    QFETCH(int, displayUnits);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, low);
    QFETCH(double, high);

    EditingTable table;
    auto *item = table.placeRow<AttrFilterLWI>(record(type), displayUnits);
    // The pointer is taken before the edit and read again after it. The test therefore also
    // requires that a commit writes into the block the row already has and does not swap it for
    // another.
    FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
    QVERIFY(condition);
    QCOMPARE(condition->isSet, 0);
    QVERIFY(table.show());
    QSignalSpy changes(table.table->model(), &QAbstractItemModel::dataChanged);

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    // a fresh row opens on the attribute's whole range, in its own units
    if (type == Integer) {
        auto *range = qobject_cast<MinMaxIntEditor *>(editor);
        QVERIFY(range);
        QCOMPARE(range->fromValue(), -100);
        QCOMPARE(range->toValue(), 100);
    } else {
        auto *range = qobject_cast<MinMaxDoubleEditor *>(editor);
        QVERIFY(range);
        QCOMPARE(range->fromValue(), -100.0f);
        QCOMPARE(range->toValue(), 100.0f);
    }

    // The first text replaces the selected number in From, Tab moves on and selects the one in To,
    // and Enter commits both boxes together. Nothing is stored between these steps.
    typeText(from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeText(to);
    QVERIFY(table.press(Qt::Key_Enter));

    QCOMPARE(condition->isSet, 1);
    QCOMPARE(condition->attrType, type);
    if (type == Integer) {
        QCOMPARE(condition->intRange.lowInt, int(low));
        QCOMPARE(condition->intRange.highInt, int(high));
    } else {
        QCOMPARE(condition->floatRange.lowFloat, low);
        QCOMPARE(condition->floatRange.highFloat, high);
    }
    // the row item was written directly, not through the model
    QCOMPARE(changes.count(), 0);
}

void tst_Editing::filterText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("isSet");
    QTest::addColumn<QByteArray>("stored");

    // One character each of two and three UTF-8 bytes. The limit of a stored text is counted in
    // bytes, so the same number of characters can fit or not, depending on which they are.
    const QByteArray twoByte = QString(1, QChar(0xe9)).toUtf8();
    const QByteArray threeByte = QString(1, QChar(0x20ac)).toUtf8();

    QTest::newRow("ascii") << "sensor" << 1 << QByteArray("sensor");
    QTest::newRow("non-ascii") << QString::fromUtf8("grün") << 1 << QByteArray("gr\xc3\xbcn");
    // Emptying the text also takes the condition away: isSet goes to 0 although the row had one
    // before the edit.
    QTest::newRow("empty") << QString() << 0 << QByteArray();
    QTest::newRow("199 bytes") << QString(199, QLatin1Char('a')) << 1 << QByteArray(199, 'a');
    QTest::newRow("over 199 bytes") << QString(250, QLatin1Char('a')) << 1 << QByteArray(199, 'a');
    // 200 bytes of two-byte characters: the 100th would be split, so 99 are kept
    QTest::newRow("two-byte characters") << QString(100, QChar(0xe9)) << 1 << twoByte.repeated(99);
    // 70 characters make 210 bytes. 66 of them take 198, and a 67th would end at byte 201, so 66
    // are kept and one byte stays unused.
    QTest::newRow("three-byte characters")
        << QString(70, QChar(0x20ac)) << 1 << threeByte.repeated(66);
    // One ASCII byte ahead of the two-byte characters moves the cut: 1 + 99 * 2 is exactly 199, so
    // the last character kept ends on the final usable byte.
    QTest::newRow("whole character at byte 199") << QLatin1Char('a') + QString(100, QChar(0xe9))
                                                 << 1 << QByteArray("a") + twoByte.repeated(99);
}

// Starts from a row whose text field is full, commits a new text and compares the whole field,
// then opens the editor once more to check that the stored bytes are read back as the same text.
void tst_Editing::filterText()
{
    QFETCH(QString, text);
    QFETCH(int, isSet);
    QFETCH(QByteArray, stored);

    EditingTable table;
    auto *item = table.placeRow<AttrFilterLWI>(record(Text));
    FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
    // a stale text that fills the field: every byte the edit does not write must be zero
    std::memset(condition->textValue, 'x', FilterCondition::TextWidth - 1);
    condition->isSet = 1;
    QVERIFY(table.show());

    auto *edit = qobject_cast<QLineEdit *>(table.openEditor());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString(FilterCondition::TextWidth - 1, QLatin1Char('x')));
    // The whole text is selected on opening; typeText() depends on it, because otherwise the typed
    // text would be added to the old one.
    QCOMPARE(edit->selectedText(), edit->text());
    // QTest types ASCII only
    if (text.toUtf8().size() == text.size())
        typeText(text);
    else
        edit->setText(text);
    QVERIFY(table.press(Qt::Key_Return));

    QCOMPARE(condition->isSet, isSet);
    QCOMPARE(condition->attrType, int(Text));
    // Compares the full width of the field and not just the text up to its end: for "sensor" that
    // is six bytes followed by zeros alone, with nothing left of the old x characters.
    QCOMPARE(QByteArray(condition->textValue, FilterCondition::TextWidth),
             stored + QByteArray(FilterCondition::TextWidth - stored.size(), '\0'));

    // the editor reads the text back in the encoding it was written in
    edit = qobject_cast<QLineEdit *>(table.openEditor());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString::fromUtf8(stored));
    QVERIFY(table.press(Qt::Key_Escape));
}

void tst_Editing::filterOption_data()
{
    QTest::addColumn<int>("storedIndex");
    QTest::addColumn<int>("opensOn");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("isSet");
    QTest::addColumn<int>("optionIndex");

    // Reading the columns for this row: index 2 is stored, the box opens on 2, no key is pressed,
    // and the commit keeps the condition set on 2.
    QTest::newRow("opens on the stored option") << 2 << 2 << "" << 1 << 2;
    QTest::newRow("another option") << 2 << 2 << "up" << 1 << 1;
    // no valid option chooses no entry: left so, the row gets no condition; the first can be chosen
    QTest::newRow("fresh row chooses none") << -1 << -1 << "" << 0 << -1;
    QTest::newRow("fresh row, the first chosen") << -1 << -1 << "down" << 1 << 0;
    // An index of 7 lies beyond the three options, so the box opens with no entry chosen although
    // the condition counts as set. One Down then reaches the first entry, index 0.
    QTest::newRow("stored index out of range") << 7 << -1 << "down" << 1 << 0;
    // Clearing the choice of a row that had a condition removes it: isSet becomes 0 and the index
    // -1.
    QTest::newRow("no entry current") << 1 << 1 << "none" << 0 << -1;
}

void tst_Editing::filterOption()
{
    QFETCH(int, storedIndex);
    QFETCH(int, opensOn);
    QFETCH(QString, action);
    QFETCH(int, isSet);
    QFETCH(int, optionIndex);

    EditingTable table;
    auto *item = table.placeRow<AttrFilterLWI>(record(Option));
    FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
    condition->optionIndex = storedIndex;
    // Derived from the index so that the fresh rows, with -1, start without a condition, while 7
    // starts as a set condition whose index is not valid.
    condition->isSet = storedIndex >= 0;
    QVERIFY(table.show());

    auto *box = qobject_cast<QComboBox *>(table.openEditor());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QVERIFY(!box->duplicatesEnabled());
    QStringList labels;
    for (int i = 0; i < box->count(); ++i) {
        labels << box->itemText(i);
        // The entries carry no data of their own, so an entry's position in the list is its option
        // index. Reordering the list, or adding an entry in front, would change what gets stored.
        QVERIFY(!box->itemData(i).isValid());
    }
    QCOMPARE(labels, Options);
    QCOMPARE(box->currentIndex(), opensOn);

    if (action == QLatin1String("up"))
        QTest::keyClick(box, Qt::Key_Up);
    else if (action == QLatin1String("down"))
        QTest::keyClick(box, Qt::Key_Down);
    else if (action == QLatin1String("none"))
        box->setCurrentIndex(-1);
    // The key goes to the combo box with its list closed, where Up and Down have already changed
    // the current entry without ending the edit.
    QVERIFY(table.press(Qt::Key_Enter));

    QCOMPARE(condition->isSet, isSet);
    QCOMPARE(condition->attrType, int(Option));
    QCOMPARE(condition->optionIndex, optionIndex);
}

// ---- feature values -----------------------------------------------------------------------

void tst_Editing::featureValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QVariant>("initial");
    // Left empty for text rows. For numbers the three entries are in the units the row shows, not
    // in those it keeps.
    QTest::addColumn<QVariantList>("opensWith"); // minimum, maximum, value of a spin box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text") << int(Text) << -1 << -1 << QVariant(QStringLiteral("old"))
                          << QVariantList() << "new" << QVariant(QStringLiteral("new"));
    // Expects an empty string that is not null. A text the user has emptied is a value, and must
    // stay distinct from a row that has none.
    QTest::newRow("text emptied") << int(Text) << -1 << -1 << QVariant(QStringLiteral("old"))
                                  << QVariantList() << "" << QVariant(QLatin1String(""));
    QTest::newRow("integer") << int(Integer) << -1 << -1 << QVariant(5)
                             << QVariantList{-100, 100, 5} << "-42" << QVariant(-42);
    // the bounds come before the value: one below Qt's default range opens as it is
    QTest::newRow("integer below Qt's range") << int(Integer) << -1 << -1 << QVariant(-42)
                                              << QVariantList{-100, 100, -42} << "7" << QVariant(7);
    // A floating box starts with Qt's range of 0 to 99.99, so setting -42.5 before the bounds
    // would turn it into 0.
    QTest::newRow("float below Qt's range")
        << int(Float) << 2 << -1 << QVariant(-42.5f) << QVariantList{-100.0, 100.0, -42.5} << "-7"
        << QVariant(-7.0);
    // Without display units the committed number is a double; in the rows below, which give
    // display units, it is a float, even where those are the attribute's own units. The test
    // compares the stored type as well, so the suffix on the literal matters.
    QTest::newRow("float without display units")
        << int(Float) << 0 << -1 << QVariant(1.0f) << QVariantList{-100.0, 100.0, 1.0} << "2.5"
        << QVariant(2.5);
    // One inch is 25.4 mm, so the range of -100 to 100 inch opens as -2540 to 2540 and the value
    // as 25.4. The typed 50.8 is divided back to 2 inch.
    QTest::newRow("float shown in mm, kept in inch")
        << int(Float) << 0 << 1 << QVariant(1.0f) << QVariantList{-2540.0, 2540.0, 25.4} << "50.8"
        << QVariant(2.0f);
    QTest::newRow("float shown and kept in mm")
        << int(Float) << 1 << 1 << QVariant(2.0) << QVariantList{-100.0, 100.0, 2.0} << "2.5"
        << QVariant(2.5f);
}

void tst_Editing::featureValue()
{
    QFETCH(int, type);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(QVariant, initial);
    QFETCH(QVariantList, opensWith);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);

    Kast::AttributeSpec attribute = described(type);
    attribute.floatUnits = floatUnits;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute), displayUnits);
    // Set after the row is placed, so it replaces what the attribute's default gave the row; the
    // editor must open on this value.
    item->setAttrValue(initial);
    QVERIFY(table.show());
    QSignalSpy changes(table.table->model(), &QAbstractItemModel::dataChanged);

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    if (type == Text) {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QVERIFY(edit);
        QCOMPARE(edit->text(), initial.toString());
    } else if (type == Integer) {
        auto *box = qobject_cast<QSpinBox *>(editor);
        QVERIFY(box);
        // Minimum, maximum and value are compared together, so a value clamped by bounds that came
        // too late fails here and not at the commit.
        QCOMPARE(QVariantList({box->minimum(), box->maximum(), box->value()}), opensWith);
    } else {
        auto *box = qobject_cast<QDoubleSpinBox *>(editor);
        QVERIFY(box);
        QCOMPARE(box->decimals(), 3);
        QCOMPARE(box->minimum(), opensWith.at(0).toDouble());
        QCOMPARE(box->maximum(), opensWith.at(1).toDouble());
        QCOMPARE(box->value(), opensWith.at(2).toDouble());
    }

    typeText(typed);
    QVERIFY(table.press(Qt::Key_Enter));
    const QVariant value = item->attrValue();
    // The types are compared separately because comparing two QVariant objects may convert between
    // number types, which would let a double pass for a float.
    QCOMPARE(value.userType(), stored.userType());
    QCOMPARE(value, stored);
    QVERIFY(!value.isNull());
    // As for filter rows, the commit reaches the item directly, so a view or proxy listening for
    // dataChanged hears nothing of it.
    QCOMPARE(changes.count(), 0);
}

void tst_Editing::featureOption_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("opensOn");
    // Each letter is one key press, in order. From no entry at all, a single d reaches the first
    // label and dd the second.
    QTest::addColumn<QString>("keys"); // d: Down, u: Up
    QTest::addColumn<QString>("stored");

    QTest::newRow("matches a label") << "blue" << 2 << ""
                                     << "blue";
    // a commit that changed nothing keeps the value as the row holds it
    QTest::newRow("matches after trimming") << "  blue " << 2 << ""
                                            << "  blue ";
    QTest::newRow("another option")
        << QString::fromUtf8("red") << 0 << "d" << QString::fromUtf8("grün");
    // exact and case-sensitive: no match opens on the first label
    QTest::newRow("case differs") << "Blue" << 0 << ""
                                  << "Blue";
    QTest::newRow("matches no label") << "purple" << 0 << ""
                                      << "purple";
    QTest::newRow("matches no label, another option")
        << "purple" << 0 << "d" << QString::fromUtf8("grün");
    // choosing the entry that is current is a choice
    QTest::newRow("matches no label, the first chosen") << "purple" << 0 << "du"
                                                        << "red";
    // an attribute without a default still offers its options, none of them chosen: left so,
    // the row keeps no value
    QTest::newRow("no value") << QString() << -1 << "" << QString();
    QTest::newRow("no value, the first chosen") << QString() << -1 << "d"
                                                << "red";
    QTest::newRow("no value, another option")
        << QString() << -1 << "dd" << QString::fromUtf8("grün");
}

// Distinguishes what the box shows from what the row holds. A value that matches no label still
// opens on some entry, and an untouched commit must not write that entry into the row.
void tst_Editing::featureOption()
{
    QFETCH(QString, initial);
    QFETCH(int, opensOn);
    QFETCH(QString, keys);
    QFETCH(QString, stored);

    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(record(Option));
    // A null string stands for a row without a value and replaces whatever the attribute's default
    // option gave it. The matching expectation is a null stored string, checked with isNull()
    // below.
    item->setAttrValue(initial);
    QVERIFY(table.show());

    auto *box = qobject_cast<QComboBox *>(table.openEditor());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->count(), Options.size());
    for (int i = 0; i < Options.size(); ++i)
        QCOMPARE(box->itemText(i), Options.at(i));
    QCOMPARE(box->currentIndex(), opensOn);

    for (const QChar key : keys)
        QTest::keyClick(box, key == QLatin1Char('d') ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(table.press(Qt::Key_Enter));
    // an option is kept as its label
    if (stored.isNull())
        QVERIFY(item->attrValue().isNull());
    else
        QCOMPARE(item->attrValue(), QVariant(stored));
}

void tst_Editing::featureTextChoices_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("opensOn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // The list offered is the current value followed by these, so a choice's position in the box
    // is one more than its position here.
    const QStringList choices = {QStringLiteral("alpha"), QStringLiteral("beta"),
                                 QStringLiteral("gamma")};
    // the current value comes first, so a value that is a choice stands in the list twice
    QTest::newRow("value among the choices")
        << choices << "beta" << QStringList{"beta", "alpha", "beta", "gamma"} << 0 << ""
        << "beta";
    // a commit that changed nothing keeps the value as the row holds it
    QTest::newRow("value with blanks")
        << choices << " beta " << QStringList{" beta ", "alpha", "beta", "gamma"} << 2 << ""
        << " beta ";
    QTest::newRow("a text of the user's own")
        << choices << "zeta" << QStringList{"zeta", "alpha", "beta", "gamma"} << 0 << "delta"
        << "delta";
    QTest::newRow("no choices") << QStringList() << "zeta" << QStringList{"zeta"} << 0 << ""
                                << "zeta";
    // what is typed is stored as typed: no change of case, no completion from the list
    const QStringList finishes = {QStringLiteral("Matte"), QStringLiteral("Gloss")};
    QTest::newRow("case kept over the value")
        << finishes << "Matte" << QStringList{"Matte", "Matte", "Gloss"} << 0 << "matte"
        << "matte";
    QTest::newRow("case kept against a suggestion")
        << finishes << "Matte" << QStringList{"Matte", "Matte", "Gloss"} << 0 << "gloss"
        << "gloss";
    QTest::newRow("start of a suggestion not completed")
        << finishes << "Matte" << QStringList{"Matte", "Matte", "Gloss"} << 0 << "Glo"
        << "Glo";
}

// Covers a text attribute that offers suggestions: the editor becomes an editable combo box, while
// anything else may still be typed.
void tst_Editing::featureTextChoices()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, initial);
    QFETCH(QStringList, offered);
    QFETCH(int, opensOn);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    Kast::AttributeSpec attribute = described(Text);
    attribute.textChoices = choices;
    // Set together with the choices: this flag asks for the combo box, and the choices may then
    // even be an empty list, as the "no choices" row shows.
    attribute.offerTextChoices = 1;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute));
    item->setAttrValue(initial);
    QVERIFY(table.show());

    auto *box = qobject_cast<QComboBox *>(table.openEditor());
    QVERIFY(box);
    QVERIFY(box->isEditable());
    QVERIFY(!box->duplicatesEnabled());
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    QCOMPARE(texts, offered);
    QCOMPARE(box->currentIndex(), opensOn);

    if (!typed.isEmpty()) {
        // The selection is made here explicitly and the keys go to the inner line edit, so each
        // typed text replaces the old one entirely before completion or a change of case could
        // come into play.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
    }
    QVERIFY(table.press(Qt::Key_Enter));
    QCOMPARE(item->attrValue(), QVariant(stored));
}

// ---- the editing session in the view ------------------------------------------------------

void tst_Editing::escapeKeepsRow_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");

    QTest::newRow("filter text") << true << int(Text);
    QTest::newRow("filter option") << true << int(Option);
    QTest::newRow("filter integer range") << true << int(Integer);
    QTest::newRow("filter float range") << true << int(Float);
    QTest::newRow("feature text") << false << int(Text);
    QTest::newRow("feature integer") << false << int(Integer);
    QTest::newRow("feature float") << false << int(Float);
}

void tst_Editing::escapeKeepsRow()
{
    QFETCH(bool, filter);
    QFETCH(int, type);

    EditingTable table;
    AttributeDefinition *attribute = record(type);
    KastAttrLWI *item = nullptr;
    QByteArray before;
    if (filter) {
        item = table.placeRow<AttrFilterLWI>(attribute);
        presetCondition(blockOf(item), *attribute);
        // For a filter row the raw bytes of the block are kept, so even a change in a member that
        // belongs to another type would be noticed.
        before = blockBytes(blockOf(item));
    } else {
        item = table.placeRow<FeatureAttrLWI>(attribute);
    }
    const QVariant value = item->attrValue();
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    // Changes a text or number at once. In an option box no label starts with 7, so the Down key
    // after it makes the change there, from option 1 to option 2 after presetCondition().
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    if (type == Option)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(table.press(Qt::Key_Escape));

    if (filter)
        QCOMPARE(blockBytes(blockOf(item)), before);
    else
        QCOMPARE(item->attrValue(), value);
}

void tst_Editing::focusOutCommits_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    // Ranges are packed into a point, with x as the low and y as the high bound. In the first row
    // 7 goes into From, and To keeps the 100 it opened with.
    QTest::addColumn<QVariant>("committed");

    QTest::newRow("filter integer range")
        << true << int(Integer) << "7" << QVariant(QPoint(7, 100));
    QTest::newRow("filter float range")
        << true << int(Float) << "1.5" << QVariant(QPointF(1.5, 100.0));
    QTest::newRow("filter text") << true << int(Text) << "abc" << QVariant(QStringLiteral("abc"));
    QTest::newRow("feature integer") << false << int(Integer) << "7" << QVariant(7);
}

void tst_Editing::focusOutCommits()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QVariant, committed);

    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, record(type));
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    typeText(typed);
    // Moves the focus as a click on another widget would. The editor closes through queued events,
    // so the next line waits for it and does not look just once.
    table.elsewhere->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!table.editor());

    if (!filter) {
        QCOMPARE(item->attrValue(), committed);
        return;
    }
    const FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
    QCOMPARE(condition->isSet, 1);
    switch (type) {
    case Integer:
        QCOMPARE(QPoint(condition->intRange.lowInt, condition->intRange.highInt),
                 committed.toPoint());
        break;
    case Float:
        QCOMPARE(QPointF(condition->floatRange.lowFloat, condition->floatRange.highFloat),
                 committed.toPointF());
        break;
    default:
        QCOMPARE(conditionText(*condition), committed.toString());
        break;
    }
}

void tst_Editing::tabBetweenRangeBoxes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("enterInTo");

    QTest::newRow("integer, Enter in To") << int(Integer) << true;
    QTest::newRow("integer, Enter in From") << int(Integer) << false;
    QTest::newRow("float, Enter in To") << int(Float) << true;
    QTest::newRow("float, Enter in From") << int(Float) << false;
}

// Walks From, To, back to From and, for half of the rows, to To again, all within one editing
// session. Moving between the boxes must neither close the editor nor commit.
void tst_Editing::tabBetweenRangeBoxes()
{
    QFETCH(int, type);
    QFETCH(bool, enterInTo);

    EditingTable table;
    AttributeDefinition *attribute = record(type);
    auto *item = table.placeRow<AttrFilterLWI>(attribute);
    // Gives the row a condition of its own first, so that the bounds 2 and 10 read at the end can
    // come from nowhere but this edit.
    presetCondition(blockOf(item), *attribute);
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    const QString prefix =
        type == Integer ? QStringLiteral("spinBox_") : QStringLiteral("doubleSpinBox_");
    // In a fresh session the From box has the focus, because the editor hands its focus to it;
    // typing can start without a click.
    QWidget *fromBox = editor->findChild<QWidget *>(prefix + QLatin1String("From"));
    QWidget *toBox = editor->findChild<QWidget *>(prefix + QLatin1String("To"));
    QVERIFY(fromBox && toBox);
    QCOMPARE(QApplication::focusWidget(), fromBox);

    typeText(QStringLiteral("10"));
    QTest::keyClick(fromBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), toBox);
    typeText(QStringLiteral("2"));
    QTest::keyClick(toBox, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), fromBox);
    if (enterInTo)
        QTest::keyClick(fromBox, Qt::Key_Tab);
    // Still the same editor after three or four moves: Tab and Backtab stayed between its boxes
    // and did not jump to another cell.
    QCOMPARE(table.editor(), editor);
    QCOMPARE(blockOf(item).isSet, 1);

    // Enter in either box commits both bounds, ordered
    QVERIFY(table.press(Qt::Key_Return));
    const FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
    if (type == Integer) {
        QCOMPARE(condition->intRange.lowInt, 2);
        QCOMPARE(condition->intRange.highInt, 10);
    } else {
        QCOMPARE(condition->floatRange.lowFloat, 2.0);
        QCOMPARE(condition->floatRange.highFloat, 10.0);
    }
    // The focus returns to the table after the commit, so the keyboard can go on from the same
    // cell.
    QCOMPARE(QApplication::focusWidget(), table.table);
}

void tst_Editing::editTriggers_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("column");

    QTest::newRow("F2 on the value cell") << false << 1;
    QTest::newRow("F2 on the label cell") << false << 0;
    QTest::newRow("double-click on the value cell") << true << 1;
    QTest::newRow("double-click on the label cell") << true << 0;
}

// Starts the edit as a user does, by F2 or a double-click, where other tests call edit(). This
// covers the table's own edit triggers for both columns.
void tst_Editing::editTriggers()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, column);

    EditingTable table;
    auto *item = table.placeRow<AttrFilterLWI>(record(Integer));
    QVERIFY(table.show());

    const QModelIndex index = table.index(column);
    table.table->setCurrentIndex(index);
    if (doubleClick) {
        // the press and release that come before a double-click
        QTest::mouseClick(table.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table.table->visualRect(index).center());
        QTest::mouseDClick(table.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                           table.table->visualRect(index).center());
    } else {
        QTest::keyClick(table.table, Qt::Key_F2);
    }
    // whichever cell is edited, the editor is the row's, and it covers that cell (and more
    // where the cell is narrower than the editor needs)
    auto *editor = qobject_cast<MinMaxIntEditor *>(table.editor());
    QVERIFY(editor);
    // Both rectangles are in viewport coordinates, so they can be compared directly. The test asks
    // for containment and not equality, since the editor may be wider than the cell.
    QVERIFY(editor->geometry().contains(table.table->visualRect(index)));

    typeText(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeText(QStringLiteral("4"));
    QVERIFY(table.press(Qt::Key_Enter));
    QCOMPARE(blockOf(item).intRange.lowInt, 3);
    QCOMPARE(blockOf(item).intRange.highInt, 4);
    QCOMPARE(blockOf(item).isSet, 1);
}

void tst_Editing::accessibleNames_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("byPrompt");
    // Empty for the rows whose editor is a single widget; the test then stops after the editor's
    // own name and skips the checks of the two boxes.
    QTest::addColumn<QString>("boxPrefix");

    QTest::newRow("condition text") << false << int(Text) << false << QString();
    QTest::newRow("condition option") << false << int(Option) << false << QString();
    QTest::newRow("condition integer range") << false << int(Integer) << false << "spinBox_";
    QTest::newRow("condition float range") << false << int(Float) << false << "doubleSpinBox_";
    QTest::newRow("condition range by prompt") << false << int(Integer) << true << "spinBox_";
    QTest::newRow("value text") << true << int(Text) << false << QString();
    QTest::newRow("value option") << true << int(Option) << false << QString();
    QTest::newRow("value integer") << true << int(Integer) << false << QString();
    QTest::newRow("value float by prompt") << true << int(Float) << true << QString();
}

void tst_Editing::accessibleNames()
{
    QFETCH(bool, feature);
    QFETCH(int, type);
    QFETCH(bool, byPrompt);
    QFETCH(QString, boxPrefix);

    EditingTable table;
    AttributeDefinition *attribute = record(type);
    // The item is made here and not by placeRow(), because the choice between prompt and name is
    // set before the attribute is handed over. The casts give both branches of the expression one
    // type.
    KastAttrLWI *item = feature ? static_cast<KastAttrLWI *>(new FeatureAttrLWI)
                                : static_cast<KastAttrLWI *>(new AttrFilterLWI);
    item->setDisplayPrompt(byPrompt);
    item->setKastAttribute(attributeOf(attribute));
    table.table->setItem(0, 0, item->clone());
    table.table->setItem(0, 1, item);
    QVERIFY(table.show());

    // the editor is named as the row's Name column shows the attribute
    const QString label = byPrompt ? QStringLiteral("Att Prompt") : QStringLiteral("att_name");
    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    QCOMPARE(editor->accessibleName(), label);
    if (boxPrefix.isEmpty())
        return;

    // each bound's label is its box's buddy, and the box is named for the attribute and bound
    for (const QString &bound : {QStringLiteral("From"), QStringLiteral("To")}) {
        auto *box = editor->findChild<QAbstractSpinBox *>(boxPrefix + bound);
        auto *boundLabel = editor->findChild<QLabel *>(QStringLiteral("label_") + bound);
        QVERIFY(box && boundLabel);
        // The buddy link ties each label to its box, and it is also what lets Qt report the label
        // as a relation of the box, checked further down.
        QCOMPARE(boundLabel->buddy(), box);
        QAccessibleInterface *boxInterface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(boxInterface);
        QCOMPARE(boxInterface->role(), QAccessible::SpinBox);
        // With the name shown this gives "att_name, From" and "att_name, To", and with the prompt
        // "Att Prompt, From", so a screen reader tells the two boxes apart.
        QCOMPARE(boxInterface->text(QAccessible::Name), label + QStringLiteral(", ") + bound);
        const auto labelled = boxInterface->relations(QAccessible::Label);
        // Looks for the bound's label among all reported relations and does not compare the first
        // one, so other relations may be present too.
        QVERIFY(std::any_of(labelled.cbegin(), labelled.cend(), [boundLabel](const auto &relation) {
            return relation.first->object() == boundLabel;
        }));
    }
    QVERIFY(table.press(Qt::Key_Escape));
}

// ---- values survive editing -------------------------------------------------------------

namespace {

// Ends the edit in the focused editor by Enter, Tab or the focus leaving the table's cell.
bool commitBy(EditingTable &table, const QString &how)
{
    QWidget *editor = table.editor();
    if (how == QLatin1String("tab")) {
        // in a range editor Tab first moves from the From box to the To box
        const QList<QAbstractSpinBox *> boxes =
            editor ? editor->findChildren<QAbstractSpinBox *>() : QList<QAbstractSpinBox *>();
        // The second box found is the To box. If the focus is still in From, one Tab is spent on
        // reaching To; a test that has already moved there skips this, so that the next Tab is the
        // one that commits.
        if (boxes.size() == 2 && QApplication::focusWidget() != boxes.at(1))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab commits and moves on, which in a one-row table opens the row's editor again
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Waits for a different editor, or none, since Tab may have opened another one on the row.
        // Escape then closes that one without touching the value just committed.
        if (!QTest::qWaitFor([&] { return table.editor() != editor; }))
            return false;
        return !table.editor() || table.press(Qt::Key_Escape);
    }
    if (how == QLatin1String("focus")) {
        table.elsewhere->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([&] { return !table.editor(); });
    }
    return table.press(Qt::Key_Enter);
}

// The floating spin box that has the focus, or null.
QDoubleSpinBox *focusedFloatBox()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *box = qobject_cast<QDoubleSpinBox *>(widget))
            return box;
    }
    return nullptr;
}

} // namespace

void tst_Editing::noChangeCommit_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QVariant>("value"); // a feature value, or a condition's bounds, text or option
    QTest::addColumn<QString>("commit");

    const struct
    {
        const char *row;
        int floatUnits;
        int displayUnits;
        QVariant value;
    } floats[] = {
        {"0.5 mil shown in inch", Mil, Inch, QVariant(0.5f)},
        {"0.5 mil shown in mm", Mil, Millimetre, QVariant(0.5f)},
        {"0.05 mm shown in inch", Millimetre, Inch, QVariant(0.05f)},
        {"0.05 mm shown in mil", Millimetre, Mil, QVariant(0.05f)},
        {"0.003 inch shown in mm", Inch, Millimetre, QVariant(0.003f)},
        {"0.003 inch shown in micron", Inch, Micron, QVariant(0.003f)},
        {"1e-6 without units", NoUnits, NoUnits, QVariant(1e-6f)},
        {"1e-6 micron in own units", Micron, NoUnits, QVariant(1e-6f)},
        {"12345.678 mm shown in mil", Millimetre, Mil, QVariant(12345.678f)},
        {"negative micron shown in mm", Micron, Millimetre, QVariant(-2.5f)},
        {"negative inch shown in mil", Inch, Mil, QVariant(-0.0123f)},
        {"double in own units", Millimetre, NoUnits, QVariant(2.54)},
        {"double of many digits", NoUnits, NoUnits, QVariant(0.1234567890123)},
        {"beyond the range", Millimetre, Inch, QVariant(5e6f)},
    };
    for (const auto &row : floats) {
        for (const char *how : {"enter", "tab", "focus"}) {
            QTest::addRow("feature float, %s, %s", row.row, how)
                << false << int(Float) << row.floatUnits << row.displayUnits << row.value << how;
        }
    }
    for (const char *how : {"enter", "tab", "focus"}) {
        QTest::addRow("feature integer beyond the range, %s", how)
            << false << int(Integer) << -1 << -1 << QVariant(500) << how;
        QTest::addRow("filter integer range beyond the record's, %s", how)
            << true << int(Integer) << -1 << -1 << QVariant(QPoint(-500, 500)) << how;
        QTest::addRow("filter float range beyond the record's, %s", how)
            << true << int(Float) << int(Millimetre) << -1 << QVariant(QPointF(-5e6, 5e6)) << how;
    }
    QTest::newRow("feature integer, tab")
        << false << int(Integer) << -1 << -1 << QVariant(-42) << "tab";
    QTest::newRow("feature text") << false << int(Text) << -1 << -1
                                  << QVariant(QStringLiteral(" padded ")) << "enter";
    QTest::newRow("feature option with blanks")
        << false << int(Option) << -1 << -1 << QVariant(QStringLiteral("  blue ")) << "focus";
    QTest::newRow("feature option of no label")
        << false << int(Option) << -1 << -1 << QVariant(QStringLiteral("purple")) << "enter";

    QTest::newRow("filter float range in inch")
        << true << int(Float) << int(Inch) << -1 << QVariant(QPointF(0.0005, 0.1)) << "enter";
    QTest::newRow("filter float range, focus")
        << true << int(Float) << int(Mil) << -1 << QVariant(QPointF(-0.05, 12345.678)) << "focus";
    QTest::newRow("filter float range beyond the record's")
        << true << int(Float) << int(Millimetre) << -1 << QVariant(QPointF(-5e6, 1e300)) << "enter";
    QTest::newRow("filter integer range beyond the record's")
        << true << int(Integer) << -1 << -1 << QVariant(QPoint(-500, 500)) << "enter";
    QTest::newRow("filter text") << true << int(Text) << -1 << -1
                                 << QVariant(QStringLiteral("keep")) << "tab";
    QTest::newRow("filter option") << true << int(Option) << -1 << -1 << QVariant(2) << "enter";
}

// Opens an editor, changes nothing and commits. The row must hold exactly what it held: the same
// bytes in a condition, the same value in a feature row.
void tst_Editing::noChangeCommit()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(QVariant, value);
    QFETCH(QString, commit);

    Kast::AttributeSpec attribute = described(type);
    attribute.floatUnits = floatUnits;
    // Widened so that 12345.678 and the other ordinary values are inside; just the rows that say
    // so in their names lie beyond it.
    attribute.minFloat = -1e6;
    attribute.maxFloat = 1e6;
    AttributeDefinition *definition = Kast::addAttribute(attribute);
    EditingTable table;
    KastAttrLWI *item = nullptr;
    QByteArray before;
    if (filter) {
        item = table.placeRow<AttrFilterLWI>(definition, displayUnits);
        FilterCondition &condition = blockOf(item);
        // Marks the condition as set by hand and writes the one member of the row's type; the
        // bytes are taken after that, so they describe the condition the editor opens on.
        condition.isSet = 1;
        if (type == Float)
            condition.floatRange = {value.toPointF().x(), value.toPointF().y()};
        else if (type == Integer)
            condition.intRange = {value.toPoint().x(), value.toPoint().y()};
        else if (type == Text)
            setConditionText(condition, value.toString());
        else
            condition.optionIndex = value.toInt();
        before = blockBytes(condition);
    } else {
        item = table.placeRow<FeatureAttrLWI>(definition, displayUnits);
        item->setAttrValue(value);
    }
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    QVERIFY(commitBy(table, commit));
    if (filter) {
        QCOMPARE(blockBytes(blockOf(item)), before);
    } else {
        QVERIFY2(sameValue(item->attrValue(), value), qPrintable(item->valueAsString()));
    }
}

void tst_Editing::floatEditorDecimals_data()
{
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");

    // 3 decimals where they keep the float, more where it needs them
    QTest::newRow("2.5") << int(NoUnits) << -1 << QVariant(2.5f) << 3 << "2.500";
    QTest::newRow("0.05 mm") << int(Millimetre) << -1 << QVariant(0.05f) << 3 << "0.050 mm";
    // 0.5 mil is 0.0005 inch or 0.0127 mm; four decimals show either in full, where three would
    // round it.
    QTest::newRow("0.5 mil in inch")
        << int(Mil) << int(Inch) << QVariant(0.5f) << 4 << "0.0005 inch";
    QTest::newRow("0.5 mil in mm")
        << int(Mil) << int(Millimetre) << QVariant(0.5f) << 4 << "0.0127 mm";
    QTest::newRow("1e-6") << int(NoUnits) << -1 << QVariant(1e-6f) << 6 << "0.000001";
    QTest::newRow("negative, below Qt's range")
        << int(Mil) << -1 << QVariant(-42.5f) << 3 << "-42.500 mil";
}

// Checks the decimals in both editors: first a feature value, possibly converted into other units,
// then a filter range whose bounds need different numbers of decimals.
void tst_Editing::floatEditorDecimals()
{
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(QVariant, value);
    QFETCH(int, decimals);
    QFETCH(QString, shown);

    AttributeDefinition *definition = floatRecord(floatUnits);
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(definition, displayUnits);
    item->setAttrValue(value);
    QVERIFY(table.show());

    auto *box = qobject_cast<QDoubleSpinBox *>(table.openEditor());
    QVERIFY(box);
    QCOMPARE(box->decimals(), decimals);
    QCOMPARE(box->text(), shown);
    // the cell writes the number as the editor shows it
    QCOMPARE(item->valueAsString().section(QLatin1Char(' '), 0, 0), box->cleanText());
    QVERIFY(table.press(Qt::Key_Escape));

    // a filter range opens each bound with the decimals it needs
    auto *filterRow = table.placeRow<AttrFilterLWI>(definition);
    FilterCondition &condition = blockOf(filterRow);
    condition.isSet = 1;
    // The two boxes choose their decimals independently: -42.5 is shown with three and 0.0005 with
    // four, inside the same editor.
    condition.floatRange = {-42.5, 0.0005};
    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    auto *from = editor->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_From"));
    auto *to = editor->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_To"));
    QVERIFY(from && to);
    QCOMPARE(from->decimals(), 3);
    QCOMPARE(from->cleanText(), QStringLiteral("-42.500"));
    QCOMPARE(to->decimals(), 4);
    QCOMPARE(to->cleanText(), QStringLiteral("0.0005"));
    QVERIFY(table.press(Qt::Key_Escape));
}

void tst_Editing::unitsSuffix_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("feature, own units") << false << int(Mil) << -1 << " mil";
    QTest::newRow("feature, shown in mm") << false << int(Inch) << int(Millimetre) << " mm";
    QTest::newRow("feature, shown in its own units")
        << false << int(Micron) << int(Micron) << " micron";
    QTest::newRow("feature, no units") << false << int(NoUnits) << -1 << "";
    // Display units have nothing to convert for a number without units, so no suffix may suggest
    // otherwise.
    QTest::newRow("feature, no units, display units mm")
        << false << int(NoUnits) << int(Millimetre) << "";
    // a condition is edited in the attribute's own units whatever the row shows
    QTest::newRow("filter, inch") << true << int(Inch) << -1 << " inch";
    QTest::newRow("filter, inch, display units mm")
        << true << int(Inch) << int(Millimetre) << " inch";
    QTest::newRow("filter, no units") << true << int(NoUnits) << -1 << "";
}

void tst_Editing::unitsSuffix()
{
    QFETCH(bool, filter);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(QString, suffix);

    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, floatRecord(floatUnits, 2.5f), displayUnits);
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    // A range editor contains its two boxes, while the editor of a feature value is itself the box
    // and is not among its own children, so it is added by hand below.
    QList<QDoubleSpinBox *> boxes = editor->findChildren<QDoubleSpinBox *>();
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor))
        boxes << box;
    QCOMPARE(boxes.size(), filter ? 2 : 1);
    for (QDoubleSpinBox *box : boxes) {
        QCOMPARE(box->suffix(), suffix);
        QVERIFY(box->text().endsWith(suffix));
        // The exception for an empty suffix is needed because every text ends with the empty
        // string.
        QVERIFY(!box->cleanText().endsWith(suffix) || suffix.isEmpty());
    }

    // the suffix never reaches the value
    typeText(QStringLiteral("1.5"));
    QVERIFY(table.press(Qt::Key_Enter));
    if (filter) {
        QCOMPARE(blockOf(item).floatRange.lowFloat, 1.5);
    } else {
        QCOMPARE(item->valueAsString().section(QLatin1Char(' '), 0, 0), QStringLiteral("1.500"));
    }
}

void tst_Editing::typedUnits_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>(
        "stored"); // in the attribute's own units; the value kept when not accepted
    QTest::addColumn<QString>("commit");

    // The same number as the default given to floatRecord() in the test; a refused text must leave
    // a feature row on it.
    const double opened = 2.5;
    // a value in mil typed in mm: 0.1 mm is 3.937... mil, kept as converted, not as 3.937
    const double mmInMil = double(float(double(0.1f) * 10000.0 / 254.0));
    QTest::newRow("mm into mil") << false << int(Mil) << -1 << "0.1 mm" << true << mmInMil
                                 << "enter";
    QTest::newRow("mm into mil, no blank")
        << false << int(Mil) << -1 << "0.1mm" << true << mmInMil << "enter";
    QTest::newRow("upper case") << false << int(Mil) << -1 << "0.1 MM" << true << mmInMil
                                << "enter";
    QTest::newRow("its own word") << false << int(Mil) << -1 << "4 mil" << true << 4.0 << "enter";
    QTest::newRow("inch into mil")
        << false << int(Mil) << -1 << "0.0005 in" << true << 0.5 << "enter";
    // shown in mil, kept in inch: the typed mm are converted into the box's mil, then back
    QTest::newRow("mm into inch shown in mil")
        << false << int(Inch) << int(Mil) << "2.54 mm" << true
        << double(float(double(float(2.54f * 10000.0 / 254.0)) * 254.0 / 254000.0)) << "enter";
    QTest::newRow("unknown word") << false << int(Mil) << -1 << "0.1 furlong" << false << opened
                                  << "enter";
    QTest::newRow("a word with no units")
        << false << int(NoUnits) << -1 << "0.1 mm" << false << opened << "enter";
    QTest::newRow("word alone") << false << int(Mil) << -1 << "mm" << false << opened << "enter";
    // what is typed counts when the focus leaves or Tab moves on, too
    QTest::newRow("mm into mil, focus leaving")
        << false << int(Mil) << -1 << "0.1 mm" << true << mmInMil << "focus";
    QTest::newRow("mm into mil, tab")
        << false << int(Mil) << -1 << "0.1 mm" << true << mmInMil << "tab";
    QTest::newRow("unknown word, focus leaving")
        << false << int(Mil) << -1 << "0.1 furlong" << false << opened << "focus";
    QTest::newRow("filter, mm into inch")
        << true << int(Inch) << -1 << "2.54 mm" << true << double(0.1f) << "enter";
    // Refused, so the low bound stays where a fresh condition has it, at the attribute's minimum
    // of -100.
    QTest::newRow("filter, unknown word")
        << true << int(Inch) << -1 << "2.54 feet" << false << -100.0 << "enter";
}

// Types a number followed by a units word. An accepted one is stored converted; a refused one
// leaves the row as it was, whether by Escape after a refused key or by the focus leaving.
void tst_Editing::typedUnits()
{
    QFETCH(bool, filter);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    QFETCH(QString, commit);

    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, floatRecord(floatUnits, 2.5f), displayUnits);
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    auto *box = focusedFloatBox();
    QVERIFY(box);
    typeText(typed);
    // a text that is not read is shown as one in progress, never as another number
    QCOMPARE(box->hasAcceptableInput(), accepted);
    // A focus change closes the editor even when the text is refused, so that case goes through
    // commitBy() with the accepted ones and differs only in the value expected.
    if (!accepted && commit != QLatin1String("focus")) {
        // a refused text keeps the editor open, as typed, until Escape
        QVERIFY(table.pressRefused(commit == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Enter));
        // Compares the start alone, because the box adds its own units after the typed text, as in
        // "0.1 furlong mil".
        QCOMPARE(box->text().left(typed.size()), typed);
        QVERIFY(table.press(Qt::Key_Escape));
    } else {
        QVERIFY(commitBy(table, commit));
    }

    if (filter) {
        QCOMPARE(blockOf(item).floatRange.lowFloat, stored);
        return;
    }
    QCOMPARE(item->attrValue().toDouble(), stored);
}

void tst_Editing::decimalComma_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("filter");

    QTest::newRow("German, value") << QLocale(QLocale::German, QLocale::Germany) << false;
    QTest::newRow("German, range") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("C, value") << QLocale::c() << false;
    QTest::newRow("C, range") << QLocale::c() << true;
}

// Runs under the German and the C locale and expects the same of both: numbers are shown with a
// point, and a typed comma is read as the decimal separator.
void tst_Editing::decimalComma()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, filter);

    // Set before the table and the editor are created, because a widget takes the default locale
    // when it is made.
    QLocale::setDefault(locale);
    Kast::AttributeSpec attribute = described(Float);
    attribute.floatDefault = 1234.5f;
    attribute.minFloat = -1e4;
    attribute.maxFloat = 1e4;
    AttributeDefinition *definition = Kast::addAttribute(attribute);
    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, definition);
    if (filter) {
        blockOf(item).isSet = 1;
        blockOf(item).floatRange = {1234.5, 1234.5};
    }
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    auto *box = focusedFloatBox();
    QVERIFY(box);
    // the number reads as the cell writes it, with a point and no group separator
    QCOMPARE(box->text(), QStringLiteral("1234.500"));
    // -2.25 has an exact binary form, so the comparison at the end needs no allowance for float
    // rounding.
    typeText(QStringLiteral("-2,25"));
    QVERIFY(box->hasAcceptableInput());
    QVERIFY(table.press(Qt::Key_Enter));
    QLocale::setDefault(QLocale::c());

    if (filter)
        QCOMPARE(blockOf(item).floatRange.lowFloat, -2.25);
    else
        QCOMPARE(item->attrValue().toDouble(), -2.25);
}

namespace {

// Everything an editor shows and bounds, to compare one fill with two.
QStringList editorContents(QWidget *editor)
{
    QStringList contents;
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        contents << edit->text();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        for (int i = 0; i < box->count(); ++i)
            contents << box->itemText(i);
        contents << QString::number(box->currentIndex()) << box->currentText();
    }
    QList<QAbstractSpinBox *> boxes = editor->findChildren<QAbstractSpinBox *>();
    if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
        boxes.prepend(box);
    for (QAbstractSpinBox *box : boxes) {
        // Read as properties so that integer and floating boxes share the line. An integer box has
        // no decimals property and gives an empty string there, which is the same for each fill.
        contents << box->text() << box->property("minimum").toString()
                 << box->property("maximum").toString() << box->property("value").toString()
                 << box->property("decimals").toString();
    }
    return contents;
}

} // namespace

void tst_Editing::editorDataTwice_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("textChoices");
    // Left invalid for filter rows, whose starting condition comes from presetCondition().
    QTest::addColumn<QVariant>("value");

    QTest::newRow("filter text") << true << int(Text) << false << QVariant();
    QTest::newRow("filter option") << true << int(Option) << false << QVariant();
    QTest::newRow("filter integer range") << true << int(Integer) << false << QVariant();
    QTest::newRow("filter float range") << true << int(Float) << false << QVariant();
    QTest::newRow("feature text") << false << int(Text) << false << QVariant(QStringLiteral("old"));
    QTest::newRow("feature text choices")
        << false << int(Text) << true << QVariant(QStringLiteral("beta"));
    QTest::newRow("feature option")
        << false << int(Option) << false << QVariant(QStringLiteral("blue"));
    QTest::newRow("feature integer") << false << int(Integer) << false << QVariant(-42);
    QTest::newRow("feature float") << false << int(Float) << false << QVariant(-0.0005f);
}

// Fills an open editor again and expects no visible difference, then commits and expects the value
// untouched. A fill that appended to a combo box would double its entries, and one that counted as
// the user's change would rewrite the value.
void tst_Editing::editorDataTwice()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(bool, textChoices);
    QFETCH(QVariant, value);

    Kast::AttributeSpec attribute = described(type);
    // Kept in inches and, for feature rows, shown in millimetres, so that each fill converts.
    // -0.0005 inch appears as -0.0127 mm and must still come back as the very same float.
    attribute.floatUnits = Inch;
    if (textChoices) {
        attribute.textChoices = QStringList{QStringLiteral("alpha"), QStringLiteral("beta")};
        attribute.offerTextChoices = 1;
    }
    AttributeDefinition *definition = Kast::addAttribute(attribute);
    EditingTable table;
    KastAttrLWI *item = nullptr;
    QByteArray before;
    if (filter) {
        item = table.placeRow<AttrFilterLWI>(definition);
        presetCondition(blockOf(item), *definition);
        before = blockBytes(blockOf(item));
    } else {
        item = table.placeRow<FeatureAttrLWI>(definition, Millimetre);
        item->setAttrValue(value);
    }
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    const QStringList once = editorContents(editor);
    QVERIFY(!once.isEmpty());
    // as Qt does when the edited cell's data changes while its editor is open
    table.delegate.setEditorData(editor, table.index());
    table.delegate.setEditorData(editor, table.index());
    QCOMPARE(editorContents(editor), once);

    QVERIFY(table.press(Qt::Key_Enter));
    if (filter)
        QCOMPARE(blockBytes(blockOf(item)), before);
    else
        QVERIFY(sameValue(item->attrValue(), value));
}

void tst_Editing::longText_data()
{
    QTest::addColumn<bool>("textChoices");
    QTest::addColumn<bool>("chooseSuggestion");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("append");

    // 1 << 20 is 1048576 characters, far beyond the 32767 that a QLineEdit takes by default, so an
    // editor left at that limit would cut the text.
    QTest::newRow("line edit") << false << false << (1 << 20) << false;
    QTest::newRow("choices, the value") << true << false << (1 << 20) << false;
    QTest::newRow("choices, a long suggestion") << true << true << (1 << 20) << false;
    // an edit of a long text keeps the whole text with the change
    QTest::newRow("line edit, appended to") << false << false << 1504 << true;
    QTest::newRow("choices, the value appended to") << true << false << 1504 << true;
}

void tst_Editing::longText()
{
    QFETCH(bool, textChoices);
    QFETCH(bool, chooseSuggestion);
    QFETCH(int, length);
    QFETCH(bool, append);

    const QString big(length, QLatin1Char('a'));
    // Made of another letter than the value, so that a mix-up of the two shows in the result
    // although both have the same length.
    const QString suggestion = QString(length, QLatin1Char('b'));
    Kast::AttributeSpec attribute = described(Text);
    attribute.textDefault = big;
    if (textChoices) {
        attribute.textChoices = QStringList{suggestion};
        attribute.offerTextChoices = 1;
    }
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute));
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // the list shows the start of each text, as the cells do; the line holds the value
        QCOMPARE(box->count(), 2);
        // The entry is cut after 1000 characters and ends in U+2026, the ellipsis. It is therefore
        // unusable as the value, and the line edit has to be filled from the full text.
        QCOMPARE(box->itemText(0), big.left(1000) + QChar(0x2026));
        QCOMPARE(box->itemText(1), suggestion.left(1000) + QChar(0x2026));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->lineEdit()->text(), big);
        // Picks the entry whose list text is cut; the commit must store the full suggestion behind
        // it.
        if (chooseSuggestion)
            box->setCurrentIndex(1);
    } else {
        // the line holds the whole value
        auto *edit = qobject_cast<QLineEdit *>(editor);
        QVERIFY(edit);
        QCOMPARE(edit->text(), big);
    }
    const QString more = append ? QStringLiteral(" more") : QString();
    if (append) {
        // End drops the selection and puts the cursor behind the last character, so the keys that
        // follow append instead of replacing the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), more);
    }
    QVERIFY(table.press(Qt::Key_Enter));
    // the value itself is never cut
    QCOMPARE(item->attrValue().toString(), (chooseSuggestion ? suggestion : big) + more);
}

// ---- what is typed is what is stored ------------------------------------------------------

namespace {

// The float nearest to a decimal text, rounded once.
float floatOf(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    float value = 0.0f;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

// A bare number typed in display units, converted once into the attribute's, as the units
// library does it for an edited value.
float fromDisplayUnits(float value, int attrUnits, int displayUnits)
{
    // Passed by address, so the first call may settle which units the number counts as being in;
    // the second call then converts the value with that result. The order of the two cannot be
    // changed.
    int editUnits = attrUnits;
    pim__norb_units_convert(0, &editUnits, displayUnits);
    pim__norb_units_convert_f(&value, attrUnits, editUnits);
    return value;
}

// The attribute's value in other units, converted once.
float inUnits(double value, int fromUnits, int toUnits)
{
    // The value is rounded to a float before the conversion, so the result carries the rounding a
    // float attribute value has. This goes from the attribute's units to others, the opposite way
    // to fromDisplayUnits().
    auto converted = float(value);
    pim__norb_units_convert_2(&converted, fromUnits, toUnits);
    return converted;
}

// The word of a units code.
QString wordOf(int units)
{
    return QString::fromUtf8(pim__norb_cur_units_str(units, units));
}

// The text and focus of a number box, and what a refusal showed at it.
struct BoxState
{
    QString text;
    QString description;
};

// Copies both texts out of the box, so what it returns stays valid after the editor has closed;
// the box itself must still exist when it is called.
BoxState stateOf(QAbstractSpinBox *box)
{
    return {box->text(), box->accessibleDescription()};
}

// Indexed by the Units codes 0 to 3. There is no entry for -1, so callers test for a negative code
// before they index.
const char *const UnitsNames[] = {"inch", "mm", "mil", "micron"};

} // namespace

void tst_Editing::exactRange_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("toBound"); // a filter row's To box, else its From box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: refused

    // An invalid QVariant in the last column marks a row whose text must be refused; the test
    // branches on isValid().
    const QVariant refused;
    // beyond a maximum of 7 mil by less than the 3 decimals shown in mm
    QTest::newRow("0.178 mm above 7 mil")
        << false << int(Mil) << int(Millimetre) << 0.0 << 7.0 << false << "0.178" << refused;
    QTest::newRow("8 mil, the maximum, by its word")
        << false << int(Mil) << int(Millimetre) << 0.0 << 8.0 << false << "8 mil" << QVariant(8.0f);
    // 8 mil is 0.2032 mm, so the maximum typed in the units shown has to convert back to exactly 8
    // and be let through.
    QTest::newRow("0.2032 mm, the maximum of 8 mil") << false << int(Mil) << int(Millimetre) << 0.0
                                                     << 8.0 << false << "0.2032" << QVariant(8.0f);
    // Just below 8 the floats are about 0.00000048 apart, so 7.9999995 reads as the last float
    // before 8. It is inside the range and must not be rounded up to 8.
    QTest::newRow("one float step inside 8 mil")
        << false << int(Mil) << int(Millimetre) << 0.0 << 8.0 << false << "7.9999995 mil"
        << QVariant(std::nextafter(8.0f, 0.0f));
    // Above 8 the spacing doubles to about 0.00000095, so 8.000001 reads as the next float after
    // the maximum. Even that single step is refused.
    QTest::newRow("one float step beyond 8 mil")
        << false << int(Mil) << int(Millimetre) << 0.0 << 8.0 << false << "8.000001 mil" << refused;
    // without units the range is held as the record's doubles
    QTest::newRow("1.235 above 1.2346")
        << false << int(NoUnits) << -1 << 0.0 << 1.2346 << false << "1.235" << refused;
    QTest::newRow("1.2346, the maximum")
        << false << int(NoUnits) << -1 << 0.0 << 1.2346 << false << "1.2346" << QVariant(1.2346);
    QTest::newRow("0 below 0.0004")
        << false << int(NoUnits) << -1 << 0.0004 << 1.0 << false << "0" << refused;
    QTest::newRow("0.0004, the minimum")
        << false << int(NoUnits) << -1 << 0.0004 << 1.0 << false << "0.0004" << QVariant(0.0004);
    QTest::newRow("1.2344, the maximum")
        << false << int(NoUnits) << -1 << 0.0 << 1.2344 << false << "1.2344" << QVariant(1.2344);
    // a filter range holds its bounds as floats
    QTest::newRow("filter To 1.235 above 1.2346")
        << true << int(NoUnits) << -1 << 0.0 << 1.2346 << true << "1.235" << refused;
    QTest::newRow("filter To 1.2346") << true << int(NoUnits) << -1 << 0.0 << 1.2346 << true
                                      << "1.2346" << QVariant(double(1.2346f));
    QTest::newRow("filter To 1.2344") << true << int(NoUnits) << -1 << 0.0 << 1.2344 << true
                                      << "1.2344" << QVariant(double(1.2344f));
    QTest::newRow("filter From 0 below 0.0004")
        << true << int(NoUnits) << -1 << 0.0004 << 1.0 << false << "0" << refused;
    QTest::newRow("filter From 0.0004") << true << int(NoUnits) << -1 << 0.0004 << 1.0 << false
                                        << "0.0004" << QVariant(double(0.0004f));
    // 0.1 mm is about 3.94 mil, above the maximum of 3, although the typed number alone looks
    // small enough.
    QTest::newRow("filter From 0.1 mm into mil")
        << true << int(Mil) << -1 << 0.0 << 3.0 << false << "0.1 mm" << refused;
    QTest::newRow("filter To 3 mil")
        << true << int(Mil) << -1 << 0.0 << 3.0 << true << "3 mil" << QVariant(3.0);
    // bounds beyond the float range are the largest floats, and every value is finite
    QTest::newRow("2e38 inch within FLT_MAX, shown in mm")
        << false << int(Inch) << int(Millimetre) << -double(FLT_MAX) << double(FLT_MAX) << false
        << "2e38 inch" << QVariant(2e38f);
    // 3e38 mm is about 1.2e37 inch, well inside the range. In the row before, 2e38 inch would be
    // about 5e39 mm, which no float can hold, and it is accepted all the same because it is typed
    // in the attribute's own units.
    QTest::newRow("3e38 mm within FLT_MAX inch")
        << false << int(Inch) << int(Millimetre) << -double(FLT_MAX) << double(FLT_MAX) << false
        << "3e38" << QVariant(fromDisplayUnits(3e38f, Inch, Millimetre));
    // The largest float is about 3.4e38, so 1e39 cannot be stored in a float attribute whatever
    // its range says.
    QTest::newRow("1e39 inch beyond every float")
        << false << int(Inch) << int(Millimetre) << -double(FLT_MAX) << double(FLT_MAX) << false
        << "1e39 inch" << refused;
    QTest::newRow("-1e39 mm beyond every float")
        << false << int(Inch) << int(Millimetre) << -double(FLT_MAX) << double(FLT_MAX) << false
        << "-1e39" << refused;
}

// Types one number against a range and expects either the exact stored value or a refusal with a
// reason and an unchanged row. The boundary is tested on the value itself, not on the rounded
// number the box shows.
void tst_Editing::exactRange()
{
    QFETCH(bool, filter);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, toBound);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);

    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    // the editor opens away from the ends, so that typing one is a change
    const double middle = minimum / 2 + maximum / 2;
    attribute.floatDefault = float(middle);
    attribute.minFloat = minimum;
    attribute.maxFloat = maximum;
    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, Kast::addAttribute(attribute), displayUnits);
    if (filter)
        blockOf(item).floatRange = {middle, middle};
    const QVariant before = item->attrValue();
    const QByteArray blockBefore = filter ? blockBytes(blockOf(item)) : QByteArray();
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    // no bound is beyond the largest float
    QList<QDoubleSpinBox *> boxes = editor->findChildren<QDoubleSpinBox *>();
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor))
        boxes << box;
    for (QDoubleSpinBox *box : boxes)
        QVERIFY(std::isfinite(box->minimum()) && std::isfinite(box->maximum()));
    // The editor opens in the From box, so one Tab is enough to reach To, whose untouched
    // neighbour keeps a valid number.
    if (toBound)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QDoubleSpinBox *box = focusedFloatBox();
    QVERIFY(box);
    typeText(typed);
    if (!stored.isValid()) {
        QVERIFY(table.pressRefused(Qt::Key_Enter));
        // The wording is left to refusal(); here it is enough that the box gives some reason.
        QVERIFY(!box->accessibleDescription().isEmpty());
        QVERIFY(table.press(Qt::Key_Escape));
        if (filter)
            QCOMPARE(blockBytes(blockOf(item)), blockBefore);
        else
            QVERIFY(sameValue(item->attrValue(), before));
        return;
    }
    QVERIFY(table.press(Qt::Key_Enter));
    if (!filter) {
        // On a failure the stored number is printed with 17 significant digits, enough to tell any
        // two doubles apart.
        QVERIFY2(sameValue(item->attrValue(), stored),
                 qPrintable(QString::number(item->attrValue().toDouble(), 'g', 17)));
        return;
    }
    const FloatRange &range = blockOf(item).floatRange;
    QCOMPARE(toBound ? range.highFloat : range.lowFloat, stored.toDouble());
}

void tst_Editing::rangeEndsInEveryUnits_data()
{
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("maximum");

    // Four attribute units, five ways to show them with -1 for their own, three sizes and both
    // ends make 120 rows.
    for (int attr = Inch; attr <= Micron; ++attr) {
        for (int display = -1; display <= Micron; ++display) {
            for (const double end : {0.003, 7.0, 1234.5}) {
                for (const bool maximum : {false, true}) {
                    QTest::addRow("%s shown in %s, %s %g", UnitsNames[attr],
                                  display < 0 ? "own units" : UnitsNames[display],
                                  maximum ? "maximum" : "minimum", end)
                        << attr << display << end << maximum;
                }
            }
        }
    }
}

// Each end of a range, typed as the editor shows it in the units shown and with the
// attribute's own units word, is taken and stored as that end exactly.
void tst_Editing::rangeEndsInEveryUnits()
{
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(double, end);
    QFETCH(bool, maximum);

    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    // For an end of 7 the maximum case has the range 3.5 to 7 and opens on 5.25, and the minimum
    // case has 7 to 14 and opens on 10.5. The end is thus a real limit and typing it is a change.
    attribute.minFloat = maximum ? end / 2 : end;
    attribute.maxFloat = maximum ? end : end * 2;
    // the editor opens inside the range, away from the end
    attribute.floatDefault = float(maximum ? end * 0.75 : end * 1.5);
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute), displayUnits);
    QVERIFY(table.show());
    // The stored type follows the display units: a double when the row shows the attribute's own,
    // a float when display units are given.
    const QVariant exact = displayUnits == -1 ? QVariant(end) : QVariant(float(end));

    const int shown = displayUnits == -1 ? floatUnits : displayUnits;
    // the end as the units shown write it: a double in the attribute's own units, else the
    // float it converts to
    const QString shownEnd = displayUnits == -1
        ? QString::number(end, 'g', QLocale::FloatingPointShortest)
        : QString::number(double(inUnits(end, floatUnits, shown)), 'g', 9);
    const QString ownWord = QLatin1Char(' ') + wordOf(floatUnits);
    // The first text is the end as converted into the units shown, the second the end itself with
    // its units word. Nine significant digits are enough to give a float back exactly.
    for (const QString &typed : {shownEnd, QString::number(end, 'g', 9) + ownWord}) {
        // Puts the row back inside the range before each text; otherwise the second would meet a
        // value that already is the end, and a commit that did nothing would pass.
        item->setAttrValue(attribute.floatDefault);
        QVERIFY(table.openEditor());
        typeText(typed);
        QVERIFY2(table.press(Qt::Key_Enter), qPrintable(typed));
        QVERIFY2(sameValue(item->attrValue(), exact),
                 qPrintable(typed + QStringLiteral(" stored ")
                            + QString::number(item->attrValue().toDouble(), 'g', 17)));
    }
}

void tst_Editing::ownUnitsTyped_data()
{
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");

    QTest::newRow("inch shown in mm") << int(Inch) << int(Millimetre);
    QTest::newRow("mil shown in mm") << int(Mil) << int(Millimetre);
    QTest::newRow("mm shown in micron") << int(Millimetre) << int(Micron);
}

// A number typed with the attribute's own units word is the float of that number, never
// a neighbour reached through the units shown.
void tst_Editing::ownUnitsTyped()
{
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);

    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    attribute.minFloat = -1e4;
    attribute.maxFloat = 1e4;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute), displayUnits);
    QVERIFY(table.show());
    QWidget *editor = table.openEditor();
    auto *edit = editor ? editor->findChild<QLineEdit *>() : nullptr;
    QVERIFY(edit);

    const QString word = QLatin1Char(' ') + wordOf(floatUnits);
    // The fixed seed gives the same numbers in each run, so a reported number can be tried again.
    QRandomGenerator random(19);
    int wrong = 0;
    QString firstWrong;
    for (int i = 0; i < 3000; ++i) {
        // One to four decimals, on numbers from -1000 up to 1000, which stay inside the range of
        // -10000 to 10000 set above.
        const int decimals = 1 + int(random.bounded(4));
        const QString number = QString::number(random.bounded(2000.0) - 1000.0, 'f', decimals);
        edit->setText(number + word);
        table.delegate.setModelData(editor, table.table->model(), table.index());
        if (!sameValue(item->attrValue(), QVariant(floatOf(number)))) {
            // Counts all mismatches but keeps the first number alone, so one message shows both
            // how widespread the trouble is and an example to start from.
            if (!wrong++)
                firstWrong = number;
        }
    }
    QVERIFY2(
        wrong == 0,
        qPrintable(QStringLiteral("%1 stored otherwise, first %2").arg(wrong).arg(firstWrong)));
    QVERIFY(table.press(Qt::Key_Escape));
}

void tst_Editing::lastDigitChange_data()
{
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");

    for (int attr = Inch; attr <= Micron; ++attr) {
        for (int display = -1; display <= Micron; ++display) {
            QTest::addRow("%s shown in %s", UnitsNames[attr],
                          display < 0 ? "own units" : UnitsNames[display])
                << attr << display;
        }
    }
}

// A value of many digits, shown as 12345.678 in the units shown, changed in its last digit:
// the change is taken, converted once.
void tst_Editing::lastDigitChange()
{
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);

    const int shownUnits = displayUnits == -1 ? floatUnits : displayUnits;
    const float shown = 12345.678f;
    // Works backwards from the number to be seen: the row is given the value that appears as
    // 12345.678 in the units shown.
    const float value =
        displayUnits == -1 ? shown : fromDisplayUnits(shown, floatUnits, displayUnits);
    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    // Wide enough for the largest conversion: 12345.678 inch kept in microns is about 313580000.
    attribute.minFloat = -1e12;
    attribute.maxFloat = 1e12;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute), displayUnits);
    item->setAttrValue(value);
    QVERIFY(table.show());

    auto *box = qobject_cast<QDoubleSpinBox *>(table.openEditor());
    QVERIFY(box);
    QString text = box->cleanText();
    // Checks the leading digits alone, since a converted float may need other or more final digits
    // than the number it started from.
    QVERIFY2(text.startsWith(QLatin1String("12345.6")), qPrintable(text));
    const QChar last = text.at(text.size() - 1);
    // Moves the last digit up by one, or from 9 down to 8, so that no carry changes the other
    // digits: a text ending in 678 becomes one ending in 679.
    text[text.size() - 1] = last == QLatin1Char('9') ? QLatin1Char('8') : QChar(last.unicode() + 1);
    // Floats near 12345 are about 0.001 apart, so a change in the last digit could in principle
    // land on the same float. This makes sure there is a change to detect.
    QVERIFY(floatOf(text) != floatOf(box->cleanText()));
    typeText(text);
    QVERIFY(table.press(Qt::Key_Enter));

    // Three cases: without display units the text is stored as a double; with the attribute's own
    // units given as display units it is stored as the float of the text; otherwise that float is
    // converted once.
    const QVariant expected = displayUnits == -1
        ? QVariant(text.toDouble())
        : QVariant(shownUnits == floatUnits
                       ? floatOf(text)
                       : fromDisplayUnits(floatOf(text), floatUnits, displayUnits));
    QVERIFY2(sameValue(item->attrValue(), expected),
             qPrintable(text + QStringLiteral(" stored ")
                        + QString::number(item->attrValue().toDouble(), 'g', 17)));
}

void tst_Editing::oneBoundEdited_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("editFrom");
    QTest::addColumn<bool>("editTo");
    QTest::addColumn<QString>("commit");

    for (const int type : {int(Integer), int(Float)}) {
        for (const char *how : {"enter", "tab", "focus"}) {
            const char *typeName = type == Integer ? "integer" : "float";
            QTest::addRow("%s, From only, %s", typeName, how) << type << true << false << how;
            QTest::addRow("%s, To only, %s", typeName, how) << type << false << true << how;
            QTest::addRow("%s, both, %s", typeName, how) << type << true << true << how;
        }
    }
}

// A bound typed anew changes; the other stays exactly as the row held it, beyond the
// attribute's range and the decimals shown included.
void tst_Editing::oneBoundEdited()
{
    QFETCH(int, type);
    QFETCH(bool, editFrom);
    QFETCH(bool, editTo);
    QFETCH(QString, commit);

    Kast::AttributeSpec attribute = described(type);
    attribute.maxFloat = 100.0;
    EditingTable table;
    auto *item = table.placeRow<AttrFilterLWI>(Kast::addAttribute(attribute));
    // A reference into the row's block, so it shows the result after the commit; before, further
    // down, is a copy of the whole condition as it was.
    FilterCondition &condition = blockOf(item);
    condition.isSet = 1;
    condition.intRange = {-5, 50};
    // Both numbers have more digits than three decimals or a float can carry, so the untouched one
    // stays equal only if it is left alone.
    if (type == Float)
        condition.floatRange = {-5.123456789, 50.000000001};
    const FilterCondition before = condition;
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    if (editFrom)
        typeText(QStringLiteral("7"));
    // Pressed in every case, edited or not, so the commit starts from the To box. commitBy() then
    // finds the focus there and needs a single Tab to leave the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (editTo)
        typeText(QStringLiteral("9"));
    QVERIFY(commitBy(table, commit));

    QCOMPARE(condition.isSet, 1);
    if (type == Integer) {
        QCOMPARE(condition.intRange.lowInt, editFrom ? 7 : before.intRange.lowInt);
        QCOMPARE(condition.intRange.highInt, editTo ? 9 : before.intRange.highInt);
    } else {
        QCOMPARE(condition.floatRange.lowFloat, editFrom ? 7.0 : before.floatRange.lowFloat);
        QCOMPARE(condition.floatRange.highFloat, editTo ? 9.0 : before.floatRange.highFloat);
    }
}

void tst_Editing::heldBeyondRange_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("held"); // a feature value, or a condition's From and To
    QTest::addColumn<int>("box");       // the box typed into: 0 the value or From, 1 To
    QTest::addColumn<QString>("shown"); // what the box opens on
    QTest::addColumn<QString>("typed"); // the range's end
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("commit");

    for (const char *how : {"enter", "tab", "focus"}) {
        QTest::addRow("feature integer above, %s", how)
            << false << int(Integer) << QVariant(500) << 0 << "500"
            << "100" << QVariant(100) << how;
        QTest::addRow("feature integer below, %s", how)
            << false << int(Integer) << QVariant(-500) << 0 << "-500"
            << "-100" << QVariant(-100) << how;
        QTest::addRow("feature integer far above, %s", how)
            << false << int(Integer) << QVariant(123456) << 0 << "123456"
            << "100" << QVariant(100) << how;
        QTest::addRow("feature float above, %s", how)
            << false << int(Float) << QVariant(500.0) << 0 << "500.000"
            << "100" << QVariant(100.0) << how;
        QTest::addRow("filter integer To above, %s", how)
            << true << int(Integer) << QVariant(QPoint(-500, 500)) << 1 << "500"
            << "100" << QVariant(QPoint(-500, 100)) << how;
        QTest::addRow("filter integer From below, %s", how)
            << true << int(Integer) << QVariant(QPoint(-500, 500)) << 0 << "-500"
            << "-100" << QVariant(QPoint(-100, 500)) << how;
        QTest::addRow("filter float To above, %s", how)
            << true << int(Float) << QVariant(QPointF(-500, 500)) << 1 << "500.000"
            << "100" << QVariant(QPointF(-500, 100)) << how;
    }
}

// A value or bound held beyond the attribute's range opens as it is held; typing the range's
// end stores that end, and the other bound stays as held.
void tst_Editing::heldBeyondRange()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(QVariant, held);
    QFETCH(int, box);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, commit);

    EditingTable table;
    KastAttrLWI *item = nullptr;
    if (filter) {
        item = table.placeRow<AttrFilterLWI>(record(type));
        FilterCondition &condition = blockOf(item);
        condition.isSet = 1;
        condition.intRange = {held.toPoint().x(), held.toPoint().y()};
        if (type == Float)
            condition.floatRange = {held.toPointF().x(), held.toPointF().y()};
    } else {
        item = table.placeRow<FeatureAttrLWI>(record(type));
        item->setAttrValue(held);
    }
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    if (box == 1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *focused = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
    if (!focused)
        focused = QApplication::focusWidget()->findChild<QAbstractSpinBox *>();
    QVERIFY(focused);
    QCOMPARE(focused->text(), shown);
    typeText(typed);
    QVERIFY(commitBy(table, commit));

    if (!filter) {
        QVERIFY2(sameValue(item->attrValue(), stored), qPrintable(item->valueAsString()));
        return;
    }
    const FilterCondition &condition = blockOf(item);
    if (type == Integer) {
        QCOMPARE(QPoint(condition.intRange.lowInt, condition.intRange.highInt), stored.toPoint());
    } else {
        QCOMPARE(condition.floatRange.lowFloat, stored.toPointF().x());
        QCOMPARE(condition.floatRange.highFloat, stored.toPointF().y());
    }
}

void tst_Editing::unitsChangeUnderEditor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    // The two rows tell the units apart: 50.8 read in mm is 2 inch, while reading it in the new
    // units would store 50.8.
    QTest::newRow("50.8 typed in mm") << "50.8" << QVariant(2.0f);
    QTest::newRow("unchanged") << QString() << QVariant(1.0f);
}

// Units never change under an open editor: it is read in the units it showed first.
void tst_Editing::unitsChangeUnderEditor()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);

    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = Inch;
    Kast::addAttribute(attribute);
    DialogWindow window(true);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    window.dialog->setDisplayUnits(Millimetre);
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    auto *box = qobject_cast<QDoubleSpinBox *>(window.openEditor(0));
    QVERIFY(box);
    QCOMPARE(box->suffix(), QStringLiteral(" mm"));
    if (!typed.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), typed);

    // The switch has to end the edit first, with the text read in mm, and then show the row in
    // inch. The close is waited for because it may take some turns of the event loop.
    window.dialog->setDisplayUnits(Inch);
    QTRY_VERIFY(!window.editor());
    // The item is fetched again by its attribute name instead of through the pointer taken before
    // the switch.
    QVERIFY(sameValue(window.chosenItem(QStringLiteral("att_name"))->attrValue(), stored));
}

void tst_Editing::unitsChangeUnderRefusal_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");

    QTest::newRow("feature float") << false << int(Float);
    QTest::newRow("feature integer") << false << int(Integer);
    QTest::newRow("filter float range") << true << int(Float);
    QTest::newRow("filter integer range") << true << int(Integer);
}

// A change of units while the editor holds a text it refused closes the editor and keeps the
// row's value or condition as it was: the refused text is never stored.
void tst_Editing::unitsChangeUnderRefusal()
{
    QFETCH(bool, filter);
    QFETCH(int, type);

    Kast::AttributeSpec attribute = described(type);
    attribute.floatUnits = Inch;
    Kast::addAttribute(attribute);
    DialogWindow window(!filter);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    window.dialog->setDisplayUnits(Millimetre);
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    if (filter) {
        presetCondition(blockOf(row), *KastAttrLWI::recordOf(row->kastAttribute()));
        presetCondition(blockOf(dynamic_cast<KastAttrLWI *>(window.chosen->item(0, 0))),
                        *KastAttrLWI::recordOf(row->kastAttribute()));
    }
    const QByteArray before = filter ? blockBytes(blockOf(row)) : QByteArray();
    const QVariant value = row->attrValue();
    QVERIFY(window.openEditor(0));
    QWidget *open = window.editor();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99999"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    QCOMPARE(window.editor(), open);

    window.dialog->setDisplayUnits(Inch);
    QTRY_VERIFY(!window.editor());
    row = window.chosenItem(QStringLiteral("att_name"));
    QVERIFY(row);
    if (filter)
        QCOMPARE(blockBytes(blockOf(row)), before);
    else
        QVERIFY(sameValue(row->attrValue(), value));
    QToolTip::hideText();
}

void tst_Editing::restoreUnderEditor_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");

    for (bool filter : {false, true}) {
        for (int type : {int(Float), int(Integer)}) {
            const char *dialog = filter ? "filter" : "feature";
            const char *kind = type == Float ? "float" : "integer";
            QTest::addRow("%s %s, refused text held", dialog, kind)
                << filter << type << QStringLiteral("99999") << true;
            QTest::addRow("%s %s, text typed", dialog, kind)
                << filter << type << QStringLiteral("42") << false;
        }
    }
}

// A restore while an editor is open, holding a text it refused or one not yet entered,
// leaves the rows as the state has them: the editor's text goes to no row.
void tst_Editing::restoreUnderEditor()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    Kast::AttributeSpec attribute = described(type);
    attribute.floatUnits = Inch;
    Kast::addAttribute(attribute);
    DialogWindow window(!filter);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    auto save = [&] {
        if (auto *feature = dynamic_cast<FeatureAttributesDialog *>(window.dialog.get()))
            return feature->saveState();
        return static_cast<AttributesFilterDialog *>(window.dialog.get())->saveState();
    };
    const QByteArray state = save();
    QVERIFY(window.openEditor(0));
    QWidget *open = window.editor();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    if (refused) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCoreApplication::processEvents();
        QCOMPARE(window.editor(), open);
    }

    if (auto *feature = dynamic_cast<FeatureAttributesDialog *>(window.dialog.get()))
        QVERIFY(feature->restoreState(state));
    else
        QVERIFY(static_cast<AttributesFilterDialog *>(window.dialog.get())->restoreState(state));
    QTRY_VERIFY(!window.editor());
    QCOMPARE(save(), state);
    QToolTip::hideText();
}

void tst_Editing::minusSign_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sign");

    // Each sign is tried on both number types and in both kinds of row. The sign itself is not
    // ASCII, so the row names spell it out.
    for (const QString &sign : {QString(QChar(0x2212)), QStringLiteral("+")}) {
        const char *name = sign == QLatin1String("+") ? "plus" : "minus sign";
        QTest::addRow("feature float, %s", name) << false << int(Float) << sign;
        QTest::addRow("feature integer, %s", name) << false << int(Integer) << sign;
        QTest::addRow("filter float range, %s", name) << true << int(Float) << sign;
        QTest::addRow("filter integer range, %s", name) << true << int(Integer) << sign;
    }
}

// A leading U+2212 MINUS SIGN reads as "-", a leading "+" as nothing.
void tst_Editing::minusSign()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(QString, sign);

    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, record(type));
    QVERIFY(table.show());
    QVERIFY(table.openEditor());
    QWidget *focus = QApplication::focusWidget();
    // Selects the old number explicitly, because the sign is sent as a raw key event and must
    // replace the text, not be inserted into it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    // U+2212 has no Qt key code and keyClicks() takes ASCII alone, so the event carries the sign
    // as its text with an unknown key.
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, sign, Qt::NoModifier);
    QTest::keyClicks(focus, QStringLiteral("5"));
    QVERIFY(table.press(Qt::Key_Enter));

    const double expected = sign == QLatin1String("+") ? 5.0 : -5.0;
    if (!filter)
        QCOMPARE(item->attrValue().toDouble(), expected);
    else if (type == Integer)
        QCOMPARE(double(blockOf(item).intRange.lowInt), expected);
    else
        QCOMPARE(blockOf(item).floatRange.lowFloat, expected);
}

void tst_Editing::refusal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("minInt");

    const struct
    {
        const char *row;
        int type;
        const char *typed;
        const char *reason;
        int minInt;
    } refusals[] = {
        {"unknown units", Float, "5 furlong", "Unknown units: furlong", -100},
        {"above the maximum in other units", Float, "0.1 mm", "Above the maximum: 3 mil", -100},
        {"below the minimum", Float, "-1", "Below the minimum: 0.5 mil", -100},
        // nearer to zero than the smallest float once converted: zero, below this range
        {"below the float range's precision", Float, "1e-50 mm", "Below the minimum: 0.5 mil",
         -100},
        {"not a number", Float, "mm", "Not a number", -100},
        {"integer, not a number", Integer, "-", "Not a number", -100},
        // one sign: a plus before a minus is no number, never the negative one
        {"a plus before a minus", Float, "+-1", "Not a number", -100},
        {"integer, a plus before a minus", Integer, "+-3", "Not a number", -100},
        // a range above zero: a smaller number can be typed, and is refused by the minimum
        {"integer, below the minimum", Integer, "3", "Below the minimum: 5", 5},
    };
    for (const auto &row : refusals) {
        for (const char *how : {"enter", "tab", "focus", "step", "ctrl+enter", "ctrl+tab"}) {
            QTest::addRow("%s, %s", row.row, how)
                << row.type << row.typed << row.reason << how << row.minInt;
        }
    }
}

// Enter or Tab on a text the editor cannot take keeps the editor open with the text as typed
// and says why, at the editor and to screen readers; Escape then cancels. Focus leaving closes
// the editor, keeps the value and says why once.
void tst_Editing::refusal()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QString, commit);
    QFETCH(int, minInt);

    Kast::AttributeSpec attribute = described(type);
    attribute.floatUnits = Mil;
    attribute.floatDefault = 2.0f;
    attribute.minFloat = 0.5;
    attribute.maxFloat = 3.0;
    attribute.minInt = minInt;
    attribute.intDefault = std::max(minInt, attribute.intDefault);
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute));
    const QVariant before = item->attrValue();
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    auto *box = qobject_cast<QAbstractSpinBox *>(table.editor());
    QVERIFY(box);
    typeText(typed);
    const QString shown = box->text();
    if (commit == QLatin1String("focus")) {
        table.elsewhere->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!table.editor());
        QCOMPARE(QToolTip::text(), reason);
    } else {
        // Enter and Tab end the edit with Ctrl held too, and refuse the same
        const Qt::KeyboardModifiers modifiers =
            commit.startsWith(QLatin1String("ctrl+")) ? Qt::ControlModifier : Qt::NoModifier;
        QVERIFY(table.pressRefused(
            commit.endsWith(QLatin1String("tab")) ? Qt::Key_Tab : Qt::Key_Enter, modifiers));
        QCOMPARE(stateOf(box).text, shown);
        QCOMPARE(stateOf(box).description, reason);
        QCOMPARE(QToolTip::text(), reason);
        if (commit == QLatin1String("step")) {
            // Up puts a number in place of the refused text: the reason goes with the text
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QVERIFY(box->text() != shown);
            QCOMPARE(stateOf(box).description, QString());
            QTRY_VERIFY(!QToolTip::isVisible());
        }
        QVERIFY(table.press(Qt::Key_Escape));
    }
    QVERIFY(sameValue(item->attrValue(), before));
    QToolTip::hideText();
}

namespace {

// A filter row of an integer attribute, or of a floating one in mil from 0 to 3, its condition
// set away from the defaults, shown with its range editor open: the From and To boxes, and the
// condition's bytes before any key, which a cancelled edit leaves as they were.
struct RangeEditor
{
    EditingTable table;
    AttrFilterLWI *item = nullptr;
    QByteArray before;
    QAbstractSpinBox *from = nullptr;
    QAbstractSpinBox *to = nullptr;

    explicit RangeEditor(int type)
    {
        Kast::AttributeSpec attribute = described(type);
        attribute.floatUnits = Mil;
        attribute.minFloat = 0.0;
        attribute.maxFloat = 3.0;
        item = table.placeRow<AttrFilterLWI>(Kast::addAttribute(attribute));
        presetCondition(blockOf(item), *KastAttrLWI::recordOf(item->kastAttribute()));
        before = condition();
    }

    QByteArray condition() const { return blockBytes(blockOf(item)); }

    // Shows the table and opens the editor; answers whether both boxes are there.
    bool open()
    {
        if (!table.show())
            return false;
        QWidget *editor = table.openEditor();
        if (!editor)
            return false;
        const QString prefix = KastAttrLWI::recordOf(item->kastAttribute())->type == Integer
            ? QStringLiteral("spinBox_")
            : QStringLiteral("doubleSpinBox_");
        from = editor->findChild<QAbstractSpinBox *>(prefix + QLatin1String("From"));
        to = editor->findChild<QAbstractSpinBox *>(prefix + QLatin1String("To"));
        return from && to;
    }
};

} // namespace

// In a range editor the box that cannot take its text keeps the focus, whichever key would
// leave it, and Enter in the other box goes back to it.
void tst_Editing::rangeRefusal()
{
    RangeEditor range(Float);
    QVERIFY(range.open());
    EditingTable &table = range.table;
    QAbstractSpinBox *from = range.from;
    QAbstractSpinBox *to = range.to;
    typeText(QStringLiteral("0.1 mm"));
    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), from);
    QCOMPARE(from->accessibleDescription(), QStringLiteral("Above the maximum: 3 mil"));

    // the To box reached by mouse: Enter there goes back to From
    to->setFocus(Qt::MouseFocusReason);
    QCOMPARE(from->text(), QStringLiteral("0.1 mm mil"));
    QVERIFY(table.pressRefused(Qt::Key_Enter));
    QCOMPARE(QApplication::focusWidget(), from);
    QVERIFY(table.press(Qt::Key_Escape));
    QCOMPARE(range.condition(), range.before);
    QToolTip::hideText();
}

void tst_Editing::backtabKeepsRefusedTo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const struct
    {
        const char *row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Backtab", Qt::Key_Backtab, Qt::NoModifier},
        // with Ctrl, Tab and Enter leave the whole editor from either box
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Enter", Qt::Key_Enter, Qt::ControlModifier},
    };
    for (const auto &key : keys) {
        QTest::addRow("integer, %s", key.row)
            << int(Integer) << QStringLiteral("-") << QStringLiteral("Not a number") << int(key.key)
            << int(key.modifiers);
        QTest::addRow("float, %s", key.row)
            << int(Float) << QStringLiteral("0.1 mm") << QStringLiteral("Above the maximum: 3 mil")
            << int(key.key) << int(key.modifiers);
    }
}

// A key that leaves the editor from the From box (Backtab, Ctrl+Tab, Ctrl+Enter): with a
// refused text in the To box (reached back by mouse) the editor stays open, the focus goes to
// To, and its text stays as typed.
void tst_Editing::backtabKeepsRefusedTo()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    RangeEditor range(type);
    QVERIFY(range.open());
    EditingTable &table = range.table;
    QAbstractSpinBox *from = range.from;
    QAbstractSpinBox *to = range.to;
    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), to);
    typeText(typed);
    const QString shown = to->text();

    from->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), from);
    QVERIFY(table.pressRefused(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(QApplication::focusWidget(), to);
    QCOMPARE(stateOf(to).text, shown);
    QCOMPARE(stateOf(to).description, reason);
    QVERIFY(table.press(Qt::Key_Escape));
    QCOMPARE(range.condition(), range.before);
    QToolTip::hideText();
}

void tst_Editing::untouchedEditor_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("textChoices");
    QTest::addColumn<QString>("commit");

    // Seven kinds of row by three ways of leaving make 21 runs. Each feature row here is of a type
    // that can be without a default in this spec, text or option.
    for (const char *how : {"enter", "tab", "focus"}) {
        QTest::addRow("filter text, %s", how) << true << int(Text) << false << how;
        QTest::addRow("filter option, %s", how) << true << int(Option) << false << how;
        QTest::addRow("filter integer range, %s", how) << true << int(Integer) << false << how;
        QTest::addRow("filter float range, %s", how) << true << int(Float) << false << how;
        QTest::addRow("feature text without default, %s", how)
            << false << int(Text) << false << how;
        QTest::addRow("feature text choices without default, %s", how)
            << false << int(Text) << true << how;
        QTest::addRow("feature option without default, %s", how)
            << false << int(Option) << false << how;
    }
}

// An editor opened and left without a change on a row without a value or condition leaves
// it without.
void tst_Editing::untouchedEditor()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(bool, textChoices);
    QFETCH(QString, commit);

    Kast::AttributeSpec attribute = described(type);
    // Takes away the defaults that described() sets, so that a feature row starts with no value at
    // all rather than with "old" or the first label.
    attribute.hasTextDefault = false;
    attribute.optionDefault = -1;
    if (textChoices) {
        attribute.textChoices = QStringList{QStringLiteral("alpha")};
        attribute.offerTextChoices = 1;
    }
    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, Kast::addAttribute(attribute));
    // Asks the row to show its value beside its name, so that toString() gives away a condition
    // wrongly set: with none it is the bare "att_name".
    item->setDisplayValue(true);
    const QByteArray before = filter ? blockBytes(blockOf(item)) : QByteArray();
    QVERIFY(filter || item->attrValue().isNull());
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    QVERIFY(commitBy(table, commit));
    if (filter) {
        QCOMPARE(blockBytes(blockOf(item)), before);
        QCOMPARE(item->toString(), QStringLiteral("att_name"));
    } else {
        QVERIFY(item->attrValue().isNull());
        // The role is checked besides attrValue(), so a view or other reader that goes through
        // data() also sees no value, not an empty one.
        QVERIFY(!item->data(AttrValueRole).isValid());
    }
}

// ---- integers as typed, bounds as written, refusals that stay, Boolean check boxes --------

namespace {

// Opens the row's editor and gives the focus to its box `box`: "value" (the editor itself),
// "From" or "To" of a range editor, whose To box is reached by Tab as a user reaches it.
QAbstractSpinBox *focusBox(EditingTable &table, const QString &box)
{
    QWidget *editor = table.openEditor();
    if (!editor)
        return nullptr;
    if (box == QLatin1String("value"))
        return qobject_cast<QAbstractSpinBox *>(editor);
    QAbstractSpinBox *found = nullptr;
    for (QAbstractSpinBox *child : editor->findChildren<QAbstractSpinBox *>()) {
        if (child->objectName().endsWith(box))
            found = child;
    }
    if (found && box == QLatin1String("To"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return found && found->hasFocus() ? found : nullptr;
}

// Replaces the whole text of the focused box by `text`, typed key by key.
void retype(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClicks(focus, text);
}

// The first line of a cell's text.
QString firstLine(const QVariant &text)
{
    return text.toString().section(QLatin1Char('\n'), 0, 0);
}

} // namespace

void tst_Editing::integerTyping_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("stored");

    const struct
    {
        const char *row;
        const char *box;
        int minimum;
        int maximum;
        const char *typed;
        const char *reason; // empty: the text is taken
        int stored;
    } rows[] = {
        {"To one above the maximum", "To", 1, 64, "65", "Above the maximum: 64", 0},
        {"To above the maximum", "To", 1, 64, "70", "Above the maximum: 64", 0},
        {"From below the minimum", "From", 1, 64, "0", "Below the minimum: 1", 0},
        {"To letters", "To", 1, 64, "abc", "Not a number", 0},
        {"To a number and letters", "To", 1, 64, "6x", "Not a number", 0},
        {"To at the maximum", "To", 1, 64, "64", "", 64},
        {"value above the maximum", "value", 10, 150, "200", "Above the maximum: 150", 0},
        {"value below the minimum", "value", 10, 150, "5", "Below the minimum: 10", 0},
        {"value beyond every integer", "value", 10, 150, "99999999999999999999",
         "Above the maximum: 150", 0},
        {"value below every integer", "value", 10, 150, "-99999999999999999999",
         "Below the minimum: 10", 0},
        {"value letters", "value", 10, 150, "abc", "Not a number", 0},
        {"value a number and letters", "value", 10, 150, "12x", "Not a number", 0},
        {"value a decimal point", "value", 10, 150, "12.5", "Not a number", 0},
        {"value taken", "value", 10, 150, "120", "", 120},
        {"value with a plus", "value", 10, 150, "+120", "", 120},
    };
    for (const auto &row : rows) {
        for (const char *how : {"enter", "tab"})
            QTest::addRow("%s, %s", row.row, how)
                << QString::fromLatin1(row.box) << row.minimum << row.maximum
                << QString::fromLatin1(row.typed) << QString::fromLatin1(how)
                << QString::fromLatin1(row.reason) << row.stored;
    }
}

// An integer box takes any text as typed; a number beyond the range or a text that is no
// number is refused on Enter and Tab with the reason, the editor open on the text as typed,
// and the row keeps what it held; a number within the range is stored as typed.
void tst_Editing::integerTyping()
{
    QFETCH(QString, box);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, commit);
    QFETCH(QString, reason);
    QFETCH(int, stored);

    Kast::AttributeSpec attribute = described(Integer);
    attribute.minInt = minimum;
    attribute.maxInt = maximum;
    attribute.intDefault = minimum + 1;
    const bool filter = box != QLatin1String("value");
    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, Kast::addAttribute(attribute));
    const QVariant valueBefore = item->attrValue();
    const QByteArray blockBefore = filter ? blockBytes(blockOf(item)) : QByteArray();
    QVERIFY(table.show());

    QAbstractSpinBox *spinBox = focusBox(table, box);
    QVERIFY(spinBox);
    retype(typed);
    QCOMPARE(spinBox->text(), typed);
    if (reason.isEmpty()) {
        QVERIFY(commitBy(table, commit));
        if (filter)
            QCOMPARE(blockOf(item).intRange.highInt, stored);
        else
            QCOMPARE(item->attrValue(), QVariant(stored));
        return;
    }
    QVERIFY(table.pressRefused(commit == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Enter));
    QCOMPARE(QApplication::focusWidget(),
             spinBox->focusProxy() ? spinBox->focusProxy() : static_cast<QWidget *>(spinBox));
    QCOMPARE(stateOf(spinBox).text, typed);
    QCOMPARE(stateOf(spinBox).description, reason);
    QCOMPARE(QToolTip::text(), reason);
    QVERIFY(table.press(Qt::Key_Escape));
    if (filter)
        QCOMPARE(blockBytes(blockOf(item)), blockBefore);
    else
        QVERIFY(sameValue(item->attrValue(), valueBefore));
    QToolTip::hideText();
}

void tst_Editing::boundTexts_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");

    QTest::newRow("value above a round maximum") << false << int(Inch) << -1 << 6.0 << 30.0 << "40"
                                                 << "Above the maximum: 30 inch";
    QTest::newRow("value above a round maximum shown in its units")
        << false << int(Millimetre) << int(Millimetre) << 0.0 << 50.0 << "60"
        << "Above the maximum: 50 mm";
    QTest::newRow("value above a maximum shown in other units")
        << false << int(Inch) << int(Millimetre) << 0.0 << 0.02 << "1"
        << "Above the maximum: 0.508 mm";
    QTest::newRow("value below a small minimum")
        << false << int(Inch) << -1 << 0.00001 << 1.0 << "0"
        << "Below the minimum: 0.00001 inch";
    QTest::newRow("value below a minimum of many digits")
        << false << int(Inch) << -1 << 1e-11 << 1.0 << "0"
        << "Below the minimum: 1e-11 inch";
    QTest::newRow("value above a maximum of many digits")
        << false << int(Inch) << int(Inch) << 0.0 << 3e20 << "4e20"
        << "Above the maximum: 3e+20 inch";
    QTest::newRow("range above a round maximum") << true << int(Inch) << -1 << 6.0 << 30.0 << "40"
                                                 << "Above the maximum: 30 inch";
    QTest::newRow("range below a round minimum")
        << true << int(Millimetre) << -1 << 6.0 << 30.0 << "-1"
        << "Below the minimum: 6 mm";
}

// A refusal writes the bound as people write it: plain digits, an exponent only where they
// would take more than 12 characters.
void tst_Editing::boundTexts()
{
    QFETCH(bool, filter);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, reason);

    Kast::AttributeSpec attribute = described(Float);
    attribute.floatUnits = floatUnits;
    attribute.minFloat = minimum;
    attribute.maxFloat = maximum;
    attribute.floatDefault = float(maximum);
    EditingTable table;
    table.placeRow(filter, Kast::addAttribute(attribute), displayUnits);
    QVERIFY(table.show());

    QAbstractSpinBox *spinBox = focusBox(table, filter ? QStringLiteral("From") : "value");
    QVERIFY(spinBox);
    retype(typed);
    QVERIFY(table.pressRefused(Qt::Key_Enter));
    QCOMPARE(stateOf(spinBox).description, reason);
    QVERIFY(table.press(Qt::Key_Escape));
    QToolTip::hideText();
}

void tst_Editing::refusalOnFocusLeaving_data()
{
    QTest::addColumn<bool>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");

    QTest::newRow("value float, not a number") << false << int(Float) << "value"
                                               << "mm"
                                               << "Not a number";
    QTest::newRow("value float, above the maximum") << false << int(Float) << "value"
                                                    << "200"
                                                    << "Above the maximum: 100";
    QTest::newRow("value integer, above the maximum") << false << int(Integer) << "value"
                                                      << "200"
                                                      << "Above the maximum: 100";
    QTest::newRow("range integer To, above the maximum") << true << int(Integer) << "To"
                                                         << "200"
                                                         << "Above the maximum: 100";
    QTest::newRow("range float From, not a number") << true << int(Float) << "From"
                                                    << "abc"
                                                    << "Not a number";
}

// A text refused as the focus leaves by a click elsewhere leaves the row as it was, and the
// reason stays on the row's value cell, its tool tip and accessible description, until the
// row is edited again.
void tst_Editing::refusalOnFocusLeaving()
{
    QFETCH(bool, filter);
    QFETCH(int, type);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, reason);

    EditingTable table;
    KastAttrLWI *item = table.placeRow(filter, record(type));
    item->setDisplayValue(true);
    const QVariant valueBefore = item->attrValue();
    const QByteArray blockBefore = filter ? blockBytes(blockOf(item)) : QByteArray();
    const QModelIndex cell = table.index(1);
    const QString toolTipBefore = cell.data(Qt::ToolTipRole).toString();
    QVERIFY(table.show());

    QVERIFY(focusBox(table, box));
    retype(typed);
    QTest::mouseClick(table.elsewhere, Qt::LeftButton);
    QTRY_VERIFY(!table.editor());
    QCOMPARE(QApplication::focusWidget(), table.elsewhere);
    if (filter)
        QCOMPARE(blockBytes(blockOf(item)), blockBefore);
    else
        QVERIFY(sameValue(item->attrValue(), valueBefore));

    // once the focus has settled the cell still says why, to the eye and to screen readers
    QCoreApplication::processEvents();
    QCOMPARE(firstLine(cell.data(Qt::ToolTipRole)), reason);
    QCOMPARE(firstLine(cell.data(Qt::AccessibleDescriptionRole)), reason);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table.table);
    QVERIFY(view && view->tableInterface());
    QAccessibleInterface *cellInterface = view->tableInterface()->cellAt(0, 1);
    QVERIFY(cellInterface);
    QCOMPARE(firstLine(cellInterface->text(QAccessible::Description)), reason);
    // the Name cell, where the current cell stays, says it too
    QCOMPARE(firstLine(table.index(0).data(Qt::AccessibleDescriptionRole)), reason);
    QAccessibleInterface *nameInterface = view->tableInterface()->cellAt(0, 0);
    QVERIFY(nameInterface);
    QCOMPARE(firstLine(nameInterface->text(QAccessible::Description)), reason);

    // the next edit of the row starts afresh
    QVERIFY(table.openEditor());
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), toolTipBefore);
    QVERIFY(table.press(Qt::Key_Escape));
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), toolTipBefore);
}

void tst_Editing::booleanCheckBox_data()
{
    QTest::addColumn<bool>("boolDefault");
    QTest::addColumn<bool>("noValue");
    QTest::addColumn<QString>("how");

    for (const bool boolDefault : {true, false}) {
        const char *state = boolDefault ? "default true" : "default false";
        for (const char *how : {"click", "space", "space on the name"})
            QTest::addRow("%s, %s", state, how) << boolDefault << false << QString::fromLatin1(how);
    }
    // a row the host left without a value shows "no value", and the first toggle sets true
    for (const char *how : {"click", "space", "space on the name"})
        QTest::addRow("no value, %s", how) << true << true << QString::fromLatin1(how);
}

// A Boolean value shows as a check box in the value cell, from the record's default, named
// and checked for screen readers; a click on it and Space on the row change the value, a bool,
// and nothing opens an editor; Ctrl+Space still marks the row.
void tst_Editing::booleanCheckBox()
{
    QFETCH(bool, boolDefault);
    QFETCH(bool, noValue);
    QFETCH(QString, how);

    Kast::AttributeSpec attribute = described(Boolean);
    attribute.boolDefault = boolDefault;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(Kast::addAttribute(attribute));
    item->setDisplayValue(true);
    if (noValue)
        item->setAttrValue(QVariant());
    QVERIFY(table.show());

    const QModelIndex cell = table.index(1);
    const auto stateOfValue = [](bool on) { return int(on ? Qt::Checked : Qt::Unchecked); };
    QVERIFY(cell.flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(),
             noValue ? int(Qt::PartiallyChecked) : stateOfValue(boolDefault));
    if (noValue)
        boolDefault = false;
    QVERIFY(!table.index(0).data(Qt::CheckStateRole).isValid());
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table.table);
    QVERIFY(view && view->tableInterface());
    QAccessibleInterface *cellInterface = view->tableInterface()->cellAt(0, 1);
    QVERIFY(cellInterface);
    QCOMPARE(cellInterface->text(QAccessible::Name), QStringLiteral("att_name"));
    QVERIFY(cellInterface->state().checkable);
    QCOMPARE(bool(cellInterface->state().checked), boolDefault);
    // the Name cell, where the current cell stays, describes the value's state first
    QAccessibleInterface *nameInterface = view->tableInterface()->cellAt(0, 0);
    QVERIFY(nameInterface);
    const auto stateWord = [](bool on) {
        return on ? QStringLiteral("Checked") : QStringLiteral("Not checked");
    };
    QCOMPARE(firstLine(nameInterface->text(QAccessible::Description)),
             noValue ? QStringLiteral("No value") : stateWord(boolDefault));

    const auto toggle = [&] {
        if (how == QLatin1String("click")) {
            QStyleOptionViewItem option;
            option.initFrom(table.table->viewport());
            option.rect = table.table->visualRect(cell);
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect check = table.table->style()->subElementRect(
                QStyle::SE_ItemViewItemCheckIndicator, &option, table.table);
            QTest::mouseClick(table.table->viewport(), Qt::LeftButton, {}, check.center());
        } else {
            table.table->setFocus();
            table.table->setCurrentIndex(table.index(how == QLatin1String("space") ? 1 : 0));
            QTest::keyClick(table.table, Qt::Key_Space);
        }
    };
    for (const bool expected : {!boolDefault, boolDefault}) {
        toggle();
        QCOMPARE(item->attrValue().userType(), int(QMetaType::Bool));
        QCOMPARE(item->attrValue().toBool(), expected);
        QCOMPARE(item->data(AttrValueRole), QVariant(expected));
        QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), stateOfValue(expected));
        QCOMPARE(bool(cellInterface->state().checked), expected);
        QCOMPARE(firstLine(nameInterface->text(QAccessible::Description)), stateWord(expected));
        QVERIFY(!table.editor());
    }
    // Ctrl+Space is the table's, to mark the row: the value stays
    table.table->setFocus();
    table.table->setCurrentIndex(cell);
    QTest::keyClick(table.table, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(item->attrValue(), QVariant(boolDefault));
    // a Boolean value has no text
    QCOMPARE(item->valueAsString(), QString(QLatin1String("")));
    QCOMPARE(item->toString(), QString(QLatin1String("")));
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
}

void tst_Editing::checkBoxFollowsDelegate_data()
{
    QTest::addColumn<bool>("libraryDelegate");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("checkBox");

    QTest::newRow("the library's delegate, editable") << true << true << true;
    QTest::newRow("the library's delegate, read-only") << true << false << true;
    QTest::newRow("Qt's delegate, editable") << false << true << false;
    QTest::newRow("Qt's delegate, read-only") << false << false << false;
}

// A Boolean value shows as a check box, which a click toggles, in a table the library's
// delegate edits, whatever its edit triggers; in another table (a list to choose from) a click
// selects the row, and the value shows as nothing.
void tst_Editing::checkBoxFollowsDelegate()
{
    QFETCH(bool, libraryDelegate);
    QFETCH(bool, editable);
    QFETCH(bool, checkBox);

    QStyledItemDelegate plain;
    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(record(Boolean));
    item->setDisplayValue(true);
    if (!libraryDelegate)
        table.table->setItemDelegate(&plain);
    if (!editable)
        table.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QVERIFY(table.show());

    const QModelIndex cell = table.index(1);
    QCOMPARE(cell.data(Qt::CheckStateRole).isValid(), checkBox);
    const QVariant before = item->attrValue();
    QStyleOptionViewItem option;
    option.initFrom(table.table->viewport());
    option.rect = table.table->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = table.table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                             &option, table.table);
    QTest::mouseClick(table.table->viewport(), Qt::LeftButton, {}, check.center());
    QCOMPARE(item->attrValue() != before, checkBox);
    QVERIFY(!table.editor());
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The include after it is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_Editing)
#include "tst_editing.moc"
