// The host stand-ins: low-level services, attribute catalogue and its JSON loader, and the
// selection dialog base, each driven through its public surface.

#include "support/testsupport.h"

#include <host/standin/selectionwindow.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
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
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <string>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace TestSupport;

namespace {

using OrvQt::AttrNameRole;

// A row item that counts its instances, so tests see who clones and who deletes.
class CountedItem : public QTableWidgetItem
{
public:
    // The name goes in twice, as the item's text and under AttrNameRole. RecordingDialog passes an
    // item's text to findItemByAttrName(), so the two must stay equal for that lookup to hit.
    explicit CountedItem(const QString &name) : QTableWidgetItem(name)
    {
        setData(AttrNameRole, name);
        ++live;
    }
    // Copies have to be counted here too. The destructor counts down for any instance, so an
    // uncounted copy would drag `live` below the real number and end below zero.
    CountedItem(const CountedItem &other) : QTableWidgetItem(other) { ++live; }
    ~CountedItem() override { --live; }
    // Cloning goes through the counted copy constructor. With the inherited clone() the dialog
    // would hold plain QTableWidgetItem copies and sums such as 3 + 6 in fillClonesTwicePerRow()
    // could not come out.
    QTableWidgetItem *clone() const override { return new CountedItem(*this); }

    // Shared by all tests of the process. cleanup() requires it to be 0 after a test, when the
    // dialogs on the test's stack are gone: above 0 an item was left behind, below 0 one was
    // created without being counted.
    static int live;
};

int CountedItem::live = 0;

// Records the hooks the base calls; its filter hides the rows without the filter text.
class RecordingDialog : public AttributesSelectionDialog
{
public:
    RecordingDialog() : AttributesSelectionDialog(0, nullptr, {}) {}

    // Hides a row unless the text of its column 1 contains the filter text, case-sensitively and
    // without wildcards. An empty filter text is contained in any string and shows all rows.
    // Column 1 is read without a null check, so each row must have an item there.
    void filterAttributeList() override
    {
        ++filterCalls;
        // A latch: one call made while the upper table still repaints sets it for good.
        // filterRunsOnChanges() expects it to stay false, that is, the base suspends the table's
        // updates around the hook.
        if (HostGui::topTable(this)->updatesEnabled())
            filterRanWithUpdates = true;
        const QString filter = getUserFilterText();
        for (int row = 0; row < HostGui::topTable(this)->rowCount(); ++row)
            setTopViewRowsVisiblity(row, HostGui::topTable(this)->item(row, 1)->text().contains(filter));
    }
    // hideAdded: the added row leaves the upper table, as the assign dialog's does
    void addButtonClickedCB(QTableWidgetItem *item) override
    {
        // Keeps the pointer and not the text, because addRows() asks the item for its table and
        // column afterwards. The pointers belong to the upper table and hold until that table is
        // filled again.
        added << item;
        if (hideAdded) {
            // The row is hidden before a new current item is looked for, otherwise the row just
            // added could be picked again. This moves the current row to the first shown one, so
            // addKeepsPlace() passes only if the base places the current row after the hooks have
            // run.
            setTopViewRowsVisiblity(item->row(), false);
            setFirstVisibleItemAsCurrent();
        }
    }
    void removeButtonClickedCB(QTableWidgetItem *item) override
    {
        // The text is copied because the chosen row leaves the table as part of the removal, and a
        // stored pointer could not be read by the test later.
        removed << item->text();
        QTableWidgetItem *top = findItemByAttrName(item->text());
        // Records where the attribute sits in the upper table, -1 if it isn't there.
        // removeKeepsPlace() compares it with the row worked out from the one-letter name.
        foundRows << (top ? top->row() : -1);
        if (top && hideAdded) {
            setTopViewRowsVisiblity(top->row(), true);
            setTopViewCurrentItem(top);
        }
    }

    bool hideAdded = false;
    QList<int> foundRows;
    int filterCalls = 0;
    bool filterRanWithUpdates = false;
    QList<QTableWidgetItem *> added;
    QStringList removed;
};

// Notes the column for which a view asks for an editor, then lets the base class build the real
// one, so that editing still works and the test can read the editor's text.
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
    // Mutable because createEditor() is const in the base class and has to write to it.
    mutable QList<int> editedColumns;
};

// Dereferences the items unchecked, so a list with a null entry, as some tests pass to the dialog,
// must not be given to it.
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
    QList<QTableWidgetItem *> items;
    for (const QString &name : names)
        items << new CountedItem(name);
    dialog->fillAttributeList(items);
    // Deleting the originals right after the fill is possible because the table holds clones. What
    // stays alive is two counted items per name.
    qDeleteAll(items);
}

// Adds row after row through the selection model, because QTableWidget::selectRow() would replace
// the earlier rows in a multi-row selection. The current cell isn't moved. The order of `rows`
// doesn't survive: a selection has none, so tests that pass {3, 0, 2} expect the dialog to work in
// table order.
void selectRows(QTableWidget *table, const QList<int> &rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Each tester watches its model and turns a broken signal or index rule, such as a row removed
// without notice, into a test failure. The dialog is their parent, so they live as long as the
// tables they watch.
void addModelTesters(AttributesSelectionDialog *dialog)
{
    for (QTableWidget *table : {HostGui::topTable(dialog), HostGui::chosenTable(dialog)})
        new QAbstractItemModelTester(table->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, dialog);
}

// Copies the half-open range from `from` up to but not including `to`. The caller keeps from <= to
// <= sizeof the record; nothing is checked here.
QByteArray attributeBytes(const OrvQt::AttributeDefinition *record, size_t from, size_t to)
{
    return QByteArray(reinterpret_cast<const char *>(record) + from, int(to - from));
}

// True for an empty range as well, as 0 zeros equal a size of 0. A check with wrong offsets that
// yields no bytes would therefore pass.
bool allZero(const QByteArray &bytes)
{
    return bytes.count('\0') == bytes.size();
}

// Walks the catalogue from the start and collects the names whose entity mask fits. The loop stops
// on an error as well as at the end, so a failing iteration shows up as a shorter list and not as
// an error.
QStringList catalogueNames(unsigned int mask)
{
    QStringList names;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    while (kast__atr_next(0, 1, mask, &cursor, &record) == 0 && record)
        names << QString::fromUtf8(record->name);
    return names;
}

} // namespace

// Qt Test calls init(), the test and cleanup() once per data row. A slot named like a test plus
// `_data` supplies that test's rows. The tests share process-wide state, namely catalogue,
// switches, log and registered texts, and rely on cleanup() to empty it between them.
class tst_Host : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // PimLowLevel
    void messageCatalogue();
    void configurationSwitches();
    void statusLog();
    void memoryBlocks();
    void freeingForeignBlockAborts_data();
    void freeingForeignBlockAborts();
    void caseInsensitiveCompare_data();
    void caseInsensitiveCompare();
    void wildcardMatch_data();
    void wildcardMatch();
    void attributePrompt();
    void unitsConversion_data();
    void unitsConversion();
    void editedInDisplayUnits();
    void unitsWords_data();
    void unitsWords();
    void displayUnitsWord_data();
    void displayUnitsWord();

    // Kast
    void iterationFollowsMask_data();
    void iterationFollowsMask();
    void emptyCatalogueEndsAtOnce();
    void iterationFailure_data();
    void iterationFailure();
    void catalogueCopiesRecord();
    void fixedFieldsCut_data();
    void fixedFieldsCut();
    void valueAreaByType();
    void loadJsonOfEveryType();
    void loadJsonRefusesFaults_data();
    void loadJsonRefusesFaults();
    void loadJsonDocumentFaults_data();
    void loadJsonDocumentFaults();
    void loadJsonReadsRegularFilesOnly_data();
    void loadJsonReadsRegularFilesOnly();

    // HostGui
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
    // Started in init() and checked in cleanup(), so one comparison covers exactly one data row.
    LiveBlocks m_liveBlocks;
};

void tst_Host::init()
{
    m_liveBlocks.start();
}

// Runs after every data row. The four clear calls at the end give the next test an empty start;
// emptyCatalogueEndsAtOnce() and the exact record counts of the loader tests depend on that.
void tst_Host::cleanup()
{
    m_liveBlocks.check();
    QCOMPARE(CountedItem::live, 0);
    kast__cat_clear();
    pim__cfg_clear();
    pim__log_clear();
    pim__nls_clear();
}

// ---- PimLowLevel -------------------------------------------------------------------------

void tst_Host::messageCatalogue()
{
    // A key has four fields, each led by the four characters @$@#. The fourth is the text to
    // answer with while nothing is registered for the key.
    const char key[] = "@$@#orv_qt@$@#GENERAL@$@#967@$@#Name";
    const char *defaultText = nullptr;
    {
        // the answer lives in the catalogue, not in the caller's key
        std::string transient(key);
        // The string dies at the end of this block. If the answer pointed into it, the comparison
        // below would read freed memory.
        defaultText = pim__nls_nlst(transient.c_str());
    }
    QCOMPARE(defaultText, "Name");
    // QCOMPARE on two const char pointers compares the texts, so this asks for an equal answer and
    // not for the same address.
    QCOMPARE(pim__nls_nlst(key), defaultText);

    // A registered text replaces the default for the same key. The pointer answered before it must
    // keep reading "Name", since callers may hold on to it across a change.
    pim__nls_register(key, "Nom");
    QCOMPARE(pim__nls_nlst(key), "Nom");
    QCOMPARE(defaultText, "Name"); // earlier answers stay readable
    pim__nls_clear();
    QCOMPARE(pim__nls_nlst(key), "Name");

    const char *plain = "Plain text";
    // Without the separators the argument isn't a key, and the text itself is the answer. The same
    // holds for a key that stops after three fields: it comes back whole.
    QCOMPARE(pim__nls_nlst(plain), plain);
    const char *threeFields = "@$@#orv_qt@$@#GENERAL@$@#967";
    QCOMPARE(pim__nls_nlst(threeFields), threeFields);
    // A fourth field that is present but empty answers the empty text. That sets it apart from the
    // three-field key above, which is echoed.
    QCOMPARE(pim__nls_nlst("@$@#orv_qt@$@#GENERAL@$@#12@$@#"), "");
    // Null is answered with a real, empty string, so callers can pass the result on without a
    // check of their own.
    QVERIFY(pim__nls_nlst(nullptr));
    QCOMPARE(pim__nls_nlst(nullptr), "");
}

void tst_Host::configurationSwitches()
{
    // A marker handed to each successful or failing read below. The comparison near the end proves
    // that none of the reads before it wrote to it.
    char byte = 0x5a;
    // a key without a value succeeds and leaves the caller's preset: callers preset false
    bool value = true;
    // Read once with the preset true and once with false. A single preset couldn't tell "left
    // alone" from "happened to be written with the same value".
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
    value = false;
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, false);

    pim__cfg_set("edt_disp_attr_by_prompt", true);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);

    // Makes reads of this one key fail although its value true is still stored. The preset is set
    // to false first, so an unchanged false shows that a failed read writes nothing. The other key
    // goes on succeeding.
    pim__cfg_set_failure("edt_disp_attr_by_prompt", true);
    value = false;
    QVERIFY(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte) != 0);
    QCOMPARE(value, false);
    QVERIFY(pim__cfg_get("edt_show_obsolete_attrs", &value, &byte) == 0);

    // With the failure switched off the stored true is back: failing hides the value and doesn't
    // erase it.
    pim__cfg_set_failure("edt_disp_attr_by_prompt", false);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
    QCOMPARE(byte, char(0x5a));

    // A stored false is a value like any other. `value` is still true from the read before, so the
    // false below must come from the store.
    pim__cfg_set("edt_disp_attr_by_prompt", false);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, false);
    pim__cfg_clear();
    // After the clear the preset true survives. Had the stored false outlived the clear, the read
    // would overwrite it.
    value = true;
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
}

