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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrvQt"));
    QApplication::setApplicationName(QStringLiteral("orv-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Opens the attribute filter and assignment dialogs on a catalogue."));
    parser.addHelpOption();
    const QCommandLineOption catalogueOption(QStringLiteral("catalogue"),
            QStringLiteral("Load the attribute catalogue from <file> (JSON) instead of the built-in sample."),
            QStringLiteral("file"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
            QStringLiteral("Open every window with sample choices, save each as a PNG in <dir> and exit."),
            QStringLiteral("dir"));
    parser.addOption(catalogueOption);
    parser.addOption(screenshotOption);
    parser.process(app);

    const QString catalogueFile = parser.value(catalogueOption);
    QString error;
    if (!loadCatalogue(catalogueFile, &error)) {
        std::fprintf(stderr, "orv-demo: %s\n", qPrintable(error));
        return 1;
    }

    // the dialogs' last choices are kept in the user's settings; the screenshot tour starts
    // from empty dialogs and leaves the user's choices alone
    const bool tour = parser.isSet(screenshotOption);
    std::unique_ptr<QSettings> settings(tour ? nullptr : new QSettings);

    int result = 0;
    {
        DemoWindow window(catalogueFile.isEmpty() ? QString::fromLatin1(SampleCatalogue) : catalogueFile,
                          settings.get());
        window.show();
        result = tour
                ? runScreenshotTour(window, parser.value(screenshotOption))
                : app.exec();
    }
    // the records stay valid while a dialog exists; all are closed now
    kast__cat_clear();
    return result;
}
