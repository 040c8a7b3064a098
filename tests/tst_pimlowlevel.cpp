// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The low-level services stand-in: message catalogue, configuration switches, status log,
// memory blocks, text comparison and units, each driven through its public surface.

#include "support/testsupport.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#  include <csignal>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

using namespace TestSupport;

// The services keep their state for the whole process, so the tests share it: cleanup() empties
// the switches, the log and the catalogue after each data row, and block counts are compared with
// a count taken at the start of the test.
class tst_PimLowLevel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageCatalogue();
    void configurationSwitches();
    void statusLog();
    void memoryBlocks();
    void manyBlocks_data();
    void manyBlocks();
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

private:
    LiveBlocks m_liveBlocks;
};

void tst_PimLowLevel::init()
{
    m_liveBlocks.start();
}

void tst_PimLowLevel::cleanup()
{
    // Qt Test calls cleanup() even after a failed check, so a test that returns early leaves no
    // switch, log entry or registered text to the next one.
    m_liveBlocks.check();
    pim__cfg_clear();
    pim__log_clear();
    pim__nls_clear();
}

void tst_PimLowLevel::messageCatalogue()
{
    // The marker @$@# opens each of four fields, and the fourth is the default text. With nothing
    // registered for the key, the answer is that field, "Name".
    const char key[] = "@$@#orv_qt@$@#GENERAL@$@#967@$@#Name";
    const char *defaultText = nullptr;
    {
        // the answer lives in the catalogue, not in the caller's key
        std::string transient(key);
        defaultText = pim__nls_nlst(transient.c_str());
    }
    // QCOMPARE on two char pointers compares their characters. The string that held the key is
    // already destroyed here, so an answer pointing into it would be dangling.
    QCOMPARE(defaultText, "Name");
    QCOMPARE(pim__nls_nlst(key), defaultText);

    // Registering a text changes later answers for the whole key only. The pointer obtained
    // earlier must still read "Name", so callers may keep answers across a registration.
    pim__nls_register(key, "Nom");
    QCOMPARE(pim__nls_nlst(key), "Nom");
    QCOMPARE(defaultText, "Name"); // earlier answers stay readable
    pim__nls_clear();
    QCOMPARE(pim__nls_nlst(key), "Name");

    const char *plain = "Plain text";
    QCOMPARE(pim__nls_nlst(plain), plain);
    // With only three fields there is no default text to extract, so the key comes back whole, as
    // plain text does.
    const char *threeFields = "@$@#orv_qt@$@#GENERAL@$@#967";
    QCOMPARE(pim__nls_nlst(threeFields), threeFields);
    // Here the fourth field is present but empty, so the answer is an empty text and not the key.
    QCOMPARE(pim__nls_nlst("@$@#orv_qt@$@#GENERAL@$@#12@$@#"), "");
    QVERIFY(pim__nls_nlst(nullptr));
    QCOMPARE(pim__nls_nlst(nullptr), "");
}

void tst_PimLowLevel::configurationSwitches()
{
    // An arbitrary non-zero pattern: the check near the end of the test shows that none of the
    // calls up to there wrote to this third argument.
    char byte = 0x5a;
    // a key without a value succeeds and leaves the caller's preset: callers preset false
    bool value = true;
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
    // Asked again with the opposite preset: true stayed true and now false stays false, so the
    // call cannot be writing a fixed default.
    value = false;
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, false);

    pim__cfg_set("edt_disp_attr_by_prompt", true);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);

    // A failing read returns non-zero and leaves the caller's value alone: the stored value is
    // true, yet the preset false survives.
    pim__cfg_set_failure("edt_disp_attr_by_prompt", true);
    value = false;
    QVERIFY(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte) != 0);
    QCOMPARE(value, false);
    // The failure is tied to one key; another switch still reads with status 0.
    QVERIFY(pim__cfg_get("edt_show_obsolete_attrs", &value, &byte) == 0);

    // Lifting the failure brings back the true stored before it, so a failure hides the value
    // without erasing it.
    pim__cfg_set_failure("edt_disp_attr_by_prompt", false);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
    QCOMPARE(byte, char(0x5a));

    pim__cfg_set("edt_disp_attr_by_prompt", false);
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, false);
    // The value stored last was false. After the clear the preset true survives, so the key is
    // back to having no value and not merely set to false.
    pim__cfg_clear();
    value = true;
    QCOMPARE(pim__cfg_get("edt_disp_attr_by_prompt", &value, &byte), 0);
    QCOMPARE(value, true);
}

