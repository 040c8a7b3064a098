// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the two number boxes, IntSpinBox and UnitsSpinBox, share: how a typed sign reads, the
// refusals they give and how a refused text stays and shows. Internal to the library.

#include <QChar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractSpinBox;
class QEvent;
class QFocusEvent;
QT_END_NAMESPACE

namespace OrvQt {

// message-catalogue keys of the refusals
inline constexpr char NotANumberKey[] = "@$@#orv_qt@$@#GENERAL@$@#1780@$@#Not a number";
inline constexpr char AboveMaximumKey[] = "@$@#orv_qt@$@#GENERAL@$@#1781@$@#Above the maximum: %1";
inline constexpr char BelowMinimumKey[] = "@$@#orv_qt@$@#GENERAL@$@#1782@$@#Below the minimum: %1";
inline constexpr char UnknownUnitsKey[] = "@$@#orv_qt@$@#GENERAL@$@#1783@$@#Unknown units: %1";

inline constexpr QChar MinusSign(char16_t(0x2212));

inline bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == MinusSign;
}

// The number text of a box without its suffix and blanks, its sign as people type it: a
// leading U+2212 MINUS SIGN is "-", a leading "+" is nothing.
QString typedText(const QString &text, const QString &suffix);
// The reason shown for a refused text goes as soon as the user types again.
void forgetRefusalOnEdit(QAbstractSpinBox *box, QLineEdit *edit);
// The reason shown at the box goes: its text was replaced, by typing or by a step (the box
// writes a step's number with its line edit's signals blocked).
void forgetShownRefusal(QAbstractSpinBox *box);
// A refused text, or one that stands for a value held beyond the range (`held`), is kept as it
// is when the focus leaves the box: only its line edit hears of the focus going, the box reads
// nothing and rewrites nothing. False when the text is taken.
bool keepRefusedText(QAbstractSpinBox *box, QLineEdit *edit, QFocusEvent *event, bool held);

// Why a number box cannot take its text.
enum class Refused {
    No,
    NotANumber,
    AboveMaximum,
    BelowMinimum,
    UnknownUnits
};

// The reason a box gives for refusing its text, its bounds and a units word it does not know
// written as the box writes them; empty for a text it takes.
QString refusalText(Refused refused, const QString &minimum, const QString &maximum,
                    const QString &word = QString());

// Why the text of a number box cannot be taken; empty when it can, and for other widgets.
QString refusalOf(QWidget *box);
// Shows why the box's text is refused, as a tool tip at the box and as its accessible
// description; answers false, showing nothing, when the text is taken.
bool showRefusal(QWidget *box);
// Whether `event` is a key that ends the edit of a box: Enter, Return, Tab or Backtab, with
// or without modifiers.
bool isEndingKey(const QEvent *event);

// What both number boxes do beyond their spin box: numbers read as the cells write them, a text
// read when the edit is committed and never guessed into a number, and a refused text kept as
// typed when the focus leaves, its reason gone as soon as the user types again.
template<typename SpinBox>
class NumberBox : public SpinBox
{
public:
    explicit NumberBox(QWidget *parent) : SpinBox(parent)
    {
        this->setLocale(QLocale::c());
        this->setKeyboardTracking(false);
        forgetRefusalOnEdit(this, this->lineEdit());
    }

    void fixup(QString &text) const override
    {
        // a text that is not accepted is never guessed into a number
        Q_UNUSED(text);
    }

    // Shows the text of a value held beyond the range, which the box's own value is clamped
    // to: the text stands for the held value, unchanged, until the user edits or steps it.
    void showHeldText(const QString &text)
    {
        m_heldText = text;
        this->lineEdit()->setText(text);
    }

    // The box shows its own number from here on.
    void forgetHeldText() { m_heldText.clear(); }

    // Whether the box shows the text of a held value as it opened on it.
    bool showsHeldText() const
    {
        return !m_heldText.isEmpty() && this->lineEdit()->text() == m_heldText;
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        if (!keepRefusedText(this, this->lineEdit(), event, showsHeldText()))
            SpinBox::focusOutEvent(event);
        else
            QWidget::focusOutEvent(event);
    }

    void showEvent(QShowEvent *event) override
    {
        // Qt writes the box's own number as it shows the box
        QLineEdit *edit = this->lineEdit();
        const bool held = showsHeldText();
        const int start = edit->selectionStart();
        const int length = edit->selectedText().size();
        SpinBox::showEvent(event);
        if (held && edit->text() != m_heldText) {
            edit->setText(m_heldText);
            if (start >= 0)
                edit->setSelection(start, length);
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter on a held value's text ends the edit without reading the text, which the box
        // would replace with its clamped number
        const int key = event->key();
        if (showsHeldText() && (key == Qt::Key_Enter || key == Qt::Key_Return)) {
            event->ignore();
            return;
        }
        SpinBox::keyPressEvent(event);
    }

private:
    QString m_heldText;
};

} // namespace OrvQt
