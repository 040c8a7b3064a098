#include "attributelists.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/catalogueiteration.h>
#include <orv/catalogue/hostservices.h>
#include <orv/catalogue/recordindex.h>
#include <orv/catalogue/utf8cut_p.h>
#include <orv/dialogs/wildcardsearch.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/items/kastattrlwi.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>
#include <orv/catalogue/hostfunctions.h>

#include <QHash>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVector>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace OrvQt {
namespace AttributeLists {

namespace {

constexpr const char *SourceFile = "orv_qt";
constexpr const char *ByPromptKey = "edt_disp_attr_by_prompt";
constexpr const char *ShowObsoleteKey = "edt_show_obsolete_attrs";
// The catalogue's pattern matcher takes at most this many characters.
constexpr int MaxPatternBytes = 64;

// Reads a switch preset to false; answers false when the lookup fails.
bool readSwitch(const char *key, bool *value)
{
    *value = false;
    char unused = 0;
    return pim__cfg_get(key, value, &unused) == 0;
}

// The filter text as the catalogue's matcher takes it: at most 64 bytes, never cut inside a
// character (a torn character would match nothing). The record's names are UTF-8, so the
// pattern is too: in the local 8-bit encoding a non-ASCII text would match nothing on a
// single-byte code page.
QByteArray matchPattern(const QString &filterText)
{
    if (filterText.isEmpty())
        return QByteArrayLiteral("*");
    QByteArray pattern = filterText.toUtf8();
    if (pattern.size() <= MaxPatternBytes)
        return pattern;
    pattern.truncate(utf8CutLength(pattern.constData(), pattern.size(), MaxPatternBytes));
    return pattern;
}

bool sharesEntity(quint32 entityMask, int selectedMask)
{
    return (entityMask & static_cast<quint32>(selectedMask)) != 0;
}

// The bytes a row is shown and matched by: the prompt when by-prompt, else the name; an
// attribute without a prompt shows and matches by its name.
struct LabelField
{
    const char *bytes;
    int length;
};

LabelField labelField(const AttributeDefinition &record, bool byPrompt)
{
    if (byPrompt) {
        const int length = fieldLength(record.prompt, AttributeDefinition::PromptWidth);
        if (length > 0)
            return {record.prompt, length};
    }
    return {record.name, fieldLength(record.name, AttributeDefinition::NameWidth)};
}

// text == fieldText(field, width), without decoding an ASCII field.
bool fieldEquals(const QString &text, const char *field, int width)
{
    const int length = fieldLength(field, width);
    if (!isAscii(field, length))
        return text == fieldText(field, width);
    return text == QLatin1String(field, length);
}

// The name field's bytes as the name index keys them: the bytes themselves where they are
// ASCII, else the UTF-8 of the decoded name, which is what a name read through AttrNameRole
// encodes back to.
QByteArray nameKey(const AttributeDefinition &record)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    if (isAscii(record.name, length))
        return QByteArray::fromRawData(record.name, length);
    return recordName(record).toUtf8();
}

// The record's group field, without its padding. It points into the record.
std::string_view groupField(const AttributeDefinition &record)
{
    return std::string_view(record.group,
                            size_t(fieldLength(record.group, AttributeDefinition::GroupWidth)));
}

// The hash of nameKey(record), taken without copying an ASCII name.
quint32 nameKeyHash(const AttributeDefinition &record)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    if (isAscii(record.name, length))
        return quint32(qHashBits(record.name, size_t(length)));
    const QByteArray key = recordName(record).toUtf8();
    return quint32(qHashBits(key.constData(), size_t(key.size())));
}

quint32 nameKeyHash(const QByteArray &key)
{
    return quint32(qHashBits(key.constData(), size_t(key.size())));
}

// nameKey(record) == key, without copying an ASCII name.
bool hasNameKey(const AttributeDefinition &record, const QByteArray &key)
{
    const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
    if (isAscii(record.name, length))
        return length == key.size()
            && std::memcmp(record.name, key.constData(), size_t(length)) == 0;
    return recordName(record).toUtf8() == key;
}

// The name index's key of a chosen row of the dialog's class: its record's name, or where it
// has no record, the name it answers.
QByteArray chosenKey(QTableWidgetItem *item)
{
    // a row item of the dialog's class answers AttrDefinitionRole with its attribute
    if (const AttributeDefinition *record =
            KastAttrLWI::recordOf(static_cast<KastAttrLWI *>(item)->kastAttribute()))
        return nameKey(*record);
    return item->data(AttrNameRole).toString().toUtf8();
}

// What a fill lists by: the entity, the group and the filter text.
struct FillSelection
{
    int mask = 0;
    bool groupFilter = false;
    QString group;
    QString text;
};

FillSelection selectionOf(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    FillSelection selection;
    selection.mask = dialog.getSelectedEntityMask();
    selection.group = dialog.getSelectedGroupName();
    selection.groupFilter = selection.group != messageText(kind.allGroupsForFill);
    selection.text = dialog.getUserFilterText();
    return selection;
}

