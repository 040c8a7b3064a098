// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "screenshottour.h"

#include "demowindow.h"

#include <orv/orv_qt.h>

#include <host/standin/selectionwindow.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <functional>

// Everything below goes through the dialogs' own widgets, as a user would: rows are added
// with the add button, and conditions and values are typed into the delegate's editors and
// committed with Enter.

namespace {

// The driving code runs in a timer's callback, which has no return value to carry a failure out;
// this flag does it instead. Each tour clears it at its start.
bool g_failed = false;

void fail(const QString &what)
{
    std::fprintf(stderr, "orv-demo: screenshot tour: %s\n", qPrintable(what));
    g_failed = true;
}

void settle()
{
    // layouts and the delegate's commit arrive as posted events
    QCoreApplication::processEvents();
    // The second round takes up events that were posted while the first handled its own.
    QCoreApplication::processEvents();
}

// Answers whether the picture was written. A failure is also recorded through fail, so callers may
// ignore the answer.
bool save(QWidget &widget, const QDir &directory, const QString &fileName)
{
    settle();
    const QString path = directory.filePath(fileName);
    // grab renders the widget with its children, so an editor open inside a dialog is in the
    // picture.
    if (!widget.grab().save(path, "PNG")) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    // Output to a pipe is buffered, so without the flush a reading program would see the path long
    // after the picture is there.
    std::fflush(stdout);
    return true;
}

// Selects the attribute's row in the upper table and presses the add button.
void addAttribute(AttributesSelectionDialog &dialog, const QString &name)
{
    QTableWidgetItem *item = dialog.findItemByAttrName(name);
    auto *addButton = dialog.findChild<QPushButton *>(QStringLiteral("addButton"));
    if (!item || !addButton) {
        fail(QStringLiteral("cannot add %1").arg(name));
        return;
    }
    QTableWidget *top = HostGui::topTable(&dialog);
    // The add button takes every selected row that shows, so a selection left from before would
    // add its attributes too.
    top->clearSelection();
    top->setCurrentItem(item);
    top->selectRow(item->row());
    // A row that is hidden in the upper table is found above but not added by the button; a later
    // edit of it then reports that it is not chosen.
    addButton->click();
}

// Answers -1 when the attribute is not chosen, and the first row in table order when it is chosen
// more than once.
int chosenRow(AttributesSelectionDialog &dialog, const QString &name)
{
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        if (item->data(OrvQt::AttrNameRole).toString() == name)
            return item->row();
    }
    return -1;
}

// Makes the attribute's chosen row current and opens the delegate's editor on it.
QWidget *openEditor(AttributesSelectionDialog &dialog, const QString &name)
{
    QTableWidget *chosen = HostGui::chosenTable(&dialog);
    const int row = chosenRow(dialog, name);
    if (row < 0) {
        fail(QStringLiteral("%1 is not chosen").arg(name));
        return nullptr;
    }
    // Column 1 holds the row's item, where the table opens its editors. With column 0 current the
    // editor would still open in column 1, and the lookup by current index below would miss it.
    chosen->setCurrentCell(row, 1);
    dialog.editCurrentItem();
    // Null when no editor opened, which the callers check.
    return chosen->indexWidget(chosen->currentIndex());
}

// Opens the editor on the attribute's chosen row, lets `fill` set it and commits the edit
// with Enter.
template<typename Editor>
void editAttribute(AttributesSelectionDialog &dialog, const QString &name,
                   const std::function<void(Editor *)> &fill)
{
    // The cast gives null both when no editor opened and when the delegate opened one of another
    // class.
    auto *editor = qobject_cast<Editor *>(openEditor(dialog, name));
    if (!editor) {
        fail(QStringLiteral("no %1 editor for %2")
                 .arg(QLatin1String(Editor::staticMetaObject.className()), name));
        return;
    }
    fill(editor);
    // Sent straight to the editor, the key commits the edit even when the window does not have the
    // keyboard focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    // Lets the commit finish and the editor close before the next edit starts.
    settle();
}

