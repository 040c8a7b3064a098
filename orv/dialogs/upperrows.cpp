// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "upperrows_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/catalogueiteration.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/attributelists.h>
#include <orv/dialogs/basewindow_p.h>
#include <orv/dialogs/namekeys_p.h>
#include <orv/items/kastattrlwi.h>
#include <orv/items/rowprototype.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>

#include <QSet>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace OrvQt {
namespace AttributeLists {

namespace {

// Asks for the bytes of `record` that RowsBuild::append reads, ahead of their use: a pass
// over the records after the base's copies finds them long out of the cache.
void prefetchRecord(const AttributeDefinition *record)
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

// Appends a label's bytes to `labels` with their ASCII letters lowered, as the searches
// compare them; answers whether the label is ASCII.
bool appendLabel(QByteArray &labels, const LabelField &label)
{
    const int at = labels.size();
    labels.append(label.bytes, label.length);
    return WildcardSearch::lowerAscii(labels.data() + at, label.length);
}

// A hash of `length` bytes from their length and their first and last eight, which is cheap
// for a pass over every row and tells the catalogue's names apart, which mostly differ in
// their last characters; equal bytes always hash alike.
quint32 bytesHash(const char *bytes, int length)
{
    quint64 first = 0;
    quint64 last = 0;
    if (length >= 8) {
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + length - 8, 8);
    } else {
        std::memcpy(&first, bytes, size_t(length));
    }
    const quint64 mixed =
        (first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ quint64(length);
    return quint32(mixed >> 32) ^ quint32(mixed);
}

} // namespace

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
        row.asciiLabel = appendLabel(labels, label) ? 1 : 0;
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

// Where the user is in the upper table: the attribute of the current row and those of the
// selected rows.
struct Place
{
    QTableWidget *table = nullptr;
    const AttributeDefinition *current = nullptr;
    QVector<const AttributeDefinition *> selected;
};

UpperRows::UpperRows() = default;

UpperRows::~UpperRows()
{
    unwatch();
}

void UpperRows::unwatch()
{
    for (const QMetaObject::Connection &connection : m_watches)
        QObject::disconnect(connection);
    m_watches.clear();
    m_watched = nullptr;
    m_itemsChanged = true;
}

// Watches the model of the table that holds the items for every signal by which a model
// announces rows or items that change, move or go, a sort and a reset included.
void UpperRows::watch()
{
    unwatch();
    QTableWidget *table = nullptr;
    for (QTableWidgetItem *item : qAsConst(m_items)) {
        if (item && (table = item->tableWidget()))
            break;
    }
    if (!table)
        return;
    const QAbstractItemModel *model = table->model();
    const auto changed = [this] { m_itemsChanged = true; };
    m_watches = {
        QObject::connect(model, &QAbstractItemModel::dataChanged, changed),
        QObject::connect(model, &QAbstractItemModel::rowsInserted, changed),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, changed),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, changed),
        QObject::connect(model, &QAbstractItemModel::columnsInserted, changed),
        QObject::connect(model, &QAbstractItemModel::columnsRemoved, changed),
        QObject::connect(model, &QAbstractItemModel::columnsMoved, changed),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, changed),
        QObject::connect(model, &QAbstractItemModel::modelReset, changed),
        // a model that goes takes its items along
        QObject::connect(model, &QObject::destroyed, changed),
    };
    m_watched = model;
    m_itemsChanged = false;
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

bool UpperRows::holdsTopItems(AttributesSelectionDialog &dialog)
{
    if (m_built && m_watched && !m_itemsChanged)
        return true;
    return holds(dialog.getTopListItems(false));
}

QTableWidget *UpperRows::heldTable() const
{
    if (!m_built || !m_watched || m_itemsChanged)
        return nullptr;
    return BaseWindow::tableOf(m_items);
}

void UpperRows::follow(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    if (m_built && m_watched && !m_itemsChanged)
        return;
    const QList<QTableWidgetItem *> items = dialog.getTopListItems(false);
    if (!holds(items))
        rebuild(items, kind, m_labelsByPrompt);
    else
        watch();
}

void UpperRows::forgetIndexes()
{
    m_entryOfRow.clear();
    m_nameIndex.clear();
    m_nextSameName.clear();
    m_nameHashes.clear();
    m_chosenMarks.clear();
    m_marksFor.clear();
    m_marksValid = false;
    m_recordIndex.clear();
    m_lastFound = -1;
    m_ruleValid = false;
    m_settled = false;
    m_pass.valid = false;
}

