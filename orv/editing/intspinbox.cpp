// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "intspinbox.h"

#include "numberbox_p.h"

#include <QLineEdit>

namespace OrvQt {

IntSpinBox::IntSpinBox(QWidget *parent) : NumberBox<QSpinBox>(parent)
{
}

IntSpinBox::~IntSpinBox() = default;

IntSpinBox::Reading IntSpinBox::read(const QString &text) const
{
    QString typed = text;
    if (!prefix().isEmpty() && typed.startsWith(prefix()))
        typed.remove(0, prefix().size());
    typed = typedText(typed, suffix());

    // an optional "-" and decimal digits, nothing else
    Reading reading;
    const bool negative = typed.startsWith(QLatin1Char('-'));
    const int first = negative ? 1 : 0;
    if (typed.size() == first)
        return reading;
    for (int i = first; i < typed.size(); ++i) {
        const ushort c = typed.at(i).unicode();
        if (c < '0' || c > '9')
            return reading;
    }
    bool ok = false;
    const qlonglong number = typed.toLongLong(&ok);
    // digits beyond every integer are beyond the range on their side
    if ((!ok && !negative) || (ok && number > maximum())) {
        reading.refused = Refused::AboveMaximum;
        return reading;
    }
    if (!ok || number < minimum()) {
        reading.refused = Refused::BelowMinimum;
        return reading;
    }
    reading.refused = Refused::No;
    reading.value = int(number);
    return reading;
}

QValidator::State IntSpinBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    const int minus = text.indexOf(MinusSign);
    if (minus >= 0 && text.left(minus).trimmed() == prefix().trimmed())
        text[minus] = QLatin1Char('-');
    // a text that is refused may be one in progress; Enter shows why it is not taken
    return read(text).refused == Refused::No ? QValidator::Acceptable : QValidator::Intermediate;
}

int IntSpinBox::valueFromText(const QString &text) const
{
    const Reading reading = read(text);
    return reading.refused == Refused::No ? reading.value : value();
}

void IntSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    forgetShownRefusal(this);
}

void IntSpinBox::showKeptValue(int value)
{
    forgetHeldText();
    setValue(value);
    // a value held beyond the range shows as it is held
    if (value < minimum() || value > maximum())
        showHeldText(QString::number(value));
}

QString IntSpinBox::refusal() const
{
    // the text of a held value is refused only once the user edits it
    if (showsHeldText())
        return QString();
    return refusalText(read(lineEdit()->text()).refused, QString::number(minimum()),
                       QString::number(maximum()));
}

QString IntSpinBox::shownState() const
{
    if (showsHeldText())
        return QLatin1String("held ") + lineEdit()->text();
    const Reading reading = read(lineEdit()->text());
    if (reading.refused != Refused::No)
        return QLatin1String("refused ") + lineEdit()->text();
    return QString::number(reading.value);
}

} // namespace OrvQt
