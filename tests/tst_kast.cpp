// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The attribute catalogue stand-in and its JSON loader, each driven through its public surface.

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#ifdef Q_OS_UNIX
#  include <sys/stat.h>
#endif

using namespace TestSupport;

namespace {

// Copies the raw bytes of a record from offset from up to, but not including, offset to. The
// result owns its bytes, so it stays valid after the catalogue is cleared.
QByteArray attributeBytes(const OrvQt::AttributeDefinition *record, size_t from, size_t to)
{
    return QByteArray(reinterpret_cast<const char *>(record) + from, int(to - from));
}

// Compares the number of NUL bytes with the total size. An empty array passes too, so a caller
// must hand in a range that really spans the bytes it means to check.
bool allZero(const QByteArray &bytes)
{
    return bytes.count('\0') == bytes.size();
}

// Walks the catalogue with a fresh cursor and collects the names of the records the mask lets
// through, in the order they are handed out. A failing iteration ends the loop just as the end of
// the catalogue does, so a failure shows up here only as a list that is too short.
QStringList catalogueNames(unsigned int mask)
{
    QStringList names;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // A result of 0 with a null record is the end, and a non-zero result is a failure. The names
    // are read as C strings, which relies on them being shorter than the fixed field, so that the
    // zero padding ends them.
    while (kast__atr_next(0, 1, mask, &cursor, &record) == 0 && record)
        names << QString::fromUtf8(record->name);
    return names;
}

} // namespace

// Tests fill one shared catalogue, through kast__cat_add, Kast::addAttribute or the JSON loader,
// and read it back through kast__atr_next. Because the catalogue outlives a single test, counts
// and name lists are right only when it starts empty, which cleanup sees to.
class tst_Kast : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds init and cleanup by name and runs them around each test function, and around
    // each data row of those that have rows.
    void init();
    void cleanup();

    // QtTest pairs a slot with its rows by name: the _data slot runs first and fills the table,
    // then the slot without the suffix runs once per row. Renaming one of the two breaks the pair.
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
    void loadJsonNumbersAtTheirLimits_data();
    void loadJsonNumbersAtTheirLimits();
    void loadJsonMessagesEscaped_data();
    void loadJsonMessagesEscaped();
    void loadJsonReadsRegularFilesOnly_data();
    void loadJsonReadsRegularFilesOnly();

private:
    // Started in init and checked in cleanup, so each row is measured on its own. It has to be a
    // member because the two calls sit in different methods.
    LiveBlocks m_liveBlocks;
};

void tst_Kast::init()
{
    m_liveBlocks.start();
}

// Runs after a failed test as well. A failing QVERIFY or QCOMPARE returns from the test at once,
// so clearing at the end of the test body would be skipped and its records would leak into the
// counts of the next row.
void tst_Kast::cleanup()
{
    // The check comes before the clear, so it sees the state the test left behind, with its
    // records still in the catalogue.
    m_liveBlocks.check();
    kast__cat_clear();
}

// A record passes when it shares at least one bit with the mask. The record "both" carries the job
// and feature bits and so appears in both of those rows, while the net row matches nothing and
// must give an empty list, not a failure.
void tst_Kast::iterationFollowsMask_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << uint(OrvQt::AllEntities) << QStringList{"job", "feature", "both"};
    QTest::newRow("job") << uint(OrvQt::JobEntity) << QStringList{"job", "both"};
    QTest::newRow("feature") << uint(OrvQt::FeatureEntity) << QStringList{"feature", "both"};
    QTest::newRow("net") << uint(OrvQt::NetEntity) << QStringList();
}

void tst_Kast::iterationFollowsMask()
{
    QFETCH(uint, mask);
    QFETCH(QStringList, names);

    const struct
    {
        const char *name;
        unsigned int mask;
    } attributes[] = {
        {"job", OrvQt::JobEntity},
        {"feature", OrvQt::FeatureEntity},
        {"both", OrvQt::JobEntity | OrvQt::FeatureEntity},
    };
    // The pointers returned on adding are kept to show that iteration hands out those same records
    // and not copies of them.
    QList<OrvQt::AttributeDefinition *> records;
    for (const auto &attribute : attributes) {
        Kast::AttributeSpec described;
        described.name = QString::fromLatin1(attribute.name);
        described.entityMask = attribute.mask;
        records << Kast::addAttribute(described);
    }

    // The entity id must have no influence on the result: zero, an ordinary id and a negative one
    // have to give the same names.
    for (int entityDID : {0, 42, -1}) {
        int cursor = 0;
        OrvQt::AttributeDefinition *record = nullptr;
        QStringList seen;
        while (kast__atr_next(entityDID, 1, mask, &cursor, &record) == 0 && record) {
            QVERIFY(records.contains(record));
            seen << QString::fromUtf8(record->name);
        }
        QCOMPARE(seen, names);
        // the end stays the end
        record = records.first();
        // The cursor already stands past the end here. The record was set to a valid pointer just
        // before, so the null found afterwards proves that the call wrote it and that it was not
        // simply left over from the loop.
        QCOMPARE(kast__atr_next(entityDID, 1, mask, &cursor, &record), 0);
        QVERIFY(!record);
    }

    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // A null cursor or a null place for the record must be reported as a failure, even though the
    // catalogue holds records that could be handed out.
    QVERIFY(kast__atr_next(0, 1, mask, nullptr, &record) != 0);
    QVERIFY(kast__atr_next(0, 1, mask, &cursor, nullptr) != 0);
}

