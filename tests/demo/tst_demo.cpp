// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "demowindow.h"
#include "screenshottour.h"

#include "../support/drawntext.h"

#include <orv/orv_qt.h>
#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPlainTextEdit>
#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Tests the demo in two ways: inside this process, by driving a DemoWindow and its dialogs through
// their widgets, and from outside, by running the program and reading its exit code, output and
// pictures. The tests share one catalogue for the whole process, so init() empties it and notes
// the count of live memory blocks, and cleanup() empties it again and compares the count. Dialogs
// run modally, so what drives or closes them is scheduled on a timer before they open.
class tst_Demo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sampleCatalogue();
    void tourResults();
    void lastChoicesKept_data();
    void lastChoicesKept();
    void screenshotMode();
    void screenshotsOfAnyCatalogue_data();
    void screenshotsOfAnyCatalogue();
    void keyboardAndScreen();
    void statusLineKept();
    void statusLineReadsInOrder_data();
    void statusLineReadsInOrder();
    void badCatalogue_data();
    void badCatalogue();
    void badOptionEscaped();

private:
    static QProcess *runDemo(const QStringList &arguments);
    static void readTourPictures(QProcess *demo, const QString &target, QList<QImage> *images);
    long m_liveBlocks = 0;
};

void tst_Demo::init()
{
    kast__cat_clear();
    pim__cfg_clear();
    // Counted after both clears, so what an earlier test left behind is not charged to this one.
    m_liveBlocks = pim__mem_live_blocks();
}

void tst_Demo::cleanup()
{
    // The direction belongs to the application and would carry over into later tests;
    // statusLineReadsInOrder() sets it.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // The catalogue goes before the comparison, because init() took its count with an empty one.
    kast__cat_clear();
    QCOMPARE(pim__mem_live_blocks(), m_liveBlocks);
}

// Runs the program to its end, or gives up after 120000 ms, and returns it with its output still
// to be read. The process has no parent, so the caller owns it.
QProcess *tst_Demo::runDemo(const QStringList &arguments)
{
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program gets a platform plugin that needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(ORV_DEMO_BINARY), arguments);
    if (!process->waitForFinished(120000))
        process->kill();
    return process;
}

// The pictures the screenshot tour saves.
static const char *const TourPictures[] = {"main-window.png", "filter-dialog.png",
                                           "assign-dialog.png"};

// Reads the pictures a demo run with --screenshot `target` saved: it printed the path of each
// and nothing else, and each reads as an image.
void tst_Demo::readTourPictures(QProcess *demo, const QString &target, QList<QImage> *images)
{
    // Skipping empty parts drops the piece after the last newline: three lines, each ended by a
    // newline, give 3 and not 4.
    const QStringList printed = QString::fromLocal8Bit(demo->readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), 3);
    for (const char *picture : TourPictures) {
        const QString path = QDir(target).filePath(QLatin1String(picture));
        // The program prints paths with the platform's separators, so the expected path is
        // converted before it is looked up.
        QVERIFY2(printed.contains(QDir::toNativeSeparators(path)), picture);
        const QImage image(path);
        QVERIFY2(!image.isNull(), picture);
        // The images are handed back through a pointer because the QVERIFY macros return without a
        // value, so this function has to be void. A caller that goes on with the images must ask
        // whether the test has failed.
        images->append(image);
    }
}

// Loads the built-in catalogue into the stand-in catalogue.
static bool loadSample(const QString &fileName)
{
    QFile sample(fileName);
    QString error;
    // If the file does not open, the loader is not called and the warning shows an empty error
    // text.
    if (!sample.open(QIODevice::ReadOnly)
        || !Kast::loadJsonData(sample.readAll(), fileName, &error)) {
        qWarning("%s: %s", qPrintable(fileName), qPrintable(error));
        return false;
    }
    return true;
}

