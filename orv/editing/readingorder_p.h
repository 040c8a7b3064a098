// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// Texts in their own reading order inside a right-to-left layout: values, numbers with their
// units word and Latin messages read left to right in a right-to-left window, as texts in
// Arabic or Hebrew read right to left. Only what is drawn changes; the texts the rows answer
// stay as they are. Internal to the library.

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace OrvQt {

// `text` with each line set apart in the direction of its first strong letter (U+2068 FIRST
// STRONG ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE), left to right where it has none: in a
// right-to-left paragraph "6 to 7" stays "6 to 7" rather than reading "to 7 6". Empty stays
// empty. (Labels, and so tool tips, find their text's direction themselves.)
QString isolatedText(const QString &text);
// The line edits of an editor in a right-to-left view lay their text out in its own direction,
// still aligned to the view's leading edge, where the cell showed it.
void orderEditorForReading(QWidget *editor);

} // namespace OrvQt
