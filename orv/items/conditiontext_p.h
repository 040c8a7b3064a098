// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// How much of a condition block's text field is its text: one rule for every reader of the
// block, so that what a row shows, what it matches and what a saved state keeps are the same
// bytes. Internal to the library.

#include <orv/catalogue/hostservices.h>
#include <orv/catalogue/utf8cut_p.h>
#include <orv/items/filtercondition.h>

namespace OrvQt {

// The text field holds at most TextWidth - 1 bytes and its terminator. A block copied in
// from elsewhere may fill all of its bytes: the text is then its first TextWidth - 1 bytes,
// cut at the last whole character there, as setConditionText() cuts what it writes.
inline int conditionTextLength(const FilterCondition &condition)
{
    const int length = fieldLength(condition.textValue, FilterCondition::TextWidth);
    return utf8CutLength(condition.textValue, length, FilterCondition::TextWidth - 1);
}

} // namespace OrvQt
