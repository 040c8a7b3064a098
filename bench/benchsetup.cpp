// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "benchsetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace OrvBench {

namespace {

// Supplies the long texts the bench pastes, the parts its case names are built from, and the
// process setup, in which prepareProcess stores the earlier message handler for quietMessages to
// pass other messages on to.
const int PastedLength = 32767;

QString pasted(const QString &piece)
{
    // Repeats once more than the division gives, then cuts: "drill_" comes 5462 times, 32772
    // characters, and is cut to 32767. The piece must not be empty, since its size is the divisor.
    return piece.repeated(PastedLength / piece.size() + 1).left(PastedLength);
}

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform says at every shown window that it keeps no size hints.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    defaultMessageHandler(type, context, message);
}

} // namespace

const std::vector<PastedText> &pastedTexts()
{
    static const std::vector<PastedText> texts = {
        {"paste_plain", pasted(QStringLiteral("drill_"))},
        {"paste_wildcards", pasted(QStringLiteral("p?d*dia"))},
        {"paste_questions", pasted(QStringLiteral("?"))},
    };
    return texts;
}

std::string labelsName(bool nonAscii)
{
    return nonAscii ? "_accented" : "_ascii";
}

const char *kindName(Kind kind)
{
    return kind == Kind::Filter ? "filter_dialog" : "feature_dialog";
}

std::string rowsName(Kind kind)
{
    return kind == Kind::Filter ? "filter" : "feature";
}

void prepareProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Call this once: a second call would get quietMessages back as the earlier handler, which
    // would then call itself without end.
    defaultMessageHandler = qInstallMessageHandler(quietMessages);
}

} // namespace OrvBench