// Every entity of the dialog's list, every group, no text: what a fill of a dialog just
// opened lists, and all that any later selection can show.
quint32 widestMask(const AttributeListKind &kind)
{
    quint32 mask = 0;
    for (int i = 0; i < kind.entityCount; ++i)
        mask |= kind.entities[i].mask.toUInt();
    return mask;
}

FillSelection widestSelection(const AttributeListKind &kind)
{
    FillSelection selection;
    selection.mask = int(widestMask(kind));
    return selection;
}

bool isWidest(const FillSelection &selection, const AttributeListKind &kind)
{
    const quint32 widest = widestMask(kind);
    return !selection.groupFilter && selection.text.isEmpty()
        && (quint32(selection.mask) & widest) == widest;
}

// The fill's tests of one record, in their order.
class FillRule
{
public:
    FillRule(const FillSelection &selection, bool byPrompt, bool showObsolete)
        : m_mask(selection.mask),
          m_groupFilter(selection.groupFilter),
          // compared with the record's UTF-8 group, so in UTF-8 whatever the code page
          m_group(selection.group.toUtf8()),
          m_pattern(matchPattern(selection.text)),
          // "*" matches every candidate: the matcher need not be asked about each
          m_everyCandidate(m_pattern == "*"),
          m_byPrompt(byPrompt),
          m_showObsolete(showObsolete)
    {
    }

    bool lists(const AttributeDefinition &record) const
    {
        if (!sharesEntity(quint32(record.entityMask), m_mask))
            return false;
        QByteArray groupCopy;
        const char *group =
            terminatedField(record.group, AttributeDefinition::GroupWidth, groupCopy);
        if (m_groupFilter && pim__str_cmp_nc(group, m_group.constData()) != 0)
            return false;
        if (!m_showObsolete && pim__str_cmp_nc(group, "Obsolete") == 0)
            return false;
        if (m_everyCandidate)
            return true;
        QByteArray nameCopy;
        const char *name = terminatedField(record.name, AttributeDefinition::NameWidth, nameCopy);
        const char *candidate = name;
        QByteArray promptCopy;
        if (m_byPrompt) {
            const char *prompt =
                terminatedField(record.prompt, AttributeDefinition::PromptWidth, promptCopy);
            candidate = pim__nls_nlsa_get_att_prompt(name, prompt);
            // an attribute without a prompt is matched by its name
            if (!candidate || !*candidate)
                candidate = name;
        }
        return (pim__str_cmp_reg(candidate, m_pattern.constData()) & 0xFF) != 0;
    }

private:
    int m_mask;
    bool m_groupFilter;
    QByteArray m_group;
    QByteArray m_pattern;
    bool m_everyCandidate;
    bool m_byPrompt;
    bool m_showObsolete;
};

// One upper row as the filter reads it, kept compact so that a pass over every row reads
// memory in order: the attribute's entity mask, its group as a number, its label's bytes in
// one shared buffer, and whether the row shows.
struct UpperRow
{
    const AttributeDefinition *record;
    quint32 entityMask;
    qint32 row;              // in the upper table
    quint32 labelOffset;     // into the label buffer
    quint32 group : 24;      // index into the group names
    quint32 labelLength : 7; // a label field holds at most 65 bytes
    quint32 shown : 1;
    qint32 item;      // index into the upper items
    quint32 nameHash; // of the name index's key, taken while the record is at hand
};
static_assert(sizeof(UpperRow) == 32, "a row of the per-row table stays compact");
static_assert(AttributeDefinition::NameWidth < 128 && AttributeDefinition::PromptWidth < 128,
              "a label's length fits its field");

// Asks for the bytes of `record` that RowsBuild::append reads, ahead of their use: a pass
// over the records after the base's copies finds them long out of the cache.
inline void prefetchRecord(const AttributeDefinition *record)
{
#if defined(Q_CC_GNU) || defined(Q_CC_CLANG)
    constexpr size_t end = offsetof(AttributeDefinition, entityMask) + sizeof(record->entityMask);
    const char *bytes = reinterpret_cast<const char *>(record);
    for (size_t offset = 0; offset < end; offset += 64)
        __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + end - 1);
#else
    Q_UNUSED(record);
#endif
}

// The rows a fill hands the base, described from their records.
struct RowsBuild
{
    explicit RowsBuild(bool byPrompt) : labelsByPrompt(byPrompt) { }

