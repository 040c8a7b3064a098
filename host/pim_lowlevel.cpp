// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include <host/standin/pim_lowlevel.h>

#include <QString>
#include <QVector>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Every store below is process-wide. The host calls from its GUI thread, but a mutex keeps
// the stores sound if a host test or tool calls from elsewhere.

namespace {

const char *safe(const char *text)
{
    return text ? text : "";
}

// ---- message catalogue -------------------------------------------------------------------

const char KeyMarker[] = "@$@#";
const size_t KeyMarkerLength = sizeof(KeyMarker) - 1;

struct MessageCatalogue
{
    std::mutex mutex;
    std::unordered_map<std::string, std::string> translations;
    // Every text ever answered, never released: callers keep the pointers for the life of
    // the process, even across re-registration and pim__nls_clear().
    std::unordered_set<std::string> pool;
    std::unordered_map<std::string, const char *> answers;

    const char *intern(const std::string &text) { return pool.insert(text).first->c_str(); }
};

MessageCatalogue &messageCatalogue()
{
    static MessageCatalogue catalogue;
    return catalogue;
}

// The default text of a four-field key ("@$@#module@$@#section@$@#number@$@#text"), or
// false when `key` is no such key. The default text is everything after the fourth marker.
bool keyDefaultText(const char *key, std::string *defaultText)
{
    const char *position = key;
    for (int field = 0; field < 4; ++field) {
        const char *marker = std::strstr(position, KeyMarker);
        if (!marker || (field == 0 && marker != key))
            return false;
        position = marker + KeyMarkerLength;
    }
    *defaultText = position;
    return true;
}

// ---- configuration switches --------------------------------------------------------------

struct ConfigurationStore
{
    std::mutex mutex;
    std::unordered_map<std::string, bool> values;
    std::unordered_set<std::string> failing;
};

ConfigurationStore &configuration()
{
    static ConfigurationStore store;
    return store;
}

// ---- status log ----------------------------------------------------------------------------

struct LogEntry
{
    std::string file;
    int line;
};

struct StatusLog
{
    std::mutex mutex;
    std::deque<LogEntry> entries; // a deque keeps the file texts in place while it grows
};

StatusLog &statusLog()
{
    static StatusLog log;
    return log;
}

// ---- memory blocks -------------------------------------------------------------------------

// Each live block with the source file name it was allocated with. A host allocates a few
// blocks for every attribute row, so the record of a block costs no allocation of its own: the
// blocks sit in one open-addressed table (linear probing, deletion by backward shift), and
// their file names, of which there are a handful, each once in a list. A block's slot follows
// its address modulo a prime: blocks allocated one after another land in nearby slots, so
// recording them reads the table in order, and no stride of addresses crowds one run.
class BlockRegistry
{
public:
    std::mutex mutex;

    void insert(void *block, const char *file)
    {
        if (4 * (m_count + 1) > 3 * m_slots.size())
            grow();
        place(Slot{block, fileId(file)});
        ++m_count;
    }

    // The file name `block` was allocated with, or null where it is not live.
    const std::string *find(void *block) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t slot = home(block); m_slots[slot].block; slot = next(slot)) {
            if (m_slots[slot].block == block)
                return &m_files[m_slots[slot].file];
        }
        return nullptr;
    }

    // `block` must be live.
    void erase(void *block)
    {
        size_t hole = home(block);
        while (m_slots[hole].block != block)
            hole = next(hole);
        // later blocks of the run move back into the hole unless it lies before their home
        for (size_t slot = next(hole); m_slots[slot].block; slot = next(slot)) {
            if (distance(home(m_slots[slot].block), slot) >= distance(hole, slot)) {
                m_slots[hole] = m_slots[slot];
                hole = slot;
            }
        }
        m_slots[hole] = Slot{nullptr, 0};
        --m_count;
    }

    size_t count() const { return m_count; }

