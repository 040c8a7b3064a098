// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// Where a UTF-8 text is cut to fit a fixed width: the catalogue's fields, the filter block and
// the catalogue's pattern. Internal to the library; the stand-in catalogue fills its fields by
// the same rule.

namespace OrvQt {

// How many of the `length` bytes of the UTF-8 text `utf8` fit in `maxBytes` without cutting a
// character: a cut steps back over the continuation bytes it would split.
constexpr int utf8CutLength(const char *utf8, int length, int maxBytes)
{
    int cut = length < maxBytes ? length : maxBytes;
    while (cut > 0 && cut < length && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace OrvQt
