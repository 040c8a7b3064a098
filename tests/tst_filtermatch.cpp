// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The upper table's text filter: WildcardSearch must answer exactly what the wildcard
// QRegExp "*" + text + "*" (case-insensitive, searched with indexIn) answers, for every
// filter text and every label.

#include "support/testsupport.h"

#include <orv/dialogs/wildcardsearch.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegExp>
#include <QTableWidget>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace OrvQt;
using namespace TestSupport;

namespace {

// The answer for `label` as the upper rows hold it: in UTF-8, its ASCII letters lowered once.
bool matchesLowered(const WildcardSearch &search, const QString &label)
{
    QByteArray utf8 = label.toUtf8();
    const bool ascii = WildcardSearch::lowerAscii(utf8.data(), utf8.size());
    return search.matchesLoweredUtf8(utf8.constData(), utf8.size(), ascii);
}

bool referenceMatch(const QString &text, const QString &label)
{
    const QRegExp pattern(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                          QRegExp::Wildcard);
    return pattern.indexIn(label) != -1;
}

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Labels the texts are tried on: names and prompts, letters whose lower and upper case or
// case folding disagree, the wildcard and expression characters, surrogates, long labels.
QStringList labels()
{
    QStringList list = {
        QString(),
        u("a"),
        u("A"),
        u("pad_drill_diameter_0042"),
        u("Pad drill diameter 42"),
        u("PAD_DRILL"),
        u("via_size"),
        u("trace width"),
        u("abc"),
        u("xAbCx"),
        u("ab"),
        u("Größe_ÄÖÜ"),
        u("größe_äöü"),
        u("straße"),
        u("STRASSE"),
        u("Σίσυφος"),
        u("ΣΊΣΥΦΟΣ"),
        u("ς"),
        u("σ"),
        u("ı"),
        u("I"),
        u("i"),
        u("İ"),
        u("K"),
        u("k"),
        u("K"),
        u("ǅ"),
        u("ǆ"),
        u("Ǆ"),
        u("ſ"),
        u("s"),
        u("S"),
        u("µ"),
        u("μ"),
        u("Μ"),
        u("😀x"),
        u("x😀"),
        u("a\\b"),
        u("\\"),
        u("\\\\"),
        u("\\\\\\a"),
        u("\\a"),
        u("\\\\a"),
        u("\\*"),
        u("\\?"),
        u("\\["),
        u("\\]"),
        u("\\."),
        u("\\\\."),
        u("ab\\*"),
        u("x]y"),
        u("[abc]"),
        u("]"),
        u("["),
        u("-"),
        u("_"),
        u("^start$"),
        u("{1,2}"),
        u("a|b"),
        u("(x)"),
        u("+plus"),
        u("dot.name"),
        u("*"),
        u("?"),
        u("a?c"),
        u("a*b"),
        u("abc*"),
        u("a-c"),
        u("e"),
        QString(64, QLatin1Char('a')),
        QString(63, QLatin1Char('a')) + QLatin1Char('b'),
        QString(200, QLatin1Char('x')) + u("drill") + QString(100, QLatin1Char('y')),
        u("àéîõü"),
        u("ÀÉÎÕÜ"),
        u("ÿ"),
        u("Ÿ"),
        QString(64, QChar(0x00E9)),
        QString(100, QChar(0x00C9)) + u("x") + QString(90, QChar(0x00E9)),
    };
    return list;
}

// A record whose fields hold exactly these bytes: invalid UTF-8, or filled to the last byte.
void addRawRecord(const QByteArray &name, const QByteArray &prompt, const QByteArray &group,
                  unsigned int mask)
{
    AttributeDefinition record = blankRecord();
    record.type = Boolean;
    setFieldBytes(record.name, name);
    setFieldBytes(record.prompt, prompt);
    setFieldBytes(record.group, group);
    record.entityMask = int(mask);
    kast__cat_add(&record);
}

void addRecord(const QString &name, const QString &prompt, const QString &group, unsigned int mask)
{
    Kast::AttributeSpec described;
    described.name = name;
    described.prompt = prompt;
    described.group = group;
    described.entityMask = mask;
    Kast::addAttribute(described);
}

// Names, prompts and groups in ASCII, in other letters, in invalid UTF-8 and filling their
// fields, so that every way of reading a field is taken.
void addTrickyCatalogue()
{
    addRecord(u("pad_drill_0001"), u("Pad drill 1"), u("Drill"), AllEntities);
    addRecord(u("größe_ä_0002"), u("Größe Ä 2"), u("Größe"), FeatureEntity);
    addRecord(u("İstanbul_ı_0003"), u("ıI 3"), u("grösse"), FeatureEntity | NetEntity);
    addRecord(u("K_kelvin_0004"), u("Kelvin"), u("Drill"), FeatureEntity);
    addRecord(u("a\\b[c]_0005"), u("Back\\slash [5]"), u("Drill"), NetEntity);
    addRecord(u("pad_size_0006"), QString(), u("Größe"), FeatureEntity);
    addRawRecord("pad\xff\xfe_drill_0007", "Pr\xc3 7", "Dri\xffll", FeatureEntity);
    addRawRecord(QByteArray(AttributeDefinition::NameWidth, 'd'),
                 QByteArray(AttributeDefinition::PromptWidth, 'p'),
                 QByteArray(AttributeDefinition::GroupWidth, 'g'), FeatureEntity);
    addRawRecord("\xc3\xa4rger_0009", "\xe2\x82",
                 "Gr\xc3\xb6\xc3\x9f"
                 "e",
                 FeatureEntity);
}

QString longPattern(int pairs)
{
    QString text;
    for (int i = 0; i < pairs; ++i)
        text += QStringLiteral("a?");
    return text;
}

} // namespace