    void append(const AttributeDefinition &record)
    {
        UpperRow row;
        row.record = &record;
        row.entityMask = quint32(record.entityMask);
        row.row = int(rows.size());
        row.item = row.row;
        const LabelField label = labelField(record, labelsByPrompt);
        row.labelOffset = quint32(labels.size());
        row.labelLength = quint32(label.length);
        labels.append(label.bytes, label.length);
        row.nameHash = nameKeyHash(record);
        // the records outlive the build: their group fields key the group numbers as they are
        const std::string_view group = groupField(record);
        const auto found = groupIds.find(group);
        if (found != groupIds.end()) {
            row.group = found->second;
        } else {
            const quint32 number = quint32(groupNames.size());
            row.group = number;
            groupIds.emplace(group, number);
            groupNames.append(recordGroup(record));
        }
        row.shown = 1;
        rows.push_back(row);
    }

    bool labelsByPrompt;
    std::vector<UpperRow> rows;
    QByteArray labels;
    std::unordered_map<std::string_view, quint32> groupIds;
    QVector<QString> groupNames;
};

// The entity, group and filter text that decide which upper rows show, the chosen
// attributes aside.
struct ShowRule
{
    int mask = 0;
    QString group;
    QString text;
    bool byPrompt = false;
    bool groupFilter = false;
    bool textFilter = false;
    std::vector<char> groupShown; // by group number
    const WildcardSearch *search = nullptr;

    bool showsGroup(const AttributeDefinition &record) const
    {
        return !groupFilter || fieldEquals(group, record.group, AttributeDefinition::GroupWidth);
    }

    // The rule for a record that the upper table need not hold.
    bool shows(const AttributeDefinition &record) const
    {
        if (!sharesEntity(quint32(record.entityMask), mask))
            return false;
        if (textFilter) {
            const LabelField label = labelField(record, byPrompt);
            if (!search->matchesUtf8(label.bytes, label.length))
                return false;
        }
        return showsGroup(record);
    }
};

// Where the user is in the upper table: the attribute of the current row and those of the
// selected rows.
struct Place
{
    QTableWidget *table = nullptr;
    const AttributeDefinition *current = nullptr;
    QVector<const AttributeDefinition *> selected;
};

// The library's own view of a dialog's upper table, built from what its fill handed the base
// (or, for rows it did not make, read once from the base's items): what every filter pass,
// add and remove needs, without asking the base or the items row by row. A child of the
// dialog.
class UpperRows : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(UpperRows)

public:
    static UpperRows &of(AttributesSelectionDialog &dialog);
    ~UpperRows() override;

    bool fill(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
              const FillSelection &selection);
    // `topItems`: what getTopListItems(false) answers, where the caller has just asked.
    void filter(AttributesSelectionDialog &dialog, const AttributeListKind &kind, bool mayRefill,
                const QList<QTableWidgetItem *> *topItems = nullptr);
    bool isWide() const { return m_built && !m_narrowed; }
    bool holds(const QList<QTableWidgetItem *> &items) const;
    // Reads the base's items again where they are not those the rows describe.
    void follow(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
    {
        const QList<QTableWidgetItem *> items = dialog.getTopListItems(false);
        if (!holds(items))
            rebuild(items, kind, m_labelsByPrompt);
    }
    QTableWidgetItem *itemNamed(const QByteArray &name);
    void hideAdded(AttributesSelectionDialog &dialog, QTableWidgetItem *upperItem);
    void showRemoved(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                     QTableWidgetItem *chosenItem);

private:
    explicit UpperRows(QObject *dialog) : QObject(dialog) { }

    void adopt(RowsBuild &build, const QList<QTableWidgetItem *> &items,
               const AttributeListKind &kind);
    void rebuild(const QList<QTableWidgetItem *> &items, const AttributeListKind &kind,
                 bool byPrompt);
    void take(RowsBuild &build, const QList<QTableWidgetItem *> &items);
    void relabel(bool byPrompt);
    void forgetIndexes();
    void buildNameIndex();
    int rowNamed(const QByteArray &name);
    int rowOf(QTableWidgetItem *chosenItem);
    int entryOf(QTableWidgetItem *item) const;
    int entryAtRow(int row) const;
    // The rule of the dialog's present selection, or null (reported) when the by-prompt switch
    // cannot be read.
    const ShowRule *rule(AttributesSelectionDialog &dialog, const AttributeListKind &kind);
    bool shows(const ShowRule &rule, const UpperRow &row) const
    {
        if (!sharesEntity(row.entityMask, rule.mask))
            return false;
        if (rule.groupFilter && !rule.groupShown[row.group])
            return false;
        return !rule.textFilter
            || rule.search->matchesUtf8(m_labels.constData() + row.labelOffset, row.labelLength);
    }
    // Whether the selection would show an attribute of the catalogue that an earlier, narrower
    // fill left out.
    bool leavesOut(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                   const ShowRule &rule, const QVector<QByteArray> &chosenNames);
    Place place() const;
    void restore(AttributesSelectionDialog &dialog, const Place &place);

    static AttributesSelectionDialog *s_lastDialog;
    static UpperRows *s_last;

    bool m_built = false;    // the rows describe the upper table
    bool m_settled = false;  // the shown bits are what the base shows
    bool m_filling = false;  // inside the base's fillAttributeList
    bool m_narrowed = false; // the last fill listed less than the widest selection
    bool m_labelsByPrompt = false;
    QVector<QTableWidgetItem *> m_items; // the upper items, as getTopListItems(false) answered
    std::vector<UpperRow> m_rows;        // the rows of the dialog's class that carry a record
    std::vector<qint32> m_entryOfRow;    // by table row, where rows and entries differ
    QByteArray m_labels;
    QVector<QString> m_groupNames;
    // first entry of each name, by open addressing, with the name's hash, so that a probe
    // reads a record only where the hashes agree; and the next entry of the same name
    struct NameSlot
    {
        qint32 entry;
        quint32 hash;
    };
    std::vector<NameSlot> m_nameSlots;
    std::vector<qint32> m_nextSameName;
    // the entry of each record, and the entry found last
    RecordIndex m_recordIndex;
    qint32 m_lastFound = -1;

    ShowRule m_rule;
    bool m_ruleValid = false;
    QString m_searchText;
    std::unique_ptr<WildcardSearch> m_search;
};

