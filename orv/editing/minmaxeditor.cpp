#include "minmaxeditor.h"

#include "intspinbox.h"
#include "numberbox_p.h"
#include "unitsspinbox.h"

#include <orv/catalogue/hostservices.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

namespace OrvQt {

namespace {

// What tells the two editors apart besides the kind of spin box.
struct RangeEditorNames
{
    const char *layout; // null: the layout stays unnamed
    const char *fromBox;
    const char *toBox;
    const char *fromKey; // message-catalogue keys of the label texts
    const char *toKey;
};

const RangeEditorNames IntEditorNames = {
    nullptr, "spinBox_From", "spinBox_To",
    "@$@#orv_qt@$@#GENERAL@$@#337@$@#From:", "@$@#orv_qt@$@#GENERAL@$@#355@$@#To:"};

const RangeEditorNames DoubleEditorNames = {
    "horizontalLayout", "doubleSpinBox_From", "doubleSpinBox_To",
    "@$@#orv_qt@$@#GENERAL@$@#426@$@#From:", "@$@#orv_qt@$@#GENERAL@$@#445@$@#To:"};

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

template<typename SpinBox>
SpinBox *addSpinBox(QWidget *editor, QHBoxLayout *layout, const char *name)
{
    // numbers read as the cells write them
    auto *box = new SpinBox(editor);
    setPolicy(box, QSizePolicy::Minimum, QSizePolicy::Fixed, 1);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    // the editor watches its boxes for focus leaving it
    box->installEventFilter(editor);
    return box;
}

// Builds the row: From label, From box, To label, To box, the boxes sharing the width.
template<typename SpinBox, typename Field>
void buildRangeEditor(QWidget *editor, const RangeEditorNames &names, QHBoxLayout *&layout,
                      QLabel *&fromLabel, Field *&fromBox, QLabel *&toLabel, Field *&toBox)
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

// A key that ends the edit of a box whose text cannot be taken stays with it, and the reason
// shows there. A key that leaves the editor (Enter, Tab from the To box, Backtab from the
// From box) checks the other box too, and goes to the one that refuses.
bool refuseEndingKey(QWidget *fromBox, QWidget *toBox, QObject *watched, QEvent *event)
{
    if (!isEndingKey(event))
        return false;
    auto *box = static_cast<QWidget *>(watched);
    if (showRefusal(box))
        return true;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool movesInside =
        (key == Qt::Key_Tab && box == fromBox) || (key == Qt::Key_Backtab && box == toBox);
    if (movesInside)
        return false;
    QWidget *other = box == fromBox ? toBox : fromBox;
    if (refusalOf(other).isEmpty())
        return false;
    other->setFocus(Qt::OtherFocusReason);
    showRefusal(other);
    return true;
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

MinMaxIntEditor::MinMaxIntEditor(QWidget *parent) : QWidget(parent)
{
    buildRangeEditor<IntSpinBox>(this, IntEditorNames, m_layout, label_From, m_fromBox, label_To,
                                 m_toBox);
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
    if (watched == m_fromBox || watched == m_toBox) {
        if (refuseEndingKey(m_fromBox, m_toBox, watched, event))
            return true;
        handleBoxFocus(this, static_cast<QWidget *>(watched), event);
    }
    return QWidget::eventFilter(watched, event);
}

MinMaxDoubleEditor::MinMaxDoubleEditor(QWidget *parent) : QWidget(parent)
{
    buildRangeEditor<UnitsSpinBox>(this, DoubleEditorNames, m_layout, label_From, m_fromBox,
                                   label_To, m_toBox);
}

MinMaxDoubleEditor::~MinMaxDoubleEditor() = default;

void MinMaxDoubleEditor::setMinimum(float value)
{
    m_fromBox->setAttributeMinimum(double(value));
    m_toBox->setAttributeMinimum(double(value));
}

void MinMaxDoubleEditor::setMaximum(float value)
{
    m_fromBox->setAttributeMaximum(double(value));
    m_toBox->setAttributeMaximum(double(value));
}

void MinMaxDoubleEditor::setRange(float minimum, float maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void MinMaxDoubleEditor::setFromValue(float value)
{
    m_fromBox->showKeptValue(double(value));
}

// A text that cannot be taken reads as the number the box shows.
float MinMaxDoubleEditor::fromValue() const
{
    const QVariant kept = m_fromBox->keptValue();
    return float(kept.isValid() ? kept.toDouble() : m_fromBox->value());
}

void MinMaxDoubleEditor::setToValue(float value)
{
    m_toBox->showKeptValue(double(value));
}

float MinMaxDoubleEditor::toValue() const
{
    const QVariant kept = m_toBox->keptValue();
    return float(kept.isValid() ? kept.toDouble() : m_toBox->value());
}

void MinMaxDoubleEditor::setUnits(int units)
{
    const QString word = units == -1 ? QString() : unitsWord(units, units);
    m_fromBox->setUnits(units, units, word);
    m_toBox->setUnits(units, units, word);
}

bool MinMaxDoubleEditor::focusNextPrevChild(bool next)
{
    return moveBetweenBoxes(m_fromBox, m_toBox, next) || QWidget::focusNextPrevChild(next);
}

bool MinMaxDoubleEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fromBox || watched == m_toBox) {
        if (refuseEndingKey(m_fromBox, m_toBox, watched, event))
            return true;
        handleBoxFocus(this, static_cast<QWidget *>(watched), event);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace OrvQt
