// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The small rules every layer follows when it reads the catalogue's bytes or asks the host's
// services: message texts, the empty text, fixed fields, the ASCII test and display units;
// and how numbers and long texts are written for the user and the host.
// Internal to the library: not installed.

#include <orv/catalogue/attributerecord.h>
#include <orv/catalogue/hostfunctions.h>

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstring>

namespace OrvQt {

// The message catalogue's text for `key`, decoded from the local 8-bit encoding.
inline QString messageText(const char *key)
{
    return QString::fromLocal8Bit(pim__nls_nlst(key));
}

// An empty text that is not null: a missing label or choice is a text, only a missing
// entry is no text at all.
inline QString emptyText()
{
    return QString(QLatin1String(""));
}

// A fixed field's bytes up to its terminator, never past its width: a field filled to its
// last byte has no terminator.
inline int fieldLength(const char *field, int width)
{
    const void *end = std::memchr(field, '\0', size_t(width));
    return end ? int(static_cast<const char *>(end) - field) : width;
}

// A fixed field as a C string: the field itself when it is terminated within its width,
// else a terminated copy in `copy`, so that the services never read past the field.
inline const char *terminatedField(const char *field, int width, QByteArray &copy)
{
    if (fieldLength(field, width) < width)
        return field;
    copy = QByteArray(field, width);
    return copy.constData();
}

// Whether every byte is below 0x80; such bytes read the same in UTF-8, Latin-1 and UTF-16.
inline bool isAscii(const char *bytes, int length)
{
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) & 0x80)
            return false;
    }
    return true;
}

inline bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A value of the attribute's own units in display units, through 32-bit precision as the
// services convert it.
inline double inDisplayUnits(double value, int attrUnits, int displayUnits)
{
    auto converted = float(value);
    pim__norb_units_convert_2(&converted, attrUnits, displayUnits);
    return double(converted);
}

// The name of the display units, as the services give it (UTF-8).
inline QString unitsWord(int attrUnits, int displayUnits)
{
    return QString::fromUtf8(pim__norb_cur_units_str(attrUnits, displayUnits));
}

// The decimals of a floating value's text: 3, or as many more as the value needs to read
// back as the same 32-bit float, and no more.
inline int floatDecimals(double value)
{
    const float target = float(value);
    // an infinite or NaN float reads back as itself, or never, whatever the decimals
    if (!std::isfinite(target))
        return 3;
    // 60 is enough for the smallest float; a double between two floats may never come back
    // exactly and stops there
    constexpr int MaxDecimals = 60;
    for (int decimals = 3; decimals < MaxDecimals; ++decimals) {
        if (float(QString::number(value, 'f', decimals).toDouble()) == target)
            return decimals;
    }
    return MaxDecimals;
}

// A floating value in fixed-point notation with floatDecimals() decimals and the C locale's
// point, as cells, values and filter strings write it.
inline QString floatText(double value)
{
    return QString::number(value, 'f', floatDecimals(value));
}

// Cells, tool tips and lists show at most this many characters of a text, then "…".
constexpr int ShownTextLength = 1000;

// The first `length` characters of a text that is longer, cut at a whole character, and "…";
// a text that is not longer as it is.
inline QString cutText(const QString &text, int length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

// A text as cells, tool tips and lists show it, so that a long one is never laid out whole;
// the value itself is never cut.
inline QString shownText(const QString &text)
{
    return cutText(text, ShownTextLength);
}

} // namespace OrvQt