// Saves the dialog with the editor open on the attribute's chosen row, so that the picture
// shows a value with its units word; Escape then closes the editor unchanged.
void saveWithEditorOpen(AttributesSelectionDialog &dialog, const QDir &directory,
                        const QString &fileName, const QString &name)
{
    QWidget *editor = openEditor(dialog, name);
    if (!editor) {
        fail(QStringLiteral("no editor for %1").arg(name));
        return;
    }
    // The result is not tested here: the editor has to be closed whether or not the picture was
    // written.
    save(dialog, directory, fileName);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &escape);
    settle();
}

void selectText(QComboBox *combo, const QString &text)
{
    // The text has to match an entry to the letter, including case; without a match the index is
    // -1, which clears the choice.
    combo->setCurrentIndex(combo->findText(text));
}

void pressOk(QDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    // The dialog has to close one way or the other, or its event loop would go on and the tour
    // would never end.
    if (ok)
        ok->click();
    else
        dialog.accept();
}

// Adds all five rows first and then edits four of them; smd_pad keeps the value it was added with.
void fillFilterDialog(OrvQt::AttributesFilterDialog &dialog)
{
    for (const char *name :
         {"drill_type", "target_impedance", "mask_expansion", "part_number", "smd_pad"})
        addAttribute(dialog, QString::fromLatin1(name));

    editAttribute<QComboBox>(dialog, QStringLiteral("drill_type"),
                             [](QComboBox *combo) { selectText(combo, QStringLiteral("Plated")); });
    editAttribute<OrvQt::MinMaxIntEditor>(dialog, QStringLiteral("target_impedance"),
                                          [](OrvQt::MinMaxIntEditor *range) {
                                              range->setFromValue(45);
                                              range->setToValue(55);
                                          });
    editAttribute<OrvQt::MinMaxDoubleEditor>(dialog, QStringLiteral("mask_expansion"),
                                             [](OrvQt::MinMaxDoubleEditor *range) {
                                                 // The tour shows this dialog without display units,
                                                 // so both limits are in the attribute's own units.
                                                 range->setFromValue(0.025f);
                                                 range->setToValue(0.1f);
                                             });
    editAttribute<QLineEdit>(dialog, QStringLiteral("part_number"),
                             [](QLineEdit *line) { line->setText(QStringLiteral("RES-0402-*")); });
}

// Adds six rows and edits five of them; tented_via keeps the value it was added with.
void fillAssignDialog(OrvQt::FeatureAttributesDialog &dialog)
{
    for (const char *name : {"review_status", "drill_type", "drill_tolerance_plus",
                             "target_impedance", "fab_note", "tented_via"})
        addAttribute(dialog, QString::fromLatin1(name));

    editAttribute<QComboBox>(dialog, QStringLiteral("review_status"), [](QComboBox *combo) {
        selectText(combo, QStringLiteral("Approved"));
    });
    editAttribute<QComboBox>(dialog, QStringLiteral("drill_type"), [](QComboBox *combo) {
        selectText(combo, QStringLiteral("Non-plated"));
    });
    // shown and edited in the window's display units (mm), kept in inch
    editAttribute<QDoubleSpinBox>(dialog, QStringLiteral("drill_tolerance_plus"),
                                  [](QDoubleSpinBox *spin) { spin->setValue(0.05); });
    // The same attribute takes a single value here and a range in the filter dialog, hence the
    // different editor class.
    editAttribute<QSpinBox>(dialog, QStringLiteral("target_impedance"),
                            [](QSpinBox *spin) { spin->setValue(90); });
    editAttribute<QComboBox>(dialog, QStringLiteral("fab_note"), [](QComboBox *combo) {
        selectText(combo, QStringLiteral("Hand solder"));
    });
}

// The attributes of the first `count` rows the upper table shows, for a catalogue the tour has
// no choices of its own for.
QStringList shownAttributes(AttributesSelectionDialog &dialog, int count)
{
    QStringList names;
    const QTableWidget *top = HostGui::topTable(&dialog);
    for (int row = 0; row < top->rowCount() && names.size() < count; ++row) {
        const QTableWidgetItem *item = top->item(row, 1);
        if (item && !top->isRowHidden(row))
            names << item->data(OrvQt::AttrNameRole).toString();
    }
    return names;
}

