// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Both attribute dialogs driven through the real selection window: list filling, filtering,
// the context menus, the add and remove handlers and the delegate's editors.

#include "support/testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegExp>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace OrvQt;
using namespace TestSupport;

using Specs = QVector<Kast::AttributeSpec>;
// Test data columns store their values in QVariant, so the list type must be known to the
// meta-type system before addColumn<Specs> and QFETCH use it. The macro specialises a Qt template
// and therefore has to stand at global scope, ahead of the anonymous namespace.
Q_DECLARE_METATYPE(Specs)

namespace {

// Configuration switch passed to pim__cfg_set. While it is on, rows are labelled and matched by
// the attribute's prompt, or by its name where the prompt is empty; while it is off, by the name.
const char ByPrompt[] = "edt_disp_attr_by_prompt";
// Configuration switch for the fill. While it is off, attributes whose group is "Obsolete" in any
// letter case are left out of the upper table; a group such as "Obsolete2" is not affected.
const char ShowObsolete[] = "edt_show_obsolete_attrs";

// Builds an attribute description from the few fields the tests vary. Left to its defaults it is a
// Boolean in group "G" for every entity and without a prompt, so a test spells out just what it
// depends on. Bounds, options and default values keep the spec's own initial values; a caller that
// needs others sets them on the returned copy before adding it.
Kast::AttributeSpec attr(const QString &name, const QString &group = QStringLiteral("G"),
                         unsigned int mask = AllEntities, const QString &prompt = QString(),
                         AttributeType type = Boolean)
{
    Kast::AttributeSpec described;
    described.type = type;
    described.name = name;
    described.prompt = prompt;
    described.group = group;
    described.entityMask = mask;
    return described;
}

// Adds the attributes in list order. The order matters: group lists and table rows are expected in
// catalogue order, so the expected lists in the tests follow the order given here. The catalogue
// is shared by the whole process and stays filled until cleanup() clears it.
void addAll(const Specs &specs)
{
    for (const Kast::AttributeSpec &described : specs)
        Kast::addAttribute(described);
}

using Window = DialogWindow;

// The rows of a test that runs the same in both dialogs.
void bothDialogs()
{
    // The value goes straight to DialogWindow's constructor, where false builds the filter dialog
    // and true the feature dialog. The column must be declared before the first row is added.
    QTest::addColumn<bool>("feature");
    QTest::newRow("filter") << false;
    QTest::newRow("feature") << true;
}

} // namespace

class tst_Dialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase();
    void init();
    void cleanup();

    void entityList_data();
    void entityList();
    void groupList_data();
    void groupList();
    void allGroupsTranslatedAtEachSite_data();
    void allGroupsTranslatedAtEachSite();
    void fill_data();
    void fill();
    void fillPassesTerminatedFields();
    void patternLength_data();
    void patternLength();
    void negativeEntityDID_data();
    void negativeEntityDID();
    void failures_data();
    void failures();
    void filter_data();
    void filter();
    void filterLeavesForeignRows_data();
    void filterLeavesForeignRows();
    void typedTextsShowWhatTheyMatch_data();
    void typedTextsShowWhatTheyMatch();
    void filterFollowsRowsMovedUnderIt_data();
    void filterFollowsRowsMovedUnderIt();
    void featureHidesChosenAttributes();
    void removedRowFollowsSelection_data();
    void removedRowFollowsSelection();
    void featureAddAndRemoveEverything();
    void removeBesideFullTable_data();
    void removeBesideFullTable();
    void threeRowsOfOneName_data();
    void threeRowsOfOneName();
    void refillKeepsFilter_data();
    void refillKeepsFilter();
    void nonAsciiGroupRefill_data();
    void nonAsciiGroupRefill();
    void refillLosesNoAttribute_data();
    void refillLosesNoAttribute();
    void refillKeepsSelectedRuns_data();
    void refillKeepsSelectedRuns();
    void refillKeepsWhatShows_data();
    void refillKeepsWhatShows();
    void rowsOnAnyBase_data();
    void rowsOnAnyBase();
    void filterWalkFailures_data();
    void filterWalkFailures();
    void failedGroupIteration_data();
    void failedGroupIteration();
    void chosenRowsFollowDisplayUnits_data();
    void chosenRowsFollowDisplayUnits();
    void chosenNamesCaseSensitive();
    void promptlessAttributeByName_data();
    void promptlessAttributeByName();
    void messageCatalogueKeys_data();
    void messageCatalogueKeys();
    void titlesAndMenu_data();
    void titlesAndMenu();
    void defaultArguments_data();
    void defaultArguments();
    void filterDialogEndToEnd();
    void featureDialogEndToEnd();
    void contextMenuWithNothingToActOn_data();
    void contextMenuWithNothingToActOn();
    void destroyingFreesConditionBlocks();
    void unchangedEditKeepsValue_data();
    void unchangedEditKeepsValue();

    void keyboardWalk_data();
    void keyboardWalk();
    void editFromEitherColumn_data();
    void editFromEitherColumn();
    void tabLeavesEditor_data();
    void tabLeavesEditor();
    void countAndEmptyStates_data();
    void countAndEmptyStates();
    void accessibleNamesAndRoles_data();
    void accessibleNamesAndRoles();
    void booleanValueCheckBox_data();
    void booleanValueCheckBox();
    void resetEndsHeldRefusal_data();
    void resetEndsHeldRefusal();

private:
    // Holds the block count between init() and cleanup(). It is overwritten at the start of each
    // run, so a leak in one row is reported for that row and not again for the next.
    LiveBlocks m_liveBlocks;
};

// Runs before each data row. The count is taken before the test adds attributes or opens a window,
// so everything it allocates has to be given back by the end of cleanup().
void tst_Dialogs::init()
{
    m_liveBlocks.start();
}

// Runs after each data row, also when a check failed and the test returned early, so a failed run
// leaves no attributes, settings, log lines or translations to the next one. The block count is
// compared last, once these stores are empty and the test's own window has been destroyed.
void tst_Dialogs::cleanup()
{
    kast__cat_clear();
    pim__cfg_clear();
    pim__log_clear();
    pim__nls_clear();
    m_liveBlocks.check();
}

void tst_Dialogs::entityList_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<uint>>("masks");

    // Texts and masks are parallel lists in the order the dialog offers them. Each entity stands
    // for one bit, and "All Entities" for all 32 of them, so a mask test against it succeeds for
    // an attribute of any entity.
    QTest::newRow("filter") << false
                            << QStringList{"Component", "Feature", "Layer", "Job",         "Step",
                                           "Net",       "Symbol",  "Wheel", "All Entities"}
                            << QList<uint>{0x10000000, 0x8000000, 8,  1,         2,
                                           0x40000000, 4,         64, 0xFFFFFFFF};
    QTest::newRow("feature") << true << QStringList{"Feature"} << QList<uint>{0x8000000};
}

void tst_Dialogs::entityList()
{
    QFETCH(bool, feature);
    QFETCH(QStringList, texts);
    QFETCH(QList<uint>, masks);

    // the texts come from the message catalogue, decoded from the local encoding
    const QString translated = QString::fromUtf8("Merkmal \xC3\xBC");
    // The two dialogs look the word up under different numbers, 993 in the filter dialog and 1303
    // in the feature dialog. Registering both lets one test body serve both rows.
    pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#993@$@#Feature",
                      translated.toLocal8Bit().constData());
    pim__nls_register("@$@#orv_qt@$@#GENERAL@$@#1303@$@#Feature",
                      translated.toLocal8Bit().constData());
    // The expected list gets the translation where the default text stood: index 1 in the filter
    // dialog, index 0 in the feature dialog. The other entries have no translation registered and
    // keep their default texts.
    texts.replace(texts.indexOf(QStringLiteral("Feature")), translated);

    Window window(feature, 0);
    QVERIFY(window.complete());
    QCOMPARE(window.entities->count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(window.entities->itemText(i), texts.at(i));
        // The mask is answered for the current entry, so each entry is made current before it is
        // asked for. The cast puts the answer in the column's type, and all bits set compares as
        // 0xFFFFFFFF.
        window.entities->setCurrentIndex(i);
        QCOMPARE(uint(window.dialog->getSelectedEntityMask()), masks.at(i));
    }
}

void tst_Dialogs::groupList_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<Specs>("specs");
    QTest::addColumn<QStringList>("groups");

    // Five attributes in three groups. The first occurrences are a, b and c, so the list reads
    // Drill, Rout, drill; d and e repeat known groups and add nothing. "drill" differs from
    // "Drill" in case alone and still gets an entry of its own.
    const Specs duplicates{attr("a", "Drill"), attr("b", "Rout"), attr("c", "drill"),
                           attr("d", "Drill"), attr("e", "Rout")};
    QTest::newRow("distinct, case-sensitive, catalogue order")
        << false << duplicates << QStringList{"All Groups", "Drill", "Rout", "drill"};
    // An empty group name is a group like any other: it gets one entry with an empty text, shared
    // by b and c.
    QTest::newRow("empty group name")
        << false << Specs{attr("a", "X"), attr("b", ""), attr("c", "")}
        << QStringList{"All Groups", "X", ""};
    // A catalogue group that is itself called "All Groups" does not produce a second entry beside
    // the fixed first one.
    QTest::newRow("All Groups already counted")
        << false << Specs{attr("a", "All Groups"), attr("b", "X")}
        << QStringList{"All Groups", "X"};
    QTest::newRow("empty catalogue") << false << Specs() << QStringList{"All Groups"};

    // The four attributes separate the dialogs by entity. The feature dialog offers the groups of
    // attributes whose mask shares the feature bit: "Feat", "Both" and "Any" qualify, while
    // "Layers" has the layer bit alone and is dropped.
    const Specs masks{attr("a", "Layers", LayerEntity), attr("b", "Feat", FeatureEntity),
                      attr("c", "Both", FeatureEntity | NetEntity), attr("d", "Any")};
    QTest::newRow("filter dialog: every entity")
        << false << masks << QStringList{"All Groups", "Layers", "Feat", "Both", "Any"};
    QTest::newRow("feature dialog: features only")
        << true << masks << QStringList{"All Groups", "Feat", "Both", "Any"};
}

void tst_Dialogs::groupList()
{
    QFETCH(bool, feature);
    QFETCH(Specs, specs);
    QFETCH(QStringList, groups);

    // The attributes have to be in the catalogue before the window is built, since the group list
    // is filled during construction.
    addAll(specs);
    Window window(feature, 0);
    QVERIFY(window.complete());
    QStringList offered;
    for (int i = 0; i < window.groups->count(); ++i)
        offered.append(window.groups->itemText(i));
    QCOMPARE(offered, groups);
    if (specs.isEmpty())
        QCOMPARE(window.top->rowCount(), 0);
}

void tst_Dialogs::allGroupsTranslatedAtEachSite_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QStringList>("keys");

    // The order of the keys carries meaning: group list first, then fill, then filter. The test
    // registers a growing prefix of this list and expects a different result at each length.
    QTest::newRow("filter") << false
                            << QStringList{"@$@#orv_qt@$@#GENERAL@$@#1015@$@#All Groups",
                                           "@$@#orv_qt@$@#GENERAL@$@#1055@$@#All Groups",
                                           "@$@#orv_qt@$@#GENERAL@$@#1233@$@#All Groups"};
    QTest::newRow("feature") << true
                             << QStringList{"@$@#orv_qt@$@#GENERAL@$@#1318@$@#All Groups",
                                            "@$@#orv_qt@$@#GENERAL@$@#1358@$@#All Groups",
                                            "@$@#orv_qt@$@#GENERAL@$@#1524@$@#All Groups"};
}

// Each site compares the selected group with the translation of its own key: the group
// list offers the first, the fill lists nothing unless the second matches it, and the
// filter hides everything unless the third does.
void tst_Dialogs::allGroupsTranslatedAtEachSite()
{
    QFETCH(bool, feature);
    QFETCH(QStringList, keys);

    addAll({attr("a", "X", FeatureEntity), attr("b", "Y", FeatureEntity)});
    const QString translation = QString::fromUtf8("Alle Gruppen \xC3\xA4");
    // Round 1 translates the group list's key alone: the fill compares the selected translation
    // with the default "All Groups" and lists nothing. Round 2 adds the fill's key, so a and b are
    // listed, but the filter still hides them. Round 3 adds the filter's key and both rows show.
    for (int translated = 1; translated <= keys.size(); ++translated) {
        // Each round starts from the default texts and builds a window of its own, because the
        // lists are filled and filtered with the translations in force while the window is
        // constructed.
        pim__nls_clear();
        for (int i = 0; i < translated; ++i)
            pim__nls_register(keys.at(i).toLatin1().constData(),
                              translation.toLocal8Bit().constData());
        Window window(feature, 0);
        QCOMPARE(window.groups->itemText(0), translation);
        // topNames(false) counts hidden rows as well and so tells what the fill listed;
        // topNames(true) leaves them out and tells what the filter then let through.
        QCOMPARE(window.topNames(false), translated >= 2 ? QStringList({"a", "b"}) : QStringList());
        QCOMPARE(window.topNames(true), translated == 3 ? QStringList({"a", "b"}) : QStringList());
    }
}

void tst_Dialogs::fill_data()
{
    QTest::addColumn<Specs>("specs");
    QTest::addColumn<bool>("byPrompt");
    QTest::addColumn<bool>("showObsolete");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("entity mask shares a bit")
        << Specs{attr("a", "G", LayerEntity), attr("b", "G", JobEntity),
                 attr("c", "G", LayerEntity | NetEntity)}
        << false << false << "Layer"
        << "All Groups"
        << "" << QStringList{"a", "c"};
    QTest::newRow("group ignoring case")
        << Specs{attr("a", "Drill"), attr("b", "DRILL"), attr("c", "Rout")} << false << false
        << "All Entities"
        << "Drill"
        << "" << QStringList{"a", "b"};
    const Specs obsolete{attr("a", "Obsolete"), attr("b", "OBSOLETE"), attr("c", "Misc"),
                         attr("d", "Obsolete2")};
    QTest::newRow("obsolete groups skipped") << obsolete << false << false << "All Entities"
                                             << "All Groups"
                                             << "" << QStringList{"c", "d"};
    QTest::newRow("obsolete groups shown") << obsolete << false << true << "All Entities"
                                           << "All Groups"
                                           << "" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("obsolete group selected") << obsolete << false << false << "All Entities"
                                             << "Obsolete"
                                             << "" << QStringList();
    const Specs names{attr("drill_count", "G", AllEntities, "Count"), attr("DRILL_size"),
                      attr("rout_drill"), attr("x", "G", AllEntities, "drill_prompt")};
    QTest::newRow("whole name against the pattern")
        << names << false << false << "All Entities"
        << "All Groups"
        << "drill_*" << QStringList{"drill_count", "DRILL_size"};
    // the filter shows rout_drill, which the fill leaves out: every attribute is listed again
    QTest::newRow("whole name, and the text anywhere")
        << names << false << false << "All Entities"
        << "All Groups"
        << "drill*" << QStringList{"drill_count", "DRILL_size", "rout_drill", "x"};
    QTest::newRow("empty text lists all")
        << names << false << false << "All Entities"
        << "All Groups"
        << "" << QStringList{"drill_count", "DRILL_size", "rout_drill", "x"};
    // by prompt the candidate is the services' display name: the prompt, or the name
    // when the prompt is empty
    QTest::newRow("display name by prompt") << names << true << false << "All Entities"
                                            << "All Groups"
                                            << "drill_*" << QStringList{"DRILL_size", "x"};
    QTest::newRow("all four tests")
        << Specs{attr("k1", "Drill", LayerEntity), attr("k2", "drill", JobEntity),
                 attr("k3", "Obsolete", LayerEntity), attr("q4", "DRILL", LayerEntity),
                 attr("k5", "drill", LayerEntity)}
        << false << false << "Layer"
        << "drill"
        << "k?" << QStringList{"k1", "k5"};
}

