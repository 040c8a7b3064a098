// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The library's own table of a dialog's upper rows: built from what a fill hands the base, it
// answers every filter pass, add and remove without asking the base or the items row by row.

#include <orv/catalogue/openindex.h>
#include <orv/catalogue/recordindex.h>
#include <orv/dialogs/matchrules_p.h>
#include <orv/dialogs/wildcardsearch.h>

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class AttributesSelectionDialog;
QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QTableWidget;
class QTableWidgetItem;
QT_END_NAMESPACE

namespace OrvQt {

struct AttributeListKind;

namespace AttributeLists {

struct RowsBuild;
struct Place;

// One upper row as the filter reads it, kept compact so that a pass over every row reads
// memory in order: the attribute's entity mask, its group as a number, its label's bytes in
// one shared buffer, and whether the row shows.
struct UpperRow
{
    const AttributeDefinition *record;
    quint32 entityMask;
    qint32 row;              // in the upper table
    quint32 labelOffset;     // into the label buffer, its ASCII letters lowered
    quint32 group : 23;      // index into the group names
    quint32 asciiLabel : 1;  // the label is ASCII
    quint32 labelLength : 7; // a label field holds at most 65 bytes
    quint32 shown : 1;
    qint32 item; // index into the upper items
};
static_assert(sizeof(UpperRow) <= 32, "a row of the per-row table stays compact");
static_assert(AttributeDefinition::NameWidth < 128 && AttributeDefinition::PromptWidth < 128,
              "a label's length fits its field");

// The library's own view of a dialog's upper table, built from what its fill handed the base
// (or, for rows it did not make, read once from the base's items): what every filter pass,
// add and remove needs, without asking the base or the items row by row. Each dialog keeps
// its own.
class UpperRows
{
    Q_DISABLE_COPY(UpperRows)

public:
    UpperRows();
    ~UpperRows();

    bool fill(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
              const FillSelection &selection);
    // `topItems`: what getTopListItems(false) answers, where the caller has just asked.
    void filter(AttributesSelectionDialog &dialog, const AttributeListKind &kind, bool mayRefill,
                const QList<QTableWidgetItem *> *topItems = nullptr);
    bool isWide() const { return m_built && !m_narrowed; }
    bool holds(const QList<QTableWidgetItem *> &items) const;
    // Whether the rows describe the base's upper items, read again only where the upper
    // table's model announced a change since they were last read.
    bool holdsTopItems(AttributesSelectionDialog &dialog);
    // The table of the rows' items while no change was announced since they were read (the
    // base's upper table then, without a copy of its items), else null.
    QTableWidget *heldTable() const;
    // Reads the base's items again where they are not those the rows describe.
    void follow(AttributesSelectionDialog &dialog, const AttributeListKind &kind);
    // The first row of the name, and its record in `record`; null where there is none.
    QTableWidgetItem *itemNamed(const char *name, int size, const AttributeDefinition **record);
    void hideAdded(AttributesSelectionDialog &dialog, QTableWidgetItem *upperItem);
    void showRemoved(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                     QTableWidgetItem *chosenItem);
    // Between the two, the add and remove hooks do only their row's work: the current row that
    // the base sets from the whole table is set once, at the end.
    void beginBatch();
    void endBatch(AttributesSelectionDialog &dialog);

private:
    void adopt(RowsBuild &build, const QList<QTableWidgetItem *> &items,
               const AttributeListKind &kind);
    void rebuild(const QList<QTableWidgetItem *> &items, const AttributeListKind &kind,
                 bool byPrompt);
    void take(RowsBuild &build, const QList<QTableWidgetItem *> &items);
    void watch();
    void unwatch();
    void relabel(bool byPrompt);
    bool narrows(const ShowRule &rule, const QVector<QByteArray> &chosenNames) const;
    void forgetIndexes();
    void buildNameIndex();
    const std::vector<quint32> &nameHashes();
    const std::vector<char> &chosenMarks(const QVector<QByteArray> &chosenNames);
    int rowNamed(const QByteArray &name) { return rowNamed(name.constData(), name.size()); }
    int rowNamed(const char *name, int size);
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
            || rule.search->matchesLoweredUtf8(m_labels.constData() + row.labelOffset,
                                               row.labelLength, row.asciiLabel);
    }
    // Whether the selection would show an attribute of the catalogue that an earlier, narrower
    // fill left out.
    bool leavesOut(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                   const ShowRule &rule, const QVector<QByteArray> &chosenNames);
    void makeCurrent(AttributesSelectionDialog &dialog, QTableWidgetItem *item);
    Place place() const;
    void restore(AttributesSelectionDialog &dialog, const Place &place);

    bool m_built = false;    // the rows describe the upper table
    bool m_settled = false;  // the shown bits are what the last pass found
    bool m_filling = false;  // inside the base's fillAttributeList
    bool m_narrowed = false; // the last fill listed less than the widest selection
    bool m_labelsByPrompt = false;
    QList<QTableWidgetItem *> m_items; // the upper items, as getTopListItems(false) answered
    // The model of the table the items are in, watched for any change of its rows or items:
    // until it announces one, the items are those of m_items, and the base's list of them
    // need not be read again.
    const QAbstractItemModel *m_watched = nullptr;
    std::vector<QMetaObject::Connection> m_watches;
    bool m_itemsChanged = true;
    std::vector<UpperRow> m_rows;     // the rows of the dialog's class that carry a record
    std::vector<qint32> m_entryOfRow; // by table row, where rows and entries differ
    QByteArray m_labels;
    QVector<QString> m_groupNames;
    // first entry of each name, by the name's hash, so that a probe reads a record only where
    // the hashes agree; and the next entry of the same name
    OpenIndex m_nameIndex;
    std::vector<qint32> m_nextSameName;
    // each entry's name hash, taken when first asked for
    std::vector<quint32> m_nameHashes;
    // the entries whose names are among m_marksFor, the chosen names of the last filter pass
    std::vector<char> m_chosenMarks;
    QVector<QByteArray> m_marksFor;
    bool m_marksValid = false;
    // the entry of each record, and the entry found last
    RecordIndex m_recordIndex;
    qint32 m_lastFound = -1;

    enum Pending {
        NoPending,
        PendingFirstVisible,
        PendingItem
    };
    bool m_batch = false;
    Pending m_pending = NoPending; // the current row a batch sets at its end
    QTableWidgetItem *m_pendingItem = nullptr;

    ShowRule m_rule;
    bool m_ruleValid = false;
    // what the last filter pass showed the rows by, while the shown bits still follow it: a
    // pass whose text only adds to a plain text of that pass, all else alike, can show no row
    // that pass hid
    struct Pass
    {
        bool valid = false;
        int mask = 0;
        QString group;
        bool byPrompt = false;
        QString plainText; // the text, where plain
        bool plain = false;
        QVector<QByteArray> chosenNames;
    } m_pass;
    QString m_searchText;
    std::unique_ptr<WildcardSearch> m_search;
};

} // namespace AttributeLists
} // namespace OrvQt