private:
    struct Slot
    {
        void *block;
        quint32 file;
    };

    size_t next(size_t slot) const { return slot + 1 == m_slots.size() ? 0 : slot + 1; }
    size_t distance(size_t from, size_t to) const
    {
        return to >= from ? to - from : to + m_slots.size() - from;
    }
    // blocks lie at least 16 bytes apart: the low bits carry nothing
    size_t home(const void *block) const
    {
        return size_t((quint64(reinterpret_cast<quintptr>(block)) >> 4) % m_slots.size());
    }

    void grow()
    {
        // primes near successive powers of two
        static const size_t Sizes[] = {
            61,        127,       251,       509,        1021,       2039,     4093,
            8191,      16381,     32749,     65521,      131071,     262139,   524287,
            1048573,   2097143,   4194301,   8388593,    16777213,   33554393, 67108859,
            134217689, 268435399, 536870909, 1073741789, 2147483647,
        };
        size_t size = Sizes[0];
        for (const size_t candidate : Sizes) {
            size = candidate;
            if (candidate > m_slots.size())
                break;
        }
        std::vector<Slot> old(size, Slot{nullptr, 0});
        old.swap(m_slots);
        for (const Slot &taken : old) {
            if (taken.block)
                place(taken);
        }
    }

    // Puts `taken` in the first free slot from its block's home on.
    void place(const Slot &taken)
    {
        size_t slot = home(taken.block);
        while (m_slots[slot].block)
            slot = next(slot);
        m_slots[slot] = taken;
    }

    quint32 fileId(const char *file)
    {
        if (m_lastFile < m_files.size() && m_files[m_lastFile] == file)
            return quint32(m_lastFile);
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i] == file) {
                m_lastFile = i;
                return quint32(i);
            }
        }
        m_files.emplace_back(file);
        m_lastFile = m_files.size() - 1;
        return quint32(m_lastFile);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::deque<std::string> m_files; // names stay where they are as the list grows
    size_t m_lastFile = 0;
};

BlockRegistry &blocks()
{
    static BlockRegistry registry;
    return registry;
}

// ---- wildcard matching ---------------------------------------------------------------------