// The first of the chosen `names` whose value the delegate edits with more than a check (an
// option, a number, a range or a text), or an empty text when none is.
QString editedAttribute(AttributesSelectionDialog &dialog, const QStringList &names)
{
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (const QString &name : names) {
        for (const QTableWidgetItem *item : chosen) {
            const int type = item->data(OrvQt::AttrTypeRole).toInt();
            if (item->data(OrvQt::AttrNameRole).toString() == name
                && (type == OrvQt::Text || type == OrvQt::Option || type == OrvQt::Integer
                    || type == OrvQt::Float))
                return name;
        }
    }
    return QString();
}

// On a catalogue of the user's: the first attributes offered are chosen with the conditions or
// values the dialog gives them, and the picture shows the editor of the first that has one.
void chooseShownAttributes(AttributesSelectionDialog &dialog, const QDir &directory,
                           const QString &fileName)
{
    const QStringList names = shownAttributes(dialog, 5);
    for (const QString &name : names)
        addAttribute(dialog, name);
    const QString edited = editedAttribute(dialog, names);
    if (edited.isEmpty())
        save(dialog, directory, fileName);
    else
        saveWithEditorOpen(dialog, directory, fileName, edited);
}

// Runs `drive` on the dialog that `open` brings up modally, once its event loop runs.
template<typename Dialog>
void whileOpen(DemoWindow &window, const std::function<void(Dialog &)> &drive,
               const std::function<void()> &open)
{
    // Queued before open() is called, since that call returns only after the dialog has closed.
    // The zero timer fires once the dialog's event loop runs.
    QTimer::singleShot(0, &window, [&window, drive] {
        // The dialog is found as a child of the window, its parent. It lives on the stack of the
        // function that opened it, so the pointer must not be kept beyond this callback.
        auto *dialog = window.findChild<Dialog *>();
        if (!dialog) {
            fail(QStringLiteral("%1 did not open")
                     .arg(QLatin1String(Dialog::staticMetaObject.className())));
            // Closes whatever modal window came up instead, because open() would otherwise not
            // return.
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        drive(*dialog);
    });
    open();
}

// Pictures the dialog that `open` brings up, at the tour's size: filled by `fill` with the
// editor of `editorOn` open on the sample, on any other catalogue with what it offers; OK then
// closes it.
template<typename Dialog>
void pictureDialog(DemoWindow &window, const QDir &directory, bool sample, const QString &picture,
                   void (*fill)(Dialog &), const QString &editorOn,
                   const std::function<void()> &open)
{
    whileOpen<Dialog>(
        window,
        [&](Dialog &dialog) {
            dialog.resize(QSize(900, 700));
            if (sample) {
                fill(dialog);
                saveWithEditorOpen(dialog, directory, picture, editorOn);
            } else {
                chooseShownAttributes(dialog, directory, picture);
            }
            pressOk(dialog);
        },
        open);
}

} // namespace

int runScreenshotTour(DemoWindow &window, const QString &directory, TourChoices choices)
{
    const bool sample = choices == TourChoices::Sample;
    g_failed = false;
    const QDir dir(directory);
    if (!QDir().mkpath(dir.absolutePath())) {
        fail(QStringLiteral("cannot create %1").arg(directory));
        return 1;
    }

    // Filter dialog: names, each attribute's own units.
    window.setShowByPrompt(false);
    window.setDisplayUnits(-1);
    pictureDialog<OrvQt::AttributesFilterDialog>(
        window, dir, sample, QStringLiteral("filter-dialog.png"), fillFilterDialog,
        QStringLiteral("mask_expansion"), [&] { window.openFilterDialog(); });
    save(window, dir, QStringLiteral("main-window.png"));

    // Assign dialog: prompts, Float values in mm.
    window.setShowByPrompt(true);
    window.setDisplayUnits(1);
    pictureDialog<OrvQt::FeatureAttributesDialog>(
        window, dir, sample, QStringLiteral("assign-dialog.png"), fillAssignDialog,
        QStringLiteral("drill_tolerance_plus"), [&] { window.openAssignDialog(); });

    return g_failed ? 1 : 0;
}
