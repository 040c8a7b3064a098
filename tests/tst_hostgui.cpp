// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The selection dialog base stand-in, driven through its public surface as a user and a
// subclass would.

#include "support/testsupport.h"

#include <host/standin/selectionwindow.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QtTest>

using namespace TestSupport;

namespace {

using OrvQt::AttrNameRole;

// A row item that counts its instances, so tests see who clones and who deletes.
class CountedItem : public QTableWidgetItem
{
public:
    // The name goes into both the text and AttrNameRole, so a lookup by attribute name and a
    // comparison by text give the same answer for a fixture row.
    explicit CountedItem(const QString &name) : QTableWidgetItem(name)
    {
        setData(AttrNameRole, name);
        ++live;
    }
    // An implicit copy constructor would not touch the counter while the destructor still lowers
    // it, so each copy has to count itself here or live would drift below zero.
    CountedItem(const CountedItem &other) : QTableWidgetItem(other) { ++live; }
    ~CountedItem() override { --live; }
    // The base class clone() returns a plain QTableWidgetItem, so without this override the copies
    // a table keeps would be uncounted and the ownership checks would see too few instances.
    QTableWidgetItem *clone() const override { return new CountedItem(*this); }

    // Shared by all tests in the process. It must be back at 0 when a test ends, which cleanup()
    // checks, so a test may compare it with absolute numbers.
    static int live;
};

int CountedItem::live = 0;

// Records the hooks the base calls; its filter hides the rows without the filter text.
class RecordingDialog : public AttributesSelectionDialog
{
public:
    RecordingDialog() : AttributesSelectionDialog(0, nullptr, {}) { }

    // Stands in for a subclass's filter. It matches the text of column 1 as a case-sensitive
    // substring, and an empty filter text matches every row, so clearing the field shows all of
    // them again.
    void filterAttributeList() override
    {
        ++filterCalls;
        // Looks at the table at the moment of the call, since the flag can be back on by the time
        // the test regains control. The result is sticky: one call with updates on is enough to
        // set it.
        if (HostGui::topTable(this)->updatesEnabled())
            filterRanWithUpdates = true;
        const QString filter = getUserFilterText();
        for (int row = 0; row < HostGui::topTable(this)->rowCount(); ++row)
            setTopViewRowsVisiblity(row,
                                    HostGui::topTable(this)->item(row, 1)->text().contains(filter));
    }
    // hideAdded: the added row leaves the upper table, as the assign dialog's does
    void addButtonClickedCB(QTableWidgetItem *item) override
    {
        // Keeps the pointer itself so that addRows can check which table owns the item. It points
        // into the upper table and dangles once that table is filled again, so tests read the list
        // before any refill.
        added << item;
        // The row is hidden before a current row is looked for. In the other order the row just
        // added would still be shown and would stay current.
        if (hideAdded) {
            setTopViewRowsVisiblity(item->row(), false);
            setFirstVisibleItemAsCurrent();
        }
    }
    void removeButtonClickedCB(QTableWidgetItem *item) override
    {
        // Stores the text and not the pointer, because the chosen row is taken away by the removal
        // and the tests read this list afterwards.
        removed << item->text();
        QTableWidgetItem *top = findItemByAttrName(item->text());
        // -1 records that no upper row carries the attribute, which keeps this list the same
        // length as removed, so that index i in both belongs to one call.
        foundRows << (top ? top->row() : -1);
        // Undoes what the add hook did: the row has to be shown again before it is made current,
        // or the current row would be a hidden one.
        if (top && hideAdded) {
            setTopViewRowsVisiblity(top->row(), true);
            setTopViewCurrentItem(top);
        }
    }

    // Set before the add under test. When false the upper rows stay where they are, so both styles
    // of subclass can be tried with one class.
    bool hideAdded = false;
    // Upper row found by each remove hook, parallel to removed; -1 where the lookup failed.
    QList<int> foundRows;
    // Tests compare this with an earlier value or an exact total, so a filter run that happens
    // twice for one change shows up as well as one that is missing.
    int filterCalls = 0;
    bool filterRanWithUpdates = false;
    QList<QTableWidgetItem *> added;
    QStringList removed;
};

// Notes the column of each editor the view asks for, then lets the base class build it, so the
// editor behaves as usual and can be inspected by the test.
class RecordingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        editedColumns << index.column();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Mutable because createEditor() is const in the Qt interface and still has to record the
    // call.
    mutable QList<int> editedColumns;
};

// Keeps the order of the list, so a comparison with its result checks order as well as content.
// The list must not hold null, since each item is dereferenced.
QStringList texts(const QList<QTableWidgetItem *> &items)
{
    QStringList list;
    for (const QTableWidgetItem *item : items)
        list << item->text();
    return list;
}

// Fills the upper table with one counted item per name; the fixture's items are the caller's.
void fillNames(AttributesSelectionDialog *dialog, const QStringList &names)
{
    // Owned by this function throughout. The dialog is expected to keep clones, so the originals
    // can go as soon as the fill returns and only the dialog's copies remain in CountedItem::live.
    QList<QTableWidgetItem *> items;
    for (const QString &name : names)
        items << new CountedItem(name);
    dialog->fillAttributeList(items);
    qDeleteAll(items);
}