AttributesSelectionDialog *UpperRows::s_lastDialog = nullptr;
UpperRows *UpperRows::s_last = nullptr;

// A selection of many rows asks for the same dialog's rows once per row: the last one asked
// for is kept at hand.
UpperRows &UpperRows::of(AttributesSelectionDialog &dialog)
{
    if (s_lastDialog == &dialog && s_last)
        return *s_last;
    auto *rows = dialog.findChild<UpperRows *>(QString(), Qt::FindDirectChildrenOnly);
    if (!rows)
        rows = new UpperRows(&dialog);
    s_lastDialog = &dialog;
    s_last = rows;
    return *rows;
}

UpperRows::~UpperRows()
{
    if (s_last == this) {
        s_last = nullptr;
        s_lastDialog = nullptr;
    }
}

bool UpperRows::holds(const QList<QTableWidgetItem *> &items) const
{
    if (!m_built || items.size() != m_items.size())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i) != m_items.at(i))
            return false;
    }
    return true;
}

void UpperRows::forgetIndexes()
{
    m_entryOfRow.clear();
    m_nameSlots.clear();
    m_nextSameName.clear();
    m_recordIndex.clear();
    m_lastFound = -1;
    m_ruleValid = false;
    m_settled = false;
}

// Takes over what the fill described when the base's items are its copies in fill order, as
// a base fills them; else reads the items.
void UpperRows::adopt(RowsBuild &build, const QList<QTableWidgetItem *> &items,
                      const AttributeListKind &kind)
{
    const int count = int(build.rows.size());
    bool inOrder = items.size() == count;
    if (inOrder && count > 0) {
        QTableWidgetItem *first = items.first();
        QTableWidgetItem *last = items.last();
        inOrder = kind.isRowItem(first) && kind.isRowItem(last)
            && KastAttrLWI::recordOf(first->data(AttrDefinitionRole)) == build.rows.front().record
            && KastAttrLWI::recordOf(last->data(AttrDefinitionRole)) == build.rows.back().record
            && first->row() == 0 && last->row() == count - 1;
    }
    if (!inOrder) {
        rebuild(items, kind, build.labelsByPrompt);
        return;
    }
    forgetIndexes();
    take(build, items);
}

void UpperRows::take(RowsBuild &build, const QList<QTableWidgetItem *> &items)
{
    m_items = items.toVector();
    m_rows.swap(build.rows);
    m_rows.shrink_to_fit();
    m_labels.swap(build.labels);
    m_labels.squeeze();
    m_groupNames.swap(build.groupNames);
    m_labelsByPrompt = build.labelsByPrompt;
    m_built = true;
}

// Reads the base's items: for rows the library did not make, or a table changed under it.
void UpperRows::rebuild(const QList<QTableWidgetItem *> &items, const AttributeListKind &kind,
                        bool byPrompt)
{
    RowsBuild build(byPrompt);
    int maxRow = -1;
    bool identity = true;
    for (int i = 0; i < items.size(); ++i) {
        QTableWidgetItem *item = items.at(i);
        if (!kind.isRowItem(item))
            continue;
        const AttributeDefinition *record = KastAttrLWI::recordOf(item->data(AttrDefinitionRole));
        if (!record)
            continue;
        build.append(*record);
        UpperRow &row = build.rows.back();
        row.row = item->row();
        row.item = i;
        identity = identity && row.row == int(build.rows.size()) - 1 && row.item == row.row;
        maxRow = qMax(maxRow, row.row);
    }
    forgetIndexes();
    take(build, items);
    if (!identity) {
        m_entryOfRow.assign(size_t(maxRow + 1), -1);
        for (size_t e = 0; e < m_rows.size(); ++e) {
            const int row = m_rows[e].row;
            if (row >= 0 && m_entryOfRow[size_t(row)] < 0)
                m_entryOfRow[size_t(row)] = qint32(e);
        }
    }
}