void tst_Dialogs::fill()
{
    QFETCH(Specs, specs);
    QFETCH(bool, byPrompt);
    QFETCH(bool, showObsolete);
    QFETCH(QString, entity);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    addAll(specs);
    Window window(false, 0);
    QVERIFY(window.complete());
    // The switches are set after the window has made its first fill without them. The rows
    // compared below thus depend on the refill reading the switches anew.
    pim__cfg_set(ByPrompt, byPrompt);
    pim__cfg_set(ShowObsolete, showObsolete);
    QVERIFY(Window::selectText(window.entities, entity));
    QVERIFY(Window::selectText(window.groups, group));
    window.filterText->setText(text);
    window.dialog->setDisplayUnits(-1); // refills with the selection above

    // Hidden rows are counted here on purpose. The filter only hides rows, so what the fill
    // selected shows in the complete row list.
    QCOMPARE(window.topNames(false), rows);
    for (int row = 0; row < window.top->rowCount(); ++row) {
        // The attribute items stand in column 1. The cast answers null for an item of another
        // class, which the next line reports before it is used.
        auto *item = dynamic_cast<KastAttrLWI *>(window.top->item(row, 1));
        QVERIFY(item);
        QCOMPARE(item->displayPrompt(), byPrompt);
    }
    QCOMPARE(pim__log_count(), 0);
}

// A field filled to its last byte has no terminator; the fill hands the services a copy
// that ends with the field.
void tst_Dialogs::fillPassesTerminatedFields()
{
    // The record is made by hand because the catalogue's builder cannot fill a field to its last
    // byte. Zeroing it first leaves every field not set here empty or zero.
    AttributeDefinition record = blankRecord();
    record.type = Boolean;
    // All bytes of the name field become 'n', leaving no room for a terminator. Code that read it
    // as a C string would go on into the bytes that follow.
    std::memset(record.name, 'n', sizeof(record.name));
    std::strcpy(record.prompt, "pp");
    std::memset(record.group, 'g', sizeof(record.group));
    record.entityMask = std::int32_t(AllEntities);
    kast__cat_add(&record);
    // The group as the list has to offer it: exactly the field's width in letters and nothing
    // after them.
    const QString fullGroup(AttributeDefinition::GroupWidth, QLatin1Char('g'));

    Window window(false, 0);
    // The name field is 65 bytes wide, so the listed name has 65 letters: none is lost to a
    // terminator and none is added from the next field.
    QCOMPARE(window.topNames(false), QStringList(QString(65, QLatin1Char('n'))));

    // the name does not run on into the prompt
    window.filterText->setText(QStringLiteral("*p*"));
    // If the name ran on into the prompt "pp", the pattern *p* would match it. A copy that ends
    // with the field holds nothing but the letter n, so the refill lists no row.
    window.dialog->setDisplayUnits(-1);
    QCOMPARE(window.top->rowCount(), 0);

    // the group does not run on into the entity mask
    window.filterText->clear();
    QVERIFY(Window::selectText(window.groups, fullGroup));
    // The selected group is compared with the record's full-width group. Any byte read past the
    // field would make the two differ and the single row would disappear.
    window.dialog->setDisplayUnits(-1);
    QCOMPARE(window.top->rowCount(), 1);
}

// For each case, "rows" is what the fill lists with the shortened pattern and "shown" what remains
// visible once the filter has searched for the whole text.
void tst_Dialogs::patternLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("shown");

    // The 64 bytes that are kept end just before the asterisk, so the pattern has no wildcard left
    // and matches the name of 64 letters alone. The name of 63 letters is there to show that.
    const QString x64(64, QLatin1Char('x'));
    // the fill matches the first 64 bytes, the filter searches for all 70 characters
    QTest::newRow("70 characters")
        << x64 + QStringLiteral("*yyyyy") << QStringList{x64, x64.left(63)} << QStringList{x64}
        << QStringList();
    // 65 bytes whose last character does not fit whole: the cut falls before it
    const QString a62(62, QLatin1Char('a'));
    // The text takes 62 + 1 + 2 = 65 bytes. A cut at 64 would split the last character, so the
    // pattern becomes the 62 letters and the asterisk. It matches both names that begin with them,
    // but not the one that starts with "b"; the filter then asks for the last character too and
    // leaves one row.
    const QString e = QString::fromUtf8("\xC3\xA9");
    QTest::newRow("cut before a 2-byte character")
        << a62 + QStringLiteral("*") + e << QStringList{a62 + e, a62, QStringLiteral("b") + a62}
        << QStringList{a62 + e, a62} << QStringList{a62 + e};
    // Here the text is 63 + 2 = 65 bytes and the cut leaves the 63 letters. The fill lists the
    // name made of just these, and the filter hides it because it lacks the final character.
    const QString b63(63, QLatin1Char('b'));
    QTest::newRow("63 ASCII and a 2-byte character")
        << b63 + e << QStringList{b63} << QStringList{b63} << QStringList();
}

void tst_Dialogs::patternLength()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, shown);

    for (const QString &name : names)
        Kast::addAttribute(attr(name));
    Window window(false, 0);
    window.filterText->setText(text);
    // The change of text has merely filtered the table so far. Setting the display units fills it
    // again, and that is where the shortened pattern comes in.
    window.dialog->setDisplayUnits(-1);
    QCOMPARE(window.topNames(false), rows);
    QCOMPARE(window.topNames(true), shown);
}

void tst_Dialogs::negativeEntityDID_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("entityDID");
    QTest::addColumn<int>("groups");

    // Three groups mean "All Groups", "X" and "Y". With -1 even the fixed first entry is absent,
    // so the group list is completely empty.
    QTest::newRow("filter, -1") << false << -1 << 0;
    QTest::newRow("filter, -2") << false << -2 << 3;
    QTest::newRow("feature, -1") << true << -1 << 0;
    QTest::newRow("feature, -2") << true << -2 << 3;
}

// -1 lists no groups; any negative DID lists no attributes; the entity list is always filled.
void tst_Dialogs::negativeEntityDID()
{
    QFETCH(bool, feature);
    QFETCH(int, entityDID);
    QFETCH(int, groups);

    addAll({attr("a", "X", FeatureEntity), attr("b", "Y", FeatureEntity)});
    Window window(feature, entityDID);
    QVERIFY(window.complete());
    QCOMPARE(window.entities->count(), feature ? 1 : 9);
    QCOMPARE(window.groups->count(), groups);
    QCOMPARE(window.top->rowCount(), 0);
    // A refill must not bring attributes in either: the DID given at construction still applies.
    // Nothing is logged, since a negative DID is a regular state and not a failure.
    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.top->rowCount(), 0);
    QCOMPARE(pim__log_count(), 0);
}

void tst_Dialogs::failures_data()
{
    QTest::addColumn<QString>("site");

    QTest::newRow("groups: catalogue") << "groups";
    QTest::newRow("fill: by-prompt switch") << "fillByPrompt";
    QTest::newRow("fill: show-obsolete switch") << "fillObsolete";
    QTest::newRow("fill: catalogue") << "fill";
    QTest::newRow("filter: by-prompt switch") << "filter";
}

// Every failure is logged as orv_qt at its own site, the same site in both dialogs, and
// leaves its list as it was.
void tst_Dialogs::failures()
{
    QFETCH(QString, site);

    addAll({attr("a1", "A", FeatureEntity), attr("a2", "A", FeatureEntity),
            attr("b1", "B", FeatureEntity)});
    // Remembers the logged source line of each dialog, with the filter dialog at index 0 and the
    // feature dialog at index 1.
    int lines[2] = {0, 0};
    for (const bool feature : {false, true}) {
        // The second pass needs a clean log, since exactly one entry is expected per dialog, and a
        // clean configuration, since the switch made to fail in the first pass would otherwise
        // fail while the second window is being built.
        pim__log_clear();
        pim__cfg_clear();
        // The failure is armed before the window exists because the group list reads the catalogue
        // during construction. The other failures are armed once the window stands, so that it
        // starts from a complete table.
        if (site == QLatin1String("groups"))
            kast__cat_fail_next_iteration(1);
        Window window(feature, 0);
        QVERIFY(window.complete());
        if (site == QLatin1String("groups")) {
            // the base offers "All Groups" alone (failedGroupIteration)
            QCOMPARE(window.groups->count(), 1);
        } else {
            QCOMPARE(pim__log_count(), 0);
            // the fill would list a1 and a2 again, so a failing fill has rows to drop
            window.filterText->setText(QStringLiteral("a*"));
            QCOMPARE(window.topNames(true), QStringList({"a1", "a2"}));
            // Row 1 is made current so that an untouched current row can be told from a reset to
            // the first row or to none.
            window.top->setCurrentCell(1, 0);
            if (site == QLatin1String("fill"))
                kast__cat_fail_next_iteration(2);
            else
                pim__cfg_set_failure(
                    site == QLatin1String("fillObsolete") ? ShowObsolete : ByPrompt, true);
            // Clearing the text runs the filter alone, and a working filter would show b1 again.
            // For the other sites the change of display units starts a refill.
            if (site == QLatin1String("filter"))
                window.filterText->clear();
            else
                window.dialog->setDisplayUnits(2);

            // b1 is still in the table although the text "a*" would exclude it from a new fill, so
            // these are the old rows. Their visibility and the current row have not moved either.
            QCOMPARE(window.topNames(false), QStringList({"a1", "a2", "b1"}));
            QCOMPARE(window.topNames(true), QStringList({"a1", "a2"}));
            QCOMPARE(window.top->currentRow(), 1);
            if (feature) {
                // the rows were not rebuilt with the new display units
                auto *item = dynamic_cast<KastAttrLWI *>(window.top->item(0, 1));
                QVERIFY(item);
                // -1 is the value from before the call. A rebuilt row would carry the 2 that was
                // asked for.
                QCOMPARE(item->displayUnits(), -1);
            }
        }
        QCOMPARE(pim__log_count(), 1);
        QCOMPARE(QString::fromLatin1(pim__log_file(0)), QStringLiteral("orv_qt"));
        QVERIFY(pim__log_line(0) > 0);
        lines[feature] = pim__log_line(0);
    }
    // An equal line number shows that both dialogs report from the same place in the code and not
    // from two copies of it.
    QCOMPARE(lines[1], lines[0]);
}

void tst_Dialogs::filter_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("byPrompt");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // fill with all entities and all groups, then narrow the selection
    QTest::newRow("entity") << false << false << "Layer"
                            << "All Groups"
                            << "" << QStringList{"drill_count", "DRILL_size"};
    // The filter looks for the text anywhere in the name, so "ril" finds rout_drill as well. The
    // fill would list nothing for the same text, because it compares whole names.
    QTest::newRow("text anywhere in the name, ignoring case")
        << false << false << "All Entities"
        << "All Groups"
        << "ril" << QStringList{"drill_count", "DRILL_size", "rout_drill"};
    // A question mark stands for one character: "d?i" finds "dri" within all three names. No
    // asterisk is needed around it, since the match may begin and end anywhere.
    QTest::newRow("wildcards in the text")
        << false << false << "All Entities"
        << "All Groups"
        << "d?i" << QStringList{"drill_count", "DRILL_size", "rout_drill"};
    QTest::newRow("whole text of 70 characters")
        << false << false << "All Entities"
        << "All Groups" << QString(70, QLatin1Char('r')) << QStringList();
    // by prompt the prompt field is searched, and the name only where there is no prompt
    QTest::newRow("prompt field, not the name")
        << false << true << "All Entities"
        << "All Groups"
        << "cou" << QStringList{"drill_count", "netname", "count_other"};
    // DRILL_size has no prompt, so its name is searched in place of one. The attributes that have
    // a prompt are not found by their names here.
    QTest::newRow("name of an attribute without a prompt") << false << true << "All Entities"
                                                           << "All Groups"
                                                           << "size" << QStringList{"DRILL_size"};
    // Unlike the fill, the filter compares groups exactly: "Drill" leaves out DRILL_size, whose
    // group is spelled "DRILL".
    QTest::newRow("group, case-sensitive") << false << false << "All Entities"
                                           << "Drill"
                                           << "" << QStringList{"drill_count", "rout_drill"};
    // The three conditions have to hold together. DRILL_size fails on the group and the text,
    // rout_drill on the entity and the text, and drill_count passes each of them.
    QTest::newRow("entity, group and text") << false << false << "Layer"
                                            << "Drill"
                                            << "count" << QStringList{"drill_count"};
    QTest::newRow("feature dialog: group and text") << true << false << "Feature"
                                                    << "DRILL"
                                                    << "s" << QStringList{"DRILL_size"};
}

void tst_Dialogs::filter()
{
    QFETCH(bool, feature);
    QFETCH(bool, byPrompt);
    QFETCH(QString, entity);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    addAll({attr("drill_count", "Drill", LayerEntity | FeatureEntity, "Count"),
            attr("DRILL_size", "DRILL", LayerEntity | FeatureEntity),
            attr("rout_drill", "Drill", JobEntity | FeatureEntity, "Rout"),
            attr("netname", "Net", NetEntity | FeatureEntity, "Account"),
            attr("count_other", "Net", FeatureEntity)});
    // Set before the window is built, so the rows are already made with the switch in the state
    // the filter will find.
    pim__cfg_set(ByPrompt, byPrompt);
    Window window(feature, 0);
    QVERIFY(window.complete());
    // All five attributes have the feature bit, so both dialogs start with the same complete
    // table.
    QCOMPARE(window.top->rowCount(), 5);

    QVERIFY(Window::selectText(window.entities, entity));
    QVERIFY(Window::selectText(window.groups, group));
    // Typed key by key, so the filter runs on each partial text as well and must end at the right
    // rows whatever it hid on the way.
    QTest::keyClicks(window.filterText, text);
    QCOMPARE(window.topNames(true), shown);
    // Filtering hides rows and never takes them out of the table, which is why they can come back
    // below without a refill.
    QCOMPARE(window.top->rowCount(), 5);
    // The filter also moves the current row to the first one shown. For an empty result no current
    // row is checked.
    if (!shown.isEmpty())
        QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), shown.first());

    // the rows come back as the selection widens again
    window.filterText->clear();
    QVERIFY(Window::selectText(window.groups, QStringLiteral("All Groups")));
    // The last entry is the widest choice in both dialogs: "All Entities" in the filter dialog,
    // and "Feature", the single entry, in the feature dialog.
    QVERIFY(Window::selectText(window.entities,
                               window.entities->itemText(window.entities->count() - 1)));
    QCOMPARE(window.topNames(true).size(), 5);
}

void tst_Dialogs::filterLeavesForeignRows_data()
{
    bothDialogs();
}

// Rows of another class, and rows without an attribute, keep their visibility.
void tst_Dialogs::filterLeavesForeignRows()
{
    QFETCH(bool, feature);

    // The returned record is given to the foreign row below. That row then has a valid attribute,
    // and its class is what the filter goes by when it leaves it alone.
    AttributeDefinition *record = Kast::addAttribute(attr("a", "G", FeatureEntity));
    Window window(feature, 0);
    QTableWidget *top = window.top;
    QCOMPARE(top->rowCount(), 1);

    // a plain item, a row of the other dialog's class, and one of this class without attribute
    std::unique_ptr<KastAttrLWI> foreign(feature ? static_cast<KastAttrLWI *>(new AttrFilterLWI)
                                                 : static_cast<KastAttrLWI *>(new FeatureAttrLWI));
    foreign->setKastAttribute(QVariant::fromValue<void *>(record));
    KastAttrLWI *empty = feature ? static_cast<KastAttrLWI *>(new FeatureAttrLWI)
                                 : static_cast<KastAttrLWI *>(new AttrFilterLWI);
    // Row 0 is the one the fill made. The table takes ownership of the items put into rows 1 to 3,
    // hence the release() for the foreign item.
    top->setRowCount(4);
    top->setItem(1, 1, new QTableWidgetItem(QStringLiteral("plain")));
    top->setItem(2, 1, foreign.release());
    top->setItem(3, 1, empty);
    // Row 2 is hidden beforehand to test the opposite direction. A filter that handled the row
    // would show it again once the text is cleared; rows 1 and 3 are visible and would vanish
    // under "zzz".
    window.dialog->setTopViewRowsVisiblity(2, false);

    window.filterText->setText(QStringLiteral("zzz"));
    QVERIFY(top->isRowHidden(0));
    QVERIFY(!top->isRowHidden(1));
    QVERIFY(top->isRowHidden(2));
    QVERIFY(!top->isRowHidden(3));
    window.filterText->clear();
    QVERIFY(!top->isRowHidden(0));
    QVERIFY(!top->isRowHidden(1));
    QVERIFY(top->isRowHidden(2));
}