// The built-in catalogue loads whole and shows every kind of attribute the dialogs handle.
void tst_Demo::sampleCatalogue()
{
    QFile sample(QStringLiteral(":/catalogue/sample.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray json = sample.readAll();

    QString error;
    QVERIFY2(Kast::loadJsonData(json, sample.fileName(), &error), qPrintable(error));
    const int attributes =
        QJsonDocument::fromJson(json).object().value(QStringLiteral("attributes")).toArray().size();
    // A lower bound, so the sample may grow without a change here.
    QVERIFY(attributes >= 40);
    // The count in the JSON text is compared with the catalogue's, so an attribute the loader
    // dropped without an error shows.
    QCOMPARE(kast__cat_count(), attributes);

    unsigned int entities = 0;
    QSet<int> types;
    QSet<int> floatUnits;
    QSet<QString> groups;
    QSet<QString> names;
    bool offersChoices = false;
    int cursor = 0;
    OrvQt::AttributeDefinition *record = nullptr;
    // The cursor carries the position from call to call and has to start at 0. The walk ends at a
    // nonzero result or a null record.
    while (kast__atr_next(0, 1, OrvQt::AllEntities, &cursor, &record) == 0 && record) {
        // A duplicate has to be caught here, as the set would swallow it and leave just a wrong
        // size to go by.
        QVERIFY2(!names.contains(OrvQt::recordName(*record)),
                 qPrintable(OrvQt::recordName(*record)));
        names << OrvQt::recordName(*record);
        // A record for all entities would set every bit at once and make the check of the eight
        // kinds pass by itself, so only narrower masks are gathered.
        if (record->entityMask != int(OrvQt::AllEntities))
            entities |= unsigned(record->entityMask);
        types << record->type;
        groups << OrvQt::recordGroup(*record);
        if (record->type == OrvQt::Float)
            floatUnits << record->floating.floatUnits;
        // Both are needed: the record must offer choices and hold at least one.
        if (record->type == OrvQt::Text && record->text.offerTextChoices > 0
            && record->text.textChoiceCount > 0)
            offersChoices = true;
    }
    // With unique names, equal sizes mean the walk reached every attribute of the file.
    QCOMPARE(names.size(), attributes);
    const unsigned int eightKinds = OrvQt::JobEntity | OrvQt::StepEntity | OrvQt::SymbolEntity
        | OrvQt::LayerEntity | OrvQt::WheelEntity | OrvQt::FeatureEntity | OrvQt::ComponentEntity
        | OrvQt::NetEntity;
    // Equality works both ways: each of the eight kinds has an attribute of its own, and no mask
    // holds a bit outside them.
    QCOMPARE(entities, eightKinds);
    QCOMPARE(types,
             (QSet<int>{OrvQt::Boolean, OrvQt::Text, OrvQt::Option, OrvQt::Integer, OrvQt::Float}));
    QVERIFY(groups.contains(QStringLiteral("Obsolete")));
    QVERIFY(groups.size() >= 4);
    for (int units : {0, 1, 2}) // inch, mm, mil
        QVERIFY2(floatUnits.contains(units), qPrintable(QString::number(units)));
    QVERIFY(offersChoices);
}

// The tour drives both dialogs through their widgets; what it entered in the assign dialog
// comes back in the main window's result panel, Float values in the window's units (mm).
void tst_Demo::tourResults()
{
    const QString sampleName = QStringLiteral(":/catalogue/sample.json");
    QVERIFY(loadSample(sampleName));

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    {
        // The block destroys the window before the pictures are checked and before the cleanup
        // counts memory blocks.
        DemoWindow window(sampleName);
        window.resize(900, 600);
        window.show();
        QCOMPARE(runScreenshotTour(window, directory.path(), TourChoices::Sample), 0);

        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("resultTitle"))->text(),
                 QStringLiteral("Assigned attributes:"));
        // Compared as a whole list, so the order of the rows counts as well as their text.
        const QStringList expected = {
            QStringLiteral("review_status = Approved"),
            QStringLiteral("drill_type = Non-plated"),
            QStringLiteral("drill_tolerance_plus = 0.050 mm"),
            QStringLiteral("target_impedance = 90"),
            QStringLiteral("fab_note = Hand solder"),
            QStringLiteral("tented_via = true"),
        };
        QCOMPARE(window.findChild<QPlainTextEdit *>(QStringLiteral("resultView"))
                     ->toPlainText()
                     .split(QLatin1Char('\n')),
                 expected);
    }
    for (const char *picture : TourPictures)
        QVERIFY2(QFile::exists(directory.filePath(QLatin1String(picture))), picture);
}