// Whole-text match with '*' (any run, also empty) and '?' (any one element). Greedy on the
// last star, going back to it on a mismatch: at most len(text) * len(pattern) steps.
template<typename Char>
bool wildcardMatch(const Char *text, size_t textLength, const Char *pattern, size_t patternLength)
{
    const Char star = Char('*');
    const Char any = Char('?');
    size_t t = 0;
    size_t p = 0;
    size_t starPattern = size_t(-1);
    size_t starText = 0;
    while (t < textLength) {
        if (p < patternLength && pattern[p] == star) {
            starPattern = p++;
            starText = t;
        } else if (p < patternLength && (pattern[p] == any || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starPattern != size_t(-1)) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < patternLength && pattern[p] == star)
        ++p;
    return p == patternLength;
}

bool isAscii(const char *text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string foldedAscii(const char *text)
{
    std::string folded(text);
    for (char &c : folded)
        c = foldAscii(c);
    return folded;
}

// One element per Unicode character, so that '?' takes a whole character.
QVector<uint> foldedCharacters(const char *text)
{
    return QString::fromUtf8(text).toCaseFolded().toUcs4();
}

// ---- units ---------------------------------------------------------------------------------

// Each unit in tenths of a micron: whole numbers, so that a conversion multiplies exactly
// and rounds once, in the division.
const double UnitTenthMicrons[] = {
    254000.0, // 0 inch
    10000.0,  // 1 mm
    254.0,    // 2 mil
    10.0      // 3 micron
};
const int UnitCount = 4;

// Every units word with its code; the first word of each code is the one shown.
struct UnitsWord
{
    const char *word;
    int code;
};
const UnitsWord UnitsWords[] = {{"inch", 0},   {"mm", 1}, {"mil", 2},
                                {"micron", 3}, {"in", 0}, {"um", 3}};

bool knownUnits(int code)
{
    return code >= 0 && code < UnitCount;
}

void convertUnits(float *value, int fromUnits, int toUnits)
{
    if (!value || !knownUnits(fromUnits) || !knownUnits(toUnits) || fromUnits == toUnits)
        return;
    const double converted =
        double(*value) * UnitTenthMicrons[fromUnits] / UnitTenthMicrons[toUnits];
    *value = float(converted);
}

} // namespace

extern "C" {

const char *pim__nls_nlst(const char *key)
{
    if (!key)
        return "";
    std::string defaultText;
    if (!keyDefaultText(key, &defaultText))
        return key;

    MessageCatalogue &catalogue = messageCatalogue();
    std::lock_guard<std::mutex> lock(catalogue.mutex);
    const std::string keyText(key);
    const auto known = catalogue.answers.find(keyText);
    if (known != catalogue.answers.end())
        return known->second;
    const auto translation = catalogue.translations.find(keyText);
    const char *answer = catalogue.intern(
        translation != catalogue.translations.end() ? translation->second : defaultText);
    catalogue.answers.emplace(keyText, answer);
    return answer;
}

void pim__nls_register(const char *key, const char *text)
{
    if (!key)
        return;
    MessageCatalogue &catalogue = messageCatalogue();
    std::lock_guard<std::mutex> lock(catalogue.mutex);
    catalogue.translations[key] = safe(text);
    catalogue.answers.erase(key);
}

void pim__nls_clear(void)
{
    MessageCatalogue &catalogue = messageCatalogue();
    std::lock_guard<std::mutex> lock(catalogue.mutex);
    catalogue.translations.clear();
    catalogue.answers.clear();
}

int pim__cfg_get(const char *key, bool *value, char *byte)
{
    (void)byte;
    if (!value)
        return 1;
    ConfigurationStore &store = configuration();
    std::lock_guard<std::mutex> lock(store.mutex);
    const std::string keyText(safe(key));
    if (store.failing.count(keyText))
        return 1;
    // a key without a value leaves the caller's preset as it is
    const auto found = store.values.find(keyText);
    if (found != store.values.end())
        *value = found->second;
    return 0;
}

void pim__cfg_set(const char *key, bool value)
{
    ConfigurationStore &store = configuration();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.values[safe(key)] = value;
}

void pim__cfg_set_failure(const char *key, bool fails)
{
    ConfigurationStore &store = configuration();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (fails)
        store.failing.insert(safe(key));
    else
        store.failing.erase(safe(key));
}

void pim__cfg_clear(void)
{
    ConfigurationStore &store = configuration();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.values.clear();
    store.failing.clear();
}

void pim__log_status_check(const char *file, int line)
{
    std::fprintf(stderr, "%s:%d\n", safe(file), line);
    StatusLog &log = statusLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.entries.push_back(LogEntry{safe(file), line});
}

int pim__log_count(void)
{
    StatusLog &log = statusLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    return int(log.entries.size());
}

const char *pim__log_file(int index)
{
    StatusLog &log = statusLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (index < 0 || size_t(index) >= log.entries.size())
        return "";
    return log.entries[size_t(index)].file.c_str();
}

int pim__log_line(int index)
{
    StatusLog &log = statusLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (index < 0 || size_t(index) >= log.entries.size())
        return -1;
    return log.entries[size_t(index)].line;
}

void pim__log_clear(void)
{
    StatusLog &log = statusLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.entries.clear();
}

void *pim__mem_malloc(size_t size, int one, const char *file, int line)
{
    if (one != 1) {
        std::fprintf(stderr, "pim__mem_malloc: second argument %d, not 1 (%s:%d)\n", one,
                     safe(file), line);
        std::abort();
    }
    // Callers have no path for a null block: a zero size still gets a block of its own.
    void *block = std::malloc(size ? size : 1);
    if (!block) {
        std::fprintf(stderr, "pim__mem_malloc: out of memory for %zu bytes at %s:%d\n", size,
                     safe(file), line);
        std::abort();
    }
    BlockRegistry &registry = blocks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.insert(block, safe(file));
    return block;
}

// A block goes back with the constant and the file name it was allocated with.
void pim__mem_free(void *block, int one, const char *file, int line)
{
    if (one != 1) {
        std::fprintf(stderr, "pim__mem_free: second argument %d, not 1 (%s:%d)\n", one, safe(file),
                     line);
        std::abort();
    }
    if (!block)
        return;
    BlockRegistry &registry = blocks();
    bool live = false;
    std::string allocatedIn;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (const std::string *found = registry.find(block)) {
            if (*found == safe(file)) {
                registry.erase(block);
                std::free(block);
                return;
            }
            live = true;
            allocatedIn = *found;
        }
    }
    if (!live)
        std::fprintf(stderr,
                     "pim__mem_free: block %p was not handed out or is already free (%s:%d)\n",
                     block, safe(file), line);
    else
        std::fprintf(stderr, "pim__mem_free: block %p was allocated in %s, freed in %s:%d\n", block,
                     allocatedIn.c_str(), safe(file), line);
    std::abort();
}

long pim__mem_live_blocks(void)
{
    BlockRegistry &registry = blocks();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return long(registry.count());
}

int pim__str_cmp_nc(const char *a, const char *b)
{
    const unsigned char *x = reinterpret_cast<const unsigned char *>(safe(a));
    const unsigned char *y = reinterpret_cast<const unsigned char *>(safe(b));
    for (;; ++x, ++y) {
        const int cx = static_cast<unsigned char>(foldAscii(char(*x)));
        const int cy = static_cast<unsigned char>(foldAscii(char(*y)));
        if (cx != cy || cx == 0)
            return cx - cy;
    }
}

int pim__str_strcmp(const char *a, const char *b)
{
    return std::strcmp(safe(a), safe(b));
}

int pim__str_cmp_reg(const char *text, const char *pattern)
{
    if (!text || !pattern)
        return 0;
    if (isAscii(text) && isAscii(pattern)) {
        const std::string t = foldedAscii(text);
        const std::string p = foldedAscii(pattern);
        return wildcardMatch(t.data(), t.size(), p.data(), p.size()) ? 1 : 0;
    }
    const QVector<uint> t = foldedCharacters(text);
    const QVector<uint> p = foldedCharacters(pattern);
    return wildcardMatch(t.constData(), size_t(t.size()), p.constData(), size_t(p.size())) ? 1 : 0;
}

const char *pim__nls_nlsa_get_att_prompt(const char *name, const char *prompt)
{
    if (prompt && *prompt)
        return prompt;
    return safe(name);
}

int pim__norb_units_convert_2(float *value, int fromUnits, int toUnits)
{
    convertUnits(value, fromUnits, toUnits);
    return 0;
}

int pim__norb_units_convert(int zero, int *units, int displayUnits)
{
    (void)zero;
    if (units)
        *units = displayUnits;
    return 0;
}

int pim__norb_units_convert_f(float *value, int attrUnits, int editUnits)
{
    convertUnits(value, editUnits, attrUnits);
    return 0;
}

const char *pim__norb_cur_units_str(int attrUnits, int displayUnits)
{
    // Unknown display units convert nothing, so the number stays in the attribute's units.
    const int shown = knownUnits(displayUnits) ? displayUnits : attrUnits;
    for (const UnitsWord &units : UnitsWords) {
        if (units.code == shown)
            return units.word;
    }
    return "";
}

int pim__norb_get_str_units(const char *word)
{
    if (!word)
        return -1;
    for (const UnitsWord &units : UnitsWords) {
        if (pim__str_cmp_nc(word, units.word) == 0)
            return units.code;
    }
    return -1;
}

} // extern "C"
