// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "numberbox_p.h"

#include "intspinbox.h"
#include "unitsspinbox.h"

#include <orv/catalogue/hostservices.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace OrvQt {

namespace {

// Signs as people type them: a leading U+2212 MINUS SIGN is "-", a leading "+" is nothing.
// A number has one sign: a "+" before another stays, and the text reads as no number.
QString withPlainSign(QString text)
{
    // At most one sign goes: "+5" becomes "5", while "+-5" stays whole and a lone "+" becomes
    // empty.
    if (text.startsWith(MinusSign))
        text[0] = QLatin1Char('-');
    else if (text.startsWith(QLatin1Char('+')) && !(text.size() > 1 && isSign(text.at(1))))
        text.remove(0, 1);
    return text;
}

} // namespace

QString typedText(const QString &text, const QString &suffix)
{
    QString typed = text;
    // The suffix goes before the sign is looked at, and the trim takes blanks on both sides, since
    // withPlainSign() tests only the first character: " +5 mm" with suffix " mm" gives "5".
    // Another units word stays in the text for the caller to read.
    if (!suffix.isEmpty() && typed.endsWith(suffix))
        typed.chop(suffix.size());
    return withPlainSign(typed.trimmed());
}

void forgetShownRefusal(QAbstractSpinBox *box)
{
    // A non-empty accessible description marks a reason as shown; without this test each edit
    // would hide whatever tool tip is up.
    if (box->accessibleDescription().isEmpty())
        return;
    box->setAccessibleDescription(QString());
    QToolTip::hideText();
}

void forgetRefusalOnEdit(QAbstractSpinBox *box, QLineEdit *edit)
{
    // textEdited comes from the user's edits, not from setText(), and the connection ends with the
    // box, its context object.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box] { forgetShownRefusal(box); });
}

bool keepRefusedText(QAbstractSpinBox *box, QLineEdit *edit, QFocusEvent *event, bool held)
{
    // `held` has to be asked separately: UnitsSpinBox::refusal() is empty for a held text.
    if (!held && refusalOf(box).isEmpty())
        return false;
    QCoreApplication::sendEvent(edit, event);
    return true;
}

QString refusalText(Refused refused, const QString &minimum, const QString &maximum,
                    const QString &word)
{
    switch (refused) {
    case Refused::No:
        return QString();
    case Refused::AboveMaximum:
        return messageText(AboveMaximumKey).arg(maximum);
    case Refused::BelowMinimum:
        return messageText(BelowMinimumKey).arg(minimum);
    case Refused::UnknownUnits:
        return messageText(UnknownUnitsKey).arg(word);
    case Refused::NotANumber:
        break;
    }
    return messageText(NotANumberKey);
}

QString refusalOf(QWidget *box)
{
    // An empty answer for other widgets lets showRefusal() return false, so refuseEndingKey() does
    // not stop the key there.
    if (auto *units = qobject_cast<UnitsSpinBox *>(box))
        return units->refusal();
    if (auto *integer = qobject_cast<IntSpinBox *>(box))
        return integer->refusal();
    return QString();
}

bool showRefusal(QWidget *box)
{
    const QString reason = refusalOf(box);
    if (reason.isEmpty())
        return false;
    // This also sets the mark that forgetShownRefusal() tests.
    box->setAccessibleDescription(reason);
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), reason, box);
    return true;
}

bool isEndingKey(const QEvent *event)
{
    // The cast below is valid only for key events, so the type is tested first.
    if (event->type() != QEvent::KeyPress)
        return false;
    // with any modifier: an item view's delegate ends the edit on Ctrl+Enter or Ctrl+Tab too
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    // Enter is the keypad's key, and Shift+Tab arrives as Backtab.
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace OrvQt