void tst_Kast::emptyCatalogueEndsAtOnce()
{
    int cursor = 0;
    OrvQt::AttributeDefinition dummy;
    // Starts out non-null, so that the null check below shows the call itself cleared the pointer.
    OrvQt::AttributeDefinition *record = &dummy;
    QCOMPARE(kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record), 0);
    QVERIFY(!record);
    QCOMPARE(kast__cat_count(), 0);
}

// The number failAfter says how many calls succeed before one fails. With three records the fourth
// call reports the end, so 3 turns that call into a failure, while 4 would hit a fifth call that
// the loop never makes.
void tst_Kast::iterationFailure_data()
{
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<int>("handedOut");
    QTest::addColumn<bool>("fails");
    QTest::newRow("first call") << 0 << 0 << true;
    QTest::newRow("after one") << 1 << 1 << true;
    QTest::newRow("in place of the end") << 3 << 3 << true;
    QTest::newRow("beyond the end") << 4 << 3 << false;
}

void tst_Kast::iterationFailure()
{
    QFETCH(int, failAfter);
    QFETCH(int, handedOut);
    QFETCH(bool, fails);

    for (const char *name : {"a", "b", "c"}) {
        Kast::AttributeSpec described;
        described.name = QString::fromLatin1(name);
        Kast::addAttribute(described);
    }
    // Has to be armed after the records are added and before the walk starts, since it counts the
    // calls of the next iteration.
    kast__cat_fail_next_iteration(failAfter);

    int cursor = 0;
    int records = 0;
    int result = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // The result is kept outside the loop condition because both a failure and the end stop the
    // loop, and only the result tells them apart afterwards.
    while ((result = kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record)) == 0 && record)
        ++records;
    QCOMPARE(records, handedOut);
    // In the row "beyond the end" the failure is armed but not reached. The second walk below must
    // still see all three names, so an unused failure must not carry over to the next iteration.
    QCOMPARE(result != 0, fails);

    // one shot: the iteration after it sees every record
    QCOMPARE(catalogueNames(OrvQt::AllEntities), (QStringList{"a", "b", "c"}));
}

// The record is stored byte by byte as given. Pointers inside it are copied as pointers, so the
// choices array is shared with the source and must live as long as the record; being static, it
// outlasts the test body.
void tst_Kast::catalogueCopiesRecord()
{
    static const char *const choices[] = {"one", "two"};
    OrvQt::AttributeDefinition source;
    // Clears the padding and the unused part of the value area too. The memcmp below compares the
    // whole struct, and bytes left undefined would make its outcome meaningless.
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
    // Compares addresses, not texts: the copy must point at the very same array of choices.
    QCOMPARE(copy->text.textChoices, choices);
    QCOMPARE(kast__cat_count(), 1);
    // Adding null must return null and leave the catalogue as it was, which the name list on the
    // next check confirms by holding the one record alone.
    QVERIFY(!kast__cat_add(nullptr));
    QCOMPARE(catalogueNames(OrvQt::LayerEntity), QStringList{"note"});
    kast__cat_clear();
    QCOMPARE(kast__cat_count(), 0);
}

// A text too long for its field is cut at the last whole UTF-8 character that fits. The rows sit
// on both sides of each width, with characters of one, two and three bytes, because a cut by bytes
// alone would leave half a character at the end.
void tst_Kast::fixedFieldsCut_data()
{
    QTest::addColumn<int>("field"); // 0 name, 1 prompt, 2 group
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    const QString e = QString::fromUtf8("\xc3\xa9");        // two bytes
    const QString euro = QString::fromUtf8("\xe2\x82\xac"); // three bytes
    const QString a62(62, 'a'), a63(63, 'a'), a64(64, 'a'), a65(65, 'a');
    // A name of exactly 64 bytes uses the field to its last byte and leaves no room for a
    // terminating NUL.
    QTest::newRow("name of 64 fills the field") << 0 << a64 << a64.toUtf8();
    QTest::newRow("name of 65 cut") << 0 << a65 << a64.toUtf8();
    QTest::newRow("name ends in a whole character") << 0 << a62 + e << (a62 + e).toUtf8();
    // The text has 63 + 2 = 65 bytes. Cutting at 64 would keep the first byte of the last
    // character, so the cut moves back to 63.
    QTest::newRow("name not cut inside a character") << 0 << a63 + e << a63.toUtf8();
    // The text has 62 + 3 = 65 bytes, and two of the last character's three bytes would fit. All
    // three go, leaving 62.
    QTest::newRow("name not cut inside three bytes") << 0 << a62 + euro << a62.toUtf8();
    QTest::newRow("prompt not cut inside a character") << 1 << a63 + e << a63.toUtf8();
    // The group field is one byte wider than the name: 65 bytes fit whole, and in the last group
    // row 64 + 2 = 66 bytes fall back to 64.
    QTest::newRow("group of 65") << 2 << a65 << a65.toUtf8();
    QTest::newRow("group ends in a whole character") << 2 << a63 + e << (a63 + e).toUtf8();
    QTest::newRow("group not cut inside a character") << 2 << a64 + e << a64.toUtf8();
    QTest::newRow("empty") << 0 << QString() << QByteArray();
}

