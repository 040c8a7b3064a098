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
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace OrvQt;
using namespace TestSupport;

namespace {

const QStringList Options = {QStringLiteral("red"), QString::fromUtf8("grün"), QStringLiteral("blue")};
const char *const IntFromKey = "@$@#orv_qt@$@#GENERAL@$@#337@$@#From:";
const char *const IntToKey = "@$@#orv_qt@$@#GENERAL@$@#355@$@#To:";
const char *const DoubleFromKey = "@$@#orv_qt@$@#GENERAL@$@#426@$@#From:";
const char *const DoubleToKey = "@$@#orv_qt@$@#GENERAL@$@#445@$@#To:";

// An attribute of the given type with ranges -100 to 100 and the options above.
Kast::AttributeSpec described(int type)
{
    Kast::AttributeSpec described;
    described.type = AttributeType(type);
    described.name = QStringLiteral("att_name");
    described.prompt = QStringLiteral("Att Prompt");
    described.group = QStringLiteral("Group");
    described.textDefault = QStringLiteral("old");
    described.options = Options;
    described.optionDefault = 0;
    described.intDefault = 5;
    described.minInt = -100;
    described.maxInt = 100;
    described.floatDefault = 1.0f;
    described.minFloat = -100.0;
    described.maxFloat = 100.0;
    return described;
}

AttributeDefinition *record(int type)
{
    return Kast::addAttribute(described(type));
}

// A shown two-column table with the delegate and one attribute row (a copy in column 0,
// the row's item in column 1), and a line edit beside it to take the focus away.
struct EditingTable
{
    AttrItemDelegate delegate;
    QWidget window;
    QTableWidget *table = new QTableWidget(1, 2, &window);
    QLineEdit *elsewhere = new QLineEdit(&window);

    EditingTable()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(elsewhere);
        table->setItemDelegate(&delegate);
    }

    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    template <typename Item>
    Item *placeRow(AttributeDefinition *record, int displayUnits = -1)
    {
        auto *item = new Item;
        item->setKastAttribute(attributeOf(record));
        item->setDisplayUnits(displayUnits);
        table->setItem(0, 0, item->clone());
        table->setItem(0, 1, item);
        return item;
    }

    QModelIndex index(int column = 1) const { return table->model()->index(0, column); }

    QWidget *openEditor(int column = 1)
    {
        table->setCurrentIndex(index(column));
        table->edit(index(column));
        return editor();
    }

    QWidget *editor() const { return editorOf(table); }

    // Presses the key in the focused widget; answers whether the editor closed.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QTest::qWaitFor([this] { return !editor(); });
    }
};

// Replaces the text of the focused editor as a user would type it.
void typeText(const QString &text)
{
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

private:
    LiveBlocks m_liveBlocks;
};

void tst_Editing::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void tst_Editing::init()
{
    m_liveBlocks.start();
}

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

    QTest::newRow("integer") << false << QString() << "spinBox_From" << "spinBox_To";
    QTest::newRow("double") << true << "horizontalLayout" << "doubleSpinBox_From"
                            << "doubleSpinBox_To";
}

void tst_Editing::rangeEditorLayout()
{
    QFETCH(bool, isDouble);
    QFETCH(QString, layoutName);
    QFETCH(QString, fromName);
    QFETCH(QString, toName);

    std::unique_ptr<QWidget> editor(isDouble ? static_cast<QWidget *>(new MinMaxDoubleEditor(nullptr))
                                             : new MinMaxIntEditor(nullptr));
    auto *layout = qobject_cast<QHBoxLayout *>(editor->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), layoutName);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));

    const QStringList order = {QStringLiteral("label_From"), fromName, QStringLiteral("label_To"), toName};
    QCOMPARE(layout->count(), order.size());
    for (int i = 0; i < order.size(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), order.at(i));
        QCOMPARE(widget->parentWidget(), editor.get());
        QCOMPARE(layout->stretch(i), 0);
        QCOMPARE(layout->itemAt(i)->alignment(), Qt::Alignment());

        // only the named parts of the policy change; each widget keeps its control type
        const QSizePolicy policy = widget->sizePolicy();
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
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(fromBox)->decimals(), 3);
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(toBox)->decimals(), 3);
    } else {
        QVERIFY(qobject_cast<QSpinBox *>(fromBox) && qobject_cast<QSpinBox *>(toBox));
    }
    QVERIFY(editor->autoFillBackground());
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

    // the catalogue's texts are in the local 8-bit encoding (UTF-8 here)
    pim__nls_register(fromKey.constData(), "Ab \xc3\xa4:");
    pim__nls_register(toKey.constData(), "Bis:");
    std::unique_ptr<QWidget> editor(isDouble ? static_cast<QWidget *>(new MinMaxDoubleEditor(nullptr))
                                             : new MinMaxIntEditor(nullptr));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("label_From"))->text(),
             QString::fromUtf8("Ab ä:"));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("label_To"))->text(), QStringLiteral("Bis:"));
}

