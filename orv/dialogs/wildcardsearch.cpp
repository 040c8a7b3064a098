// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "wildcardsearch.h"

#include <orv/catalogue/hostservices.h>

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace OrvQt {

namespace {

// The characters that make a text more than plain text in the pattern.
bool isWildcardCharacter(ushort c)
{
    return c == '*' || c == '?' || c == '[' || c == ']' || c == '\\';
}

struct AsciiLower
{
    uchar table[128];
    constexpr AsciiLower() : table()
    {
        for (int c = 0; c < 128; ++c)
            table[c] = uchar(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
};
constexpr AsciiLower asciiLower;

// Lower case as QRegExp compares characters: one UTF-16 unit at a time.
inline ushort lowerOf(ushort c)
{
    return c < 0x80 ? asciiLower.table[c] : QChar(c).toLower().unicode();
}

inline ushort lowerOf(uchar c)
{
    return asciiLower.table[c & 0x7f]; // only ever given ASCII
}

inline void setBit(quint64 *bits, int index)
{
    bits[index >> 6] |= quint64(1) << (index & 63);
}

inline bool testBit(const quint64 *bits, int index)
{
    return (bits[index >> 6] >> (index & 63)) & 1;
}

} // namespace

WildcardSearch::WildcardSearch(const QString &filterText)
{
    bool plain = true;
    for (const QChar c : filterText) {
        if (isWildcardCharacter(c.unicode())) {
            plain = false;
            break;
        }
    }
    if (plain) {
        m_kind = PlainText;
        m_plain.reserve(filterText.size());
        for (const QChar c : filterText)
            m_plain.append(lowerOf(ushort(c.unicode())));
        m_minLength = m_plain.size();
        m_plainAscii =
            std::all_of(m_plain.cbegin(), m_plain.cend(), [](ushort c) { return c < 0x80; });
        if (m_plainAscii) {
            m_plainBytes.reserve(m_plain.size());
            for (const ushort c : qAsConst(m_plain))
                m_plainBytes.append(char(c));
        }
        return;
    }
    compile(QLatin1Char('*') + filterText + QLatin1Char('*'));
}

// Translates the wildcard pattern as QRegExp does on its way to a regular expression: a
// backslash stands for itself and escapes what follows, so "\*" is a backslash and a star,
// and "\a" (a character the expression would have taken literally anyway) two backslashes
// and an "a"; "$()+.^{|}" are plain characters.
void WildcardSearch::compile(const QString &pattern)
{
    const int length = pattern.size();
    const QChar *p = pattern.constData();
    bool escaping = false;
    int i = 0;
    while (i < length) {
        const ushort c = p[i++].unicode();
        switch (c) {
        case '\\':
            appendToken(Token::Char, '\\');
            escaping = true;
            break;
        case '*':
            appendToken(escaping ? Token::Char : Token::AnyRun, '*');
            escaping = false;
            break;
        case '?':
            appendToken(escaping ? Token::Char : Token::AnyChar, '?');
            escaping = false;
            break;
        case '[':
            if (escaping) {
                appendToken(Token::Char, '[');
                escaping = false;
                break;
            } else {
                bool negated = false;
                if (i < length && p[i] == QLatin1Char('^')) {
                    negated = true;
                    ++i;
                }
                const int first = i;
                if (i < length && p[i] == QLatin1Char(']'))
                    ++i;
                while (i < length && p[i] != QLatin1Char(']'))
                    ++i;
                if (i >= length) { // the set is never closed
                    m_kind = Invalid;
                    return;
                }
                appendSet(QString(p + first, i - first), negated);
                ++i; // the closing bracket
            }
            break;
        case ']':
            if (!escaping) { // a bracket that closes no set
                m_kind = Invalid;
                return;
            }
            appendToken(Token::Char, ']');
            escaping = false;
            break;
        default:
            if (escaping) {
                appendToken(Token::Char, '\\');
                escaping = false;
            }
            appendToken(Token::Char, c);
            break;
        }
    }
    m_kind = Pattern;
    buildMasks();
}

void WildcardSearch::appendToken(Token::Type type, ushort character, int set)
{
    // "**" matches what "*" matches; folding keeps every '*' followed by a single-character
    // token or by the end
    if (type == Token::AnyRun && !m_tokens.isEmpty() && m_tokens.constLast().type == Token::AnyRun)
        return;
    m_tokens.append(Token{type, type == Token::Char ? lowerOf(character) : ushort(0), set});
}

// The members between the brackets as the expression reads them: "a-z" is a range (either
// way round), a '-' first, last or right after a range stands for itself.
void WildcardSearch::appendSet(const QString &members, bool negated)
{
    CharSet set;
    set.negated = negated;
    bool charPending = false;
    bool rangePending = false;
    ushort pending = 0;
    for (const QChar member : members) {
        const ushort c = member.unicode();
        if (c == '-' && charPending && !rangePending) {
            rangePending = true;
            continue;
        }
        if (charPending && !rangePending) {
            set.ranges.append({pending, pending});
            charPending = false;
        }
        if (rangePending) {
            set.ranges.append({qMin(pending, c), qMax(pending, c)});
            charPending = false;
            rangePending = false;
        } else {
            pending = c;
            charPending = true;
        }
    }
    if (rangePending)
        set.ranges.append({ushort('-'), ushort('-')});
    if (charPending)
        set.ranges.append({pending, pending});
    // sorted and merged, so that a member is found by a binary search however long the set
    std::sort(set.ranges.begin(), set.ranges.end(),
              [](const CharRange &a, const CharRange &b) { return a.from < b.from; });
    QVector<CharRange> merged;
    for (const CharRange &range : qAsConst(set.ranges)) {
        if (!merged.isEmpty() && int(range.from) <= int(merged.last().to) + 1)
            merged.last().to = qMax(merged.last().to, range.to);
        else
            merged.append(range);
    }
    set.ranges = merged;
    m_sets.append(set);
    appendToken(Token::Set, 0, m_sets.size() - 1);
}

bool WildcardSearch::setAccepts(const CharSet &set, ushort character) const
{
    auto contains = [&set](ushort c) {
        // the first range that ends at c or later
        const auto range =
            std::lower_bound(set.ranges.cbegin(), set.ranges.cend(), c,
                             [](const CharRange &r, ushort value) { return r.to < value; });
        return range != set.ranges.cend() && range->from <= c;
    };
    // QRegExp tries the character's lower and upper case, never the character itself
    const ushort lower = QChar(character).toLower().unicode();
    const ushort upper = QChar(character).toUpper().unicode();
    if (set.negated)
        return !contains(lower) && !contains(upper);
    return contains(lower) || contains(upper);
}

bool WildcardSearch::tokenAccepts(const Token &token, ushort character) const
{
    switch (token.type) {
    case Token::AnyChar:
        return true;
    case Token::Char:
        return lowerOf(character) == token.lower;
    case Token::Set:
        return setAccepts(m_sets.at(token.set), character);
    case Token::AnyRun:
        break;
    }
    return false;
}

// State j of the automaton: the first j tokens are matched; state m_tokens.size() accepts.
void WildcardSearch::buildMasks()
{
    const int tokens = m_tokens.size();
    m_words = (tokens + 1 + 63) / 64;
    m_anyRuns.fill(0, m_words);
    m_start.fill(0, m_words);
    for (int j = 0; j < tokens; ++j) {
        if (m_tokens.at(j).type == Token::AnyRun)
            setBit(m_anyRuns.data(), j);
    }
    setBit(m_start.data(), 0);
    if (tokens > 0 && m_tokens.at(0).type == Token::AnyRun)
        setBit(m_start.data(), 1);
    m_minLength = 0;
    for (const Token &token : qAsConst(m_tokens))
        m_minLength += token.type == Token::AnyRun ? 0 : 1;
    m_maskSlot.assign(128, -1);
}

const quint64 *WildcardSearch::maskOf(ushort character) const
{
    if (character >= m_maskSlot.size())
        m_maskSlot.resize(0x10000, -1);
    qint32 &slot = m_maskSlot[character];
    if (slot < 0) {
        slot = qint32(m_masks.size());
        m_masks.resize(m_masks.size() + size_t(m_words));
        characterMask(character, m_masks.data() + slot);
    }
    return m_masks.data() + slot;
}

void WildcardSearch::characterMask(ushort character, quint64 *mask) const
{
    for (int w = 0; w < m_words; ++w)
        mask[w] = 0;
    for (int j = 0; j < m_tokens.size(); ++j) {
        const Token &token = m_tokens.at(j);
        if (token.type != Token::AnyRun && tokenAccepts(token, character))
            setBit(mask, j);
    }
}

template<typename Unit>
bool WildcardSearch::searchPlain(const Unit *label, int length) const
{
    const int size = m_plain.size();
    if (size == 0)
        return true;
    const ushort *needle = m_plain.constData();
    const ushort first = needle[0];
    for (int i = 0; i + size <= length; ++i) {
        if (lowerOf(label[i]) != first)
            continue;
        int j = 1;
        while (j < size && lowerOf(label[i + j]) == needle[j])
            ++j;
        if (j == size)
            return true;
    }
    return false;
}

// A set-of-states simulation, searched anywhere: the start states join in at every
// character, and the search ends as soon as the accepting state is reached.
template<typename Unit>
bool WildcardSearch::searchPattern(const Unit *label, int length) const
{
    const int accept = m_tokens.size();
    // every single-character token takes one character of the label
    if (length < m_minLength)
        return false;
    if (m_words == 1) {
        const quint64 anyRuns = m_anyRuns.at(0);
        const quint64 start = m_start.at(0);
        const quint64 accepting = quint64(1) << accept;
        quint64 states = start;
        if (states & accepting)
            return true;
        for (int i = 0; i < length; ++i) {
            const quint64 mask = *maskOf(label[i]);
            states = ((states & mask) << 1) | (states & anyRuns);
            states |= (states & anyRuns) << 1;
            states |= start;
            if (states & accepting)
                return true;
        }
        return false;
    }

    const int words = m_words;
    // asked of m_start, not of its copy below: an optimising GCC takes the copy for unset
    if (testBit(m_start.constData(), accept))
        return true;
    QVarLengthArray<quint64, 16> states(m_start.constBegin(), m_start.constEnd());
    for (int i = 0; i < length; ++i) {
        const quint64 *mask = maskOf(label[i]);
        quint64 carry = 0;
        for (int w = 0; w < words; ++w) {
            const quint64 advanced = states[w] & mask[w];
            states[w] = (advanced << 1) | carry | (states[w] & m_anyRuns.at(w));
            carry = advanced >> 63;
        }
        carry = 0;
        for (int w = 0; w < words; ++w) {
            const quint64 runs = states[w] & m_anyRuns.at(w);
            states[w] |= (runs << 1) | carry | m_start.at(w);
            carry = runs >> 63;
        }
        if (testBit(states.constData(), accept))
            return true;
    }
    return false;
}

template<typename Unit>
bool WildcardSearch::search(const Unit *label, int length) const
{
    switch (m_kind) {
    case PlainText:
        return searchPlain(label, length);
    case Pattern:
        return searchPattern(label, length);
    case Invalid:
        break;
    }
    return false;
}

bool WildcardSearch::matches(const QString &label) const
{
    return matches(label.constData(), label.size());
}

bool WildcardSearch::matches(const QChar *label, int length) const
{
    return search(reinterpret_cast<const ushort *>(label), length);
}

bool WildcardSearch::matchesUtf8(const char *label, int length) const
{
    // no character takes fewer than one byte
    if (length < m_minLength)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(label);
    if (!isAscii(label, length))
        return matches(QString::fromUtf8(label, length));
    // ASCII reads the same in UTF-8 and UTF-16
    return search(bytes, length);
}

bool WildcardSearch::matchesLoweredUtf8(const char *label, int length, bool ascii) const
{
    if (!ascii)
        return matchesUtf8(label, length);
    if (length < m_minLength)
        return false;
    if (m_kind != PlainText)
        return search(reinterpret_cast<const uchar *>(label), length);
    // an ASCII letter lowers to ASCII: a text that lowers to another character is in no ASCII
    // label
    if (!m_plainAscii)
        return false;
    const std::string_view needle(m_plainBytes.constData(), size_t(m_plainBytes.size()));
    return std::string_view(label, size_t(length)).find(needle) != std::string_view::npos;
}

bool WildcardSearch::lowerAscii(char *bytes, int length)
{
    // eight bytes at a time: a byte below 0x80 between 'A' and 'Z' gains 0x20, the others
    // stay; no sum carries into the next byte
    constexpr quint64 Ones = 0x0101010101010101ull;
    constexpr quint64 High = 0x8080808080808080ull;
    quint64 highBits = 0;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        const quint64 low = word & ~High;
        const quint64 fromA = low + Ones * (0x80 - 'A');
        const quint64 pastZ = low + Ones * (0x80 - 'Z' - 1);
        word ^= ((fromA ^ pastZ) & High & ~word) >> 2;
        highBits |= word & High;
        std::memcpy(bytes + i, &word, 8);
    }
    bool ascii = highBits == 0;
    for (; i < length; ++i) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80)
            bytes[i] = char(asciiLower.table[c]);
        else
            ascii = false;
    }
    return ascii;
}

} // namespace OrvQt
