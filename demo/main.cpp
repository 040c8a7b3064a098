// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// orv-demo: a small host that loads an attribute catalogue and opens the library's two
// dialogs on it, as a host application would.

#include "demowindow.h"
#include "screenshottour.h"

#include <host/standin/kast.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSettings>

#include <cstdio>
#include <memory>

// The catalogue built into the program (demo.qrc).
static const char SampleCatalogue[] = ":/catalogue/sample.json";

static bool loadCatalogue(const QString &fileName, QString *error)
{
    if (!fileName.isEmpty())
        return Kast::loadJson(fileName, error);

    QFile sample(QString::fromLatin1(SampleCatalogue));
    if (!sample.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(sample.fileName(), sample.errorString());
        return false;
    }
    return Kast::loadJsonData(sample.readAll(), sample.fileName(), error);
}

// `text` as the terminal is to show it: control characters written as \uXXXX, so that a
// file name or a catalogue's text echoed in a message never acts as a terminal command.
static QByteArray printable(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown.toLocal8Bit();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrvQt"));
    QApplication::setApplicationName(QStringLiteral("orv-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens the attribute filter and assignment dialogs on a catalogue."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption catalogueOption(
        QStringLiteral("catalogue"),
        QStringLiteral(
            "Load the attribute catalogue from <file> (JSON) instead of the built-in sample."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral(
            "Open every window with a few choices, save each as a PNG in <dir> and exit."),
        QStringLiteral("dir"));
    parser.addOption(catalogueOption);
    parser.addOption(screenshotOption);
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "orv-demo: %s\n", printable(parser.errorText()).constData());
        return 1;
    }
    if (parser.isSet(helpOption))
        parser.showHelp();

    const QString catalogueFile = parser.value(catalogueOption);
    QString error;
    if (!loadCatalogue(catalogueFile, &error)) {
        std::fprintf(stderr, "orv-demo: %s\n", printable(error).constData());
        return 1;
    }

    // the dialogs' last choices are kept in the user's settings; the screenshot tour starts
    // from empty dialogs and leaves the user's choices alone
    const bool tour = parser.isSet(screenshotOption);
    std::unique_ptr<QSettings> settings(tour ? nullptr : new QSettings);

    int result = 0;
    {
        DemoWindow window(catalogueFile.isEmpty() ? QString::fromLatin1(SampleCatalogue)
                                                  : catalogueFile,
                          settings.get());
        window.show();
        const TourChoices choices =
            catalogueFile.isEmpty() ? TourChoices::Sample : TourChoices::FirstOffered;
        result =
            tour ? runScreenshotTour(window, parser.value(screenshotOption), choices) : app.exec();
    }
    // the records stay valid while a dialog exists; all are closed now
    kast__cat_clear();
    return result;
}