void tst_PimLowLevel::statusLog()
{
    pim__log_status_check("orv_qt", 123);
    pim__log_status_check("other", 7);
    QCOMPARE(pim__log_count(), 2);
    QCOMPARE(pim__log_file(0), "orv_qt");
    QCOMPARE(pim__log_line(0), 123);
    QCOMPARE(pim__log_file(1), "other");
    QCOMPARE(pim__log_line(1), 7);
    // Entries are numbered from 0 in call order. With two entries, index 2 is past the end and
    // reads as an empty text, not null.
    QCOMPARE(pim__log_file(2), "");
    pim__log_clear();
    QCOMPARE(pim__log_count(), 0);
}

void tst_PimLowLevel::memoryBlocks()
{
    const long before = pim__mem_live_blocks();
    void *block = pim__mem_malloc(224, 1, "orv_qt", 1);
    // A request for 0 bytes still yields a block of its own, distinct from the other, counted as
    // live and freed like any other.
    void *empty = pim__mem_malloc(0, 1, "orv_qt", 2);
    QVERIFY(block && empty && block != empty);
    QCOMPARE(pim__mem_live_blocks(), before + 2);
    // Freeing null does nothing and leaves the count as it was.
    pim__mem_free(nullptr, 1, "orv_qt", 3);
    QCOMPARE(pim__mem_live_blocks(), before + 2);
    pim__mem_free(block, 1, "orv_qt", 4);
    pim__mem_free(empty, 1, "orv_qt", 5);
    QCOMPARE(pim__mem_live_blocks(), before);
}

void tst_PimLowLevel::manyBlocks_data()
{
    QTest::addColumn<int>("order");
    QTest::newRow("as allocated") << 0;
    QTest::newRow("last first") << 1;
    QTest::newRow("every other, then the rest") << 2;
    QTest::newRow("scattered") << 3;
}

// Blocks of a whole window's rows, allocated among other memory and freed in any order: each
// is found again when it is freed (a lost block aborts), and the count follows.
void tst_PimLowLevel::manyBlocks()
{
    QFETCH(int, order);
    const int count = 20000;
    const long before = pim__mem_live_blocks();
    std::vector<void *> blocks;
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < count; ++i) {
        // Sizes alternate between 224 bytes for every third block and 8 for the others. Every
        // fifth step also allocates ordinary memory of 64 to 759 bytes, so the blocks do not lie
        // at regular distances.
        blocks.push_back(pim__mem_malloc(size_t(i % 3 == 0 ? 224 : 8), 1, "orv_qt", i));
        if (i % 5 == 0)
            between.emplace_back(new char[size_t(64 + i % 700)]);
    }
    QCOMPARE(pim__mem_live_blocks(), before + count);
    std::vector<int> indexes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        indexes[size_t(i)] = i;
    if (order == 1)
        std::reverse(indexes.begin(), indexes.end());
    // Puts 0, 2, 4 up to 19998 first, then 1, 3, 5 up to 19999, so the first half of the frees
    // leaves a gap beside each remaining block.
    if (order == 2)
        std::stable_partition(indexes.begin(), indexes.end(), [](int i) { return i % 2 == 0; });
    if (order == 3) {
        // Because the two numbers share no factor, the products modulo 20,000 hit each index
        // exactly once: 0, 7919, 15838, then 23757 - 20000 = 3757. A repeated index would free a
        // block twice and abort.
        for (int i = 0; i < count; ++i)
            indexes[size_t(i)] = int((qint64(i) * 7919) % count); // 7919 is prime to 20,000
    }
    for (int i = 0; i < count; ++i) {
        pim__mem_free(blocks[size_t(indexes[size_t(i)])], 1, "orv_qt", i);
        // At i = 10000 the loop has freed 10,001 blocks, since i starts at 0, so 20000 - 10000 - 1
        // = 9999 remain.
        if (i == count / 2)
            QCOMPARE(pim__mem_live_blocks(), before + count - count / 2 - 1);
    }
    QCOMPARE(pim__mem_live_blocks(), before);
}