void tst_Demo::lastChoicesKept_data()
{
    // One flag runs the same steps on either dialog, as openDialog() picks the window's method by
    // it.
    QTest::addColumn<bool>("assign");
    QTest::newRow("filter dialog") << false;
    QTest::newRow("assign dialog") << true;
}

// Opens the window's dialog and runs `drive` on it once it shows; answers the attribute
// names the dialog opened with.
static QStringList openDialog(DemoWindow &window, bool assign,
                              const std::function<void(AttributesSelectionDialog &)> &drive)
{
    QStringList opened;
    // The timer has to be set before the dialog opens, since the opening call returns only when
    // the dialog has closed; it then fires in the dialog's own event loop. That is also why the
    // lambda may capture the locals by reference.
    QTimer::singleShot(0, &window, [&] {
        auto *dialog = qobject_cast<AttributesSelectionDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The names are read before `drive` runs, so they show what the dialog opened with and not
        // what the test adds.
        for (QTableWidgetItem *item : dialog->getChosenList())
            opened << item->data(OrvQt::AttrNameRole).toString();
        drive(*dialog);
    });
    if (assign)
        window.openAssignDialog();
    else
        window.openFilterDialog();
    return opened;
}

// Adds the attribute the way a user does, by selecting its row and clicking Add, so the window's
// own copying and hook take part.
static void addAndClose(AttributesSelectionDialog &dialog, const QString &name, bool accept)
{
    QTableWidgetItem *item = dialog.findItemByAttrName(name);
    QVERIFY(item);
    // Without this an earlier selection could be added along with the named row.
    HostGui::topTable(&dialog)->clearSelection();
    HostGui::topTable(&dialog)->selectRow(item->row());
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    if (accept)
        dialog.accept();
    else
        dialog.reject();
}

// Each dialog reopens with the choice it closed with, with OK or Cancel, in the same window
// and in a new one on the same settings; "Forget the last choices" empties both.
void tst_Demo::lastChoicesKept()
{
    QFETCH(bool, assign);
    const QString sampleName = QStringLiteral(":/catalogue/sample.json");
    QVERIFY(loadSample(sampleName));
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString file = directory.filePath(QStringLiteral("demo.ini"));
    QSettings settings(file, QSettings::IniFormat);
    // The inner lambda captures the flag by value, as it runs after this call has returned.
    auto close = [](bool accept) {
        return [accept](AttributesSelectionDialog &dialog) {
            accept ? dialog.accept() : dialog.reject();
        };
    };

    {
        DemoWindow window(sampleName, &settings);
        window.show();
        // With fresh settings the dialog opens empty; this run leaves drill_type chosen and closes
        // with OK.
        QCOMPARE(openDialog(window, assign,
                            [](AttributesSelectionDialog &dialog) {
                                addAndClose(dialog, QStringLiteral("drill_type"), true);
                            }),
                 QStringList());
        // The second opening shows the first choice, adds another and closes with Cancel. The
        // third opening must then show both, which proves that Cancel keeps the choice too.
        QCOMPARE(openDialog(window, assign,
                            [](AttributesSelectionDialog &dialog) {
                                addAndClose(dialog, QStringLiteral("target_impedance"), false);
                            }),
                 QStringList{"drill_type"});
        QCOMPARE(openDialog(window, assign, close(true)),
                 (QStringList{"drill_type", "target_impedance"}));
    }
    // Writes pending changes to the file before a second settings object opens it.
    settings.sync();
    {
        // a later run, reading the same file
        QSettings later(file, QSettings::IniFormat);
        DemoWindow window(sampleName, &later);
        window.show();
        // Closing with Cancel and without a change must still leave both names in place.
        QCOMPARE(openDialog(window, assign, close(false)),
                 (QStringList{"drill_type", "target_impedance"}));
        window.findChild<QAction *>(QStringLiteral("forgetAction"))->trigger();
        // Checked at once, before a dialog closes again and may store its state. No key at all may
        // remain, so this covers both dialogs.
        QVERIFY(later.allKeys().isEmpty());
        QCOMPARE(openDialog(window, assign, close(false)), QStringList());
        QCOMPARE(openDialog(window, !assign, close(false)), QStringList());
    }
}