// Entries keep the order in which they were logged. An index one past the last entry, 2 with two
// entries, is answered with an empty file name.
void tst_Host::statusLog()
{
    pim__log_status_check("orv_qt", 123);
    pim__log_status_check("other", 7);
    QCOMPARE(pim__log_count(), 2);
    QCOMPARE(pim__log_file(0), "orv_qt");
    QCOMPARE(pim__log_line(0), 123);
    QCOMPARE(pim__log_file(1), "other");
    QCOMPARE(pim__log_line(1), 7);
    QCOMPARE(pim__log_file(2), "");
    pim__log_clear();
    QCOMPARE(pim__log_count(), 0);
}

void tst_Host::memoryBlocks()
{
    // Counts are compared with this starting value, because blocks from elsewhere in the process
    // may be alive already.
    const long before = pim__mem_live_blocks();
    void *block = pim__mem_malloc(224, 1, "orv_qt", 1);
    // A request for 0 bytes still yields a block of its own, with an address different from the
    // other one, counted and to be freed like it.
    void *empty = pim__mem_malloc(0, 1, "orv_qt", 2);
    QVERIFY(block && empty && block != empty);
    QCOMPARE(pim__mem_live_blocks(), before + 2);
    // Freeing null is allowed and leaves the count as it is.
    pim__mem_free(nullptr, 1, "orv_qt", 3);
    QCOMPARE(pim__mem_live_blocks(), before + 2);
    // The constant and the file name repeat those of the allocation; the line number differs and
    // may. freeingForeignBlockAborts() covers what happens when one of the first two doesn't
    // match.
    pim__mem_free(block, 1, "orv_qt", 4);
    pim__mem_free(empty, 1, "orv_qt", 5);
    QCOMPARE(pim__mem_live_blocks(), before);
}

void tst_Host::freeingForeignBlockAborts_data()
{
    // The word selects the one step that goes wrong in the child process; the row names say what
    // it stands for.
    QTest::addColumn<QByteArray>("misuse");
    QTest::newRow("never handed out") << QByteArray("foreign");
    QTest::newRow("freed twice") << QByteArray("twice");
    QTest::newRow("freed with another file name") << QByteArray("file");
    QTest::newRow("freed with another constant") << QByteArray("freeOne");
    QTest::newRow("allocated with another constant") << QByteArray("mallocOne");
}

// The blocks' contract with their callers: each misuse aborts, so no test can pass over it.
void tst_Host::freeingForeignBlockAborts()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, misuse);
    // The misuse ends the process that commits it, so it is committed in a child and the test
    // looks at how the child died.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        int local = 0;
        // "foreign" keeps the address of a local variable, which the allocator never handed out.
        // The other words replace it with a real block, for "mallocOne" allocated with the
        // constant 0 and freed with 1.
        void *block = &local;
        if (misuse != "foreign")
            block = pim__mem_malloc(8, misuse == "mallocOne" ? 0 : 1, "child", 1);
        if (misuse == "twice")
            pim__mem_free(block, 1, "child", 2);
        // The call that has to abort. For "twice" the block was freed properly one step earlier;
        // for "freeOne" the constant is 2 in place of 1; for "file" the name is "other" in place
        // of "child".
        pim__mem_free(block, misuse == "freeOne" ? 2 : 1, misuse == "file" ? "other" : "child", 3);
        // Reached only if nothing aborted. _exit() leaves without the exit handlers the child
        // inherited from the test process, and the parent sees a normal exit and fails the test.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    // The signal must be SIGABRT. A crash on the bad pointer would also end the child by a signal
    // but wouldn't show that the misuse was detected.
    QCOMPARE(WTERMSIG(status), SIGABRT);
#else
    QSKIP("needs fork");
#endif
}

void tst_Host::caseInsensitiveCompare_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equalIgnoringCase");
    // Sign of the case-sensitive comparison a against b. In "case" it is -1, because 'D' (68)
    // sorts before 'd' (100); in "prefix" it is -1, because the shorter text ends first.
    QTest::addColumn<int>("strcmpSign");
    QTest::newRow("same") << QByteArray("Drill") << QByteArray("Drill") << true << 0;
    QTest::newRow("case") << QByteArray("DRILL") << QByteArray("drill") << true << -1;
    QTest::newRow("prefix") << QByteArray("drill") << QByteArray("drill_size") << false << -1;
    QTest::newRow("different") << QByteArray("net") << QByteArray("job") << false << 1;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << true << 0;
}

void tst_Host::caseInsensitiveCompare()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equalIgnoringCase);
    QFETCH(int, strcmpSign);
    QCOMPARE(pim__str_cmp_nc(a.constData(), b.constData()) == 0, equalIgnoringCase);
    // Tried in both directions, since equality must not depend on which text comes first.
    QCOMPARE(pim__str_cmp_nc(b.constData(), a.constData()) == 0, equalIgnoringCase);
    const int order = pim__str_strcmp(a.constData(), b.constData());
    // A strcmp-like result promises no more than its sign. This reduces it to -1, 0 or 1: for -32
    // it is 0 - 1 = -1.
    QCOMPARE((order > 0) - (order < 0), strcmpSign);
    // a null text reads as empty
    QCOMPARE(pim__str_cmp_nc(nullptr, a.constData()) == 0, a.isEmpty());
    // Null counts as the empty text in either position, so it equals `a` in the row "empty" and in
    // no other.
    QCOMPARE(pim__str_strcmp(a.constData(), nullptr) == 0, a.isEmpty());
}

void tst_Host::wildcardMatch_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << QByteArray("drill") << QByteArray("drill") << true;
    QTest::newRow("whole text only") << QByteArray("drill_size") << QByteArray("drill") << false;
    QTest::newRow("star alone") << QByteArray("anything") << QByteArray("*") << true;
    QTest::newRow("star on empty text") << QByteArray("") << QByteArray("*") << true;
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("empty pattern") << QByteArray("a") << QByteArray("") << false;
    QTest::newRow("empty text") << QByteArray("") << QByteArray("?") << false;
    QTest::newRow("star in the middle") << QByteArray("drill_size") << QByteArray("d*e") << true;
    QTest::newRow("star takes nothing") << QByteArray("de") << QByteArray("d*e") << true;
    QTest::newRow("no match at the end") << QByteArray("drill_sizes") << QByteArray("d*e") << false;
    // The first tries fail: "ss" at index 2, then "sis" at index 3. The star has to give way until
    // "sip" is found at index 6, and the last star takes the rest.
    QTest::newRow("star backtracks") << QByteArray("mississippi") << QByteArray("*sip*") << true;
    // "ss" matches at index 2. The second star must then pass over the first p, which is followed
    // by another p, to reach the "pi" at the end.
    QTest::newRow("last star backtracks") << QByteArray("mississippi") << QByteArray("*ss*pi") << true;
    // "sip" does occur, but the text goes on with "pi" and the pattern has no star left to take
    // it.
    QTest::newRow("suffix missing") << QByteArray("mississippi") << QByteArray("*sip") << false;
    QTest::newRow("question mark") << QByteArray("net") << QByteArray("n?t") << true;
    QTest::newRow("question needs one") << QByteArray("nt") << QByteArray("n?t") << false;
    QTest::newRow("case in text") << QByteArray("DrillSize") << QByteArray("drill*") << true;
    QTest::newRow("case in pattern") << QByteArray("drill") << QByteArray("D?ILL") << true;
    QTest::newRow("other characters literal") << QByteArray("a.b") << QByteArray("a.b") << true;
    QTest::newRow("dot is no wildcard") << QByteArray("axb") << QByteArray("a.b") << false;
    QTest::newRow("brackets literal") << QByteArray("a[1]") << QByteArray("a[1]") << true;
    // The character takes two bytes. A matcher that works byte by byte would let the question mark
    // take the first byte and then fail on the second.
    QTest::newRow("UTF-8 question takes a character")
        << QByteArray("h\xc3\xa9llo") << QByteArray("h?llo") << true;
    // The reverse case: two question marks against one two-byte character. Byte by byte this would
    // match; by characters the second mark finds nothing.
    QTest::newRow("UTF-8 character is one")
        << QByteArray("h\xc3\xa9") << QByteArray("h??") << false;
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows, and the next letter, C or c, is one. Case is ignored beyond ASCII too.
    QTest::newRow("UTF-8 case") << QByteArray("\xc3\x89" "COLE") << QByteArray("\xc3\xa9" "cole") << true;
    // Ignoring case doesn't mean ignoring accents: a plain e isn't the accented one.
    QTest::newRow("UTF-8 pattern on ASCII") << QByteArray("ecole") << QByteArray("\xc3\xa9" "cole") << false;

    // 10000 letters a and one b. A matcher that retries all earlier stars would try the ways to
    // spread 32 stars over the text and practically not return. Retrying just the latest star
    // keeps the work to about text length times pattern length.
    const QByteArray longText = QByteArray(10000, 'a') + 'b';
    // Fails because the pattern wants an a at the end and the text ends in b. The second row has
    // as many stars, 31 + 1, but ends in b and matches.
    QTest::newRow("many stars, no match") << longText << QByteArray("*a").repeated(32) << false;
    QTest::newRow("many stars, match") << longText << QByteArray("*a").repeated(31) + "*b" << true;
}

void tst_Host::wildcardMatch()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, matches);
    // Just the low byte of the result carries the answer, so the rest is masked off before the
    // comparison.
    QCOMPARE(pim__str_cmp_reg(text.constData(), pattern.constData()) & 0xff, matches ? 1 : 0);
    // Null on either side is no match, with the whole result 0. It isn't read as the empty text
    // here: an empty text matches "*", a null one doesn't. pim__str_cmp_nc() treats null the other
    // way.
    QCOMPARE(pim__str_cmp_reg(nullptr, pattern.constData()), 0);
    QCOMPARE(pim__str_cmp_reg(text.constData(), nullptr), 0);
}

void tst_Host::attributePrompt()
{
    const char *name = "drill_size";
    const char *prompt = "Drill Size";
    // The prompt wins if it has any text. An empty or a null prompt falls back to the name, and
    // with the name null as well the answer is an empty text and not null.
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, prompt), prompt);
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, ""), name);
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, nullptr), name);
    QCOMPARE(pim__nls_nlsa_get_att_prompt(nullptr, nullptr), "");
}

void tst_Host::unitsConversion_data()
{
    // The codes are those of unitsWords_data(): 0 inch, 1 mm, 2 mil, 3 micron. The rows run each
    // pair in both directions where the units differ, apart from the last block, which covers the
    // conversions that must change nothing.
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<float>("expected");

    QTest::newRow("inch to mm") << 1.0f << 0 << 1 << 25.4f;
    QTest::newRow("mm to inch") << 25.4f << 1 << 0 << 1.0f;
    QTest::newRow("inch to mil") << 1.0f << 0 << 2 << 1000.0f;
    QTest::newRow("mil to inch") << 1000.0f << 2 << 0 << 1.0f;
    QTest::newRow("inch to micron") << 1.0f << 0 << 3 << 25400.0f;
    QTest::newRow("micron to inch") << 25400.0f << 3 << 0 << 1.0f;
    QTest::newRow("mm to mil") << 0.0254f << 1 << 2 << 1.0f;
    QTest::newRow("mil to mm") << 1.0f << 2 << 1 << 0.0254f;
    QTest::newRow("mm to micron") << 1.0f << 1 << 3 << 1000.0f;
    QTest::newRow("micron to mm") << 1000.0f << 3 << 1 << 1.0f;
    QTest::newRow("mil to micron") << 1.0f << 2 << 3 << 25.4f;
    QTest::newRow("micron to mil") << 25.4f << 3 << 2 << 1.0f;
    QTest::newRow("same units") << 2.5f << 1 << 1 << 2.5f;
    // -1 means no units. A value without units on one side stays as it is, and so does one with a
    // code outside the table, such as 9; neither counts as an error.
    QTest::newRow("from no units") << 2.5f << -1 << 1 << 2.5f;
    QTest::newRow("to no units") << 2.5f << 0 << -1 << 2.5f;
    QTest::newRow("unknown code") << 2.5f << 9 << 0 << 2.5f;
}

