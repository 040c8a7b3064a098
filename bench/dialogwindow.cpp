// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "dialogwindow.h"

#include "timings.h"

#include <orv/orv_qt.h>

#include <QComboBox>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace OrvBench {

// Opens one of the two attribute dialogs at the bench's window size and lets the cases drive it
// through its own widgets. The constructor picks the dialog class from kind, looks up the child
// widgets and shows the dialog. choose then selects upper rows and clicks the add button, as a
// user would. saveState and restoreState cast back to the class picked at construction, so kind
// must not change afterwards.
Window::Window(Kind kind) : kind(kind)
{
    if (kind == Kind::Filter)
        dialog.reset(new OrvQt::AttributesFilterDialog(0));
    else
        dialog.reset(new OrvQt::FeatureAttributesDialog(0));
    // These lookups go by object name and type; findChild gives null where the dialog has no such
    // child.
    entities = dialog->findChild<QComboBox *>(QStringLiteral("entityList"));
    groups = dialog->findChild<QComboBox *>(QStringLiteral("groupList"));
    filterText = dialog->findChild<QLineEdit *>(QStringLiteral("filterText"));
    top = dialog->findChild<QTableWidget *>(QStringLiteral("topTable"));
    chosen = dialog->findChild<QTableWidget *>(QStringLiteral("chosenTable"));
    add = dialog->findChild<QPushButton *>(QStringLiteral("addButton"));
    remove = dialog->findChild<QPushButton *>(QStringLiteral("removeButton"));
    dialog->resize(WindowSize);
    dialog->show();
    settle();
}

void Window::choose(int count)
{
    const int rows = top->rowCount();
    count = qMin(count, rows);
    if (count <= 0)
        return;
    QItemSelection selection;
    const QAbstractItemModel *model = top->model();
    for (int i = 0; i < count; ++i) {
        // Spreads the choice over the whole table: 3 of 10 rows gives rows 0, 3 and 6. With count
        // at most rows, no row comes twice. The product needs 64 bits: choosing all of 100000 rows
        // takes it close to 10000000000.
        const int row = int(qint64(i) * rows / count);
        selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    }
    top->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    add->click();
    settle();
}

int Window::shownRows() const
{
    int shown = 0;
    for (int row = 0; row < top->rowCount(); ++row)
        shown += top->isRowHidden(row) ? 0 : 1;
    return shown;
}

QByteArray Window::saveState() const
{
    if (kind == Kind::Filter)
        return static_cast<const OrvQt::AttributesFilterDialog *>(dialog.get())->saveState();
    return static_cast<const OrvQt::FeatureAttributesDialog *>(dialog.get())->saveState();
}

bool Window::restoreState(const QByteArray &state, int *skipped)
{
    if (kind == Kind::Filter)
        return static_cast<OrvQt::AttributesFilterDialog *>(dialog.get())
            ->restoreState(state, skipped);
    return static_cast<OrvQt::FeatureAttributesDialog *>(dialog.get())
        ->restoreState(state, skipped);
}

} // namespace OrvBench