// The program itself: --screenshot writes three pictures of a sane size, prints their
// paths and exits 0.
void tst_Demo::screenshotMode()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The test does not create this folder, so the program has to.
    const QString target = directory.filePath(QStringLiteral("shots"));
    QScopedPointer<QProcess> demo(runDemo({QStringLiteral("--screenshot"), target}));
    QCOMPARE(demo->exitStatus(), QProcess::NormalExit);
    QVERIFY2(demo->exitCode() == 0, demo->readAllStandardError().constData());

    QList<QImage> images;
    readTourPictures(demo.data(), target, &images);
    // A failed check in readTourPictures() returns from that function alone; without this the loop
    // would go on with fewer than three pictures.
    if (QTest::currentTestFailed())
        return;
    for (const QImage &image : images) {
        // Broad bounds, which catch an empty or runaway window without tying the test to a font or
        // a scale factor.
        QVERIFY(image.width() >= 600 && image.width() <= 4000);
        QVERIFY(image.height() >= 400 && image.height() <= 4000);
    }
}

void tst_Demo::screenshotsOfAnyCatalogue_data()
{
    QTest::addColumn<QByteArray>("json");
    // One attribute of each type, and a second float without default, limits or units, so the tour
    // also meets a record with the bare minimum.
    QTest::newRow("every type") << QByteArray(R"({"attributes": [
        {"name": "plated", "type": "boolean", "default": true},
        {"name": "note", "type": "text", "default": "x"},
        {"name": "finish", "type": "option", "options": ["Gold", "Tin"], "default": "Tin"},
        {"name": "copper_oz", "type": "integer", "default": 1, "min": 1, "max": 4},
        {"name": "clearance", "type": "float", "default": 0.2, "min": 0, "max": 5, "units": "mm"},
        {"name": "spare", "type": "float"}]})");
    // Two booleans: nothing here takes typed text or offers a list of options.
    QTest::newRow("checks alone") << QByteArray(
        R"({"attributes": [{"name": "a", "type": "boolean"}, {"name": "b", "type": "boolean"}]})");
    // With nothing to choose, the tour still has to finish and save all three pictures.
    QTest::newRow("no attributes") << QByteArray(R"({"attributes": []})");
}