void tst_Host::unitsConversion()
{
    QFETCH(float, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(float, expected);
    // Converts in place and returns 0, also when there was nothing to convert or the pointer is
    // null.
    QCOMPARE(pim__norb_units_convert_2(&value, from, to), 0);
    // QCOMPARE on floats allows for rounding, so 25.4 / 25.4 need not be exactly 1.
    QCOMPARE(value, expected);
    QCOMPARE(pim__norb_units_convert_2(nullptr, from, to), 0);
}

void tst_Host::editedInDisplayUnits()
{
    // a value edited as 1 inch ends in the attribute's millimetres
    int units = 7;
    // `units` starts at 7 so that the 0 read back is known to have been written by the call.
    QCOMPARE(pim__norb_units_convert(0, &units, 0), 0);
    QCOMPARE(units, 0);
    float value = 1.0f;
    // The target comes before the source here: 1 (mm) is the attribute's unit and `units`, 0
    // (inch), the one the value was typed in. pim__norb_units_convert_2() takes them the other way
    // round, so swapping the two functions needs the arguments swapped too.
    QCOMPARE(pim__norb_units_convert_f(&value, 1, units), 0);
    QCOMPARE(value, 25.4f);

    // With -1 as display units nothing is converted. If `units` still held 0 from above, the value
    // would again become 25.4.
    pim__norb_units_convert(0, &units, -1);
    value = 1.0f;
    pim__norb_units_convert_f(&value, 1, units);
    QCOMPARE(value, 1.0f);
    // Null pointers are accepted by both calls. There is nothing to compare; coming back is the
    // test.
    pim__norb_units_convert(0, nullptr, 1);
    pim__norb_units_convert_f(nullptr, 1, 0);
}

void tst_Host::unitsWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("code");
    QTest::newRow("inch") << QByteArray("inch") << 0;
    QTest::newRow("in") << QByteArray("in") << 0;
    QTest::newRow("INCH") << QByteArray("INCH") << 0;
    QTest::newRow("mm") << QByteArray("mm") << 1;
    QTest::newRow("mil") << QByteArray("mil") << 2;
    QTest::newRow("micron") << QByteArray("micron") << 3;
    QTest::newRow("um") << QByteArray("um") << 3;
    // An unknown word gives -1, the code for no units, with which unitsConversion() leaves a value
    // unchanged.
    QTest::newRow("furlong") << QByteArray("furlong") << -1;
    // "mi" begins both "mil" and "micron". The word must match in full, so it yields no units and
    // not the first hit.
    QTest::newRow("prefix") << QByteArray("mi") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

void tst_Host::unitsWords()
{
    QFETCH(QByteArray, word);
    QFETCH(int, code);
    QCOMPARE(pim__norb_get_str_units(word.constData()), code);
    QCOMPARE(pim__norb_get_str_units(nullptr), -1);
}

void tst_Host::displayUnitsWord_data()
{
    QTest::addColumn<int>("attrUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QByteArray>("word");
    // The display units decide the word if their code is known. Otherwise the attribute's own
    // units do, and without those the word is empty.
    QTest::newRow("display inch") << 1 << 0 << QByteArray("inch");
    QTest::newRow("display micron, no attribute units") << -1 << 3 << QByteArray("micron");
    QTest::newRow("attribute's own mm") << 1 << -1 << QByteArray("mm");
    QTest::newRow("attribute's own mil") << 2 << -1 << QByteArray("mil");
    QTest::newRow("no units at all") << -1 << -1 << QByteArray("");
    QTest::newRow("unknown attribute units") << 7 << -1 << QByteArray("");
    // Code 9 converts nothing, as the row "unknown code" of unitsConversion_data() shows. The
    // value is still in mil, so the word must say mil.
    QTest::newRow("unknown display units convert nothing") << 2 << 9 << QByteArray("mil");
}

void tst_Host::displayUnitsWord()
{
    QFETCH(int, attrUnits);
    QFETCH(int, displayUnits);
    QFETCH(QByteArray, word);
    const char *answer = pim__norb_cur_units_str(attrUnits, displayUnits);
    // Checked apart from the comparison, because a QByteArray made from null is empty and would
    // equal the expected empty word.
    QVERIFY(answer);
    QCOMPARE(QByteArray(answer), word);
}

// ---- Kast --------------------------------------------------------------------------------

void tst_Host::iterationFollowsMask_data()
{
    // A record is handed out if its mask shares a bit with the one asked for. "both" carries two
    // bits and so appears under job and under feature; no record carries the net bit, and that
    // list is empty.
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << uint(OrvQt::AllEntities) << QStringList{"job", "feature", "both"};
    QTest::newRow("job") << uint(OrvQt::JobEntity) << QStringList{"job", "both"};
    QTest::newRow("feature") << uint(OrvQt::FeatureEntity) << QStringList{"feature", "both"};
    QTest::newRow("net") << uint(OrvQt::NetEntity) << QStringList();
}

void tst_Host::iterationFollowsMask()
{
    QFETCH(uint, mask);
    QFETCH(QStringList, names);

    const struct { const char *name; unsigned int mask; } attributes[] = {
        {"job", OrvQt::JobEntity},
        {"feature", OrvQt::FeatureEntity},
        {"both", OrvQt::JobEntity | OrvQt::FeatureEntity},
    };
    // The pointers returned by addAttribute(), against which the iteration is checked below: it
    // must hand out the catalogue's own records and not copies.
    QList<OrvQt::AttributeDefinition *> records;
    for (const auto &attribute : attributes) {
        Kast::AttributeSpec described;
        described.name = QString::fromLatin1(attribute.name);
        described.entityMask = attribute.mask;
        records << Kast::addAttribute(described);
    }

    // The result is the same for any of these entity numbers. What is handed out depends on the
    // mask.
    for (int entityDID : {0, 42, -1}) {
        int cursor = 0;
        OrvQt::AttributeDefinition *record = nullptr;
        QStringList seen;
        // Two conditions end the loop: a non-zero result is an error, a null record with result 0
        // is the regular end. The cursor starts at 0, is advanced by the call and must be passed
        // back unchanged.
        while (kast__atr_next(entityDID, 1, mask, &cursor, &record) == 0 && record) {
            QVERIFY(records.contains(record));
            seen << QString::fromUtf8(record->name);
        }
        QCOMPARE(seen, names);
        // the end stays the end
        record = records.first();
        // `record` was set to a real record just before, so the null found afterwards was written
        // by this call. Asking again after the end is allowed and gives the end once more.
        QCOMPARE(kast__atr_next(entityDID, 1, mask, &cursor, &record), 0);
        QVERIFY(!record);
    }

    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // Without a cursor or without a place for the record the call can't work, and it answers with
    // an error instead of a silent end.
    QVERIFY(kast__atr_next(0, 1, mask, nullptr, &record) != 0);
    QVERIFY(kast__atr_next(0, 1, mask, &cursor, nullptr) != 0);
}

void tst_Host::emptyCatalogueEndsAtOnce()
{
    int cursor = 0;
    // Its contents are never read. It lends its address so that `record` starts non-null and the
    // call has to write the null.
    OrvQt::AttributeDefinition dummy;
    OrvQt::AttributeDefinition *record = &dummy;
    QCOMPARE(kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record), 0);
    QVERIFY(!record);
    QCOMPARE(kast__cat_count(), 0);
}

void tst_Host::iterationFailure_data()
{
    // The number of calls that still succeed before one fails. With the three records a, b and c,
    // call 4 would report the end.
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<int>("handedOut");
    QTest::addColumn<bool>("fails");
    QTest::newRow("first call") << 0 << 0 << true;
    QTest::newRow("after one") << 1 << 1 << true;
    // Three records come out and the fourth call fails, so a caller that just looks for the null
    // record would take a broken iteration for a complete one.
    QTest::newRow("in place of the end") << 3 << 3 << true;
    // Call 4 reports the end before the failure is due. The unused failure must not strike the
    // next iteration, which the last check of the test runs through in full.
    QTest::newRow("beyond the end") << 4 << 3 << false;
}

void tst_Host::iterationFailure()
{
    QFETCH(int, failAfter);
    QFETCH(int, handedOut);
    QFETCH(bool, fails);

    for (const char *name : {"a", "b", "c"}) {
        Kast::AttributeSpec described;
        described.name = QString::fromLatin1(name);
        Kast::addAttribute(described);
    }
    kast__cat_fail_next_iteration(failAfter);

    int cursor = 0;
    int records = 0;
    int result = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // The result is kept in a variable because the loop ends the same way for the end and for a
    // failure; the checks below tell the two apart.
    while ((result = kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record)) == 0 && record)
        ++records;
    QCOMPARE(records, handedOut);
    QCOMPARE(result != 0, fails);

    // one shot: the iteration after it sees every record
    QCOMPARE(catalogueNames(OrvQt::AllEntities), (QStringList{"a", "b", "c"}));
}

void tst_Host::catalogueCopiesRecord()
{
    // The record stores the address of this array and not its strings, as the pointer comparison
    // below shows. The array therefore has to outlive the record.
    static const char *const choices[] = {"one", "two"};
    OrvQt::AttributeDefinition source;
    // Clears padding and unused bytes as well. The memcmp() below looks at the full size of the
    // record and would stumble over leftovers in them.
    std::memset(&source, 0, sizeof(source));
    source.type = OrvQt::Text;
    std::strcpy(source.name, "note");
    source.entityMask = OrvQt::LayerEntity;
    source.text.textDefault = "hello";
    source.text.textChoices = choices;
    source.text.textChoiceCount = 2;

    OrvQt::AttributeDefinition *copy = kast__cat_add(&source);
    QVERIFY(copy && copy != &source);
    QCOMPARE(std::memcmp(copy, &source, sizeof(source)), 0);
    QCOMPARE(copy->text.textChoices, choices);
    QCOMPARE(kast__cat_count(), 1);
    // A null record is refused with a null answer, and the name list that follows shows that
    // nothing was added for it.
    QVERIFY(!kast__cat_add(nullptr));
    QCOMPARE(catalogueNames(OrvQt::LayerEntity), QStringList{"note"});
    kast__cat_clear();
    QCOMPARE(kast__cat_count(), 0);
}

void tst_Host::fixedFieldsCut_data()
{
    // Selects the field for both halves of the test: where the text goes in and where the bytes
    // are read. The fields differ in what they hold, 64 bytes for name and prompt and 65 for the
    // group.
    QTest::addColumn<int>("field"); // 0 name, 1 prompt, 2 group
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    const QString e = QString::fromUtf8("\xc3\xa9");        // two bytes
    const QString euro = QString::fromUtf8("\xe2\x82\xac"); // three bytes
    const QString a62(62, 'a'), a63(63, 'a'), a64(64, 'a'), a65(65, 'a');
    // Lengths count in UTF-8 bytes. 62 letters and a two-byte character make 64 and just fit. 63
    // letters and the same character make 65: a cut at 64 would split the character, so it is
    // dropped and 63 bytes remain.
    QTest::newRow("name of 64 fills the field") << 0 << a64 << a64.toUtf8();
    QTest::newRow("name of 65 cut") << 0 << a65 << a64.toUtf8();
    QTest::newRow("name ends in a whole character") << 0 << a62 + e << (a62 + e).toUtf8();
    QTest::newRow("name not cut inside a character") << 0 << a63 + e << a63.toUtf8();
    // 62 + 3 = 65 bytes. Two of the three bytes would still fit, but the character goes as a whole
    // and 62 bytes stay.
    QTest::newRow("name not cut inside three bytes") << 0 << a62 + euro << a62.toUtf8();
    QTest::newRow("prompt not cut inside a character") << 1 << a63 + e << a63.toUtf8();
    QTest::newRow("group of 65") << 2 << a65 << a65.toUtf8();
    // 63 + 2 = 65 bytes fill the longer group field. One letter more, as in the next row, makes
    // 66, and the character is dropped.
    QTest::newRow("group ends in a whole character") << 2 << a63 + e << (a63 + e).toUtf8();
    QTest::newRow("group not cut inside a character") << 2 << a64 + e << a64.toUtf8();
    QTest::newRow("empty") << 0 << QString() << QByteArray();
}