void tst_Dialogs::typedTextsShowWhatTheyMatch_data()
{
    bothDialogs();
}

// Each text typed, longer, shorter, with wildcards added and taken away, and a chosen row
// removed between two keystrokes, shows the rows whose names hold a match of it and no others.
void tst_Dialogs::typedTextsShowWhatTheyMatch()
{
    QFETCH(bool, feature);

    const QStringList names = {"drill", "Drain", "dry_run", "pad_dr", "dRiLl_max", "via", "dr[x"};
    for (const QString &name : names)
        Kast::addAttribute(attr(qPrintable(name), "G", FeatureEntity));
    Window window(feature, 0);
    QVERIFY(window.complete());
    QVERIFY(window.addByButton(QStringLiteral("dry_run")));

    const auto expected = [&](const QString &text) {
        const QRegExp pattern(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive,
                              QRegExp::Wildcard);
        QStringList shown;
        for (const QString &name : window.topNames(false)) {
            const bool chosen = feature && window.chosenNames().contains(name);
            if (!chosen && (text.isEmpty() || pattern.indexIn(name) != -1))
                shown.append(name);
        }
        return shown;
    };
    const auto check = [&](const char *step) {
        const QString text = window.filterText->text();
        QVERIFY2(window.topNames(true) == expected(text), step);
    };

    window.filterText->setFocus();
    for (const char *keys : {"d", "r", "i"}) {
        QTest::keyClicks(window.filterText, QString::fromLatin1(keys));
        check(keys);
    }
    QTest::keyClick(window.filterText, Qt::Key_Backspace);
    check("backspace");
    QTest::keyClicks(window.filterText, QStringLiteral("?"));
    check("dr?");
    QTest::keyClicks(window.filterText, QStringLiteral("l"));
    check("dr?l");
    QTest::keyClick(window.filterText, Qt::Key_Backspace);
    QTest::keyClick(window.filterText, Qt::Key_Backspace);
    check("dr");
    QTest::keyClicks(window.filterText, QStringLiteral("["));
    check("dr[ matches nothing");
    QTest::keyClicks(window.filterText, QStringLiteral("x]"));
    check("dr[x]");
    window.filterText->setText(QStringLiteral("dr"));
    check("dr again");
    // the chosen row comes back where the text shows it, and the next keystroke keeps it
    QVERIFY(window.removeByButton(QStringLiteral("dry_run")));
    QTest::keyClicks(window.filterText, QStringLiteral("y"));
    check("dry");
    QTest::keyClick(window.filterText, Qt::Key_Backspace);
    check("dr after the remove");
}

void tst_Dialogs::filterFollowsRowsMovedUnderIt_data()
{
    bothDialogs();
}

// Rows that change places or go between two keystrokes are filtered where they are then.
void tst_Dialogs::filterFollowsRowsMovedUnderIt()
{
    QFETCH(bool, feature);

    addAll({attr("alpha", "G", FeatureEntity), attr("beta", "G", FeatureEntity),
            attr("gamma", "G", FeatureEntity), attr("delta", "G", FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(window.complete());
    QTest::keyClicks(window.filterText, QStringLiteral("a"));
    QCOMPARE(window.topNames(true), QStringList({"alpha", "beta", "gamma", "delta"}));

    window.top->sortItems(0, Qt::DescendingOrder);
    QCOMPARE(window.topNames(false), QStringList({"gamma", "delta", "beta", "alpha"}));
    QTest::keyClicks(window.filterText, QStringLiteral("l"));
    QCOMPARE(window.topNames(true), QStringList({"alpha"}));
    window.filterText->setText(QStringLiteral("e"));
    QCOMPARE(window.topNames(true), QStringList({"delta", "beta"}));

    window.top->removeRow(1); // delta
    QTest::keyClicks(window.filterText, QStringLiteral("t"));
    QCOMPARE(window.topNames(false), QStringList({"gamma", "beta", "alpha"}));
    QCOMPARE(window.topNames(true), QStringList({"beta"}));
    window.filterText->clear();
    QCOMPARE(window.topNames(true), QStringList({"gamma", "beta", "alpha"}));
}

// An added attribute leaves the upper table, stays out of it through every filter and refill,
// and comes back, current, when it is removed.
void tst_Dialogs::featureHidesChosenAttributes()
{
    addAll({attr("a", "G1", FeatureEntity), attr("b", "G1", FeatureEntity),
            attr("c", "G2", FeatureEntity)});
    Window window(true, 0);
    QVERIFY(window.complete());

    // Adding hides the row of a, which was the current one. The current place then moves on to b,
    // the first row still shown.
    QVERIFY(window.addByButton(QStringLiteral("a")));
    QCOMPARE(window.topNames(true), QStringList({"b", "c"}));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("b"));
    QVERIFY(window.addByDoubleClick(QStringLiteral("c")));
    QCOMPARE(window.topNames(true), QStringList({"b"}));

    // The text goes from empty to "b" and back, so the filter runs twice. Showing each match
    // without regard to the chosen table would bring a and c back.
    QTest::keyClicks(window.filterText, QStringLiteral("b"));
    window.filterText->clear();
    QCOMPARE(window.topNames(true), QStringList({"b"}));
    // a refill, whatever the base does after it
    window.dialog->setDisplayUnits(2);
    // The refilled table still contains the chosen attributes, as hidden rows. That is how
    // removing one can bring it back without another fill.
    QCOMPARE(window.topNames(false), QStringList({"a", "b", "c"}));
    QCOMPARE(window.topNames(true), QStringList({"b"}));

    QVERIFY(window.removeByButton(QStringLiteral("a")));
    QCOMPARE(window.topNames(true), QStringList({"a", "b"}));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("a"));

    // an attribute the upper table does not hold leaves the upper table as it is
    QVERIFY(Window::selectText(window.groups, QStringLiteral("G1")));
    // The refill for group "G1" leaves c out of the upper table while it is still chosen. Removing
    // c then finds no row to show and must change nothing.
    window.dialog->setDisplayUnits(1);
    QCOMPARE(window.topNames(false), QStringList({"a", "b"}));
    QVERIFY(window.removeByButton(QStringLiteral("c")));
    QCOMPARE(window.topNames(false), QStringList({"a", "b"}));
    QCOMPARE(window.topNames(true), QStringList({"a", "b"}));
}

// "shown" lists what is visible after alpha has been removed from the chosen table. In the rows
// named "misses" alpha stays hidden, because the selection made in the meantime excludes it.
void tst_Dialogs::removedRowFollowsSelection_data()
{
    QTest::addColumn<bool>("byPrompt");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything") << false << "All Groups"
                                << "" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("text matches") << false << "All Groups"
                                  << "alp" << QStringList{"alpha"};
    QTest::newRow("text misses") << false << "All Groups"
                                 << "bet" << QStringList{"beta"};
    // Found inside "alpha": one character, an l, anything, then an a. Neither beta nor gamma
    // contains an l.
    QTest::newRow("wildcard text matches") << false << "All Groups"
                                           << "?l*a" << QStringList{"alpha"};
    QTest::newRow("wildcard text misses") << false << "All Groups"
                                          << "m?a" << QStringList{"gamma"};
    QTest::newRow("group misses") << false << "G2"
                                  << "" << QStringList{"gamma"};
    QTest::newRow("prompt matches") << true << "All Groups"
                                    << "first" << QStringList{"alpha"};
    // By prompt the candidates are First, Second and Third. "alp" occurs in the name of alpha
    // alone, which is not searched, so no row is shown at all.
    QTest::newRow("prompt misses") << true << "All Groups"
                                   << "alp" << QStringList{};
}

// A removed attribute's upper row comes back only where the entity, group and filter text
// show it, as the filter would show it; where it comes back it is current.
void tst_Dialogs::removedRowFollowsSelection()
{
    QFETCH(bool, byPrompt);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    pim__cfg_set(ByPrompt, byPrompt);
    addAll({attr("alpha", "G1", FeatureEntity, "First"),
            attr("beta", "G1", FeatureEntity, "Second"),
            attr("gamma", "G2", FeatureEntity, "Third")});
    Window window(true, 0);
    QVERIFY(window.complete());
    // alpha is chosen while everything is still shown; the group and the text are narrowed
    // afterwards. Its return thus depends on the selection at the time of removal.
    QVERIFY(window.addByButton(QStringLiteral("alpha")));
    QVERIFY(Window::selectText(window.groups, group));
    window.filterText->setText(text);
    QVERIFY(!window.topNames(true).contains(QStringLiteral("alpha")));
    // Remembered because a removal that brings no row back must leave the current row where it
    // was.
    const QString currentBefore = Window::nameOf(window.top, window.top->currentRow());

    QVERIFY(window.removeByButton(QStringLiteral("alpha")));
    QCOMPARE(window.topNames(true), shown);
    const QString current = Window::nameOf(window.top, window.top->currentRow());
    QCOMPARE(current,
             shown.contains(QStringLiteral("alpha")) ? QStringLiteral("alpha") : currentBefore);
    // the filter agrees
    window.filterText->setText(text + QStringLiteral("*"));
    // Setting the same text again would signal no change and run no filter. Appending an asterisk
    // and taking it away runs the filter twice, and it must arrive at the rows the removal left.
    window.filterText->setText(text);
    QCOMPARE(window.topNames(true), shown);
}

// Add of every upper row and Remove of every chosen row, as one selection each.
void tst_Dialogs::featureAddAndRemoveEverything()
{
    Specs specs;
    QStringList names;
    // Makes attr_00 to attr_49, padded to two digits and spread over two groups: odd numbers in
    // G1, even ones in G2.
    for (int i = 0; i < 50; ++i) {
        names << QStringLiteral("attr_%1").arg(i, 2, 10, QLatin1Char('0'));
        specs << attr(names.last(), i % 2 ? "G1" : "G2", FeatureEntity);
    }
    addAll(specs);
    Window window(true, 0);
    QVERIFY(window.complete());

    // The whole table is one selection and the button is clicked once, so the handler has to work
    // through rows that it hides as it goes. The chosen rows must keep the upper table's order.
    window.top->selectAll();
    QTest::mouseClick(window.add, Qt::LeftButton);
    QCOMPARE(window.chosenNames(), names);
    QCOMPARE(window.topNames(true), QStringList());
    // With every row hidden there is no row left that could be current.
    QCOMPARE(window.top->currentRow(), -1);

    // The text is narrowed before everything is removed. Of the 50 attributes given back, attr_10
    // to attr_19 match and show at once; the other forty return to the selection but stay hidden
    // until the text is cleared.
    window.filterText->setText(QStringLiteral("attr_1"));
    window.chosen->selectAll();
    QTest::mouseClick(window.remove, Qt::LeftButton);
    QCOMPARE(window.chosenNames(), QStringList());
    QCOMPARE(window.topNames(true), names.filter(QStringLiteral("attr_1")));
    window.filterText->clear();
    QCOMPARE(window.topNames(true), names);
}

void tst_Dialogs::removeBesideFullTable_data()
{
    QTest::addColumn<int>("count");
    // the upper table's indexes grow by powers of two
    QTest::newRow("16 rows") << 16;
    QTest::newRow("32 rows") << 32;
    QTest::newRow("64 rows") << 64;
}

// A refill leaves as many upper rows as an index's table has slots at its smallest; Remove
// of a chosen attribute the table does not hold then finds no row, and leaves the table as
// it is.
void tst_Dialogs::removeBesideFullTable()
{
    QFETCH(int, count);

    Specs specs;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("attr_%1").arg(i, 2, 10, QLatin1Char('0'));
        specs << attr(names.last(), "G1", FeatureEntity);
    }
    specs << attr("outside", "G2", FeatureEntity);
    addAll(specs);
    Window window(true, 0);
    QVERIFY(window.complete());
    QVERIFY(window.addByButton(QStringLiteral("outside")));

    QVERIFY(Window::selectText(window.groups, QStringLiteral("G1")));
    window.dialog->setDisplayUnits(1);
    QCOMPARE(window.topNames(false), names);
    QVERIFY(window.removeByButton(QStringLiteral("outside")));
    QCOMPARE(window.topNames(false), names);
    QCOMPARE(window.topNames(true), names);
    QCOMPARE(window.chosenNames(), QStringList());
}

void tst_Dialogs::threeRowsOfOneName_data()
{
    QTest::addColumn<int>("added");
    QTest::newRow("first added") << 0;
    QTest::newRow("second added") << 1;
    QTest::newRow("third added") << 2;
}

// Three attributes of one name in the upper table, one of them chosen: the filter hides all
// three, as it hides every attribute of a chosen name; removed, the chosen one comes back
// current, and the next filter shows all three again.
void tst_Dialogs::threeRowsOfOneName()
{
    QFETCH(int, added);

    addAll({attr("dup", "G1", FeatureEntity, QString(), Boolean),
            attr("other", "G1", FeatureEntity), attr("dup", "G2", FeatureEntity, QString(), Text),
            attr("dup", "G3", FeatureEntity, QString(), Integer)});
    Window window(true, 0);
    QVERIFY(window.complete());
    const QStringList all = {"dup", "other", "dup", "dup"};
    QCOMPARE(window.topNames(true), all);
    const int row = QList<int>({0, 2, 3}).at(added);
    Window::pressOnRow(window.add, window.top, row);
    QCOMPARE(window.chosenNames(), QStringList({"dup"}));
    QVERIFY(window.top->isRowHidden(row));

    QTest::keyClicks(window.filterText, QStringLiteral("d"));
    QCOMPARE(window.topNames(true), QStringList());
    window.filterText->clear();
    QCOMPARE(window.topNames(true), QStringList({"other"}));
    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.topNames(false), all);
    QCOMPARE(window.topNames(true), QStringList({"other"}));

    QVERIFY(window.removeByButton(QStringLiteral("dup")));
    QVERIFY(!window.top->isRowHidden(row));
    QCOMPARE(window.top->currentRow(), row);
    QTest::keyClicks(window.filterText, QStringLiteral("d"));
    window.filterText->clear();
    QCOMPARE(window.topNames(true), all);
}

void tst_Dialogs::refillKeepsFilter_data()
{
    bothDialogs();
}

// The refill lists by group ignoring case, the filter that follows it shows the group's
// own spelling only and, in the feature dialog, leaves the chosen attribute out.
void tst_Dialogs::refillKeepsFilter()
{
    QFETCH(bool, feature);

    // beta's group differs from the others in case alone. The fill accepts it for "G" and the
    // filter does not, so after a refill it must be listed and hidden.
    addAll({attr("alpha", "G", FeatureEntity), attr("beta", "g", FeatureEntity),
            attr("gamma", "G", FeatureEntity)});
    Window window(feature, 0);
    if (feature)
        QVERIFY(window.addByButton(QStringLiteral("gamma")));
    QVERIFY(Window::selectText(window.groups, QStringLiteral("G")));
    const QStringList shown = feature ? QStringList({"alpha"}) : QStringList({"alpha", "gamma"});
    QCOMPARE(window.topNames(true), shown);

    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.dialog->displayUnits(), 2);
    QCOMPARE(window.topNames(false), QStringList({"alpha", "beta", "gamma"}));
    QCOMPARE(window.topNames(true), shown);
    if (feature) {
        // feature rows keep the display units through the base's copies
        for (int row = 0; row < window.top->rowCount(); ++row) {
            // Both cells of a row are items with units of their own, so the name column is checked
            // along with the value column.
            for (int column = 0; column < 2; ++column) {
                auto *item = dynamic_cast<KastAttrLWI *>(window.top->item(row, column));
                QVERIFY(item);
                QCOMPARE(item->displayUnits(), 2);
            }
        }
    }
}

void tst_Dialogs::nonAsciiGroupRefill_data()
{
    bothDialogs();
}