// On a catalogue of the user's the tour chooses among what the dialogs offer, and saves the
// same three pictures as on the sample.
void tst_Demo::screenshotsOfAnyCatalogue()
{
    QFETCH(QByteArray, json);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString catalogue = directory.filePath(QStringLiteral("catalogue.json"));
    {
        // The block closes the file, which flushes it, before the program is started on it.
        QFile file(catalogue);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    const QString target = directory.filePath(QStringLiteral("shots"));
    QScopedPointer<QProcess> demo(runDemo(
        {QStringLiteral("--catalogue"), catalogue, QStringLiteral("--screenshot"), target}));
    QCOMPARE(demo->exitStatus(), QProcess::NormalExit);
    // Kept in a variable because reading empties the process's buffer, and two checks need the
    // text.
    const QByteArray errors = demo->readAllStandardError();
    QVERIFY2(demo->exitCode() == 0, errors.constData());
    // Exit code 0 is not enough: an error line that mentions the tour fails the test as well.
    QVERIFY2(!errors.contains("screenshot tour"), errors.constData());

    QList<QImage> images;
    readTourPictures(demo.data(), target, &images);
}

// Run at scale factors 1 and 2: the window fits the screen, its buttons and menu open both
// dialogs by keyboard, and its views are named for screen readers.
void tst_Demo::keyboardAndScreen()
{
    const QString sampleName = QStringLiteral(":/catalogue/sample.json");
    QVERIFY(loadSample(sampleName));
    DemoWindow window(sampleName);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The available geometry leaves out the space that panels and docks take.
    const QRect room = window.screen()->availableGeometry();
    QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(window.width())
                            .arg(window.height())
                            .arg(room.width())
                            .arg(room.height())));

    for (const char *name : {"resultView", "unitsCombo"}) {
        auto *view = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(view, name);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
        const auto labels = face->relations(QAccessible::Label);
        // Either will do: a name of its own, or a label tied to the view, which the accessibility
        // interface reports as a relation.
        QVERIFY2(!view->accessibleName().isEmpty() || !labels.isEmpty(), name);
    }

    // Tab walks the controls alone, from the first button round to it again
    auto *first = window.findChild<QPushButton *>(QStringLiteral("filterButton"));
    first->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // Focus is on the first button at the start, so the empty list lets the first step through.
    // Six Tabs should lead back to it; the limit of 8 ends the loop if focus never returns, and
    // the comparison below then shows where it went.
    for (int step = 0; step < 8 && (walked.isEmpty() || QApplication::focusWidget() != first);
         ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked,
             (QStringList{"assignButton", "unitsCombo", "promptCheck", "obsoleteCheck",
                          "resultView", "filterButton"}));

    // each way in opens its dialog: Alt and the button's mnemonic, and the Dialogs menu
    const struct
    {
        // The name belongs to a button or to an action; the loop tells them apart by which type
        // findChild() finds.
        const char *objectName;
        const char *dialogClass;
    } ways[] = {
        {"filterButton", "OrvQt::AttributesFilterDialog"},
        {"assignButton", "OrvQt::FeatureAttributesDialog"},
        {"filterAction", "OrvQt::AttributesFilterDialog"},
        {"assignAction", "OrvQt::FeatureAttributesDialog"},
    };
    QStringList mnemonics;
    for (const auto &way : ways) {
        // closes the dialog once it runs
        QString opened;
        // The key press or trigger below may not return while the dialog runs, so a repeating
        // timer looks for the dialog and closes it. It is declared after `opened`, so it is gone
        // before the string it writes to.
        QTimer closer;
        connect(&closer, &QTimer::timeout, &window, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = QLatin1String(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(10);
        if (auto *button = window.findChild<QPushButton *>(QLatin1String(way.objectName))) {
            // The ampersand stands before the mnemonic: in "&Open" the marker is 0 and the key is
            // the character at 1, O. A text without one gives -1 and fails.
            const int marker = button->text().indexOf(QLatin1Char('&'));
            QVERIFY2(marker >= 0, way.objectName);
            const QChar key = button->text().at(marker + 1).toUpper();
            // Two buttons with one mnemonic would make Alt and that key ambiguous.
            QVERIFY2(!mnemonics.contains(key), way.objectName);
            mnemonics << key;
            // Shortcuts act in the active window, and the dialog of the pass before has taken
            // activation from this one.
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, key.toLatin1(), Qt::AltModifier);
        } else {
            auto *action = window.findChild<QAction *>(QLatin1String(way.objectName));
            QVERIFY2(action, way.objectName);
            // The action has to stand in the first menu; existing somewhere in the window is not
            // enough.
            QVERIFY(window.menuBar()->actions().first()->menu()->actions().contains(action));
            action->trigger();
        }
        // Waits for the timer to record the class name, so a slow opening does not fail the test.
        QTRY_COMPARE(opened, QLatin1String(way.dialogClass));
    }
}