void tst_Host::fixedFieldsCut()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);

    Kast::AttributeSpec described;
    (field == 0 ? described.name : field == 1 ? described.prompt : described.group) = text;
    const OrvQt::AttributeDefinition *record = Kast::addAttribute(described);
    const char *bytes = field == 0 ? record->name : field == 1 ? record->prompt : record->group;
    const int width = field == 0 ? OrvQt::AttributeDefinition::NameWidth
                    : field == 1 ? OrvQt::AttributeDefinition::PromptWidth
                                 : OrvQt::AttributeDefinition::GroupWidth;
    // Compares the full width of the field: the stored bytes, then zeros to its end. Bytes left
    // over from a cut text or from an earlier record would show here.
    QCOMPARE(QByteArray(bytes, width), stored + QByteArray(width - stored.size(), '\0'));
}

void tst_Host::valueAreaByType()
{
    // The part whose meaning depends on the type runs from here to the end of the record. The byte
    // checks below use it to show that the parts a type doesn't use are zero.
    const size_t valueArea = offsetof(OrvQt::AttributeDefinition, boolean);
    const size_t end = sizeof(OrvQt::AttributeDefinition);

    Kast::AttributeSpec described;
    described.name = QStringLiteral("plated");
    described.entityMask = OrvQt::FeatureEntity;
    described.boolDefault = true;
    const OrvQt::AttributeDefinition *boolean = Kast::addAttribute(described);
    QCOMPARE(boolean->type, int(OrvQt::Boolean));
    QCOMPARE(boolean->entityMask, int(OrvQt::FeatureEntity));
    QCOMPARE(boolean->boolean.boolDefault, 1);
    QVERIFY(allZero(attributeBytes(boolean, offsetof(OrvQt::AttributeDefinition, unused1), valueArea)));
    // The boolean default takes the first four bytes of the value area; what lies behind must be
    // zero.
    QVERIFY(allZero(attributeBytes(boolean, valueArea + 4, end)));

    // Started afresh for each type, so that a value set for the type before can't make a check
    // pass.
    described = Kast::AttributeSpec();
    described.type = OrvQt::Text;
    described.textDefault = QString::fromUtf8("caf\xc3\xa9");
    described.textChoices = QStringList{"x", "y"};
    described.offerTextChoices = 1;
    const OrvQt::AttributeDefinition *text = Kast::addAttribute(described);
    QCOMPARE(QString::fromUtf8(text->text.textDefault), described.textDefault);
    QCOMPARE(text->text.textChoiceCount, 2);
    QCOMPARE(text->text.textChoices[1], "y");
    QCOMPARE(text->text.offerTextChoices, 1);
    // Without a default the pointer is null, which differs from a default that is the empty text.
    // The same distinction is made by a JSON null in loadJsonOfEveryType().
    described.hasTextDefault = false;
    QVERIFY(!Kast::addAttribute(described)->text.textDefault);

    described = Kast::AttributeSpec();
    described.type = OrvQt::Option;
    described.options = QStringList{"round", "square"};
    described.optionDefault = 1;
    const OrvQt::AttributeDefinition *option = Kast::addAttribute(described);
    QCOMPARE(option->option.optionCount, 2);
    QCOMPARE(option->option.optionNames[0], "round");
    QCOMPARE(option->option.optionDefault, 1);
    described.options.clear();
    QCOMPARE(Kast::addAttribute(described)->option.optionCount, 0);

    described = Kast::AttributeSpec();
    described.type = OrvQt::Integer;
    described.intDefault = 5;
    described.minInt = -3;
    described.maxInt = 9;
    const OrvQt::AttributeDefinition *integer = Kast::addAttribute(described);
    QCOMPARE(integer->integer.intDefault, 5);
    QCOMPARE(integer->integer.minInt, -3);
    QCOMPARE(integer->integer.maxInt, 9);

    described = Kast::AttributeSpec();
    described.type = OrvQt::Float;
    described.floatDefault = 0.5f;
    described.minFloat = 0.125;
    described.maxFloat = 10.0;
    described.floatUnits = 1;
    const OrvQt::AttributeDefinition *floating = Kast::addAttribute(described);
    QCOMPARE(floating->floating.floatDefault, 0.5f);
    QCOMPARE(floating->floating.minFloat, 0.125);
    QCOMPARE(floating->floating.maxFloat, 10.0);
    QCOMPARE(floating->floating.floatUnits, 1);

    // A type outside the enumeration. The number is stored as given and the value area stays zero,
    // even though `described` still carries the float values from above.
    described.type = static_cast<OrvQt::AttributeType>(7);
    const OrvQt::AttributeDefinition *unknown = Kast::addAttribute(described);
    QCOMPARE(unknown->type, 7);
    QVERIFY(allZero(attributeBytes(unknown, valueArea, end)));

    // One boolean, two text, two option, one integer, one float and one unknown: 1 + 2 + 2 + 1 + 1
    // + 1 = 8. The records read earlier stay in place while others are added.
    QCOMPARE(kast__cat_count(), 8);
}

void tst_Host::loadJsonOfEveryType()
{
    const QByteArray json = R"({"attributes": [
        {"name": "plated", "prompt": "Plated", "group": "Drill", "type": "boolean",
         "entities": ["feature", "component"], "default": true},
        {"name": "note", "type": "text", "default": "hello", "textChoices": ["a", "b"],
         "offerTextChoices": true},
        {"name": "untitled", "type": "text", "default": null},
        {"name": "shape", "type": "option", "options": ["round", "square"], "default": "square"},
        {"name": "count", "type": "integer", "default": 3, "min": -1, "max": 10},
        {"name": "drill_size", "type": "float", "default": 0.5, "min": 0.1, "max": 2.5,
         "units": "mm", "entities": ["all"]}
    ]})";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("catalogue.json"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    // Closed before loading, since the loader opens the file by its name and would otherwise miss
    // bytes still in this object's buffer.
    file.close();

    // Starts with old text to show that a successful load clears it. A caller may thus reuse one
    // error string for several loads.
    QString error = QStringLiteral("stale");
    QVERIFY(Kast::loadJson(fileName, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(kast__cat_count(), 6);
    QCOMPARE(catalogueNames(OrvQt::AllEntities),
             (QStringList{"plated", "note", "untitled", "shape", "count", "drill_size"}));

    // The records in file order, so that records[3] is the fourth entry of the JSON above,
    // "shape".
    QList<const OrvQt::AttributeDefinition *> records;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    while (kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record) == 0 && record)
        records << record;

    QCOMPARE(records[0]->type, int(OrvQt::Boolean));
    QCOMPARE(records[0]->prompt, "Plated");
    QCOMPARE(records[0]->group, "Drill");
    QCOMPARE(uint(records[0]->entityMask), uint(OrvQt::FeatureEntity | OrvQt::ComponentEntity));
    QCOMPARE(records[0]->boolean.boolDefault, 1);

    QCOMPARE(records[1]->text.textDefault, "hello");
    QCOMPARE(records[1]->text.textChoiceCount, 2);
    QCOMPARE(records[1]->text.offerTextChoices, 1);
    // This entry names no entities and therefore applies to all of them. A missing "entities"
    // doesn't mean "none".
    QCOMPARE(uint(records[1]->entityMask), uint(OrvQt::AllEntities));
    // A JSON null as the default gives a null pointer, not an empty text.
    QVERIFY(!records[2]->text.textDefault);
    QCOMPARE(records[2]->text.offerTextChoices, 0);

    // The default is written as a word in the file and stored as its position: "square" is entry 1
    // of the options.
    QCOMPARE(records[3]->option.optionDefault, 1);
    QCOMPARE(records[3]->option.optionNames[1], "square");

    QCOMPARE(records[4]->integer.intDefault, 3);
    QCOMPARE(records[4]->integer.minInt, -1);
    QCOMPARE(records[4]->integer.maxInt, 10);

    QCOMPARE(records[5]->floating.floatDefault, 0.5f);
    // Bounds are compared as doubles, the default as a float. 0.1 has no exact binary form, so a
    // bound that had passed through a float would come back slightly off.
    QCOMPARE(records[5]->floating.minFloat, 0.1);
    QCOMPARE(records[5]->floating.maxFloat, 2.5);
    QCOMPARE(records[5]->floating.floatUnits, 1);

    // an option without a default and a float without units
    QVERIFY(Kast::loadJsonData(R"([{"name": "o", "type": "option", "options": ["x"]},
                                   {"name": "f", "type": "float"}])", "list.json", &error));
    // The cursor counts records, so 6 starts behind the six loaded first. This works because the
    // second load adds to the catalogue and doesn't replace it. That load also shows that a bare
    // array is accepted in place of an object with "attributes".
    cursor = 6;
    kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record);
    // -1 is no position in the option list and stands for "no default". In the same way -1 as
    // units means that the file gave none.
    QCOMPARE(record->option.optionDefault, -1);
    kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record);
    QCOMPARE(record->floating.floatUnits, -1);
}

