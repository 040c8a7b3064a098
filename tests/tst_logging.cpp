// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// The logging category orv.qt: off by default, and once a host turns it on, one line saying
// what and why at each soft fallback.
#include <orv/orv_qt.h>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>

#include <QLoggingCategory>
#include <QTableWidget>
#include <QtTest>

namespace {

// Holds only the messages of the orv.qt category, in the order they arrive. Qt Test runs init()
// before each data row, so a row starts with an empty list.
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureOrvQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages of other categories, or with no category at all, go on to the handler installed
    // before, so Qt's own warnings and the test log still appear.
    if (context.category && qstrcmp(context.category, "orv.qt") == 0)
        captured.append(message);
    else
        previousHandler(type, context, message);
}

} // namespace

class tst_Logging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void offByDefault();
    void fallbacks_data();
    void fallbacks();
};

void tst_Logging::initTestCase()
{
    previousHandler = qInstallMessageHandler(captureOrvQt);
}

void tst_Logging::init()
{
    captured.clear();
    Kast::AttributeSpec described;
    described.type = OrvQt::Integer;
    described.name = QStringLiteral("drill_count");
    described.group = QStringLiteral("Drill");
    described.maxInt = 10;
    Kast::addAttribute(described);
}

void tst_Logging::cleanup()
{
    // Filter rules hold for the whole process: without this reset, the orv.qt.debug=true set by
    // fallbacks() would still be on for a later offByDefault().
    QLoggingCategory::setFilterRules(QString());
    pim__cfg_clear();
    pim__log_clear();
    kast__cat_clear();
}

void tst_Logging::offByDefault()
{
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QSKIP("QT_LOGGING_RULES is set: the host's rules decide");
    OrvQt::FeatureAttributesDialog dialog(0);
    // This is the refusal that logs a line in fallbacks(), so an empty list here shows the
    // category is off rather than that nothing happened.
    QVERIFY(!dialog.restoreState(QByteArray("not a state")));
    QVERIFY2(captured.isEmpty(), qPrintable(captured.join(QLatin1Char('\n'))));
}

enum Fallback {
    RefusedState,
    FailedSwitch,
    FailedIteration,
    NoEditor
};

void tst_Logging::fallbacks_data()
{
    QTest::addColumn<int>("fallback");
    QTest::addColumn<QString>("expected");
    // The bytes passed in are "not a state", 11 characters, hence the 11 in the expected text.
    QTest::newRow("refused state")
        << int(RefusedState) << "restoreState: a state of 11 bytes refused";
    QTest::newRow("failed switch")
        << int(FailedSwitch) << "the switch edt_show_obsolete_attrs could not be read";
    QTest::newRow("failed catalogue iteration")
        << int(FailedIteration) << "attribute list: the catalogue iteration of entity 0 failed";
    QTest::newRow("row without a record") << int(NoEditor) << "no editor for row 0";
}

void tst_Logging::fallbacks()
{
    QFETCH(int, fallback);
    QFETCH(QString, expected);
    QLoggingCategory::setFilterRules(QStringLiteral("orv.qt.debug=true"));

    OrvQt::AttributesFilterDialog dialog(0);
    // With the category already on, opening the dialog must log nothing, so the one line counted
    // at the end belongs to the case below.
    QVERIFY(captured.isEmpty());
    switch (fallback) {
    case RefusedState:
        QVERIFY(!dialog.restoreState(QByteArray("not a state")));
        break;
    case FailedSwitch:
        pim__cfg_set_failure("edt_show_obsolete_attrs", true);
        dialog.buildInitialLists();
        break;
    case FailedIteration:
        // the group list's iteration passes, the attribute list's fails
        dialog.buildInitialLists();
        // Drops anything the first fill logged, so that the count covers only the refill made by
        // setDisplayUnits().
        captured.clear();
        kast__cat_fail_next_iteration(0);
        dialog.setDisplayUnits(1);
        break;
    case NoEditor: {
        // The row holds an ordinary item with no attribute record behind it, so the delegate must
        // return no editor and name row 0.
        QTableWidget table(1, 1);
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("plain")));
        OrvQt::AttrItemDelegate delegate;
        QCOMPARE(delegate.createEditor(table.viewport(), QStyleOptionViewItem(),
                                       table.model()->index(0, 0)),
                 nullptr);
        break;
    }
    }
    // Exactly one line is allowed: a fallback reported twice fails as surely as one not reported.
    QCOMPARE(captured.size(), 1);
    QVERIFY2(captured.first().contains(expected), qPrintable(captured.first()));
}

QTEST_MAIN(tst_Logging)
#include "tst_logging.moc"