void tst_Demo::statusLineReadsInOrder_data()
{
    TestSupport::bothDirections();
}

// The status bar reads as written in a right-to-left window too: "56 attributes from ...", not
// "attributes from ... 56", and a message keeps its full stop at its end; both start at the
// window's leading edge.
void tst_Demo::statusLineReadsInOrder()
{
    QFETCH(Qt::LayoutDirection, direction);
    const QString sampleName = QStringLiteral(":/catalogue/sample.json");
    QVERIFY(loadSample(sampleName));
    // Set before the window is built, so its widgets are laid out in this direction from the
    // start. cleanup() puts it back.
    QApplication::setLayoutDirection(direction);
    DemoWindow window(sampleName);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStatusBar *status = window.statusBar();
    const QString line =
        QStringLiteral("%1 attributes from %2").arg(kast__cat_count()).arg(sampleName);
    // nearer the leading edge than the trailing one, where the size grip is
    const auto atLeadingEdge = [&](const TestSupport::Reading &reading) {
        // In a bar 900 wide, text drawn from 10 to 400 has 10 before it and 500 after it, which
        // passes from left to right. Drawn from 500 to 890 it has 500 and 10, which passes from
        // right to left.
        const qreal before = reading.left;
        const qreal after = status->width() - reading.right;
        return direction == Qt::RightToLeft ? after < before : before < after;
    };
    // The text is read from what is drawn, as the label's string would be the same even if its
    // parts were painted in the wrong order.
    const TestSupport::Reading drawnLine = TestSupport::readDrawn(status, status->rect());
    QCOMPARE(drawnLine.text, line);
    QVERIFY2(atLeadingEdge(drawnLine),
             qPrintable(QStringLiteral("%1 to %2 in %3")
                            .arg(drawnLine.left)
                            .arg(drawnLine.right)
                            .arg(status->width())));

    auto *forget = window.findChild<QAction *>(QStringLiteral("forgetAction"));
    QVERIFY(forget);
    forget->trigger();
    const QString message = QStringLiteral("Both dialogs open empty next time.");
    // The message may carry invisible direction marks, which are taken out before the comparison.
    QCOMPARE(TestSupport::withoutDirectionMarks(status->currentMessage()), message);
    const TestSupport::Reading drawnMessage = TestSupport::readDrawn(status, status->rect());
    QCOMPARE(drawnMessage.text, message);
    QVERIFY(atLeadingEdge(drawnMessage));
}