// The selected group and the records' UTF-8 groups are compared in one encoding, so a
// non-ASCII group is found by the refill whatever the local code page.
void tst_Dialogs::nonAsciiGroupRefill()
{
    QFETCH(bool, feature);

    // The literal is broken before the "e" because a hexadecimal escape takes every hex digit that
    // follows: "\x9Fe" would be read as one escape.
    const QString size = QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                           "e");
    addAll({attr("a", size, FeatureEntity), attr("b", QStringLiteral("Grosse"), FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(Window::selectText(window.groups, size));
    // "Grosse" is a different group and must not be shown. It guards against a comparison that
    // loses or replaces the letters beyond ASCII.
    QCOMPARE(window.topNames(true), QStringList({"a"}));
    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.topNames(false), QStringList({"a"}));
    QCOMPARE(window.topNames(true), QStringList({"a"}));
}

void tst_Dialogs::refillLosesNoAttribute_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("shown");

    // the refill's text is matched against the whole name, the filter's anywhere in it: where
    // the filter shows a name the refill left out, every attribute is listed again
    const QStringList all = {"drill", "drill_size", "pad", "net", "via"};
    QTest::newRow("filter: text") << false << ""
                                  << ""
                                  << "drill" << all << QStringList{"drill", "drill_size"};
    QTest::newRow("filter: wildcard text")
        << false << ""
        << ""
        << "drill*" << QStringList{"drill", "drill_size"} << QStringList{"drill", "drill_size"};
    QTest::newRow("filter: entity")
        << false << "Layer"
        << ""
        << "" << QStringList{"drill", "pad"} << QStringList{"drill", "pad"};
    QTest::newRow("filter: group")
        << false << ""
        << "Drill"
        << "" << QStringList{"drill", "drill_size"} << QStringList{"drill", "drill_size"};
    QTest::newRow("filter: entity, group and text")
        << false << "Layer"
        << "Drill"
        << "dr*" << QStringList{"drill"} << QStringList{"drill"};
    // the chosen attribute (net) stays out of the upper table throughout
    QTest::newRow("feature: text") << true << ""
                                   << ""
                                   << "drill" << all << QStringList{"drill", "drill_size"};
    QTest::newRow("feature: group")
        << true << ""
        << "Drill"
        << "" << QStringList{"drill", "drill_size"} << QStringList{"drill", "drill_size"};
    QTest::newRow("feature: group and text") << true << ""
                                             << "Net"
                                             << "n" << QStringList{} << QStringList{};
}

// A refill by setDisplayUnits lists what the fill lists for the selection of the moment, and
// every attribute again where the selection shows one it left out; a later change that would
// show an attribute left out fills the table again, so that every change shows what a dialog
// just opened with that selection shows. The current row, the
// selection and the chosen rows stay as they were.
void tst_Dialogs::refillLosesNoAttribute()
{
    QFETCH(bool, feature);
    QFETCH(QString, entity);
    QFETCH(QString, group);
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, shown);

    addAll({attr("drill", "Drill", LayerEntity | FeatureEntity),
            attr("drill_size", "Drill", FeatureEntity),
            attr("pad", "Pad", LayerEntity | FeatureEntity),
            attr("net", "Net", NetEntity | FeatureEntity), attr("via", "Via", FeatureEntity)});
    const QStringList all = {"drill", "drill_size", "pad", "net", "via"};
    QStringList offered = all;
    Window window(feature, 0);
    QVERIFY(window.complete());
    if (feature) {
        QVERIFY(window.addByButton(QStringLiteral("net")));
        offered.removeAll(QStringLiteral("net"));
    }
    const QStringList chosen = window.chosenNames();

    if (!entity.isEmpty())
        QVERIFY(Window::selectText(window.entities, entity));
    if (!group.isEmpty())
        QVERIFY(Window::selectText(window.groups, group));
    window.filterText->setText(text);
    if (!shown.isEmpty()) {
        // the user's place: the last shown row, current and alone selected
        const int row = Window::rowOf(window.top, shown.last());
        window.top->setCurrentCell(row, 0);
        window.top->selectRow(row);
    }

    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.topNames(false), listed);
    QCOMPARE(window.topNames(true), shown);
    if (!shown.isEmpty())
        QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), shown.last());

    // each cleared in turn, every attribute of the selection shows again
    window.filterText->clear();
    QVERIFY(Window::selectText(window.groups, QStringLiteral("All Groups")));
    QVERIFY(Window::selectText(window.entities,
                               window.entities->itemText(window.entities->count() - 1)));
    QCOMPARE(window.topNames(true), offered);
    QCOMPARE(window.topNames(false), all);
    QCOMPARE(window.chosenNames(), chosen);
    // where the widening filled the table again, the place is kept through it (a filter alone
    // makes the base's first shown row current)
    if (!shown.isEmpty() && listed != all) {
        QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), shown.last());
        QList<int> selectedRows;
        for (const QModelIndex &index : window.top->selectionModel()->selectedRows())
            selectedRows.append(index.row());
        QCOMPARE(selectedRows, QList<int>({Window::rowOf(window.top, shown.last())}));
    }
    // and the display units hold in every row the refills made
    for (int row = 0; feature && row < window.top->rowCount(); ++row) {
        auto *item = dynamic_cast<KastAttrLWI *>(window.top->item(row, 1));
        QVERIFY(item);
        QCOMPARE(item->displayUnits(), 2);
    }

    // narrowing a refilled table further shows nothing it left out: the table stays
    if (!entity.isEmpty())
        QVERIFY(Window::selectText(window.entities, entity));
    if (!group.isEmpty())
        QVERIFY(Window::selectText(window.groups, group));
    window.filterText->setText(text);
    window.dialog->setDisplayUnits(1);
    QCOMPARE(window.topNames(false), listed);
    window.filterText->setText(text + QStringLiteral("zz"));
    QCOMPARE(window.topNames(false), listed);
    QCOMPARE(window.topNames(true), QStringList());
}

void tst_Dialogs::refillKeepsSelectedRuns_data()
{
    bothDialogs();
}

// A refill keeps the selection on its attributes, every row of each run of selected rows.
void tst_Dialogs::refillKeepsSelectedRuns()
{
    QFETCH(bool, feature);

    Specs specs;
    for (int i = 0; i < 8; ++i)
        specs << attr(QStringLiteral("attr_%1").arg(i), "G", FeatureEntity);
    addAll(specs);
    Window window(feature, 0);
    QVERIFY(window.complete());
    const QList<int> selected = {1, 2, 3, 5, 6};
    window.top->clearSelection();
    window.top->setCurrentCell(1, 0);
    for (int row : selected) {
        window.top->selectionModel()->select(window.top->model()->index(row, 0),
                                             QItemSelectionModel::Select
                                                 | QItemSelectionModel::Rows);
    }

    window.dialog->setDisplayUnits(2);
    QList<int> rows;
    for (const QModelIndex &index : window.top->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, selected);
    QCOMPARE(window.top->currentRow(), 1);
}

void tst_Dialogs::refillKeepsWhatShows_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("restored");

    QTest::newRow("filter: text typed") << false << false;
    QTest::newRow("filter: text restored") << false << true;
    QTest::newRow("feature: text typed") << true << false;
    QTest::newRow("feature: text restored") << true << true;
}

