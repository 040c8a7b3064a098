// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "attritemdelegate.h"

#include "celldrawing_p.h"
#include "intspinbox.h"
#include "minmaxeditor.h"
#include "numberbox_p.h"
#include "optionbox.h"
#include "readingorder_p.h"
#include "unitsspinbox.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/filtercondition.h>
#include <orv/items/heldrefusal_p.h>
#include <orv/logging.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QToolTip>
#include <QVector>

#include <limits>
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
    return item->kastRecord();
}

// The condition block of a filter row, or null.
FilterCondition *conditionOfRow(KastAttrLWI *item)
{
    auto *filterItem = dynamic_cast<AttrFilterLWI *>(item);
    return filterItem ? AttrFilterLWI::conditionOf(filterItem->attrValue()) : nullptr;
}

// Properties of an open editor: which kind of editor the delegate made it as (1 for the
// first in the table), what it showed when it was filled, and whether the user chose an entry
// of its list since.
const char EditorProperty[] = "orv_attributeEditor";
const char OpenedOnProperty[] = "orv_openedOn";
const char ChosenProperty[] = "orv_chosen";

// What an option editor without a chosen entry shows.
const char ChooseOptionKey[] = "@$@#orv_qt@$@#GENERAL@$@#1784@$@#Choose an option";

// The whole text of a list entry that shows only its start.
constexpr int WholeTextRole = Qt::UserRole + 1;

// An editable line holds a whole value, however long.
void holdWholeTexts(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

QWidget *newLineEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    holdWholeTexts(edit);
    return edit;
}

