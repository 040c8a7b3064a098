// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The filter text's search over attribute labels: does a label contain a match of the
// wildcard pattern "*" + text + "*", ignoring case? The answer is QRegExp's for that pattern
// in Wildcard syntax, case-insensitive, searched with indexIn, including its quirks:
// a backslash is a character of its own that also turns the next wildcard character into a
// plain one, "[...]" is a set of characters (negated by a leading "^", a "]" right after
// "[" or "[^" belongs to the set), and a pattern with an unclosed "[" or a "]" that closes
// no set matches nothing. Built once per filter; each search takes time linear in the label
// (times the pattern's length over 64), without backtracking: what a character matches is
// worked out once per search object, at its first use, whatever the label's letters.

#include <orv/orv_global.h>

#include <QString>
#include <QVector>

#include <vector>

namespace OrvQt {

class ORVQT_AUTOTEST_EXPORT WildcardSearch
{
public:
    explicit WildcardSearch(const QString &filterText);

    // False when the pattern is no valid expression; such a pattern matches nothing.
    bool isValid() const { return m_kind != Invalid; }
    // True when the text holds no wildcard characters and is searched as plain text.
    bool isPlainText() const { return m_kind == PlainText; }

    bool matches(const QString &label) const;
    bool matches(const QChar *label, int length) const;
    // A label in UTF-8, as the catalogue's fields hold it (decoded as QString::fromUtf8 does).
    bool matchesUtf8(const char *label, int length) const;
    // The same answer for a UTF-8 label whose ASCII letters are lowered already (lowerAscii):
    // `ascii` says that it holds no other bytes, and a plain text is then searched as bytes.
    bool matchesLoweredUtf8(const char *label, int length, bool ascii) const;
    // Lowers the ASCII letters of `length` bytes at `bytes`, as every search compares them;
    // answers whether all of them are ASCII.
    static bool lowerAscii(char *bytes, int length);

private:
    enum Kind {
        Invalid,
        PlainText,
        Pattern
    };

    struct CharRange
    {
        ushort from;
        ushort to;
    };

    struct Token
    {
        enum Type {
            AnyRun,
            AnyChar,
            Char,
            Set
        };
        Type type;
        ushort lower; // Char: the character in lower case
        int set;      // Set: index into m_sets
    };

    struct CharSet
    {
        QVector<CharRange> ranges; // sorted, disjoint
        bool negated = false;
    };

    void compile(const QString &pattern);
    void appendToken(Token::Type type, ushort character = 0, int set = -1);
    void appendSet(const QString &members, bool negated);
    void buildMasks();
    bool tokenAccepts(const Token &token, ushort character) const;
    bool setAccepts(const CharSet &set, ushort character) const;
    // Sets bit j of `mask` (m_words words) for every single-character token j that accepts
    // the character.
    void characterMask(ushort character, quint64 *mask) const;
    // characterMask of the character, worked out at its first use and kept.
    const quint64 *maskOf(ushort character) const;

    template<typename Unit>
    bool searchPlain(const Unit *label, int length) const;
    template<typename Unit>
    bool searchPattern(const Unit *label, int length) const;
    template<typename Unit>
    bool search(const Unit *label, int length) const;

    Kind m_kind = Invalid;
    QVector<ushort> m_plain; // PlainText: the text in lower case
    // PlainText: m_plain as bytes, where every character is ASCII (m_plainAscii); else no
    // ASCII label holds it
    QByteArray m_plainBytes;
    bool m_plainAscii = false;
    QVector<Token> m_tokens; // Pattern: the pattern, runs of '*' folded into one
    QVector<CharSet> m_sets;
    int m_words = 0;            // 64-bit words of one set of automaton states
    int m_minLength = 0;        // characters a match takes: no shorter label matches
    QVector<quint64> m_anyRuns; // the states that stand before a '*'
    QVector<quint64> m_start;   // the states before the first character
    // The masks met so far: m_maskSlot[c] is the index in m_masks (in words) of character c's
    // mask, or -1. The table covers ASCII until a label holds another character.
    mutable std::vector<qint32> m_maskSlot;
    mutable std::vector<quint64> m_masks;
};

} // namespace OrvQt
