// The bytes of a saved state are described in docs/state-format.md.

#include "dialogstate.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/catalogue/recordindex.h>
#include <orv/dialogs/attributelists.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>
#include <orv/items/filtercondition.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDataStream>
#include <QIODevice>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

namespace OrvQt {
namespace DialogState {

namespace {

constexpr quint32 Magic = 0x4F525653;
constexpr quint16 Version = 1;
constexpr int MaxConditionText = FilterCondition::TextWidth - 1;
// name length, type, flag: the least a row takes
constexpr qint64 MinRowBytes = 4 + 4 + 1;

enum Kind : quint8 {
    FilterDialog = 1,
    FeatureDialog = 2
};

// One chosen row as the state holds it.
struct Row
{
    QByteArray name;
    qint32 type = 0;
    bool present = false;  // condition set, or a value
    bool truth = false;    // feature Boolean
    bool isDouble = false; // feature Float held as double
    QByteArray text;       // Text value, or Option label
    qint32 index = -1;     // filter Option
    qint32 low = 0;        // filter Integer bounds, feature Integer value
    qint32 high = 0;
    double lowFloat = 0.0; // filter Float bounds, feature Float value
    double highFloat = 0.0;
};

struct State
{
    quint32 entityMask = 0;
    QString group;
    QString filterText;
    QVector<Row> rows;
};

void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void writeText(QDataStream &out, const QByteArray &bytes)
{
    out << quint32(bytes.size());
    out.writeRawData(bytes.constData(), bytes.size());
}

// Reads every field through checks of its own: nothing is read past the end, no count is
// trusted beyond the bytes that remain. Numbers are read as the writer's stream puts them,
// big-endian, doubles as 8-byte IEEE; a text refers to the state's bytes rather than copying
// them, so the bytes must outlive what is read.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) { }

    template<typename T>
    bool read(T &value)
    {
        static_assert(std::is_integral<T>::value || std::is_same<T, double>::value,
                      "a state holds integers and doubles");
        if (remaining() < qint64(sizeof(T)))
            return false;
        value = load<T>(m_bytes.constData() + m_position);
        m_position += qint64(sizeof(T));
        return true;
    }

    bool readFlag(bool &flag)
    {
        quint8 byte = 0;
        if (!read(byte) || byte > 1)
            return false;
        flag = byte == 1;
        return true;
    }

    bool readText(QByteArray &text, qint64 maxBytes)
    {
        quint32 size = 0;
        if (!read(size) || qint64(size) > maxBytes || qint64(size) > remaining())
            return false;
        text = QByteArray::fromRawData(m_bytes.constData() + m_position, int(size));
        m_position += qint64(size);
        return true;
    }

