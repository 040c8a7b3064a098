#include "attritemdelegate.h"

#include "minmaxeditor.h"
#include "unitsspinbox.h"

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
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>

#include <cmath>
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

// Properties of an open editor: what it showed when it was filled, and whether the user
// chose an entry of its list since.
const char OpenedOnProperty[] = "orv_openedOn";
const char ChosenProperty[] = "orv_chosen";

// The whole text of a list entry that shows only its start.
constexpr int WholeTextRole = Qt::UserRole + 1;

QComboBox *newChoiceBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    box->setDuplicatesEnabled(false);
    // choosing the entry that is already current is a choice too; an editable box also
    // announces Enter as one, and there the text tells what changed
    QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box, [box] {
        if (!box->isEditable())
            box->setProperty(ChosenProperty, true);
    });
    return box;
}

// Adds an entry without user data; a long text shows its start, and the entry keeps it whole.
void addEntry(QComboBox *box, const QString &text)
{
    const QString shown = shownText(text);
    box->addItem(shown, QVariant());
    if (shown.size() != text.size())
        box->setItemData(box->count() - 1, text, WholeTextRole);
}

void addOptionLabels(QComboBox *box, const AttributeDefinition &record)
{
    for (int i = 0; i < record.option.optionCount; ++i)
        addEntry(box, optionLabel(record, i));
}

// Makes the entry whose text is exactly `text`, trimmed, current; else the current entry stays.
void selectText(QComboBox *box, const QString &text)
{
    const QString wanted = text.trimmed();
    int found = box->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0 && wanted.size() > ShownTextLength)
        found = box->findData(wanted, WholeTextRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        box->setCurrentIndex(found);
}

// The combo box's text as a value: the current entry, else what its line edit holds.
QString choiceText(const QComboBox *box)
{
    const int current = box->currentIndex();
    if (current >= 0) {
        const QString text = box->currentText();
        // an entry that shows the start of a long text stands for the whole text
        const QVariant whole = box->itemData(current, WholeTextRole);
        if (whole.isValid() && text == box->itemText(current))
            return whole.toString();
        return text;
    }
    if (box->lineEdit())
        return box->lineEdit()->text();
    return emptyText();
}

// A text as a line edit takes it: one longer than the edit holds shows its start and "…".
QString editedText(const QLineEdit *edit, const QString &text)
{
    const int room = edit->maxLength();
    return text.size() <= room ? text : cutText(text, room - 1);
}

// A number kept exactly in a state text; NaN equals NaN.
QString stateNumber(double value)
{
    return std::isnan(value) ? QStringLiteral("nan") : QString::number(value, 'g', 17);
}

// What an editor shows, part by part (the From and To of a range apart), to tell the parts
// the user changed from those the commit must leave as the row holds them.
QStringList editorState(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return {edit->text()};
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return {QString::number(box->currentIndex()), choiceText(box)};
    if (auto *box = qobject_cast<QSpinBox *>(editor))
        return {QString::number(box->value())};
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor))
        return {stateNumber(box->value())};
    if (auto *range = qobject_cast<MinMaxIntEditor *>(editor))
        return {QString::number(range->fromValue()), QString::number(range->toValue())};
    if (auto *range = qobject_cast<MinMaxDoubleEditor *>(editor))
        return {stateNumber(range->fromValue()), stateNumber(range->toValue())};
    return {};
}

void rememberOpenedState(QWidget *editor)
{
    editor->setProperty(OpenedOnProperty, editorState(editor));
    editor->setProperty(ChosenProperty, false);
}

// Which parts of the editor differ from what it opened on. An editor never filled counts
// as changed throughout.
struct EditorChanges
{
    QVector<bool> parts;

    explicit EditorChanges(QWidget *editor)
    {
        const QStringList now = editorState(editor);
        const QVariant opened = editor->property(OpenedOnProperty);
        const QStringList before = opened.toStringList();
        const bool chosen = editor->property(ChosenProperty).toBool();
        for (int i = 0; i < now.size(); ++i)
            parts.append(!opened.isValid() || chosen || i >= before.size() || now.at(i) != before.at(i));
    }

    bool part(int i) const { return i >= parts.size() || parts.at(i); }
    bool any() const { return parts.isEmpty() || parts.contains(true); }
};

// A view commits when the focus leaves, before a spin box has read what was typed into it.
void readTypedText(QWidget *editor)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
        box->interpretText();
    for (QAbstractSpinBox *box : editor->findChildren<QAbstractSpinBox *>())
        box->interpretText();
}

// The units word of a floating value edited in the attribute's own units; empty for none.
QString ownUnitsWord(const AttributeDefinition &record)
{
    const int units = record.floating.floatUnits;
    if (units == -1)
        return QString();
    return unitsWord(units, units);
}