class tst_FilterMatch : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init();
    void cleanup();

    void sameAnswerAsQRegExp_data();
    void sameAnswerAsQRegExp();
    void invalidPatternsMatchNothing_data();
    void invalidPatternsMatchNothing();
    void randomTextsAgreeWithQRegExp();
    void utf8LabelsReadAsTheirText();
    void loweringTouchesAsciiLettersOnly();
    void everyCharacterAboveAscii_data();
    void everyCharacterAboveAscii();
    void groupListReadsEachFieldAsItsText_data();
    void groupListReadsEachFieldAsItsText();
    void dialogsFilterAsTheQRegExpRuleSays_data();
    void dialogsFilterAsTheQRegExpRuleSays();
    void everyCharacterAgainstItsCasePartners();

private:
    LiveBlocks m_liveBlocks;
};

void tst_FilterMatch::init()
{
    m_liveBlocks.start();
}

void tst_FilterMatch::cleanup()
{
    kast__cat_clear();
    pim__cfg_clear();
    m_liveBlocks.check();
}

void tst_FilterMatch::sameAnswerAsQRegExp_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts = {
        // plain letters, case, non-ASCII letters with case
        u(""),
        u("a"),
        u("A"),
        u("pad"),
        u("PAD_Drill"),
        u("drill dia"),
        u("abc"),
        u("ABC"),
        u("ä"),
        u("Ä"),
        u("öü"),
        u("ß"),
        u("SS"),
        u("σ"),
        u("Σ"),
        u("ς"),
        u("ı"),
        u("I"),
        u("i"),
        u("İ"),
        u("K"),
        u("k"),
        u("K"),
        u("ǅ"),
        u("ǆ"),
        u("ſ"),
        u("s"),
        u("µ"),
        u("Μ"),
        u("😀"),
        u("ÿ"),
        u("Ÿ"),
        // '?' and '*'
        u("?"),
        u("??"),
        u("a?c"),
        u("*"),
        u("**"),
        u("a*b"),
        u("*a"),
        u("a*"),
        u("d*am"),
        u("*a*a*a*a*a*a*a*a*a*a*a*a*b"),
        u("a**b"),
        u("?*?"),
        // sets, negated sets, ']' as a member, ranges either way round and with '-'
        u("[abc]"),
        u("[ABC]"),
        u("[a-c]"),
        u("[c-a]"),
        u("[^a]"),
        u("[^a-z]"),
        u("[]]"),
        u("[]a]"),
        u("[^]]"),
        u("[^]a]"),
        u("[a-]"),
        u("[-a]"),
        u("[a-c-e]"),
        u("[a--]"),
        u("[\\-a]"),
        u("[a-\\]"),
        u("[\\]"),
        u("[\\\\]"),
        u("[*]"),
        u("[?]"),
        u("[[]"),
        u("[^^]"),
        u("[]^]"),
        u("[I]"),
        u("[i]"),
        u("[ı]"),
        u("[İ]"),
        u("[ǅ]"),
        u("[Σ]"),
        u("[ς]"),
        u("[k]"),
        u("[^k]"),
        u("[^i]"),
        u("[à-ÿ]"),
        u("[À-Þ]"),
        u("[µ]"),
        u("[😀]"),
        u("x[ab]*[^c]?"),
        // backslashes: a character of their own that also escapes the next one
        u("\\"),
        u("\\\\"),
        u("\\a"),
        u("\\\\a"),
        u("\\*"),
        u("\\?"),
        u("\\["),
        u("\\]"),
        u("\\."),
        u("a\\"),
        u("\\\\*"),
        u("\\[a]"),
        // what an expression would read as operators is plain text here
        u("."),
        u("+"),
        u("("),
        u(")"),
        u("^"),
        u("$"),
        u("{"),
        u("}"),
        u("|"),
        u("{1,2}"),
        u("a|b"),
        u("(x)"),
        u("^start$"),
        u("dot.name"),
        u("+plus"),
        // long texts: past one word of automaton states, and past any label
        longPattern(40),
        longPattern(70),
        QString(300, QLatin1Char('x')),
        QString(200, QLatin1Char('x')) + u("*drill"),
        // as many single-character tokens as the label has characters, one more, and matches
        // whose states run across the 64-bit words
        QString(64, QLatin1Char('?')),
        QString(65, QLatin1Char('?')),
        QString(63, QLatin1Char('?')) + u("b"),
        u("x?").repeated(40),
        u("x*").repeated(70) + u("d"),
        u("é?").repeated(45),
        u("?é").repeated(45),
        u("É*").repeated(80) + u("x"),
        QString(100, QChar(0x00E9)),
    };
    for (const QString &text : texts) {
        const QString name = text.size() <= 40
            ? text
            : text.left(20) + QStringLiteral("... (%1 characters)").arg(text.size());
        QTest::newRow(qPrintable(name)) << text;
    }
}