// The catalogue's line in the status bar stays while the Dialogs menu is open and after it.
void tst_Demo::statusLineKept()
{
    const QString sampleName = QStringLiteral(":/catalogue/sample.json");
    QVERIFY(loadSample(sampleName));
    DemoWindow window(sampleName);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Answers an empty string when the label is missing or hidden, so a line that vanished fails
    // the comparisons like one that changed.
    const auto shown = [&window] {
        auto *line = window.statusBar()->findChild<QLabel *>(QStringLiteral("catalogueLine"));
        return line && line->isVisible() ? line->text() : QString();
    };
    const QString line = shown();
    // Makes sure there is a line to begin with; two empty answers would otherwise compare equal
    // further down.
    QVERIFY2(line.contains(QLatin1String("attributes from")), qPrintable(line));

    // the menu opened from the keyboard, each entry passed over, then closed
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QMenu *menu = window.menuBar()->actions().first()->menu();
    QTRY_VERIFY(menu->isVisible());
    // Qt sends a status tip as a menu entry is highlighted, and a temporary message in a status
    // bar hides its ordinary widgets. The line is therefore checked after each step.
    for (int i = 0; i < menu->actions().size(); ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(shown(), line);
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    // A second Escape goes to a popup that is still open, or else to the window, so that keyboard
    // use of the menu bar ends too.
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                      : static_cast<QWidget *>(&window),
                    Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(shown(), line);
}

void tst_Demo::badCatalogue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    const QString plain = QStringLiteral("catalogue.json");
    QTest::newRow("syntax") << QByteArray("{\"attributes\": [") << plain;
    QTest::newRow("unknown type") << QByteArray(
        R"({"attributes": [{"name": "a", "type": "colour"}]})")
                                  << plain;
    QTest::newRow("default outside options") << QByteArray(
        R"({"attributes": [{"name": "a", "type": "option", "options": ["x"], "default": "y"}]})")
                                             << plain;
    // A null byte array stands for a file that is not written at all; an empty one would still
    // create the file.
    QTest::newRow("missing file") << QByteArray() << plain;
    // In the raw string the escapes reach the JSON parser as text, which turns them into the
    // control characters. In the file names below the compiler does that.
    QTest::newRow("ESC and BEL in a name")
        << QByteArray(R"({"attributes": [{"name": "a\u001b[31m\u0007", "type": "boolean"}]})")
        << plain;
    // The unknown type makes the loader refuse the content, so its message is produced for a file
    // whose name holds control characters.
    QTest::newRow("ESC and BEL in the file name")
        << QByteArray(R"({"attributes": [{"name": "a", "type": "colour"}]})")
        << QStringLiteral("cat\x1b[31m\x07.json");
    QTest::newRow("ESC in the file name of a missing file")
        << QByteArray() << QStringLiteral("cat\x1b[2J.json");
}

// A catalogue the loader refuses ends the program with the loader's own message.
void tst_Demo::badCatalogue()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString fileName = directory.filePath(name);
    if (!json.isNull()) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    QString message;
    // The loader is first called in this process to learn its message, which the program must then
    // repeat word for word.
    QVERIFY(!Kast::loadJson(fileName, &message));
    QVERIFY(!message.isEmpty());

    QScopedPointer<QProcess> demo(runDemo({QStringLiteral("--catalogue"), fileName}));
    QCOMPARE(demo->exitStatus(), QProcess::NormalExit);
    // Together with the normal exit this tells a refusal from a crash.
    QVERIFY(demo->exitCode() != 0);
    // The raw bytes are kept beside the decoded text: the message is looked for in the text, the
    // control characters in the bytes.
    const QByteArray bytes = demo->readAllStandardError();
    const QString errors = QString::fromLocal8Bit(bytes);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // what the file or its name holds reaches the terminal escaped, never as its commands
    for (const char byte : bytes)
        QVERIFY2(uchar(byte) >= 0x20 || byte == '\n', bytes.toHex().constData());
}

// The command line's own refusal echoes what was typed, escaped as the loader's messages are.
void tst_Demo::badOptionEscaped()
{
    // An option the program does not know, with ESC and BEL in its name.
    QScopedPointer<QProcess> demo(runDemo({QStringLiteral("--x\x1b[2J\x07")}));
    QCOMPARE(demo->exitStatus(), QProcess::NormalExit);
    QVERIFY(demo->exitCode() != 0);
    const QByteArray bytes = demo->readAllStandardError();
    QVERIFY2(bytes.contains("x\\u001b[2J\\u0007"), bytes.constData());
    // Where char is signed, a byte such as 0xC3 is -61 and would fail the comparison; the cast
    // makes it 195, so text beyond ASCII passes.
    for (const char byte : bytes)
        QVERIFY2(uchar(byte) >= 0x20 || byte == '\n', bytes.toHex().constData());
}

// Builds the application object and runs the private slots in the order of their declaration, with
// init() and cleanup() around each data row. The moc output is included below because the class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_Demo)
#include "tst_demo.moc"