// Takes over what the fill described when the base's items are its copies in fill order, each
// in the row of its place, as a base fills them; else (a base that sorts its table, or lays it
// out otherwise) reads the items.
void UpperRows::adopt(RowsBuild &build, const QList<QTableWidgetItem *> &items,
                      const AttributeListKind &kind)
{
    const int count = int(build.rows.size());
    bool inOrder = items.size() == count;
    for (int i = 0; inOrder && i < count; ++i) {
        QTableWidgetItem *item = items.at(i);
        inOrder = kind.isRowItem(item)
            && static_cast<KastAttrLWI *>(item)->kastRecord() == build.rows[size_t(i)].record
            && item->row() == i;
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
    m_items = items; // shared with the list the base answered, not copied
    m_rows.swap(build.rows);
    m_rows.shrink_to_fit();
    m_labels.swap(build.labels);
    m_labels.squeeze();
    m_groupNames.swap(build.groupNames);
    m_labelsByPrompt = build.labelsByPrompt;
    m_built = true;
    watch();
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
        row.asciiLabel = appendLabel(labels, label) ? 1 : 0;
    }
    m_labels.swap(labels);
    m_labelsByPrompt = byPrompt;
    m_pass.valid = false;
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
    m_nameIndex.reset(count);
    m_nextSameName.assign(count, -1);
    std::vector<qint32> lastOfName(count, -1);
    // built when a name is first asked for, not with the rows: only names whose hashes agree
    // are read again
    const std::vector<quint32> &hashes = nameHashes();
    for (size_t e = 0; e < count; ++e) {
        const qint32 first = m_nameIndex.insert(hashes[e], qint32(e), [&](qint32 held) {
            return hasNameKey(*m_rows[size_t(held)].record, nameKey(*m_rows[e].record));
        });
        if (first != qint32(e))
            m_nextSameName[size_t(lastOfName[size_t(first)])] = qint32(e);
        lastOfName[size_t(first)] = qint32(e);
    }
}

// Taken in one pass when first asked for, the records asked for ahead of their turn.
const std::vector<quint32> &UpperRows::nameHashes()
{
    const size_t count = m_rows.size();
    if (m_nameHashes.size() == count)
        return m_nameHashes;
    m_nameHashes.resize(count);
    constexpr size_t ahead = 8;
    for (size_t e = 0; e < count; ++e) {
        if (e + ahead < count)
            prefetchRecord(m_rows[e + ahead].record);
        m_nameHashes[e] = nameKeyHash(*m_rows[e].record);
    }
    return m_nameHashes;
}

// Marks every entry whose name is one of `chosenNames`, in one pass, kept while the chosen
// names stay the same. Where the labels are the names, an ASCII row is ruled in or out by its
// label's bytes, which lie in order in one buffer, and its record is read only where the
// lowered bytes agree; other rows are ruled out by their names' hashes first.
const std::vector<char> &UpperRows::chosenMarks(const QVector<QByteArray> &chosenNames)
{
    if (m_marksValid && chosenNames == m_marksFor && m_chosenMarks.size() == m_rows.size())
        return m_chosenMarks;
    // a small table of bits by hash rules out nearly every other row before any name is read
    constexpr quint32 TableBits = 1 << 16;
    const auto bitOf = [](quint32 hash) { return quint64(1) << (hash % 64); };
    const auto wordOf = [](quint32 hash) { return (hash % TableBits) / 64; };
    std::vector<quint64> byLabel(TableBits / 64, 0);
    std::vector<quint64> byName(TableBits / 64, 0);
    std::unordered_multimap<quint32, int> labelled; // by the lowered name's byte hash
    std::unordered_multimap<quint32, int> named;    // by the name's hash
    std::vector<QByteArray> lowered;
    lowered.reserve(size_t(chosenNames.size()));
    for (int i = 0; i < chosenNames.size(); ++i) {
        QByteArray bytes = chosenNames.at(i);
        WildcardSearch::lowerAscii(bytes.data(), bytes.size());
        const quint32 labelHash = bytesHash(bytes.constData(), bytes.size());
        byLabel[wordOf(labelHash)] |= bitOf(labelHash);
        labelled.emplace(labelHash, i);
        const quint32 nameHash = nameKeyHash(chosenNames.at(i));
        byName[wordOf(nameHash)] |= bitOf(nameHash);
        named.emplace(nameHash, i);
        lowered.push_back(std::move(bytes));
    }
    const bool byLabels = !m_labelsByPrompt;
    m_chosenMarks.assign(m_rows.size(), 0);
    for (size_t e = 0; e < m_rows.size(); ++e) {
        const UpperRow &row = m_rows[e];
        if (byLabels && row.asciiLabel) {
            const char *label = m_labels.constData() + row.labelOffset;
            const int length = int(row.labelLength);
            const quint32 hash = bytesHash(label, length);
            if (!(byLabel[wordOf(hash)] & bitOf(hash)))
                continue;
            const auto candidates = labelled.equal_range(hash);
            for (auto it = candidates.first; it != candidates.second; ++it) {
                const QByteArray &bytes = lowered[size_t(it->second)];
                if (bytes.size() == length
                    && std::memcmp(bytes.constData(), label, size_t(length)) == 0
                    && hasNameKey(*row.record, chosenNames.at(it->second))) {
                    m_chosenMarks[e] = 1;
                    break;
                }
            }
            continue;
        }
        const quint32 hash = nameKeyHash(*row.record);
        if (!(byName[wordOf(hash)] & bitOf(hash)))
            continue;
        const auto candidates = named.equal_range(hash);
        for (auto it = candidates.first; it != candidates.second; ++it) {
            if (hasNameKey(*row.record, chosenNames.at(it->second))) {
                m_chosenMarks[e] = 1;
                break;
            }
        }
    }
    m_marksFor = chosenNames;
    m_marksValid = true;
    return m_chosenMarks;
}