void UpperRows::relabel(bool byPrompt)
{
    QByteArray labels;
    labels.reserve(m_labels.size());
    for (UpperRow &row : m_rows) {
        const LabelField label = labelField(*row.record, byPrompt);
        row.labelOffset = quint32(labels.size());
        row.labelLength = quint32(label.length);
        labels.append(label.bytes, label.length);
    }
    m_labels.swap(labels);
    m_labelsByPrompt = byPrompt;
}

int UpperRows::entryAtRow(int row) const
{
    if (row < 0)
        return -1;
    if (!m_entryOfRow.empty())
        return row < int(m_entryOfRow.size()) ? m_entryOfRow[size_t(row)] : -1;
    return row < int(m_rows.size()) && m_rows[size_t(row)].row == row ? row : -1;
}

int UpperRows::entryOf(QTableWidgetItem *item) const
{
    const int entry = item ? entryAtRow(item->row()) : -1;
    return entry >= 0 && m_items.at(m_rows[size_t(entry)].item) == item ? entry : -1;
}

void UpperRows::buildNameIndex()
{
    const size_t count = m_rows.size();
    size_t slotCount = 16;
    while (slotCount < 2 * count)
        slotCount *= 2;
    m_nameSlots.assign(slotCount, NameSlot{-1, 0});
    m_nextSameName.assign(count, -1);
    std::vector<qint32> lastOfName(count, -1);
    // the hashes were taken with the rows: only names whose hashes agree are read
    for (size_t e = 0; e < count; ++e) {
        const quint32 hash = m_rows[e].nameHash;
        for (size_t slot = hash & (slotCount - 1);; slot = (slot + 1) & (slotCount - 1)) {
            NameSlot &taken = m_nameSlots[slot];
            if (taken.entry < 0) {
                taken = NameSlot{qint32(e), hash};
                lastOfName[e] = qint32(e);
                break;
            }
            if (taken.hash == hash
                && hasNameKey(*m_rows[size_t(taken.entry)].record, nameKey(*m_rows[e].record))) {
                m_nextSameName[size_t(lastOfName[size_t(taken.entry)])] = qint32(e);
                lastOfName[size_t(taken.entry)] = qint32(e);
                break;
            }
        }
    }
}

int UpperRows::rowNamed(const QByteArray &name)
{
    if (m_rows.empty())
        return -1;
    if (m_nameSlots.empty())
        buildNameIndex();
    const size_t mask = m_nameSlots.size() - 1;
    const quint32 hash = nameKeyHash(name);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const NameSlot &taken = m_nameSlots[slot];
        if (taken.entry < 0)
            return -1;
        if (taken.hash == hash && hasNameKey(*m_rows[size_t(taken.entry)].record, name))
            return taken.entry;
    }
}

// The entry of a chosen row of the dialog's class: found by its record, which reads no
// record's bytes, else by its name.
int UpperRows::rowOf(QTableWidgetItem *chosenItem)
{
    const AttributeDefinition *record =
        KastAttrLWI::recordOf(static_cast<KastAttrLWI *>(chosenItem)->kastAttribute());
    // a selection of chosen rows is removed in table order, which is mostly the upper table's
    const size_t guess = size_t(m_lastFound + 1);
    if (record && guess < m_rows.size() && m_rows[guess].record == record) {
        m_lastFound = qint32(guess);
        return m_lastFound;
    }
    const auto recordAt = [this](size_t entry) { return m_rows[entry].record; };
    if (record && !m_rows.empty()) {
        if (m_recordIndex.isEmpty())
            m_recordIndex.build(m_rows.size(), recordAt);
        const int entry = m_recordIndex.find(record, recordAt);
        if (entry >= 0) {
            m_lastFound = entry;
            return m_lastFound;
        }
    }
    return rowNamed(chosenKey(chosenItem));
}

QTableWidgetItem *UpperRows::itemNamed(const QByteArray &name)
{
    const int entry = rowNamed(name);
    return entry < 0 ? nullptr : m_items.at(m_rows[size_t(entry)].item);
}