void tst_FilterMatch::sameAnswerAsQRegExp()
{
    QFETCH(QString, text);
    const WildcardSearch search(text);
    const QRegExp reference(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                            QRegExp::Wildcard);
    QCOMPARE(search.isValid(), reference.isValid());
    for (const QString &label : labels()) {
        const bool expected = reference.indexIn(label) != -1;
        if (search.matches(label) != expected)
            QFAIL(qPrintable(QStringLiteral("label \"%1\": expected %2").arg(label).arg(expected)));
        const QByteArray utf8 = label.toUtf8();
        QCOMPARE(search.matchesUtf8(utf8.constData(), utf8.size()), expected);
        QCOMPARE(matchesLowered(search, label), expected);
    }
}

void tst_FilterMatch::invalidPatternsMatchNothing_data()
{
    QTest::addColumn<QString>("text");
    // an unclosed '[' (the pattern's last '*' joins the set) and a ']' that closes no set
    QTest::newRow("[") << u("[");
    QTest::newRow("[a") << u("[a");
    QTest::newRow("[^") << u("[^");
    QTest::newRow("[]") << u("[]");
    QTest::newRow("[^]") << u("[^]");
    QTest::newRow("a]") << u("a]");
    QTest::newRow("]") << u("]");
    QTest::newRow("[a]]") << u("[a]]");
    QTest::newRow("\\]]") << u("\\]]");
}

void tst_FilterMatch::invalidPatternsMatchNothing()
{
    QFETCH(QString, text);
    const WildcardSearch search(text);
    QVERIFY(!search.isValid());
    QVERIFY(
        !QRegExp(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive, QRegExp::Wildcard)
             .isValid());
    for (const QString &label : labels())
        QVERIFY(!search.matches(label));
}

// Short texts and labels drawn from the characters whose handling differs most.
void tst_FilterMatch::randomTextsAgreeWithQRegExp()
{
    const QString textAlphabet = u("abAB*?[]^-\\.äÄıIKk");
    const QString labelAlphabet = u("abAB-\\][*?.äÄıIKk^");
    QRandomGenerator random(20240611);
    auto draw = [&random](const QString &alphabet, int maxLength) {
        QString s;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            s += alphabet.at(random.bounded(alphabet.size()));
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = draw(textAlphabet, 7);
        const WildcardSearch search(text);
        for (int k = 0; k < 8; ++k) {
            const QString label = draw(labelAlphabet, 10);
            const bool expected = referenceMatch(text, label);
            if (search.matches(label) != expected || matchesLowered(search, label) != expected)
                QFAIL(qPrintable(QStringLiteral("text \"%1\", label \"%2\"").arg(text, label)));
        }
    }
}