QComboBox *newChoiceBox(QWidget *parent)
{
    auto *box = new OptionBox(parent);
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

QWidget *newTextChoiceBox(QWidget *parent)
{
    return newChoiceBox(parent);
}

// An option box shows what to do while no entry is chosen; it then chooses none as entries
// are added.
QWidget *newOptionBox(QWidget *parent)
{
    QComboBox *box = newChoiceBox(parent);
    box->setPlaceholderText(messageText(ChooseOptionKey));
    return box;
}

QWidget *newIntBox(QWidget *parent)
{
    return new IntSpinBox(parent);
}

QWidget *newFloatBox(QWidget *parent)
{
    return new UnitsSpinBox(parent);
}

QWidget *newIntRange(QWidget *parent)
{
    return new MinMaxIntEditor(parent);
}

QWidget *newFloatRange(QWidget *parent)
{
    return new MinMaxDoubleEditor(parent);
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

// The entry whose text is exactly `text`, trimmed; -1 for none.
int entryOf(const QComboBox *box, const QString &text)
{
    const QString wanted = text.trimmed();
    int found = box->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0 && wanted.size() > ShownTextLength)
        found = box->findData(wanted, WholeTextRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found;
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

// Which parts of the editor differ from what it opened on (the From and To of a range
// apart). An editor never filled counts as changed throughout.
struct EditorChanges
{
    QVector<bool> parts;

    EditorChanges(QWidget *editor, const QStringList &now)
    {
        const QVariant opened = editor->property(OpenedOnProperty);
        const QStringList before = opened.toStringList();
        const bool chosen = editor->property(ChosenProperty).toBool();
        for (int i = 0; i < now.size(); ++i)
            parts.append(!opened.isValid() || chosen || i >= before.size()
                         || now.at(i) != before.at(i));
    }

    bool part(int i) const { return i >= parts.size() || parts.at(i); }
    bool any() const { return parts.isEmpty() || parts.contains(true); }
};

// The row an editor works on: its item and record, and the condition block of a filter row
// or the feature row itself.
struct EditedRow
{
    KastAttrLWI &item;
    const AttributeDefinition &record;
    FilterCondition *condition;
    FeatureAttrLWI *feature;
};

// ---- what each editor shows --------------------------------------------------------------

QStringList lineShown(QWidget *editor)
{
    return {static_cast<QLineEdit *>(editor)->text()};
}

QStringList choiceShown(QWidget *editor)
{
    auto *box = static_cast<QComboBox *>(editor);
    return {QString::number(box->currentIndex()), choiceText(box)};
}

QStringList intShown(QWidget *editor)
{
    return {static_cast<IntSpinBox *>(editor)->shownState()};
}

QStringList floatShown(QWidget *editor)
{
    return {static_cast<UnitsSpinBox *>(editor)->shownState()};
}

template<typename Box>
QStringList rangeShown(QWidget *editor, const char *fromName, const char *toName)
{
    auto *from = editor->findChild<Box *>(QLatin1String(fromName));
    auto *to = editor->findChild<Box *>(QLatin1String(toName));
    if (!from || !to)
        return {};
    return {from->shownState(), to->shownState()};
}

QStringList intRangeShown(QWidget *editor)
{
    return rangeShown<IntSpinBox>(editor, "spinBox_From", "spinBox_To");
}

QStringList floatRangeShown(QWidget *editor)
{
    return rangeShown<UnitsSpinBox>(editor, "doubleSpinBox_From", "doubleSpinBox_To");
}

// The reason the first number box of an editor refuses its text; empty when all take theirs.
QString editorRefusal(QWidget *editor)
{
    QList<QWidget *> boxes = editor->findChildren<QWidget *>();
    boxes.prepend(editor);
    for (QWidget *box : boxes) {
        const QString reason = refusalOf(box);
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

// ---- filling -------------------------------------------------------------------------------

void fillConditionText(QWidget *editor, const EditedRow &row)
{
    static_cast<QLineEdit *>(editor)->setText(conditionText(*row.condition));
}

void fillConditionOption(QWidget *editor, const EditedRow &row)
{
    auto *box = static_cast<QComboBox *>(editor);
    box->clear();
    addOptionLabels(box, row.record);
    // a condition without a valid option chooses no entry, so that any entry can be chosen
    const int index = row.condition->optionIndex;
    box->setCurrentIndex(hasOption(row.record, index) ? index : -1);
}

void fillConditionIntRange(QWidget *editor, const EditedRow &row)
{
    auto *range = static_cast<MinMaxIntEditor *>(editor);
    range->setMinimum(row.record.integer.minInt);
    range->setMaximum(row.record.integer.maxInt);
    range->setFromValue(row.condition->intRange.lowInt);
    range->setToValue(row.condition->intRange.highInt);
}

void fillConditionFloatRange(QWidget *editor, const EditedRow &row)
{
    // conditions are edited in the attribute's own units
    auto *range = static_cast<MinMaxDoubleEditor *>(editor);
    range->setUnits(row.record.floating.floatUnits);
    range->setMinimum(float(row.record.floating.minFloat));
    range->setMaximum(float(row.record.floating.maxFloat));
    range->setFromValue(float(row.condition->floatRange.lowFloat));
    range->setToValue(float(row.condition->floatRange.highFloat));
}

void fillValueText(QWidget *editor, const EditedRow &row)
{
    static_cast<QLineEdit *>(editor)->setText(row.item.attrValue().toString());
}

void fillValueTextChoices(QWidget *editor, const EditedRow &row)
{
    // the current value first, then the suggested texts; the user may type another
    auto *box = static_cast<QComboBox *>(editor);
    const QString value = row.item.attrValue().toString();
    box->clear();
    addEntry(box, value);
    for (int i = 0; i < row.record.text.textChoiceCount; ++i)
        addEntry(box, textChoice(row.record, i));
    const int found = entryOf(box, value);
    if (found >= 0)
        box->setCurrentIndex(found);
    box->setEditable(true);
    // what is typed stays as typed: no completion, no change of case, no new entry; a
    // suggestion is taken only when it is chosen from the list
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    holdWholeTexts(box->lineEdit());
    const QVariant whole = box->itemData(box->currentIndex(), WholeTextRole);
    if (whole.isValid())
        box->lineEdit()->setText(whole.toString());
}

void fillValueOption(QWidget *editor, const EditedRow &row)
{
    auto *box = static_cast<QComboBox *>(editor);
    const QVariant value = row.item.attrValue();
    box->clear();
    addOptionLabels(box, row.record);
    // a row without a value chooses no entry, so that any entry can be chosen; a value that
    // matches no label opens on the first
    const int found = entryOf(box, value.toString());
    if (found >= 0)
        box->setCurrentIndex(found);
    else
        box->setCurrentIndex(FeatureAttrLWI::hasNoValue(value) || box->count() == 0 ? -1 : 0);
}

void fillValueInteger(QWidget *editor, const EditedRow &row)
{
    auto *box = static_cast<IntSpinBox *>(editor);
    box->setMinimum(row.record.integer.minInt);
    box->setMaximum(row.record.integer.maxInt);
    box->showKeptValue(row.item.attrValue().toInt());
}

void fillValueFloat(QWidget *editor, const EditedRow &row)
{
    // shown and bounded in display units, kept in the attribute's own
    auto *box = static_cast<UnitsSpinBox *>(editor);
    const int attrUnits = row.record.floating.floatUnits;
    const int displayUnits = row.item.displayUnits();
    const int shownUnits = displayUnits == -1 ? attrUnits : displayUnits;
    QString word;
    if (attrUnits != -1)
        word = unitsWord(attrUnits, shownUnits);
    box->setUnits(attrUnits, shownUnits, word);
    box->setKeptAsFloat(displayUnits != -1);
    box->setAttributeMinimum(row.record.floating.minFloat);
    box->setAttributeMaximum(row.record.floating.maxFloat);
    box->showKeptValue(row.item.attrValue().toDouble());
}

// ---- committing ----------------------------------------------------------------------------

// Bounds entered in reverse order are stored the right way round; a bound the user left
// as it opened keeps what the row held.
template<typename T, typename E>
void storeRange(T &low, T &high, E from, E to, const EditorChanges &changes)
{
    const T newLow = changes.part(0) ? T(from) : low;
    const T newHigh = changes.part(1) ? T(to) : high;
    low = newLow;
    high = newHigh;
    if (low > high)
        std::swap(low, high);
}

void markEdited(const EditedRow &row)
{
    row.condition->isSet = 1;
    row.condition->attrType = row.record.type;
}

void commitConditionText(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    markEdited(row);
    if (!setConditionText(*row.condition, static_cast<QLineEdit *>(editor)->text()))
        row.condition->isSet = 0;
}

void commitConditionOption(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    markEdited(row);
    const int chosen = static_cast<QComboBox *>(editor)->currentIndex();
    if (chosen >= 0 && chosen < row.record.option.optionCount) {
        row.condition->optionIndex = chosen;
    } else {
        row.condition->isSet = 0;
        row.condition->optionIndex = -1;
    }
}

void commitConditionIntRange(QWidget *editor, const EditedRow &row, const EditorChanges &changes)
{
    auto *range = static_cast<MinMaxIntEditor *>(editor);
    // a view commits when the focus leaves, before a box has read what was typed into it
    for (QAbstractSpinBox *box : range->findChildren<QAbstractSpinBox *>())
        box->interpretText();
    markEdited(row);
    storeRange(row.condition->intRange.lowInt, row.condition->intRange.highInt, range->fromValue(),
               range->toValue(), changes);
}

void commitConditionFloatRange(QWidget *editor, const EditedRow &row, const EditorChanges &changes)
{
    // the bounds are stored whatever the row's display units
    auto *range = static_cast<MinMaxDoubleEditor *>(editor);
    markEdited(row);
    storeRange(row.condition->floatRange.lowFloat, row.condition->floatRange.highFloat,
               range->fromValue(), range->toValue(), changes);
}

void commitValueText(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    row.feature->setAttrValue(QVariant(static_cast<QLineEdit *>(editor)->text()));
}

void commitValueChoice(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    // an option is kept as its label, never as its index
    row.feature->setAttrValue(QVariant(choiceText(static_cast<QComboBox *>(editor))));
}

void commitValueInteger(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    auto *box = static_cast<QSpinBox *>(editor);
    box->interpretText();
    row.feature->setAttrValue(QVariant(box->value()));
}

void commitValueFloat(QWidget *editor, const EditedRow &row, const EditorChanges &)
{
    // kept as read from the text: a float in the attribute's units while the row shows
    // display units, else a double
    const QVariant kept = static_cast<UnitsSpinBox *>(editor)->keptValue();
    if (kept.isValid())
        row.feature->setAttrValue(kept);
}

// ---- the table of editors ------------------------------------------------------------------

// One kind of editor: which rows get it (by row kind, type and, for texts, whether the
// attribute offers texts to choose: -1 either way), and how it is made, filled, read into
// the row, and told apart from what it showed when it opened.
struct EditorKind
{
    KastAttrLWI::ItemType_Enum rowKind;
    std::int32_t type;
    int offersTexts;
    QWidget *(*create)(QWidget *parent);
    void (*fill)(QWidget *editor, const EditedRow &row);
    void (*commit)(QWidget *editor, const EditedRow &row, const EditorChanges &changes);
    QStringList (*shown)(QWidget *editor);
};

const EditorKind EditorKinds[] = {
    {KastAttrLWI::FilterItem, Text, -1, newLineEdit, fillConditionText, commitConditionText,
     lineShown},
    {KastAttrLWI::FilterItem, Option, -1, newOptionBox, fillConditionOption, commitConditionOption,
     choiceShown},
    {KastAttrLWI::FilterItem, Integer, -1, newIntRange, fillConditionIntRange,
     commitConditionIntRange, intRangeShown},
    {KastAttrLWI::FilterItem, Float, -1, newFloatRange, fillConditionFloatRange,
     commitConditionFloatRange, floatRangeShown},
    {KastAttrLWI::FeatureItem, Text, 0, newLineEdit, fillValueText, commitValueText, lineShown},
    {KastAttrLWI::FeatureItem, Text, 1, newTextChoiceBox, fillValueTextChoices, commitValueChoice,
     choiceShown},
    {KastAttrLWI::FeatureItem, Option, -1, newOptionBox, fillValueOption, commitValueChoice,
     choiceShown},
    {KastAttrLWI::FeatureItem, Integer, -1, newIntBox, fillValueInteger, commitValueInteger,
     intShown},
    {KastAttrLWI::FeatureItem, Float, -1, newFloatBox, fillValueFloat, commitValueFloat,
     floatShown},
};

// The editor of a row with a record; null for a type or row kind that has none.
const EditorKind *editorKindOf(KastAttrLWI &item, const AttributeDefinition &record)
{
    const KastAttrLWI::ItemType_Enum rowKind = item.itemType();
    const int offersTexts = record.type == Text && record.text.offerTextChoices > 0 ? 1 : 0;
    for (const EditorKind &kind : EditorKinds) {
        if (kind.rowKind == rowKind && kind.type == record.type
            && (kind.offersTexts < 0 || kind.offersTexts == offersTexts))
            return &kind;
    }
    return nullptr;
}

// The row of an editor operation with the editor kind it takes; false when the row cannot
// be edited (no record, no editor for it, a filter row without a block, a row of another class).
struct ResolvedRow
{
    const EditorKind *kind = nullptr;
    const AttributeDefinition *record = nullptr;
    FilterCondition *condition = nullptr;
    FeatureAttrLWI *feature = nullptr;
};

// The editor of a kind the delegate made it as.
bool madeAs(const QWidget *editor, const EditorKind *kind)
{
    return editor->property(EditorProperty).toInt() == int(kind - EditorKinds) + 1;
}

bool resolveRow(KastAttrLWI *item, ResolvedRow *resolved)
{
    const AttributeDefinition *record = editedRecord(item);
    if (!record)
        return false;
    resolved->record = record;
    resolved->kind = editorKindOf(*item, *record);
    if (!resolved->kind)
        return false;
    if (item->itemType() == KastAttrLWI::FilterItem) {
        resolved->condition = conditionOfRow(item);
        return resolved->condition != nullptr;
    }
    resolved->feature = dynamic_cast<FeatureAttrLWI *>(item);
    return resolved->feature != nullptr;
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

// The attribute row of the table cell at `index`, or null.
KastAttrLWI *findAttributeItem(const QModelIndex &index)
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

} // namespace

// The delegate keeps no state between calls; its private part leaves room for some without
// changing the class's layout.
class AttrItemDelegate::Private
{
};

AttrItemDelegate::AttrItemDelegate(QObject *parent) : QStyledItemDelegate(parent), d(new Private)
{
}

AttrItemDelegate::~AttrItemDelegate() = default;

void AttrItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == 1) {
        KastAttrLWI *item = findAttributeItem(index);
        if (const AttributeDefinition *record = editedRecord(item))
            option->text = withUnitsWord(option->text, *item, *record);
    }
    // the style lays the text out in the view's direction, aligned to its leading edge
    if (option->direction == Qt::RightToLeft)
        option->text = isolatedText(option->text);
}

void AttrItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // the style's frame of the current cell is a faint line in some styles (Fusion's)
    const bool focused = cell.state & QStyle::State_HasFocus;
    cell.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (focused)
        drawFocusFrame(painter, cell);
}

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
    if (!record) {
        qCDebug(lcOrvQt,
                "no editor for row %d: it is no filter or feature row with a "
                "record",
                index.row());
        return nullptr;
    }
    const EditorKind *kind = editorKindOf(*item, *record);
    if (!kind)
        return nullptr;
    // a new edit of the row starts afresh: a reason held from the last one goes
    forgetRefusal(*item);
    QWidget *editor = kind->create(parent);
    editor->setProperty(EditorProperty, int(kind - EditorKinds) + 1);
    nameEditor(editor, rowLabel(index, *item));
    return editor;
}

void AttrItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!editor)
        return;
    KastAttrLWI *item = findAttributeItem(index);
    ResolvedRow resolved;
    if (!resolveRow(item, &resolved) || !madeAs(editor, resolved.kind))
        return;

    // a row without a value still opens on the attribute's options, choices and range, with
    // no entry chosen; nothing is stored unless the user changes something
    const QSignalBlocker blocker(editor);
    resolved.kind->fill(editor, {*item, *resolved.record, resolved.condition, resolved.feature});
    editor->setProperty(OpenedOnProperty, resolved.kind->shown(editor));
    editor->setProperty(ChosenProperty, false);
    orderEditorForReading(editor);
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
    ResolvedRow resolved;
    if (!resolveRow(item, &resolved) || !madeAs(editor, resolved.kind))
        return;

    // what the user left as it opened stays exactly as the row holds it: no rounding to the
    // editor's decimals, no units round trip, no clamping, and no value where there was none
    const EditorChanges changes(editor, resolved.kind->shown(editor));
    if (!changes.any())
        return;
    // a text that cannot be taken leaves the row as it is. The focus went elsewhere (Enter
    // and Tab keep the editor open), and with it any tool tip shown now: the reason stays on
    // the row's value cell, its tool tip and accessible description, until the row is edited
    // again
    const QString refusal = editorRefusal(editor);
    if (!refusal.isEmpty()) {
        holdRefusal(*item, refusal);
        QWidget *view = editor->parentWidget();
        QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), refusal, view);
        return;
    }
    resolved.kind->commit(editor, {*item, *resolved.record, resolved.condition, resolved.feature},
                          changes);
}

