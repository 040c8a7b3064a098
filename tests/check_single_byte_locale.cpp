// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Checks that the process locale is the single-byte one the second run of the suite needs:
// the C library accepts it with the code set ISO-8859-1, and Qt 5's local 8-bit encoding is
// then Latin-1 (localecodec.cpp). Without it the second run would pass without checking.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>

int main(int argc, char **argv)
{
    const char *wanted = std::getenv("LC_ALL");
    const char *name = wanted ? wanted : "";
    const char *fix = "generate it with ./dev test, or as root: "
                      "localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1";
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "locale \"%s\" is not installed; %s\n", name, fix);
        return 1;
    }
    const QByteArray codeSet = nl_langinfo(CODESET);
    if (codeSet != "ISO-8859-1") {
        std::fprintf(stderr, "locale \"%s\" has the code set %s, not ISO-8859-1; %s\n", name,
                     codeSet.constData(), fix);
        return 1;
    }
    QCoreApplication app(argc, argv);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 reads local 8-bit text as UTF-8 on every Unix locale
    if (QString::fromLocal8Bit("\xF6") != QString(QChar(0xF6))) {
        std::fprintf(stderr, "under \"%s\" Qt's local 8-bit encoding is not Latin-1\n", name);
        return 1;
    }
#endif
    std::printf("locale \"%s\": code set %s\n", name, codeSet.constData());
    return 0;
}
