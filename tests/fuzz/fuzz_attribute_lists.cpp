// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The upper table's fill and filter in both dialogs with random filter texts: wildcards,
// brackets, backslashes, very long texts and invalid UTF-8, typed into the window's filter
// field, with random entity, group, switches and display units. Run with libFuzzer's
// -timeout so that a text that makes either step hang counts as a failure. Each dialog's
// table is filled once with a standard selection; an input starts from it, and only an input
// that refills the table costs a fill of the next one. After each step the whole upper table
// is compared with a reference computed straight from the catalogue's records: the rows the
// last fill made, in catalogue order, and which of them the filter shows.

#include "fuzzsupport.h"

#include <orv/catalogue/utf8cut_p.h>
#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
#include <orv/items/kastattrlwi.h>

#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegExp>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace OrvQt;
using namespace FuzzSupport;

namespace {

const char ByPrompt[] = "edt_disp_attr_by_prompt";
const char ShowObsolete[] = "edt_show_obsolete_attrs";

// Names the matchers find hard: long runs of one letter, wildcard and regular-expression
// characters, letters outside ASCII, names filling their field, one name three times, and
// runs of plain names.
void buildCatalogue()
{
    const QStringList names = {
        QString(64, QLatin1Char('a')),
        QString(63, QLatin1Char('a')) + QLatin1Char('b'),
        QStringLiteral("a*b"),
        QStringLiteral("a?b"),
        QStringLiteral("[x]"),
        QStringLiteral("[^x]"),
        QStringLiteral("back\\slash"),
        QStringLiteral(".+()^$|{}"),
        QStringLiteral("%1 %2"),
        QStringLiteral("Größe"),
        QStringLiteral("GRÖSSE"),
        QStringLiteral("日本語の名前"),
        QStringLiteral("drill_size"),
        QStringLiteral("Drill_Size"),
        QString(64, QChar(0x00E9)),
        QStringLiteral("x"),
        QString(),
    };
    const QStringList groups = {QStringLiteral("G"),        QStringLiteral("Obsolete"),
                                QStringLiteral("obsolete"), QString(),
                                QStringLiteral("[G]"),      QString(65, QLatin1Char('g'))};
    const unsigned int masks[] = {AllEntities, FeatureEntity, JobEntity | LayerEntity, 0,
                                  NetEntity};
    int n = 0;
    for (const QString &name : names) {
        for (int type = Boolean; type <= Float; ++type) {
            Kast::AttributeSpec attribute;
            attribute.type = AttributeType(type);
            // names fill their field: the fill's pattern is cut where they end
            attribute.name = name.isEmpty() ? name : name.left(63) + QString::number(type);
            attribute.prompt = (n % 3 == 0) ? QString() : name + QStringLiteral(" prompt");
            attribute.group = groups.at(n % groups.size());
            attribute.entityMask = masks[n % (sizeof(masks) / sizeof(masks[0]))];
            attribute.options = QStringList{QStringLiteral("one"), QStringLiteral("two")};
            attribute.optionDefault = 1;
            attribute.minFloat = -1.0;
            attribute.maxFloat = 1.0;
            attribute.floatUnits = n % 5 - 1;
            Kast::addAttribute(attribute);
            ++n;
        }
    }

    addHostileRecords(n);

    // three attributes of one name, of three types and groups: the name index chains them
    const AttributeType sameNameTypes[] = {Text, Option, Float};
    const QStringList sameNameGroups = {QStringLiteral("G"), QStringLiteral("[G]"), QString()};
    for (int i = 0; i < 3; ++i) {
        Kast::AttributeSpec attribute;
        attribute.type = sameNameTypes[i];
        attribute.name = QStringLiteral("same");
        attribute.group = sameNameGroups.at(i);
        attribute.entityMask = AllEntities;
        attribute.options = QStringList{QStringLiteral("one"), QStringLiteral("two")};
        attribute.minFloat = -1.0;
        attribute.maxFloat = 1.0;
        Kast::addAttribute(attribute);
    }

    // runs of plain attributes that the fill's patterns "pow_a*", "pow_c*" and "pow_*" list
    // 16, 32 and 64 of: the upper table's indexes at their power-of-two sizes
    for (int i = 0; i < 64; ++i) {
        Kast::AttributeSpec attribute;
        attribute.type = Boolean;
        attribute.name = QStringLiteral("pow_%1_%2")
                             .arg(QLatin1Char(i < 16       ? 'a'
                                                  : i < 32 ? 'b'
                                                           : 'c'))
                             .arg(i, 2, 10, QLatin1Char('0'));
        attribute.group = QStringLiteral("G");
        attribute.entityMask = AllEntities;
        Kast::addAttribute(attribute);
    }
}

// What the last fill of a window's upper table read.
struct Fill
{
    unsigned int mask = AllEntities;
    QString group; // the selected group entry's text
    bool byPrompt = false;
    bool showObsolete = true;
    QString text;
};

struct Windows
{
    AttributesFilterDialog *filter = nullptr;
    FeatureAttributesDialog *feature = nullptr;
    bool refilled[2] = {true, true}; // the table differs from the standard one
    Fill fills[2];
};

Windows &windows()
{
    static Windows instance = [] {
        ensureApplication();
        buildCatalogue();
        Windows opened;
        opened.filter = new AttributesFilterDialog(0);
        opened.feature = new FeatureAttributesDialog(0);
        return opened;
    }();
    return instance;
}

// What the filter answers for a text too long for QRegExp (which backtracks on many stars):
// the same pattern read one character token at a time, each token's answer for a label
// character taken from QRegExp itself, joined by a walk over the sets of matched tokens.
// Texts with a backslash are left to the short texts' check. Not instrumented for coverage:
// the harness is not what is being explored.
class LongTextReference
{
public:
    explicit LongTextReference(const QString &text)
    {
        m_valid = QRegExp(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                          QRegExp::Wildcard)
                      .isValid();
        m_usable = !text.contains(QLatin1Char('\\'));
        if (m_valid && m_usable)
            tokenize(text);
    }