void tst_Kast::fixedFieldsCut()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);

    Kast::AttributeSpec described;
    (field == 0 ? described.name : field == 1 ? described.prompt : described.group) = text;
    // The field is picked by the same number for writing the description, for reading the record
    // and for its width, so the three choices have to stay in step.
    const OrvQt::AttributeDefinition *record = Kast::addAttribute(described);
    const char *bytes = field == 0 ? record->name : field == 1 ? record->prompt : record->group;
    const int width = field == 0 ? OrvQt::AttributeDefinition::NameWidth
        : field == 1             ? OrvQt::AttributeDefinition::PromptWidth
                                 : OrvQt::AttributeDefinition::GroupWidth;
    // Compares the full width and not a C string, since a full field has no terminator. It also
    // requires the rest to be zero: 63 stored bytes in a field of 64 must be followed by exactly
    // one NUL.
    QCOMPARE(QByteArray(bytes, width), stored + QByteArray(width - stored.size(), '\0'));
}

// Adds one record for each type and checks that only the values belonging to that type reach the
// value area, which runs from the member boolean to the end of the record.
void tst_Kast::valueAreaByType()
{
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
    // The bytes between the fixed fields and the value area must be zero as well, so nothing
    // undefined is handed to a reader of the record.
    QVERIFY(
        allZero(attributeBytes(boolean, offsetof(OrvQt::AttributeDefinition, unused1), valueArea)));
    // The boolean default takes the first four bytes of the value area, and everything after it
    // must stay zero.
    QVERIFY(allZero(attributeBytes(boolean, valueArea + 4, end)));

    // Starting from a fresh description keeps settings of the previous type, such as its entity
    // mask, out of the next record.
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
    // The flag decides, not the string: textDefault still holds its text here, yet the record must
    // get a null pointer. That keeps "no default" apart from an empty default.
    described.hasTextDefault = false;
    QVERIFY(!Kast::addAttribute(described)->text.textDefault);

    described = Kast::AttributeSpec();
    described.type = OrvQt::Option;
    described.options = QStringList{"round", "square"};
    // The default is an index into the options, so 1 stands for "square".
    described.optionDefault = 1;
    const OrvQt::AttributeDefinition *option = Kast::addAttribute(described);
    QCOMPARE(option->option.optionCount, 2);
    QCOMPARE(option->option.optionNames[0], "round");
    QCOMPARE(option->option.optionDefault, 1);
    // An empty list must give a count of 0, although the description still carries the default
    // index 1.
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

    // A type outside the known ones is stored as it is, but with an empty value area. The
    // description still holds the float settings from above, so the zeros show that they are not
    // written for a type that does not use them.
    described.type = static_cast<OrvQt::AttributeType>(7);
    const OrvQt::AttributeDefinition *unknown = Kast::addAttribute(described);
    QCOMPARE(unknown->type, 7);
    QVERIFY(allZero(attributeBytes(unknown, valueArea, end)));

    // Eight records: boolean, two texts, two options, integer, float and the unknown type.
    QCOMPARE(kast__cat_count(), 8);
}