// Selects through the selection model and leaves the current cell alone, unlike
// QTableWidget::selectRow(). The rows may come in any order: tests pass for instance {2, 0} to
// show that the dialog works in table order and not in selection order.
void selectRows(QTableWidget *table, const QList<int> &rows)
{
    // The loop below adds to the selection row by row, so what was selected before has to go
    // first. With the Rows flag, naming the cell in column 0 is enough to take the whole row.
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Each tester watches one table's model for as long as the dialog lives, its parent, and turns an
// inconsistent model signal or index into a test failure. It has to be attached before the fill or
// change it should observe.
void addModelTesters(AttributesSelectionDialog *dialog)
{
    for (QTableWidget *table : {HostGui::topTable(dialog), HostGui::chosenTable(dialog)})
        new QAbstractItemModelTester(
            table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, dialog);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies the rows for the slot of the same name without it, and init() and cleanup() run around
// each of those rows, so every row starts with its own dialog and counters.
class tst_HostGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entitySelection_data();
    void entitySelection();
    void fillClonesTwicePerRow();
    void addRows_data();
    void addRows();
    void appendChosenRows();
    void removeRows();
    void removeKeepsPlace_data();
    void removeKeepsPlace();
    void addKeepsPlace_data();
    void addKeepsPlace();
    void hiddenRowsAndCurrentItem();
    void typedLettersFindShownRows();
    void filterRunsOnChanges();
    void contextMenuItems();
    void editCurrentItemOpensColumnOne();
    void headerTitlesAndIcons();
    void focusOrder();
    void filterField_data();
    void filterField();
    void textsAndMnemonics_data();
    void textsAndMnemonics();
    void keyboardContextMenu_data();
    void keyboardContextMenu();
    void sizeRules();

private:
    // Started in init() and checked in cleanup(), so the span it watches is one test function run
    // with one data row.
    LiveBlocks m_liveBlocks;
};

void tst_HostGui::init()
{
    m_liveBlocks.start();
}

void tst_HostGui::cleanup()
{
    // Runs after the test function has returned, so dialogs on its stack are already destroyed and
    // whatever is still alive was left behind by them.
    m_liveBlocks.check();
    QCOMPARE(CountedItem::live, 0);
    // textsAndMnemonics registers translations that are global to the process. Clearing them here
    // keeps them out of the next row and of tests that expect the default texts.
    pim__nls_clear();
}

// The columns are the data values of the entries, the index that must end up selected and the mask
// that index must report. An entry with all 32 bits set stands for all entities and is preferred
// wherever it is; as an int it reads -1.
void tst_HostGui::entitySelection_data()
{
    QTest::addColumn<QVariantList>("data");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("mask");
    QTest::newRow("all entities first") << QVariantList{0xFFFFFFFFu, 1u} << 0 << -1;
    // The third entry wins although two others come before it: index 2, and 0xFFFFFFFF reported as
    // int gives -1.
    QTest::newRow("all entities later") << QVariantList{1u, 8u, 0xFFFFFFFFu} << 2 << -1;
    // The same bit pattern may arrive as a signed -1 in the variant, so recognition must not
    // depend on the variant's type.
    QTest::newRow("all entities as int") << QVariantList{1u, -1} << 1 << -1;
    // With two candidates at 1 and 2 the search stops at the first, index 1.
    QTest::newRow("first of two all") << QVariantList{2u, 0xFFFFFFFFu, 0xFFFFFFFFu} << 1 << -1;
    // Without such an entry the first one is taken and its own value is the mask, here 0x8000000
    // at index 0.
    QTest::newRow("no all entities") << QVariantList{0x8000000u, 8u} << 0 << 0x8000000;
    // An empty list has no current index, -1, and the mask falls back to 0, which differs from the
    // -1 of all entities.
    QTest::newRow("no entries") << QVariantList{} << -1 << 0;
}

void tst_HostGui::entitySelection()
{
    QFETCH(QVariantList, data);
    QFETCH(int, selected);
    QFETCH(int, mask);

    RecordingDialog dialog;
    // Connected before the fills on purpose: without the connections no fill could reach the
    // filter and the unchanged call counts below would prove nothing.
    dialog.connectSignal2Slots();
    auto *entityList = dialog.findChild<QComboBox *>(QStringLiteral("entityList"));
    QVERIFY(entityList);

    // a refill replaces (and frees) the earlier entries
    dialog.fillEntityList({new DataItem(QStringLiteral("stale"), 4u, 0)});
    // Ownership passes to the dialog with the fill, so the test does not delete the entries; the
    // block check in cleanup() covers them.
    QList<DataItem *> entries;
    for (int i = 0; i < data.size(); ++i)
        entries << new DataItem(QStringLiteral("entity %1").arg(i), data.at(i), 0);
    // Taken after the first fill, so the comparison below is about the refill and not about what
    // came before it.
    const int filterCalls = dialog.filterCalls;
    dialog.fillEntityList(entries);

    QCOMPARE(entityList->count(), data.size());
    QCOMPARE(entityList->currentIndex(), selected);
    QCOMPARE(dialog.getSelectedEntityMask(), mask);
    QCOMPARE(dialog.filterCalls, filterCalls); // filled quietly

    auto *groupList = dialog.findChild<QComboBox *>(QStringLiteral("groupList"));
    // The first group becomes the selected one without a user choice, and this fill must not run
    // the filter either.
    dialog.fillGroupsList({QStringLiteral("All Groups"), QStringLiteral("Drill")});
    QCOMPARE(groupList->count(), 2);
    QCOMPARE(dialog.getSelectedGroupName(), QStringLiteral("All Groups"));
    QCOMPARE(dialog.filterCalls, filterCalls);
}

void tst_HostGui::fillClonesTwicePerRow()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    // The null sits between valid items to show that it is skipped and leaves no empty row: four
    // entries give three rows.
    QList<QTableWidgetItem *> items{new CountedItem("a"), new CountedItem("b"), nullptr,
                                    new CountedItem("c")};
    dialog.fillAttributeList(items);
    // Three originals, plus three rows with two clones each, makes 9. Other totals would mean that
    // the dialog took over an original or that both columns share a clone.
    QCOMPARE(CountedItem::live, 3 + 6);

    QTableWidget *top = dialog.findChild<QTableWidget *>(QStringLiteral("topTable"));
    QCOMPARE(top, HostGui::topTable(&dialog));
    QCOMPARE(top->rowCount(), 3);
    for (int row = 0; row < top->rowCount(); ++row) {
        QTableWidgetItem *first = top->item(row, 0);
        QTableWidgetItem *rowItem = top->item(row, 1);
        // A QTableWidgetItem can sit in one cell only, so the two columns need separate items that
        // carry the same data.
        QVERIFY(first && rowItem && first != rowItem);
        QVERIFY(!items.contains(first) && !items.contains(rowItem));
        QCOMPARE(rowItem->data(AttrNameRole), first->data(AttrNameRole));
    }
    QCOMPARE(texts(dialog.getTopListItems(false)), (QStringList{"a", "b", "c"}));
    // The lookup answers with the item in column 1, the one the hooks and the list getters also
    // hand out.
    QCOMPARE(dialog.findItemByAttrName(QStringLiteral("b")), top->item(1, 1));
    QVERIFY(!dialog.findItemByAttrName(QStringLiteral("z")));

    // the caller keeps its items; the table its copies
    qDeleteAll(items);
    // Deleting the originals leaves the 3 x 2 clones untouched. The null in the list is harmless,
    // since deleting a null pointer does nothing.
    QCOMPARE(CountedItem::live, 6);
    fillNames(&dialog, {"d"});
    // The refill frees the six old clones and makes two for the single new row; 8 here would mean
    // that the old rows were leaked.
    QCOMPARE(CountedItem::live, 2);
    QCOMPARE(top->rowCount(), 1);
}

