// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// Qt 5 built with ICU reads local 8-bit text as UTF-8 whatever the locale, while a Windows
// host's Qt reads it in the process's code page. Under a single-byte locale the tests take
// the C library's code set as Qt's local 8-bit encoding, as such a host has it, so that
// UTF-8 and local 8-bit text differ in the library's calls. Qt 6 reads local 8-bit text as
// UTF-8 on every Unix locale and has no setting for it.

#include <QCoreApplication>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#  include <QTextCodec>

#  include <langinfo.h>

namespace {

void followCodeSet()
{
    const QByteArray codeSet = nl_langinfo(CODESET);
    // the C locale's ASCII keeps Qt's own choice
    if (codeSet == "UTF-8" || codeSet == "ANSI_X3.4-1968")
        return;
    if (QTextCodec *codec = QTextCodec::codecForName(codeSet))
        QTextCodec::setCodecForLocale(codec);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(followCodeSet)
#endif