void tst_Host::loadJsonRefusesFaults_data()
{
    // One faulty attribute per row. The message must name the field and contain the detail; an
    // empty detail is contained in any message and so asks for nothing more.
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("detail");

    QTest::newRow("name missing") << QByteArray(R"({"type": "boolean"})") << "name" << "missing";
    QTest::newRow("name empty") << QByteArray(R"({"name": "", "type": "boolean"})") << "name" << "empty";
    QTest::newRow("name not a string") << QByteArray(R"({"name": 5, "type": "boolean"})") << "name" << "string";
    // The loader refuses a name that is too long, whereas Kast::addAttribute() cuts it, see
    // fixedFieldsCut().
    QTest::newRow("name too long")
        << (R"({"name": ")" + QByteArray(65, 'n') + R"(", "type": "boolean"})") << "name" << "64";
    // 33 characters of two bytes make 66 bytes. The limit of 64 counts bytes, so a check on the
    // number of characters would let this through.
    QTest::newRow("name too long in bytes")
        << (R"({"name": ")" + QByteArray("\xc3\xa9").repeated(33) + R"(", "type": "boolean"})")
        << "name" << "64";
    QTest::newRow("type missing") << QByteArray(R"({"name": "a"})") << "type" << "missing";
    QTest::newRow("type unknown") << QByteArray(R"({"name": "a", "type": "date"})") << "type" << "\"date\"";
    QTest::newRow("unknown key") << QByteArray(R"({"name": "a", "type": "boolean", "colour": 1})") << "colour" << "";
    // "units" is a proper key, but for floats. A key that has no meaning for the given type is
    // refused like an unknown one.
    QTest::newRow("key of another type")
        << QByteArray(R"({"name": "a", "type": "integer", "units": "mm"})") << "units" << "integer";
    QTest::newRow("entity unknown")
        << QByteArray(R"({"name": "a", "type": "boolean", "entities": ["board"]})") << "entities" << "\"board\"";
    QTest::newRow("entities not an array")
        << QByteArray(R"({"name": "a", "type": "boolean", "entities": "job"})") << "entities" << "array";
    QTest::newRow("prompt not a string")
        << QByteArray(R"({"name": "a", "type": "boolean", "prompt": true})") << "prompt" << "string";
    QTest::newRow("boolean default")
        << QByteArray(R"({"name": "a", "type": "boolean", "default": 1})") << "default" << "";
    QTest::newRow("text default")
        << QByteArray(R"({"name": "a", "type": "text", "default": 1})") << "default" << "";
    QTest::newRow("offerTextChoices")
        << QByteArray(R"({"name": "a", "type": "text", "offerTextChoices": "yes"})") << "offerTextChoices" << "";
    // Entries are counted from 0, so "entry 1" is the number 2 behind "x".
    QTest::newRow("text choice not a string")
        << QByteArray(R"({"name": "a", "type": "text", "textChoices": ["x", 2]})") << "textChoices" << "entry 1";
    QTest::newRow("option default not an option")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x"], "default": "y"})") << "default" << "\"y\"";
    QTest::newRow("option default without options")
        << QByteArray(R"({"name": "a", "type": "option", "default": "y"})") << "default" << "\"y\"";
    QTest::newRow("integer default not whole")
        << QByteArray(R"({"name": "a", "type": "integer", "default": 1.5})") << "default" << "";
    // 3000000000 is above 2147483647, the largest 32-bit signed number, and must not be stored
    // wrapped around.
    QTest::newRow("integer beyond 32 bits")
        << QByteArray(R"({"name": "a", "type": "integer", "max": 3000000000})") << "max" << "";
    QTest::newRow("integer min above max")
        << QByteArray(R"({"name": "a", "type": "integer", "min": 5, "max": 3})") << "min" << "max";
    // No max is given. The bound that then applies lies below 0.5, so a min alone can already
    // contradict it.
    QTest::newRow("float min above max")
        << QByteArray(R"({"name": "a", "type": "float", "min": 0.5})") << "min" << "max";
    QTest::newRow("float default not a number")
        << QByteArray(R"({"name": "a", "type": "float", "default": "1"})") << "default" << "";
    // The record's texts are C strings that end at the first NUL. This name would read as empty,
    // and "ab", NUL, "cd" as "ab", so a NUL is refused in any text field and list entry below.
    QTest::newRow("NUL before the name")
        << QByteArray(R"({"name": "\u0000hidden", "type": "boolean"})") << "name" << "NUL";
    QTest::newRow("NUL inside the name")
        << QByteArray(R"({"name": "ab\u0000cd", "type": "boolean"})") << "name" << "NUL";
    QTest::newRow("NUL inside the prompt")
        << QByteArray(R"({"name": "a", "prompt": "ab\u0000cd", "type": "boolean"})") << "prompt" << "NUL";
    QTest::newRow("NUL inside the group")
        << QByteArray(R"({"name": "a", "group": "\u0000", "type": "boolean"})") << "group" << "NUL";
    QTest::newRow("NUL inside an option")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x", "y\u0000z"]})") << "options" << "entry 1";
    QTest::newRow("NUL inside a text choice")
        << QByteArray(R"({"name": "a", "type": "text", "textChoices": ["\u0000"]})") << "textChoices" << "NUL";
    QTest::newRow("NUL inside the text default")
        << QByteArray(R"({"name": "a", "type": "text", "default": "ab\u0000cd"})") << "default" << "NUL";
    // The max of 1e30 fits a float, whose range ends near 3.4e38. That leaves the default as the
    // single fault, and the message must name it.
    QTest::newRow("float default beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "default": 1e300, "max": 1e30})") << "default" << "float range";
    QTest::newRow("float bound beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "max": 1e300})") << "max" << "float range";
    // -1e39 is a valid double just outside the float range on the negative side.
    QTest::newRow("negative float bound beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "min": -1e39})") << "min" << "float range";
    QTest::newRow("integer default above max")
        << QByteArray(R"({"name": "a", "type": "integer", "default": 5, "min": 0, "max": 3})") << "default" << "outside";
    // Without a default the value is 0, and that implied 0 has to lie within the bounds too: 0 is
    // below 1.
    QTest::newRow("integer without default, 0 below min")
        << QByteArray(R"({"name": "a", "type": "integer", "min": 1, "max": 3})") << "default" << "outside";
    QTest::newRow("float default below min")
        << QByteArray(R"({"name": "a", "type": "float", "default": -0.5, "min": 0, "max": 1})") << "default" << "outside";
    // The test puts a valid attribute named "fine" in front, at position 0. The message points to
    // that first use of the name.
    QTest::newRow("name of an earlier attribute")
        << QByteArray(R"({"name": "fine", "type": "integer"})") << "name" << "attribute 0";
    QTest::newRow("key given twice")
        << QByteArray(R"({"name": "a", "type": "boolean", "name": "b"})") << "name" << "twice";
    // The raw string passes the backslash on to the JSON parser, which reads the escape as C. Keys
    // are therefore compared after unescaping, and the two spellings are one key.
    QTest::newRow("key given twice, once escaped")
        << QByteArray(R"({"name": "a", "type": "text", "textChoices": [], "text\u0043hoices": ["x"]})")
        << "textChoices" << "twice";
    // Repeated keys are noticed in a nested object as well, and the fault is reported for the
    // field that holds the object.
    QTest::newRow("key given twice inside a field")
        << QByteArray(R"({"name": "a", "type": "boolean", "default": {"x": 1, "x": 2}})") << "default" << "twice";
    // A name of 1048576 bytes. The message may quote it just in part, as the test limits the
    // message to less than 400 characters.
    QTest::newRow("1 MB name, echoed cut")
        << (R"({"name": ")" + QByteArray(1 << 20, 'n') + R"(", "type": "boolean"})") << "name" << "64";
    // A long key is quoted as its first 64 characters and an ellipsis, U+2026.
    QTest::newRow("1 MB unknown key, echoed cut")
        << (R"({"name": "a", "type": "boolean", ")" + QByteArray(1 << 20, 'k') + R"(": 1})")
        << QString(64, QLatin1Char('k')) + QChar(0x2026) << "";
    // The detail spells out a longer stretch of the message to pin its form: attribute name in
    // brackets, field, then the offending word.
    QTest::newRow("units unknown")
        << QByteArray(R"({"name": "drill_size", "type": "float", "units": "furlong"})")
        << "units" << "(\"drill_size\"): field \"units\": unknown units word \"furlong\"";
}

void tst_Host::loadJsonRefusesFaults()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QString, field);
    QFETCH(QString, detail);

    // An attribute from before the load. With it the final count of 1 proves two things: the
    // failed load added nothing, and it didn't clear what was there.
    Kast::AttributeSpec earlier;
    earlier.name = QStringLiteral("earlier");
    Kast::addAttribute(earlier);

    // The faulty attribute stands second, behind a valid one, so the message must speak of
    // attribute 1. A loader that added records while reading would have stored the first by then.
    const QByteArray json = R"({"attributes": [{"name": "fine", "type": "boolean"}, )" + attribute + "]}";
    QString error;
    // markers in the file name stay as they are
    const QString source = QStringLiteral("bad %1 %2.json");
    QVERIFY(!Kast::loadJsonData(json, source, &error));
    QVERIFY2(error.startsWith(source + QStringLiteral(": attribute 1")), qPrintable(error));
    // The quote is opened but not closed in the pattern, so the check matches the start of the
    // field name in the message.
    QVERIFY2(error.contains(QStringLiteral("field \"%1").arg(field)), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    QVERIFY2(error.size() < 400, qPrintable(error.left(400)));
    QCOMPARE(kast__cat_count(), 1); // not even the valid attribute before it
}

void tst_Host::loadJsonDocumentFaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("detail");
    // For text that isn't valid JSON the message gives the place as an offset, since there is no
    // attribute to name yet. Empty input counts as such a fault.
    QTest::newRow("syntax") << QByteArray(R"({"attributes": [)") << "offset";
    QTest::newRow("empty") << QByteArray() << "offset";
    QTest::newRow("no attributes") << QByteArray(R"({})") << "\"attributes\"";
    QTest::newRow("attributes not an array") << QByteArray(R"({"attributes": {}})") << "\"attributes\"";
    QTest::newRow("unknown key") << QByteArray(R"({"attributes": [], "version": 2})") << "\"version\"";
    QTest::newRow("entry not an object") << QByteArray(R"({"attributes": [7]})") << "attribute 0";
    QTest::newRow("key given twice") << QByteArray(R"({"attributes": [], "attributes": []})")
                                     << "\"attributes\" given twice";
    // The second entry repeats "type" with another key between the two. The check must work
    // without the outer "attributes" object and still count the entries.
    QTest::newRow("field given twice in a bare array")
        << QByteArray(R"([{"name": "a", "type": "boolean"}, {"type": "text", "name": "b", "type": "boolean"}])")
        << "attribute 1: field \"type\": given twice";
}

void tst_Host::loadJsonDocumentFaults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, detail);
    QString error;
    QVERIFY(!Kast::loadJsonData(json, QStringLiteral("doc.json"), &error));
    QVERIFY2(error.startsWith(QStringLiteral("doc.json: ")), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    // None of the faulty documents leaves a record behind, not even the one whose first entry is
    // valid.
    QCOMPARE(kast__cat_count(), 0);

    QTemporaryDir dir;
    // The directory exists and the file doesn't. The message starts with the path, as those for
    // faulty contents do, and replaces the text left from the load above.
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    QVERIFY(!Kast::loadJson(missing, &error));
    QVERIFY2(error.startsWith(missing + QStringLiteral(": ")), qPrintable(error));
}

void tst_Host::loadJsonReadsRegularFilesOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("directory") << "directory" << "not a regular file";
    QTest::newRow("FIFO") << "fifo" << "not a regular file";
    QTest::newRow("endless device") << "device" << "not a regular file";
    QTest::newRow("larger than the limit") << "large" << "larger than";
}

// Only regular files are read, up to the documented size: a FIFO would block and a device
// read without end.
void tst_Host::loadJsonReadsRegularFilesOnly()
{
    QFETCH(QString, kind);
    QFETCH(QString, detail);

    QTemporaryDir dir;
    // The %1 belongs to the name on purpose: a message built by filling placeholders one after
    // another would garble it.
    QString fileName = dir.filePath(QStringLiteral("catalogue %1.json"));
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("catalogue %1.json")));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // /dev/zero delivers bytes without end, so a loader that reads up to the end of the file
        // would not come back.
        fileName = QStringLiteral("/dev/zero");
    } else {
        // sparse: no disk space is taken
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused.
        QVERIFY(file.resize(Kast::MaxFileBytes + 1));
    }
    QString error;
    QVERIFY(!Kast::loadJson(fileName, &error));
    QVERIFY2(error.startsWith(fileName + QStringLiteral(": ")), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    QCOMPARE(kast__cat_count(), 0);
}

// ---- HostGui -----------------------------------------------------------------------------

void tst_Host::entitySelection_data()
{
    QTest::addColumn<QVariantList>("data");
    QTest::addColumn<int>("selected");
    // The mask as a signed number: 0xFFFFFFFF, all entities, reads as -1.
    QTest::addColumn<int>("mask");
    QTest::newRow("all entities first") << QVariantList{0xFFFFFFFFu, 1u} << 0 << -1;
    QTest::newRow("all entities later") << QVariantList{1u, 8u, 0xFFFFFFFFu} << 2 << -1;
    // The all-entities value arrives as a signed -1 here and as an unsigned number in the rows
    // above. Both must be recognized.
    QTest::newRow("all entities as int") << QVariantList{1u, -1} << 1 << -1;
    QTest::newRow("first of two all") << QVariantList{2u, 0xFFFFFFFFu, 0xFFFFFFFFu} << 1 << -1;
    // Without an all-entities entry the first one is selected, whatever its mask; 0x8000000 comes
    // back unchanged. With no entries the index is -1 and the mask 0.
    QTest::newRow("no all entities") << QVariantList{0x8000000u, 8u} << 0 << 0x8000000;
    QTest::newRow("no entries") << QVariantList{} << -1 << 0;
}