void tst_PimLowLevel::freeingForeignBlockAborts_data()
{
    QTest::addColumn<QByteArray>("misuse");
    QTest::newRow("never handed out") << QByteArray("foreign");
    QTest::newRow("freed twice") << QByteArray("twice");
    QTest::newRow("freed with another file name") << QByteArray("file");
    QTest::newRow("freed with another constant") << QByteArray("freeOne");
    QTest::newRow("allocated with another constant") << QByteArray("mallocOne");
}

// The blocks' contract with their callers: each misuse aborts, so no test can pass over it.
void tst_PimLowLevel::freeingForeignBlockAborts()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, misuse);
    // The abort ends only the child process. The child works on its own copy of the memory, so its
    // blocks do not disturb the live count in the parent.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A local variable's address stands for a block that was never handed out. The other cases
        // replace it with a real block.
        int local = 0;
        void *block = &local;
        // Matching calls use the constant 1 and the name "child". Each row departs from that in
        // one respect: mallocOne allocates with 0, freeOne frees with 2, and file frees under
        // "other".
        if (misuse != "foreign")
            block = pim__mem_malloc(8, misuse == "mallocOne" ? 0 : 1, "child", 1);
        // This first free is correct in every argument, so in the "twice" row only the repeated
        // free can abort.
        if (misuse == "twice")
            pim__mem_free(block, 1, "child", 2);
        pim__mem_free(block, misuse == "freeOne" ? 2 : 1, misuse == "file" ? "other" : "child", 3);
        // Reached only if nothing aborted: the child then exits normally and the parent's signal
        // check fails. _exit skips the exit handlers and buffer flushing inherited from the
        // parent.
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The signal number has meaning only when the child was ended by a signal, so this is checked
    // before WTERMSIG. Another signal, such as a segmentation fault, does not pass for the abort.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGABRT);
#else
    QSKIP("needs fork");
#endif
}

void tst_PimLowLevel::caseInsensitiveCompare_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equalIgnoringCase");
    QTest::addColumn<int>("strcmpSign");
    QTest::newRow("same") << QByteArray("Drill") << QByteArray("Drill") << true << 0;
    // Equal when case is ignored, but the plain comparison goes by byte value: 'D' is 0x44 and 'd'
    // is 0x64, so the capital text comes first.
    QTest::newRow("case") << QByteArray("DRILL") << QByteArray("drill") << true << -1;
    QTest::newRow("prefix") << QByteArray("drill") << QByteArray("drill_size") << false << -1;
    QTest::newRow("different") << QByteArray("net") << QByteArray("job") << false << 1;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << true << 0;
}

void tst_PimLowLevel::caseInsensitiveCompare()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equalIgnoringCase);
    QFETCH(int, strcmpSign);
    QCOMPARE(pim__str_cmp_nc(a.constData(), b.constData()) == 0, equalIgnoringCase);
    QCOMPARE(pim__str_cmp_nc(b.constData(), a.constData()) == 0, equalIgnoringCase);
    const int order = pim__str_strcmp(a.constData(), b.constData());
    // Reduces the result to -1, 0 or 1, because only the sign of a strcmp-style answer is defined,
    // not its size.
    QCOMPARE((order > 0) - (order < 0), strcmpSign);
    // a null text reads as empty
    QCOMPARE(pim__str_cmp_nc(nullptr, a.constData()) == 0, a.isEmpty());
    QCOMPARE(pim__str_strcmp(a.constData(), nullptr) == 0, a.isEmpty());
}