namespace {

template <typename Editor, typename T>
void checkRangeBounds()
{
    Editor editor(nullptr);
    const QList<QAbstractSpinBox *> boxes = editor.template findChildren<QAbstractSpinBox *>();
    QCOMPARE(boxes.size(), 2);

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
    if (QTest::currentTestFailed())
        return;
    checkRangeBounds<MinMaxDoubleEditor, float>();
}

void tst_Editing::doubleRangeEditorPrecision()
{
    MinMaxDoubleEditor editor(nullptr);
    editor.setRange(-10.0f, 10.0f);

    // bounds travel as 32-bit floats: 0.1 comes back as the float nearest to it
    editor.setFromValue(0.1f);
    QCOMPARE(editor.fromValue(), 0.1f);
    QVERIFY(double(editor.fromValue()) != 0.1);

    // shown and kept with 3 decimals
    editor.setToValue(1.23456f);
    QCOMPARE(editor.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_To"))->text(),
             QStringLiteral("1.235"));
    QCOMPARE(editor.toValue(), 1.235f);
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
    QTest::newRow("plain row") << int(KastAttrLWI::PlainItem) << int(Integer) << true;
    QTest::newRow("filter row without record") << int(KastAttrLWI::FilterItem) << int(Integer) << false;
    QTest::newRow("feature row without record") << int(KastAttrLWI::FeatureItem) << int(Integer) << false;
}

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
    QVERIFY(item->flags() & Qt::ItemIsEditable);
    QVERIFY(table.show());

    for (int column : {0, 1}) {
        QVERIFY(!table.delegate.createEditor(table.table->viewport(), QStyleOptionViewItem(),
                                             table.index(column)));
        QVERIFY(!table.openEditor(column));
    }
}