const ShowRule *UpperRows::rule(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    const QString group = dialog.getSelectedGroupName();
    const int mask = dialog.getSelectedEntityMask();
    bool byPrompt = false;
    if (!readSwitch(ByPromptKey, &byPrompt)) {
        pim__log_status_check(SourceFile, __LINE__);
        qCDebug(lcOrvQt,
                "filtering: the switch %s could not be read; the rows stay as they "
                "were shown",
                ByPromptKey);
        m_ruleValid = false;
        return nullptr;
    }
    const QString text = dialog.getUserFilterText();
    if (byPrompt != m_labelsByPrompt)
        relabel(byPrompt);
    if (m_ruleValid && mask == m_rule.mask && byPrompt == m_rule.byPrompt && group == m_rule.group
        && text == m_rule.text)
        return &m_rule;

    if (!m_search || text != m_searchText) {
        m_search.reset(new WildcardSearch(text));
        m_searchText = text;
    }
    if (!m_ruleValid || group != m_rule.group) {
        m_rule.groupFilter = group != messageText(kind.allGroupsForFilter);
        m_rule.groupShown.assign(size_t(m_groupNames.size()), 0);
        for (int i = 0; m_rule.groupFilter && i < m_groupNames.size(); ++i)
            m_rule.groupShown[size_t(i)] = m_groupNames.at(i) == group;
    }
    m_rule.mask = mask;
    m_rule.group = group;
    m_rule.text = text;
    m_rule.byPrompt = byPrompt;
    m_rule.textFilter = !text.isEmpty();
    m_rule.search = m_search.get();
    m_ruleValid = true;
    return &m_rule;
}

bool UpperRows::leavesOut(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                          const ShowRule &rule, const QVector<QByteArray> &chosenNames)
{
    bool showObsolete = false;
    // a switch that cannot be read leaves the table as it is; the next fill reports it
    if (!readSwitch(ShowObsoleteKey, &showObsolete))
        return false;
    const FillRule widest(widestSelection(kind), rule.byPrompt, showObsolete);
    QSet<const AttributeDefinition *> held;
    held.reserve(int(m_rows.size()));
    for (const UpperRow &row : m_rows)
        held.insert(row.record);
    const QSet<QByteArray> chosen(chosenNames.cbegin(), chosenNames.cend());
    CatalogueIteration iteration(AllEntities);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step != CatalogueIteration::NextRecord)
            return false;
        const AttributeDefinition &record = *iteration.record();
        if (held.contains(&record) || !rule.shows(record) || !widest.lists(record))
            continue;
        if (kind.hideChosen && chosen.contains(nameKey(record)))
            continue;
        return true;
    }
}

Place UpperRows::place() const
{
    Place place;
    for (QTableWidgetItem *item : m_items) {
        if (item && item->tableWidget()) {
            place.table = item->tableWidget();
            break;
        }
    }
    if (!place.table)
        return place;
    const int current = entryAtRow(place.table->currentRow());
    if (current >= 0)
        place.current = m_rows[size_t(current)].record;
    const QItemSelection selection = place.table->selectionModel()->selection();
    std::vector<char> taken(size_t(qMax(place.table->rowCount(), 0)), 0);
    for (const QItemSelectionRange &range : selection) {
        for (int row = qMax(range.top(), 0); row <= range.bottom() && row < int(taken.size());
             ++row) {
            if (taken[size_t(row)])
                continue;
            taken[size_t(row)] = 1;
            const int entry = entryAtRow(row);
            if (entry >= 0)
                place.selected.append(m_rows[size_t(entry)].record);
        }
    }
    return place;
}

