#include "attributelists.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/catalogueiteration.h>
#include <orv/catalogue/hostservices.h>
#include <orv/dialogs/wildcardsearch.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/items/kastattrlwi.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>
#include <host/pim_lowlevel.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <memory>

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

bool sharesEntity(const AttributeDefinition &record, int selectedMask)
{
    return (static_cast<quint32>(record.entityMask) & static_cast<quint32>(selectedMask)) != 0;
}

// Whether the label field (the prompt when by-prompt, else the name) contains a match,
// searched in the field's bytes without decoding it first.
bool labelMatches(const WildcardSearch &search, const AttributeDefinition &record, bool byPrompt)
{
    const char *field = byPrompt ? record.prompt : record.name;
    const int width = byPrompt ? AttributeDefinition::PromptWidth : AttributeDefinition::NameWidth;
    return search.matchesUtf8(field, fieldLength(field, width));
}

// text == fieldText(field, width), without decoding an ASCII field.
bool fieldEquals(const QString &text, const char *field, int width)
{
    const int length = fieldLength(field, width);
    if (!isAscii(field, length))
        return text == fieldText(field, width);
    return text == QLatin1String(field, length);
}

// The chosen attributes' names. A record whose name field is ASCII is looked up by its bytes,
// among the ASCII names only: no other name decodes to an ASCII text.
class ChosenNames
{
public:
    bool isEmpty() const { return m_names.isEmpty(); }

    void insert(const QString &name)
    {
        m_names.insert(name);
        if (isAscii(name))
            m_asciiNames.insert(name.toLatin1());
    }

    // chosenNames.contains(recordName(record))
    bool contains(const AttributeDefinition &record) const
    {
        const int length = fieldLength(record.name, AttributeDefinition::NameWidth);
        if (!isAscii(record.name, length))
            return m_names.contains(recordName(record));
        return m_asciiNames.contains(QByteArray::fromRawData(record.name, length));
    }

private:
    QSet<QString> m_names;
    QSet<QByteArray> m_asciiNames;
};

// The upper row items by their AttrNameRole text, the first row of each name, as the base's
// findItemByAttrName answers; kept by the dialog as its child. Each fill builds it, since the
// base may search the whole upper table at every findItemByAttrName. A change of the upper
// table's rows or items empties it, and the next lookup builds it again.
class TopRowIndex : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TopRowIndex)

public:
    static TopRowIndex &of(QObject &dialog)
    {
        auto *kept = dialog.findChild<TopRowIndex *>(QString(), Qt::FindDirectChildrenOnly);
        return kept ? *kept : *new TopRowIndex(&dialog);
    }

    void build(AttributesSelectionDialog &dialog)
    {
        m_items.clear();
        const QList<QTableWidgetItem *> items = dialog.getTopListItems(false);
        m_items.reserve(items.size());
        QAbstractItemModel *model = nullptr;
        for (QTableWidgetItem *item : items) {
            if (!item)
                continue;
            if (!model && item->tableWidget())
                model = item->tableWidget()->model();
            const QString name = item->data(AttrNameRole).toString();
            if (!m_items.contains(name))
                m_items.insert(name, item);
        }
        watch(model);
        // without a table to watch, the index cannot tell when it goes stale
        m_built = model != nullptr;
    }

    QTableWidgetItem *find(AttributesSelectionDialog &dialog, const QString &name)
    {
        if (!m_built)
            build(dialog);
        return m_items.value(name, nullptr);
    }

