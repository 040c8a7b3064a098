// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What every run of the bench shares: the catalogue sizes, the window size, the texts the
// user types and pastes, and the two dialogs measured.

#include <QSize>
#include <QString>

#include <string>
#include <vector>

namespace OrvBench {

inline const int Sizes[] = {1000, 10000, 100000};
// the largest catalogue, at which a few cases run: the first opens, typing and clearing
inline const int LargeSize = 1000000;
inline const QSize WindowSize(1000, 800);
// what the user types: a plain text, and one with a wildcard
inline const QString PlainText = QStringLiteral("drill");
inline const QString WildcardText = QStringLiteral("pad*dia");
// chosen rows of the persistent dialogs
inline const int FilterChosen = 1000;
inline const int FeatureChosen = 10;
// copies of one attribute in the restored state of the repeats case
inline const int Repeats = 10000;

// A text pasted into the filter field: the longest a line edit takes, with and without
// wildcards; `name` names the cases that paste it.
struct PastedText
{
    std::string name;
    QString text;
};
const std::vector<PastedText> &pastedTexts();
// The end of a pasting case's name: the catalogue's labels in ASCII or with accented letters.
std::string labelsName(bool nonAscii);

enum class Kind {
    Filter,
    Feature
};

// The group of a dialog's cases, "filter_dialog" or "feature_dialog".
const char *kindName(Kind kind);
// The rows a dialog shows, in the names of the references: "filter" or "feature".
std::string rowsName(Kind kind);

// Readies the process for the windows: the offscreen platform unless another is asked for,
// and none of its notes on hints it does not keep. Call before the application is made.
void prepareProcess();

} // namespace OrvBench
