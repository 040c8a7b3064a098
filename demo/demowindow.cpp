// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "demowindow.h"

#include <orv/orv_qt.h>
#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

// The host's own entity: both dialogs list the catalogue's attributes of this DID.
static constexpr int DemoEntityDID = 0;

// A status message read in its own direction in a right-to-left window too, as a label reads
// its text: set apart as one isolate (U+2068 ... U+2069), "Both dialogs open empty next time."
// keeps its full stop at its end.
static QString inReadingOrder(const QString &text, const QWidget *where)
{
    if (!where->isRightToLeft())
        return text;
    return QChar(char16_t(0x2068)) + text + QChar(char16_t(0x2069));
}

// Where the settings keep each dialog's last state.
static const char FilterStateKey[] = "dialogs/filterState";
static const char AssignStateKey[] = "dialogs/assignState";

DemoWindow::DemoWindow(const QString &catalogueName, QSettings *settings, QWidget *parent)
    : QMainWindow(parent), m_settings(settings)
{
    setWindowTitle(tr("OrvQt demo host"));

    if (m_settings) {
        m_filterState = m_settings->value(QLatin1String(FilterStateKey)).toByteArray();
        m_assignState = m_settings->value(QLatin1String(AssignStateKey)).toByteArray();
    }
    QMenu *dialogsMenu = menuBar()->addMenu(tr("&Dialogs"));
    QAction *filterAction = dialogsMenu->addAction(tr("&Filter Attributes…"));
    filterAction->setObjectName(QStringLiteral("filterAction"));
    connect(filterAction, &QAction::triggered, this, &DemoWindow::openFilterDialog);
    QAction *assignAction = dialogsMenu->addAction(tr("A&ssign Attributes…"));
    assignAction->setObjectName(QStringLiteral("assignAction"));
    connect(assignAction, &QAction::triggered, this, &DemoWindow::openAssignDialog);
    dialogsMenu->addSeparator();
    m_forgetAction = dialogsMenu->addAction(tr("Forget the &last choices"));
    m_forgetAction->setObjectName(QStringLiteral("forgetAction"));
    connect(m_forgetAction, &QAction::triggered, this, &DemoWindow::forgetLastChoices);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *buttons = new QHBoxLayout;
    m_filterButton = new QPushButton(tr("&Filter Attributes…"), central);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_assignButton = new QPushButton(tr("A&ssign Attributes…"), central);
    m_assignButton->setObjectName(QStringLiteral("assignButton"));
    buttons->addWidget(m_filterButton);
    buttons->addWidget(m_assignButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *options = new QFormLayout;
    m_unitsCombo = new QComboBox(central);
    m_unitsCombo->setObjectName(QStringLiteral("unitsCombo"));
    // the host's units codes, as the dialogs' setDisplayUnits takes them
    m_unitsCombo->addItem(tr("none (each attribute's own units)"), -1);
    m_unitsCombo->addItem(tr("inch"), 0);
    m_unitsCombo->addItem(tr("mm"), 1);
    m_unitsCombo->addItem(tr("mil"), 2);
    m_unitsCombo->addItem(tr("micron"), 3);
    options->addRow(tr("Display &units:"), m_unitsCombo);

    // the configuration switches they set, in their tool tips
    m_promptCheck = new QCheckBox(tr("Show attributes by &prompt"), central);
    m_promptCheck->setObjectName(QStringLiteral("promptCheck"));
    m_promptCheck->setToolTip(QStringLiteral("edt_disp_attr_by_prompt"));
    m_obsoleteCheck = new QCheckBox(tr("Offer &obsolete attributes"), central);
    m_obsoleteCheck->setObjectName(QStringLiteral("obsoleteCheck"));
    m_obsoleteCheck->setToolTip(QStringLiteral("edt_show_obsolete_attrs"));
    options->addRow(m_promptCheck);
    options->addRow(m_obsoleteCheck);
    layout->addLayout(options);

    m_resultTitle = new QLabel(tr("Open a dialog and press OK to see its result here."), central);
    m_resultTitle->setObjectName(QStringLiteral("resultTitle"));
    layout->addWidget(m_resultTitle);

    m_resultView = new QPlainTextEdit(central);
    m_resultView->setObjectName(QStringLiteral("resultView"));
    m_resultView->setReadOnly(true);
    m_resultView->setAccessibleName(tr("Last result"));
    m_resultView->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_resultView, 1);

    // on a screen smaller than the controls, they scroll rather than the window outgrowing it
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // no stop of its own for Tab: the focus goes to the controls, which it scrolls into view
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(central);
    setCentralWidget(scroller);
    // a widget of the status bar, not a message: a menu that passes over its entries clears
    // the bar's message
    auto *catalogueLine = new QLabel(
        tr("%1 attributes from %2").arg(kast__cat_count()).arg(catalogueName), statusBar());
    catalogueLine->setObjectName(QStringLiteral("catalogueLine"));
    // a label aligns its text by the text's direction: a line in English starts at the leading
    // edge of a right-to-left window too, where its messages start
    catalogueLine->setAlignment(
        QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
    statusBar()->addWidget(catalogueLine, 1);

    connect(m_filterButton, &QPushButton::clicked, this, &DemoWindow::openFilterDialog);
    connect(m_assignButton, &QPushButton::clicked, this, &DemoWindow::openAssignDialog);

    // room for a result of a few dozen lines, as far as the screen allows with its frame
    QSize opening(900, 600);
    if (const QScreen *screen = this->screen())
        opening = opening.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(opening.expandedTo(minimumSizeHint()));
}

DemoWindow::~DemoWindow() = default;

int DemoWindow::displayUnits() const
{
    // The first entry added to a combo box becomes current, so a new window answers -1 here.
    return m_unitsCombo->currentData().toInt();
}

void DemoWindow::setDisplayUnits(int units)
{
    const int index = m_unitsCombo->findData(units);
    // An unknown code gives index -1 and is ignored. Passing -1 on would leave the combo box
    // without a current entry, and displayUnits would then read an empty value as 0, which is
    // inch.
    if (index >= 0)
        m_unitsCombo->setCurrentIndex(index);
}

void DemoWindow::setShowByPrompt(bool on)
{
    m_promptCheck->setChecked(on);
}

void DemoWindow::setShowObsolete(bool on)
{
    m_obsoleteCheck->setChecked(on);
}

void DemoWindow::forgetLastChoices()
{
    m_filterState.clear();
    m_assignState.clear();
    if (m_settings) {
        m_settings->remove(QLatin1String(FilterStateKey));
        m_settings->remove(QLatin1String(AssignStateKey));
    }
    statusBar()->showMessage(inReadingOrder(tr("Both dialogs open empty next time."), this));
}

// `key` and `kept` must belong to the same dialog: the callers pair them by hand, and a mix-up
// would restore one dialog from the other's state.
void DemoWindow::keepState(const QString &key, QByteArray *kept, const QByteArray &state)
{
    *kept = state;
    if (m_settings)
        m_settings->setValue(key, state);
}

void DemoWindow::writeConfiguration() const
{
    pim__cfg_set("edt_disp_attr_by_prompt", m_promptCheck->isChecked());
    pim__cfg_set("edt_show_obsolete_attrs", m_obsoleteCheck->isChecked());
}

void DemoWindow::prepareDialog(AttributesSelectionDialog &dialog) const
{
    // refills the upper table, so every row shows Float values in these units
    dialog.setDisplayUnits(displayUnits());
    // room for the catalogue's longer prompts
    for (QTableWidget *table : {HostGui::topTable(&dialog), HostGui::chosenTable(&dialog)})
        table->setColumnWidth(0, 280);
}

void DemoWindow::openFilterDialog()
{
    // Written before the dialog is constructed, so that its very first fill already goes by the
    // check boxes.
    writeConfiguration();
    OrvQt::AttributesFilterDialog dialog(DemoEntityDID, this);
    // The units come before the state: setting them refills the upper table, and the state is then
    // restored onto the rows that stay.
    prepareDialog(dialog);
    // the dialog reopens as the user left it, whether with OK or Cancel
    dialog.restoreState(m_filterState);
    const int result = dialog.exec();
    keepState(QLatin1String(FilterStateKey), &m_filterState, dialog.saveState());
    if (result != QDialog::Accepted)
        return;
    showResult(tr("Filters:"), dialog.getFiltersAsStringList());
}

// Takes the same course as openFilterDialog, but builds the result lines itself, one "name =
// value" for each chosen row.
void DemoWindow::openAssignDialog()
{
    writeConfiguration();
    OrvQt::FeatureAttributesDialog dialog(DemoEntityDID, this);
    prepareDialog(dialog);
    dialog.restoreState(m_assignState);
    const int result = dialog.exec();
    // Kept ahead of the early return, so that a cancelled dialog's state is stored as well.
    keepState(QLatin1String(AssignStateKey), &m_assignState, dialog.saveState());
    if (result != QDialog::Accepted)
        return;

    // The chosen rows are the dialog's until it goes; read their values now.
    QStringList lines;
    const QList<QTableWidgetItem *> chosen = dialog.getChosenList();
    for (QTableWidgetItem *item : chosen) {
        // The list is typed by the plain table item class; a row of another class gives null here
        // and is left out of the result.
        auto *row = dynamic_cast<OrvQt::FeatureAttrLWI *>(item);
        if (!row)
            continue;
        // This is the attribute's internal name, also when the dialog shows attributes by prompt.
        const QString name = row->data(OrvQt::AttrNameRole).toString();
        // a Boolean value has no text form; the host writes it itself
        const QString value = row->data(OrvQt::AttrTypeRole).toInt() == OrvQt::Boolean
            ? (row->attrValue().toBool() ? QStringLiteral("true") : QStringLiteral("false"))
            : row->valueAsString();
        // Both texts go in with a single call. With two chained calls, a "%2" inside the name
        // would itself be replaced by the value.
        lines << QStringLiteral("%1 = %2").arg(name, value);
    }
    showResult(tr("Assigned attributes:"), lines);
}

void DemoWindow::showResult(const QString &title, const QStringList &lines)
{
    m_resultTitle->setText(title);
    // Replaces the previous result; an empty list leaves the panel empty. As plain text, markup
    // characters in a value show as they are.
    m_resultView->setPlainText(lines.join(QLatin1Char('\n')));
}