// "how" picks the input, "selection" the rows selected beforehand and "chosen" the names expected
// in the lower table, in order.
void tst_HostGui::addRows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QStringList>("chosen");
    // Row 2 is selected before row 0, yet the result is "a", "c": the order comes from the table.
    QTest::newRow("button, rows in table order")
        << "button" << QList<int>{2, 0} << QStringList{"a", "c"};
    // All three rows are selected and row 1 is hidden afterwards, so "b" has to be left out
    // although it is still part of the selection.
    QTest::newRow("button skips rows the filter hides")
        << "hidden" << QList<int>{0, 1, 2} << QStringList{"a", "c"};
    QTest::newRow("button without selection") << "button" << QList<int>{} << QStringList{};
    // No selection is prepared, since the click itself lands on row 1, which is "b".
    QTest::newRow("double click") << "double click" << QList<int>{} << QStringList{"b"};
    // Return and Enter are two key codes in Qt, the second from the number pad, so each gets a row
    // of its own.
    QTest::newRow("return") << "return" << QList<int>{1} << QStringList{"b"};
    QTest::newRow("enter") << "enter" << QList<int>{0, 1} << QStringList{"a", "b"};
}

void tst_HostGui::addRows()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, selection);
    QFETCH(QStringList, chosen);

    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b", "c"});
    // Mouse and key events need a shown window, and the row rectangles used for the double click
    // need a finished layout.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *top = HostGui::topTable(&dialog);
    selectRows(top, selection);
    if (how == QLatin1String("button") || how == QLatin1String("hidden")) {
        // The row is hidden after the selection was made, so that a selected but hidden row exists
        // when the button is clicked.
        if (how == QLatin1String("hidden"))
            dialog.setTopViewRowsVisiblity(1, false);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addButton")),
                          Qt::LeftButton);
    } else if (how == QLatin1String("double click")) {
        // a double click arrives as a click and a second press
        const QRect rect = top->visualItemRect(top->item(1, 0));
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(top->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        QTest::keyClick(top, how == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter);
        QVERIFY(dialog.isVisible()); // the key adds and does not close the dialog
    }

    QTableWidget *chosenTable = dialog.findChild<QTableWidget *>(QStringLiteral("chosenTable"));
    QCOMPARE(texts(dialog.getChosenList()), chosen);
    // The hook runs once per added row and in the order of the chosen rows, which lets the loop
    // below pair added.at(row) with chosen row number row.
    QCOMPARE(texts(dialog.added), chosen);
    for (int row = 0; row < chosenTable->rowCount(); ++row) {
        QTableWidgetItem *first = chosenTable->item(row, 0);
        QTableWidgetItem *rowItem = chosenTable->item(row, 1);
        QVERIFY(first && rowItem && first != rowItem);
        // the callback gets the upper row's item; the chosen row has copies of it
        QCOMPARE(dialog.added.at(row)->tableWidget(), top);
        // Column 1 holds the item that represents a row to a subclass; column 0 is its twin for
        // display.
        QCOMPARE(dialog.added.at(row)->column(), 1);
        QVERIFY(rowItem != dialog.added.at(row));
        QCOMPARE(first->text(), rowItem->text());
    }
    // Adding copies: the upper table keeps its rows, and hiding one is left to the hook.
    QCOMPARE(top->rowCount(), 3);
}

// Copies of chosen rows join the chosen table after its rows, two clones each as an added row
// has, without the add handler: it has seen the attribute already.
void tst_HostGui::appendChosenRows()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b"});
    selectRows(HostGui::topTable(&dialog), {1});
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    QCOMPARE(dialog.added.size(), 1);
    // A snapshot of the items alive before the append: two upper rows and one chosen row with two
    // clones each. The check below then counts new clones alone.
    const int live = CountedItem::live;

    QTableWidgetItem *source = chosenTable->item(0, 1);
    // The list mixes a chosen item given twice, a null and an item of the upper table, so
    // duplicates, gaps and foreign sources are covered by one call.
    const QList<QTableWidgetItem *> items{source, nullptr, HostGui::topTable(&dialog)->item(0, 1),
                                          source};
    HostGui::appendChosenRows(&dialog, items);
    // The first "b" was there already. From the list come "b", nothing for the null, "a" and "b"
    // again, so repeated attributes are kept as separate rows.
    QCOMPARE(texts(dialog.getChosenList()), (QStringList{"b", "b", "a", "b"}));
    QCOMPARE(dialog.added.size(), 1);
    // Three usable entries times two columns gives 6 new clones.
    QCOMPARE(CountedItem::live, live + 6);
    // The source is still the item of row 0: it was read and not moved, and the rows in front are
    // not rebuilt.
    QCOMPARE(chosenTable->item(0, 1), source);
    for (int row = 1; row < chosenTable->rowCount(); ++row) {
        QTableWidgetItem *first = chosenTable->item(row, 0);
        QTableWidgetItem *rowItem = chosenTable->item(row, 1);
        QVERIFY(first && rowItem && first != rowItem);
        QVERIFY(!items.contains(first) && !items.contains(rowItem));
        QCOMPARE(first->data(AttrNameRole), rowItem->data(AttrNameRole));
    }
    // An empty list is accepted and adds no row.
    HostGui::appendChosenRows(&dialog, {});
    QCOMPARE(chosenTable->rowCount(), 4);
}

void tst_HostGui::removeRows()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b", "c", "d"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    QCOMPARE(chosenTable->rowCount(), 4);

    // Selected in the order 3, 0, 2, while the hooks are expected as "a", "c", "d", that is rows
    // 0, 2, 3 from top to bottom.
    selectRows(chosenTable, {3, 0, 2});
    QTest::keyClick(chosenTable, Qt::Key_Delete);
    QCOMPARE(dialog.removed, (QStringList{"a", "c", "d"}));
    QCOMPARE(texts(dialog.getChosenList()), QStringList{"b"});

    // Cleared so that the next comparison sees the button's removal alone. Button and Delete key
    // have to give the same result.
    dialog.removed.clear();
    selectRows(chosenTable, {0});
    dialog.findChild<QPushButton *>(QStringLiteral("removeButton"))->click();
    QCOMPARE(dialog.removed, QStringList{"b"});
    QCOMPARE(chosenTable->rowCount(), 0);
    // Removing changes the chosen table; the upper one still has its four rows.
    QCOMPARE(HostGui::topTable(&dialog)->rowCount(), 4);
}