// A refill lists by the whole name, the filter by the text anywhere in it: what the text
// shows before a refill still shows after it, the current row, the selection and the chosen
// rows as they were.
void tst_Dialogs::refillKeepsWhatShows()
{
    QFETCH(bool, feature);
    QFETCH(bool, restored);

    addAll({attr("pad_size", "Pad", FeatureEntity), attr("pad_shape", "Pad", FeatureEntity),
            attr("pad", "Pad", FeatureEntity), attr("via", "Via", FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(window.complete());
    QVERIFY(window.addByButton(QStringLiteral("via")));
    window.type(QStringLiteral("pad"));
    // in any order: a base may sort its rows
    const auto shownNames = [&window] {
        QStringList names = window.topNames(true);
        names.sort();
        return names;
    };
    const QStringList shown = {"pad", "pad_shape", "pad_size"};
    QCOMPARE(shownNames(), shown);
    if (restored) {
        auto *dialog = window.dialog.get();
        const QByteArray state = feature
            ? static_cast<FeatureAttributesDialog *>(dialog)->saveState()
            : static_cast<AttributesFilterDialog *>(dialog)->saveState();
        window.filterText->clear();
        QVERIFY(feature ? static_cast<FeatureAttributesDialog *>(dialog)->restoreState(state)
                        : static_cast<AttributesFilterDialog *>(dialog)->restoreState(state));
        QCOMPARE(window.filterText->text(), QStringLiteral("pad"));
        QCOMPARE(shownNames(), shown);
    }
    const QStringList chosen = window.chosenNames();
    const int row = Window::rowOf(window.top, QStringLiteral("pad_shape"));
    window.top->setCurrentCell(row, 0);
    window.top->selectRow(row);

    window.dialog->setDisplayUnits(2);
    QCOMPARE(shownNames(), shown);
    QCOMPARE(window.chosenNames(), chosen);
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("pad_shape"));
    const QModelIndexList selected = window.top->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(Window::nameOf(window.top, selected.first().row()), QStringLiteral("pad_shape"));
}

void tst_Dialogs::rowsOnAnyBase_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("shown");

    // the base sorts its upper table by name and keeps it sorted through a fill
    QTest::newRow("sorted: entity") << false << true << "entity" << QStringList{"a", "b", "z"};
    QTest::newRow("sorted: add and remove")
        << true << true << "add and remove" << QStringList{"a", "b", "c", "z"};
    QTest::newRow("sorted: entity, then the text")
        << false << true << "entity and text" << QStringList{"b"};
    // the host hides a row through the base; the next filter that shows it shows it
    QTest::newRow("filter: hidden by the host")
        << false << false << "hidden" << QStringList{"a", "b", "c", "z"};
    QTest::newRow("feature: hidden by the host")
        << true << false << "hidden" << QStringList{"a", "b", "c", "z"};
    QTest::newRow("sorted: hidden by the host")
        << false << true << "hidden" << QStringList{"a", "b", "c", "z"};
    // a base may hide the upper row it adds; the filter dialog's rows show all the same
    QTest::newRow("filter: added") << false << false << "added" << QStringList{"a", "b", "c", "z"};
    // the host empties the chosen table without Remove; the next filter shows the row again
    QTest::newRow("feature: chosen emptied by the host")
        << true << false << "chosen emptied" << QStringList{"a", "b", "c", "z"};
}

// The rows shown are those the entity, group and text show, whatever order the base keeps its
// upper table in and whoever hid a row last.
void tst_Dialogs::rowsOnAnyBase()
{
    QFETCH(bool, feature);
    QFETCH(bool, sorted);
    QFETCH(QString, change);
    QFETCH(QStringList, shown);

    addAll({attr("a", "G", LayerEntity | FeatureEntity), attr("c", "G", JobEntity | FeatureEntity),
            attr("b", "G", LayerEntity | FeatureEntity),
            attr("z", "G", LayerEntity | FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(window.complete());
    if (sorted) {
        window.top->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        window.top->setSortingEnabled(true);
        window.dialog->setDisplayUnits(2);
        QCOMPARE(window.topNames(false), QStringList({"a", "b", "c", "z"}));
    }
    const auto shownNames = [&window] {
        QStringList names = window.topNames(true);
        names.sort();
        return names;
    };

    if (change.startsWith(QLatin1String("entity"))) {
        QVERIFY(Window::selectText(window.entities, QStringLiteral("Layer")));
        QCOMPARE(shownNames(), QStringList({"a", "b", "z"}));
        if (change.endsWith(QLatin1String("text")))
            window.type(QStringLiteral("b"));
    } else if (change == QLatin1String("add and remove")) {
        QVERIFY(window.addByButton(QStringLiteral("c")));
        QCOMPARE(shownNames(), QStringList({"a", "b", "z"}));
        QVERIFY(window.removeByButton(QStringLiteral("c")));
        QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("c"));
    } else if (change == QLatin1String("hidden")) {
        window.dialog->setTopViewRowsVisiblity(Window::rowOf(window.top, QStringLiteral("b")),
                                               false);
        QCOMPARE(shownNames(), QStringList({"a", "c", "z"}));
        window.type(QStringLiteral("b"));
        QCOMPARE(shownNames(), QStringList({"b"}));
        window.filterText->clear();
    } else if (change == QLatin1String("chosen emptied")) {
        QVERIFY(window.addByButton(QStringLiteral("c")));
        QCOMPARE(shownNames(), QStringList({"a", "b", "z"}));
        window.chosen->setRowCount(0);
        window.dialog->filterAttributeList();
    } else if (change == QLatin1String("added")) {
        QVERIFY(window.addByButton(QStringLiteral("b")));
        window.type(QStringLiteral("b"));
        QCOMPARE(shownNames(), QStringList({"b"}));
        window.filterText->clear();
    }
    QCOMPARE(shownNames(), shown);
}

void tst_Dialogs::filterWalkFailures_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("site");

    QTest::newRow("filter: show-obsolete switch") << false << "switch";
    QTest::newRow("filter: catalogue") << false << "catalogue";
    QTest::newRow("feature: show-obsolete switch") << true << "switch";
    QTest::newRow("feature: catalogue") << true << "catalogue";
}

// After a refill that left attributes out, a filter asks the catalogue whether the selection
// would show one of them; a failure of that walk is reported as every other failure is, and
// the rows are filtered as they stand.
void tst_Dialogs::filterWalkFailures()
{
    QFETCH(bool, feature);
    QFETCH(QString, site);

    addAll({attr("a1", "A", FeatureEntity), attr("a2", "A", FeatureEntity),
            attr("b1", "B", FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(window.complete());
    window.filterText->setText(QStringLiteral("a*"));
    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.topNames(false), QStringList({"a1", "a2"}));
    QCOMPARE(pim__log_count(), 0);

    if (site == QLatin1String("switch"))
        pim__cfg_set_failure(ShowObsolete, true);
    else
        kast__cat_fail_next_iteration(0);
    window.filterText->clear();
    QCOMPARE(pim__log_count(), 1);
    QCOMPARE(QString::fromLatin1(pim__log_file(0)), QStringLiteral("orv_qt"));
    QVERIFY(pim__log_line(0) > 0);
    QCOMPARE(window.topNames(false), QStringList({"a1", "a2"}));
    QCOMPARE(window.topNames(true), QStringList({"a1", "a2"}));

    // once the walk succeeds, the next change lists what it left out
    pim__cfg_set_failure(ShowObsolete, false);
    window.type(QStringLiteral("b"));
    QCOMPARE(window.topNames(true), QStringList({"b1"}));
    QCOMPARE(pim__log_count(), 1);
}

void tst_Dialogs::failedGroupIteration_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<bool>("first");
    QTest::newRow("filter, first fill") << false << true;
    QTest::newRow("filter, later fill") << false << false;
    QTest::newRow("feature, first fill") << true << true;
    QTest::newRow("feature, later fill") << true << false;
}

// A failed first group fill leaves "All Groups" alone, so that the dialog lists what "All
// Groups" would, also after a refill; a failure on a later fill keeps the base's list.
void tst_Dialogs::failedGroupIteration()
{
    QFETCH(bool, feature);
    QFETCH(bool, first);

    // Two groups with one attribute each, so "All Groups" and "B" can be told apart by the rows
    // they list.
    addAll({attr("a1", "A", FeatureEntity), attr("b1", "B", FeatureEntity)});
    if (first)
        kast__cat_fail_next_iteration(1);
    Window window(feature, 0);
    QVERIFY(window.complete());
    QStringList groups;
    if (first) {
        QCOMPARE(pim__log_count(), 1);
        groups = QStringList({"All Groups"});
    } else {
        groups = QStringList({"All Groups", "A", "B"});
        QVERIFY(Window::selectText(window.groups, QStringLiteral("B")));
        // The failure is armed after the window has made its lists, and buildInitialLists() then
        // runs into it. Both the old entries and the selected group B have to survive.
        kast__cat_fail_next_iteration(0);
        window.dialog->buildInitialLists();
        QCOMPARE(pim__log_count(), 1);
        QCOMPARE(window.groups->currentText(), QStringLiteral("B"));
    }
    QStringList offered;
    for (int i = 0; i < window.groups->count(); ++i)
        offered.append(window.groups->itemText(i));
    QCOMPARE(offered, groups);
    const QStringList listed = first ? QStringList({"a1", "b1"}) : QStringList({"b1"});
    QCOMPARE(window.topNames(true), listed);
    // The refill uses the selected group. With the failed first fill that is the lone "All Groups"
    // entry, and it must still list both attributes.
    window.dialog->setDisplayUnits(1);
    QCOMPARE(window.topNames(false), listed);
    window.filterText->setText(QStringLiteral("1"));
    QCOMPARE(window.topNames(true), listed);
}

void tst_Dialogs::chosenRowsFollowDisplayUnits_data()
{
    bothDialogs();
}

// After a change of display units the chosen feature rows show their values in the new
// units, as the upper rows do, while their values stay in the attribute's units; filter
// rows show their Float bounds in the attribute's own units whatever the display units.
void tst_Dialogs::chosenRowsFollowDisplayUnits()
{
    QFETCH(bool, feature);

    // A length of 0.5 mil with bounds from 0.25 to 100, in the attribute's own units. The display
    // units used below differ from these, so each display needs a conversion.
    Kast::AttributeSpec width = attr("width", "G", FeatureEntity, "", Float);
    width.floatDefault = 0.5f;
    width.minFloat = 0.25;
    width.maxFloat = 100.0;
    width.floatUnits = 2; // mil
    addAll({width, attr("other", "G", FeatureEntity)});

    Window window(feature, 0);
    // Set before the row is added, so the chosen row starts with inch and its text can be compared
    // when the units return to inch.
    window.dialog->setDisplayUnits(0); // inch
    QVERIFY(window.addByButton(QStringLiteral("width")));
    KastAttrLWI *chosen = window.chosenItem(QStringLiteral("width"));
    QVERIFY(chosen);
    const QVariant value = chosen->attrValue();
    const QString cell = window.chosen->item(0, 1)->text();

    window.dialog->setDisplayUnits(1); // mm
    chosen = window.chosenItem(QStringLiteral("width"));
    QVERIFY(chosen);
    if (feature) {
        QCOMPARE(chosen->displayUnits(), 1);
        // The stored value remains 0.5 in mil; the change of units affects the text alone. Had it
        // been converted in place, each further change would convert it once more.
        QCOMPARE(chosen->attrValue(), value);
        QCOMPARE(chosen->attrValue().toFloat(), 0.5f);
        QVERIFY(window.chosen->item(0, 1)->text() != cell);
        // shown as the upper row of the same value shows it in the new units
        const int top = Window::rowOf(window.top, QStringLiteral("width"));
        QVERIFY(top >= 0);
        QCOMPARE(window.chosen->item(0, 1)->text(), window.top->item(top, 1)->text());
        // back to the first units: the same text as before, nothing converted twice
        window.dialog->setDisplayUnits(0);
        QCOMPARE(window.chosen->item(0, 1)->text(), cell);
        QCOMPARE(chosen->attrValue(), value);
    } else {
        FilterCondition *block = AttrFilterLWI::conditionOf(chosen->attrValue());
        QVERIFY(block);
        // The condition is written directly into the row's block, without an editor. Marking it as
        // set is what makes the range appear in the texts below.
        block->isSet = 1;
        block->floatRange = FloatRange{0.5, 2.0};
        window.dialog->setDisplayUnits(3);
        QCOMPARE(window.chosen->item(0, 1)->text(), QStringLiteral("0.500 to 2.000"));
        QCOMPARE(chosen->toString(), QStringLiteral("0.500 <= width <= 2.000"));
        // Filter rows keep -1, meaning no display units of their own, which is why their bounds
        // are written in the attribute's units.
        QCOMPARE(chosen->displayUnits(), -1);
    }
}

// The feature dialog keys its chosen rows by name, case-sensitively: choosing "dup" keeps
// "Dup" in the upper table, and removing it brings back "dup" itself.
void tst_Dialogs::promptlessAttributeByName_data()
{
    bothDialogs();
}

// Shown by prompt, an attribute without a prompt is listed, labelled and found by its name,
// in the upper table and once chosen.
void tst_Dialogs::promptlessAttributeByName()
{
    QFETCH(bool, feature);

    pim__cfg_set(ByPrompt, true);
    addAll(
        {attr("drill_count", "G", FeatureEntity, "Count"), attr("pad_size", "G", FeatureEntity)});
    Window window(feature, 0);
    QVERIFY(window.complete());
    QCOMPARE(window.top->rowCount(), 2);
    // Column 0 carries the label. drill_count shows its prompt, and pad_size, which has none,
    // shows its name.
    QCOMPARE(window.top->item(0, 0)->text(), QStringLiteral("Count"));
    QCOMPARE(window.top->item(1, 0)->text(), QStringLiteral("pad_size"));

    window.type(QStringLiteral("size"));
    QCOMPARE(window.topNames(true), QStringList({"pad_size"}));
    // "drill" occurs in a name but not in that attribute's prompt "Count", and the prompt is what
    // is searched here. No row may be shown.
    window.type(QStringLiteral("drill"));
    QCOMPARE(window.topNames(true), QStringList());

    // a refill matches the whole label, here the name
    window.filterText->setText(QStringLiteral("pad_s*"));
    window.dialog->setDisplayUnits(2);
    QCOMPARE(window.topNames(false), QStringList({"pad_size"}));
    QVERIFY(window.addByButton(QStringLiteral("pad_size")));
    QCOMPARE(window.chosen->item(0, 0)->text(), QStringLiteral("pad_size"));
}

// The two names differ in case alone. If the chosen rows were looked up without regard to case,
// choosing "dup" would hide both upper rows.
void tst_Dialogs::chosenNamesCaseSensitive()
{
    addAll({attr("Dup", "G", FeatureEntity), attr("dup", "G", FeatureEntity)});
    Window window(true, 0);
    QVERIFY(window.addByButton(QStringLiteral("dup")));
    QCOMPARE(window.topNames(true), QStringList({"Dup"}));
    // "u" occurs in both names, so the filter would show both rows. It has to consult the chosen
    // names exactly to leave just "dup" out.
    window.filterText->setText(QStringLiteral("u"));
    QCOMPARE(window.topNames(true), QStringList({"Dup"}));
    window.filterText->clear();
    QVERIFY(window.removeByButton(QStringLiteral("dup")));
    QCOMPARE(window.topNames(true), QStringList({"Dup", "dup"}));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("dup"));
}

namespace {

// Where a message-catalogue text shows.
enum KeySite {
    EntityEntry,     // detail: the entry's index in the entity list
    GroupListEntry,  // the group list's first entry
    FillAllGroups,   // the fill lists every group when the selected group is its text
    FilterAllGroups, // the filter shows every group when the selected group is its text
    ColumnTitle,     // detail: the column
    MenuEntry,       // detail: the action's code
    RangeLabel,      // detail: 0 integer From, 1 integer To, 2 float From, 3 float To
    ToolTipLine,     // detail: the line of an upper row's tool tip; type: the attribute's
    EditorText,      // detail: the refused text typed in a value editor, or for an option
                     // editor the text shown while no entry is chosen
};

// Texts typed into a value editor of a number up to 5 mm, refused for each reason in turn.
const char *const RefusedTexts[] = {"mm", "9", "-9", "1 furlong"};

// The keys stand in the order group list, fill, filter. Both tables have the same element type, a
// fixed array of 48 characters, so that the test can select one of them with a conditional
// expression.
const char AllGroupsFilterKeys[3][48] = {"@$@#orv_qt@$@#GENERAL@$@#1015@$@#All Groups",
                                         "@$@#orv_qt@$@#GENERAL@$@#1055@$@#All Groups",
                                         "@$@#orv_qt@$@#GENERAL@$@#1233@$@#All Groups"};
const char AllGroupsFeatureKeys[3][48] = {"@$@#orv_qt@$@#GENERAL@$@#1318@$@#All Groups",
                                          "@$@#orv_qt@$@#GENERAL@$@#1358@$@#All Groups",
                                          "@$@#orv_qt@$@#GENERAL@$@#1524@$@#All Groups"};

// A translation that keeps the default text's markers, told apart by its key's number and
// with a letter beyond ASCII in the local 8-bit encoding.
QString translationOf(const QByteArray &key)
{
    // Splitting "@$@#orv_qt@$@#GENERAL@$@#993@$@#Feature" at '#' puts "993@$@" at index 3, and the
    // part before its first '@' is the number. The text is whatever follows the last "@$@#". The
    // result is the letter U with diaeresis, then "993 Feature".
    const QList<QByteArray> fields = key.split('#');
    // "@$@#orv_qt@$@#GENERAL@$@#<number>@$@#<text>"
    const QString number = QString::fromLatin1(fields.at(3).left(fields.at(3).indexOf('@')));
    const QString text = QString::fromUtf8(key.mid(key.lastIndexOf("@$@#") + 4));
    return QString::fromUtf8("\xC3\x9C") + number + QLatin1Char(' ') + text;
}

} // namespace

void tst_Dialogs::messageCatalogueKeys_data()
{
    // Each row names a key, the dialog that uses it, the place where its text appears, a detail
    // whose meaning depends on that place, and the kind of attribute needed to make it appear.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("site");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("type");

    // Every key the library looks up. A key added to the library gets its row here.
    const struct
    {
        const char *key;
        bool feature;
        KeySite site;
        int detail;
        AttributeType type;
    } keys[] = {
        {"@$@#orv_qt@$@#GENERAL@$@#992@$@#Component", false, EntityEntry, 0, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#993@$@#Feature", false, EntityEntry, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#994@$@#Layer", false, EntityEntry, 2, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#995@$@#Job", false, EntityEntry, 3, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#996@$@#Step", false, EntityEntry, 4, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#997@$@#Net", false, EntityEntry, 5, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#998@$@#Symbol", false, EntityEntry, 6, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#999@$@#Wheel", false, EntityEntry, 7, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1000@$@#All Entities", false, EntityEntry, 8, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1303@$@#Feature", true, EntityEntry, 0, Boolean},
        {AllGroupsFilterKeys[0], false, GroupListEntry, 0, Boolean},
        {AllGroupsFilterKeys[1], false, FillAllGroups, 0, Boolean},
        {AllGroupsFilterKeys[2], false, FilterAllGroups, 0, Boolean},
        {AllGroupsFeatureKeys[0], true, GroupListEntry, 0, Boolean},
        {AllGroupsFeatureKeys[1], true, FillAllGroups, 0, Boolean},
        {AllGroupsFeatureKeys[2], true, FilterAllGroups, 0, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#967@$@#Name", false, ColumnTitle, 0, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#968@$@#Condition", false, ColumnTitle, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1277@$@#Name", true, ColumnTitle, 0, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1278@$@#Value", true, ColumnTitle, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#976@$@#Set Condition", false, MenuEntry, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#978@$@#Clear Condition", false, MenuEntry, 2, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1287@$@#Edit attribute value", true, MenuEntry, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1289@$@#Set default value", true, MenuEntry, 2, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#337@$@#From:", false, RangeLabel, 0, Integer},
        {"@$@#orv_qt@$@#GENERAL@$@#355@$@#To:", false, RangeLabel, 1, Integer},
        {"@$@#orv_qt@$@#GENERAL@$@#426@$@#From:", false, RangeLabel, 2, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#445@$@#To:", false, RangeLabel, 3, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1739@$@#internal name: %1", true, ToolTipLine, 0, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1740@$@#display name : %1", true, ToolTipLine, 1, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1741@$@#group        : %1", true, ToolTipLine, 2, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1744@$@#type         : boolean", true, ToolTipLine, 3, Boolean},
        {"@$@#orv_qt@$@#GENERAL@$@#1747@$@#type         : text", true, ToolTipLine, 3, Text},
        {"@$@#orv_qt@$@#GENERAL@$@#1748@$@#default val. : %1", true, ToolTipLine, 4, Text},
        // no default: the detail is an attribute without one
        {"@$@#orv_qt@$@#GENERAL@$@#1748@$@#N/A", true, ToolTipLine, 4, Text},
        {"@$@#orv_qt@$@#GENERAL@$@#1751@$@#type         : option", true, ToolTipLine, 3, Option},
        {"@$@#orv_qt@$@#GENERAL@$@#1752@$@#default val. : %1", true, ToolTipLine, 4, Option},
        {"@$@#orv_qt@$@#GENERAL@$@#1752@$@#N/A", true, ToolTipLine, 4, Option},
        {"@$@#orv_qt@$@#GENERAL@$@#1755@$@#type         : integer", true, ToolTipLine, 3, Integer},
        {"@$@#orv_qt@$@#GENERAL@$@#1756@$@#default val. : %1", true, ToolTipLine, 4, Integer},
        {"@$@#orv_qt@$@#GENERAL@$@#1757@$@#range        : [%1..%2]", true, ToolTipLine, 5, Integer},
        {"@$@#orv_qt@$@#GENERAL@$@#1760@$@#type         : float", true, ToolTipLine, 3, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1761@$@#default val. : %1", true, ToolTipLine, 4, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1768@$@#range        : [%1..%2]", true, ToolTipLine, 5, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1770@$@#units        : %1", true, ToolTipLine, 6, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1780@$@#Not a number", true, EditorText, 0, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1781@$@#Above the maximum: %1", true, EditorText, 1, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1782@$@#Below the minimum: %1", true, EditorText, 2, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1783@$@#Unknown units: %1", true, EditorText, 3, Float},
        {"@$@#orv_qt@$@#GENERAL@$@#1784@$@#Choose an option", true, EditorText, 4, Option},
    };
    for (const auto &row : keys) {
        // The first 25 characters are the same in each key, so the row is named from the number
        // on, as in "992@$@#Component". The "%s" keeps markers such as %1 in a key from being
        // taken as format directives.
        QTest::addRow("%s", row.key + 25)
            << QByteArray(row.key) << row.feature << int(row.site) << row.detail << int(row.type);
    }
}

// Each key shows its translation, decoded from the local 8-bit encoding, where it belongs;
// a wrong number or text in the library's key leaves the default text there instead.
void tst_Dialogs::messageCatalogueKeys()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, feature);
    QFETCH(int, site);
    QFETCH(int, detail);
    QFETCH(int, type);

    const QString translation = translationOf(key);
    // Guards the test itself: without a letter beyond ASCII the translation would read the same in
    // any 8-bit encoding, and a wrong decoding would go unnoticed.
    QVERIFY(translation.contains(QChar(0xDC)));
    // Registered before any widget is made, since labels, titles and list entries take their texts
    // during construction.
    pim__nls_register(key.constData(), translation.toLocal8Bit().constData());
    const auto allGroups = feature ? AllGroupsFeatureKeys : AllGroupsFilterKeys;
    if (site == FillAllGroups || site == FilterAllGroups) {
        // the group list offers the same text, so that the fill or the filter can match it
        for (int i = 0; i < (site == FillAllGroups ? 1 : 2); ++i)
            pim__nls_register(allGroups[i], translation.toLocal8Bit().constData());
    }

    // The range labels need no dialog. The editors are made directly: details 0 and 1 use the
    // integer one, 2 and 3 the float one, and an odd detail stands for the To label.
    if (site == RangeLabel) {
        std::unique_ptr<QWidget> editor(detail < 2
                                            ? static_cast<QWidget *>(new MinMaxIntEditor(nullptr))
                                            : new MinMaxDoubleEditor(nullptr));
        auto *label = editor->findChild<QLabel *>(detail % 2 ? QStringLiteral("label_To")
                                                             : QStringLiteral("label_From"));
        QVERIFY(label);
        QCOMPARE(label->text(), translation);
        return;
    }

    Kast::AttributeSpec described = attr("a", "G", FeatureEntity, "", AttributeType(type));
    // The two keys for a missing default are recognised by their ending. For them the text default
    // is switched off and the option default set to -1; otherwise the text is "t" and the option
    // is entry 0, "top".
    const bool noDefault = key.endsWith("N/A");
    described.hasTextDefault = !noDefault;
    described.textDefault = QStringLiteral("t");
    described.options = QStringList{"top"};
    described.optionDefault = noDefault ? -1 : 0;
    // An upper bound of 5 suits the refused texts: "9" lies above it, and "-9" lies below the
    // lower bound, which the spec leaves at its initial value. Unit code 1 is mm.
    described.maxInt = 5;
    described.maxFloat = 5.0;
    described.floatUnits = 1;
    Kast::addAttribute(described);
    Window window(feature, 0);
    QVERIFY(window.complete());

    switch (site) {
    case EntityEntry:
        QCOMPARE(window.entities->itemText(detail), translation);
        break;
    case GroupListEntry:
        QCOMPARE(window.groups->itemText(0), translation);
        break;
    case FillAllGroups:
        // The attribute is listed only if the fill's translation equals the selected group, so one
        // row is proof that the key was looked up. The next case does the same for the filter,
        // with visible rows.
        QCOMPARE(window.topNames(false), QStringList({"a"}));
        break;
    case FilterAllGroups:
        QCOMPARE(window.topNames(true), QStringList({"a"}));
        break;
    case ColumnTitle:
        QCOMPARE(window.top->model()->headerData(detail, Qt::Horizontal).toString(), translation);
        QCOMPARE(window.chosen->model()->headerData(detail, Qt::Horizontal).toString(),
                 translation);
        break;
    case MenuEntry: {
        QMenu *menu = window.dialog->findChild<QMenu *>();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (action->data() == QVariant(detail))
                texts.append(action->text());
        }
        // Exactly one action may carry the code; a second one would add its text to the list and
        // fail the comparison.
        QCOMPARE(texts, QStringList({translation}));
        break;
    }
    case ToolTipLine: {
        QCOMPARE(window.top->rowCount(), 1);
        const QStringList lines =
            window.top->item(0, 1)->data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
        QVERIFY(detail < lines.size());
        // The part up to the first space, such as the letter and "1739", identifies the key by its
        // number. The rest of the line is not compared here, because its marker is replaced by the
        // attribute's data.
        const QString prefix = translation.left(translation.indexOf(QLatin1Char(' ')) + 1);
        QVERIFY2(lines.at(detail).contains(prefix), qPrintable(lines.at(detail)));
        // the markers are filled: with the defaults the line reads as its default text does
        QVERIFY2(!lines.at(detail).contains(QLatin1Char('%')), qPrintable(lines.at(detail)));
        break;
    }
    case EditorText: {
        // The keys below go to the application's focus widget, and that exists only while the
        // window is active.
        QVERIFY(window.activate());
        QVERIFY(window.addFirstRow());
        QWidget *editor = window.openEditor(0);
        QVERIFY(editor);
        // An option editor gets no typed text; its message is the placeholder. The branch must
        // leave here, because its detail of 4 would lie past the end of RefusedTexts, which has
        // entries 0 to 3.
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            QCOMPARE(box->placeholderText(), translation);
            break;
        }
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(RefusedTexts[detail]));
        // Enter makes the editor judge the text. The refused edit stays open and gives the reason
        // as its accessible description.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // the markers are filled: the text up to the marker, then the bound or the word
        const QString reason = editor->accessibleDescription();
        // The comparison stops before the marker. For a message without one, indexOf() answers -1
        // and left(-1) gives the whole text, so "Not a number" is compared in full.
        QVERIFY2(reason.startsWith(translation.left(translation.indexOf(QLatin1Char('%')))),
                 qPrintable(reason));
        QVERIFY2(!reason.contains(QLatin1Char('%')), qPrintable(reason));
        break;
    }
    default:
        QFAIL("unknown site");
    }
}

void tst_Dialogs::titlesAndMenu_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("className");

    // The keys are the two column titles followed by the two menu entries, in the order in which
    // the test reads them back.
    QTest::newRow("filter") << false
                            << QStringList{"@$@#orv_qt@$@#GENERAL@$@#967@$@#Name",
                                           "@$@#orv_qt@$@#GENERAL@$@#968@$@#Condition",
                                           "@$@#orv_qt@$@#GENERAL@$@#976@$@#Set Condition",
                                           "@$@#orv_qt@$@#GENERAL@$@#978@$@#Clear Condition"}
                            << "OrvQt::AttributesFilterDialog";
    QTest::newRow("feature") << true
                             << QStringList{"@$@#orv_qt@$@#GENERAL@$@#1277@$@#Name",
                                            "@$@#orv_qt@$@#GENERAL@$@#1278@$@#Value",
                                            "@$@#orv_qt@$@#GENERAL@$@#1287@$@#Edit attribute value",
                                            "@$@#orv_qt@$@#GENERAL@$@#1289@$@#Set default value"}
                             << "OrvQt::FeatureAttributesDialog";
}

