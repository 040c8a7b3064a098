// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "readingorder_p.h"

#include <QLineEdit>
#include <QStyle>
#include <QStringList>
#include <QWidget>

namespace OrvQt {

namespace {

constexpr QChar FirstStrongIsolate(char16_t(0x2068));
constexpr QChar PopDirectionalIsolate(char16_t(0x2069));

} // namespace

QString isolatedText(const QString &text)
{
    if (text.isEmpty())
        return text;
    // an isolate ends with its paragraph, so each line gets its own
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (!line.isEmpty())
            line = FirstStrongIsolate + line + PopDirectionalIsolate;
    }
    return lines.join(QLatin1Char('\n'));
}

void orderEditorForReading(QWidget *editor)
{
    if (!editor)
        return;
    // the view decides: an editor made left to right answers so itself
    const QWidget *view = editor->parentWidget() ? editor->parentWidget() : editor;
    if (!view->isRightToLeft())
        return;
    QList<QLineEdit *> lines = editor->findChildren<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        lines.prepend(line);
    for (QLineEdit *line : lines) {
        // a text in a right-to-left script keeps the view's direction
        if (line->text().isRightToLeft())
            continue;
        // the side the text was on stays: leading alignment becomes absolute right
        const Qt::Alignment shown = QStyle::visualAlignment(Qt::RightToLeft, line->alignment());
        line->setLayoutDirection(Qt::LeftToRight);
        line->setAlignment(shown);
    }
}

} // namespace OrvQt