// The rule behind "current": take the first removed index, and the row standing there afterwards
// is current. If the table has become shorter than that, it is the last row.
void tst_HostGui::removeKeepsPlace_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("current");
    // "c" at 2 goes, "d" moves up to 2 and becomes current.
    QTest::newRow("one row") << QList<int>{2} << QStringList{"a", "b", "d", "e", "f"} << "d";
    // Nothing moves up into index 5, so the last row left, "e" at 4, is current.
    QTest::newRow("last row") << QList<int>{5} << QStringList{"a", "b", "c", "d", "e"} << "e";
    QTest::newRow("a run") << QList<int>{1, 2, 3} << QStringList{"a", "e", "f"} << "e";
    // The first removed row is 0 whatever the selection order. "b" arrives there, although rows
    // further down were removed too.
    QTest::newRow("scattered") << QList<int>{4, 0, 2} << QStringList{"b", "d", "f"} << "b";
    // The first removed index is 1. Of "a" and "c" the latter now stands at 1, so a removal that
    // reaches the end still finds a row there.
    QTest::newRow("scattered to the end") << QList<int>{1, 3, 4, 5} << QStringList{"a", "c"} << "c";
    // With no row left there is no current item, which the test reads as an empty text.
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{} << "";
}

// Removing keeps the chosen rows that were not selected, the same items in their order; the
// row that takes the first removed one's place is current and selected, so that a second
// Delete goes on from there.
void tst_HostGui::removeKeepsPlace()
{
    QFETCH(QList<int>, selection);
    QFETCH(QStringList, left);
    QFETCH(QString, current);

    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b", "c", "d", "e", "f"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    // Remembers which item object belonged to which name, so that the test can tell rows that were
    // kept from rows that were rebuilt with equal text.
    QHash<QString, QTableWidgetItem *> before;
    for (QTableWidgetItem *item : dialog.getChosenList())
        before.insert(item->text(), item);

    selectRows(chosenTable, selection);
    QTest::keyClick(chosenTable, Qt::Key_Delete);
    QCOMPARE(texts(dialog.getChosenList()), left);
    for (QTableWidgetItem *item : dialog.getChosenList()) {
        // Same pointer, not just same text: items that a caller holds for the remaining rows stay
        // valid across a removal.
        QCOMPARE(item, before.value(item->text()));
        // Column 0 has to move along with column 1, or a row would show another attribute's name.
        QCOMPARE(chosenTable->item(item->row(), 0)->text(), item->text());
    }
    // One hook call per selected row. The names are single letters from "a", so a letter's
    // distance from "a" is its expected upper row: "c" must have been found at 2.
    QCOMPARE(dialog.removed.size(), selection.size());
    // each hook found its attribute's upper row
    for (int i = 0; i < dialog.removed.size(); ++i)
        QCOMPARE(dialog.foundRows.at(i), int(dialog.removed.at(i).at(0).unicode() - 'a'));
    QTableWidgetItem *currentItem = chosenTable->currentItem();
    QCOMPARE(currentItem ? currentItem->text() : QString(), current);
    QList<int> selectedRows;
    for (const QModelIndex &index : chosenTable->selectionModel()->selectedRows())
        selectedRows << index.row();
    // The selection has to be exactly the current row. Anything left over from before would be
    // removed as well by the next Delete.
    QCOMPARE(selectedRows, current.isEmpty() ? QList<int>{} : QList<int>{currentItem->row()});
}

// Rows are indexes into 40 names. An empty selection stands for selecting every row, and "current"
// is -1 when no row is left to show.
void tst_HostGui::addKeepsPlace_data()
{
    QTest::addColumn<bool>("hideAdded");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("current");
    // Row 3 remains visible here, so going on to 4 has to happen even when the added row could
    // have stayed current.
    QTest::newRow("row stays") << false << QList<int>{} << QList<int>{3} << 4;
    QTest::newRow("row leaves") << true << QList<int>{} << QList<int>{3} << 4;
    // Rows 2 and 3 are added and leave, 4 and 5 were hidden before, so the next shown row after 3
    // is 6.
    QTest::newRow("over hidden rows") << true << QList<int>{4, 5} << QList<int>{2, 3} << 6;
    // Nothing follows row 39, so the search turns back: 39 and 38 have just been hidden and 37 is
    // the nearest shown row. Row 1, also added, plays no part.
    QTest::newRow("last rows") << true << QList<int>{} << QList<int>{1, 38, 39} << 37;
    QTest::newRow("every row") << true << QList<int>{} << QList<int>{} << -1;
}