// Invalid UTF-8 reads as QString::fromUtf8 reads it, replacement characters included.
void tst_FilterMatch::utf8LabelsReadAsTheirText()
{
    const QByteArray broken("pad\xff\xfe_drill\xc3");
    for (const QString &text : {u("pad?_dr"), u("d_d"), u("\xef\xbf\xbd"), u("ll?")}) {
        const WildcardSearch search(text);
        QCOMPARE(search.matchesUtf8(broken.constData(), broken.size()),
                 referenceMatch(text, QString::fromUtf8(broken)));
    }
}

// Every byte value at every place of labels long and short: an ASCII capital becomes its small
// letter, every other byte stays, and a label is ASCII exactly where it holds no byte from 0x80.
void tst_FilterMatch::loweringTouchesAsciiLettersOnly()
{
    for (const int length : {1, 7, 8, 9, 17, 24}) {
        for (int at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                QByteArray bytes(length, 'Q');
                bytes[at] = char(value);
                QByteArray expected(length, 'q');
                expected[at] = char(value >= 'A' && value <= 'Z' ? value + 32 : value);
                const bool ascii = WildcardSearch::lowerAscii(bytes.data(), bytes.size());
                if (bytes != expected || ascii != (value < 0x80))
                    QFAIL(qPrintable(
                        QStringLiteral("byte %1 at %2 of %3").arg(value).arg(at).arg(length)));
            }
        }
    }
}

void tst_FilterMatch::everyCharacterAboveAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("any character") << u("a?b");
    QTest::newRow("run") << u("a*b");
    QTest::newRow("set") << u("a[\u0080-\uFFFF]b");
    QTest::newRow("negated set") << u("a[^x]b");
    QTest::newRow("plain") << u("ab");
    // past one word of automaton states
    QTest::newRow("long pattern") << QString(70, QLatin1Char('?')) + u("a?b");
}

// One search reads labels holding each character from U+0080 up in turn, first after ASCII
// labels only: the characters' table grows past ASCII and answers as QRegExp does for each.
void tst_FilterMatch::everyCharacterAboveAscii()
{
    QFETCH(QString, text);
    const WildcardSearch search(text);
    const QRegExp reference(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                            QRegExp::Wildcard);
    const QString padding(text.size() > 70 ? 70 : 0, QLatin1Char('p'));
    const QString ascii = padding + u("axb");
    QCOMPARE(search.matches(ascii), referenceMatch(text, ascii));
    QString label = padding + u("a?b");
    for (uint code = 0x80; code < 0x10000; ++code) {
        label[label.size() - 2] = QChar(code);
        const bool expected = reference.indexIn(label) != -1;
        if (search.matches(label) != expected)
            QFAIL(qPrintable(QStringLiteral("label with U+%1").arg(code, 4, 16, QLatin1Char('0'))));
        if (QChar(code).isSurrogate())
            continue;
        const QByteArray utf8 = label.toUtf8();
        if (search.matchesUtf8(utf8.constData(), utf8.size()) != expected)
            QFAIL(qPrintable(
                QStringLiteral("UTF-8 label with U+%1").arg(code, 4, 16, QLatin1Char('0'))));
    }
}

// Every character that has case, alone, as a set and as a negated set, against its lower,
// upper, folded and title case: where these disagree QRegExp's answer is easiest to miss.
void tst_FilterMatch::everyCharacterAgainstItsCasePartners()
{
    for (uint code = 1; code < 0x10000; ++code) {
        const QChar c(code);
        const QString partners[] = {QString(c), QString(c.toLower()), QString(c.toUpper()),
                                    QString(c.toCaseFolded()), QString(c.toTitleCase())};
        if (partners[1] == partners[0] && partners[2] == partners[0] && partners[3] == partners[0]
            && partners[4] == partners[0])
            continue; // a character without case
        for (const QString &text : {QString(c), QStringLiteral("[") + c + QStringLiteral("]"),
                                    QStringLiteral("[^") + c + QStringLiteral("]")}) {
            const WildcardSearch search(text);
            for (const QString &label : partners) {
                const bool expected = referenceMatch(text, label);
                if (search.matches(label) != expected
                    || (!label.at(0).isSurrogate() && matchesLowered(search, label) != expected))
                    QFAIL(qPrintable(QStringLiteral("text U+%1 \"%2\", label U+%3")
                                         .arg(code, 4, 16, QLatin1Char('0'))
                                         .arg(text)
                                         .arg(label.at(0).unicode(), 4, 16, QLatin1Char('0'))));
            }
        }
    }
}

void tst_FilterMatch::groupListReadsEachFieldAsItsText_data()
{
    QTest::addColumn<bool>("feature");
    QTest::newRow("filter dialog") << false;
    QTest::newRow("feature dialog") << true;
}