void tst_Host::entitySelection()
{
    QFETCH(QVariantList, data);
    QFETCH(int, selected);
    QFETCH(int, mask);

    RecordingDialog dialog;
    // Connected before the fill, otherwise a quiet fill would prove nothing: no filter call could
    // reach the hook anyway.
    dialog.connectSignal2Slots();
    auto *entityList = dialog.findChild<QComboBox *>(QStringLiteral("entityList"));
    QVERIFY(entityList);

    // a refill replaces (and frees) the earlier entries
    dialog.fillEntityList({new DataItem(QStringLiteral("stale"), 4u, 0)});
    QList<DataItem *> entries;
    for (int i = 0; i < data.size(); ++i)
        entries << new DataItem(QStringLiteral("entity %1").arg(i), data.at(i), 0);
    // Taken after the first fill, so the comparison below concerns the refill alone. The entries
    // are handed over with it, and the test doesn't delete them.
    const int filterCalls = dialog.filterCalls;
    dialog.fillEntityList(entries);

    QCOMPARE(entityList->count(), data.size());
    QCOMPARE(entityList->currentIndex(), selected);
    QCOMPARE(dialog.getSelectedEntityMask(), mask);
    QCOMPARE(dialog.filterCalls, filterCalls); // filled quietly

    auto *groupList = dialog.findChild<QComboBox *>(QStringLiteral("groupList"));
    dialog.fillGroupsList({QStringLiteral("All Groups"), QStringLiteral("Drill")});
    QCOMPARE(groupList->count(), 2);
    QCOMPARE(dialog.getSelectedGroupName(), QStringLiteral("All Groups"));
    QCOMPARE(dialog.filterCalls, filterCalls);
}

void tst_Host::fillClonesTwicePerRow()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    // The null entry must be skipped without leaving an empty row: four entries, three rows.
    QList<QTableWidgetItem *> items{new CountedItem("a"), new CountedItem("b"), nullptr,
                                    new CountedItem("c")};
    dialog.fillAttributeList(items);
    // The three originals and two clones for each of the three rows, one per column.
    QCOMPARE(CountedItem::live, 3 + 6);

    QTableWidget *top = dialog.findChild<QTableWidget *>(QStringLiteral("topTable"));
    QCOMPARE(top, HostGui::topTable(&dialog));
    QCOMPARE(top->rowCount(), 3);
    for (int row = 0; row < top->rowCount(); ++row) {
        QTableWidgetItem *first = top->item(row, 0);
        QTableWidgetItem *rowItem = top->item(row, 1);
        // Two separate items are needed because a QTableWidgetItem can belong to one cell only.
        QVERIFY(first && rowItem && first != rowItem);
        QVERIFY(!items.contains(first) && !items.contains(rowItem));
        QCOMPARE(rowItem->data(AttrNameRole), first->data(AttrNameRole));
    }
    QCOMPARE(texts(dialog.getTopListItems(false)), (QStringList{"a", "b", "c"}));
    // The lookup answers with the item in column 1, the same column that the add and remove hooks
    // get.
    QCOMPARE(dialog.findItemByAttrName(QStringLiteral("b")), top->item(1, 1));
    QVERIFY(!dialog.findItemByAttrName(QStringLiteral("z")));

    // the caller keeps its items; the table its copies
    qDeleteAll(items);
    QCOMPARE(CountedItem::live, 6);
    fillNames(&dialog, {"d"});
    // The refill frees the six old clones and makes two for "d".
    QCOMPARE(CountedItem::live, 2);
    QCOMPARE(top->rowCount(), 1);
}

void tst_Host::addRows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QStringList>("chosen");
    // Selected as 2, then 0, but added as a, c: the rows go over in table order and not in the
    // order of selection.
    QTest::newRow("button, rows in table order") << "button" << QList<int>{2, 0} << QStringList{"a", "c"};
    // All three rows are selected and row 1 is hidden afterwards. Being selected isn't enough; a
    // row the user can't see must not be added.
    QTest::newRow("button skips rows the filter hides") << "hidden" << QList<int>{0, 1, 2} << QStringList{"a", "c"};
    QTest::newRow("button without selection") << "button" << QList<int>{} << QStringList{};
    QTest::newRow("double click") << "double click" << QList<int>{} << QStringList{"b"};
    QTest::newRow("return") << "return" << QList<int>{1} << QStringList{"b"};
    QTest::newRow("enter") << "enter" << QList<int>{0, 1} << QStringList{"a", "b"};
}

void tst_Host::addRows()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, selection);
    QFETCH(QStringList, chosen);

    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b", "c"});
    dialog.show();
    // Mouse events go to positions in the window, and those are reliable once it has been laid out
    // and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *top = HostGui::topTable(&dialog);
    selectRows(top, selection);
    if (how == QLatin1String("button") || how == QLatin1String("hidden")) {
        if (how == QLatin1String("hidden"))
            dialog.setTopViewRowsVisiblity(1, false);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    } else if (how == QLatin1String("double click")) {
        // a double click arrives as a click and a second press
        const QRect rect = top->visualItemRect(top->item(1, 0));
        // The click alone must not add the row. If it did, the double click would leave "b" in the
        // chosen list twice.
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(top->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        // In a QDialog, Return and Enter normally press the default button. The table must take
        // the key before the dialog does.
        QTest::keyClick(top, how == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter);
        QVERIFY(dialog.isVisible()); // the key adds and does not close the dialog
    }

    QTableWidget *chosenTable = dialog.findChild<QTableWidget *>(QStringLiteral("chosenTable"));
    QCOMPARE(texts(dialog.getChosenList()), chosen);
    QCOMPARE(texts(dialog.added), chosen);
    for (int row = 0; row < chosenTable->rowCount(); ++row) {
        QTableWidgetItem *first = chosenTable->item(row, 0);
        QTableWidgetItem *rowItem = chosenTable->item(row, 1);
        QVERIFY(first && rowItem && first != rowItem);
        // the callback gets the upper row's item; the chosen row has copies of it
        QCOMPARE(dialog.added.at(row)->tableWidget(), top);
        // The hook gets the item of column 1, which is the one that findItemByAttrName() and
        // getTopListItems() return too.
        QCOMPARE(dialog.added.at(row)->column(), 1);
        QVERIFY(rowItem != dialog.added.at(row));
        QCOMPARE(first->text(), rowItem->text());
    }
    // Adding copies rows. Taking them out of the upper table's view is up to the hook, which does
    // nothing of the kind while hideAdded is false.
    QCOMPARE(top->rowCount(), 3);
}

// Copies of chosen rows join the chosen table after its rows, two clones each as an added row
// has, without the add handler: it has seen the attribute already.
void tst_Host::appendChosenRows()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b"});
    selectRows(HostGui::topTable(&dialog), {1});
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    QCOMPARE(dialog.added.size(), 1);
    // Counted after the first row was added, so that the difference below belongs to
    // appendChosenRows().
    const int live = CountedItem::live;

    QTableWidgetItem *source = chosenTable->item(0, 1);
    // A mixed list: an item of the chosen table itself, given twice, a null and an item of the
    // upper table. Three rows result, the null is skipped and repeated attributes are kept.
    const QList<QTableWidgetItem *> items{source, nullptr, HostGui::topTable(&dialog)->item(0, 1), source};
    HostGui::appendChosenRows(&dialog, items);
    QCOMPARE(texts(dialog.getChosenList()), (QStringList{"b", "b", "a", "b"}));
    QCOMPARE(dialog.added.size(), 1);
    // Three new rows of two clones each.
    QCOMPARE(CountedItem::live, live + 6);
    // The source sits in the very table that grows. It must stay where it is, as a table item
    // can't be moved into a second cell.
    QCOMPARE(chosenTable->item(0, 1), source);
    for (int row = 1; row < chosenTable->rowCount(); ++row) {
        QTableWidgetItem *first = chosenTable->item(row, 0);
        QTableWidgetItem *rowItem = chosenTable->item(row, 1);
        QVERIFY(first && rowItem && first != rowItem);
        QVERIFY(!items.contains(first) && !items.contains(rowItem));
        QCOMPARE(first->data(AttrNameRole), rowItem->data(AttrNameRole));
    }
    HostGui::appendChosenRows(&dialog, {});
    QCOMPARE(chosenTable->rowCount(), 4);
}

void tst_Host::removeRows()
{
    RecordingDialog dialog;
    addModelTesters(&dialog);
    fillNames(&dialog, {"a", "b", "c", "d"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    QCOMPARE(chosenTable->rowCount(), 4);

    // Selected out of order. The hooks must still run from top to bottom, and removing one row
    // must not shift the rows still to be removed.
    selectRows(chosenTable, {3, 0, 2});
    QTest::keyClick(chosenTable, Qt::Key_Delete);
    QCOMPARE(dialog.removed, (QStringList{"a", "c", "d"}));
    QCOMPARE(texts(dialog.getChosenList()), QStringList{"b"});

    dialog.removed.clear();
    selectRows(chosenTable, {0});
    // The button takes the same way as the Delete key: hook first, then the row goes. The upper
    // table keeps its four rows.
    dialog.findChild<QPushButton *>(QStringLiteral("removeButton"))->click();
    QCOMPARE(dialog.removed, QStringList{"b"});
    QCOMPARE(chosenTable->rowCount(), 0);
    QCOMPARE(HostGui::topTable(&dialog)->rowCount(), 4);
}

void tst_Host::removeKeepsPlace_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("current");
    // c leaves position 2 and d moves up to it, so d is current.
    QTest::newRow("one row") << QList<int>{2} << QStringList{"a", "b", "d", "e", "f"} << "d";
    // Nothing follows the last row, so the new last row, e, becomes current.
    QTest::newRow("last row") << QList<int>{5} << QStringList{"a", "b", "c", "d", "e"} << "e";
    // b, c and d leave, and e takes position 1, the place of the first removed row.
    QTest::newRow("a run") << QList<int>{1, 2, 3} << QStringList{"a", "e", "f"} << "e";
    // The first removed row is a at position 0, whatever the order of selection, and b takes that
    // place.
    QTest::newRow("scattered") << QList<int>{4, 0, 2} << QStringList{"b", "d", "f"} << "b";
    // b at position 1 is the first to go and c moves up to it. The later rows that went don't
    // count.
    QTest::newRow("scattered to the end") << QList<int>{1, 3, 4, 5} << QStringList{"a", "c"} << "c";
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{} << "";
}

// Removing keeps the chosen rows that were not selected, the same items in their order; the
// row that takes the first removed one's place is current and selected, so that a second
// Delete goes on from there.
void tst_Host::removeKeepsPlace()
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
    // Remembers the items by text, so that the check below can demand the same objects: rows that
    // stay must not be rebuilt from copies, as callers may hold pointers to them.
    QHash<QString, QTableWidgetItem *> before;
    for (QTableWidgetItem *item : dialog.getChosenList())
        before.insert(item->text(), item);

    selectRows(chosenTable, selection);
    QTest::keyClick(chosenTable, Qt::Key_Delete);
    QCOMPARE(texts(dialog.getChosenList()), left);
    for (QTableWidgetItem *item : dialog.getChosenList()) {
        QCOMPARE(item, before.value(item->text()));
        QCOMPARE(chosenTable->item(item->row(), 0)->text(), item->text());
    }
    QCOMPARE(dialog.removed.size(), selection.size());
    // each hook found its attribute's upper row
    for (int i = 0; i < dialog.removed.size(); ++i)
        QCOMPARE(dialog.foundRows.at(i), int(dialog.removed.at(i).at(0).unicode() - 'a'));
    QTableWidgetItem *currentItem = chosenTable->currentItem();
    QCOMPARE(currentItem ? currentItem->text() : QString(), current);
    QList<int> selectedRows;
    for (const QModelIndex &index : chosenTable->selectionModel()->selectedRows())
        selectedRows << index.row();
    // An empty name stands for an empty table, where there is no current item and nothing is
    // selected. The item is dereferenced in the other case only.
    QCOMPARE(selectedRows, current.isEmpty() ? QList<int>{} : QList<int>{currentItem->row()});
}