// After Add the upper table's current row is the next shown one after the last row added,
// selected and in view: a keyboard user adds row after row.
void tst_HostGui::addKeepsPlace()
{
    QFETCH(bool, hideAdded);
    QFETCH(QList<int>, hidden);
    QFETCH(QList<int>, selection);
    QFETCH(int, current);

    RecordingDialog dialog;
    // Set before the click, since the add hook reads it for each row.
    dialog.hideAdded = hideAdded;
    addModelTesters(&dialog);
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("n%1").arg(i);
    fillNames(&dialog, names);
    // Small enough that 40 rows do not fit, so the check for the current row being in view at the
    // end has something to test.
    dialog.resize(400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *top = HostGui::topTable(&dialog);
    for (int row : hidden)
        dialog.setTopViewRowsVisiblity(row, false);
    if (selection.isEmpty())
        top->selectAll();
    else
        selectRows(top, selection);
    // Brings the added rows into view as they would be for a user who has just selected them, so
    // that the scroll position starts near the end of the selection.
    top->scrollToItem(top->item(selection.isEmpty() ? 0 : selection.last(), 0));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    QCOMPARE(top->currentRow(), current);
    // With every row hidden there is no current cell whose selection or position could be checked.
    if (current < 0)
        return;
    QList<int> selectedRows;
    for (const QModelIndex &index : top->selectionModel()->selectedRows())
        selectedRows << index.row();
    QCOMPARE(selectedRows, QList<int>{current});
    // Lets pending layout and scroll work finish before the position of the current row is read.
    QCoreApplication::processEvents();
    // The centre of the cell is compared, so a row cut off slightly at the edge of the viewport
    // still counts as in view.
    QVERIFY(top->viewport()->rect().contains(top->visualRect(top->currentIndex()).center()));
}

void tst_HostGui::hiddenRowsAndCurrentItem()
{
    RecordingDialog dialog;
    fillNames(&dialog, {"a", "b", "c"});
    QTableWidget *top = HostGui::topTable(&dialog);

    dialog.setTopViewRowsVisiblity(0, false);
    dialog.setTopViewRowsVisiblity(-1, false);
    // Both -1 and 3, one past the last row, are outside the table and must be ignored; the lists
    // below show that just row 0 was hidden.
    dialog.setTopViewRowsVisiblity(3, false);
    QVERIFY(top->isRowHidden(0));
    QCOMPARE(texts(dialog.getTopListItems(true)), (QStringList{"b", "c"}));
    QCOMPARE(texts(dialog.getTopListItems(false)), (QStringList{"a", "b", "c"}));

    // the current cell is the row's name, which a screen reader reads
    dialog.setFirstVisibleItemAsCurrent();
    QCOMPARE(top->currentItem(), top->item(1, 0));
    // The caller passes the item of column 1, as the getters return it, and the current cell
    // becomes column 0 of the same row.
    dialog.setTopViewCurrentItem(top->item(2, 1));
    QCOMPARE(top->currentItem(), top->item(2, 0));
    // A null item leaves the current cell as it was and does not clear it, so the result of a
    // failed lookup can be passed on directly.
    dialog.setTopViewCurrentItem(nullptr);
    QCOMPARE(top->currentItem(), top->item(2, 0));
    dialog.setFirstVisibleItemAsCurrent(); // a shown current row stays current
    QCOMPARE(top->currentItem(), top->item(2, 0));

    // Row 0 is hidden since the start, so after these two calls no row is shown.
    dialog.setTopViewRowsVisiblity(1, false);
    dialog.setTopViewRowsVisiblity(2, false);
    dialog.setFirstVisibleItemAsCurrent();
    // With nothing to show the current item is cleared; keeping row 2 would leave a hidden row
    // current.
    QVERIFY(!top->currentItem());

    dialog.setTopViewRowsVisiblity(0, true);
    QVERIFY(!top->isRowHidden(0));
    dialog.setFirstVisibleItemAsCurrent();
    // A row shown again can be found again, starting from the state without a current item.
    QCOMPARE(top->currentItem(), top->item(0, 0));
}

// A letter typed in the upper table moves to a row starting with it, as in any view, but never
// to a row the filter hides: that row would be current, and selected, unseen.
void tst_HostGui::typedLettersFindShownRows()
{
    RecordingDialog dialog;
    // Needed for setText() below to reach the filter, which does the hiding.
    dialog.connectSignal2Slots();
    fillNames(&dialog, {"apple", "berry", "cherry", "cocoa"});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *top = HostGui::topTable(&dialog);
    // "a" occurs in "apple" and "cocoa" but not in "berry" and "cherry", so rows 0 and 3 stay
    // shown.
    dialog.findChild<QLineEdit *>(QStringLiteral("filterText"))->setText(QStringLiteral("a"));
    QVERIFY(top->isRowHidden(1) && top->isRowHidden(2));
    top->setFocus();
    top->setCurrentCell(0, 0);
    top->selectRow(0);

    QTest::keyClick(top, Qt::Key_B); // only "berry", hidden
    QCOMPARE(top->currentRow(), 0);
    // The selection is checked beside the current row, because a hidden row could be selected
    // while the current one stays put.
    QCOMPARE(top->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(top->selectionModel()->selectedRows().first().row(), 0);
    // Letters typed within the keyboard input interval are joined into one search text. Waiting
    // longer makes the next key a new search for "c" and not one for "bc".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(top, Qt::Key_C); // "cherry" hidden, "cocoa" shown
    QVERIFY(!top->isRowHidden(top->currentRow()));
    // Staying on row 0 and going on to "cocoa" in row 3 are both accepted; what counts is that
    // "cherry" is not reached.
    QVERIFY(top->currentRow() == 0 || top->currentRow() == 3);
}

void tst_HostGui::filterRunsOnChanges()
{
    RecordingDialog dialog;
    dialog.fillEntityList({new DataItem(QStringLiteral("All Entities"), 0xFFFFFFFFu, 0),
                           new DataItem(QStringLiteral("Job"), 1u, 0)});
    dialog.fillGroupsList({QStringLiteral("All Groups"), QStringLiteral("Drill")});
    fillNames(&dialog, {"a", "b", "c"});
    QCOMPARE(dialog.filterCalls, 0); // a fill leaves the filtering to its caller

    auto *filterText = dialog.findChild<QLineEdit *>(QStringLiteral("filterText"));
    auto *entityList = dialog.findChild<QComboBox *>(QStringLiteral("entityList"));
    auto *groupList = dialog.findChild<QComboBox *>(QStringLiteral("groupList"));
    // This also leaves a text in the field, so that the clear() after connecting is a real change
    // and emits its signal.
    filterText->setText(QStringLiteral("x"));
    QCOMPARE(dialog.filterCalls, 0); // not connected yet

    dialog.connectSignal2Slots();
    // Called twice to show that the connections are not doubled; otherwise each change would run
    // the filter two times.
    dialog.connectSignal2Slots();
    filterText->clear();
    QTest::keyClicks(filterText, QStringLiteral("b"));
    // One run for clearing "x" and one for typing "b". Doubled connections would give 4.
    QCOMPARE(dialog.filterCalls, 2);
    entityList->setCurrentIndex(1);
    QCOMPARE(dialog.filterCalls, 3);
    groupList->setCurrentIndex(1);
    QCOMPARE(dialog.filterCalls, 4);
    QCOMPARE(dialog.getSelectedEntityMask(), 1);
    QCOMPARE(dialog.getSelectedGroupName(), QStringLiteral("Drill"));
    QCOMPARE(dialog.getUserFilterText(), QStringLiteral("b"));
    QCOMPARE(texts(dialog.getTopListItems(true)), QStringList{"b"});

    // a refill shows every new row and does not filter
    fillNames(&dialog, {"a", "b", "c", "ab"});
    QCOMPARE(dialog.filterCalls, 4);
    // The filter text is still "b", which "a" and "c" do not contain. That they are shown proves
    // that the refill neither filtered nor kept old hidden flags.
    QCOMPARE(texts(dialog.getTopListItems(true)), (QStringList{"a", "b", "c", "ab"}));
    // Covers all four runs above: the table's updates were off during each, and the next line
    // checks that they were turned on again.
    QVERIFY(!dialog.filterRanWithUpdates);
    QVERIFY(HostGui::topTable(&dialog)->updatesEnabled());
}

void tst_HostGui::contextMenuItems()
{
    RecordingDialog dialog;
    // The dialog is the menu's parent and frees it, so the test has nothing to delete.
    auto *menu = new QMenu(&dialog);
    menu->addAction(QStringLiteral("Clear"));
    dialog.setCustomContextMenu(menu);
    // Setting the same menu again must be harmless; the pointer is used further down.
    dialog.setCustomContextMenu(menu);
    fillNames(&dialog, {"a", "b", "c"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    // Tall enough to leave blank space under the three rows, which the last part of the test needs
    // for its click.
    dialog.resize(600, 700);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    // Top of the third row plus its height gives the lower edge of the rows; 2 more pixels are
    // clearly outside. The next check makes sure that this point is still within the viewport.
    const int belowRows = chosenTable->rowViewportPosition(2) + chosenTable->rowHeight(2) + 2;
    QVERIFY(belowRows < chosenTable->viewport()->height());
    QCOMPARE(chosenTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(dialog.getItemsForContextMenuCallback().isEmpty());

    // The event goes to the viewport, since that is the widget under the mouse, and its position
    // is in the viewport's coordinates like those of visualItemRect().
    const auto openMenuAt = [&](const QPoint &position) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                chosenTable->viewport()->mapToGlobal(position));
        QCoreApplication::sendEvent(chosenTable->viewport(), &event);
    };

    // With nothing selected the item has to come from the row under the mouse, here row 1.
    chosenTable->clearSelection();
    openMenuAt(chosenTable->visualItemRect(chosenTable->item(1, 1)).center());
    QTRY_VERIFY(menu->isVisible());
    // Hidden before the query, which shows that the items can still be asked for after the menu
    // has closed.
    menu->hide();
    QCOMPARE(texts(dialog.getItemsForContextMenuCallback()), QStringList{"b"});
    QCOMPARE(dialog.getItemsForContextMenuCallback().first()->column(), 1);

    // An existing selection decides the items, in table order and not in the order 2, 0 in which
    // it was made.
    selectRows(chosenTable, {2, 0});
    QCOMPARE(texts(dialog.getItemsForContextMenuCallback()), (QStringList{"a", "c"}));

    chosenTable->clearSelection();
    openMenuAt(QPoint(5, belowRows));
    // Closes the menu in case it opened, so that no popup is left holding the input.
    menu->hide();
    // A click below the rows must also drop the row remembered from the first click, or "b" would
    // come back here.
    QVERIFY(dialog.getItemsForContextMenuCallback().isEmpty());
}

void tst_HostGui::editCurrentItemOpensColumnOne()
{
    RecordingDialog dialog;
    auto *delegate = new RecordingDelegate(&dialog);
    dialog.setItemDelegate(delegate);
    dialog.setItemDelegate(nullptr); // keeps the delegate
    fillNames(&dialog, {"a", "b"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    // Adding rows may have left a current cell, so it is cleared explicitly. editCurrentItem()
    // must then do nothing.
    chosenTable->setCurrentIndex(QModelIndex());
    dialog.editCurrentItem();
    QVERIFY(delegate->editedColumns.isEmpty());

    // The current cell is put in column 0 on purpose, to show that the editor opens in column 1 of
    // that row all the same.
    chosenTable->setCurrentCell(1, 0);
    dialog.editCurrentItem();
    QCOMPARE(delegate->editedColumns, QList<int>{1});
    auto *editor = chosenTable->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("b"));
    // Escape closes the editor without committing, so the dialog is not destroyed with an edit in
    // progress.
    QTest::keyClick(editor, Qt::Key_Escape);

    // the upper table never edits
    QCOMPARE(HostGui::topTable(&dialog)->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void tst_HostGui::headerTitlesAndIcons()
{
    RecordingDialog dialog;
    dialog.setHeaderTitle(0, QStringLiteral("Attribute"));
    dialog.setHeaderTitle(1, QStringLiteral("Condition"));
    // The tables have columns 0 and 1, so 2 is out of range and must neither add a column nor
    // change a title.
    dialog.setHeaderTitle(2, QStringLiteral("ignored"));
    for (QTableWidget *table : {HostGui::topTable(&dialog), HostGui::chosenTable(&dialog)}) {
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Attribute"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Condition"));
        QCOMPARE(table->columnCount(), 2);
    }
    // -1 is the value before any call to setDisplayUnits().
    QCOMPARE(dialog.displayUnits(), -1);
    dialog.setDisplayUnits(1);
    QCOMPARE(dialog.displayUnits(), 1);

    auto *addButton = dialog.findChild<QPushButton *>(QStringLiteral("addButton"));
    auto *removeButton = dialog.findChild<QPushButton *>(QStringLiteral("removeButton"));
    // Saved because a failed icon lookup has to leave the button as it was, with its text and
    // without an icon.
    const QString removeText = removeButton->text();
    QVERIFY(!dialog.setButtonPixmap(AttributesSelectionDialog::RemoveButton,
                                    QStringLiteral("NoSuchIcon.ico")));
    QCOMPARE(removeButton->text(), removeText);
    QVERIFY(removeButton->icon().isNull());

    // an icon of the icon theme, found by the name without its extension
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("hosttest/16x16")));
    QFile index(dir.filePath(QStringLiteral("hosttest/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // A minimal theme: the index names one directory of size 16, and the image saved below has to
    // lie in that directory under the icon's name for the lookup to succeed.
    index.write("[Icon Theme]\nName=hosttest\nDirectories=16x16\n\n[16x16]\nSize=16\n");
    index.close();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    QVERIFY(pixmap.save(dir.filePath(QStringLiteral("hosttest/16x16/Add.png"))));

    // Search paths and theme name are global to the application, so both are saved here and put
    // back before the test can end.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("hosttest"));
    const bool found =
        dialog.setButtonPixmap(AttributesSelectionDialog::AddButton, QStringLiteral("Add.ico"));
    // a theme icon resolves against the current theme, so look before restoring it
    const bool hasIcon = !addButton->icon().isNull();
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
    // Checked after the restore and not at the call, because a failing QVERIFY returns at once and
    // would leave the temporary theme active for the tests that follow.
    QVERIFY(found);
    QVERIFY(hasIcon);
}

namespace {

// A shown, active window with three chosen rows "a", "b", "c" and the same three above.
struct ChosenWindow
{
    RecordingDialog dialog;
    // Uses the dialog as its parent, so it has to be declared after it: members are initialised in
    // the order of declaration. The dialog deletes the menu.
    QMenu *menu = new QMenu(&dialog);

    ChosenWindow()
    {
        menu->addAction(QStringLiteral("Act"));
        dialog.setCustomContextMenu(menu);
        fillNames(&dialog, {"a", "b", "c"});
        HostGui::topTable(&dialog)->selectAll();
        dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
        // A known current cell, which focusOrder compares with at the end to show that Tab moved
        // between controls and not between cells.
        HostGui::topTable(&dialog)->setCurrentCell(0, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    // Kept out of the constructor because the wait can fail and the caller has to check it with
    // QVERIFY. Before the window is active, focusWidget() and shortcuts cannot be relied on.
    bool active() { return QTest::qWaitForWindowActive(&dialog); }
    // Gives null for an unknown object name.
    QWidget *child(const char *name) const
    {
        return dialog.findChild<QWidget *>(QLatin1String(name));
    }
};

// Read anew at each step, since a key press can move the focus. It is null while no window of the
// application has the focus.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The label whose buddy the widget is.
QLabel *labelOf(const QWidget *dialog, const QWidget *widget)
{
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == widget)
            return label;
    }
    // Null means that no label names the widget as its buddy, so callers need a widget that has
    // one.
    return nullptr;
}

// Whether `later` comes after `earlier` in reading order: a lower row, or further right in
// the same row.
bool readsAfter(const QWidget *earlier, const QWidget *later)
{
    // Both rectangles are in the window's coordinates, because pos() is relative to the parent and
    // the two widgets may have different parents.
    const QRect a(earlier->mapTo(earlier->window(), QPoint()), earlier->size());
    const QRect b(later->mapTo(later->window(), QPoint()), later->size());
    if (b.top() >= a.bottom())
        return true;
    // The two overlap vertically, so they share a row and the horizontal position decides. With a
    // 100 x 20 widget at (0, 0) and another at (110, 10), the tops and bottoms cross and 110 is
    // right of 99, so the second reads after the first.
    return b.top() < a.bottom() && a.top() < b.bottom() && b.left() >= a.right();
}

} // namespace

void tst_HostGui::focusOrder()
{
    ChosenWindow window;
    QVERIFY(window.active());
    // the window opens where the user types first
    QCOMPARE(focused(), window.child("filterText"));

    // Tab walks the controls in reading order, into and out of each table once, and wraps;
    // the button box lays OK and Cancel out in the platform's order
    QStringList buttons = {"okButton", "cancelButton"};
    // The expected order follows from where the buttons actually are, so the test holds on
    // platforms that put Cancel first.
    if (window.child("cancelButton")->x() < window.child("okButton")->x())
        buttons.swapItemsAt(0, 1);
    // Starts with the stop after the filter field, where the focus is now, and ends with the
    // filter field: nine steps make one full round.
    const QStringList expected = QStringList{"topTable", "addButton", "removeButton", "chosenTable"}
        + buttons + QStringList{"entityList", "groupList", "filterText"};
    QStringList forward;
    QList<QWidget *> walked;
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        forward << focused()->objectName();
        walked << focused();
    }
    QCOMPARE(forward, expected);
    for (int i = 1; i < walked.size(); ++i) {
        // Index 5 is the last button and 6 is entityList at the top of the window, so this pair
        // runs against the reading order by design.
        if (i != 6) // the wrap from the last button to the first list
            QVERIFY2(readsAfter(walked.at(i - 1), walked.at(i)), qPrintable(forward.at(i)));
    }
    // The walk ends in the filter field and began in the upper table, which closes the round that
    // the loop left open.
    QVERIFY(readsAfter(walked.last(), walked.first()));
    // the cells stayed where they were
    QCOMPARE(HostGui::topTable(&window.dialog)->currentIndex(),
             HostGui::topTable(&window.dialog)->model()->index(0, 0));

    // Shift+Tab walks back the same way
    QStringList backward;
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(focused(), Qt::Key_Backtab);
        backward << focused()->objectName();
    }
    // Going back from the filter field the first stop is groupList, so the reversed list skips its
    // own first entry, filterText, which is appended as the last stop.
    QStringList reversed(expected.crbegin() + 1, expected.crend());
    reversed << QStringLiteral("filterText");
    QCOMPARE(backward, reversed);
}

// Four starting widgets with two shortcuts each give eight rows. Key and modifier travel as int
// and are cast back in the test.
void tst_HostGui::filterField_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const char *from : {"topTable", "chosenTable", "okButton", "entityList"}) {
        QTest::addRow("Ctrl+F from %s", from)
            << QString::fromLatin1(from) << int(Qt::Key_F) << int(Qt::ControlModifier);
        QTest::addRow("Alt+F from %s", from)
            << QString::fromLatin1(from) << int(Qt::Key_F) << int(Qt::AltModifier);
    }
}

void tst_HostGui::filterField()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    ChosenWindow window;
    QVERIFY(window.active());
    auto *filterText = qobject_cast<QLineEdit *>(window.child("filterText"));
    QVERIFY(filterText->placeholderText().contains(QLatin1Char('*')));
    QVERIFY(filterText->placeholderText().contains(QLatin1Char('?')));
    QVERIFY(filterText->isClearButtonEnabled());
    // Some text has to be in the field, or the check that the shortcut selects it would compare
    // empty strings.
    QTest::keyClicks(filterText, QStringLiteral("b"));

    window.child(from.toLatin1().constData())->setFocus();
    // Makes sure that the focus really left the field, so that its return can be put down to the
    // shortcut.
    QVERIFY(focused() != filterText);
    QTest::keyClick(focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(focused(), filterText);
    // the text is selected, so typing replaces it
    QCOMPARE(filterText->selectedText(), QStringLiteral("b"));

    // Enter goes on to the list, and the window stays open
    QTest::keyClick(filterText, Qt::Key_Return);
    QCOMPARE(focused(), HostGui::topTable(&window.dialog));
    QVERIFY(window.dialog.isVisible());
    // QDialog::Accepted is 1, so 0 shows that Enter did not accept the dialog through its default
    // button.
    QCOMPARE(window.dialog.result(), 0);
}

// The key ends in the default text after its last separator. For a label "objectName" is the
// widget it belongs to, not the label, and an empty name stands for the window title. A mnemonic
// of 0 leaves out the key press.
void tst_HostGui::textsAndMnemonics_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("mnemonic");

    // The translation moves the mnemonic from E to N, so the key press proves that the translated
    // text is in effect.
    QTest::newRow("entity label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#102@$@#&Entity:")
                                  << "entityList"
                                  << "Ei&nheit:" << int(Qt::Key_N);
    QTest::newRow("group label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#103@$@#&Group:")
                                 << "groupList"
                                 << "&Gruppe:" << int(Qt::Key_G);
    QTest::newRow("filter label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#104@$@#&Filter:")
                                  << "filterText"
                                  << "Fil&ter:" << int(Qt::Key_T);
    QTest::newRow("add") << QByteArray("@$@#host_gui@$@#GENERAL@$@#106@$@#&Add") << "addButton"
                         << "&Hinzu" << int(Qt::Key_H);
    QTest::newRow("remove") << QByteArray("@$@#host_gui@$@#GENERAL@$@#107@$@#&Remove")
                            << "removeButton"
                            << "&Weg" << int(Qt::Key_W);
    QTest::newRow("OK") << QByteArray("@$@#host_gui@$@#GENERAL@$@#108@$@#&OK") << "okButton"
                        << "&Gut" << 0;
    QTest::newRow("Cancel") << QByteArray("@$@#host_gui@$@#GENERAL@$@#109@$@#&Cancel")
                            << "cancelButton"
                            << "&Abbrechen" << 0;
    QTest::newRow("title") << QByteArray("@$@#host_gui@$@#GENERAL@$@#101@$@#Select Attributes")
                           << ""
                           << "Auswahl" << 0;
}

