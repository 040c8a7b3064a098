// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "kastattrlwi.h"

#include "heldrefusal_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>

#include <QStringList>
#include <QTableWidget>

#include <utility>

namespace OrvQt {

namespace {

// The members of a row as the installed header lays them out: a row's layout is part of the
// ABI, so a member added, removed or changed in the class fails here until this copy is
// changed with it, on purpose.
struct RowLayout : QTableWidgetItem
{
    QVariant attribute;
    QVariant value;
    bool displayPrompt;
    bool displayValue;
    int displayUnits;
    KastAttrLWI::ItemType_Enum itemType;
};

static_assert(sizeof(KastAttrLWI) == sizeof(RowLayout), "a row's layout is part of the ABI");
static_assert(alignof(KastAttrLWI) == alignof(RowLayout), "a row's layout is part of the ABI");

// What a check box's state reads as where its cell is not the one read out.
QString checkStateText(const QVariant &state)
{
    switch (state.toInt()) {
    case Qt::Checked:
        return messageText("@$@#orv_qt@$@#GENERAL@$@#1786@$@#Checked");
    case Qt::PartiallyChecked:
        return messageText("@$@#orv_qt@$@#GENERAL@$@#1788@$@#No value");
    default:
        return messageText("@$@#orv_qt@$@#GENERAL@$@#1787@$@#Not checked");
    }
}

// What a row's other cells tell of its value cell: the reason it holds for a refused edit and
// its check box's state, one a line; empty where there is nothing to tell.
QStringList valueCellLines(const QTableWidgetItem &cell)
{
    QStringList lines;
    const QTableWidget *table = cell.tableWidget();
    if (!table || cell.column() == 1)
        return lines;
    const QTableWidgetItem *value = table->item(cell.row(), 1);
    if (!value || value == &cell)
        return lines;
    const QString reason = value->QTableWidgetItem::data(HeldRefusalRole).toString();
    if (!reason.isEmpty())
        lines << reason;
    const QVariant state = value->data(Qt::CheckStateRole);
    if (state.isValid())
        lines << checkStateText(state);
    return lines;
}

} // namespace

KastAttrLWI::KastAttrLWI(ItemType_Enum type)
    : QTableWidgetItem(QTableWidgetItem::UserType), m_itemType(type)
{
}

// QTableWidgetItem's own copy constructor would report item type 0; every row reports
// UserType, so the Qt part is copied by its assignment, which copies data and flags as Qt
// copies them.
KastAttrLWI::KastAttrLWI(const KastAttrLWI &other)
    : QTableWidgetItem(QTableWidgetItem::UserType),
      m_attribute(other.m_attribute),
      m_value(other.m_value),
      m_displayPrompt(other.m_displayPrompt),
      m_displayValue(other.m_displayValue),
      m_displayUnits(other.m_displayUnits),
      m_itemType(other.m_itemType)
{
    QTableWidgetItem::operator=(other);
}

// The value goes through the virtual setAttrValue, so that a row assigned through this
// base takes the source's value in its own form: a filter row copies the condition into the
// block it owns instead of sharing the source's.
KastAttrLWI &KastAttrLWI::operator=(const KastAttrLWI &other)
{
    if (this == &other)
        return *this;
    QTableWidgetItem::operator=(other);
    m_attribute = other.m_attribute;
    setAttrValue(other.m_value);
    m_displayPrompt = other.m_displayPrompt;
    m_displayValue = other.m_displayValue;
    m_displayUnits = other.m_displayUnits;
    m_itemType = other.m_itemType;
    return *this;
}

KastAttrLWI::~KastAttrLWI() = default;

QTableWidgetItem *KastAttrLWI::clone() const
{
    // attribute first, value second: the copied value replaces whatever the new item
    // derived from the record
    auto *item = new KastAttrLWI(m_itemType);
    item->setKastAttribute(m_attribute);
    item->setAttrValue(m_value);
    item->setDisplayPrompt(m_displayPrompt);
    item->setDisplayValue(m_displayValue);
    item->setDisplayUnits(m_displayUnits);
    return item;
}

QVariant KastAttrLWI::data(int role) const
{
    return QTableWidgetItem::data(role);
}

void KastAttrLWI::setKastAttribute(QVariant attribute)
{
    m_attribute = std::move(attribute);
}

void KastAttrLWI::setAttrValue(QVariant value)
{
    m_value = std::move(value);
}

QString KastAttrLWI::toString() const
{
    return QString();
}

QString KastAttrLWI::valueAsString() const
{
    return QString();
}

void KastAttrLWI::setValueFromString(const QString &)
{
}

int KastAttrLWI::getKastAttrType()
{
    return std::as_const(*this).getKastAttrType();
}

int KastAttrLWI::getKastAttrType() const
{
    const AttributeDefinition *definition = record();
    return definition ? definition->type : 0;
}

const AttributeDefinition *KastAttrLWI::recordOf(const QVariant &attribute)
{
    // a QVariant of another type is converted; a failed conversion gives null
    return static_cast<const AttributeDefinition *>(attribute.value<void *>());
}

QString KastAttrLWI::label(const AttributeDefinition &record) const
{
    // an attribute without a prompt is shown by its name
    if (m_displayPrompt && fieldLength(record.prompt, AttributeDefinition::PromptWidth) > 0)
        return recordPrompt(record);
    return recordName(record);
}

QVariant KastAttrLWI::recordData(const AttributeDefinition &record, int role) const
{
    switch (role) {
    case AttrNameRole:
        return recordName(record);
    case AttrPromptRole:
        return recordPrompt(record);
    case AttrTypeRole:
        return int(record.type);
    case AttrDefinitionRole:
        return m_attribute;
    case Qt::AccessibleDescriptionRole: {
        // a screen reader describes the row as its tool tip does; the current cell stays in
        // the Name column, so there it first hears what the value cell holds
        const QVariant toolTip = data(Qt::ToolTipRole);
        QStringList lines = valueCellLines(*this);
        if (lines.isEmpty())
            return toolTip;
        if (!toolTip.toString().isEmpty())
            lines << toolTip.toString();
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return QVariant();
    }
}

} // namespace OrvQt