private:
    explicit TopRowIndex(QObject *dialog) : QObject(dialog) {}

    void watch(QAbstractItemModel *model)
    {
        if (model == m_model)
            return;
        if (m_model)
            m_model->disconnect(this);
        m_model = model;
        if (!model)
            return;
        connect(model, &QAbstractItemModel::rowsInserted, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &TopRowIndex::forget);
        connect(model, &QAbstractItemModel::dataChanged, this, &TopRowIndex::forget);
    }

    void forget()
    {
        m_items.clear();
        m_built = false;
    }

    QHash<QString, QTableWidgetItem *> m_items; // the base's items, not owned
    QPointer<QAbstractItemModel> m_model;
    bool m_built = false;
};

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
    // need neither decoding nor a search of the list
    QSet<QByteArray> seenFields;
    CatalogueIteration iteration(kind.groupsMask);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt, "group list: the catalogue iteration of entity %d failed; the list "
                    "keeps what it had", dialog.getEntityDID());
            if (!listed)
                dialog.fillGroupsList(QStringList(groups.first()));
            return true;
        }
        if (step == CatalogueIteration::Complete)
            break;
        const AttributeDefinition &record = *iteration.record();
        const int length = fieldLength(record.group, AttributeDefinition::GroupWidth);
        if (seenFields.contains(QByteArray::fromRawData(record.group, length)))
            continue;
        seenFields.insert(QByteArray(record.group, length));
        const QString group = recordGroup(record);
        if (!groups.contains(group))
            groups.append(group);
    }
    dialog.fillGroupsList(groups);
    return true;
}

void fillAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    if (dialog.getEntityDID() < 0)
        return;

    bool byPrompt = false;
    if (!readSwitch(ByPromptKey, &byPrompt)) {
        pim__log_status_check(SourceFile, __LINE__);
        qCDebug(lcOrvQt, "attribute list: the switch %s could not be read; the list is left as it "
                "was", ByPromptKey);
        return;
    }
    bool showObsolete = false;
    if (!readSwitch(ShowObsoleteKey, &showObsolete)) {
        pim__log_status_check(SourceFile, __LINE__);
        qCDebug(lcOrvQt, "attribute list: the switch %s could not be read; the list is left as it "
                "was", ShowObsoleteKey);
        return;
    }

    const int selectedMask = dialog.getSelectedEntityMask();
    const QString selectedGroup = dialog.getSelectedGroupName();
    const bool groupFilter = selectedGroup != messageText(kind.allGroupsForFill);
    // compared with the record's UTF-8 group, so in UTF-8 whatever the code page
    const QByteArray groupBytes = selectedGroup.toUtf8();
    const QByteArray pattern = matchPattern(dialog.getUserFilterText());
    const int units = dialog.displayUnits();

    QList<QTableWidgetItem *> rows;
    CatalogueIteration iteration(AllEntities);
    for (;;) {
        const CatalogueIteration::Step step = iteration.next(dialog.getEntityDID());
        if (step == CatalogueIteration::Failed) {
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt, "attribute list: the catalogue iteration of entity %d failed; the "
                    "list is left as it was", dialog.getEntityDID());
            qDeleteAll(rows);
            return;
        }
        if (step == CatalogueIteration::Complete)
            break;

        const AttributeDefinition &record = *iteration.record();
        if (!sharesEntity(record, selectedMask))
            continue;
        QByteArray groupCopy;
        const char *group = terminatedField(record.group, AttributeDefinition::GroupWidth, groupCopy);
        if (groupFilter && pim__str_cmp_nc(group, groupBytes.constData()) != 0)
            continue;
        if (!showObsolete && pim__str_cmp_nc(group, "Obsolete") == 0)
            continue;
        QByteArray nameCopy;
        const char *name = terminatedField(record.name, AttributeDefinition::NameWidth, nameCopy);
        const char *candidate = name;
        QByteArray promptCopy;
        if (byPrompt) {
            const char *prompt =
                terminatedField(record.prompt, AttributeDefinition::PromptWidth, promptCopy);
            candidate = pim__nls_nlsa_get_att_prompt(name, prompt);
        }
        if ((pim__str_cmp_reg(candidate, pattern.constData()) & 0xFF) == 0)
            continue;

        KastAttrLWI *row = kind.createItem();
        row->setDisplayPrompt(byPrompt);
        row->setDisplayUnits(units);
        row->setKastAttribute(
            QVariant::fromValue<void *>(const_cast<AttributeDefinition *>(&record)));
        rows.append(row);
    }

    dialog.fillAttributeList(rows); // the base keeps copies
    qDeleteAll(rows);
    TopRowIndex::of(dialog).build(dialog);
    // the new rows all show: the filter hides what the dialog hides, chosen attributes among them
    filterAttributeList(dialog, kind);
}