void tst_HostGui::textsAndMnemonics()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, objectName);
    QFETCH(QString, translation);
    QFETCH(int, mnemonic);

    // the defaults carry a mnemonic each
    const QString defaultText = QString::fromLatin1(key.mid(key.lastIndexOf("@$@#") + 4));
    // The window title has no mnemonic and is exempt. For the others the text cut from the key,
    // such as "&Filter:", must contain an ampersand.
    QVERIFY(objectName.isEmpty() || defaultText.contains(QLatin1Char('&')));
    // Has to come before the window is built, as the texts are expected to be translated in a
    // window created afterwards.
    pim__nls_register(key.constData(), translation.toUtf8().constData());
    ChosenWindow window;
    QVERIFY(window.active());
    if (objectName.isEmpty()) {
        QCOMPARE(window.dialog.windowTitle(), translation);
        return;
    }
    QWidget *widget = window.child(objectName.toLatin1().constData());
    QVERIFY(widget);
    // Null for the lists and the filter field, whose text is then read from their label. The same
    // pointer decides further down between a focus check and a click check.
    auto *button = qobject_cast<QPushButton *>(widget);
    QCOMPARE(button ? button->text() : labelOf(&window.dialog, widget)->text(), translation);
    if (!mnemonic)
        return;

    // Alt and the mnemonic focus a list or the filter, and press a button
    HostGui::chosenTable(&window.dialog)->setFocus();
    // A chosen row is selected so that the remove button has a row to act on when its mnemonic
    // presses it.
    HostGui::chosenTable(&window.dialog)->selectRow(1);
    if (!button) {
        QTest::keyClick(focused(), Qt::Key(mnemonic), Qt::AltModifier);
        QTRY_COMPARE(focused(), widget);
        return;
    }
    // Created before the key press, because a spy records just the signals emitted after its
    // construction.
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::keyClick(focused(), Qt::Key(mnemonic), Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
}