// Distinct group names as they read: two invalid byte sequences that read alike are one group.
void tst_FilterMatch::groupListReadsEachFieldAsItsText()
{
    QFETCH(bool, feature);
    addTrickyCatalogue();
    addRawRecord("pad_0010", "", "Dri\xfell", FeatureEntity);
    DialogWindow window(feature);
    QVERIFY(window.complete());
    QComboBox *groups = window.groups;
    QStringList offered;
    for (int i = 0; i < groups->count(); ++i)
        offered << groups->itemText(i);
    const QStringList expected = {
        u("All Groups"),  u("Drill"),
        u("Größe"),       u("grösse"),
        u("Dri\uFFFDll"), QString(AttributeDefinition::GroupWidth, QLatin1Char('g'))};
    QCOMPARE(offered, expected);
}

void tst_FilterMatch::dialogsFilterAsTheQRegExpRuleSays_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("byPrompt");
    QTest::newRow("filter dialog, names") << false << false;
    QTest::newRow("filter dialog, prompts") << false << true;
    QTest::newRow("feature dialog, names") << true << false;
    QTest::newRow("feature dialog, prompts") << true << true;
}

// Every row of the upper table, for every text and group, shows exactly when the filter rule
// with the wildcard QRegExp says it should, and in the feature dialog the chosen rows stay
// hidden, whatever letters or bytes the record's fields hold.
void tst_FilterMatch::dialogsFilterAsTheQRegExpRuleSays()
{
    QFETCH(bool, feature);
    QFETCH(bool, byPrompt);
    addTrickyCatalogue();
    pim__cfg_set("edt_disp_attr_by_prompt", byPrompt);

    DialogWindow window(feature);
    QVERIFY(window.complete());
    AttributesSelectionDialog *dialog = window.dialog.get();
    QComboBox *groups = window.groups;
    QLineEdit *filterText = window.filterText;
    QTableWidget *top = window.top;
    QVERIFY(top->rowCount() >= 7);

    QSet<QString> chosen;
    if (feature) {
        // a name in other letters and one in invalid UTF-8 join the chosen table
        top->clearSelection();
        for (int row = 0; row < top->rowCount(); ++row) {
            const QString name = top->item(row, 1)->data(AttrNameRole).toString();
            if (name.startsWith(u("größe")) || name.startsWith(u("pad\uFFFD"))) {
                top->selectionModel()->select(top->model()->index(row, 0),
                                              QItemSelectionModel::Select
                                                  | QItemSelectionModel::Rows);
                chosen.insert(name);
            }
        }
        window.add->click();
        QCOMPARE(chosen.size(), 2);
    }

    const QStringList texts = {u(""),      u("d"),    u("DRILL"), u("ä"),  u("Ä"),
                               u("ß"),     u("i"),    u("I"),     u("k"),  u("\uFFFD"),
                               u("?r"),    u("*_0*"), u("[dp]"),  u("\\"), u("["),
                               u("ddddd"), u("dp"),   u("pg"),    u("x")};
    for (int group = 0; group < groups->count(); ++group) {
        groups->setCurrentIndex(group);
        const QString selectedGroup = groups->currentText();
        for (const QString &text : texts) {
            filterText->setText(text);
            const QRegExp pattern(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                                  QRegExp::Wildcard);
            for (int row = 0; row < top->rowCount(); ++row) {
                const AttributeDefinition *record =
                    KastAttrLWI::recordOf(top->item(row, 1)->data(AttrDefinitionRole));
                QVERIFY(record);
                // by prompt, an attribute without a prompt is matched by its name
                const QString prompt = recordPrompt(*record);
                const QString label = byPrompt && !prompt.isEmpty() ? prompt : recordName(*record);
                const bool shown =
                    (quint32(record->entityMask) & quint32(dialog->getSelectedEntityMask())) != 0
                    && !chosen.contains(recordName(*record))
                    && (text.isEmpty() || pattern.indexIn(label) != -1)
                    && (selectedGroup == u("All Groups") || selectedGroup == recordGroup(*record));
                if (top->isRowHidden(row) == shown)
                    QFAIL(qPrintable(
                        QStringLiteral("group \"%1\", text \"%2\", row \"%3\": shown should be %4")
                            .arg(selectedGroup, text, label)
                            .arg(shown)));
            }
        }
    }
}

void tst_FilterMatch::cleanupTestCase()
{
    letFadesEnd();
}

QTEST_MAIN(tst_FilterMatch)
#include "tst_filtermatch.moc"