bool AttrItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Enter or Tab on a text the editor cannot take keep the editor open with the text as
    // typed, and the reason shows at the editor; Escape still cancels
    if (isEndingKey(event) && object->property(EditorProperty).toInt() > 0) {
        if (showRefusal(static_cast<QWidget *>(object)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool AttrItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::KeyPress && index.isValid()) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            // Ctrl+Space marks the row, as in any table, and toggles nothing
            if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            // Space where the row is current but not its value cell toggles the value's check
            // box
            const QModelIndex value = index.sibling(index.row(), 1);
            if (index.column() != 1 && value.isValid() && value.data(Qt::CheckStateRole).isValid())
                return QStyledItemDelegate::editorEvent(event, model, option, value);
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void AttrItemDelegate::commitOpenEditors()
{
    QObject *owner = parent();
    if (!owner)
        return;
    const QList<QAbstractItemView *> views = owner->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        const QList<QWidget *> children =
            view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // a closed editor is hidden until its deferred deletion
            if (!child->isVisible() || child->property(EditorProperty).toInt() <= 0)
                continue;
            emit commitData(child);
            emit closeEditor(child, QAbstractItemDelegate::NoHint);
        }
    }
}

void AttrItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (editor)
        widenToContents(editor);
}

} // namespace OrvQt