// Column titles and menu entries come from the message catalogue; the feature dialog's
// window title is fixed.
void tst_Dialogs::titlesAndMenu()
{
    QFETCH(bool, feature);
    QFETCH(QStringList, keys);
    QFETCH(QString, className);

    QStringList texts;
    for (int i = 0; i < keys.size(); ++i) {
        // The texts are numbered, so that two keys exchanged with each other are noticed as well
        // as a key that is not looked up.
        texts.append(QString::fromUtf8("\xC3\x9C") + QString::number(i));
        pim__nls_register(keys.at(i).toLatin1().constData(),
                          texts.last().toLocal8Bit().constData());
    }

    Window window(feature, 0);
    QCOMPARE(QString::fromLatin1(window.dialog->metaObject()->className()), className);
    if (feature)
        QCOMPARE(window.dialog->windowTitle(), QStringLiteral("Assign Attributes"));
    for (QTableWidget *table : {window.top, window.chosen}) {
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), texts.at(0));
        QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), texts.at(1));
    }

    // Direct children only: the controls inside the window may own menus, and these are not the
    // dialog's context menu.
    const QList<QMenu *> menus =
        window.dialog->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(menus.size(), 1);
    const QList<QAction *> actions = menus.first()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), texts.at(2));
    // The data is the code by which the dialog tells its actions apart: 1 edits the current row, 2
    // resets the selected rows. DialogWindow::trigger() finds the actions by the same numbers.
    QCOMPARE(actions.at(0)->data(), QVariant(1));
    QCOMPARE(actions.at(1)->text(), texts.at(3));
    QCOMPARE(actions.at(1)->data(), QVariant(2));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QVERIFY(QMetaType::fromName("QAction*").isValid());
#else
    QVERIFY(QMetaType::type("QAction*") != QMetaType::UnknownType);
#endif
    // A single delegate belongs to the dialog itself.
    QCOMPARE(window.dialog->findChildren<AttrItemDelegate *>(QString(), Qt::FindDirectChildrenOnly)
                 .size(),
             1);
}

void tst_Dialogs::defaultArguments_data()
{
    bothDialogs();
}

void tst_Dialogs::defaultArguments()
{
    QFETCH(bool, feature);

    Kast::addAttribute(attr("a", "G", FeatureEntity));
    std::unique_ptr<AttributesSelectionDialog> dialog;
    if (feature)
        dialog.reset(new FeatureAttributesDialog);
    else
        dialog.reset(new AttributesFilterDialog);
    // Without arguments the DID is -1, so the upper table stays empty although the catalogue has
    // an attribute for it.
    QCOMPARE(dialog->getEntityDID(), -1);
    QCOMPARE(dialog->parent(), nullptr);
    QCOMPARE(dialog->findChild<QTableWidget *>(QStringLiteral("topTable"))->rowCount(), 0);

    // createNewItem() is called through the concrete class of each dialog. The new item belongs to
    // no table yet, so the test owns it and deletes it.
    std::unique_ptr<KastAttrLWI> item(
        feature ? static_cast<FeatureAttributesDialog *>(dialog.get())->createNewItem()
                : static_cast<AttributesFilterDialog *>(dialog.get())->createNewItem());
    QVERIFY(item);
    QCOMPARE(int(item->itemType()),
             feature ? int(KastAttrLWI::FeatureItem) : int(KastAttrLWI::FilterItem));
    QVERIFY(item->kastAttribute().isNull());
}

void tst_Dialogs::filterDialogEndToEnd()
{
    // Five of the attributes cover one kind each, four of them in group "Drill". width is in
    // another group and job_note belongs to another entity, so that each selection below has
    // something to exclude.
    Kast::AttributeSpec count = attr("count", "Drill", LayerEntity, "Hole count", Integer);
    count.minInt = 0;
    count.maxInt = 100;
    Kast::AttributeSpec comment = attr("comment", "Drill", LayerEntity, "", Text);
    Kast::AttributeSpec side = attr("side", "Drill", LayerEntity, "", Option);
    side.options = QStringList{"top", "bottom"};
    Kast::AttributeSpec width = attr("width", "Rout", LayerEntity, "", Float);
    width.minFloat = 0.5;
    width.maxFloat = 10;
    addAll({count, comment, side, attr("plated", "Drill", LayerEntity), width,
            attr("job_note", "Drill", JobEntity)});

    Window window(false, 0);
    auto *dialog = static_cast<AttributesFilterDialog *>(window.dialog.get());
    QVERIFY(window.complete());
    QCOMPARE(dialog->getFiltersAsStringList(), QStringList());

    QVERIFY(Window::selectText(window.entities, QStringLiteral("Layer")));
    QVERIFY(Window::selectText(window.groups, QStringLiteral("Drill")));
    QCOMPARE(window.topNames(true), QStringList({"count", "comment", "side", "plated"}));
    // Of the four names left, count and comment contain an "o"; side and plated do not.
    QTest::keyClicks(window.filterText, QStringLiteral("o"));
    QCOMPARE(window.topNames(true), QStringList({"count", "comment"}));
    QVERIFY(window.addByButton(QStringLiteral("count")));
    QVERIFY(window.addByDoubleClick(QStringLiteral("comment")));
    window.filterText->clear();
    QVERIFY(window.addByButton(QStringLiteral("side")));
    QVERIFY(window.addByDoubleClick(QStringLiteral("plated")));
    QCOMPARE(window.chosenNames(), QStringList({"count", "comment", "side", "plated"}));
    // A chosen attribute whose condition is not set contributes its bare name to the filter
    // strings.
    QCOMPARE(dialog->getFiltersAsStringList(), QStringList({"count", "comment", "side", "plated"}));

    // Set Condition opens the range editor of the current row; bounds come back ordered
    QVERIFY(window.selectChosen({"count"}));
    QVERIFY(window.trigger(1));
    auto *from = window.chosen->viewport()->findChild<QSpinBox *>(QStringLiteral("spinBox_From"));
    auto *to = window.chosen->viewport()->findChild<QSpinBox *>(QStringLiteral("spinBox_To"));
    QVERIFY(from && to);
    // With no condition set, the editor opens with the attribute's own bounds of 0 and 100.
    QCOMPARE(from->value(), 0);
    QCOMPARE(to->value(), 100);
    from->selectAll();
    // The bounds are typed the wrong way round, From 10 and To 2. They are stored in order, and
    // the string below reads "2 <= count <= 10".
    QTest::keyClicks(from, QStringLiteral("10"));
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("2"));
    QTest::keyClick(to, Qt::Key_Enter);
    // A closed editor is deleted later by the event loop. The wait lasts until it is gone, so that
    // the next search in the viewport cannot find the old one.
    QTRY_VERIFY(!window.chosen->viewport()->findChild<QSpinBox *>());

    // the view's own editing goes through the same delegate
    const int commentRow = Window::rowOf(window.chosen, QStringLiteral("comment"));
    window.chosen->edit(window.chosen->model()->index(commentRow, 1));
    auto *line = window.chosen->viewport()->findChild<QLineEdit *>();
    QVERIFY(line);
    QTest::keyClicks(line, QStringLiteral("deep"));
    QTest::keyClick(line, Qt::Key_Enter);
    QTRY_VERIFY(!window.chosen->viewport()->findChild<QLineEdit *>());

    const int sideRow = Window::rowOf(window.chosen, QStringLiteral("side"));
    window.chosen->edit(window.chosen->model()->index(sideRow, 1));
    auto *combo = window.chosen->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Enter);
    QTRY_VERIFY(!window.chosen->viewport()->findChild<QComboBox *>());

    // plated has been left without a condition and stays a bare name, while the other three show
    // the values just entered, in the order in which they were added.
    QCOMPARE(dialog->getFiltersAsStringList(),
             QStringList({"2 <= count <= 10", "comment = deep", "side = bottom", "plated"}));
    QCOMPARE(window.chosen->item(commentRow, 1)->text(), QStringLiteral("deep"));

    // Clear Condition resets every selected row, not only the current one
    QVERIFY(window.selectChosen({"count", "comment"}));
    QVERIFY(window.trigger(2));
    QCOMPARE(dialog->getFiltersAsStringList(),
             QStringList({"count", "comment", "side = bottom", "plated"}));
    auto *countItem = window.chosenItem(QStringLiteral("count"));
    QVERIFY(countItem);
    const FilterCondition *condition = AttrFilterLWI::conditionOf(countItem->attrValue());
    QVERIFY(condition);
    // Clearing resets the block in full: it is no longer marked as set, and its bounds return from
    // 2 and 10 to the attribute's 0 and 100.
    QCOMPARE(condition->isSet, 0);
    QCOMPARE(condition->intRange.lowInt, 0);
    QCOMPARE(condition->intRange.highInt, 100);

    // removing a row gives its filter up; the upper table keeps the attribute
    QVERIFY(window.removeByButton(QStringLiteral("side")));
    QCOMPARE(dialog->getFiltersAsStringList(), QStringList({"count", "comment", "plated"}));
    QVERIFY(window.topNames(true).contains(QStringLiteral("side")));
    // no Enter of an editor reached the dialog's default button
    QVERIFY(window.dialog->isVisible());
}

void tst_Dialogs::featureDialogEndToEnd()
{
    // Each attribute represents one case of the reset further down: count and side have defaults,
    // shape is an Option without one and note a Text without one. job_only lacks the feature bit
    // and must not be listed.
    Kast::AttributeSpec count = attr("count", "G", FeatureEntity, "", Integer);
    count.intDefault = 5;
    count.maxInt = 100;
    Kast::AttributeSpec side = attr("side", "G", FeatureEntity, "", Option);
    side.options = QStringList{"top", "bottom"};
    side.optionDefault = 0;
    Kast::AttributeSpec shape = attr("shape", "G", FeatureEntity, "", Option);
    shape.options = QStringList{"round", "square"};
    Kast::AttributeSpec note = attr("note", "G", FeatureEntity, "", Text);
    note.hasTextDefault = false;
    addAll({count, side, shape, note, attr("job_only", "G", JobEntity)});

    Window window(true, 0);
    QVERIFY(window.complete());
    QCOMPARE(window.topNames(false), QStringList({"count", "side", "shape", "note"}));
    for (const char *name : {"count", "side", "shape", "note"})
        QVERIFY(window.addByButton(QLatin1String(name)));
    // Each chosen attribute leaves the upper table, so after the four additions nothing is shown.
    QCOMPARE(window.topNames(true), QStringList());
    QCOMPARE(window.chosen->item(0, 1)->text(), QStringLiteral("5"));
    QCOMPARE(window.chosen->item(1, 1)->text(), QStringLiteral("top"));

    // Edit attribute value opens the spin box of the current row
    QVERIFY(window.selectChosen({"count"}));
    QVERIFY(window.trigger(1));
    auto *spin = window.chosen->viewport()->findChild<QSpinBox *>();
    QVERIFY(spin);
    // The editor starts from the row's value, here the default of 5. Its text is then selected so
    // that typing replaces it.
    QCOMPARE(spin->value(), 5);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("42"));
    QTest::keyClick(spin, Qt::Key_Enter);
    QTRY_VERIFY(!window.chosen->viewport()->findChild<QSpinBox *>());
    QCOMPARE(window.chosenItem(QStringLiteral("count"))->attrValue(), QVariant(42));
    QCOMPARE(window.chosen->item(0, 1)->text(), QStringLiteral("42"));

    window.chosen->edit(window.chosen->model()->index(1, 1));
    auto *combo = window.chosen->viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("top"));
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Enter);
    QTRY_VERIFY(!window.chosen->viewport()->findChild<QComboBox *>());
    // An option is stored as its text and not as its position in the list.
    QCOMPARE(window.chosenItem(QStringLiteral("side"))->attrValue(),
             QVariant(QStringLiteral("bottom")));

    // These two values are set on the items directly, without an editor, to give the reset
    // something to change or to keep.
    window.chosenItem(QStringLiteral("shape"))->setAttrValue(QStringLiteral("square"));
    window.chosenItem(QStringLiteral("note"))->setAttrValue(QStringLiteral("hello"));

    // Set default value: every selected row, an Option without a default keeps its value,
    // a Text without one becomes empty
    QVERIFY(window.selectChosen({"count", "side", "shape", "note"}));
    QVERIFY(window.trigger(2));
    QCOMPARE(window.chosenItem(QStringLiteral("count"))->attrValue(), QVariant(5));
    QCOMPARE(window.chosenItem(QStringLiteral("side"))->attrValue(),
             QVariant(QStringLiteral("top")));
    QCOMPARE(window.chosenItem(QStringLiteral("shape"))->attrValue(),
             QVariant(QStringLiteral("square")));
    // A Text without a default goes back to a null value, and not just to an empty string, while
    // its cell shows an empty text.
    QVERIFY(window.chosenItem(QStringLiteral("note"))->attrValue().toString().isNull());
    QCOMPARE(window.chosen->item(3, 1)->text(), QString());

    QVERIFY(window.removeByButton(QStringLiteral("side")));
    QCOMPARE(window.topNames(true), QStringList({"side"}));
    QCOMPARE(Window::nameOf(window.top, window.top->currentRow()), QStringLiteral("side"));
    QCOMPARE(window.chosenNames(), QStringList({"count", "shape", "note"}));
    QVERIFY(window.dialog->isVisible());
}