void tst_PimLowLevel::wildcardMatch_data()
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
    // The match needs a retry: "si" at index 3 is followed by 's', so the star must take more text
    // until "sip" is found at index 6.
    QTest::newRow("star backtracks") << QByteArray("mississippi") << QByteArray("*sip*") << true;
    // The second star first meets "pp" at index 8, where 'i' was needed, and must move on to "pi"
    // at index 9, which ends the text.
    QTest::newRow("last star backtracks")
        << QByteArray("mississippi") << QByteArray("*ss*pi") << true;
    // "sip" is found, but "pi" is left over and no closing star takes it: a pattern must cover the
    // text to its end.
    QTest::newRow("suffix missing") << QByteArray("mississippi") << QByteArray("*sip") << false;
    QTest::newRow("question mark") << QByteArray("net") << QByteArray("n?t") << true;
    QTest::newRow("question needs one") << QByteArray("nt") << QByteArray("n?t") << false;
    QTest::newRow("case in text") << QByteArray("DrillSize") << QByteArray("drill*") << true;
    QTest::newRow("case in pattern") << QByteArray("drill") << QByteArray("D?ILL") << true;
    QTest::newRow("other characters literal") << QByteArray("a.b") << QByteArray("a.b") << true;
    QTest::newRow("dot is no wildcard") << QByteArray("axb") << QByteArray("a.b") << false;
    QTest::newRow("brackets literal") << QByteArray("a[1]") << QByteArray("a[1]") << true;
    // The accented letter takes two bytes, 0xc3 0xa9, and one question mark must take both. The
    // next row shows the converse: two question marks do not match that single letter.
    QTest::newRow("UTF-8 question takes a character")
        << QByteArray("h\xc3\xa9llo") << QByteArray("h?llo") << true;
    QTest::newRow("UTF-8 character is one")
        << QByteArray("h\xc3\xa9") << QByteArray("h??") << false;
    // The two letters differ only in their second byte, 0x89 against 0xa9, so folding ASCII case
    // alone would miss this. The literals are split because a hex escape would otherwise swallow
    // the following C or c as another digit.
    QTest::newRow("UTF-8 case") << QByteArray("\xc3\x89"
                                              "COLE")
                                << QByteArray("\xc3\xa9"
                                              "cole")
                                << true;
    QTest::newRow("UTF-8 pattern on ASCII") << QByteArray("ecole")
                                            << QByteArray("\xc3\xa9"
                                                          "cole")
                                            << false;

    // The text ends in 'b' and the first pattern in 'a', so it cannot match. A matcher that
    // retried every earlier star would try a vast number of splits over 10,000 letters before
    // giving up.
    const QByteArray longText = QByteArray(10000, 'a') + 'b';
    QTest::newRow("many stars, no match") << longText << QByteArray("*a").repeated(32) << false;
    QTest::newRow("many stars, match") << longText << QByteArray("*a").repeated(31) + "*b" << true;
}

void tst_PimLowLevel::wildcardMatch()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, matches);
    // The answer is read from the low byte alone, which must be exactly 1 for a match and 0
    // otherwise.
    QCOMPARE(pim__str_cmp_reg(text.constData(), pattern.constData()) & 0xff, matches ? 1 : 0);
    // Unlike in the plain comparisons, null is not read as empty here: even the pattern "*", which
    // matches an empty text, gives 0 for a null one.
    QCOMPARE(pim__str_cmp_reg(nullptr, pattern.constData()), 0);
    QCOMPARE(pim__str_cmp_reg(text.constData(), nullptr), 0);
}

void tst_PimLowLevel::attributePrompt()
{
    const char *name = "drill_size";
    const char *prompt = "Drill Size";
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, prompt), prompt);
    // An empty prompt counts as missing, just as a null one does, and the attribute's name takes
    // its place.
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, ""), name);
    QCOMPARE(pim__nls_nlsa_get_att_prompt(name, nullptr), name);
    QCOMPARE(pim__nls_nlsa_get_att_prompt(nullptr, nullptr), "");
}

