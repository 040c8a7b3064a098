// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// A feature row reading its value from text: every type, with and without units, on random
// texts and units words, then showing the value in random display units. Every value read
// is the one the text says, every text a value shows reads back to that value, and a number
// typed into the row's editor is the number stored, converted once from the units the
// editor shows.

#include "fuzzsupport.h"
#include "../support/samevalue.h"

#include <orv/editing/attritemdelegate.h>
#include <orv/items/featureattrlwi.h>

#include <host/standin/pim_lowlevel.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <cmath>

#include <memory>

using namespace OrvQt;
using namespace FuzzSupport;
using TestSupport::sameValue;

namespace {

// A text the way a host hands one to setValueFromString: a number and a units word, or
// anything at all.
QString valueText(FuzzedDataProvider &data)
{
    static const char *const words[] = {"inch", "in", "mm",      "MM",    "mil",      "micron",
                                        "um",   "",   "furlong", "mm mm", "\xff\xfe", "in\t"};
    switch (data.ConsumeIntegralInRange<int>(0, 4)) {
    case 4:
        return QString::number(data.ConsumeIntegral<int>());
    case 0: {
        const QString number =
            QString::number(fuzzedDouble(data), 'g', data.ConsumeIntegralInRange<int>(1, 20));
        const char *word =
            words[data.ConsumeIntegralInRange<size_t>(0, sizeof(words) / sizeof(words[0]) - 1)];
        return number + QLatin1Char(' ') + QString::fromLocal8Bit(word);
    }
    case 1:
        return fuzzedText(data, 24) + QLatin1Char(' ') + fuzzedText(data, 24);
    default:
        return fuzzedText(data, 256);
    }
}

// The kind of value each type keeps (Float: float or double).
bool valueKindFits(std::int32_t type, const QVariant &value)
{
    switch (type) {
    case Text:
    case Option:
        return value.userType() == QMetaType::QString;
    case Integer:
        return value.userType() == QMetaType::Int;
    case Float:
        return value.userType() == QMetaType::Float || value.userType() == QMetaType::Double;
    default:
        return true;
    }
}

// A number in the units `from`, converted once into `to` as the units library converts.
float converted(float number, int from, int to)
{
    pim__norb_units_convert_2(&number, from, to);
    return number;
}

// The value a text gives a row of a numeric type: for Integer a whole number in base 10 (0
// for any other text); for Float "<number> <units word>" in the word's units, converted to
// the attribute's (a float), when the attribute has units; anything else the whole text as
// one number (a double, 0 when it is none).
QVariant valueOfText(const AttributeDefinition &record, const QString &text)
{
    if (record.type == Integer)
        return QVariant(text.toInt(nullptr, 10));
    const int attrUnits = record.floating.floatUnits;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (attrUnits == -1 || parts.size() != 2)
        return QVariant(text.toDouble());
    const int units = pim__norb_get_str_units(parts.at(1).trimmed().toLocal8Bit().constData());
    return QVariant(converted(float(parts.at(0).trimmed().toDouble()), units, attrUnits));
}

// Two readings of a value are the same: the same text, the same whole number, or for Float
// the same 32-bit float (every NaN alike, and the two zeros), whichever of float and double
// holds it.
bool sameReading(std::int32_t type, const QVariant &a, const QVariant &b)
{
    switch (type) {
    case Text:
    case Option:
        return a.toString() == b.toString();
    case Integer:
        return a.toInt() == b.toInt();
    case Float: {
        const auto x = float(a.toDouble());
        const auto y = float(b.toDouble());
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    default:
        return true;
    }
}

// The editor's text field, where the user types.
QLineEdit *typingField(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit;
    return editor->findChild<QLineEdit *>();
}

// The user types a number into the editor of an Integer or Float row and commits. A number
// inside the range (clear of its ends, whose exact rules the editing tests hold) is stored:
// the whole number, or the float of the number converted once from the units the editor
// shows into the attribute's own. A number clearly beyond the range leaves the value as it
// was; so does retyping what the editor showed.
void typeNumber(FuzzedDataProvider &data, QTableWidget *table, FeatureAttrLWI *value,
                const AttributeDefinition &record)
{
    QAbstractItemDelegate *delegate = table->itemDelegate();
    const QModelIndex index = table->model()->index(0, 1);
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
    if (!editor)
        return;
    delegate->setEditorData(editor.get(), index);
    auto *box = editor.get();
    QLineEdit *field = typingField(editor.get());
    FUZZ_CHECK(field);
    const QVariant held = value->attrValue();
    const bool hadValue = !FeatureAttrLWI::hasNoValue(held);
    const int displayUnits = value->displayUnits();

    double low = 0.0;
    double high = 0.0;
    if (record.type == Integer) {
        low = record.integer.minInt;
        high = record.integer.maxInt;
    } else {
        low = record.floating.minFloat;
        high = record.floating.maxFloat;
        if (displayUnits != -1) {
            low = double(converted(float(low), record.floating.floatUnits, displayUnits));
            high = double(converted(float(high), record.floating.floatUnits, displayUnits));
        }
    }
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
        return;
    // mostly a number inside the range, sometimes one near or beyond an end
    const double spread = high - low;
    double number = 0.0;
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        number = low - spread * data.ConsumeProbability<double>()
            - data.ConsumeIntegralInRange<int>(0, 1000);
        break;
    case 1:
        number = high + spread * data.ConsumeProbability<double>()
            + data.ConsumeIntegralInRange<int>(0, 1000);
        break;
    default:
        number = low + spread * data.ConsumeProbability<double>();
        break;
    }
    QString typed;
    if (record.type == Integer) {
        if (!(number >= double(INT_MIN) && number <= double(INT_MAX)))
            return;
        typed = QString::number(qint64(std::llround(number)));
    } else {
        if (std::fabs(number) > 1e15)
            return; // the number would not keep its 3 decimals
        typed = QString::number(number, 'f', 3);
    }
    const double typedNumber = typed.toDouble();
    double shown = 0.0;
    if (auto *whole = qobject_cast<QSpinBox *>(box))
        shown = whole->value();
    else if (auto *floating = qobject_cast<QDoubleSpinBox *>(box))
        shown = floating->value();
    field->setText(typed);
    delegate->setModelData(editor.get(), table->model(), index);
    const QVariant stored = value->attrValue();

    // clear of the ends: a thousandth and the float's own step at either end
    const double margin = 0.002 + 1e-6 * std::max(std::fabs(low), std::fabs(high));
    if (typedNumber >= low + margin && typedNumber <= high - margin) {
        if (typedNumber == shown) {
            if (hadValue)
                FUZZ_CHECK(sameReading(record.type, stored, held));
        } else if (record.type == Integer) {
            FUZZ_CHECK(stored.userType() == QMetaType::Int && stored.toInt() == typed.toInt());
        } else {
            const float expected = displayUnits == -1
                ? float(typedNumber)
                : converted(float(typedNumber), displayUnits, record.floating.floatUnits);
            FUZZ_CHECK(sameReading(Float, stored, QVariant(expected)));
        }
    } else if ((typedNumber < low - margin || typedNumber > high + margin) && hadValue) {
        FUZZ_CHECK(sameValue(stored, held));
    }
}

// A value of any kind, as a host may hand one to setAttrValue: the row does not test it.
QVariant foreignValue(FuzzedDataProvider &data)
{
    switch (data.ConsumeIntegralInRange<int>(0, 6)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(QString());
    case 2:
        return QVariant(fuzzedText(data, 64));
    case 3:
        return QVariant(data.ConsumeIntegral<int>());
    case 4:
        return QVariant(float(fuzzedDouble(data)));
    case 5:
        return QVariant(fuzzedDouble(data));
    default:
        return QVariant(data.ConsumeBool());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    ensureApplication();
    static QTableWidget *table = [] {
        auto *widget = new QTableWidget(1, 2);
        widget->setItemDelegate(new AttrItemDelegate(widget));
        return widget;
    }();

    FuzzedDataProvider data(bytes, size);
    FuzzedRecord record;
    record.build(data);
    giveHostRange(data, *record.get());
    const int displayUnits = fuzzedUnits(data);
    const QString text = valueText(data);

    auto *label = new FeatureAttrLWI;
    auto *value = new FeatureAttrLWI;
    table->setItem(0, 0, label);
    table->setItem(0, 1, value);
    for (FeatureAttrLWI *item : {label, value}) {
        item->setKastAttribute(QVariant::fromValue<void *>(record.get()));
        item->setDisplayUnits(displayUnits);
        item->setDisplayValue(data.ConsumeBool());
        item->setDisplayPrompt(data.ConsumeBool());
    }

    const std::int32_t type = record.get()->type;
    const QVariant before = value->attrValue();
    value->setValueFromString(text);
    const QVariant after = value->attrValue();
    if (type < Text || type > Float) {
        FUZZ_CHECK(after == before); // Boolean and unknown types are never set from text
    } else {
        FUZZ_CHECK(valueKindFits(type, after));
        // the value is the one the text says
        if (type == Text || type == Option)
            FUZZ_CHECK(sameValue(after, QVariant(text)));
        else
            FUZZ_CHECK(sameValue(after, valueOfText(*record.get(), text)));
        // and the text it shows, in any display units, says that value again
        const QString written = value->valueAsString();
        value->setValueFromString(written);
        if (!sameReading(type, value->attrValue(), after)) {
            std::fprintf(stderr, "\"%s\" reads as \"%s\", which reads back as \"%s\"\n",
                         qPrintable(text), qPrintable(written), qPrintable(value->valueAsString()));
            FUZZ_CHECK(sameReading(type, value->attrValue(), after));
        }
        value->setAttrValue(after);
    }

    // whatever was parsed shows, and reads back through its own text
    const QString shown = value->valueAsString();
    FUZZ_CHECK(!shown.isNull());
    (void)value->toString();
    for (int role : allRoles()) {
        (void)label->data(role);
        (void)value->data(role);
    }
    value->setValueFromString(shown);
    FUZZ_CHECK(valueKindFits(record.get()->type, value->attrValue()));

    std::unique_ptr<QTableWidgetItem> copy(value->clone());
    for (int role : allRoles())
        (void)copy->data(role);

    if ((type == Integer || type == Float) && data.ConsumeBool())
        typeNumber(data, table, value, *record.get());

    // a value of another kind, shown and edited: the delegate opens on it; committed unchanged,
    // the row keeps what it held, else it takes the kind of the attribute's type
    if (data.ConsumeBool()) {
        value->setAttrValue(foreignValue(data));
        (void)value->valueAsString();
        for (int role : allRoles())
            (void)value->data(role);
    }
    QAbstractItemDelegate *delegate = table->itemDelegate();
    const QModelIndex index = table->model()->index(0, 1);
    if (QWidget *editor =
            delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index)) {
        const QVariant held = value->attrValue();
        delegate->setEditorData(editor, index);
        delegate->setModelData(editor, table->model(), index);
        delete editor;
        const QVariant committed = value->attrValue();
        FUZZ_CHECK(sameValue(committed, held) || valueKindFits(record.get()->type, committed));
        (void)value->valueAsString();
    }

    delete table->takeItem(0, 0);
    delete table->takeItem(0, 1);
    return 0;
}