void tst_HostGui::keyboardContextMenu_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Shift+F10") << "Shift+F10";
    QTest::newRow("Menu key") << "Menu";
    QTest::newRow("keyboard context-menu event") << "event";
}

void tst_HostGui::keyboardContextMenu()
{
    QFETCH(QString, how);
    ChosenWindow window;
    QVERIFY(window.active());
    QTableWidget *chosen = HostGui::chosenTable(&window.dialog);
    chosen->setFocus();
    chosen->setCurrentCell(1, 0);
    // Leaves the current cell at row 1 but nothing selected, so the menu has to take its item from
    // the current row.
    chosen->clearSelection();

    if (how == QLatin1String("Shift+F10")) {
        QTest::keyClick(chosen, Qt::Key_F10, Qt::ShiftModifier);
    } else if (how == QLatin1String("Menu")) {
        QTest::keyClick(chosen, Qt::Key_Menu);
    } else {
        // The position (1, 1) is deliberately far from row 1. A keyboard event's position says
        // nothing about the row, and the check of the menu's place below would fail if it were
        // used.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                chosen->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(chosen, &event);
    }
    QTRY_VERIFY(window.menu->isVisible());
    // it opens below the current row, and acts on it
    const QRect row = chosen->visualRect(chosen->model()->index(1, 0));
    QCOMPARE(window.menu->pos(), chosen->viewport()->mapToGlobal(row.bottomLeft()));
    QCOMPARE(texts(window.dialog.getItemsForContextMenuCallback()), QStringList{"b"});
    // Sent to the menu, which has to close alone: the same key in the dialog would dismiss the
    // dialog.
    QTest::keyClick(window.menu, Qt::Key_Escape);
    QTRY_VERIFY(!window.menu->isVisible());
    QVERIFY(window.dialog.isVisible());
}

