// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <QByteArray>
#include <QMainWindow>

QT_BEGIN_NAMESPACE
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSettings;
QT_END_NAMESPACE

class AttributesSelectionDialog;

// The demo host's main window: opens the two attribute dialogs on the catalogue and shows
// what the user chose in a read-only text panel. Each dialog reopens as the user left it,
// for the life of the window and, with `settings`, across runs.
class DemoWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(DemoWindow)

public:
    // `settings` (may be null: the choices last as long as the window) stays the caller's.
    explicit DemoWindow(const QString &catalogueName, QSettings *settings = nullptr,
                        QWidget *parent = nullptr);
    ~DemoWindow() override;

    void openFilterDialog();
    void openAssignDialog();

    // Display units handed to the dialogs: -1 none, 0 inch, 1 mm, 2 mil, 3 micron.
    int displayUnits() const;
    void setDisplayUnits(int units);
    void setShowByPrompt(bool on);
    void setShowObsolete(bool on);
    // Both dialogs open empty again, now and in later runs.
    void forgetLastChoices();

private:
    // The dialogs read both switches at every fill and filter; a host writes its
    // configuration before it opens one.
    void writeConfiguration() const;
    void prepareDialog(AttributesSelectionDialog &dialog) const;
    void showResult(const QString &title, const QStringList &lines);
    // Keeps a dialog's state under `key`, in the settings too when there are any.
    void keepState(const QString &key, QByteArray *kept, const QByteArray &state);

    QPushButton *m_filterButton = nullptr;
    QPushButton *m_assignButton = nullptr;
    QComboBox *m_unitsCombo = nullptr;
    QCheckBox *m_promptCheck = nullptr;
    QCheckBox *m_obsoleteCheck = nullptr;
    QLabel *m_resultTitle = nullptr;
    QPlainTextEdit *m_resultView = nullptr;
    QAction *m_forgetAction = nullptr;
    QSettings *m_settings = nullptr;
    QByteArray m_filterState; // what each dialog held when it closed
    QByteArray m_assignState;
};
