// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

/*!
    \file attributedefinition.h
    \brief The library's readers of the catalogue's record, AttributeDefinition.

    Fixed fields are read no further than their widths, a null pointer reads as an empty text,
    and everything is decoded as UTF-8.
*/

#include <orv/catalogue/attributerecord.h>
#include <orv/orv_global.h>

#include <QString>

namespace OrvQt {

/*! The record's internal name, AttributeDefinition::name. */
ORVQT_EXPORT QString recordName(const AttributeDefinition &record);
/*! The record's display name, AttributeDefinition::prompt. */
ORVQT_EXPORT QString recordPrompt(const AttributeDefinition &record);
/*! The record's group, AttributeDefinition::group. */
ORVQT_EXPORT QString recordGroup(const AttributeDefinition &record);
/*!
    The Option label OptionValue::optionNames[\a index], or a null QString where hasOption()
    answers false; a missing label reads as an empty text.
*/
ORVQT_EXPORT QString optionLabel(const AttributeDefinition &record, int index);
/*!
    Whether the record is an Option attribute and \a index one of its options, with the label
    array present.
*/
ORVQT_EXPORT bool hasOption(const AttributeDefinition &record, int index);
/*! The suggested text TextValue::textChoices[\a index], empty when missing. */
ORVQT_EXPORT QString textChoice(const AttributeDefinition &record, int index);
/*!
    The fixed field \a field of \a width bytes as text: up to its first NUL, or all of it when it
    has none.
*/
ORVQT_EXPORT QString fieldText(const char *field, int width);

} // namespace OrvQt
