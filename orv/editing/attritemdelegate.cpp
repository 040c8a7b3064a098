#include "attritemdelegate.h"

#include "minmaxeditor.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/filtercondition.h>

#include <host/pim_lowlevel.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <utility>

namespace OrvQt {

namespace {

// The record of a row the delegate edits: a filter or feature row with an attribute.
const AttributeDefinition *editedRecord(KastAttrLWI *item)
{
    if (!item)
        return nullptr;
    const KastAttrLWI::ItemType_Enum kind = item->itemType();
    if (kind != KastAttrLWI::FilterItem && kind != KastAttrLWI::FeatureItem)
        return nullptr;
    return KastAttrLWI::recordOf(item->kastAttribute());
}

// The condition block of a filter row, or null.
FilterCondition *conditionOfRow(KastAttrLWI *item)
{
    auto *filterItem = dynamic_cast<AttrFilterLWI *>(item);
    return filterItem ? AttrFilterLWI::conditionOf(filterItem->attrValue()) : nullptr;
}

QComboBox *newChoiceBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    box->setDuplicatesEnabled(false);
    return box;
}

void addOptionLabels(QComboBox *box, const AttributeDefinition &record)
{
    for (int i = 0; i < record.option.optionCount; ++i)
        box->addItem(optionLabel(record, i), QVariant());
}

// Makes the entry whose text is exactly `text`, trimmed, current; else the current entry stays.
void selectText(QComboBox *box, const QString &text)
{
    const int found = box->findText(text.trimmed(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        box->setCurrentIndex(found);
}

// The combo box's text as a value: the current entry, else what its line edit holds.
QString choiceText(const QComboBox *box)
{
    if (box->currentIndex() >= 0)
        return box->currentText();
    if (box->lineEdit())
        return box->lineEdit()->text();
    return emptyText();
}

// A value edited in display units back in the attribute's own units, as a float.
float inAttributeUnits(double value, int attrUnits, int displayUnits)
{
    auto converted = float(value);
    int editUnits = attrUnits;
    pim__norb_units_convert(0, &editUnits, displayUnits);
    pim__norb_units_convert_f(&converted, attrUnits, editUnits);
    return converted;
}

// Bounds entered in reverse order are stored the right way round.
template <typename T>
void storeRange(T &low, T &high, T from, T to)
{
    low = from;
    high = to;
    if (low > high)
        std::swap(low, high);
}

// The attribute as its row's Name column shows it, else its internal name.
QString rowLabel(const QModelIndex &index, const KastAttrLWI &item)
{
    const QString shown = index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
    return shown.isEmpty() ? item.data(AttrNameRole).toString() : shown;
}

// A bound's word as its label shows it, without mnemonic marker and colon: "From:" gives "From".
QString boundWord(const QLabel &label)
{
    QString word = label.text();
    word.remove(QLatin1Char('&'));
    word = word.trimmed();
    if (word.endsWith(QLatin1Char(':')))
        word.chop(1);
    return word.trimmed();
}

// Screen readers name the editor after the attribute, and each box of a range editor after
// the attribute and the bound its label names ("pad_size, From").
void nameEditor(QWidget *editor, const QString &label)
{
    editor->setAccessibleName(label);
    const QList<QLabel *> boundLabels = editor->findChildren<QLabel *>();
    for (QLabel *boundLabel : boundLabels) {
        if (QWidget *box = boundLabel->buddy())
            box->setAccessibleName(QStringLiteral("%1, %2").arg(label, boundWord(*boundLabel)));
    }
}

QWidget *createConditionEditor(QWidget *parent, const AttributeDefinition &record)
{
    switch (record.type) {
    case Text:
        return new QLineEdit(parent);
    case Option:
        return newChoiceBox(parent);
    case Integer:
        return new MinMaxIntEditor(parent);
    case Float:
        return new MinMaxDoubleEditor(parent);
    default:
        return nullptr;
    }
}

QWidget *createValueEditor(QWidget *parent, const AttributeDefinition &record)
{
    switch (record.type) {
    case Text:
        if (record.text.offerTextChoices > 0)
            return newChoiceBox(parent);
        return new QLineEdit(parent);
    case Option:
        return newChoiceBox(parent);
    case Integer:
        return new QSpinBox(parent);
    case Float: {
        auto *box = new QDoubleSpinBox(parent);
        box->setDecimals(3);
        return box;
    }
    default:
        return nullptr;
    }
}

void setConditionEditorData(QWidget *editor, const AttributeDefinition &record,
                            const FilterCondition &condition)
{
    switch (record.type) {
    case Text:
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(conditionText(condition));
        break;
    case Option:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            addOptionLabels(box, record);
            if (condition.optionIndex >= 0 && condition.optionIndex < record.option.optionCount)
                box->setCurrentIndex(condition.optionIndex);
        }
        break;
    case Integer:
        if (auto *range = qobject_cast<MinMaxIntEditor *>(editor)) {
            range->setMinimum(record.integer.minInt);
            range->setMaximum(record.integer.maxInt);
            range->setFromValue(condition.intRange.lowInt);
            range->setToValue(condition.intRange.highInt);
        }
        break;
    case Float:
        // conditions are edited in the attribute's own units
        if (auto *range = qobject_cast<MinMaxDoubleEditor *>(editor)) {
            range->setMinimum(float(record.floating.minFloat));
            range->setMaximum(float(record.floating.maxFloat));
            range->setFromValue(float(condition.floatRange.lowFloat));
            range->setToValue(float(condition.floatRange.highFloat));
        }
        break;
    default:
        break;
    }
}

void setValueEditorData(QWidget *editor, const AttributeDefinition &record, const QVariant &value,
                        int displayUnits)
{
    switch (record.type) {
    case Text:
        if (record.text.offerTextChoices <= 0) {
            if (auto *edit = qobject_cast<QLineEdit *>(editor))
                edit->setText(value.toString());
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // the current value first, then the suggested texts; the user may type another
            box->addItem(value.toString(), QVariant());
            for (int i = 0; i < record.text.textChoiceCount; ++i)
                box->addItem(textChoice(record, i), QVariant());
            selectText(box, value.toString());
            box->setEditable(true);
        }
        break;
    case Option:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            addOptionLabels(box, record);
            selectText(box, value.toString());
        }
        break;
    case Integer:
        if (auto *box = qobject_cast<QSpinBox *>(editor)) {
            box->setMinimum(record.integer.minInt);
            box->setMaximum(record.integer.maxInt);
            box->setValue(value.toInt());
        }
        break;
    case Float:
        if (auto *box = qobject_cast<QDoubleSpinBox *>(editor)) {
            double minimum = record.floating.minFloat;
            double maximum = record.floating.maxFloat;
            double shown = value.toDouble();
            if (displayUnits != -1) {
                // shown and bounded in display units
                const int units = record.floating.floatUnits;
                minimum = inDisplayUnits(minimum, units, displayUnits);
                maximum = inDisplayUnits(maximum, units, displayUnits);
                shown = inDisplayUnits(shown, units, displayUnits);
            }
            box->setMinimum(minimum);
            box->setMaximum(maximum);
            box->setValue(shown);
        }
        break;
    default:
        break;
    }
}

void setConditionModelData(QWidget *editor, const AttributeDefinition &record,
                           FilterCondition &condition)
{
    condition.isSet = 1;
    condition.attrType = record.type;
    switch (record.type) {
    case Text:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            if (!setConditionText(condition, edit->text()))
                condition.isSet = 0;
        }
        break;
    case Option:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            const int chosen = box->currentIndex();
            if (chosen >= 0 && chosen < record.option.optionCount) {
                condition.optionIndex = chosen;
            } else {
                condition.isSet = 0;
                condition.optionIndex = -1;
            }
        }
        break;
    case Integer:
        if (auto *range = qobject_cast<MinMaxIntEditor *>(editor)) {
            storeRange(condition.intRange.lowInt, condition.intRange.highInt,
                       std::int32_t(range->fromValue()), std::int32_t(range->toValue()));
        }
        break;
    case Float:
        // the bounds are stored whatever the row's display units
        if (auto *range = qobject_cast<MinMaxDoubleEditor *>(editor)) {
            storeRange(condition.floatRange.lowFloat, condition.floatRange.highFloat,
                       double(range->fromValue()), double(range->toValue()));
        }
        break;
    default:
        break;
    }
}