    bool usable() const { return m_usable || !m_valid; }

    __attribute__((no_sanitize("coverage"))) bool matches(const QString &label)
    {
        if (!m_valid || label.size() < m_characters)
            return false;
        const size_t count = m_tokens.size();
        m_states.assign(count + 1, 0);
        m_states[0] = 1;
        closeOverStars(m_states);
        for (const QChar c : label) {
            m_next.assign(count + 1, 0);
            for (size_t j = 0; j < count; ++j) {
                if (!m_states[j])
                    continue;
                if (m_tokens[j] == Star)
                    m_next[j] = 1;
                else if (accepts(m_tokens[j], c))
                    m_next[j + 1] = 1;
            }
            m_states.swap(m_next);
            closeOverStars(m_states);
        }
        return m_states[count] != 0;
    }

private:
    enum : int {
        Star = -2,
        AnyCharacter = -1
    }; // else the index of the token's text

    void tokenize(const QString &text)
    {
        append(Star, QString());
        for (int i = 0; i < text.size();) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
                append(c == QLatin1Char('*') ? Star : AnyCharacter, QString());
                ++i;
                continue;
            }
            if (c != QLatin1Char('[')) {
                append(0, QString(c));
                ++i;
                continue;
            }
            int end = i + 1;
            if (end < text.size() && text.at(end) == QLatin1Char('^'))
                ++end;
            if (end < text.size() && text.at(end) == QLatin1Char(']'))
                ++end;
            end = text.indexOf(QLatin1Char(']'), end);
            if (end < 0) { // an unclosed set joins the pattern's last '*': left to QRegExp
                m_usable = false;
                return;
            }
            append(0, text.mid(i, end + 1 - i));
            i = end + 1;
        }
        append(Star, QString());
    }

    void append(int kind, const QString &text)
    {
        if (kind == Star) {
            if (m_tokens.empty() || m_tokens.back() != Star) // "**" reads as "*"
                m_tokens.push_back(Star);
            return;
        }
        ++m_characters;
        if (kind == AnyCharacter) {
            m_tokens.push_back(AnyCharacter);
            return;
        }
        int index = m_texts.indexOf(text);
        if (index < 0) {
            index = m_texts.size();
            m_texts.append(text);
        }
        m_tokens.push_back(index);
    }

    __attribute__((no_sanitize("coverage"))) void closeOverStars(std::vector<char> &states) const
    {
        for (size_t j = 0; j < m_tokens.size(); ++j) {
            if (states[j] && m_tokens[j] == Star)
                states[j + 1] = 1;
        }
    }

    __attribute__((no_sanitize("coverage"))) bool accepts(int token, QChar c)
    {
        if (token == AnyCharacter)
            return true;
        const quint64 key = (quint64(quint32(token)) << 16) | c.unicode();
        const auto known = m_answers.constFind(key);
        if (known != m_answers.constEnd())
            return *known;
        const bool answer = QRegExp(m_texts.at(token), Qt::CaseInsensitive, QRegExp::Wildcard)
                                .exactMatch(QString(c));
        m_answers.insert(key, answer);
        return answer;
    }

    bool m_valid = false;
    bool m_usable = false;
    int m_characters = 0; // tokens that take one character each
    std::vector<int> m_tokens;
    QStringList m_texts; // the characters' and sets' own texts
    QHash<quint64, bool> m_answers;
    std::vector<char> m_states;
    std::vector<char> m_next;
};