void tst_Dialogs::contextMenuWithNothingToActOn_data()
{
    bothDialogs();
}

// With no row to act on, and for actions the dialog does not know, the menu changes nothing.
void tst_Dialogs::contextMenuWithNothingToActOn()
{
    QFETCH(bool, feature);

    Kast::AttributeSpec count = attr("count", "G", FeatureEntity, "", Integer);
    count.intDefault = 5;
    count.maxInt = 100;
    Kast::addAttribute(count);
    Window window(feature, 0);
    QVERIFY(window.addByButton(QStringLiteral("count")));
    KastAttrLWI *item = window.chosenItem(QStringLiteral("count"));
    QVERIFY(item);
    // The value 7 and the range 3 to 4 differ from what a reset would give, the default 5 or the
    // full range. An unwanted reset therefore shows in the row's text.
    if (feature) {
        item->setAttrValue(7);
    } else {
        FilterCondition *condition = AttrFilterLWI::conditionOf(item->attrValue());
        QVERIFY(condition);
        condition->isSet = 1;
        condition->intRange = {3, 4};
    }
    // the value text, or the filter string with its range
    const QString before = item->toString();
    QCOMPARE(before, feature ? QStringLiteral("7") : QStringLiteral("3 <= count <= 4"));

    window.chosen->clearSelection();
    // The action exists and is triggered, but no row is selected, so there is nothing for it to
    // reset.
    QVERIFY(window.trigger(2));
    QMenu *menu = window.dialog->findChild<QMenu *>();
    QAction *unknown = menu->addAction(QStringLiteral("unknown"));
    // No action of the dialog uses code 7. The row is selected before the trigger, so the unknown
    // code alone keeps it from being changed.
    unknown->setData(7);
    window.chosen->selectRow(0);
    unknown->trigger();
    QCOMPARE(item->toString(), before);
    // no editor was ever made
    QVERIFY(!window.chosen->viewport()->findChild<QWidget *>());
}

void tst_Dialogs::destroyingFreesConditionBlocks()
{
    addAll({attr("a"), attr("b"), attr("c")});
    // Counted once the attributes are in the catalogue, so the difference is due to the window and
    // its rows.
    const long before = pim__mem_live_blocks();
    auto window = std::make_unique<Window>(false, 0);
    QVERIFY(window->addByButton(QStringLiteral("a")));
    QVERIFY(window->addByButton(QStringLiteral("c")));
    window->dialog->setDisplayUnits(1);
    // Makes the last comparison meaningful: the open window does hold blocks of its own, after two
    // additions and a refill.
    QVERIFY(pim__mem_live_blocks() > before);
    // The window is held by pointer so that it can be destroyed here, in the middle of the test,
    // and the count taken right after.
    window.reset();
    QCOMPARE(pim__mem_live_blocks(), before);
}

// ---- keyboard, screen reader, counts -------------------------------------------------------

namespace {

// One attribute of each kind that has an editor, in group "Pads", and one elsewhere.
void addKindsOfPads()
{
    // The names share the prefix "pad_", which both the filter text and the group "Pads" can
    // select. drill_depth stays outside of both and makes the total five.
    Kast::AttributeSpec size = attr("pad_size", "Pads", AllEntities, "Pad size", Integer);
    size.maxInt = 100;
    size.intDefault = 5;
    Kast::AttributeSpec shape = attr("pad_shape", "Pads", AllEntities, "Pad shape", Option);
    shape.options = QStringList{"round", "square"};
    shape.optionDefault = 0;
    Kast::AttributeSpec scale = attr("pad_scale", "Pads", AllEntities, "Pad scale", Float);
    scale.maxFloat = 10;
    Kast::AttributeSpec note = attr("pad_note", "Pads", AllEntities, "Pad note", Text);
    note.textDefault = QStringLiteral("old");
    addAll({size, shape, scale, note, attr("drill_depth", "Drill", AllEntities, "", Integer)});
}

// Asked anew for every key, because a key may open an editor, close it or move the focus. It
// answers null while no window is active, so tests activate theirs before they press keys.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Sends one key to whatever has the focus and not to a widget chosen by the test. A key that went
// to the wrong control thus shows up in the result.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

void typeKeys(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

} // namespace

void tst_Dialogs::keyboardWalk_data()
{
    bothDialogs();
}

// Everything by key events into the focused widget, as a keyboard user works.
void tst_Dialogs::keyboardWalk()
{
    SKIP_UNLESS_STANDIN_WINDOW();
    QFETCH(bool, feature);
    addKindsOfPads();
    Window window(feature, 0);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    QCOMPARE(focused(), window.filterText);

    // entity and group by their first letters
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    QCOMPARE(focused(), window.entities);
    typeKeys(QStringLiteral("F"));
    QCOMPARE(window.entities->currentText(), QStringLiteral("Feature"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.groups);
    typeKeys(QStringLiteral("P"));
    QCOMPARE(window.groups->currentText(), QStringLiteral("Pads"));
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.filterText);
    typeKeys(QStringLiteral("pad_"));
    QCOMPARE(window.topNames(true),
             QStringList({"pad_size", "pad_shape", "pad_scale", "pad_note"}));

    // Enter in the filter goes on to the list; the window stays open
    press(Qt::Key_Return);
    QCOMPARE(focused(), window.top);
    QVERIFY(window.dialog->isVisible());

    // Enter adds the current row; arrows move past rows already chosen
    QStringList added;
    while (added.size() < 4) {
        const QString current = Window::nameOf(window.top, window.top->currentIndex().row());
        if (added.contains(current) || window.top->isRowHidden(window.top->currentIndex().row())) {
            press(Qt::Key_Down);
            continue;
        }
        added << current;
        press(Qt::Key_Enter);
        QCOMPARE(window.chosenNames(), added);
        // the feature dialog's last Add leaves the list empty: the focus follows the row
        const bool emptied = feature && added.size() == 4;
        QCOMPARE(focused(), emptied ? window.chosen : window.top);
    }
    QCOMPARE(window.dialog->findChild<QLabel *>(QStringLiteral("shownCount"))->text(),
             feature ? QStringLiteral("0 of 5 attributes") : QStringLiteral("4 of 5 attributes"));
    if (feature) {
        QCOMPARE(window.chosen->currentIndex(), window.chosen->model()->index(3, 0));
        window.top->setFocus(Qt::OtherFocusReason);
    }

    // Tab leaves the list, never stepping through its cells
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.add);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.remove);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), window.chosen);
    // Home goes to the first row
    press(Qt::Key_Home);

    // each row edited from the Name column, where the current cell is; every edit is ended
    // by Enter, one first cancelled by Escape
    for (int row = 0; row < window.chosen->rowCount(); ++row) {
        if (row > 0)
            press(Qt::Key_Down);
        QCOMPARE(window.chosen->currentIndex().row(), row);
        const int type = window.chosen->item(row, 1)->data(AttrTypeRole).toInt();
        if (row == 2) {
            press(Qt::Key_F2);
            QVERIFY(editorOf(window.chosen));
            press(Qt::Key_Down);
            typeKeys(QStringLiteral("7"));
            press(Qt::Key_Escape);
            QTRY_VERIFY(!editorOf(window.chosen));
            QVERIFY(window.dialog->isVisible());
            QCOMPARE(focused(), window.chosen);
        }
        press(row % 2 == 0 ? Qt::Key_F2 : Qt::Key_Return);
        QWidget *editor = editorOf(window.chosen);
        QVERIFY(editor);
        // the editor covers the value cell, not the name that was current
        QCOMPARE(editor->geometry().left(),
                 window.chosen->visualRect(window.chosen->model()->index(row, 1)).left());
        switch (type) {
        case Integer:
            typeKeys(QStringLiteral("10"));
            if (!feature) {
                press(Qt::Key_Tab);
                typeKeys(QStringLiteral("2"));
            }
            break;
        case Float:
            typeKeys(QStringLiteral("2.5"));
            if (!feature) {
                press(Qt::Key_Tab);
                typeKeys(QStringLiteral("1.5"));
            }
            break;
        case Option:
            press(Qt::Key_Down);
            break;
        default:
            typeKeys(QStringLiteral("abc"));
            break;
        }
        press(Qt::Key_Enter);
        QTRY_VERIFY(!editorOf(window.chosen));
        QVERIFY(window.dialog->isVisible());
    }

    // Delete removes the current row; the window stays open
    const QString removed = window.chosenNames().at(1);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QCOMPARE(window.chosen->currentIndex().row(), 1);
    press(Qt::Key_Delete);
    QVERIFY(!window.chosenNames().contains(removed));
    QCOMPARE(window.chosen->rowCount(), 3);
    // the next row takes its place, current and selected
    QCOMPARE(window.chosen->currentIndex().row(), 1);
    QVERIFY(window.chosen->selectionModel()->isRowSelected(1, QModelIndex()));

    // the default button accepts
    press(Qt::Key_Tab);
    auto *ok = window.dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
    QCOMPARE(focused(), ok);
    QVERIFY(ok->isDefault());
    press(Qt::Key_Return);
    QCOMPARE(window.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!window.dialog->isVisible());

    QMap<QString, QString> expected;
    if (feature) {
        expected = {{"pad_size", "10"},
                    {"pad_shape", "square"},
                    {"pad_scale", "2.500"},
                    {"pad_note", "abc"}};
        for (QTableWidgetItem *item : window.dialog->getChosenList()) {
            auto *row = dynamic_cast<FeatureAttrLWI *>(item);
            QVERIFY(row);
            QCOMPARE(row->valueAsString(), expected.value(row->data(AttrNameRole).toString()));
        }
    } else {
        expected = {{"pad_size", "2 <= pad_size <= 10"},
                    {"pad_shape", "pad_shape = square"},
                    {"pad_scale", "1.500 <= pad_scale <= 2.500"},
                    {"pad_note", "pad_note = abc"}};
        expected.remove(removed);
        QStringList filters;
        for (const QString &name : window.chosenNames())
            filters << expected.value(name);
        QCOMPARE(
            static_cast<AttributesFilterDialog *>(window.dialog.get())->getFiltersAsStringList(),
            filters);
    }
}

void tst_Dialogs::editFromEitherColumn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("column");

    // Three ways to open the editor from two columns give six rows, each named after its
    // combination.
    for (int column : {0, 1}) {
        for (const char *how : {"F2", "Enter", "double-click"})
            QTest::addRow("%s on column %d", how, column) << QString::fromLatin1(how) << column;
    }
}

void tst_Dialogs::editFromEitherColumn()
{
    SKIP_UNLESS_STANDIN_WINDOW();
    QFETCH(QString, how);
    QFETCH(int, column);
    Kast::AttributeSpec note = attr("note", "G", AllEntities, "", Text);
    note.textDefault = QStringLiteral("old");
    addAll({note});
    Window window(true, 0);
    QVERIFY(window.activate());
    QVERIFY(window.addByButton(QStringLiteral("note")));

    // The cell from which the edit is started. In column 0 it shows the name, and the editor must
    // still open over the value beside it.
    const QModelIndex cell = window.chosen->model()->index(0, column);
    window.chosen->setFocus();
    window.chosen->setCurrentIndex(cell);
    if (how == QLatin1String("double-click")) {
        const QPoint centre = window.chosen->visualRect(cell).center();
        // A double click arrives as a press and release followed by the double-click event, so an
        // ordinary click is sent first, at the same point.
        QTest::mouseClick(window.chosen->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(window.chosen->viewport(), Qt::LeftButton, {}, centre);
    } else {
        QTest::keyClick(window.chosen, how == QLatin1String("F2") ? Qt::Key_F2 : Qt::Key_Enter);
    }
    auto *editor = qobject_cast<QLineEdit *>(editorOf(window.chosen));
    QVERIFY(editor);
    // Compared with the cell in column 1, whichever column the edit was started from.
    QCOMPARE(editor->geometry(), window.chosen->visualRect(window.chosen->model()->index(0, 1)));
    QCOMPARE(editor->text(), QStringLiteral("old"));
    // Nothing is selected or cleared here. The editor has to open with its text selected, or the
    // result would contain "old" as well as "new".
    QTest::keyClicks(editor, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Enter);
    QTRY_VERIFY(!editorOf(window.chosen));
    QCOMPARE(window.chosenItem(QStringLiteral("note"))->attrValue(),
             QVariant(QStringLiteral("new")));
    QVERIFY(window.dialog->isVisible());
}

void tst_Dialogs::tabLeavesEditor_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("nextControl");
    QTest::addColumn<QString>("stored");

    QTest::newRow("value text, Tab") << true << "pad_note" << false << "okButton"
                                     << "abc";
    QTest::newRow("value integer, Shift+Tab") << true << "pad_size" << true << "removeButton"
                                              << "7";
    QTest::newRow("condition text, Tab") << false << "pad_note" << false << "okButton"
                                         << "pad_note = abc";
    // The test types 7, goes on to the To bound and types 9 there. Only the second Tab leaves the
    // editor.
    QTest::newRow("condition range, Tab from To") << false << "pad_size" << false << "okButton"
                                                  << "7 <= pad_size <= 9";
    // Going back from the From bound leaves at once. To was not touched and keeps the attribute's
    // maximum, so the stored range is 7 to 100.
    QTest::newRow("condition range, Shift+Tab from From")
        << false << "pad_size" << true << "removeButton"
        << "7 <= pad_size <= 100";
}

// Tab in an open editor commits it and moves on to the next control, never to another cell.
void tst_Dialogs::tabLeavesEditor()
{
    SKIP_UNLESS_STANDIN_WINDOW();
    QFETCH(bool, feature);
    QFETCH(QString, name);
    QFETCH(bool, backward);
    QFETCH(QString, nextControl);
    QFETCH(QString, stored);

    addKindsOfPads();
    Window window(feature, 0);
    QVERIFY(window.activate());
    // pad_scale is added first, so that the edited row is row 1 and has another row above it. A
    // step to a neighbouring cell would show as a changed current row.
    QVERIFY(window.addByButton(QStringLiteral("pad_scale")));
    QVERIFY(window.addByButton(name));
    window.chosen->setFocus();
    window.chosen->setCurrentCell(1, 0);
    press(Qt::Key_F2);
    QVERIFY(editorOf(window.chosen));
    // A letter would not be accepted by the number editors, so the text attribute gets "abc" and
    // the others a digit.
    typeKeys(name == QLatin1String("pad_note") ? QStringLiteral("abc") : QStringLiteral("7"));
    // a range editor's To bound is reached by Tab from its From bound
    if (!feature && name == QLatin1String("pad_size") && !backward) {
        press(Qt::Key_Tab);
        QVERIFY(editorOf(window.chosen));
        typeKeys(QStringLiteral("9"));
    }
    press(backward ? Qt::Key_Backtab : Qt::Key_Tab);
    QTRY_VERIFY(!editorOf(window.chosen));
    QCOMPARE(focused()->objectName(), nextControl);
    QCOMPARE(window.chosen->currentIndex().row(), 1);
    KastAttrLWI *row = window.chosenItem(name);
    // The feature row is compared by its plain value, the filter row by its complete condition.
    QCOMPARE(feature ? row->valueAsString() : row->toString(), stored);
    QVERIFY(window.dialog->isVisible());
}

