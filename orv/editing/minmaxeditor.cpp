// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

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

// A key that ends the edit of a box whose text cannot be taken stays with it, and the reason
// shows there. A key that leaves the editor (Enter, Tab from the To box, Backtab from the
// From box, and Tab and Backtab with Ctrl or Alt, which the boxes leave to the view) checks
// the other box too, and goes to the one that refuses.
bool refuseEndingKey(QWidget *fromBox, QWidget *toBox, QObject *watched, QEvent *event)
{
    if (!isEndingKey(event))
        return false;
    auto *box = static_cast<QWidget *>(watched);
    if (showRefusal(box))
        return true;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool plain = !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool movesInside = plain
        && ((key == Qt::Key_Tab && box == fromBox) || (key == Qt::Key_Backtab && box == toBox));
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

// The parts of a range editor, built alike for both kinds of spin box.
template<typename SpinBox>
struct RangeEditorParts
{
    QHBoxLayout *layout = nullptr;
    QLabel *fromLabel = nullptr;
    SpinBox *fromBox = nullptr;
    QLabel *toLabel = nullptr;
    SpinBox *toBox = nullptr;

    // Builds the row: From label, From box, To label, To box, the boxes sharing the width.
    void build(QWidget *editor, const RangeEditorNames &names)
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

    // The editor's filter of its boxes' events: true where the event is taken.
    bool filterBoxEvent(QWidget *editor, QObject *watched, QEvent *event) const
    {
        if (watched != fromBox && watched != toBox)
            return false;
        if (refuseEndingKey(fromBox, toBox, watched, event))
            return true;
        handleBoxFocus(editor, static_cast<QWidget *>(watched), event);
        return false;
    }
};

} // namespace

class MinMaxIntEditor::Private : public RangeEditorParts<IntSpinBox>
{
};

class MinMaxDoubleEditor::Private : public RangeEditorParts<UnitsSpinBox>
{
};

MinMaxIntEditor::MinMaxIntEditor(QWidget *parent) : QWidget(parent), d(new Private)
{
    // built once d is set: the editor filters its boxes' events from the start
    d->build(this, IntEditorNames);
}

MinMaxIntEditor::~MinMaxIntEditor() = default;

void MinMaxIntEditor::setMinimum(int value)
{
    d->fromBox->setMinimum(value);
    d->toBox->setMinimum(value);
}

void MinMaxIntEditor::setMaximum(int value)
{
    d->fromBox->setMaximum(value);
    d->toBox->setMaximum(value);
}

void MinMaxIntEditor::setRange(int minimum, int maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void MinMaxIntEditor::setFromValue(int value)
{
    d->fromBox->showKeptValue(value);
}

int MinMaxIntEditor::fromValue() const
{
    return d->fromBox->value();
}

void MinMaxIntEditor::setToValue(int value)
{
    d->toBox->showKeptValue(value);
}

int MinMaxIntEditor::toValue() const
{
    return d->toBox->value();
}

bool MinMaxIntEditor::focusNextPrevChild(bool next)
{
    return moveBetweenBoxes(d->fromBox, d->toBox, next) || QWidget::focusNextPrevChild(next);
}

bool MinMaxIntEditor::eventFilter(QObject *watched, QEvent *event)
{
    return d->filterBoxEvent(this, watched, event) || QWidget::eventFilter(watched, event);
}

MinMaxDoubleEditor::MinMaxDoubleEditor(QWidget *parent) : QWidget(parent), d(new Private)
{
    // built once d is set: the editor filters its boxes' events from the start
    d->build(this, DoubleEditorNames);
}

MinMaxDoubleEditor::~MinMaxDoubleEditor() = default;

void MinMaxDoubleEditor::setMinimum(float value)
{
    d->fromBox->setAttributeMinimum(double(value));
    d->toBox->setAttributeMinimum(double(value));
}

void MinMaxDoubleEditor::setMaximum(float value)
{
    d->fromBox->setAttributeMaximum(double(value));
    d->toBox->setAttributeMaximum(double(value));
}

void MinMaxDoubleEditor::setRange(float minimum, float maximum)
{
    setMinimum(minimum);
    setMaximum(maximum);
}

void MinMaxDoubleEditor::setFromValue(float value)
{
    d->fromBox->showKeptValue(double(value));
}

// A text that cannot be taken reads as the number the box shows.
float MinMaxDoubleEditor::fromValue() const
{
    const QVariant kept = d->fromBox->keptValue();
    return float(kept.isValid() ? kept.toDouble() : d->fromBox->value());
}

void MinMaxDoubleEditor::setToValue(float value)
{
    d->toBox->showKeptValue(double(value));
}

float MinMaxDoubleEditor::toValue() const
{
    const QVariant kept = d->toBox->keptValue();
    return float(kept.isValid() ? kept.toDouble() : d->toBox->value());
}

void MinMaxDoubleEditor::setUnits(int units)
{
    const QString word = units == -1 ? QString() : unitsWord(units, units);
    d->fromBox->setUnits(units, units, word);
    d->toBox->setUnits(units, units, word);
}

bool MinMaxDoubleEditor::focusNextPrevChild(bool next)
{
    return moveBetweenBoxes(d->fromBox, d->toBox, next) || QWidget::focusNextPrevChild(next);
}

bool MinMaxDoubleEditor::eventFilter(QObject *watched, QEvent *event)
{
    return d->filterBoxEvent(this, watched, event) || QWidget::eventFilter(watched, event);
}

} // namespace OrvQt