template<typename T>
T *child(QWidget *window, const char *name)
{
    T *widget = window->findChild<T *>(QLatin1String(name));
    FUZZ_CHECK(widget);
    return widget;
}

void pick(FuzzedDataProvider &data, QComboBox *combo)
{
    if (combo->count() > 0)
        combo->setCurrentIndex(data.ConsumeIntegralInRange<int>(0, combo->count() - 1));
}

const QString AllGroups = QStringLiteral("All Groups");

// A record's fixed text field, which may fill its width without a terminator.
QByteArray fieldBytes(const char *field, int width)
{
    return QByteArray(field, int(qstrnlen(field, uint(width))));
}

// The fill's pattern: "*" for no text, else its UTF-8 (the records' encoding) cut to 64
// bytes at a whole character.
QByteArray fillPattern(const QString &text)
{
    if (text.isEmpty())
        return QByteArrayLiteral("*");
    const QByteArray utf8 = text.toUtf8();
    return utf8.left(utf8CutLength(utf8.constData(), utf8.size(), 64));
}

// Whether the fill offers the record: its entity, its group (ignoring case), "Obsolete"
// only when shown, and the whole candidate label matching the pattern.
bool fillOffers(const AttributeDefinition &record, const Fill &fill, const QByteArray &pattern)
{
    if ((quint32(record.entityMask) & fill.mask) == 0)
        return false;
    const QByteArray group = fieldBytes(record.group, AttributeDefinition::GroupWidth);
    if (fill.group != AllGroups
        && pim__str_cmp_nc(group.constData(), fill.group.toUtf8().constData()) != 0)
        return false;
    if (!fill.showObsolete && pim__str_cmp_nc(group.constData(), "Obsolete") == 0)
        return false;
    const QByteArray name = fieldBytes(record.name, AttributeDefinition::NameWidth);
    const QByteArray prompt = fieldBytes(record.prompt, AttributeDefinition::PromptWidth);
    const char *candidate = fill.byPrompt
        ? pim__nls_nlsa_get_att_prompt(name.constData(), prompt.constData())
        : name.constData();
    return (pim__str_cmp_reg(candidate, pattern.constData()) & 0xFF) != 0;
}

