// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// A filter row reading a condition block of random bytes copied in through setAttrValue:
// every role, for every type, with random option counts; then the delegate opening an
// editor on the row and writing the edit back, which must leave a well-formed block. What
// the user typed or chose is what the block holds: the text (cut to the block's bytes), the
// option, each bound typed into its box, and the row's own bound where a box was left alone.

#include "fuzzsupport.h"

#include <orv/catalogue/utf8cut_p.h>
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

#include <cmath>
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

// What the block must hold after the commit, as far as the user's typing decides it.
struct Expected
{
    bool known = false;            // the edit changed something whose outcome is documented
    bool refused = false;          // a typed text the editor cannot take: the block stays
    QByteArray text;               // Text: the stored bytes; empty: no condition
    int option = -1;               // Option: the chosen entry
    double bounds[2] = {0.0, 0.0}; // Integer, Float: From and To before ordering
};

// The bytes a typed text leaves in the block: its UTF-8, cut at a whole character to fit
// before the terminator.
QByteArray storedText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return utf8.left(utf8CutLength(utf8.constData(), utf8.size(), FilterCondition::TextWidth - 1));
}

// The user types a number into each box of a range editor, or leaves it alone. A number
// inside the range (clear of its ends, which the editing tests hold) is taken as typed, as
// a 32-bit float for Float; one clearly beyond it is refused, and the row keeps its whole
// condition; near an end nothing is expected.
void typeBounds(QWidget *editor, FuzzedDataProvider &data, const AttributeDefinition &record,
                const FilterCondition &held, Expected &expected)
{
    const QList<QAbstractSpinBox *> boxes =
        editor->findChildren<QAbstractSpinBox *>(QString(), Qt::FindDirectChildrenOnly);
    FUZZ_CHECK(boxes.size() == 2);
    const bool integer = record.type == Integer;
    const double low =
        integer ? double(record.integer.minInt) : double(float(record.floating.minFloat));
    const double high =
        integer ? double(record.integer.maxInt) : double(float(record.floating.maxFloat));
    if (!std::isfinite(low) || !std::isfinite(high) || low > high)
        return;
    const double margin = 0.002 + 1e-6 * std::max(std::fabs(low), std::fabs(high));
    bool changed = false;
    bool known = true;
    for (int i = 0; i < 2; ++i) {
        expected.bounds[i] = integer ? double(i ? held.intRange.highInt : held.intRange.lowInt)
                                     : (i ? held.floatRange.highFloat : held.floatRange.lowFloat);
        if (!data.ConsumeBool())
            continue;
        const double spread = high - low;
        double number = low + spread * data.ConsumeProbability<double>();
        if (data.ConsumeIntegralInRange<int>(0, 3) == 0)
            number += (data.ConsumeBool() ? 1 : -1)
                * (spread + data.ConsumeIntegralInRange<int>(1, 1000));
        if (!integer && std::fabs(number) > 1e15)
            continue;
        if (integer && !(number >= double(INT_MIN) && number <= double(INT_MAX)))
            continue;
        const QString typed = integer ? QString::number(qint64(std::llround(number)))
                                      : QString::number(number, 'f', 3);
        const double typedNumber = typed.toDouble();
        double shown = 0.0;
        if (auto *box = qobject_cast<QSpinBox *>(boxes.at(i)))
            shown = box->value();
        else if (auto *box = qobject_cast<QDoubleSpinBox *>(boxes.at(i)))
            shown = box->value();
        boxes.at(i)->findChild<QLineEdit *>()->setText(typed);
        if (typedNumber >= low + margin && typedNumber <= high - margin) {
            if (typedNumber != shown) {
                expected.bounds[i] = integer ? typedNumber : double(float(typedNumber));
                changed = true;
            }
        } else if (typedNumber < low - margin || typedNumber > high + margin) {
            expected.refused = true;
        } else {
            known = false;
        }
    }
    expected.known = changed && known && !expected.refused;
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

// The user types or chooses once in the editor, as the Text, Option, Integer and Float
// editors take it; `expected` receives what the block must then hold.
void typeIntoEditor(QWidget *editor, FuzzedDataProvider &data, const AttributeDefinition &record,
                    const FilterCondition &held, Expected &expected)
{
    switch (record.type) {
    case Text:
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            const QString opened = edit->text();
            // nobody types a NUL
            QString text = fuzzedText(data, 300).remove(QChar(0));
            // often about as long as the block holds, where it is cut (and so when the
            // input is spent)
            if (!data.ConsumeBool()) {
                const int length = 260 - data.ConsumeIntegralInRange<int>(0, 110);
                if (text.isEmpty())
                    text = QString::fromUtf8("a\xc3\xa9\xe2\x82\xac");
                while (text.size() < length)
                    text += text;
                text.truncate(length);
            }
            if (data.ConsumeBool())
                text.prepend(opened);
            edit->setText(text);
            expected.known = text != opened;
            expected.text = storedText(text);
        }
        break;
    case Option:
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            if (box->count() == 0)
                break;
            const int opened = box->currentIndex();
            const int chosen = data.ConsumeIntegralInRange<int>(0, box->count() - 1);
            box->setCurrentIndex(chosen);
            expected.known = chosen != opened;
            expected.option = chosen;
        }
        break;
    case Integer:
    case Float:
        typeBounds(editor, data, record, held, expected);
        break;
    default:
        break;
    }
}