    qint64 remaining() const { return qint64(m_bytes.size()) - m_position; }

private:
    template<typename T>
    static typename std::enable_if<std::is_integral<T>::value, T>::type load(const char *bytes)
    {
        return qFromBigEndian<T>(bytes);
    }
    template<typename T>
    static typename std::enable_if<std::is_same<T, double>::value, T>::type load(const char *bytes)
    {
        const quint64 bits = qFromBigEndian<quint64>(bytes);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const QByteArray &m_bytes;
    qint64 m_position = 0;
};

bool readFilterPayload(Reader &in, Row &row)
{
    switch (row.type) {
    case Text:
        return in.readText(row.text, MaxConditionText) && !row.text.contains('\0');
    case Option:
        return in.read(row.index) && in.readText(row.text, in.remaining());
    case Integer:
        return in.read(row.low) && in.read(row.high);
    case Float:
        return in.read(row.lowFloat) && in.read(row.highFloat);
    default:
        return true;
    }
}

bool readFeaturePayload(Reader &in, Row &row)
{
    switch (row.type) {
    case Boolean:
        return in.readFlag(row.truth);
    case Text:
    case Option:
        return in.readText(row.text, in.remaining());
    case Integer:
        return in.read(row.low);
    case Float:
        return in.readFlag(row.isDouble) && in.read(row.lowFloat);
    default:
        return true;
    }
}

bool parse(const QByteArray &bytes, quint8 kind, State &state)
{
    Reader in(bytes);
    quint32 magic = 0;
    quint16 version = 0;
    quint8 stateKind = 0;
    if (!in.read(magic) || magic != Magic || !in.read(version) || version < 1 || version > Version
        || !in.read(stateKind) || stateKind != kind)
        return false;

    QByteArray group;
    QByteArray filterText;
    quint32 count = 0;
    if (!in.read(state.entityMask) || !in.readText(group, in.remaining())
        || !in.readText(filterText, in.remaining()) || !in.read(count)
        || qint64(count) > in.remaining() / MinRowBytes)
        return false;
    state.group = QString::fromUtf8(group);
    state.filterText = QString::fromUtf8(filterText);

    state.rows.resize(int(count));
    for (Row &row : state.rows) {
        if (!in.readText(row.name, AttributeDefinition::NameWidth) || !in.read(row.type)
            || !in.readFlag(row.present))
            return false;
        if (!row.present)
            continue;
        const bool payload =
            kind == FilterDialog ? readFilterPayload(in, row) : readFeaturePayload(in, row);
        if (!payload)
            return false;
    }
    return in.remaining() == 0;
}

QByteArray nameBytes(const AttributeDefinition &record)
{
    return QByteArray(record.name, fieldLength(record.name, AttributeDefinition::NameWidth));
}

void writeFilterRow(QDataStream &out, const AttributeDefinition &record, const QVariant &value)
{
    const FilterCondition *condition = AttrFilterLWI::conditionOf(value);
    const bool set = condition && condition->isSet != 0;
    out << quint8(set ? 1 : 0);
    if (!set)
        return;
    switch (record.type) {
    case Text:
        writeText(
            out,
            QByteArray(condition->textValue, fieldLength(condition->textValue, MaxConditionText)));
        break;
    case Option:
        out << qint32(condition->optionIndex);
        writeText(out, optionLabel(record, condition->optionIndex).toUtf8());
        break;
    case Integer:
        out << qint32(condition->intRange.lowInt) << qint32(condition->intRange.highInt);
        break;
    case Float:
        out << condition->floatRange.lowFloat << condition->floatRange.highFloat;
        break;
    default:
        break;
    }
}

void writeFeatureRow(QDataStream &out, const AttributeDefinition &record, const QVariant &value)
{
    const bool known = record.type >= Boolean && record.type <= Float;
    const bool present = known && !FeatureAttrLWI::hasNoValue(value);
    out << quint8(present ? 1 : 0);
    if (!present)
        return;
    switch (record.type) {
    case Boolean:
        out << quint8(value.toBool() ? 1 : 0);
        break;
    case Text:
    case Option:
        writeText(out, value.toString().toUtf8());
        break;
    case Integer:
        out << qint32(value.toInt());
        break;
    case Float:
        out << quint8(value.userType() == QMetaType::Float ? 0 : 1) << value.toDouble();
        break;
    default:
        break;
    }
}

// The option index a stored choice stands for now: its index while the label there is the
// same, else the first option of that label; -1 when there is none.
int optionIndexOf(const AttributeDefinition &record, const Row &row)
{
    const QString label = QString::fromUtf8(row.text);
    if (hasOption(record, row.index) && optionLabel(record, row.index) == label)
        return row.index;
    for (int i = 0; i < record.option.optionCount; ++i) {
        if (hasOption(record, i) && optionLabel(record, i) == label)
            return i;
    }
    return -1;
}

void applyFilterRow(AttrFilterLWI &item, const AttributeDefinition &record, const Row &row)
{
    FilterCondition *condition = AttrFilterLWI::conditionOf(item.attrValue());
    if (!condition)
        return;
    resetCondition(*condition, record);
    if (!row.present)
        return;
    condition->isSet = 1;
    switch (record.type) {
    case Text:
        std::memcpy(condition->textValue, row.text.constData(), size_t(row.text.size()));
        break;
    case Option:
        condition->optionIndex = optionIndexOf(record, row);
        if (condition->optionIndex < 0)
            condition->isSet = 0;
        break;
    case Integer:
        condition->intRange.lowInt = row.low;
        condition->intRange.highInt = row.high;
        break;
    case Float:
        condition->floatRange.lowFloat = row.lowFloat;
        condition->floatRange.highFloat = row.highFloat;
        break;
    default:
        break;
    }
}

QVariant featureValue(const AttributeDefinition &record, const Row &row)
{
    if (!row.present)
        return record.type == Text ? QVariant(QString()) : QVariant();
    switch (record.type) {
    case Boolean:
        return QVariant(row.truth);
    case Text:
        // an empty text is a value, unlike the null text of a missing default
        return QVariant(row.text.isEmpty() ? emptyText() : QString::fromUtf8(row.text));
    case Option: {
        const int index = optionIndexOf(record, row);
        return index < 0 ? QVariant() : QVariant(optionLabel(record, index));
    }
    case Integer:
        return QVariant(int(row.low));
    case Float:
        return row.isDouble ? QVariant(row.lowFloat) : QVariant(float(row.lowFloat));
    default:
        return QVariant();
    }
}

// The base's widgets that a restore works through, found from what the library itself handed
// the base: the tables by the row items they hold and by the delegate, the entity list by its
// entries, the group list by the "All Groups" that leads it, and the filter field by the text
// the base reports. The upper table is found again after each fill.
struct Widgets
{
    QComboBox *entities = nullptr;
    QComboBox *groups = nullptr; // null while the base offers no group list
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr; // null while the upper table is empty
    QTableWidget *chosen = nullptr;