void tst_Host::addKeepsPlace_data()
{
    QTest::addColumn<bool>("hideAdded");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("current");
    QTest::newRow("row stays") << false << QList<int>{} << QList<int>{3} << 4;
    QTest::newRow("row leaves") << true << QList<int>{} << QList<int>{3} << 4;
    // Rows 2 and 3 are added and hidden by the hook, 4 and 5 were hidden before. The next row
    // still shown is 6.
    QTest::newRow("over hidden rows") << true << QList<int>{4, 5} << QList<int>{2, 3} << 6;
    // Nothing comes after 39, and 38 has just left as well, so the choice goes back to the nearest
    // shown row before them, 37.
    QTest::newRow("last rows") << true << QList<int>{} << QList<int>{1, 38, 39} << 37;
    // An empty selection stands for "select everything" in this test. No shown row remains, hence
    // no current row.
    QTest::newRow("every row") << true << QList<int>{} << QList<int>{} << -1;
}

// After Add the upper table's current row is the next shown one after the last row added,
// selected and in view: a keyboard user adds row after row.
void tst_Host::addKeepsPlace()
{
    QFETCH(bool, hideAdded);
    QFETCH(QList<int>, hidden);
    QFETCH(QList<int>, selection);
    QFETCH(int, current);

    RecordingDialog dialog;
    dialog.hideAdded = hideAdded;
    addModelTesters(&dialog);
    QStringList names;
    // Forty rows don't fit the small window set below, so staying in view takes scrolling and
    // can't succeed by accident.
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("n%1").arg(i);
    fillNames(&dialog, names);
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
    top->scrollToItem(top->item(selection.isEmpty() ? 0 : selection.last(), 0));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    QCOMPARE(top->currentRow(), current);
    if (current < 0)
        return;
    QList<int> selectedRows;
    for (const QModelIndex &index : top->selectionModel()->selectedRows())
        selectedRows << index.row();
    QCOMPARE(selectedRows, QList<int>{current});
    // Lets pending layout and scrolling happen before the position is measured.
    QCoreApplication::processEvents();
    QVERIFY(top->viewport()->rect().contains(top->visualRect(top->currentIndex()).center()));
}

void tst_Host::hiddenRowsAndCurrentItem()
{
    RecordingDialog dialog;
    fillNames(&dialog, {"a", "b", "c"});
    QTableWidget *top = HostGui::topTable(&dialog);

    dialog.setTopViewRowsVisiblity(0, false);
    // Row numbers outside the table, here -1 and 3 with three rows, are ignored.
    dialog.setTopViewRowsVisiblity(-1, false);
    dialog.setTopViewRowsVisiblity(3, false);
    QVERIFY(top->isRowHidden(0));
    QCOMPARE(texts(dialog.getTopListItems(true)), (QStringList{"b", "c"}));
    QCOMPARE(texts(dialog.getTopListItems(false)), (QStringList{"a", "b", "c"}));

    // the current cell is the row's name, which a screen reader reads
    dialog.setFirstVisibleItemAsCurrent();
    QCOMPARE(top->currentItem(), top->item(1, 0));
    // The item passed in is the one in column 1, the current cell becomes column 0 of the same
    // row. Hence the comparison with item(2, 0).
    dialog.setTopViewCurrentItem(top->item(2, 1));
    QCOMPARE(top->currentItem(), top->item(2, 0));
    // Null changes nothing; it doesn't clear the current cell.
    dialog.setTopViewCurrentItem(nullptr);
    QCOMPARE(top->currentItem(), top->item(2, 0));
    dialog.setFirstVisibleItemAsCurrent(); // a shown current row stays current
    QCOMPARE(top->currentItem(), top->item(2, 0));

    dialog.setTopViewRowsVisiblity(1, false);
    dialog.setTopViewRowsVisiblity(2, false);
    dialog.setFirstVisibleItemAsCurrent();
    // With all rows hidden there must be no current item, otherwise a key press would act on a row
    // the user can't see.
    QVERIFY(!top->currentItem());

    dialog.setTopViewRowsVisiblity(0, true);
    QVERIFY(!top->isRowHidden(0));
    dialog.setFirstVisibleItemAsCurrent();
    QCOMPARE(top->currentItem(), top->item(0, 0));
}

void tst_Host::filterRunsOnChanges()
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
    filterText->setText(QStringLiteral("x"));
    QCOMPARE(dialog.filterCalls, 0); // not connected yet

    dialog.connectSignal2Slots();
    // A second call must not double the connections. With two of each, the two edits below would
    // make four filter calls and not two.
    dialog.connectSignal2Slots();
    // Going from "x" to empty is the first change and typing "b" the second.
    filterText->clear();
    QTest::keyClicks(filterText, QStringLiteral("b"));
    QCOMPARE(dialog.filterCalls, 2);
    entityList->setCurrentIndex(1);
    QCOMPARE(dialog.filterCalls, 3);
    groupList->setCurrentIndex(1);
    QCOMPARE(dialog.filterCalls, 4);
    QCOMPARE(dialog.getSelectedEntityMask(), 1);
    QCOMPARE(dialog.getSelectedGroupName(), QStringLiteral("Drill"));
    QCOMPARE(dialog.getUserFilterText(), QStringLiteral("b"));
    // The recording hook hides the rows whose text lacks "b", which leaves one of three.
    QCOMPARE(texts(dialog.getTopListItems(true)), QStringList{"b"});

    // a refill shows every new row and does not filter
    fillNames(&dialog, {"a", "b", "c", "ab"});
    QCOMPARE(dialog.filterCalls, 4);
    QCOMPARE(texts(dialog.getTopListItems(true)), (QStringList{"a", "b", "c", "ab"}));
    QVERIFY(!dialog.filterRanWithUpdates);
    // The updates are suspended around the hook for a short time only and must be on again
    // afterwards.
    QVERIFY(HostGui::topTable(&dialog)->updatesEnabled());
}

void tst_Host::contextMenuItems()
{
    RecordingDialog dialog;
    auto *menu = new QMenu(&dialog);
    menu->addAction(QStringLiteral("Clear"));
    dialog.setCustomContextMenu(menu);
    dialog.setCustomContextMenu(menu);
    fillNames(&dialog, {"a", "b", "c"});
    HostGui::topTable(&dialog)->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    dialog.resize(600, 700);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTableWidget *chosenTable = HostGui::chosenTable(&dialog);
    // Two pixels below the third and last row. The next check makes sure that this point is still
    // inside the table and really empty.
    const int belowRows = chosenTable->rowViewportPosition(2) + chosenTable->rowHeight(2) + 2;
    QVERIFY(belowRows < chosenTable->viewport()->height());
    QCOMPARE(chosenTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(dialog.getItemsForContextMenuCallback().isEmpty());

    const auto openMenuAt = [&](const QPoint &position) {
        // Sent to the viewport, where a mouse press over the cells arrives, with the same point
        // given in local and in global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                chosenTable->viewport()->mapToGlobal(position));
        QCoreApplication::sendEvent(chosenTable->viewport(), &event);
    };

    chosenTable->clearSelection();
    // Nothing is selected beforehand, so the row under the pointer has to supply the item for the
    // menu's actions.
    openMenuAt(chosenTable->visualItemRect(chosenTable->item(1, 1)).center());
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    QCOMPARE(texts(dialog.getItemsForContextMenuCallback()), QStringList{"b"});
    QCOMPARE(dialog.getItemsForContextMenuCallback().first()->column(), 1);

    // With several rows selected, the menu's items are those rows in table order, column 1 of
    // each.
    selectRows(chosenTable, {2, 0});
    QCOMPARE(texts(dialog.getItemsForContextMenuCallback()), (QStringList{"a", "c"}));

    chosenTable->clearSelection();
    openMenuAt(QPoint(5, belowRows));
    menu->hide();
    // A click on the empty area below the rows yields no items, and the row from the earlier click
    // must not linger.
    QVERIFY(dialog.getItemsForContextMenuCallback().isEmpty());
}

void tst_Host::editCurrentItemOpensColumnOne()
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
    // An invalid index means no current cell. The call then does nothing, and no editor is
    // requested.
    chosenTable->setCurrentIndex(QModelIndex());
    dialog.editCurrentItem();
    QVERIFY(delegate->editedColumns.isEmpty());

    // The current cell is in column 0, yet the editor must open in column 1 of the same row.
    chosenTable->setCurrentCell(1, 0);
    dialog.editCurrentItem();
    QCOMPARE(delegate->editedColumns, QList<int>{1});
    auto *editor = chosenTable->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("b"));
    // Escape closes the editor without taking over its text.
    QTest::keyClick(editor, Qt::Key_Escape);

    // the upper table never edits
    QCOMPARE(HostGui::topTable(&dialog)->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void tst_Host::headerTitlesAndIcons()
{
    RecordingDialog dialog;
    dialog.setHeaderTitle(0, QStringLiteral("Attribute"));
    dialog.setHeaderTitle(1, QStringLiteral("Condition"));
    // There are two columns, 0 and 1. A title for column 2 is dropped and must not make a third.
    dialog.setHeaderTitle(2, QStringLiteral("ignored"));
    for (QTableWidget *table : {HostGui::topTable(&dialog), HostGui::chosenTable(&dialog)}) {
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Attribute"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Condition"));
        QCOMPARE(table->columnCount(), 2);
    }
    // -1, no display units, is the state before any are set.
    QCOMPARE(dialog.displayUnits(), -1);
    dialog.setDisplayUnits(1);
    QCOMPARE(dialog.displayUnits(), 1);

    auto *addButton = dialog.findChild<QPushButton *>(QStringLiteral("addButton"));
    auto *removeButton = dialog.findChild<QPushButton *>(QStringLiteral("removeButton"));
    const QString removeText = removeButton->text();
    // An icon that isn't found leaves the button with its text and without an icon, and the caller
    // learns it from the false.
    QVERIFY(!dialog.setButtonPixmap(AttributesSelectionDialog::RemoveButton,
                                    QStringLiteral("NoSuchIcon.ico")));
    QCOMPARE(removeButton->text(), removeText);
    QVERIFY(removeButton->icon().isNull());

    // an icon of the icon theme, found by the name without its extension
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("hosttest/16x16")));
    QFile index(dir.filePath(QStringLiteral("hosttest/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The smallest theme description that serves here: one directory with icons of 16 pixels. The
    // file in it is Add.png while the dialog is asked for Add.ico, so only the base name can
    // match.
    index.write("[Icon Theme]\nName=hosttest\nDirectories=16x16\n\n[16x16]\nSize=16\n");
    index.close();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    QVERIFY(pixmap.save(dir.filePath(QStringLiteral("hosttest/16x16/Add.png"))));

    // Search paths and theme name are settings of the whole application. They are saved here and
    // restored before the two checks at the end, because a failing QVERIFY leaves the function at
    // once and later tests would run with this theme.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("hosttest"));
    const bool found = dialog.setButtonPixmap(AttributesSelectionDialog::AddButton,
                                              QStringLiteral("Add.ico"));
    // a theme icon resolves against the current theme, so look before restoring it
    const bool hasIcon = !addButton->icon().isNull();
    QIcon::setThemeName(themeName);
    QIcon::setThemeSearchPaths(searchPaths);
    QVERIFY(found);
    QVERIFY(hasIcon);
}

namespace {

// A shown, active window with three chosen rows "a", "b", "c" and the same three above.
struct ChosenWindow
{
    RecordingDialog dialog;
    // Declared after `dialog` because it is created as the dialog's child, and members are
    // initialized in the order of their declaration.
    QMenu *menu = new QMenu(&dialog);

    // Builds the state but checks nothing, as QVERIFY could leave no more than this constructor. A
    // test therefore verifies active() first. The dialog's signals aren't connected, so typing in
    // the filter field hides no rows here.
    ChosenWindow()
    {
        menu->addAction(QStringLiteral("Act"));
        dialog.setCustomContextMenu(menu);
        fillNames(&dialog, {"a", "b", "c"});
        HostGui::topTable(&dialog)->selectAll();
        dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
        // Selecting and adding all rows moves the current cell. It is put back to a known place,
        // which focusOrder() compares after walking through the tables.
        HostGui::topTable(&dialog)->setCurrentCell(0, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    bool active() { return QTest::qWaitForWindowActive(&dialog); }
    QWidget *child(const char *name) const { return dialog.findChild<QWidget *>(QLatin1String(name)); }
};

// Null if no widget has the focus, for instance while the window isn't active, which is one reason
// to check active() first.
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
    return nullptr;
}

// Whether `later` comes after `earlier` in reading order: a lower row, or further right in
// the same row.
bool readsAfter(const QWidget *earlier, const QWidget *later)
{
    // Both rectangles are taken in window coordinates, since the widgets can have different
    // parents and positions relative to those couldn't be compared.
    const QRect a(earlier->mapTo(earlier->window(), QPoint()), earlier->size());
    const QRect b(later->mapTo(later->window(), QPoint()), later->size());
    if (b.top() >= a.bottom())
        return true;
    // Same row means that the heights overlap. With a at (0, 0) and 100 by 30 in size, its right
    // edge is 99 and its bottom 29; a widget at (110, 5) starts above 29 and right of 99 and so
    // comes after it.
    return b.top() < a.bottom() && a.top() < b.bottom() && b.left() >= a.right();
}

} // namespace

void tst_Host::focusOrder()
{
    ChosenWindow window;
    QVERIFY(window.active());
    // the window opens where the user types first
    QCOMPARE(focused(), window.child("filterText"));

    // Tab walks the controls in reading order, into and out of each table once, and wraps;
    // the button box lays OK and Cancel out in the platform's order
    QStringList buttons = {"okButton", "cancelButton"};
    // Platforms differ in which of the two buttons comes first. The expected order follows their
    // actual positions.
    if (window.child("cancelButton")->x() < window.child("okButton")->x())
        buttons.swapItemsAt(0, 1);
    // Begins with the stop after the filter field, where the focus is at the start, and ends with
    // that field: nine steps make one full round.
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
        // Step 6 jumps from the bottom of the window to the lists at its top and can't be in
        // reading order.
        if (i != 6) // the wrap from the last button to the first list
            QVERIFY2(readsAfter(walked.at(i - 1), walked.at(i)), qPrintable(forward.at(i)));
    }
    QVERIFY(readsAfter(walked.last(), walked.first()));
    // the cells stayed where they were
    QCOMPARE(HostGui::topTable(&window.dialog)->currentIndex(), HostGui::topTable(&window.dialog)->model()->index(0, 0));

    // Shift+Tab walks back the same way
    QStringList backward;
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(focused(), Qt::Key_Backtab);
        backward << focused()->objectName();
    }
    // The walk starts at the filter field, the last entry of the list. It is skipped at the front
    // by the + 1 and appended at the end, where the ninth step returns to it.
    QStringList reversed(expected.crbegin() + 1, expected.crend());
    reversed << QStringLiteral("filterText");
    QCOMPARE(backward, reversed);
}

void tst_Host::filterField_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Starting points of different kinds. A table or a combo box might take a letter key for its
    // own search, so the shortcut has to win over that.
    for (const char *from : {"topTable", "chosenTable", "okButton", "entityList"}) {
        QTest::addRow("Ctrl+F from %s", from) << QString::fromLatin1(from) << int(Qt::Key_F)
                                              << int(Qt::ControlModifier);
        QTest::addRow("Alt+F from %s", from) << QString::fromLatin1(from) << int(Qt::Key_F)
                                             << int(Qt::AltModifier);
    }
}