void tst_PimLowLevel::unitsConversion_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<float>("expected");

    // The rows fix the codes: 0 is inch, 1 mm, 2 mil and 3 micron. A negative or unknown code on
    // either side leaves the value as it is.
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
    QTest::newRow("from no units") << 2.5f << -1 << 1 << 2.5f;
    QTest::newRow("to no units") << 2.5f << 0 << -1 << 2.5f;
    QTest::newRow("unknown code") << 2.5f << 9 << 0 << 2.5f;
}

void tst_PimLowLevel::unitsConversion()
{
    QFETCH(float, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(float, expected);
    // The status is 0 even when nothing was converted, so a caller cannot learn from it that a
    // code was unknown.
    QCOMPARE(pim__norb_units_convert_2(&value, from, to), 0);
    // QCOMPARE on floats allows a small relative difference, needed because factors such as 25.4
    // have no exact binary form.
    QCOMPARE(value, expected);
    QCOMPARE(pim__norb_units_convert_2(nullptr, from, to), 0);
}

void tst_PimLowLevel::editedInDisplayUnits()
{
    // a value edited as 1 inch ends in the attribute's millimetres
    int units = 7;
    QCOMPARE(pim__norb_units_convert(0, &units, 0), 0);
    QCOMPARE(units, 0);
    float value = 1.0f;
    // The target units come before the source here, the reverse of pim__norb_units_convert_2: 1 is
    // mm and units holds 0 for inch, so 1 becomes 25.4.
    QCOMPARE(pim__norb_units_convert_f(&value, 1, units), 0);
    QCOMPARE(value, 25.4f);

    // units still holds 0 from above. Had this call left it there, the next conversion would give
    // 25.4 again; the unchanged 1.0 shows that it was overwritten.
    pim__norb_units_convert(0, &units, -1);
    value = 1.0f;
    pim__norb_units_convert_f(&value, 1, units);
    QCOMPARE(value, 1.0f);
    pim__norb_units_convert(0, nullptr, 1);
    pim__norb_units_convert_f(nullptr, 1, 0);
}

void tst_PimLowLevel::unitsWords_data()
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
    QTest::newRow("furlong") << QByteArray("furlong") << -1;
    // "mi" begins both "mil" and "micron", so it shows that only whole words are recognised.
    QTest::newRow("prefix") << QByteArray("mi") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

void tst_PimLowLevel::unitsWords()
{
    QFETCH(QByteArray, word);
    QFETCH(int, code);
    QCOMPARE(pim__norb_get_str_units(word.constData()), code);
    QCOMPARE(pim__norb_get_str_units(nullptr), -1);
}

void tst_PimLowLevel::displayUnitsWord_data()
{
    QTest::addColumn<int>("attrUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<QByteArray>("word");
    // Known display units win over the attribute's own. With -1, or an unknown code such as 9, the
    // word falls back to the attribute's units, and to an empty text if those are unknown too.
    QTest::newRow("display inch") << 1 << 0 << QByteArray("inch");
    QTest::newRow("display micron, no attribute units") << -1 << 3 << QByteArray("micron");
    QTest::newRow("attribute's own mm") << 1 << -1 << QByteArray("mm");
    QTest::newRow("attribute's own mil") << 2 << -1 << QByteArray("mil");
    QTest::newRow("no units at all") << -1 << -1 << QByteArray("");
    QTest::newRow("unknown attribute units") << 7 << -1 << QByteArray("");
    QTest::newRow("unknown display units convert nothing") << 2 << 9 << QByteArray("mil");
}

void tst_PimLowLevel::displayUnitsWord()
{
    QFETCH(int, attrUnits);
    QFETCH(int, displayUnits);
    QFETCH(QByteArray, word);
    const char *answer = pim__norb_cur_units_str(attrUnits, displayUnits);
    // Checked before the conversion because a QByteArray made from null equals an empty one, which
    // would let a null answer pass in the rows that expect no word.
    QVERIFY(answer);
    QCOMPARE(QByteArray(answer), word);
}

QTEST_MAIN(tst_PimLowLevel)
#include "tst_pimlowlevel.moc"