void tst_Editing::noEditorOutsideTableWidget()
{
    AttrItemDelegate delegate;
    QStandardItemModel model(1, 2);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    for (int column : {0, 1}) {
        const QModelIndex index = model.index(0, column);
        QVERIFY(!delegate.createEditor(view.viewport(), QStyleOptionViewItem(), index));
        view.edit(index);
        QVERIFY(view.viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    }
    QVERIFY(!delegate.createEditor(view.viewport(), QStyleOptionViewItem(), QModelIndex()));

    // editor operations on such cells leave editor and model alone
    QLineEdit edit(QStringLiteral("untouched"));
    delegate.setEditorData(&edit, model.index(0, 1));
    delegate.setModelData(&edit, &model, model.index(0, 1));
    delegate.setEditorData(nullptr, model.index(0, 1));
    QCOMPARE(edit.text(), QStringLiteral("untouched"));
    QVERIFY(!model.index(0, 1).data().isValid());
}

void tst_Editing::sizeHint()
{
    EditingTable table;
    table.placeRow<AttrFilterLWI>(record(Integer));
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("a cell of another model"));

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
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    QTest::newRow("integer") << int(Integer) << -1 << "2" << "10" << 2.0 << 10.0;
    QTest::newRow("integer reversed") << int(Integer) << -1 << "10" << "2" << 2.0 << 10.0;
    QTest::newRow("integer negative reversed") << int(Integer) << -1 << "-3" << "-70" << -70.0 << -3.0;
    QTest::newRow("float") << int(Float) << -1 << "-1.25" << "2.5" << -1.25 << 2.5;
    QTest::newRow("float reversed") << int(Float) << -1 << "2.5" << "-1.25" << -1.25 << 2.5;
    QTest::newRow("float as 32-bit") << int(Float) << -1 << "0.1" << "0.2" << double(0.1f) << double(0.2f);
    // a condition is kept in the attribute's own units whatever the row shows
    QTest::newRow("float, display units inch") << int(Float) << 0 << "3.5" << "1.5" << 1.5 << 3.5;
    QTest::newRow("float, display units mm") << int(Float) << 1 << "1.5" << "3.5" << 1.5 << 3.5;
    QTest::newRow("float, display units mil") << int(Float) << 2 << "1.5" << "3.5" << 1.5 << 3.5;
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

    const QByteArray twoByte = QString(1, QChar(0xe9)).toUtf8();
    const QByteArray threeByte = QString(1, QChar(0x20ac)).toUtf8();

    QTest::newRow("ascii") << "sensor" << 1 << QByteArray("sensor");
    QTest::newRow("non-ascii") << QString::fromUtf8("grün") << 1 << QByteArray("gr\xc3\xbcn");
    QTest::newRow("empty") << QString() << 0 << QByteArray();
    QTest::newRow("199 bytes") << QString(199, QLatin1Char('a')) << 1 << QByteArray(199, 'a');
    QTest::newRow("over 199 bytes") << QString(250, QLatin1Char('a')) << 1 << QByteArray(199, 'a');
    // 200 bytes of two-byte characters: the 100th would be split, so 99 are kept
    QTest::newRow("two-byte characters") << QString(100, QChar(0xe9)) << 1 << twoByte.repeated(99);
    QTest::newRow("three-byte characters") << QString(70, QChar(0x20ac)) << 1 << threeByte.repeated(66);
    QTest::newRow("whole character at byte 199")
        << QLatin1Char('a') + QString(100, QChar(0xe9)) << 1 << QByteArray("a") + twoByte.repeated(99);
}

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
    QCOMPARE(edit->selectedText(), edit->text());
    // QTest types ASCII only
    if (text.toUtf8().size() == text.size())
        typeText(text);
    else
        edit->setText(text);
    QVERIFY(table.press(Qt::Key_Return));

    QCOMPARE(condition->isSet, isSet);
    QCOMPARE(condition->attrType, int(Text));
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

    QTest::newRow("opens on the stored option") << 2 << 2 << "" << 1 << 2;
    QTest::newRow("another option") << 2 << 2 << "up" << 1 << 1;
    QTest::newRow("fresh row opens on the first") << -1 << 0 << "" << 1 << 0;
    QTest::newRow("stored index out of range") << 7 << 0 << "down" << 1 << 1;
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
    condition->isSet = storedIndex >= 0;
    QVERIFY(table.show());

    auto *box = qobject_cast<QComboBox *>(table.openEditor());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QVERIFY(!box->duplicatesEnabled());
    QStringList labels;
    for (int i = 0; i < box->count(); ++i) {
        labels << box->itemText(i);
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
    QTest::addColumn<QVariantList>("opensWith"); // minimum, maximum, value of a spin box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text") << int(Text) << -1 << -1 << QVariant(QStringLiteral("old")) << QVariantList()
                          << "new" << QVariant(QStringLiteral("new"));
    QTest::newRow("text emptied") << int(Text) << -1 << -1 << QVariant(QStringLiteral("old"))
                                  << QVariantList() << "" << QVariant(QLatin1String(""));
    QTest::newRow("integer") << int(Integer) << -1 << -1 << QVariant(5) << QVariantList{-100, 100, 5}
                             << "-42" << QVariant(-42);
    QTest::newRow("float without display units")
        << int(Float) << 0 << -1 << QVariant(1.0f) << QVariantList{-100.0, 100.0, 1.0} << "2.5"
        << QVariant(2.5);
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
    QCOMPARE(value.userType(), stored.userType());
    QCOMPARE(value, stored);
    QVERIFY(!value.isNull());
    QCOMPARE(changes.count(), 0);
}

void tst_Editing::featureOption_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("opensOn");
    QTest::addColumn<bool>("moveDown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("matches a label") << "blue" << 2 << false << "blue";
    QTest::newRow("matches after trimming") << "  blue " << 2 << false << "blue";
    QTest::newRow("another option") << QString::fromUtf8("red") << 0 << true << QString::fromUtf8("grün");
    // exact and case-sensitive: no match opens on the first label, which a commit stores
    QTest::newRow("case differs") << "Blue" << 0 << false << "red";
    QTest::newRow("matches no label") << "purple" << 0 << false << "red";
    // an attribute without a default still offers its options
    QTest::newRow("no value") << QString() << 0 << false << "red";
    QTest::newRow("no value, another option") << QString() << 0 << true << QString::fromUtf8("grün");
}

