// A filter row reading a condition block of random bytes copied in through setAttrValue:
// every role, for every type, with random option counts; then the delegate opening an
// editor on the row and writing the edit back, which must leave a well-formed block.

#include "fuzzsupport.h"

#include <orv/editing/attritemdelegate.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/filtercondition.h>

#include <host/standin/pim_lowlevel.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <memory>

using namespace OrvQt;
using namespace FuzzSupport;

namespace {

void readEveryRole(const QTableWidgetItem &item)
{
    for (int role : allRoles())
        (void)item.data(role);
}

// What every writer of a block promises, whatever the block held before.
void checkWrittenBlock(const FilterCondition &block, const AttributeDefinition &record)
{
    FUZZ_CHECK(block.isSet == 0 || block.isSet == 1);
    switch (record.type) {
    case Text:
        FUZZ_CHECK(std::memchr(block.textValue, '\0', FilterCondition::TextWidth) != nullptr);
        break;
    case Option:
        if (block.isSet)
            FUZZ_CHECK(block.optionIndex >= 0 && block.optionIndex < record.option.optionCount);
        else
            FUZZ_CHECK(block.optionIndex == -1);
        break;
    case Integer:
        FUZZ_CHECK(block.intRange.lowInt <= block.intRange.highInt);
        break;
    case Float:
        FUZZ_CHECK(!(block.floatRange.lowFloat > block.floatRange.highFloat));
        break;
    default:
        break;
    }
}

// The user changes what the editor shows, as typing or choosing would: more text after what
// it shows (so that texts reach the block's length), an entry of a list, a number in each spin
// box of the editor.
void changeEditor(QWidget *editor, FuzzedDataProvider &data)
{
    QList<QWidget *> parts = editor->findChildren<QWidget *>();
    parts.prepend(editor);
    for (QWidget *part : qAsConst(parts)) {
        if (auto *box = qobject_cast<QSpinBox *>(part)) {
            box->setValue(data.ConsumeIntegral<int>());
        } else if (auto *box = qobject_cast<QDoubleSpinBox *>(part)) {
            box->setValue(fuzzedDouble(data));
        } else if (auto *box = qobject_cast<QComboBox *>(part)) {
            if (box->isEditable())
                box->setEditText(box->currentText() + fuzzedText(data, 64));
            else
                box->setCurrentIndex(data.ConsumeIntegralInRange<int>(-1, box->count() - 1));
        } else if (auto *edit = qobject_cast<QLineEdit *>(part)) {
            // the line edits inside spin boxes and combo boxes are theirs
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
                && !qobject_cast<QComboBox *>(edit->parentWidget()))
                edit->setText(edit->text() + fuzzedText(data, 64));
        }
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
    FilterCondition source;
    const std::vector<unsigned char> blockBytes = data.ConsumeBytes<unsigned char>(sizeof source);
    std::memset(&source, 0, sizeof source);
    if (!blockBytes.empty())
        std::memcpy(&source, blockBytes.data(), blockBytes.size());
    const bool displayValue = data.ConsumeBool();
    const bool displayPrompt = data.ConsumeBool();
    const bool selected = data.ConsumeBool();
    const bool edited = data.ConsumeBool();

    const long liveBlocks = pim__mem_live_blocks();
    auto *label = new AttrFilterLWI;
    auto *condition = new AttrFilterLWI;
    table->setItem(0, 0, label);
    table->setItem(0, 1, condition);
    for (AttrFilterLWI *item : {label, condition}) {
        item->setKastAttribute(QVariant::fromValue<void *>(record.get()));
        item->setAttrValue(QVariant::fromValue<void *>(&source));
        item->setDisplayValue(displayValue);
        item->setDisplayPrompt(displayPrompt);
        item->setSelected(selected);
        readEveryRole(*item);
        (void)item->toString();
        FUZZ_CHECK(std::memcmp(AttrFilterLWI::conditionOf(item->attrValue()), &source, sizeof source) == 0);
    }

    {
        // copies own their blocks and answer the same
        std::unique_ptr<QTableWidgetItem> clone(condition->clone());
        AttrFilterLWI copy(*condition);
        AttrFilterLWI assigned;
        assigned = *condition;
        readEveryRole(*clone);
        readEveryRole(copy);
        readEveryRole(assigned);
        FUZZ_CHECK(copy.toString() == assigned.toString());
    }

    // the delegate: an editor opened on the hostile condition, committed unchanged, leaves a
    // condition it showed as it was and writes any other well-formed; so does one the user
    // changed
    QAbstractItemDelegate *delegate = table->itemDelegate();
    const QModelIndex index = table->model()->index(0, 1);
    QStyleOptionViewItem option;
    if (QWidget *editor = delegate->createEditor(table->viewport(), option, index)) {
        delegate->setEditorData(editor, index);
        if (edited)
            changeEditor(editor, data);
        delegate->setModelData(editor, table->model(), index);
        delete editor;
        const FilterCondition &written = *AttrFilterLWI::conditionOf(condition->attrValue());
        if (std::memcmp(&written, &source, sizeof source) != 0)
            checkWrittenBlock(written, *record.get());
        readEveryRole(*condition);
    }

    delete table->takeItem(0, 0);
    delete table->takeItem(0, 1);
    FUZZ_CHECK(pim__mem_live_blocks() == liveBlocks);
    return 0;
}