void tst_Kast::loadJsonOfEveryType()
{
    // Together the entries cover each type, with optional keys given in some and left out in
    // others, so that the checks below can tell a value that was read from one that was filled in.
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
    file.close();

    // Set to a text beforehand, because a successful load must empty the error and not merely
    // leave it untouched.
    QString error = QStringLiteral("stale");
    QVERIFY(Kast::loadJson(fileName, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(kast__cat_count(), 6);
    QCOMPARE(catalogueNames(OrvQt::AllEntities),
             (QStringList{"plated", "note", "untitled", "shape", "count", "drill_size"}));

    // Records come back in the order of the file, so the index into this list is the position of
    // the attribute in the JSON above.
    QList<const OrvQt::AttributeDefinition *> records;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    while (kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record) == 0 && record)
        records << record;

    QCOMPARE(records[0]->type, int(OrvQt::Boolean));
    QCOMPARE(records[0]->prompt, "Plated");
    QCOMPARE(records[0]->group, "Drill");
    // Entity words are joined into one mask. An attribute without "entities", such as the next
    // one, gets the mask for all of them.
    QCOMPARE(uint(records[0]->entityMask), uint(OrvQt::FeatureEntity | OrvQt::ComponentEntity));
    QCOMPARE(records[0]->boolean.boolDefault, 1);

    QCOMPARE(records[1]->text.textDefault, "hello");
    QCOMPARE(records[1]->text.textChoiceCount, 2);
    QCOMPARE(records[1]->text.offerTextChoices, 1);
    QCOMPARE(uint(records[1]->entityMask), uint(OrvQt::AllEntities));
    // A JSON null as text default becomes a null pointer, not an empty string.
    QVERIFY(!records[2]->text.textDefault);
    QCOMPARE(records[2]->text.offerTextChoices, 0);

    // The file names the default option by its label, and the record holds its position: "square"
    // is the second label, so the index is 1.
    QCOMPARE(records[3]->option.optionDefault, 1);
    QCOMPARE(records[3]->option.optionNames[1], "square");

    QCOMPARE(records[4]->integer.intDefault, 3);
    QCOMPARE(records[4]->integer.minInt, -1);
    QCOMPARE(records[4]->integer.maxInt, 10);

    QCOMPARE(records[5]->floating.floatDefault, 0.5f);
    // The bounds are compared as doubles, while the default is held as a float. 0.1 has no exact
    // binary form, so narrowing a bound to float would change its value.
    QCOMPARE(records[5]->floating.minFloat, 0.1);
    QCOMPARE(records[5]->floating.maxFloat, 2.5);
    QCOMPARE(records[5]->floating.floatUnits, 1);

    // an option without a default and a float without units
    QVERIFY(Kast::loadJsonData(R"([{"name": "o", "type": "option", "options": ["x"]},
                                   {"name": "f", "type": "float"}])",
                               "list.json", &error));
    // The second load adds to the catalogue and does not replace it. The first six records take
    // positions 0 to 5, so a cursor of 6 goes straight to the option just loaded.
    cursor = 6;
    kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record);
    // Without a default the index is -1, because 0 would mean the first option. Units that are not
    // given are marked the same way below.
    QCOMPARE(record->option.optionDefault, -1);
    kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record);
    QCOMPARE(record->floating.floatUnits, -1);
}

