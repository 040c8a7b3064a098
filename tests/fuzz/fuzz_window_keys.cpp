// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Both dialogs driven by the keyboard alone: random sequences of Tab, arrows, Home, End, page
// keys, Enter, Delete, F2, Escape, Space, the menu key and typed text, with the focus moved
// now and then to another control, on a catalogue of every type and the hostile records.
// After every key the window keeps its promises: nothing crashes or leaks, the count under
// the upper table says how many of its rows show, the upper table's current row is a shown
// one, and every chosen row is a row item of its attribute, each filter row with a condition
// block of its own.

#include "fuzzsupport.h"

#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/kastattrlwi.h>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace OrvQt;
using namespace FuzzSupport;

namespace {

// A few attributes of every type in two groups, and the hostile records.
void buildCatalogue()
{
    const char *const names[] = {"drill", "note", "finish", "count", "width"};
    for (int copy = 0; copy < 3; ++copy) {
        for (int type = Boolean; type <= Float; ++type) {
            Kast::AttributeSpec attribute;
            attribute.type = AttributeType(type);
            attribute.name = QString::fromLatin1(names[type]) + QString::number(copy);
            attribute.prompt = QStringLiteral("Prompt %1").arg(attribute.name);
            attribute.group = copy == 1 ? QStringLiteral("Drill") : QStringLiteral("Other");
            attribute.entityMask = copy == 2 ? unsigned(JobEntity) : unsigned(AllEntities);
            attribute.textChoices = QStringList{QStringLiteral("matte"), QStringLiteral("gloss")};
            attribute.offerTextChoices = copy;
            attribute.options = QStringList{QStringLiteral("round"), QStringLiteral("square")};
            attribute.optionDefault = copy - 1;
            attribute.minInt = -5;
            attribute.maxInt = 50;
            attribute.intDefault = 1;
            attribute.minFloat = -1.0;
            attribute.maxFloat = 100.0;
            attribute.floatUnits = copy - 1;
            Kast::addAttribute(attribute);
        }
    }
    addHostileRecords(0);
}

const Qt::Key Keys[] = {
    Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Left,
    Qt::Key_Right,  Qt::Key_Home,    Qt::Key_End,    Qt::Key_PageUp,    Qt::Key_PageDown,
    Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_F2,
    Qt::Key_Escape, Qt::Key_Space,   Qt::Key_Menu,   Qt::Key_F4,        Qt::Key_A,
};

const Qt::KeyboardModifier Modifiers[] = {
    Qt::NoModifier,    Qt::NoModifier,      Qt::NoModifier,
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
};

// Where a key goes: an open popup (a menu, a list), else the focused control, else the window.
QWidget *keyTarget(QWidget *window)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focused = QApplication::focusWidget())
        return focused;
    return window;
}

void bringBack(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    QApplication::setActiveWindow(window);
}

// The window's promises after a key, once its queued work is done.
void checkWindow(AttributesSelectionDialog &window, bool filterRows, long blocksBesideRows)
{
    QCoreApplication::sendPostedEvents();
    QTableWidget *top = HostGui::topTable(&window);
    QTableWidget *chosen = HostGui::chosenTable(&window);

    int shown = 0;
    for (int row = 0; row < top->rowCount(); ++row)
        shown += top->isRowHidden(row) ? 0 : 1;
    const auto *count = window.findChild<QLabel *>(QStringLiteral("shownCount"));
    FUZZ_CHECK(count);
    QStringList numbers;
    auto found = QRegularExpression(QStringLiteral("\\d+")).globalMatch(count->text());
    while (found.hasNext())
        numbers << found.next().captured();
    FUZZ_CHECK(numbers.size() >= 2);
    FUZZ_CHECK(numbers.at(0).toInt() == shown && numbers.at(1).toInt() == top->rowCount());

    const QModelIndex current = top->currentIndex();
    if (current.isValid())
        FUZZ_CHECK(!top->isRowHidden(current.row()));

    // each row item of both tables holds a block of its own, and no other block lives
    QSet<const void *> blocks;
    int items = 0;
    for (QTableWidget *table : {top, chosen}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                auto *item = dynamic_cast<KastAttrLWI *>(table->item(row, column));
                if (table == chosen)
                    FUZZ_CHECK(item && KastAttrLWI::recordOf(item->kastAttribute()));
                if (!item || !filterRows)
                    continue;
                const FilterCondition *block = AttrFilterLWI::conditionOf(item->attrValue());
                FUZZ_CHECK(block && !blocks.contains(block));
                blocks.insert(block);
                ++items;
            }
        }
    }
    if (filterRows)
        FUZZ_CHECK(pim__mem_live_blocks() == blocksBesideRows + items);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const bool built = [] {
        ensureApplication();
        buildCatalogue();
        return true;
    }();
    (void)built;

    FuzzedDataProvider data(bytes, size);
    const bool filterDialog = data.ConsumeBool();
    const long blocksBefore = pim__mem_live_blocks();
    std::unique_ptr<AttributesSelectionDialog> window;
    if (filterDialog)
        window.reset(new AttributesFilterDialog(0));
    else
        window.reset(new FeatureAttributesDialog(0));
    bringBack(window.get());
    const QList<QWidget *> controls = window->findChildren<QWidget *>();

    for (int step = 0; step < 48 && data.remaining_bytes() > 0; ++step) {
        switch (data.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: {
            // typed text: letters of the names, wildcards, digits and signs
            static const char alphabet[] = "adefhilnorstuw_*?[]0123456789.-e ";
            const std::string picks = data.ConsumeRandomLengthString(12);
            QString text;
            for (const char c : picks)
                text += QLatin1Char(alphabet[uchar(c) % (sizeof alphabet - 1)]);
            QTest::keyClicks(keyTarget(window.get()), text);
            break;
        }
        case 1: {
            // the focus moves, as a click or a mnemonic moves it
            QWidget *control =
                controls.at(data.ConsumeIntegralInRange<int>(0, controls.size() - 1));
            if (control->isVisible() && control->focusPolicy() != Qt::NoFocus)
                control->setFocus(Qt::OtherFocusReason);
            break;
        }
        default: {
            const Qt::Key key =
                Keys[data.ConsumeIntegralInRange<size_t>(0, sizeof Keys / sizeof Keys[0] - 1)];
            const Qt::KeyboardModifier modifier = Modifiers[data.ConsumeIntegralInRange<size_t>(
                0, sizeof Modifiers / sizeof Modifiers[0] - 1)];
            QTest::keyClick(keyTarget(window.get()), key, modifier);
            break;
        }
        }
        // Enter and Escape close the window; the user opens it again
        bringBack(window.get());
        checkWindow(*window, filterDialog, blocksBefore);
    }

    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FUZZ_CHECK(pim__mem_live_blocks() == blocksBefore);
    return 0;
}