// Puts the current row and the selection back on their attributes, where the table still
// holds them.
void UpperRows::restore(AttributesSelectionDialog &dialog, const Place &place)
{
    if (!place.table || (!place.current && place.selected.isEmpty()))
        return;
    // one pass finds the rows of the kept attributes, the first row of each
    QSet<const AttributeDefinition *> selected(place.selected.cbegin(), place.selected.cend());
    std::vector<int> rows;
    rows.reserve(size_t(selected.size()));
    int current = -1;
    for (size_t e = 0; e < m_rows.size(); ++e) {
        const AttributeDefinition *record = m_rows[e].record;
        if (record == place.current && current < 0)
            current = int(e);
        if (!selected.isEmpty() && selected.remove(record))
            rows.push_back(m_rows[e].row);
    }
    if (current >= 0 && m_rows[size_t(current)].shown)
        dialog.setTopViewCurrentItem(m_items.at(m_rows[size_t(current)].item));

    QTableWidget *table = nullptr;
    for (QTableWidgetItem *item : qAsConst(m_items)) {
        if (item && item->tableWidget()) {
            table = item->tableWidget();
            break;
        }
    }
    if (!table)
        return;
    std::sort(rows.begin(), rows.end());
    const QAbstractItemModel *model = table->model();
    const int lastColumn = table->columnCount() - 1;
    QItemSelection selection;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
            ++j;
        selection.append(
            QItemSelectionRange(model->index(rows[i], 0), model->index(rows[j], lastColumn)));
        i = j + 1;
    }
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool UpperRows::fill(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                     const FillSelection &selection)
{
    if (dialog.getEntityDID() < 0)
        return false;

    bool byPrompt = false;
    if (!readSwitch(ByPromptKey, &byPrompt)) {
        pim__log_status_check(SourceFile, __LINE__);
        qCDebug(lcOrvQt,
                "attribute list: the switch %s could not be read; the list is left as it "
                "was",
                ByPromptKey);
        return false;
    }
    bool showObsolete = false;
    if (!readSwitch(ShowObsoleteKey, &showObsolete)) {
        pim__log_status_check(SourceFile, __LINE__);
        qCDebug(lcOrvQt,
                "attribute list: the switch %s could not be read; the list is left as it "
                "was",
                ShowObsoleteKey);
        return false;
    }

    const FillRule rule(selection, byPrompt, showObsolete);
    const int units = dialog.displayUnits();
    // the base keeps copies of the rows it is given and reads nothing else of them: each is a
    // prototype that holds what its copies need, in blocks of many, given back together
    std::deque<RowPrototype> prototypes;
    QList<QTableWidgetItem *> rows;
    std::vector<const AttributeDefinition *> listed;
    CatalogueIteration iteration(AllEntities);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt,
                    "attribute list: the catalogue iteration of entity %d failed; the "
                    "list is left as it was",
                    dialog.getEntityDID());
            return false;
        }
        if (step == CatalogueIteration::Complete)
            break;

        const AttributeDefinition &record = *iteration.record();
        if (!rule.lists(record))
            continue;
        prototypes.emplace_back(
            kind.handedRows,
            QVariant::fromValue<void *>(const_cast<AttributeDefinition *>(&record)), byPrompt,
            units);
        rows.append(&prototypes.back());
        listed.push_back(&record);
    }

    const Place kept = place();
    // a base that filters after its fill reaches filterAttributeList from inside the call:
    // the rows are filtered once the library knows them, below
    m_filling = true;
    dialog.fillAttributeList(rows); // the base keeps copies
    m_filling = false;
    rows.clear();
    prototypes = std::deque<RowPrototype>();
    // the table that describes the rows is built once the rows handed to the base are gone, in
    // the memory they gave back, so that it adds nothing to the fill's peak
    RowsBuild build(byPrompt);
    build.rows.reserve(listed.size());
    constexpr size_t ahead = 8; // records asked for before their turn
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i + ahead < listed.size())
            prefetchRecord(listed[i + ahead]);
        build.append(*listed[i]);
    }
    build.labels.squeeze();
    listed = std::vector<const AttributeDefinition *>();
    const QList<QTableWidgetItem *> topItems = dialog.getTopListItems(false);
    adopt(build, topItems, kind);
    m_narrowed = !isWidest(selection, kind);
    filter(dialog, kind, false, &topItems);
    restore(dialog, kept);
    return true;
}

void UpperRows::filter(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                       bool mayRefill, const QList<QTableWidgetItem *> *topItems)
{
    if (m_filling)
        return;
    if (!topItems) {
        const QList<QTableWidgetItem *> items = dialog.getTopListItems(false);
        if (!holds(items))
            rebuild(items, kind, m_labelsByPrompt);
    } else if (!holds(*topItems)) {
        rebuild(*topItems, kind, m_labelsByPrompt);
    }

    QVector<QByteArray> chosenNames;
    if (kind.hideChosen) {
        const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
        for (QTableWidgetItem *item : chosen) {
            if (kind.isRowItem(item))
                chosenNames.append(chosenKey(item));
        }
    }

    const ShowRule *rule = this->rule(dialog, kind);
    if (!rule)
        return;
    // a fill that fails leaves the table as it was, to be filtered as it stands
    if (mayRefill && m_narrowed && leavesOut(dialog, kind, *rule, chosenNames)
        && fill(dialog, kind, widestSelection(kind)))
        return;

    std::vector<char> chosen;
    if (!chosenNames.isEmpty()) {
        chosen.assign(m_rows.size(), 0);
        for (const QByteArray &name : qAsConst(chosenNames)) {
            for (int entry = rowNamed(name); entry >= 0; entry = m_nextSameName[size_t(entry)])
                chosen[size_t(entry)] = 1;
        }
    }

    // only the rows whose visibility changes are handed to the base
    const bool settled = m_settled;
    for (size_t e = 0; e < m_rows.size(); ++e) {
        UpperRow &row = m_rows[e];
        const bool visible = shows(*rule, row) && (chosen.empty() || !chosen[e]);
        if (settled && visible == row.shown)
            continue;
        row.shown = visible ? 1 : 0;
        dialog.setTopViewRowsVisiblity(row.row, visible);
    }
    m_settled = true;
    dialog.setFirstVisibleItemAsCurrent();
}

void UpperRows::hideAdded(AttributesSelectionDialog &dialog, QTableWidgetItem *upperItem)
{
    const int entry = entryOf(upperItem);
    if (entry >= 0)
        m_rows[size_t(entry)].shown = 0;
    dialog.setTopViewRowsVisiblity(upperItem->row(), false);
    dialog.setFirstVisibleItemAsCurrent();
}