namespace {

// The search for a dialog's filter text ("*text*"), compiled once per text and kept by the
// dialog, as its child, until the text changes: removing many chosen rows asks for the same
// one for every row.
class FilterSearch : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(FilterSearch)

public:
    static const WildcardSearch &of(QObject &dialog, const QString &text)
    {
        auto *kept = dialog.findChild<FilterSearch *>(QString(), Qt::FindDirectChildrenOnly);
        if (!kept)
            kept = new FilterSearch(&dialog);
        if (!kept->m_search || text != kept->m_text) {
            kept->m_search.reset(new WildcardSearch(text));
            kept->m_text = text;
        }
        return *kept->m_search;
    }

private:
    explicit FilterSearch(QObject *dialog) : QObject(dialog) {}

    QString m_text;
    std::unique_ptr<WildcardSearch> m_search;
};

// The dialog's entity, group and filter text, read once: what decides whether an upper row is
// shown, the chosen attributes aside.
class SelectionRule
{
public:
    SelectionRule(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
        : m_selectedGroup(dialog.getSelectedGroupName()),
          m_selectedMask(dialog.getSelectedEntityMask())
    {
        if (!readSwitch(ByPromptKey, &m_byPrompt)) {
            pim__log_status_check(SourceFile, __LINE__);
            qCDebug(lcOrvQt, "filtering: the switch %s could not be read; the rows stay as they "
                    "were shown", ByPromptKey);
            return;
        }
        m_valid = true;
        const QString filterText = dialog.getUserFilterText();
        m_textFilter = !filterText.isEmpty();
        m_search = &FilterSearch::of(dialog, filterText);
        m_groupFilter = m_selectedGroup != messageText(kind.allGroupsForFilter);
    }

    // False when the by-prompt switch could not be read.
    bool isValid() const { return m_valid; }

    bool shows(const AttributeDefinition &record) const
    {
        if (!sharesEntity(record, m_selectedMask))
            return false;
        if (m_textFilter && !labelMatches(*m_search, record, m_byPrompt))
            return false;
        if (m_groupFilter
            && !fieldEquals(m_selectedGroup, record.group, AttributeDefinition::GroupWidth))
            return false;
        return true;
    }

private:
    QString m_selectedGroup;
    int m_selectedMask;
    bool m_byPrompt = false;
    bool m_valid = false;
    bool m_textFilter = false;
    bool m_groupFilter = false;
    const WildcardSearch *m_search = nullptr;
};

} // namespace

void filterAttributeList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    const QList<QTableWidgetItem *> topItems = dialog.getTopListItems(false);

    ChosenNames chosenNames;
    if (kind.hideChosen) {
        const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
        for (QTableWidgetItem *item : chosen) {
            if (kind.isRowItem(item))
                chosenNames.insert(item->data(AttrNameRole).toString());
        }
    }

    const SelectionRule rule(dialog, kind);
    if (!rule.isValid())
        return;

    for (QTableWidgetItem *item : topItems) {
        if (!kind.isRowItem(item))
            continue;
        const AttributeDefinition *record = KastAttrLWI::recordOf(item->data(AttrDefinitionRole));
        if (!record)
            continue;
        const bool visible = rule.shows(*record)
                             && (chosenNames.isEmpty() || !chosenNames.contains(*record));
        dialog.setTopViewRowsVisiblity(item->row(), visible);
    }
    dialog.setFirstVisibleItemAsCurrent();
}

void setDisplayUnits(AttributesSelectionDialog &dialog, const AttributeListKind &kind, int units)
{
    // an open editor is read in the units it shows before they change
    if (auto *delegate = dialog.findChild<AttrItemDelegate *>(QString(), Qt::FindDirectChildrenOnly))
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

QTableWidgetItem *topItemByName(AttributesSelectionDialog &dialog, const QString &name)
{
    return TopRowIndex::of(dialog).find(dialog, name);
}

bool selectionShows(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                    const AttributeDefinition &record)
{
    const SelectionRule rule(dialog, kind);
    // a rule that cannot be read hides nothing
    return !rule.isValid() || rule.shows(record);
}

} // namespace AttributeLists
} // namespace OrvQt

#include "attributelists.moc"