// Each row is one faulty attribute, the field the message must name and a piece of text it must
// contain. An empty detail is found in any message, so those rows check the field alone.
void tst_Kast::loadJsonRefusesFaults_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("detail");

    QTest::newRow("name missing") << QByteArray(R"({"type": "boolean"})") << "name"
                                  << "missing";
    QTest::newRow("name empty") << QByteArray(R"({"name": "", "type": "boolean"})") << "name"
                                << "empty";
    QTest::newRow("name not a string") << QByteArray(R"({"name": 5, "type": "boolean"})") << "name"
                                       << "string";
    // The tab is a control character as well, yet the message has to speak of white space.
    QTest::newRow("name of white space")
        << QByteArray(R"({"name": " \t ", "type": "boolean"})") << "name"
        << "white space";
    QTest::newRow("name with ESC")
        << QByteArray(R"({"name": "a\u001b[2Jb", "type": "boolean"})") << "name"
        << "control character \\u001b";
    QTest::newRow("name with DEL")
        << QByteArray(R"({"name": "a\u007f", "type": "boolean"})") << "name"
        << "control character \\u007f";
    QTest::newRow("name with a C1 control")
        << QByteArray(R"({"name": "a\u009b", "type": "boolean"})") << "name"
        << "control character \\u009b";
    // The loader refuses a name that is too long, whereas Kast::addAttribute cuts it. Names
    // differing only after the cut would otherwise end up the same.
    QTest::newRow("name too long")
        << (R"({"name": ")" + QByteArray(65, 'n') + R"(", "type": "boolean"})") << "name"
        << "64";
    // The limit counts bytes, not characters: 33 characters of two bytes make 66, which is over
    // 64.
    QTest::newRow("name too long in bytes")
        << (R"({"name": ")" + QByteArray("\xc3\xa9").repeated(33) + R"(", "type": "boolean"})")
        << "name"
        << "64";
    QTest::newRow("type missing") << QByteArray(R"({"name": "a"})") << "type"
                                  << "missing";
    QTest::newRow("type unknown") << QByteArray(R"({"name": "a", "type": "date"})") << "type"
                                  << "\"date\"";
    QTest::newRow("unknown key") << QByteArray(R"({"name": "a", "type": "boolean", "colour": 1})")
                                 << "colour"
                                 << "";
    // The key is a valid one, but only for floats. The message therefore has to name the type it
    // was used with.
    QTest::newRow("key of another type")
        << QByteArray(R"({"name": "a", "type": "integer", "units": "mm"})") << "units"
        << "integer";
    QTest::newRow("entity unknown")
        << QByteArray(R"({"name": "a", "type": "boolean", "entities": ["board"]})") << "entities"
        << "\"board\"";
    QTest::newRow("no entities") << QByteArray(
        R"({"name": "a", "type": "boolean", "entities": []})")
                                 << "entities"
                                 << "empty";
    QTest::newRow("entities not an array")
        << QByteArray(R"({"name": "a", "type": "boolean", "entities": "job"})") << "entities"
        << "array";
    QTest::newRow("prompt not a string")
        << QByteArray(R"({"name": "a", "type": "boolean", "prompt": true})") << "prompt"
        << "string";
    QTest::newRow("boolean default")
        << QByteArray(R"({"name": "a", "type": "boolean", "default": 1})") << "default"
        << "";
    QTest::newRow("text default") << QByteArray(R"({"name": "a", "type": "text", "default": 1})")
                                  << "default"
                                  << "";
    QTest::newRow("offerTextChoices")
        << QByteArray(R"({"name": "a", "type": "text", "offerTextChoices": "yes"})")
        << "offerTextChoices"
        << "";
    // Entries are counted from 0, so the number 2 in second place is entry 1.
    QTest::newRow("text choice not a string")
        << QByteArray(R"({"name": "a", "type": "text", "textChoices": ["x", 2]})") << "textChoices"
        << "entry 1";
    QTest::newRow("option default not an option")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x"], "default": "y"})")
        << "default"
        << "\"y\"";
    QTest::newRow("option label empty")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x", ""]})") << "options"
        << "entry 1 is blank";
    QTest::newRow("option label of white space")
        << QByteArray(R"({"name": "a", "type": "option", "options": [" "]})") << "options"
        << "entry 0 is blank";
    QTest::newRow("option label twice")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x", "y", "x"]})") << "options"
        << "entry 2 \"x\" is also entry 0";
    // The two labels differ in the file, but UTF-8 cannot hold a lone surrogate, so both end in
    // the same substitute once stored. Comparing the decoded texts before the conversion would
    // miss the clash.
    QTest::newRow("option labels alike once stored")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x\ud800", "x\udc00"]})")
        << "options"
        << "entry 1 \"x\\udc00\" is also entry 0";
    QTest::newRow("option default without options")
        << QByteArray(R"({"name": "a", "type": "option", "default": "y"})") << "default"
        << "\"y\"";
    QTest::newRow("integer default not whole")
        << QByteArray(R"({"name": "a", "type": "integer", "default": 1.5})") << "default"
        << "whole";
    QTest::newRow("integer min not whole")
        << QByteArray(R"({"name": "a", "type": "integer", "min": -0.5, "max": 3})") << "min"
        << "whole";
    QTest::newRow("integer max not whole")
        << QByteArray(R"({"name": "a", "type": "integer", "max": 2.5})") << "max"
        << "whole";
    // The largest 32-bit integer is 2147483647, so this is the first whole number that no longer
    // fits. The next row does the same below the smallest, -2147483648.
    QTest::newRow("integer max one past 32 bits")
        << QByteArray(R"({"name": "a", "type": "integer", "max": 2147483648})") << "max"
        << "32 bits";
    QTest::newRow("integer min one below 32 bits")
        << QByteArray(R"({"name": "a", "type": "integer", "min": -2147483649})") << "min"
        << "32 bits";
    // Lies just above the largest finite float, 3.4028234663852886e38. That value itself is
    // accepted in the rows on limits.
    QTest::newRow("float bound just beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "max": 3.4028235677973366e38})") << "max"
        << "float range";
    // The two numbers are neighbouring doubles and become equal as floats, so the row passes only
    // if the default is compared before it is narrowed.
    QTest::newRow("float default one step above max") << QByteArray(
        R"({"name": "a", "type": "float", "default": 0.10000000000000002, "max": 0.1})")
                                                      << "default"
                                                      << "outside";
    QTest::newRow("float default one step below min") << QByteArray(
        R"({"name": "a", "type": "float", "default": -0.10000000000000002, "min": -0.1})")
                                                      << "default"
                                                      << "outside";
    QTest::newRow("integer beyond 32 bits")
        << QByteArray(R"({"name": "a", "type": "integer", "max": 3000000000})") << "max"
        << "";
    QTest::newRow("integer min above max")
        << QByteArray(R"({"name": "a", "type": "integer", "min": 5, "max": 3})") << "min"
        << "max";
    // No max is given, so it counts as 0, and a min of 0.5 already lies above it.
    QTest::newRow("float min above max")
        << QByteArray(R"({"name": "a", "type": "float", "min": 0.5})") << "min"
        << "max";
    QTest::newRow("float default not a number")
        << QByteArray(R"({"name": "a", "type": "float", "default": "1"})") << "default"
        << "";
    // The record holds C strings, which end at the first NUL. This name would read back as empty
    // and the next one as "ab", so the loader refuses a NUL instead of storing a shortened text.
    QTest::newRow("NUL before the name")
        << QByteArray(R"({"name": "\u0000hidden", "type": "boolean"})") << "name"
        << "NUL";
    QTest::newRow("NUL inside the name")
        << QByteArray(R"({"name": "ab\u0000cd", "type": "boolean"})") << "name"
        << "NUL";
    QTest::newRow("NUL inside the prompt")
        << QByteArray(R"({"name": "a", "prompt": "ab\u0000cd", "type": "boolean"})") << "prompt"
        << "NUL";
    QTest::newRow("NUL inside the group")
        << QByteArray(R"({"name": "a", "group": "\u0000", "type": "boolean"})") << "group"
        << "NUL";
    QTest::newRow("NUL inside an option")
        << QByteArray(R"({"name": "a", "type": "option", "options": ["x", "y\u0000z"]})")
        << "options"
        << "entry 1";
    QTest::newRow("NUL inside a text choice")
        << QByteArray(R"({"name": "a", "type": "text", "textChoices": ["\u0000"]})")
        << "textChoices"
        << "NUL";
    QTest::newRow("NUL inside the text default")
        << QByteArray(R"({"name": "a", "type": "text", "default": "ab\u0000cd"})") << "default"
        << "NUL";
    // The default is also above max, but the message has to give the float range as the reason.
    QTest::newRow("float default beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "default": 1e300, "max": 1e30})")
        << "default"
        << "float range";
    QTest::newRow("float bound beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "max": 1e300})") << "max"
        << "float range";
    QTest::newRow("negative float bound beyond the float range")
        << QByteArray(R"({"name": "a", "type": "float", "min": -1e39})") << "min"
        << "float range";
    QTest::newRow("integer default above max")
        << QByteArray(R"({"name": "a", "type": "integer", "default": 5, "min": 0, "max": 3})")
        << "default"
        << "outside";
    // A missing default counts as 0. That is below the min of 1, so the fault is reported for
    // "default" although the file has no such key.
    QTest::newRow("integer without default, 0 below min")
        << QByteArray(R"({"name": "a", "type": "integer", "min": 1, "max": 3})") << "default"
        << "outside";
    QTest::newRow("float default below min")
        << QByteArray(R"({"name": "a", "type": "float", "default": -0.5, "min": 0, "max": 1})")
        << "default"
        << "outside";
    // The test puts a valid attribute called "fine" in front of each row, and this row takes its
    // name again.
    QTest::newRow("name of an earlier attribute")
        << QByteArray(R"({"name": "fine", "type": "integer"})") << "name"
        << "attribute 0";
    QTest::newRow("key given twice")
        << QByteArray(R"({"name": "a", "type": "boolean", "name": "b"})") << "name"
        << "twice";
    QTest::newRow("key given twice, once escaped") << QByteArray(
        R"({"name": "a", "type": "text", "textChoices": [], "text\u0043hoices": ["x"]})")
                                                   << "textChoices"
                                                   << "twice";
    // The repeated key sits inside the value of "default", and the fault is reported against that
    // outer field.
    QTest::newRow("key given twice inside a field")
        << QByteArray(R"({"name": "a", "type": "boolean", "default": {"x": 1, "x": 2}})")
        << "default"
        << "twice";
    QTest::newRow("1 MB name, echoed cut")
        << (R"({"name": ")" + QByteArray(1 << 20, 'n') + R"(", "type": "boolean"})") << "name"
        << "64";
    // The unknown key is itself the field named in the message, so it has to be cut there: 64
    // characters followed by an ellipsis.
    QTest::newRow("1 MB unknown key, echoed cut")
        << (R"({"name": "a", "type": "boolean", ")" + QByteArray(1 << 20, 'k') + R"(": 1})")
        << QString(64, QLatin1Char('k')) + QChar(0x2026) << "";
    // The detail spans a longer piece of the message here, which pins the order of attribute name,
    // field and reason.
    QTest::newRow("units unknown")
        << QByteArray(R"({"name": "drill_size", "type": "float", "units": "furlong"})") << "units"
        << "(\"drill_size\"): field \"units\": unknown units word \"furlong\"";
}