// The units word of a feature value's editor: the display units' word, or the attribute's
// own when the row shows its own units; empty for an attribute without units.
QString valueUnitsWord(const AttributeDefinition &record, int displayUnits)
{
    if (displayUnits == -1 || record.floating.floatUnits == -1)
        return ownUnitsWord(record);
    return unitsWord(record.floating.floatUnits, displayUnits);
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

// Bounds entered in reverse order are stored the right way round; a bound the user left
// as it opened keeps what the row held.
template <typename T, typename E>
void storeRange(T &low, T &high, E from, E to, const EditorChanges &changes)
{
    const T newLow = changes.part(0) ? T(from) : low;
    const T newHigh = changes.part(1) ? T(to) : high;
    low = newLow;
    high = newHigh;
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

// On X11 a screen reader reads a combo box's current entry as its name and its label from
// the label whose buddy it is, as the range boxes have theirs: a choice editor gets a label
// of the attribute beside it, never shown, which goes with the editor.
void labelChoiceBox(QWidget *editor, const QString &label)
{
    QWidget *view = editor->parentWidget();
    if (!view || !qobject_cast<QComboBox *>(editor))
        return;
    auto *name = new QLabel(view);
    name->hide();
    // the label's text is no mnemonic
    name->setText(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")));
    name->setBuddy(editor);
    QObject::connect(editor, &QObject::destroyed, name, &QObject::deleteLater);
}

// Screen readers name the editor after the attribute, and each box of a range editor after
// the attribute and the bound its label names ("pad_size, From").
void nameEditor(QWidget *editor, const QString &label)
{
    editor->setAccessibleName(label);
    labelChoiceBox(editor, label);
    const QList<QLabel *> boundLabels = editor->findChildren<QLabel *>();
    for (QLabel *boundLabel : boundLabels) {
        if (QWidget *box = boundLabel->buddy())
            box->setAccessibleName(QStringLiteral("%1, %2").arg(label, boundWord(*boundLabel)));
    }
}

// An editor narrower than it needs for its values and their units word takes the width it
// needs, beyond its cell to the right and, where the view ends, to the left.
void widenToContents(QWidget *editor)
{
    QRect area = editor->geometry();
    const int needed = editor->sizeHint().width();
    if (needed <= area.width())
        return;
    area.setWidth(needed);
    if (const QWidget *view = editor->parentWidget()) {
        const int room = view->width();
        if (area.right() >= room)
            area.moveRight(room - 1);
        if (area.left() < 0)
            area.moveLeft(0);
    }
    editor->setGeometry(area);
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
    case Integer: {
        auto *box = new QSpinBox(parent);
        // numbers read as the cells write them
        box->setLocale(QLocale::c());
        return box;
    }
    case Float:
        return new UnitsSpinBox(parent);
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
            box->clear();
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
            range->setUnitsWord(ownUnitsWord(record));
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
                edit->setText(editedText(edit, value.toString()));
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // the current value first, then the suggested texts; the user may type another
            box->clear();
            addEntry(box, value.toString());
            for (int i = 0; i < record.text.textChoiceCount; ++i)
                addEntry(box, textChoice(record, i));
            selectText(box, value.toString());
            box->setEditable(true);
        }
        break;
    case Option:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            box->clear();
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
        if (auto *box = qobject_cast<UnitsSpinBox *>(editor)) {
            box->setUnitsWord(valueUnitsWord(record, displayUnits));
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
            box->showValue(shown);
        }
        break;
    default:
        break;
    }
}

void setConditionModelData(QWidget *editor, const AttributeDefinition &record,
                           FilterCondition &condition)
{
    // a condition that the user left as it opened stays exactly as it is; a row that shows
    // no condition (none set, or an option index that names no option) takes the editor's
    const EditorChanges changes(editor);
    const bool held = condition.isSet != 0
        && (record.type != Option || hasOption(record, condition.optionIndex));
    if (held && !changes.any())
        return;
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
                       range->fromValue(), range->toValue(), changes);
        }
        break;
    case Float:
        // the bounds are stored whatever the row's display units
        if (auto *range = qobject_cast<MinMaxDoubleEditor *>(editor)) {
            storeRange(condition.floatRange.lowFloat, condition.floatRange.highFloat,
                       range->fromValue(), range->toValue(), changes);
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
        if (auto *box = qobject_cast<UnitsSpinBox *>(editor)) {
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
        if (const FilterCondition *condition = conditionOfRow(item)) {
            setConditionEditorData(editor, *record, *condition);
            rememberOpenedState(editor);
            widenToContents(editor);
        }
        return;
    }
    if (!dynamic_cast<FeatureAttrLWI *>(item))
        return;
    // a row without a value still opens on the attribute's options, choices and range, as a
    // value that matches none of them would; an empty editor would leave no value to pick
    setValueEditorData(editor, *record, item->attrValue(), item->displayUnits());
    rememberOpenedState(editor);
    widenToContents(editor);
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

    readTypedText(editor);
    if (item->itemType() == KastAttrLWI::FilterItem) {
        if (FilterCondition *condition = conditionOfRow(item))
            setConditionModelData(editor, *record, *condition);
        return;
    }
    if (!dynamic_cast<FeatureAttrLWI *>(item))
        return;
    // a value the user left as it opened stays exactly as the row holds it: no rounding to
    // the editor's decimals, no units round trip, no clamping; a row without a value takes
    // what the editor shows
    if (!FeatureAttrLWI::hasNoValue(item->attrValue()) && !EditorChanges(editor).any())
        return;
    const QVariant value = editedValue(editor, *record, item->displayUnits());
    if (value.isValid())
        item->setAttrValue(value);
}

void AttrItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (editor)
        widenToContents(editor);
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
