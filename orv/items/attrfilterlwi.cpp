// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "attrfilterlwi.h"

#include "heldrefusal_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/filtercondition.h>

#include <orv/catalogue/hostfunctions.h>

#include <QPoint>
#include <QPointF>

#include <cstring>

namespace OrvQt {

// A filter row adds no member to KastAttrLWI, whose layout is part of the ABI
static_assert(sizeof(AttrFilterLWI) == sizeof(KastAttrLWI), "a row's layout is part of the ABI");

namespace {

// The word between a range's bounds in its cell.
const char RangeWordKey[] = "@$@#orv_qt@$@#GENERAL@$@#1785@$@#to";

// A condition counts only when it is set and, for an option, names one of the record's
// options: a block copied in from elsewhere may hold any index.
bool holdsCondition(const AttributeDefinition &record, const FilterCondition *block)
{
    if (!block || block->isSet == 0)
        return false;
    return record.type != Option || hasOption(record, block->optionIndex);
}

} // namespace

AttrFilterLWI::AttrFilterLWI() : KastAttrLWI(FilterItem)
{
    takeNewBlock(nullptr, nullptr);
    setFlags(flags() | Qt::ItemIsEditable);
}

AttrFilterLWI::AttrFilterLWI(QVariant attribute) : KastAttrLWI(FilterItem)
{
    KastAttrLWI::setKastAttribute(std::move(attribute));
    takeNewBlock(nullptr, record());
    setFlags(flags() | Qt::ItemIsEditable);
}

AttrFilterLWI::AttrFilterLWI(const AttrFilterLWI &other) : KastAttrLWI(other)
{
    // the base copied the source's block address: replace it by a block of our own, which
    // takes the source's bytes as it is made
    takeNewBlock(other.condition(), nullptr);
}

// What clone() makes: a new row (its flags those of a new row) showing its condition, with
// the source's attribute and a block of its own holding the source's condition. That is what
// resetting a new block from the record and then copying the source's block over it would
// leave, written once.
AttrFilterLWI::AttrFilterLWI(const AttrFilterLWI &source, CloneTag) : KastAttrLWI(FilterItem)
{
    KastAttrLWI::setKastAttribute(source.kastAttribute());
    takeNewBlock(source.condition(), record());
    setFlags(flags() | Qt::ItemIsEditable);
    setDisplayValue(true);
    setDisplayPrompt(source.displayPrompt());
}

// The base's assignment copies the condition into our own block through setAttrValue.
AttrFilterLWI &AttrFilterLWI::operator=(const AttrFilterLWI &other) = default;

AttrFilterLWI::~AttrFilterLWI()
{
    if (FilterCondition *block = condition())
        pim__mem_free(block, 1, "orv_qt", __LINE__);
}

void AttrFilterLWI::takeNewBlock(const FilterCondition *copyOf,
                                 const AttributeDefinition *resetFrom)
{
    auto *block = static_cast<FilterCondition *>(
        pim__mem_malloc(sizeof(FilterCondition), 1, "orv_qt", __LINE__));
    if (block) {
        if (copyOf)
            std::memcpy(block, copyOf, sizeof(FilterCondition));
        else if (resetFrom)
            resetCondition(*block, *resetFrom);
        else
            std::memset(block, 0, sizeof(FilterCondition));
    }
    KastAttrLWI::setAttrValue(QVariant::fromValue<void *>(static_cast<void *>(block)));
}

FilterCondition *AttrFilterLWI::conditionOf(const QVariant &value)
{
    return static_cast<FilterCondition *>(value.value<void *>());
}

QTableWidgetItem *AttrFilterLWI::clone() const
{
    // every copy in the tables shows its condition; display units play no part here
    return new AttrFilterLWI(*this, CloneTag());
}

void AttrFilterLWI::setKastAttribute(QVariant attribute)
{
    KastAttrLWI::setKastAttribute(std::move(attribute));
    const AttributeDefinition *definition = record();
    FilterCondition *block = condition();
    if (definition && block)
        resetCondition(*block, *definition);
}

void AttrFilterLWI::setAttrValue(QVariant value)
{
    // copies the condition only: the item keeps its own block
    const FilterCondition *source = conditionOf(value);
    FilterCondition *own = condition();
    if (source && own && source != own)
        std::memcpy(own, source, sizeof(FilterCondition));
}

QString AttrFilterLWI::toString() const
{
    return data(AttrFilterRole).toString();
}

QString AttrFilterLWI::valueAsString() const
{
    return QString();
}

void AttrFilterLWI::setValueFromString(const QString &)
{
}

QVariant AttrFilterLWI::data(int role) const
{
    const AttributeDefinition *definition = record();
    if (!definition)
        return QTableWidgetItem::data(role);

    const QVariant common = recordData(*definition, role);
    if (common.isValid())
        return common;

    switch (role) {
    case AttrValueRole: {
        const QVariant value = conditionValue(*definition);
        return value.isValid() ? value : QTableWidgetItem::data(role);
    }
    case Qt::ToolTipRole:
        // the prompt, unless the label already shows it
        if (displayPrompt())
            return withHeldRefusal(*this, QTableWidgetItem::data(role));
        return withHeldRefusal(*this, recordPrompt(*definition));
    case Qt::DisplayRole:
        if (column() != 1)
            return label(*definition);
        return shownCondition(*definition, false);
    case AttrFilterRole:
        return shownCondition(*definition, true);
    default:
        return QTableWidgetItem::data(role);
    }
}

QVariant AttrFilterLWI::conditionValue(const AttributeDefinition &record) const
{
    const FilterCondition *block = condition();
    if (!holdsCondition(record, block))
        return QVariant();
    switch (record.type) {
    case Boolean:
        return true;
    case Text:
        return conditionText(*block);
    case Option:
        return optionLabel(record, block->optionIndex);
    case Integer:
        return QPoint(block->intRange.lowInt, block->intRange.highInt);
    case Float:
        return QPointF(block->floatRange.lowFloat, block->floatRange.highFloat);
    default:
        return QVariant();
    }
}

QString AttrFilterLWI::shownCondition(const AttributeDefinition &record, bool filterString) const
{
    if (!displayValue() && !isSelected())
        return emptyText();

    const FilterCondition *block = condition();
    const bool set = holdsCondition(record, block);
    switch (record.type) {
    case Boolean:
        return filterString ? label(record) : emptyText();
    case Text:
    case Option: {
        QString value = emptyText();
        if (set)
            value = record.type == Text ? conditionText(*block)
                                        : optionLabel(record, block->optionIndex);
        if (!filterString)
            return shownText(value);
        if (value.isEmpty())
            return label(record);
        return QStringLiteral("%1 = ").arg(label(record)) + value;
    }
    case Integer:
    case Float: {
        if (!set)
            return filterString ? label(record) : emptyText();
        const bool integer = record.type == Integer;
        const IntRange &ints = block->intRange;
        const FloatRange &floats = block->floatRange;
        if (!filterString) {
            // filled in one pass, so that a "%" in the word is never taken for a marker
            const QString to = messageText(RangeWordKey);
            if (integer)
                return QStringLiteral("%1 %2 %3")
                    .arg(QString::number(ints.lowInt), to, QString::number(ints.highInt));
            return QStringLiteral("%1 %2 %3")
                .arg(floatText(floats.lowFloat), to, floatText(floats.highFloat));
        }
        // filled in one pass, so that a "%" in the label is never taken for a marker
        const QString low = integer ? QString::number(ints.lowInt) : floatText(floats.lowFloat);
        const QString high = integer ? QString::number(ints.highInt) : floatText(floats.highFloat);
        return QStringLiteral("%1 <= %2 <= %3").arg(low, label(record), high);
    }
    default:
        return emptyText();
    }
}

} // namespace OrvQt