void tst_Kast::loadJsonRefusesFaults()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QString, field);
    QFETCH(QString, detail);

    // Puts one record in the catalogue before the load, so the count at the end shows both that a
    // refused file adds nothing and that it removes nothing.
    Kast::AttributeSpec earlier;
    earlier.name = QStringLiteral("earlier");
    Kast::addAttribute(earlier);

    // The row under test lands at index 1, behind a valid attribute. The loader has therefore
    // accepted one entry by the time it meets the fault.
    const QByteArray json =
        R"({"attributes": [{"name": "fine", "type": "boolean"}, )" + attribute + "]}";
    QString error;
    // markers in the file name stay as they are
    const QString source = QStringLiteral("bad %1 %2.json");
    QVERIFY(!Kast::loadJsonData(json, source, &error));
    // If a message were put together by repeated QString::arg calls with the file name inserted
    // first, the later calls would fill the markers in that name. This start would then no longer
    // match.
    QVERIFY2(error.startsWith(source + QStringLiteral(": attribute 1")), qPrintable(error));
    // The closing quote is left out of the pattern, so the field is matched as the beginning of
    // the quoted name.
    QVERIFY2(error.contains(QStringLiteral("field \"%1").arg(field)), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    // Keeps messages short whatever the file holds. Without a cut, the two rows of 1 MB would echo
    // the whole text.
    QVERIFY2(error.size() < 400, qPrintable(error.left(400)));
    for (const QChar c : qAsConst(error))
        QVERIFY2(c.category() != QChar::Other_Control && !c.isSurrogate(), qPrintable(error));
    QCOMPARE(kast__cat_count(), 1); // not even the valid attribute before it
}