void checkTyped(const FilterCondition &written, const AttributeDefinition &record,
                const Expected &expected)
{
    switch (record.type) {
    case Text:
        FUZZ_CHECK(written.isSet == (expected.text.isEmpty() ? 0 : 1));
        if (written.isSet)
            FUZZ_CHECK(QByteArray(written.textValue) == expected.text);
        break;
    case Option:
        FUZZ_CHECK(written.isSet == 1 && written.optionIndex == expected.option);
        break;
    case Integer: {
        FUZZ_CHECK(written.isSet == 1);
        const double low = std::min(expected.bounds[0], expected.bounds[1]);
        const double high = std::max(expected.bounds[0], expected.bounds[1]);
        FUZZ_CHECK(written.intRange.lowInt == qint32(low)
                   && written.intRange.highInt == qint32(high));
        break;
    }
    case Float: {
        FUZZ_CHECK(written.isSet == 1);
        double low = expected.bounds[0];
        double high = expected.bounds[1];
        if (low > high)
            std::swap(low, high);
        const auto same = [](double a, double b) {
            return (std::isnan(a) && std::isnan(b)) || a == b;
        };
        FUZZ_CHECK(same(written.floatRange.lowFloat, low)
                   && same(written.floatRange.highFloat, high));
        break;
    }
    default:
        break;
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
    FilterCondition source;
    const std::vector<unsigned char> blockBytes = data.ConsumeBytes<unsigned char>(sizeof source);
    std::memset(&source, 0, sizeof source);
    if (!blockBytes.empty())
        std::memcpy(&source, blockBytes.data(), blockBytes.size());
    const bool displayValue = data.ConsumeBool();
    const bool displayPrompt = data.ConsumeBool();
    const bool selected = data.ConsumeBool();
    const bool edited = data.ConsumeBool();
    const bool typed = data.ConsumeBool();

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
        FUZZ_CHECK(
            std::memcmp(AttrFilterLWI::conditionOf(item->attrValue()), &source, sizeof source)
            == 0);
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
        Expected expected;
        if (typed)
            typeIntoEditor(editor, data, *record.get(), source, expected);
        else if (edited)
            changeEditor(editor, data);
        delegate->setModelData(editor, table->model(), index);
        delete editor;
        const FilterCondition &written = *AttrFilterLWI::conditionOf(condition->attrValue());
        if (std::memcmp(&written, &source, sizeof source) != 0)
            checkWrittenBlock(written, *record.get());
        if (expected.refused)
            FUZZ_CHECK(std::memcmp(&written, &source, sizeof source) == 0);
        if (expected.known)
            checkTyped(written, *record.get(), expected);
        readEveryRole(*condition);
    }

    delete table->takeItem(0, 0);
    delete table->takeItem(0, 1);
    FUZZ_CHECK(pim__mem_live_blocks() == liveBlocks);
    return 0;
}