// Run at scale factors 1 and 2 (QT_SCALE_FACTOR): the rules are in device-independent pixels.
void tst_HostGui::sizeRules()
{
    RecordingDialog dialog;
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("attribute_%1").arg(i);
    fillNames(&dialog, names);
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Confirms that the scale factor asked for in the environment is really in force, 1 when it is
    // unset, so that a run meant for factor 2 cannot pass at 1.
    QCOMPARE(dialog.devicePixelRatioF(),
             qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

    // no maximum; it opens at its size hint as far as the screen allows
    QCOMPARE(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // A tenth of the available area is left free. A hint 900 high on a screen with 800 available
    // opens at 720.
    const QSize room = dialog.screen()->availableGeometry().size() * 0.9;
    // The order matters: the size is cut to the screen first and raised to the minimum hint last,
    // so on a very small screen the minimum wins.
    QCOMPARE(dialog.size(), dialog.sizeHint().boundedTo(room).expandedTo(dialog.minimumSizeHint()));

    // Whole rows by integer division: a viewport 250 high with rows of 20 counts as 12. It needs
    // at least one row, as the height of row 0 stands for all.
    const auto rowsShown = [](const QTableWidget *table) {
        return table->viewport()->height() / table->rowHeight(0);
    };
    // at its size hint each table shows a dozen rows
    dialog.resize(dialog.sizeHint());
    QTRY_COMPARE(dialog.size(), dialog.sizeHint());
    QVERIFY(rowsShown(HostGui::topTable(&dialog)) >= 12);
    QVERIFY(rowsShown(HostGui::chosenTable(&dialog)) >= 12);

    // at its smallest every control keeps its usable size, and the tables a few rows
    dialog.resize(1, 1);
    // The request for 1 x 1 is clamped to the minimum size, and the window system may deliver that
    // late, hence the retry.
    QTRY_COMPARE(dialog.size(), dialog.minimumSize());
    // The new size has to pass through the layouts before the sizes of the children are read.
    QCoreApplication::processEvents();
    QVERIFY(rowsShown(HostGui::topTable(&dialog)) >= 4);
    QVERIFY(rowsShown(HostGui::chosenTable(&dialog)) >= 4);
    auto *filterText = dialog.findChild<QLineEdit *>(QStringLiteral("filterText"));
    // Room for about twenty characters, measured in the field's own font and so independent of the
    // platform's font size.
    QVERIFY(filterText->width() >= 20 * filterText->fontMetrics().averageCharWidth());
    const QList<QWidget *> controls = dialog.findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        // Limited to visible direct children: viewports, scroll bars and other inner parts are
        // sized by the widget that owns them.
        if (!control->isVisible() || control->parentWidget() != &dialog)
            continue;
        // The object name goes into the message, since the loop would not show otherwise which
        // control became too narrow.
        QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                 qPrintable(control->objectName()));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                 qPrintable(control->objectName()));
    }
}

// The test class is declared in this source and not in a header, so the code moc generates for it
// is included right after, where the class is complete.
QTEST_MAIN(tst_HostGui)
#include "tst_hostgui.moc"
