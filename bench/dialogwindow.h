// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// One of the library's dialogs as the cases drive it: constructed on the catalogue, shown and
// painted, with its widgets found by name.

#include "benchsetup.h"

#include <host/AttributesSelectionDialog.h>

#include <QByteArray>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace OrvBench {

struct Window
{
    Kind kind;
    std::unique_ptr<AttributesSelectionDialog> dialog;
    QComboBox *entities = nullptr;
    QComboBox *groups = nullptr;
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr;
    QTableWidget *chosen = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;

    explicit Window(Kind kind);

    // Chooses `count` rows spread over the upper table, through the add button.
    void choose(int count);
    int shownRows() const;
    // The dialog's saveState() and restoreState(), of either dialog.
    QByteArray saveState() const;
    bool restoreState(const QByteArray &state, int *skipped = nullptr);
};

} // namespace OrvBench
