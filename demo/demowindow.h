#pragma once

#include <QMainWindow>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

class AttributesSelectionDialog;

// The demo host's main window: opens the two attribute dialogs on the catalogue and shows
// what the user chose in a read-only text panel.
class DemoWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(DemoWindow)

public:
    explicit DemoWindow(const QString &catalogueName, QWidget *parent = nullptr);
    ~DemoWindow() override;

    void openFilterDialog();
    void openAssignDialog();

    // Display units handed to the dialogs: -1 none, 0 inch, 1 mm, 2 mil, 3 micron.
    int displayUnits() const;
    void setDisplayUnits(int units);
    void setShowByPrompt(bool on);
    void setShowObsolete(bool on);

private:
    // The dialogs read both switches at every fill and filter; a host writes its
    // configuration before it opens one.
    void writeConfiguration() const;
    void prepareDialog(AttributesSelectionDialog &dialog) const;
    void showResult(const QString &title, const QStringList &lines);

    QPushButton *m_filterButton = nullptr;
    QPushButton *m_assignButton = nullptr;
    QComboBox *m_unitsCombo = nullptr;
    QCheckBox *m_promptCheck = nullptr;
    QCheckBox *m_obsoleteCheck = nullptr;
    QLabel *m_resultTitle = nullptr;
    QPlainTextEdit *m_resultView = nullptr;
};