void tst_Host::filterField()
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
    QTest::keyClicks(filterText, QStringLiteral("b"));

    window.child(from.toLatin1().constData())->setFocus();
    // Makes sure that the focus really left the field, or the check after the shortcut would pass
    // without it.
    QVERIFY(focused() != filterText);
    QTest::keyClick(focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(focused(), filterText);
    // the text is selected, so typing replaces it
    QCOMPARE(filterText->selectedText(), QStringLiteral("b"));

    // Enter goes on to the list, and the window stays open
    QTest::keyClick(filterText, Qt::Key_Return);
    QCOMPARE(focused(), HostGui::topTable(&window.dialog));
    QVERIFY(window.dialog.isVisible());
    // Still 0, so Return neither accepted the dialog nor closed it.
    QCOMPARE(window.dialog.result(), 0);
}

void tst_Host::textsAndMnemonics_data()
{
    // The message key including its default text. The translations place the mnemonic on another
    // letter than the default in most rows, for example N where "&Entity:" has E, so a fixed
    // shortcut would be noticed.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("translation");
    // The key pressed together with Alt, or 0 where just the text is checked. OK and Cancel have
    // 0, as pressing them would close the window.
    QTest::addColumn<int>("mnemonic");

    QTest::newRow("entity label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#102@$@#&Entity:")
                                  << "entityList" << "Ei&nheit:" << int(Qt::Key_N);
    QTest::newRow("group label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#103@$@#&Group:")
                                 << "groupList" << "&Gruppe:" << int(Qt::Key_G);
    QTest::newRow("filter label") << QByteArray("@$@#host_gui@$@#GENERAL@$@#104@$@#&Filter:")
                                  << "filterText" << "Fil&ter:" << int(Qt::Key_T);
    QTest::newRow("add") << QByteArray("@$@#host_gui@$@#GENERAL@$@#106@$@#&Add")
                         << "addButton" << "&Hinzu" << int(Qt::Key_H);
    QTest::newRow("remove") << QByteArray("@$@#host_gui@$@#GENERAL@$@#107@$@#&Remove")
                            << "removeButton" << "&Weg" << int(Qt::Key_W);
    QTest::newRow("OK") << QByteArray("@$@#host_gui@$@#GENERAL@$@#108@$@#&OK")
                        << "okButton" << "&Gut" << 0;
    QTest::newRow("Cancel") << QByteArray("@$@#host_gui@$@#GENERAL@$@#109@$@#&Cancel")
                            << "cancelButton" << "&Abbrechen" << 0;
    QTest::newRow("title") << QByteArray("@$@#host_gui@$@#GENERAL@$@#101@$@#Select Attributes")
                           << "" << "Auswahl" << 0;
}

void tst_Host::textsAndMnemonics()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, objectName);
    QFETCH(QString, translation);
    QFETCH(int, mnemonic);

    // the defaults carry a mnemonic each
    const QString defaultText = QString::fromLatin1(key.mid(key.lastIndexOf("@$@#") + 4));
    QVERIFY(objectName.isEmpty() || defaultText.contains(QLatin1Char('&')));
    // Registered before the window is built, so that the texts are already translated when the
    // dialog asks for them.
    pim__nls_register(key.constData(), translation.toUtf8().constData());
    ChosenWindow window;
    QVERIFY(window.active());
    if (objectName.isEmpty()) {
        QCOMPARE(window.dialog.windowTitle(), translation);
        return;
    }
    QWidget *widget = window.child(objectName.toLatin1().constData());
    QVERIFY(widget);
    auto *button = qobject_cast<QPushButton *>(widget);
    // A button carries its own text. A list or the filter field has it on the label whose buddy it
    // is, and that link is also what makes the label's mnemonic work.
    QCOMPARE(button ? button->text() : labelOf(&window.dialog, widget)->text(), translation);
    if (!mnemonic)
        return;

    // Alt and the mnemonic focus a list or the filter, and press a button
    HostGui::chosenTable(&window.dialog)->setFocus();
    // Gives Remove a selected row to act on. The focus is on the chosen table, which is none of
    // the widgets that a mnemonic should reach.
    HostGui::chosenTable(&window.dialog)->selectRow(1);
    if (!button) {
        QTest::keyClick(focused(), Qt::Key(mnemonic), Qt::AltModifier);
        QTRY_COMPARE(focused(), widget);
        return;
    }
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::keyClick(focused(), Qt::Key(mnemonic), Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
}

void tst_Host::keyboardContextMenu_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Shift+F10") << "Shift+F10";
    QTest::newRow("Menu key") << "Menu";
    QTest::newRow("keyboard context-menu event") << "event";
}

void tst_Host::keyboardContextMenu()
{
    QFETCH(QString, how);
    ChosenWindow window;
    QVERIFY(window.active());
    QTableWidget *chosen = HostGui::chosenTable(&window.dialog);
    chosen->setFocus();
    chosen->setCurrentCell(1, 0);
    // Clears the selection but leaves the current cell at row 1. The menu must fall back on that
    // row.
    chosen->clearSelection();

    if (how == QLatin1String("Shift+F10")) {
        QTest::keyClick(chosen, Qt::Key_F10, Qt::ShiftModifier);
    } else if (how == QLatin1String("Menu")) {
        QTest::keyClick(chosen, Qt::Key_Menu);
    } else {
        // The position in the event is near the corner of the table and not at row 1. The menu has
        // to go by the current row all the same.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), chosen->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(chosen, &event);
    }
    QTRY_VERIFY(window.menu->isVisible());
    // it opens below the current row, and acts on it
    const QRect row = chosen->visualRect(chosen->model()->index(1, 0));
    QCOMPARE(window.menu->pos(), chosen->viewport()->mapToGlobal(row.bottomLeft()));
    QCOMPARE(texts(window.dialog.getItemsForContextMenuCallback()), QStringList{"b"});
    // Escape must close the menu alone; the dialog, which closes on Escape as well, stays open.
    QTest::keyClick(window.menu, Qt::Key_Escape);
    QTRY_VERIFY(!window.menu->isVisible());
    QVERIFY(window.dialog.isVisible());
}

// Run at scale factors 1 and 2 (QT_SCALE_FACTOR): the rules are in device-independent pixels.
void tst_Host::sizeRules()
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
    // Confirms that the run really uses the requested scale factor; without the variable 1 is
    // expected.
    QCOMPARE(dialog.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

    // no maximum; it opens at its size hint as far as the screen allows
    QCOMPARE(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The window may take up to nine tenths of the usable screen area.
    const QSize room = dialog.screen()->availableGeometry().size() * 0.9;
    // The size hint is first cut to the room and then raised to the minimum, so the minimum wins
    // on a very small screen. A hint of 800 by 700 in a room of 720 by 900 gives 720 by 700.
    QCOMPARE(dialog.size(), dialog.sizeHint().boundedTo(room).expandedTo(dialog.minimumSizeHint()));

    // Whole rows that fit, by integer division: 310 pixels at 25 per row give 12. It takes row 0
    // as the measure for all and needs a table with at least one row.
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
    // The request for 1 by 1 is raised to the minimum size. Comparing with minimumSize() shows
    // that one is set and kept.
    QTRY_COMPARE(dialog.size(), dialog.minimumSize());
    // The children get their new sizes from the layout, and pending events have to run before they
    // are measured.
    QCoreApplication::processEvents();
    QVERIFY(rowsShown(HostGui::topTable(&dialog)) >= 4);
    QVERIFY(rowsShown(HostGui::chosenTable(&dialog)) >= 4);
    auto *filterText = dialog.findChild<QLineEdit *>(QStringLiteral("filterText"));
    QVERIFY(filterText->width() >= 20 * filterText->fontMetrics().averageCharWidth());
    const QList<QWidget *> controls = dialog.findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        // Looks at the dialog's visible direct children. Deeper widgets, such as scroll bars and
        // viewports, are sized by their own parents.
        if (!control->isVisible() || control->parentWidget() != &dialog)
            continue;
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
    }
}

// Creates a QApplication, which the widgets need, and runs the slots. The generated file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Host)
#include "tst_host.moc"