    Widgets(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
        : entities(entityList(dialog, kind)),
          groups(groupList(dialog, kind, entities)),
          filterText(filterField(dialog)),
          top(topTable(dialog)),
          chosen(chosenTable(dialog, top))
    {
    }

    bool complete() const { return entities && filterText && chosen; }

    static QTableWidget *tableOf(const QList<QTableWidgetItem *> &items)
    {
        for (const QTableWidgetItem *item : items) {
            if (item && item->tableWidget())
                return item->tableWidget();
        }
        return nullptr;
    }

    static QTableWidget *topTable(AttributesSelectionDialog &dialog)
    {
        return tableOf(dialog.getTopListItems(false));
    }

private:
    // Of the controls that all show `shown`, the one whose text the base reports through
    // `read`: when there are several, each shows another text for a moment, its signals
    // blocked, and shows `shown` again.
    template<typename Control, typename Show, typename Read>
    static Control *reported(const QList<Control *> &controls, const QString &shown, Show show,
                             Read read)
    {
        if (controls.size() <= 1)
            return controls.value(0);
        const QString probe = shown + QStringLiteral("\x01probe");
        for (Control *control : controls) {
            const QSignalBlocker quiet(control);
            show(control, probe);
            const bool reports = read() == probe;
            show(control, shown);
            if (reports)
                return control;
        }
        return nullptr;
    }

    // An editor open in a table is no control of the window.
    static bool isControl(const QWidget *widget)
    {
        for (const QWidget *parent = widget->parentWidget(); parent;
             parent = parent->parentWidget()) {
            if (qobject_cast<const QAbstractItemView *>(parent))
                return false;
        }
        return true;
    }

    static QComboBox *entityList(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
    {
        const QList<QComboBox *> lists = dialog.findChildren<QComboBox *>();
        for (QComboBox *list : lists) {
            if (!isControl(list) || list->count() != kind.entityCount)
                continue;
            bool same = true;
            for (int i = 0; same && i < kind.entityCount; ++i)
                same = list->itemData(i).toUInt() == kind.entities[i].mask.toUInt();
            if (same)
                return list;
        }
        return nullptr;
    }

    static QComboBox *groupList(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
                                const QComboBox *entities)
    {
        const QString allGroups = messageText(kind.allGroupsForGroups);
        const QString selected = dialog.getSelectedGroupName();
        QList<QComboBox *> found;
        const QList<QComboBox *> lists = dialog.findChildren<QComboBox *>();
        for (QComboBox *list : lists) {
            if (list != entities && isControl(list) && list->count() > 0
                && list->itemText(0) == allGroups && list->currentText() == selected)
                found.append(list);
        }
        return reported(
            found, selected,
            [](QComboBox *list, const QString &text) {
                list->setItemText(list->currentIndex(), text);
            },
            [&dialog] { return dialog.getSelectedGroupName(); });
    }

    static QLineEdit *filterField(AttributesSelectionDialog &dialog)
    {
        // a combo box's or a spin box's own line edit is none
        QList<QLineEdit *> fields;
        const QString text = dialog.getUserFilterText();
        const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
        for (QLineEdit *edit : edits) {
            if (isControl(edit) && !qobject_cast<QComboBox *>(edit->parentWidget())
                && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) && edit->text() == text)
                fields.append(edit);
        }
        return reported(
            fields, text, [](QLineEdit *field, const QString &shown) { field->setText(shown); },
            [&dialog] { return dialog.getUserFilterText(); });
    }

    // The table of the chosen rows, or else the one that shows the dialog's delegate, or else
    // the one other than the upper table.
    static QTableWidget *chosenTable(AttributesSelectionDialog &dialog, const QTableWidget *top)
    {
        if (QTableWidget *table = tableOf(dialog.getChosenList()))
            return table;
        const auto *delegate =
            dialog.findChild<AttrItemDelegate *>(QString(), Qt::FindDirectChildrenOnly);
        QList<QTableWidget *> others;
        const QList<QTableWidget *> tables = dialog.findChildren<QTableWidget *>();
        for (QTableWidget *table : tables) {
            if (table == top || !isControl(table))
                continue;
            others.append(table);
            bool shows = delegate && table->itemDelegate() == delegate;
            for (int column = 0; !shows && delegate && column < table->columnCount(); ++column)
                shows = table->itemDelegateForColumn(column) == delegate;
            if (shows)
                return table;
        }
        return others.size() == 1 ? others.first() : nullptr;
    }
};

int entityIndex(const QComboBox &entities, quint32 mask)
{
    for (int i = 0; i < entities.count(); ++i) {
        if (entities.itemData(i).toUInt() == mask)
            return i;
    }
    return -1;
}

// Empties the chosen table and refills the upper table with the widest selection, so that
// every attribute of the catalogue is on offer. The contract gives no member that removes
// chosen rows from code: the rows go as the base's Remove takes them, each chosen item handed
// to removeButtonClickedCB first.
void startOver(AttributesSelectionDialog &dialog, const AttributeListKind &kind, Widgets &widgets)
{
    if (widgets.chosen->rowCount() > 0) {
        const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
        for (QTableWidgetItem *item : chosen)
            dialog.removeButtonClickedCB(item);
        widgets.chosen->setRowCount(0);
    }
    const int all = entityIndex(*widgets.entities, AllEntities);
    if (all >= 0)
        widgets.entities->setCurrentIndex(all);
    if (widgets.groups)
        widgets.groups->setCurrentIndex(0); // "All Groups" leads the list
    widgets.filterText->clear();
    AttributeLists::offerEveryAttribute(dialog, kind);
    widgets.top = Widgets::topTable(dialog);
}

// The record of a row item of the dialog's class, read from the item itself rather than
// through its data(), or null.
const AttributeDefinition *recordOfRow(const AttributeListKind &kind, QTableWidgetItem *item)
{
    if (!kind.isRowItem(item))
        return nullptr;
    return KastAttrLWI::recordOf(static_cast<KastAttrLWI *>(item)->kastAttribute());
}

// Puts a clone of `item` into every column of `row` where the upper row of `item` has a cell,
// as the base lays out the rows it copies.
void setChosenCells(const Widgets &widgets, int row, const QTableWidgetItem *item)
{
    const int upperRow = item->row();
    for (int column = 0; column < widgets.chosen->columnCount(); ++column) {
        if (!widgets.top || widgets.top->item(upperRow, column))
            widgets.chosen->setItem(row, column, item->clone());
    }
}

// Appends `count` rows to the chosen table in one batch: inserted together, row i (from 0)
// filled by `fill(tableRow, i)` with the model's signals blocked, then `after(i)` with them
// on, and the rows announced as changed once at the end.
template<typename Fill, typename After>
void appendChosenRows(QTableWidget &chosen, int count, Fill fill, After after)
{
    if (count <= 0)
        return;
    const bool sorting = chosen.isSortingEnabled();
    chosen.setSortingEnabled(false);
    const int first = chosen.rowCount();
    chosen.setRowCount(first + count);
    QAbstractItemModel *model = chosen.model();
    for (int i = 0; i < count; ++i) {
        {
            const QSignalBlocker quiet(model);
            fill(first + i, i);
        }
        after(i);
    }
    const int last = qMin(first + count, chosen.rowCount()) - 1; // `after` may take rows away
    if (last >= first)
        emit model->dataChanged(model->index(first, 0),
                                model->index(last, chosen.columnCount() - 1));
    chosen.setSortingEnabled(sorting);
}

// Adds the upper rows of `items`. The contract gives no member that adds a chosen row from
// code: each row joins the chosen table as the base's Add puts it there, a clone of the upper
// item, and then addButtonClickedCB gets the upper item. As an Add of a selection, the rows
// are inserted together and their cells announced as changed once.
void addRows(AttributesSelectionDialog &dialog, const Widgets &widgets,
             const QVector<QTableWidgetItem *> &items)
{
    appendChosenRows(
        *widgets.chosen, items.size(),
        [&](int row, int i) { setChosenCells(widgets, row, items.at(i)); },
        [&](int i) { dialog.addButtonClickedCB(items.at(i)); });
}

// Appends a chosen row for each cell, clones of it in every column, without the add handler:
// further copies of rows already chosen.
void appendCopies(const Widgets &widgets, const QList<QTableWidgetItem *> &cells)
{
    QTableWidget &chosen = *widgets.chosen;
    appendChosenRows(
        chosen, cells.size(),
        [&](int row, int i) {
            for (int column = 0; column < chosen.columnCount(); ++column)
                chosen.setItem(row, column, cells.at(i)->clone());
        },
        [](int) {});
}

// Puts the chosen rows in the order of `order`, the state's row of each (distinct, or INT_MAX
// for a row the state did not ask for, which goes last as it stands): one pass, however many
// rows.
void sortChosenRows(QTableWidget &chosen, const QVector<int> &order, int stateRows)
{
    const int columns = chosen.columnCount();
    QVector<int> chosenRowOf(stateRows, -1);
    QVector<int> rows;
    rows.reserve(order.size());
    for (int row = 0; row < order.size(); ++row) {
        if (order.at(row) == INT_MAX)
            rows.append(row);
        else
            chosenRowOf[order.at(row)] = row;
    }
    QVector<int> sorted;
    sorted.reserve(order.size());
    for (int row : qAsConst(chosenRowOf)) {
        if (row >= 0)
            sorted.append(row);
    }
    sorted += rows;
    QAbstractItemModel *model = chosen.model();
    {
        // the moves are announced as one change below, as the base's removal of rows does
        const QSignalBlocker quiet(model);
        QVector<QTableWidgetItem *> cells;
        cells.reserve(order.size() * columns);
        for (int row = 0; row < order.size(); ++row) {
            for (int column = 0; column < columns; ++column)
                cells.append(chosen.takeItem(row, column));
        }
        for (int row = 0; row < sorted.size(); ++row) {
            for (int column = 0; column < columns; ++column) {
                if (QTableWidgetItem *cell = cells.at(sorted.at(row) * columns + column))
                    chosen.setItem(row, column, cell); // the table owns the cell again
            }
        }
    }
    if (!sorted.isEmpty())
        emit model->dataChanged(model->index(0, 0), model->index(sorted.size() - 1, columns - 1));
}

} // namespace

QByteArray save(const AttributesSelectionDialog &constDialog, const AttributeListKind &kind)
{
    // the base's getters are not const, though reading them changes nothing
    auto &dialog = const_cast<AttributesSelectionDialog &>(constDialog);
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    prepare(out);
    out << Magic << Version << quint8(kind.stateKind);
    out << quint32(dialog.getSelectedEntityMask());
    writeText(out, dialog.getSelectedGroupName().toUtf8());
    writeText(out, dialog.getUserFilterText().toUtf8());

    QVector<const KastAttrLWI *> rows;
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (kind.isRowItem(item) && KastAttrLWI::recordOf(item->data(AttrDefinitionRole)))
            rows.append(static_cast<const KastAttrLWI *>(item));
    }
    out << quint32(rows.size());
    for (const KastAttrLWI *row : rows) {
        const AttributeDefinition &record = *KastAttrLWI::recordOf(row->kastAttribute());
        writeText(out, nameBytes(record));
        out << qint32(record.type);
        if (kind.stateKind == FilterDialog)
            writeFilterRow(out, record, row->attrValue());
        else
            writeFeatureRow(out, record, row->attrValue());
    }
    return state;
}

bool restore(AttributesSelectionDialog &dialog, const AttributeListKind &kind,
             const QByteArray &bytes, int *skipped)
{
    if (skipped)
        *skipped = 0;
    State state;
    Widgets widgets(dialog, kind);
    if (!widgets.complete() || !parse(bytes, kind.stateKind, state)) {
        qCDebug(lcOrvQt,
                "restoreState: a state of %d bytes refused, unreadable or of another "
                "dialog or format; nothing changed",
                int(bytes.size()));
        return false;
    }

    startOver(dialog, kind, widgets);

    // The first row of each attribute is added as the base's Add adds it, so that the dialog's
    // add handling runs for each attribute. Its further rows (the filter dialog may hold an
    // attribute several times) are copies of the added row, appended together.
    const int rowCount = state.rows.size();
    // the upper row each state row asks for, and its record; null where it is not restored
    std::vector<QTableWidgetItem *> offered(size_t(rowCount), nullptr);
    std::vector<const AttributeDefinition *> records(size_t(rowCount), nullptr);
    int notRestored = 0;
    for (int i = 0; i < rowCount; ++i) {
        const Row &row = state.rows.at(i);
        // the first upper row of a name is the one offered
        QTableWidgetItem *item = AttributeLists::upperRowNamed(dialog, row.name);
        const AttributeDefinition *record = recordOfRow(kind, item);
        if (!record || record->type != row.type || !widgets.top) {
            ++notRestored;
            continue;
        }
        offered[size_t(i)] = item;
        records[size_t(i)] = record;
    }
    // each attribute's rows, by its first row in the state: how many (0 once the attribute is
    // chosen), and each further row after the one before, without a list of its own
    const auto recordAt = [&records](size_t i) { return records[i]; };
    RecordIndex firstRows;
    firstRows.build(records.size(), recordAt);
    std::vector<int> rowsOf(size_t(rowCount), 0);
    std::vector<int> nextRow(size_t(rowCount), -1);
    std::vector<int> lastRow(size_t(rowCount), -1);
    QVector<QTableWidgetItem *> firsts;
    for (int i = 0; i < rowCount; ++i) {
        if (!records[size_t(i)])
            continue;
        const int first = firstRows.find(records[size_t(i)], recordAt);
        if (first == i) {
            // a hidden upper row is not on offer to the add path
            if (!widgets.top->isRowHidden(offered[size_t(i)]->row()))
                firsts.append(offered[size_t(i)]);
        } else {
            nextRow[size_t(lastRow[size_t(first)])] = i;
        }
        lastRow[size_t(first)] = i;
        ++rowsOf[size_t(first)];
    }

    const int before = widgets.chosen->rowCount();
    addRows(dialog, widgets, firsts);
    const int added = widgets.chosen->rowCount();

    // the state's row of each chosen row from `before` on, the added rows' and then the copies'
    QVector<int> order;
    order.reserve(added - before);
    QList<QTableWidgetItem *> copied; // a cell of the chosen row each copy repeats
    QVector<int> copyOrder;
    for (int chosenRow = before; chosenRow < added; ++chosenRow) {
        // every cell of a chosen row is a copy of the upper row's item
        QTableWidgetItem *cell = widgets.chosen->item(chosenRow, 0);
        const int first = firstRows.find(recordOfRow(kind, cell), recordAt);
        const int rows = first >= 0 ? rowsOf[size_t(first)] : 0;
        if (rows == 0) {
            order.append(INT_MAX); // not asked for
            continue;
        }
        rowsOf[size_t(first)] = 0;
        order.append(first);
        // where the add path hid the upper row, the dialog holds the attribute once
        if (widgets.top->isRowHidden(offered[size_t(first)]->row())) {
            notRestored += rows - 1;
            continue;
        }
        for (int i = nextRow[size_t(first)]; i >= 0; i = nextRow[size_t(i)]) {
            copied.append(cell);
            copyOrder.append(i);
        }
    }
    // the rows of attributes that were not chosen
    for (const int rows : rowsOf)
        notRestored += rows;
    appendCopies(widgets, copied);
    order += copyOrder;

    for (int i = 0; i < order.size(); ++i) {
        if (order.at(i) == INT_MAX)
            continue;
        const Row &row = state.rows.at(order.at(i));
        // both cells of the row are row items; each carries the condition or value
        for (int column = 0; column < widgets.chosen->columnCount(); ++column) {
            QTableWidgetItem *cell = widgets.chosen->item(before + i, column);
            const AttributeDefinition *record = recordOfRow(kind, cell);
            if (!record)
                continue;
            if (kind.stateKind == FilterDialog)
                applyFilterRow(*static_cast<AttrFilterLWI *>(cell), *record, row);
            else
                static_cast<FeatureAttrLWI *>(cell)->setAttrValue(featureValue(*record, row));
        }
    }
    // rows added in the state's order, as a saved state lists them, stay where they are
    if (order.size() == widgets.chosen->rowCount() && !std::is_sorted(order.cbegin(), order.cend()))
        sortChosenRows(*widgets.chosen, order, state.rows.size());
    widgets.chosen->clearSelection();
    widgets.chosen->viewport()->update();

    // the selection last: the base filters the upper table on each change
    const int entity = entityIndex(*widgets.entities, state.entityMask);
    if (entity >= 0)
        widgets.entities->setCurrentIndex(entity);
    const int group = widgets.groups
        ? widgets.groups->findText(state.group, Qt::MatchExactly | Qt::MatchCaseSensitive)
        : -1;
    if (group >= 0)
        widgets.groups->setCurrentIndex(group);
    widgets.filterText->setText(state.filterText);

    if (notRestored > 0)
        qCDebug(lcOrvQt,
                "restoreState: %d rows left out, their attribute gone or of another "
                "type",
                notRestored);
    if (skipped)
        *skipped = notRestored;
    return true;
}

} // namespace DialogState
} // namespace OrvQt