void tst_Editing::featureOption()
{
    QFETCH(QString, initial);
    QFETCH(int, opensOn);
    QFETCH(bool, moveDown);
    QFETCH(QString, stored);

    EditingTable table;
    auto *item = table.placeRow<FeatureAttrLWI>(record(Option));
    item->setAttrValue(initial);
    QVERIFY(table.show());

    auto *box = qobject_cast<QComboBox *>(table.openEditor());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->count(), Options.size());
    for (int i = 0; i < Options.size(); ++i)
        QCOMPARE(box->itemText(i), Options.at(i));
    QCOMPARE(box->currentIndex(), opensOn);

    if (moveDown)
        QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(table.press(Qt::Key_Enter));
    // an option is kept as its label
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

    const QStringList choices = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    // the current value comes first, so a value that is a choice stands in the list twice
    QTest::newRow("value among the choices")
        << choices << "beta" << QStringList{"beta", "alpha", "beta", "gamma"} << 0 << "" << "beta";
    QTest::newRow("value with blanks")
        << choices << " beta " << QStringList{" beta ", "alpha", "beta", "gamma"} << 2 << "" << "beta";
    QTest::newRow("a text of the user's own")
        << choices << "zeta" << QStringList{"zeta", "alpha", "beta", "gamma"} << 0 << "delta" << "delta";
    QTest::newRow("no choices") << QStringList() << "zeta" << QStringList{"zeta"} << 0 << "" << "zeta";
}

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
        before = blockBytes(blockOf(item));
    } else {
        item = table.placeRow<FeatureAttrLWI>(attribute);
    }
    const QVariant value = item->attrValue();
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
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
    QTest::addColumn<QVariant>("committed");

    QTest::newRow("filter integer range") << true << int(Integer) << "7" << QVariant(QPoint(7, 100));
    QTest::newRow("filter float range") << true << int(Float) << "1.5" << QVariant(QPointF(1.5, 100.0));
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
    KastAttrLWI *item = filter ? static_cast<KastAttrLWI *>(table.placeRow<AttrFilterLWI>(record(type)))
                               : table.placeRow<FeatureAttrLWI>(record(type));
    QVERIFY(table.show());

    QVERIFY(table.openEditor());
    typeText(typed);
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
        QCOMPARE(QPoint(condition->intRange.lowInt, condition->intRange.highInt), committed.toPoint());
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

void tst_Editing::tabBetweenRangeBoxes()
{
    QFETCH(int, type);
    QFETCH(bool, enterInTo);

    EditingTable table;
    AttributeDefinition *attribute = record(type);
    auto *item = table.placeRow<AttrFilterLWI>(attribute);
    presetCondition(blockOf(item), *attribute);
    QVERIFY(table.show());

    QWidget *editor = table.openEditor();
    QVERIFY(editor);
    const QString prefix = type == Integer ? QStringLiteral("spinBox_") : QStringLiteral("doubleSpinBox_");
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
    // whichever cell is edited, the editor is the row's, and it covers that cell
    auto *editor = qobject_cast<MinMaxIntEditor *>(table.editor());
    QVERIFY(editor);
    QCOMPARE(editor->geometry().center().x(), table.table->visualRect(index).center().x());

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
        QCOMPARE(boundLabel->buddy(), box);
        QAccessibleInterface *boxInterface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(boxInterface);
        QCOMPARE(boxInterface->role(), QAccessible::SpinBox);
        QCOMPARE(boxInterface->text(QAccessible::Name), label + QStringLiteral(", ") + bound);
        const auto labelled = boxInterface->relations(QAccessible::Label);
        QVERIFY(std::any_of(labelled.cbegin(), labelled.cend(), [boundLabel](const auto &relation) {
            return relation.first->object() == boundLabel;
        }));
    }
    QVERIFY(table.press(Qt::Key_Escape));
}

QTEST_MAIN(tst_Editing)
#include "tst_editing.moc"