// Each row holds the inner part of an attribute without its name. The expected values are doubles
// for both number types, which loses nothing, since a double holds each 32-bit integer exactly.
void tst_Kast::loadJsonNumbersAtTheirLimits_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<double>("expectedDefault");
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");

    QTest::newRow("integer default at max")
        << QByteArray(R"("type": "integer", "default": 7, "min": -2, "max": 7)") << 7.0 << -2.0
        << 7.0;
    QTest::newRow("integer default at min")
        << QByteArray(R"("type": "integer", "default": -2, "min": -2, "max": 7)") << -2.0 << -2.0
        << 7.0;
    QTest::newRow("integer range of 32 bits") << QByteArray(
        R"("type": "integer", "default": 2147483647, "min": -2147483648, "max": 2147483647)")
                                              << 2147483647.0 << -2147483648.0 << 2147483647.0;
    // What counts is the value, not the way it is written: 1e3 is the whole number 1000. The min
    // is not given and is therefore 0.
    QTest::newRow("whole integer written with an exponent")
        << QByteArray(R"("type": "integer", "default": 1e3, "max": 2.0e3)") << 1000.0 << 0.0
        << 2000.0;
    // the default is checked as written: its float rounds past the bound it equals
    QTest::newRow("float default at max")
        << QByteArray(R"("type": "float", "default": 0.1, "max": 0.1)") << 0.1 << 0.0 << 0.1;
    // As a float, -0.1 becomes about -0.1000000015, which is below the min of -0.1. A check after
    // narrowing would refuse a default that equals its bound.
    QTest::newRow("float default at min")
        << QByteArray(R"("type": "float", "default": -0.1, "min": -0.1)") << -0.1 << -0.1 << 0.0;
    QTest::newRow("float range of the whole float")
        << QByteArray(
               R"("type": "float", "default": 3.4028234663852886e38, "min": -3.4028234663852886e38,
                         "max": 3.4028234663852886e38)")
        << 3.4028234663852886e38 << -3.4028234663852886e38 << 3.4028234663852886e38;
    // A range of a single point is allowed. The nearest float is 12345.677734375, just under the
    // min, so this too passes only when the double is checked.
    QTest::newRow("float default of one point") << QByteArray(
        R"("type": "float", "default": 12345.678, "min": 12345.678, "max": 12345.678)")
                                                << 12345.678 << 12345.678 << 12345.678;
}

void tst_Kast::loadJsonNumbersAtTheirLimits()
{
    QFETCH(QByteArray, attribute);
    QFETCH(double, expectedDefault);
    QFETCH(double, expectedMin);
    QFETCH(double, expectedMax);

    QString error;
    // Uses the bare array form, without the object around "attributes", and adds the name that the
    // rows leave out.
    QVERIFY2(Kast::loadJsonData("[{\"name\": \"n\", " + attribute + "}]",
                                QStringLiteral("limits.json"), &error),
             qPrintable(error));
    QCOMPARE(kast__cat_count(), 1);
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    QCOMPARE(kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record), 0);
    QVERIFY(record);
    if (record->type == OrvQt::Integer) {
        QCOMPARE(record->integer.intDefault, int(expectedDefault));
        QCOMPARE(record->integer.minInt, int(expectedMin));
        QCOMPARE(record->integer.maxInt, int(expectedMax));
    } else {
        QCOMPARE(record->type, int(OrvQt::Float));
        // The default is narrowed in the same way on both sides, while the bounds have to come
        // back as the doubles that were written.
        QCOMPARE(record->floating.floatDefault, float(expectedDefault));
        QCOMPARE(record->floating.minFloat, expectedMin);
        QCOMPARE(record->floating.maxFloat, expectedMax);
    }
}

// Messages go to terminals and logs: what the file or its name holds is echoed escaped, as
// a JSON string would hold it, never acting as a terminal command.
void tst_Kast::loadJsonMessagesEscaped_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    // The expected text stops at the opening quote of the stored name, so the row does not depend
    // on which substitute takes the place of the lone surrogate.
    QTest::newRow("names alike once stored")
        << QByteArray(
               R"([{"name": "size\ud800", "type": "boolean"}, {"name": "size\udc00", "type": "boolean"}])")
        << "c.json"
        << R"(c.json: attribute 1 ("size\udc00"): field "name": also the name of attribute 0, as stored: ")";
    QTest::newRow("name with BEL and ESC")
        << QByteArray(R"([{"name": "a\u0007\u001b[31m", "type": "boolean"}])") << "c.json"
        << R"(c.json: attribute 0 ("a\u0007\u001b[31m"): field "name": holds the control character \u0007)";
    // The file name holds real control characters, while the type holds an escaped quote and
    // backslash. Both are echoed in JSON form, so the quotes around the value stay recognisable.
    QTest::newRow("ESC and BEL in the file name, quote and backslash in the value")
        << QByteArray(R"([{"name": "a", "type": "x\"y\\z"}])") << "cat\x1b]0;t\x07.json"
        << R"(cat\u001b]0;t\u0007.json: attribute 0 ("a"): field "type": unknown type "x\"y\\z")";
    // U+009B starts a terminal command by itself, without an ESC, so escaping only the characters
    // below U+0020 would not be enough.
    QTest::newRow("C1 control in an entity word")
        << QByteArray(R"([{"name": "a", "type": "boolean", "entities": ["\u009b2J"]}])") << "c.json"
        << R"(c.json: attribute 0 ("a"): field "entities": unknown entity "\u009b2J")";
    // The cut counts the characters of the key and not those of its escaped form: 64 of the 70 are
    // shown, each as six characters.
    QTest::newRow("control characters in an unknown top-level key, cut after 64")
        << ("{\"attributes\": [], \"" + QByteArray("\\u001b").repeated(70) + "\": 1}") << "c.json"
        << "c.json: unknown key \"" + QString(QStringLiteral("\\u001b")).repeated(64)
            + QChar(0x2026) + "\" beside \"attributes\"";
}