int UpperRows::rowNamed(const char *name, int size)
{
    if (m_rows.empty())
        return -1;
    if (m_nameIndex.isEmpty())
        buildNameIndex();
    return m_nameIndex.find(nameKeyHash(name, size), [&](qint32 held) {
        return hasNameKey(*m_rows[size_t(held)].record, name, size);
    });
}

// The entry of a chosen row of the dialog's class: found by its record, which reads no
// record's bytes, else by its name.
int UpperRows::rowOf(QTableWidgetItem *chosenItem)
{
    const AttributeDefinition *record = static_cast<KastAttrLWI *>(chosenItem)->kastRecord();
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

QTableWidgetItem *UpperRows::itemNamed(const char *name, int size,
                                       const AttributeDefinition **record)
{
    const int entry = rowNamed(name, size);
    *record = entry < 0 ? nullptr : m_rows[size_t(entry)].record;
    return entry < 0 ? nullptr : m_items.at(m_rows[size_t(entry)].item);
}

const ShowRule *UpperRows::rule(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    const QString group = dialog.getSelectedGroupName();
    const int mask = dialog.getSelectedEntityMask();
    bool byPrompt = false;
    if (!readSwitchOrReport(ByPromptKey, &byPrompt, __LINE__, "filtering",
                            "the rows stay as they were shown")) {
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
    // a walk that fails leaves the table as it is, filtered as it stands
    if (!readSwitchOrReport(ShowObsoleteKey, &showObsolete, __LINE__, "filtering",
                            "the rows are filtered as they stand"))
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
        if (step == CatalogueIteration::Failed) {
            reportFailedIteration(dialog.getEntityDID(), __LINE__, "filtering",
                                  "the rows are filtered as they stand");
            return false;
        }
        if (step == CatalogueIteration::Complete)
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
    place.table = BaseWindow::tableOf(m_items);
    if (!place.table)
        return place;
    const int current = entryAtRow(place.table->currentRow());
    if (current >= 0)
        place.current = m_rows[size_t(current)].record;
    for (const int row : BaseWindow::selectedRows(*place.table)) {
        const int entry = entryAtRow(row);
        if (entry >= 0)
            place.selected.append(m_rows[size_t(entry)].record);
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

    QTableWidget *table = BaseWindow::tableOf(m_items);
    if (!table)
        return;
    std::sort(rows.begin(), rows.end());
    BaseWindow::selectRows(*table, rows);
}

bool UpperRows::fill(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                     const FillSelection &selection)
{
    if (dialog.getEntityDID() < 0)
        return false;

    bool byPrompt = false;
    bool showObsolete = false;
    if (!readSwitchOrReport(ByPromptKey, &byPrompt, __LINE__, "attribute list",
                            "the list is left as it was")
        || !readSwitchOrReport(ShowObsoleteKey, &showObsolete, __LINE__, "attribute list",
                               "the list is left as it was"))
        return false;

    const FillRule rule(selection, byPrompt, showObsolete);
    const int units = dialog.displayUnits();
    std::vector<const AttributeDefinition *> listed;
    CatalogueIteration iteration(AllEntities);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            reportFailedIteration(dialog.getEntityDID(), __LINE__, "attribute list",
                                  "the list is left as it was");
            return false;
        }
        if (step == CatalogueIteration::Complete)
            break;

        const AttributeDefinition &record = *iteration.record();
        if (!rule.lists(record))
            continue;
        listed.push_back(&record);
    }

    // the base keeps copies of the rows it is given and reads nothing else of them: each is a
    // prototype that holds what its copies need, all in one block, given back together
    std::vector<RowPrototype> prototypes;
    prototypes.reserve(listed.size());
    QList<QTableWidgetItem *> rows;
    rows.reserve(int(listed.size()));
    for (const AttributeDefinition *record : listed) {
        prototypes.emplace_back(
            kind.handedRows, QVariant::fromValue<void *>(const_cast<AttributeDefinition *>(record)),
            byPrompt, units);
        rows.append(&prototypes.back());
    }

    // the base may have sorted or moved the rows since they were last read
    if (m_built)
        follow(dialog, kind);
    const Place kept = place();
    // a base that filters after its fill reaches filterAttributeList from inside the call:
    // the rows are filtered once the library knows them, below
    m_filling = true;
    dialog.fillAttributeList(rows); // the base keeps copies
    m_filling = false;
    // the fill puts the current row back itself; an item made current before is gone
    m_pending = NoPending;
    m_pendingItem = nullptr;
    rows.clear();
    prototypes = std::vector<RowPrototype>();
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
    // the fill lists by whole names, the filter by the text anywhere: where the selection
    // shows an attribute the fill left out, the filter fills again with every attribute
    filter(dialog, kind, true, &topItems);
    restore(dialog, kept);
    return true;
}

void UpperRows::filter(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                       bool mayRefill, const QList<QTableWidgetItem *> *topItems)
{
    if (m_filling)
        return;
    if (!topItems) {
        follow(dialog, kind);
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

    static const std::vector<char> noneChosen;
    const std::vector<char> &chosen = chosenNames.isEmpty() ? noneChosen : chosenMarks(chosenNames);

    // Only the rows the view shows otherwise are handed to the base: the base or the host may
    // have hidden or shown any row since the last pass. Without the view every row is. A
    // narrower text tests only the rows that showed, and those the view still shows.
    const QTableWidget *view = BaseWindow::tableOf(m_items);
    const bool settled = m_settled;
    const bool narrower = settled && narrows(*rule, chosenNames);
    for (size_t e = 0; e < m_rows.size(); ++e) {
        UpperRow &row = m_rows[e];
        if (narrower && !row.shown && (!view || view->isRowHidden(row.row)))
            continue;
        const bool visible = shows(*rule, row) && (chosen.empty() || !chosen[e]);
        row.shown = visible ? 1 : 0;
        if (view && visible != view->isRowHidden(row.row))
            continue;
        dialog.setTopViewRowsVisiblity(row.row, visible);
    }
    m_settled = true;
    m_pass.valid = true;
    m_pass.mask = rule->mask;
    m_pass.group = rule->group;
    m_pass.byPrompt = rule->byPrompt;
    m_pass.plain = rule->search->isPlainText();
    m_pass.plainText = m_pass.plain ? rule->text : QString();
    m_pass.chosenNames = chosenNames;
    dialog.setFirstVisibleItemAsCurrent();
}

// Whether `rule` shows no row that the last pass hid: the same entity, group, label setting
// and chosen names, and a text that starts with the last pass's plain text. A label that
// holds a match of the longer text holds the plain one, whatever the rest of the text is.
bool UpperRows::narrows(const ShowRule &rule, const QVector<QByteArray> &chosenNames) const
{
    return m_pass.valid && m_pass.plain && rule.mask == m_pass.mask
        && rule.byPrompt == m_pass.byPrompt && rule.group == m_pass.group
        && rule.text.startsWith(m_pass.plainText) && chosenNames == m_pass.chosenNames;
}

} // namespace AttributeLists
} // namespace OrvQt