// The whole upper table against the records: the rows are those the last fill offers, in
// catalogue order; a row shows when it shares the selected entity, its label field holds a
// match of "*text*" (a wildcard QRegExp ignoring case; long texts through the reference
// above), its group is the selected one exactly or all groups are, and, in the assign
// dialog, its attribute is not chosen. (The filter hides every attribute of a chosen name; the
// add button hides the row added and no other, so a table checked after adds and removes,
// before the next filter, shows an unchosen namesake: the chosen are told by their record.)
void checkWholeTable(AttributesSelectionDialog &window, QTableWidget &top, const Fill &fill,
                     const QString &text, bool byPrompt, bool hideChosen)
{
    // A fill that leaves out an attribute its own text would show fills again with every
    // attribute of the dialog's entities: what showed before a refill keeps showing. The
    // harness's refills come before any row is chosen, with the text the fill was asked for.
    Fill widest;
    widest.mask = hideChosen ? FeatureEntity : AllEntities;
    widest.group = AllGroups;
    widest.byPrompt = fill.byPrompt;
    widest.showObsolete = fill.showObsolete;
    const bool textOfFill = !fill.text.isEmpty() && fill.text == text && text.size() <= 24
        && text.count(QLatin1Char('*')) <= 3;
    const QRegExp fillExpression(textOfFill ? QLatin1Char('*') + text + QLatin1Char('*')
                                            : QString(),
                                 Qt::CaseInsensitive, QRegExp::Wildcard);
    std::vector<const AttributeDefinition *> offered;
    std::vector<const AttributeDefinition *> everyAttribute;
    bool leftOutShows = false;
    const QByteArray pattern = fillPattern(fill.text);
    const QByteArray everyPattern = fillPattern(QString());
    int cursor = 0;
    AttributeDefinition *record = nullptr;
    while (kast__atr_next(0, 1, AllEntities, &cursor, &record) == 0 && record) {
        const bool listed = fillOffers(*record, fill, pattern);
        if (listed)
            offered.push_back(record);
        if (!fillOffers(*record, widest, everyPattern))
            continue;
        everyAttribute.push_back(record);
        if (listed || !textOfFill || leftOutShows)
            continue;
        const QByteArray prompt = fieldBytes(record->prompt, AttributeDefinition::PromptWidth);
        const QString label =
            QString::fromUtf8(fill.byPrompt && !prompt.isEmpty()
                                  ? prompt
                                  : fieldBytes(record->name, AttributeDefinition::NameWidth));
        leftOutShows = (quint32(record->entityMask) & fill.mask) != 0
            && fillExpression.indexIn(label) != -1
            && (fill.group == AllGroups
                || fill.group
                    == QString::fromUtf8(
                        fieldBytes(record->group, AttributeDefinition::GroupWidth)));
    }
    // a long text's matches are told by the reference below, not here: either table may stand
    const bool undecided = !fill.text.isEmpty() && fill.text == text && !textOfFill;
    if (leftOutShows || (undecided && size_t(top.rowCount()) == everyAttribute.size()))
        offered.swap(everyAttribute);
    FUZZ_CHECK(size_t(top.rowCount()) == offered.size());
    for (int row = 0; row < top.rowCount(); ++row) {
        const QTableWidgetItem *item = top.item(row, 1);
        FUZZ_CHECK(
            item && KastAttrLWI::recordOf(item->data(AttrDefinitionRole)) == offered[size_t(row)]);
    }

    const bool short_ = text.size() <= 24 && text.count(QLatin1Char('*')) <= 3;
    const QRegExp expression(short_ ? QLatin1Char('*') + text + QLatin1Char('*') : QString(),
                             Qt::CaseInsensitive, QRegExp::Wildcard);
    std::unique_ptr<LongTextReference> reference;
    if (!text.isEmpty() && !short_) {
        if (text.size() > 2000)
            return;
        reference.reset(new LongTextReference(text));
        if (!reference->usable())
            return;
    }
    QSet<const AttributeDefinition *> chosen;
    if (hideChosen) {
        for (const QTableWidgetItem *item : window.getChosenList())
            chosen.insert(KastAttrLWI::recordOf(item->data(AttrDefinitionRole)));
    }
    const unsigned int mask = unsigned(window.getSelectedEntityMask());
    const QString group = window.getSelectedGroupName();
    for (int row = 0; row < top.rowCount(); ++row) {
        const AttributeDefinition &shown = *offered[size_t(row)];
        // by prompt, an attribute without a prompt is matched by its name
        const QByteArray prompt = fieldBytes(shown.prompt, AttributeDefinition::PromptWidth);
        const QString label = QString::fromUtf8(
            byPrompt && !prompt.isEmpty() ? prompt
                                          : fieldBytes(shown.name, AttributeDefinition::NameWidth));
        const bool expected = (quint32(shown.entityMask) & mask) != 0
            && (text.isEmpty()
                || (reference ? reference->matches(label) : expression.indexIn(label) != -1))
            && (group == AllGroups
                || group
                    == QString::fromUtf8(fieldBytes(shown.group, AttributeDefinition::GroupWidth)))
            && !chosen.contains(&shown);
        if (top.isRowHidden(row) == expected) {
            std::fprintf(stderr, "filter text \"%s\" on label \"%s\": shown %d, expected %d\n",
                         qPrintable(text), qPrintable(label), !top.isRowHidden(row), expected);
            std::abort();
        }
    }
}

