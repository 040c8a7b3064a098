#pragma once

// What the two number boxes, IntSpinBox and UnitsSpinBox, share: how a typed sign reads, the
// refusals they give and how a refused text stays and shows. Internal to the library.

#include <QChar>
#include <QString>

QT_BEGIN_NAMESPACE
class QAbstractSpinBox;
class QEvent;
class QFocusEvent;
class QLineEdit;
class QWidget;
QT_END_NAMESPACE

namespace OrvQt {

// message-catalogue keys of the refusals
inline constexpr char NotANumberKey[] = "@$@#orv_qt@$@#GENERAL@$@#1780@$@#Not a number";
inline constexpr char AboveMaximumKey[] = "@$@#orv_qt@$@#GENERAL@$@#1781@$@#Above the maximum: %1";
inline constexpr char BelowMinimumKey[] = "@$@#orv_qt@$@#GENERAL@$@#1782@$@#Below the minimum: %1";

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
// A refused text is kept as typed when the focus leaves the box: only its line edit hears of
// the focus going, the box reads nothing and rewrites nothing. False when the text is taken.
bool keepRefusedText(QAbstractSpinBox *box, QLineEdit *edit, QFocusEvent *event);

// Why the text of a number box cannot be taken; empty when it can, and for other widgets.
QString refusalOf(QWidget *box);
// Shows why the box's text is refused, as a tool tip at the box and as its accessible
// description; answers false, showing nothing, when the text is taken.
bool showRefusal(QWidget *box);
// Whether `event` is a key that ends the edit of a box: Enter, Return, Tab or Backtab, with
// or without modifiers.
bool isEndingKey(const QEvent *event);

} // namespace OrvQt