void tst_Kast::loadJsonMessagesEscaped()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, source);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!Kast::loadJsonData(json, source, &error));
    // Compares only the beginning, so a row may leave out the end of a message. The loop below
    // still covers the whole of it.
    QVERIFY2(error.startsWith(message), qPrintable(error));
    for (const QChar c : qAsConst(error))
        QVERIFY2(c.category() != QChar::Other_Control && !c.isSurrogate(), qPrintable(error));
    QCOMPARE(kast__cat_count(), 0);
}

// Faults of the document as a whole, from broken syntax to a wrong top level. The message names
// the place as closely as it can: an offset, a key or the number of an entry.
void tst_Kast::loadJsonDocumentFaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("detail");
    QTest::newRow("syntax") << QByteArray(R"({"attributes": [)") << "offset";
    // Empty input is a syntax error with an offset, not an empty catalogue.
    QTest::newRow("empty") << QByteArray() << "offset";
    QTest::newRow("no attributes") << QByteArray(R"({})") << "\"attributes\"";
    QTest::newRow("attributes not an array")
        << QByteArray(R"({"attributes": {}})") << "\"attributes\"";
    QTest::newRow("unknown key") << QByteArray(R"({"attributes": [], "version": 2})")
                                 << "\"version\"";
    QTest::newRow("entry not an object") << QByteArray(R"({"attributes": [7]})") << "attribute 0";
    QTest::newRow("key given twice")
        << QByteArray(R"({"attributes": [], "attributes": []})") << "\"attributes\" given twice";
    // The repeated field is reported with the number of the attribute alone, without its name in
    // brackets as in other messages.
    QTest::newRow("field given twice in a bare array") << QByteArray(
        R"([{"name": "a", "type": "boolean"}, {"type": "text", "name": "b", "type": "boolean"}])")
                                                       << "attribute 1: field \"type\": given "
                                                          "twice";
}

void tst_Kast::loadJsonDocumentFaults()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, detail);
    QString error;
    QVERIFY(!Kast::loadJsonData(json, QStringLiteral("doc.json"), &error));
    QVERIFY2(error.startsWith(QStringLiteral("doc.json: ")), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    QCOMPARE(kast__cat_count(), 0);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    // A file that cannot be opened goes through the same error text, starting with its path. The
    // file was never created in the temporary directory, so it is certain to be missing.
    QVERIFY(!Kast::loadJson(missing, &error));
    QVERIFY2(error.startsWith(missing + QStringLiteral(": ")), qPrintable(error));
}

void tst_Kast::loadJsonReadsRegularFilesOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("directory") << "directory"
                               << "not a regular file";
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    // A device such as /dev/zero never reaches an end, so reading until the end of the file would
    // not return.
    QTest::newRow("endless device") << "device"
                                    << "not a regular file";
    QTest::newRow("larger than the limit") << "large"
                                           << "larger than";
}

// Only regular files are read, up to the documented size: a FIFO would block and a device
// read without end.
void tst_Kast::loadJsonReadsRegularFilesOnly()
{
    QFETCH(QString, kind);
    QFETCH(QString, detail);

    QTemporaryDir dir;
    // The %1 is part of the name and is not filled in. It has to appear unchanged at the start of
    // the message, as in the test of refused attributes.
    QString fileName = dir.filePath(QStringLiteral("catalogue %1.json"));
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("catalogue %1.json")));
    } else if (kind == QLatin1String("fifo")) {
        // The path goes to a system call, so it is converted with the encoding QFile uses for file
        // names. The loader must recognise the FIFO without waiting for a writer, as none ever
        // comes.
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        fileName = QStringLiteral("/dev/zero");
    } else {
        // sparse: no disk space is taken
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        QVERIFY(file.resize(Kast::MaxFileBytes + 1));
    }
    QString error;
    QVERIFY(!Kast::loadJson(fileName, &error));
    QVERIFY2(error.startsWith(fileName + QStringLiteral(": ")), qPrintable(error));
    QVERIFY2(error.contains(detail), qPrintable(error));
    QCOMPARE(kast__cat_count(), 0);
}

// Supplies the main function that runs the slots. The class is declared in a source file and not
// in a header, so the moc output has to be included after it for the Q_OBJECT parts to be
// compiled.
QTEST_MAIN(tst_Kast)
#include "tst_kast.moc"