void tst_Dialogs::countAndEmptyStates_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("entityDID");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<bool>("chooseAll");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("reason");

    // Five attributes are in the catalogue, but the obsolete one is not listed, so the total is
    // four. An empty reason means that rows are shown and the table is described by the count.
    QTest::newRow("everything shown") << false << 0 << "All Entities"
                                      << "All Groups"
                                      << "" << false << "4 of 4 attributes"
                                      << "";
    QTest::newRow("narrowed") << false << 0 << "All Entities"
                              << "All Groups"
                              << "pad" << false << "2 of 4 attributes"
                              << "";
    QTest::newRow("text matching nothing") << false << 0 << "All Entities"
                                           << "All Groups"
                                           << "zzz" << false << "0 of 4 attributes"
                                           << "No attribute matches the filter text";
    QTest::newRow("obsolete group") << false << 0 << "All Entities"
                                    << "Obsolete"
                                    << "" << false << "0 of 4 attributes"
                                    << "No attributes in this group";
    // None of the attributes has the wheel bit. They remain in the table as hidden rows, and the
    // total still reads four.
    QTest::newRow("entity without attributes") << false << 0 << "Wheel"
                                               << "All Groups"
                                               << "" << false << "0 of 4 attributes"
                                               << "No attributes for this entity";
    // With the DID -1 nothing is listed in the first place, so the total is zero as well. The
    // group column is empty because there is no group to select.
    QTest::newRow("no entity") << false << -1 << "All Entities"
                               << ""
                               << "" << false << "0 of 0 attributes"
                               << "No attributes for this entity";
    QTest::newRow("every attribute chosen") << true << 0 << "Feature"
                                            << "All Groups"
                                            << "" << true << "0 of 4 attributes"
                                            << "Every attribute is chosen";
    // The text matches both pads, but they are already chosen. The reason has to say that no other
    // attribute matches, where "zzz" above matches none whatever is chosen.
    QTest::newRow("every match chosen") << true << 0 << "Feature"
                                        << "All Groups"
                                        << "pad" << true << "0 of 4 attributes"
                                        << "No other attribute matches the filter text";
    QTest::newRow("every group attribute chosen") << true << 0 << "Feature"
                                                  << "Drill"
                                                  << "" << true << "0 of 4 attributes"
                                                  << "No other attributes in this group";
}

void tst_Dialogs::countAndEmptyStates()
{
    SKIP_UNLESS_STANDIN_WINDOW();
    QFETCH(bool, feature);
    QFETCH(int, entityDID);
    QFETCH(QString, entity);
    QFETCH(QString, group);
    QFETCH(QString, filterText);
    QFETCH(bool, chooseAll);
    QFETCH(QString, count);
    QFETCH(QString, reason);

    addAll({attr("pad_a", "Pads", FeatureEntity | LayerEntity),
            attr("pad_b", "Pads", FeatureEntity), attr("hole", "Drill", FeatureEntity),
            attr("via", "Drill", FeatureEntity), attr("old_pad", "Obsolete", FeatureEntity)});
    Window window(feature, entityDID);
    QVERIFY(Window::selectText(window.entities, entity));
    if (!group.isEmpty())
        QVERIFY(Window::selectText(window.groups, group));
    window.type(filterText);
    if (chooseAll) {
        // The list of names is made once, before the first addition. Rows hidden while the loop
        // runs therefore do not disturb it.
        for (const QString &name : window.topNames(true))
            QVERIFY(window.addByButton(name));
        QCOMPARE(window.topNames(true), QStringList());
    }

    auto *shown = window.dialog->findChild<QLabel *>(QStringLiteral("shownCount"));
    QVERIFY(shown);
    QCOMPARE(shown->text(), count);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window.top);
    QVERIFY(table);
    // A table that shows no rows is described by the reason, so that a screen reader tells why it
    // is empty. Otherwise it gets the same text as the count label.
    QCOMPARE(table->text(QAccessible::Description), reason.isEmpty() ? count : reason);

    // the texts are the catalogue's
    pim__nls_register("@$@#host_gui@$@#GENERAL@$@#110@$@#%1 of %2 attributes", "%1 von %2");
    // The translation is registered while the window is already open, and typing makes the count
    // text anew with it. No name contains "zzz", so the first number is 0 and the second is the
    // number of rows in the table.
    window.type(QStringLiteral("zzz"));
    QCOMPARE(shown->text(), QStringLiteral("0 von %1").arg(window.top->rowCount()));
}

void tst_Dialogs::accessibleNamesAndRoles_data()
{
    bothDialogs();
}

void tst_Dialogs::accessibleNamesAndRoles()
{
    SKIP_UNLESS_STANDIN_WINDOW();
    QFETCH(bool, feature);
    addKindsOfPads();
    Window window(feature, 0);
    // Gives the chosen table one row, whose cells are examined at the end.
    QVERIFY(window.addByButton(QStringLiteral("pad_size")));

    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(window.dialog.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name),
             feature ? QStringLiteral("Assign Attributes") : QStringLiteral("Select Attributes"));

    // Pairs each control's object name with the role and the name it has to present to a screen
    // reader.
    const struct
    {
        const char *objectName;
        QAccessible::Role role;
        const char *name;
    } controls[] = {
        {"entityList", QAccessible::ComboBox, "Entity"},
        {"groupList", QAccessible::ComboBox, "Group"},
        {"filterText", QAccessible::EditableText, "Filter text"},
        {"topTable", QAccessible::Table, "Attributes"},
        {"addButton", QAccessible::Button, "Add"},
        {"removeButton", QAccessible::Button, "Remove"},
        {"chosenTable", QAccessible::Table, "Chosen attributes"},
        {"okButton", QAccessible::Button, "OK"},
        {"cancelButton", QAccessible::Button, "Cancel"},
    };
    for (const auto &control : controls) {
        auto *widget = window.dialog->findChild<QWidget *>(QLatin1String(control.objectName));
        QVERIFY2(widget, control.objectName);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        QCOMPARE(face->role(), control.role);
        // on X11 Qt answers a combo box's current entry as its name; its own stands beside it
        const QString name = control.role == QAccessible::ComboBox ? widget->accessibleName()
                                                                   : face->text(QAccessible::Name);
        QCOMPARE(name, QLatin1String(control.name));
    }

    // the lists and the filter are labelled by their mnemonic labels
    for (const char *objectName : {"entityList", "groupList", "filterText"}) {
        auto *widget = window.dialog->findChild<QWidget *>(QLatin1String(objectName));
        const auto labels =
            QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
        // Exactly one label may be related to the control. It must be the one whose buddy it is,
        // since the mnemonic after '&' moves the focus to the buddy.
        QCOMPARE(labels.size(), 1);
        auto *label = qobject_cast<QLabel *>(labels.first().first->object());
        QVERIFY(label);
        QCOMPARE(label->buddy(), widget);
        QVERIFY(label->text().contains(QLatin1Char('&')));
    }

    // a chosen row's cells are described by their tool tip
    QAccessibleTableInterface *chosen =
        QAccessible::queryAccessibleInterface(window.chosen)->tableInterface();
    QVERIFY(chosen);
    QAccessibleInterface *cell = chosen->cellAt(0, 0);
    QVERIFY(cell);
    // Must not be empty, or the next comparison would also pass for a cell that has no
    // description.
    const QString toolTip = window.chosen->item(0, 0)->data(Qt::ToolTipRole).toString();
    QVERIFY(!toolTip.isEmpty());
    QCOMPARE(cell->text(QAccessible::Description), toolTip);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("pad_size"));
}

// Every row ends an edit without changing anything. Where the cell shows other units than the
// value is stored in, taking over the displayed text would mean converting it back, and rounding
// could then alter the value.
void tst_Dialogs::unchangedEditKeepsValue_data()
{
    QTest::addColumn<bool>("feature");
    QTest::addColumn<int>("floatUnits");
    QTest::addColumn<int>("displayUnits");
    QTest::addColumn<float>("value");  // the default, or the lower bound of the condition
    QTest::addColumn<QString>("cell"); // the value cell after the edit

    // units codes: 0 inch, 1 mm, 2 mil
    QTest::newRow("etch compensation, 0.5 mil shown in inch")
        << true << 2 << 0 << 0.5f << "0.0005 inch";
    QTest::newRow("etch compensation, 0.5 mil shown in mm")
        << true << 2 << 1 << 0.5f << "0.0127 mm";
    // 0.05 mm divided by 25.4 is about 0.0019685 inch, more digits than the three decimals used in
    // the attribute's own units. The cell has to show them while 0.05 stays stored.
    QTest::newRow("mask expansion, 0.05 mm shown in inch")
        << true << 1 << 0 << 0.05f << "0.001968504 inch";
    QTest::newRow("mask expansion, 0.05 mm in its own units")
        << true << 1 << -1 << 0.05f << "0.050";
    // The display units are mm here, but a condition stays in the attribute's inches. The lower
    // bound needs a fourth decimal to be shown, while the upper one keeps three.
    QTest::newRow("condition from 0.0005 inch") << false << 0 << 1 << 0.0005f << "0.0005 to 3.000";
}

void tst_Dialogs::unchangedEditKeepsValue()
{
    QFETCH(bool, feature);
    QFETCH(int, floatUnits);
    QFETCH(int, displayUnits);
    QFETCH(float, value);
    QFETCH(QString, cell);

    Kast::AttributeSpec described = attr(QStringLiteral("etch_compensation"), QStringLiteral("G"),
                                         AllEntities, QString(), Float);
    described.floatDefault = value;
    described.minFloat = 0.0;
    described.maxFloat = 3.0;
    described.floatUnits = floatUnits;
    Kast::addAttribute(described);

    Window window(feature);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    // Set before the row is added, so that the new row is shown in these units from the start.
    window.dialog->setDisplayUnits(displayUnits);
    KastAttrLWI *row = window.addFirstRow();
    QVERIFY(row);
    QByteArray before;
    if (!feature) {
        // The condition is prepared by hand: the lower bound gets the value of the data row, and
        // the upper one keeps the attribute's maximum of 3. The copy of the bytes is taken after
        // both changes.
        blockOf(row).isSet = 1;
        blockOf(row).floatRange.lowFloat = double(value);
        before = blockBytes(blockOf(row));
    }

    // F2, then Enter without a change
    window.chosen->setCurrentCell(row->row(), 1);
    QTest::keyClick(window.chosen, Qt::Key_F2);
    QVERIFY(editorOf(window.chosen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QTRY_VERIFY(!editorOf(window.chosen));

    if (feature) {
        // The type is checked as well as the number, because an editor that works in double could
        // store its result as one.
        QCOMPARE(row->attrValue().userType(), int(QMetaType::Float));
        QCOMPARE(row->attrValue().toFloat(), value);
    } else {
        // All bytes of the block are compared, so a change too small to appear in the cell's text
        // is noticed too.
        QCOMPARE(blockBytes(blockOf(row)), before);
    }
    QCOMPARE(row->data(Qt::DisplayRole).toString(), cell);
}

void tst_Dialogs::booleanValueCheckBox_data()
{
    bothDialogs();
}

// In the assign dialog a chosen Boolean attribute shows its value, the record's default, as a
// check box that Space toggles; the list to choose from, which edits nothing, shows none, and
// the filter dialog's Boolean rows show their condition as text.
void tst_Dialogs::booleanValueCheckBox()
{
    QFETCH(bool, feature);

    Kast::AttributeSpec tented = attr("tented_via", "G", FeatureEntity);
    tented.boolDefault = true;
    addAll({tented});
    Window window(feature, 0);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    // the list to choose from edits nothing: a click and Space there select, the value stays
    const int upper = window.rowOf(window.top, QStringLiteral("tented_via"));
    QVERIFY(upper >= 0);
    window.top->setFocus();
    window.top->setCurrentCell(upper, 1);
    window.top->selectRow(upper);
    const QModelIndex upperValue = window.top->model()->index(upper, 1);
    QVERIFY(!upperValue.data(Qt::CheckStateRole).isValid());
    QStyleOptionViewItem option;
    option.initFrom(window.top->viewport());
    option.rect = window.top->visualRect(upperValue);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = window.top->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                            &option, window.top);
    auto *upperRow = dynamic_cast<KastAttrLWI *>(window.top->item(upper, 1));
    QVERIFY(upperRow);
    const QVariant upperBefore = upperRow->attrValue();
    QTest::mouseClick(window.top->viewport(), Qt::LeftButton, {}, check.center());
    QTest::keyClick(window.top, Qt::Key_Space);
    QCOMPARE(upperRow->attrValue(), upperBefore);
    QVERIFY(window.addByButton(QStringLiteral("tented_via")));
    KastAttrLWI *row = window.chosenItem(QStringLiteral("tented_via"));
    QVERIFY(row);
    const QModelIndex value = window.chosen->model()->index(row->row(), 1);
    if (!feature) {
        QVERIFY(!value.data(Qt::CheckStateRole).isValid());
        QVERIFY(!window.chosen->model()->index(row->row(), 0).data(Qt::CheckStateRole).isValid());
        return;
    }

    QCOMPARE(value.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(row->attrValue(), QVariant(true));
    window.chosen->setFocus();
    window.chosen->setCurrentIndex(value);
    QTest::keyClick(window.chosen, Qt::Key_Space);
    QCOMPARE(row->attrValue(), QVariant(false));
    QCOMPARE(value.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!editorOf(window.chosen));
    // Ctrl+Space marks and unmarks the row, and leaves the value
    const bool marked = window.chosen->selectionModel()->isRowSelected(row->row(), QModelIndex());
    QTest::keyClick(window.chosen, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(window.chosen->selectionModel()->isRowSelected(row->row(), QModelIndex()), !marked);
    QTest::keyClick(window.chosen, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(window.chosen->selectionModel()->isRowSelected(row->row(), QModelIndex()), marked);
    QCOMPARE(row->attrValue(), QVariant(false));
    // the value goes with its row: a saved state brings it back
    auto *dialog = static_cast<FeatureAttributesDialog *>(window.dialog.get());
    const QByteArray state = dialog->saveState();
    QTest::keyClick(window.chosen, Qt::Key_Space);
    QCOMPARE(row->attrValue(), QVariant(true));
    QVERIFY(dialog->restoreState(state));
    row = window.chosenItem(QStringLiteral("tented_via"));
    QVERIFY(row);
    QCOMPARE(row->attrValue(), QVariant(false));
    QCOMPARE(window.chosen->model()->index(row->row(), 1).data(Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
}

void tst_Dialogs::resetEndsHeldRefusal_data()
{
    bothDialogs();
}

// A refusal held on a row's value cell as the focus left its editor says why the typed text
// was not taken; the context menu's second entry (Clear Condition, Set default value) then
// changes the row, and the reason, which no longer describes it, goes.
void tst_Dialogs::resetEndsHeldRefusal()
{
    QFETCH(bool, feature);

    Kast::AttributeSpec count = attr("count", "G", AllEntities, "", Integer);
    count.intDefault = 5;
    count.maxInt = 100;
    addAll({count});
    Window window(feature, 0);
    QVERIFY(window.complete());
    QVERIFY(window.activate());
    QVERIFY(window.addByButton(QStringLiteral("count")));
    const int row = window.rowOf(window.chosen, QStringLiteral("count"));
    QVERIFY(window.openEditor(row));
    QWidget *box = focused();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("200"));
    QTest::mouseClick(window.filterText, Qt::LeftButton);
    QTRY_VERIFY(!window.editor());
    const QModelIndex value = window.chosen->model()->index(row, 1);
    const QString reason = QStringLiteral("Above the maximum: 100");
    QCOMPARE(value.data(Qt::ToolTipRole).toString().section(QLatin1Char('\n'), 0, 0), reason);

    QVERIFY(window.selectChosen({"count"}));
    QVERIFY(window.trigger(2));
    QVERIFY(!value.data(Qt::ToolTipRole).toString().contains(reason));
    QVERIFY(!value.data(Qt::AccessibleDescriptionRole).toString().contains(reason));
}

// Runs once, after the last test of the class.
void tst_Dialogs::cleanupTestCase()
{
    letFadesEnd();
}

// Makes the main function with a QApplication, which widgets need. The class is declared in a
// source file and uses Q_OBJECT, so the generated moc file has to be included after it.
QTEST_MAIN(tst_Dialogs)

#include "tst_dialogs.moc"