// Puts the window back as every input finds it: the standard table, every attribute of every
// group listed and shown, nothing chosen, no filter text, no call still queued. A finding then
// does not depend on the inputs before it, and what an input allocates it frees, so that
// libFuzzer's count of allocations and frees points at real leaks only.
void restoreStandardTable(AttributesSelectionDialog &window, bool &refilled, Fill &fill)
{
    auto *filterText = child<QLineEdit>(&window, "filterText");
    auto *entities = child<QComboBox>(&window, "entityList");
    auto *groups = child<QComboBox>(&window, "groupList");
    child<QTableWidget>(&window, "chosenTable")->setRowCount(0);
    {
        const QSignalBlocker quietText(filterText);
        const QSignalBlocker quietEntities(entities);
        const QSignalBlocker quietGroups(groups);
        filterText->clear();
        entities->setCurrentIndex(entities->count() - 1); // "All Entities" in the filter dialog
        groups->setCurrentIndex(0);                       // "All Groups"
    }
    pim__cfg_set(ByPrompt, false);
    pim__cfg_set(ShowObsolete, true);
    if (refilled) {
        window.setDisplayUnits(-1);
        fill = Fill();
        fill.mask = unsigned(window.getSelectedEntityMask());
        fill.group = window.getSelectedGroupName();
    } else {
        window.filterAttributeList();
    }
    refilled = false;
    QCoreApplication::sendPostedEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    Windows &all = windows();
    FuzzedDataProvider data(bytes, size);
    AttributesSelectionDialog *window = data.ConsumeBool()
        ? static_cast<AttributesSelectionDialog *>(all.filter)
        : static_cast<AttributesSelectionDialog *>(all.feature);
    const bool byPrompt = data.ConsumeBool();
    const bool showObsolete = data.ConsumeBool();
    const int refill = data.ConsumeIntegralInRange<int>(0, 7);
    const int units = fuzzedUnits(data);
    QString text = fuzzedText(data, 512);

    auto *filterText = child<QLineEdit>(window, "filterText");
    auto *top = child<QTableWidget>(window, "topTable");
    auto *chosen = child<QTableWidget>(window, "chosenTable");
    auto *entities = child<QComboBox>(window, "entityList");
    auto *groups = child<QComboBox>(window, "groupList");

    const int which = window == all.filter ? 0 : 1;
    const bool hideChosen = window == all.feature;
    bool &refilled = all.refilled[which];
    Fill &fill = all.fills[which];
    if (refilled)
        restoreStandardTable(*window, refilled, fill);
    pim__cfg_set(ByPrompt, byPrompt);
    pim__cfg_set(ShowObsolete, showObsolete);

    pick(data, entities);
    pick(data, groups);
    // often the user types a label they see, its start and a star, or more after it (the
    // fill reads the first 64 bytes only)
    if (top->rowCount() > 0 && data.ConsumeIntegralInRange<int>(0, 3) == 0) {
        const QTableWidgetItem *item =
            top->item(data.ConsumeIntegralInRange<int>(0, top->rowCount() - 1), 1);
        text = item->data(byPrompt ? AttrPromptRole : AttrNameRole).toString();
        if (data.ConsumeBool())
            text = text.left(data.ConsumeIntegralInRange<int>(0, text.size())) + QLatin1Char('*');
        else if (data.ConsumeBool())
            text += fuzzedText(data, 16);
    }
    // now and then the table is filled anew for this selection and these units
    const auto refillNow = [&] {
        window->setDisplayUnits(units);
        refilled = true;
        fill.mask = unsigned(window->getSelectedEntityMask());
        fill.group = window->getSelectedGroupName();
        fill.byPrompt = byPrompt;
        fill.showObsolete = showObsolete;
        fill.text = window->getUserFilterText();
    };
    if (refill == 0)
        refillNow();

    // the user types the text: the base filters the upper table on the change
    filterText->setText(text);
    checkWholeTable(*window, *top, fill, text, byPrompt, hideChosen);
    if (refill == 1) {
        refillNow(); // fills the table anew with the text as pattern
        checkWholeTable(*window, *top, fill, text, byPrompt, hideChosen);
    }

    // the first shown row chosen, its condition or value edited and reset through the menu
    if (data.ConsumeBool()) {
        const int row = [top] {
            for (int r = 0; r < top->rowCount(); ++r) {
                if (!top->isRowHidden(r))
                    return r;
            }
            return -1;
        }();
        if (row >= 0) {
            top->clearSelection();
            top->selectRow(row);
            child<QPushButton>(window, "addButton")->click();
            chosen->selectAll();
            const QModelIndex index = chosen->model()->index(chosen->rowCount() - 1, 1);
            chosen->setCurrentIndex(index);
            QAbstractItemDelegate *delegate = chosen->itemDelegate();
            if (QWidget *editor =
                    delegate->createEditor(chosen->viewport(), QStyleOptionViewItem(), index)) {
                delegate->setEditorData(editor, index);
                delegate->setModelData(editor, chosen->model(), index);
                delete editor;
            }
            if (QMenu *menu = window->findChild<QMenu *>()) {
                const QList<QAction *> actions = menu->actions();
                for (QAction *action : actions) {
                    if (action->data().toInt() == 2)
                        action->trigger(); // Clear Condition, Set default value
                }
            }
            if (window == all.filter)
                (void)all.filter->getFiltersAsStringList();
            if (chosen->rowCount() > 8) {
                chosen->selectAll();
                child<QPushButton>(window, "removeButton")->click();
                FUZZ_CHECK(chosen->rowCount() == 0);
            }
        }
    }

    // adding and removing chosen rows keeps the table the filter would show
    checkWholeTable(*window, *top, fill, text, byPrompt, hideChosen);
    for (int row = 0; row < top->rowCount(); ++row) {
        const QTableWidgetItem *item = top->item(row, 1);
        (void)item->data(Qt::DisplayRole);
        (void)item->data(Qt::ToolTipRole);
    }
    restoreStandardTable(*window, refilled, fill);
    return 0;
}