void UpperRows::showRemoved(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                            QTableWidgetItem *chosenItem)
{
    if (!m_built) {
        // no fill or filter has read the upper table yet: the base searches it
        QTableWidgetItem *top =
            dialog.findItemByAttrName(chosenItem->data(AttrNameRole).toString());
        if (!kind.isRowItem(top))
            return;
        const AttributeDefinition *record = KastAttrLWI::recordOf(top->data(AttrDefinitionRole));
        const ShowRule *rule = this->rule(dialog, kind);
        if (record && rule && !rule->shows(*record))
            return;
        dialog.setTopViewRowsVisiblity(top->row(), true);
        dialog.setTopViewCurrentItem(top);
        return;
    }
    const int entry = rowOf(chosenItem);
    if (entry < 0)
        return;
    UpperRow &row = m_rows[size_t(entry)];
    // The base filters after every change of entity, group or text, so the last filter's rule
    // is the selection's: a selection of many rows reads it once, not once a row.
    const ShowRule *rule = m_ruleValid ? &m_rule : this->rule(dialog, kind);
    // a rule that cannot be read hides nothing
    if (rule && !shows(*rule, row))
        return;
    row.shown = 1;
    dialog.setTopViewRowsVisiblity(row.row, true);
    dialog.setTopViewCurrentItem(m_items.at(row.item));
}

} // namespace

QMenu *createContextMenu(QWidget *dialog, const char *firstKey, const char *secondKey)
{
    auto *menu = new QMenu(dialog);
    menu->addAction(messageText(firstKey))->setData(QVariant(int(1)));
    menu->addAction(messageText(secondKey))->setData(QVariant(int(2)));
    return menu;
}

void fillEntityList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    QList<DataItem *> entries;
    entries.reserve(kind.entityCount);
    for (int i = 0; i < kind.entityCount; ++i)
        entries.append(new DataItem(messageText(kind.entities[i].key), kind.entities[i].mask, 0));
    dialog.fillEntityList(entries); // the base owns the entries from here on
}

bool fillGroupsList(AttributesSelectionDialog &dialog, const AttributeListKind &kind, bool listed)
{
    if (dialog.getEntityDID() == -1)
        return listed;

    QStringList groups(messageText(kind.allGroupsForGroups));
    // group fields already taken: the same bytes read as the same name, so most records
    // need neither decoding nor a search of the list; the records outlive the call
    std::unordered_set<std::string_view> seenFields;
    CatalogueIteration iteration(kind.groupsMask);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt,
                    "group list: the catalogue iteration of entity %d failed; the list "
                    "keeps what it had",
                    dialog.getEntityDID());
            if (!listed)
                dialog.fillGroupsList(QStringList(groups.first()));
            return true;
        }
        if (step == CatalogueIteration::Complete)
            break;
        const AttributeDefinition &record = *iteration.record();
        if (!seenFields.insert(groupField(record)).second)
            continue;
        const QString group = recordGroup(record);
        if (!groups.contains(group))
            groups.append(group);
    }
    dialog.fillGroupsList(groups);
    return true;
}

void fillAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows::of(dialog).fill(dialog, kind, selectionOf(dialog, kind));
}

void filterAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows::of(dialog).filter(dialog, kind, true);
}

void setDisplayUnits(AttributesSelectionDialog &dialog, const AttributeListKind &kind, int units)
{
    // an open editor is read in the units it shows before they change
    if (auto *delegate =
            dialog.findChild<AttrItemDelegate *>(QString(), Qt::FindDirectChildrenOnly))
        delegate->commitOpenEditors();
    dialog.AttributesSelectionDialog::setDisplayUnits(units);
    fillAttributeList(dialog, kind);
    if (!kind.showsUnits)
        return;
    // chosen values are kept in the attribute's own units: only their display changes
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (!kind.isRowItem(item))
            continue;
        QTableWidget *table = item->tableWidget();
        const int row = item->row();
        for (int column = 0; table && column < table->columnCount(); ++column) {
            if (auto *cell = dynamic_cast<KastAttrLWI *>(table->item(row, column)))
                cell->setDisplayUnits(units);
        }
        if (table)
            table->viewport()->update();
    }
}

void offerEveryAttribute(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    UpperRows &rows = UpperRows::of(dialog);
    if (rows.isWide() && rows.holds(dialog.getTopListItems(false)))
        return;
    if (!rows.fill(dialog, kind, widestSelection(kind)))
        rows.follow(dialog, kind);
}

QTableWidgetItem *upperRowNamed(AttributesSelectionDialog &dialog, const QByteArray &name)
{
    return UpperRows::of(dialog).itemNamed(name);
}

void hideAddedRow(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                  QTableWidgetItem *upperItem)
{
    if (kind.isRowItem(upperItem))
        UpperRows::of(dialog).hideAdded(dialog, upperItem);
}

void showRemovedRow(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                    QTableWidgetItem *chosenItem)
{
    if (kind.isRowItem(chosenItem))
        UpperRows::of(dialog).showRemoved(dialog, kind, chosenItem);
}

} // namespace AttributeLists
} // namespace OrvQt

#include "attributelists.moc"
