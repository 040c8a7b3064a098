// The upper table's fill and filter in both dialogs with random filter texts: wildcards,
// brackets, backslashes, very long texts and invalid UTF-8, typed into the window's filter
// field, with random entity, group, switches and display units. Run with libFuzzer's
// -timeout so that a text that makes either step hang counts as a failure.

#include "fuzzsupport.h"

#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
#include <orv/items/kastattrlwi.h>

#include <climits>
#include <cstring>
#include <limits>

#include <host/kast.h>
#include <host/pim_lowlevel.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegExp>
#include <QStyleOptionViewItem>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace OrvQt;
using namespace FuzzSupport;

namespace {

const char ByPrompt[] = "edt_disp_attr_by_prompt";
const char ShowObsolete[] = "edt_show_obsolete_attrs";

// Names the matchers find hard: long runs of one letter, wildcard and regular-expression
// characters, letters outside ASCII, and names filling their field.
void buildCatalogue()
{
    const QStringList names = {
        QString(64, QLatin1Char('a')), QString(63, QLatin1Char('a')) + QLatin1Char('b'),
        QStringLiteral("a*b"), QStringLiteral("a?b"), QStringLiteral("[x]"), QStringLiteral("[^x]"),
        QStringLiteral("back\\slash"), QStringLiteral(".+()^$|{}"), QStringLiteral("%1 %2"),
        QStringLiteral("Größe"), QStringLiteral("GRÖSSE"), QStringLiteral("日本語の名前"),
        QStringLiteral("drill_size"), QStringLiteral("Drill_Size"), QString(64, QChar(0x00E9)),
        QStringLiteral("x"), QString(),
    };
    const QStringList groups = {QStringLiteral("G"), QStringLiteral("Obsolete"), QStringLiteral("obsolete"),
                                QString(), QStringLiteral("[G]"), QString(65, QLatin1Char('g'))};
    const unsigned int masks[] = {AllEntities, FeatureEntity, JobEntity | LayerEntity, 0, NetEntity};
    int n = 0;
    for (const QString &name : names) {
        for (int type = Boolean; type <= Float; ++type) {
            Kast::AttributeSpec attribute;
            attribute.type = AttributeType(type);
            attribute.name = name.isEmpty() ? name : name.left(60) + QString::number(type);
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
}

struct Windows
{
    AttributesFilterDialog *filter;
    FeatureAttributesDialog *feature;
};

Windows &windows()
{
    static Windows instance = [] {
        ensureApplication();
        buildCatalogue();
        return Windows{new AttributesFilterDialog(0), new FeatureAttributesDialog(0)};
    }();
    return instance;
}

template <typename T>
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

// The filter answers as a wildcard QRegExp searching for "*text*" ignoring case would.
// QRegExp takes exponential time on many stars, so only texts it answers quickly are
// compared.
void checkAgainstQRegExp(AttributesSelectionDialog &window, QTableWidget &top, const QString &text,
                         bool byPrompt)
{
    if (text.isEmpty() || text.size() > 24 || text.count(QLatin1Char('*')) > 3)
        return;
    const QRegExp expression(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                             QRegExp::Wildcard);
    const unsigned int mask = unsigned(window.getSelectedEntityMask());
    const QString group = window.getSelectedGroupName();
    for (int row = 0; row < top.rowCount(); ++row) {
        const QTableWidgetItem *item = top.item(row, 1);
        const AttributeDefinition *record = KastAttrLWI::recordOf(item->data(AttrDefinitionRole));
        const QString label = item->data(byPrompt ? AttrPromptRole : AttrNameRole).toString();
        const bool expected = (quint32(record->entityMask) & mask) != 0
            && expression.indexIn(label) != -1
            && (group == QLatin1String("All Groups") || group == recordGroup(*record));
        if (top.isRowHidden(row) == expected) {
            std::fprintf(stderr, "filter text \"%s\" on label \"%s\": shown %d, QRegExp %d\n",
                         qPrintable(text), qPrintable(label), !top.isRowHidden(row), expected);
            std::abort();
        }
    }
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
    pim__cfg_set(ByPrompt, byPrompt);
    pim__cfg_set(ShowObsolete, data.ConsumeBool());
    const bool refill = data.ConsumeBool();
    const int units = fuzzedUnits(data);
    const QString text = fuzzedText(data, 512);

    auto *filterText = child<QLineEdit>(window, "filterText");
    auto *top = child<QTableWidget>(window, "topTable");

    // every input starts from a table filled without a filter text, so that a finding
    // does not depend on the inputs before it
    {
        const QSignalBlocker blocker(filterText);
        filterText->clear();
    }
    auto *chosen = child<QTableWidget>(window, "chosenTable");
    chosen->setRowCount(0);
    pick(data, child<QComboBox>(window, "entityList"));
    pick(data, child<QComboBox>(window, "groupList"));
    window->setDisplayUnits(units);

    // the user types the text: the base filters the upper table on the change
    filterText->setText(text);
    checkAgainstQRegExp(*window, *top, text, byPrompt);
    if (refill)
        window->setDisplayUnits(units); // fills the table anew with the text as pattern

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
            if (QWidget *editor = delegate->createEditor(chosen->viewport(), QStyleOptionViewItem(), index)) {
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

    // the filter shows or hides rows only, and never shows a row of another entity
    const int mask = window->getSelectedEntityMask();
    for (int row = 0; row < top->rowCount(); ++row) {
        const QTableWidgetItem *item = top->item(row, 1);
        FUZZ_CHECK(item);
        const AttributeDefinition *record = KastAttrLWI::recordOf(item->data(AttrDefinitionRole));
        FUZZ_CHECK(record);
        if (!top->isRowHidden(row))
            FUZZ_CHECK((quint32(record->entityMask) & quint32(mask)) != 0);
        (void)item->data(Qt::DisplayRole);
        (void)item->data(Qt::ToolTipRole);
    }
    return 0;
}
