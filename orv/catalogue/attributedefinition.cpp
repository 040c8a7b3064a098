// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "attributedefinition.h"

#include <orv/catalogue/hostservices.h>

namespace OrvQt {

namespace {

// A text the record points to; the catalogue keeps it NUL-terminated.
QString pointedText(const char *text)
{
    // A null pointer becomes an empty but non-null text, so optionLabel() can keep a null QString
    // for an index that is no option.
    return text ? QString::fromUtf8(text) : emptyText();
}

} // namespace

QString fieldText(const char *field, int width)
{
    // Tested before fieldLength(), which casts the width to size_t: -1 would let memchr search far
    // past the field.
    if (!field || width <= 0)
        return emptyText();
    // The explicit length stops a full field, which has no NUL, from being read into the next one.
    return QString::fromUtf8(field, fieldLength(field, width));
}

QString recordName(const AttributeDefinition &record)
{
    return fieldText(record.name, AttributeDefinition::NameWidth);
}

QString recordPrompt(const AttributeDefinition &record)
{
    return fieldText(record.prompt, AttributeDefinition::PromptWidth);
}

QString recordGroup(const AttributeDefinition &record)
{
    return fieldText(record.group, AttributeDefinition::GroupWidth);
}

bool hasOption(const AttributeDefinition &record, int index)
{
    // the option fields apply to Option records only
    return record.type == Option && record.option.optionNames && index >= 0
        && index < record.option.optionCount;
}

QString optionLabel(const AttributeDefinition &record, int index)
{
    if (!hasOption(record, index))
        return QString();
    return pointedText(record.option.optionNames[index]);
}

QString textChoice(const AttributeDefinition &record, int index)
{
    // The type must be tested first: textChoices shares offset 224 with optionNames, so an Option
    // record's labels would otherwise pass as choices.
    if (record.type != Text || !record.text.textChoices || index < 0
        || index >= record.text.textChoiceCount)
        return emptyText();
    return pointedText(record.text.textChoices[index]);
}

} // namespace OrvQt
