// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "filtercondition.h"

#include <orv/catalogue/utf8cut_p.h>
#include <orv/items/conditiontext_p.h>

#include <QByteArray>

#include <cstring>

namespace OrvQt {

void resetCondition(FilterCondition &condition, const AttributeDefinition &record)
{
    std::memset(&condition, 0, sizeof(FilterCondition));
    condition.attrType = record.type;
    // ranges start on the attribute's whole range, which is where the range editors open
    switch (record.type) {
    case Option:
        condition.optionIndex = -1;
        break;
    case Integer:
        condition.intRange.lowInt = record.integer.minInt;
        condition.intRange.highInt = record.integer.maxInt;
        break;
    case Float:
        condition.floatRange.lowFloat = record.floating.minFloat;
        condition.floatRange.highFloat = record.floating.maxFloat;
        break;
    default:
        break;
    }
}

QString conditionText(const FilterCondition &condition)
{
    // a block copied in from elsewhere may fill all 200 bytes without a terminator: its text
    // is what the field may hold, never the byte where the terminator belongs
    return fieldText(condition.textValue, conditionTextLength(condition));
}

bool setConditionText(FilterCondition &condition, const QString &text)
{
    std::memset(condition.textValue, 0, sizeof(condition.textValue));
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return false;
    const int length = utf8CutLength(utf8.constData(), utf8.size(), FilterCondition::TextWidth - 1);
    std::memcpy(condition.textValue, utf8.constData(), size_t(length));
    return true;
}

} // namespace OrvQt
