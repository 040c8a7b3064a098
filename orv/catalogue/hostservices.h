#pragma once

// The small rules every layer follows when it reads the catalogue's bytes or asks the host's
// services: message texts, the empty text, fixed fields, the ASCII test and display units.
// Internal to the library: not installed.

#include <orv/catalogue/attributerecord.h>

#include <host/pim_lowlevel.h>

#include <QByteArray>
#include <QString>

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

} // namespace OrvQt
