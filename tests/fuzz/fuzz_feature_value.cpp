// A feature row reading its value from text: every type, with and without units, on random
// texts and units words, then showing the value in random display units.

#include "fuzzsupport.h"
#include "../support/samevalue.h"

#include <orv/editing/attritemdelegate.h>
#include <orv/items/featureattrlwi.h>

#include <host/standin/pim_lowlevel.h>

#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <memory>

using namespace OrvQt;
using namespace FuzzSupport;
using TestSupport::sameValue;

namespace {

// A text the way a host hands one to setValueFromString: a number and a units word, or
// anything at all.
QString valueText(FuzzedDataProvider &data)
{
    static const char *const words[] = {"inch", "in", "mm", "MM", "mil", "micron", "um", "",
                                        "furlong", "mm mm", "\xff\xfe", "in\t"};
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        const QString number = QString::number(fuzzedDouble(data), 'g', data.ConsumeIntegralInRange<int>(1, 20));
        const char *word = words[data.ConsumeIntegralInRange<size_t>(0, sizeof(words) / sizeof(words[0]) - 1)];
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

    const QVariant before = value->attrValue();
    value->setValueFromString(text);
    const QVariant after = value->attrValue();
    if (record.get()->type < Text || record.get()->type > Float)
        FUZZ_CHECK(after == before); // Boolean and unknown types are never set from text
    else
        FUZZ_CHECK(valueKindFits(record.get()->type, after));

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
    if (QWidget *editor = delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index)) {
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
