#include "minmaxeditor.h"

#include "unitsspinbox.h"

#include <orv/catalogue/hostservices.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

namespace OrvQt {

namespace {

// What tells the two editors apart besides the kind of spin box.
struct RangeEditorNames
{
    const char *layout;                 // null: the layout stays unnamed
    const char *fromBox;
    const char *toBox;
    const char *fromKey;                // message-catalogue keys of the label texts
    const char *toKey;
};

const RangeEditorNames IntEditorNames = {
    nullptr, "spinBox_From", "spinBox_To",
    "@$@#orv_qt@$@#GENERAL@$@#337@$@#From:", "@$@#orv_qt@$@#GENERAL@$@#355@$@#To:"
};

const RangeEditorNames DoubleEditorNames = {
    "horizontalLayout", "doubleSpinBox_From", "doubleSpinBox_To",
    "@$@#orv_qt@$@#GENERAL@$@#426@$@#From:", "@$@#orv_qt@$@#GENERAL@$@#445@$@#To:"
};

// Sets the four named parts of the widget's policy; its height-for-width flag stays.
void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
               int horizontalStretch)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(horizontal);
    policy.setVerticalPolicy(vertical);
    policy.setHorizontalStretch(horizontalStretch);
    policy.setVerticalStretch(0);
    widget->setSizePolicy(policy);
}

QLabel *addLabel(QWidget *editor, QHBoxLayout *layout, const char *name, const char *key)
{
    auto *label = new QLabel(editor);
    label->setObjectName(QLatin1String(name));
    setPolicy(label, QSizePolicy::Fixed, QSizePolicy::Preferred, 0);
    label->setText(messageText(key));
    layout->addWidget(label);
    return label;
}

template <typename SpinBox>
SpinBox *addSpinBox(QWidget *editor, QHBoxLayout *layout, const char *name)
{
    auto *box = new SpinBox(editor);
    setPolicy(box, QSizePolicy::Minimum, QSizePolicy::Fixed, 1);
    box->setObjectName(QLatin1String(name));
    // numbers read as the cells write them
    box->setLocale(QLocale::c());
    layout->addWidget(box);
    // the editor watches its boxes for focus leaving it
    box->installEventFilter(editor);
    return box;
}

// Builds the row: From label, From box, To label, To box, the boxes sharing the width.
template <typename SpinBox>
void buildRangeEditor(QWidget *editor, const RangeEditorNames &names, QHBoxLayout *&layout,
                      QLabel *&fromLabel, SpinBox *&fromBox, QLabel *&toLabel, SpinBox *&toBox)
{
    layout = new QHBoxLayout(editor);
    if (names.layout)
        layout->setObjectName(QLatin1String(names.layout));
    layout->setContentsMargins(0, 0, 0, 0);
    fromLabel = addLabel(editor, layout, "label_From", names.fromKey);
    fromBox = addSpinBox<SpinBox>(editor, layout, names.fromBox);
    toLabel = addLabel(editor, layout, "label_To", names.toKey);
    toBox = addSpinBox<SpinBox>(editor, layout, names.toBox);
    // each label names its box, for screen readers and a mnemonic in the text
    fromLabel->setBuddy(fromBox);
    toLabel->setBuddy(toBox);
    // the view gives the editor focus; the From box takes it
    editor->setFocusProxy(fromBox);
    // the editor paints its own background over the cell
    editor->setAutoFillBackground(true);
}

// Tab from the From box and Backtab from the To box stay inside the editor; any other
// move goes on to the parent, where an item view moves to the next cell.
bool moveBetweenBoxes(QWidget *fromBox, QWidget *toBox, bool next)
{
    const QWidget *focus = QApplication::focusWidget();
    QWidget *target = nullptr;
    if (next && focus == fromBox)
        target = toBox;
    else if (!next && focus == toBox)
        target = fromBox;
    if (!target)
        return false;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Focus events of the two boxes, so that the editor acts as one widget. The box that
// takes focus becomes the focus proxy: the editor then has focus while either box has
// it, and a view that closes it gives the focus back to itself. A box losing focus to a
// widget outside the editor is the editor losing focus: the event is sent to the editor,
// so that the filters a view installed on it (the delegate's, which commits and closes)
// see it as they see a one-widget editor's.
void handleBoxFocus(QWidget *editor, QWidget *box, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        editor->setFocusProxy(box);
        return;
    }
    if (event->type() != QEvent::FocusOut)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus)))
        return;
    QFocusEvent focusOut(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
    QCoreApplication::sendEvent(editor, &focusOut);
}

} // namespace

MinMaxIntEditor::MinMaxIntEditor(QWidget *parent)
    : QWidget(parent)
{
    buildRangeEditor(this, IntEditorNames, m_layout, label_From, m_fromBox, label_To, m_toBox);
}

MinMaxIntEditor::~MinMaxIntEditor() = default;

void MinMaxIntEditor::setMinimum(int value)
{
    m_fromBox->setMinimum(value);
    m_toBox->setMinimum(value);
}

void MinMaxIntEditor::setMaximum(int value)
{
    m_fromBox->setMaximum(value);
    m_toBox->setMaximum(value);
}

void MinMaxIntEditor::setRange(int minimum, int maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void MinMaxIntEditor::setFromValue(int value)
{
    m_fromBox->setValue(value);
}

int MinMaxIntEditor::fromValue() const
{
    return m_fromBox->value();
}

void MinMaxIntEditor::setToValue(int value)
{
    m_toBox->setValue(value);
}

int MinMaxIntEditor::toValue() const
{
    return m_toBox->value();
}

bool MinMaxIntEditor::focusNextPrevChild(bool next)
{
    return moveBetweenBoxes(m_fromBox, m_toBox, next) || QWidget::focusNextPrevChild(next);
}

bool MinMaxIntEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fromBox || watched == m_toBox)
        handleBoxFocus(this, static_cast<QWidget *>(watched), event);
    return QWidget::eventFilter(watched, event);
}

MinMaxDoubleEditor::MinMaxDoubleEditor(QWidget *parent)
    : QWidget(parent)
{
    buildRangeEditor(this, DoubleEditorNames, m_layout, label_From, m_fromBox, label_To, m_toBox);
}

MinMaxDoubleEditor::~MinMaxDoubleEditor() = default;

void MinMaxDoubleEditor::setMinimum(float value)
{
    m_fromBox->setMinimum(double(value));
    m_toBox->setMinimum(double(value));
}

void MinMaxDoubleEditor::setMaximum(float value)
{
    m_fromBox->setMaximum(double(value));
    m_toBox->setMaximum(double(value));
}

void MinMaxDoubleEditor::setRange(float minimum, float maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void MinMaxDoubleEditor::setFromValue(float value)
{
    m_fromBox->showValue(double(value));
}

float MinMaxDoubleEditor::fromValue() const
{
    return float(m_fromBox->value());
}

void MinMaxDoubleEditor::setToValue(float value)
{
    m_toBox->showValue(double(value));
}

float MinMaxDoubleEditor::toValue() const
{
    return float(m_toBox->value());
}

void MinMaxDoubleEditor::setUnitsWord(const QString &word)
{
    m_fromBox->setUnitsWord(word);
    m_toBox->setUnitsWord(word);
}

bool MinMaxDoubleEditor::focusNextPrevChild(bool next)
{
    return moveBetweenBoxes(m_fromBox, m_toBox, next) || QWidget::focusNextPrevChild(next);
}

bool MinMaxDoubleEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fromBox || watched == m_toBox)
        handleBoxFocus(this, static_cast<QWidget *>(watched), event);
    return QWidget::eventFilter(watched, event);
}

} // namespace OrvQt