// The edited value in the kind the feature row keeps; invalid when the type has no editor.
QVariant editedValue(QWidget *editor, const AttributeDefinition &record, int displayUnits)
{
    switch (record.type) {
    case Text:
        if (record.text.offerTextChoices <= 0) {
            if (auto *edit = qobject_cast<QLineEdit *>(editor))
                return QVariant(edit->text());
            return QVariant();
        }
        Q_FALLTHROUGH();
    case Option:
        // an option is kept as its label, never as its index
        if (auto *box = qobject_cast<QComboBox *>(editor))
            return QVariant(choiceText(box));
        return QVariant();
    case Integer:
        if (auto *box = qobject_cast<QSpinBox *>(editor))
            return QVariant(box->value());
        return QVariant();
    case Float:
        if (auto *box = qobject_cast<QDoubleSpinBox *>(editor)) {
            if (displayUnits == -1)
                return QVariant(box->value());
            return QVariant(inAttributeUnits(box->value(), record.floating.floatUnits, displayUnits));
        }
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace

AttrItemDelegate::AttrItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

AttrItemDelegate::~AttrItemDelegate() = default;

QSize AttrItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // room for the editors' frames
    size.rheight() += 4;
    return size;
}

QWidget *AttrItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option);
    KastAttrLWI *item = findAttributeItem(index);
    const AttributeDefinition *record = editedRecord(item);
    if (!record)
        return nullptr;
    QWidget *editor = item->itemType() == KastAttrLWI::FilterItem
            ? createConditionEditor(parent, *record)
            : createValueEditor(parent, *record);
    if (editor)
        nameEditor(editor, rowLabel(index, *item));
    return editor;
}

void AttrItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!editor)
        return;
    KastAttrLWI *item = findAttributeItem(index);
    const AttributeDefinition *record = editedRecord(item);
    if (!record)
        return;

    const QSignalBlocker blocker(editor);
    if (item->itemType() == KastAttrLWI::FilterItem) {
        if (const FilterCondition *condition = conditionOfRow(item))
            setConditionEditorData(editor, *record, *condition);
        return;
    }
    if (!dynamic_cast<FeatureAttrLWI *>(item))
        return;
    // a row without a value still opens on the attribute's options, choices and range, as a
    // value that matches none of them would; an empty editor would leave no value to pick
    setValueEditorData(editor, *record, item->attrValue(), item->displayUnits());
}

void AttrItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    // the row item is written directly: no model call, so no model signal
    Q_UNUSED(model);
    if (!editor)
        return;
    KastAttrLWI *item = findAttributeItem(index);
    const AttributeDefinition *record = editedRecord(item);
    if (!record)
        return;

    if (item->itemType() == KastAttrLWI::FilterItem) {
        if (FilterCondition *condition = conditionOfRow(item))
            setConditionModelData(editor, *record, *condition);
        return;
    }
    if (!dynamic_cast<FeatureAttrLWI *>(item))
        return;
    const QVariant value = editedValue(editor, *record, item->displayUnits());
    if (value.isValid())
        item->setAttrValue(value);
}

void AttrItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

KastAttrLWI *AttrItemDelegate::findAttributeItem(const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    if (!model)
        return nullptr;
    // the row items live in a QTableWidget, which is its model's parent
    auto *table = qobject_cast<QTableWidget *>(model->parent());
    if (!table || index.row() < 0)
        return nullptr;
    // whichever column the index names, the row's item stands in column 1
    return dynamic_cast<KastAttrLWI *>(table->item(index.row(), 1));
}

} // namespace OrvQt
