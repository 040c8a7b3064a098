#include "unitsspinbox.h"

#include <orv/catalogue/hostservices.h>

#include <host/pim_lowlevel.h>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace OrvQt {

namespace {

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

bool isPoint(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The length of the number at the start of `text`: sign, digits, point, digits, and an
// exponent only where digits follow it; *digits says whether it holds any digit.
int numberLength(const QString &text, bool *digits)
{
    const int size = text.size();
    int i = 0;
    *digits = false;
    if (i < size && isSign(text.at(i)))
        ++i;
    while (i < size && text.at(i).isDigit()) {
        ++i;
        *digits = true;
    }
    if (i < size && isPoint(text.at(i))) {
        ++i;
        while (i < size && text.at(i).isDigit()) {
            ++i;
            *digits = true;
        }
    }
    if (*digits && i < size && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < size && isSign(text.at(j)))
            ++j;
        if (j < size && text.at(j).isDigit()) {
            while (j < size && text.at(j).isDigit())
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

UnitsSpinBox::UnitsSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setLocale(QLocale::c());
    setDecimals(3);
    // a text is read when the edit is committed, never half typed
    setKeyboardTracking(false);
    // units words are typed too
    setInputMethodHints(Qt::ImhPreferNumbers);
}

UnitsSpinBox::~UnitsSpinBox() = default;

void UnitsSpinBox::setUnitsWord(const QString &word)
{
    m_units = word.isEmpty() ? -1 : pim__norb_get_str_units(word.toLocal8Bit().constData());
    setSuffix(word.isEmpty() ? QString() : QLatin1Char(' ') + word);
}

void UnitsSpinBox::showValue(double value)
{
    // new decimals round the bounds anew from those that were set
    const int needed = floatDecimals(value);
    if (needed != decimals())
        setDecimals(needed);
    setValue(value);
}

QValidator::State UnitsSpinBox::read(const QString &text, double *number) const
{
    QString typed = text;
    const QString ownSuffix = suffix();
    if (!ownSuffix.isEmpty() && typed.endsWith(ownSuffix))
        typed.chop(ownSuffix.size());
    typed = typed.trimmed();
    // the text the box shows for its value stands for that value exactly
    if (typed == textFromValue(value())) {
        *number = value();
        return QValidator::Acceptable;
    }
    for (const QChar c : typed) {
        if (!c.isLetterOrNumber() && !isSign(c) && !isPoint(c) && !c.isSpace())
            return QValidator::Invalid;
    }

    bool digits = false;
    const int length = numberLength(typed, &digits);
    if (!digits)
        return QValidator::Intermediate;
    QString digitsText = typed.left(length);
    digitsText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double result = digitsText.toDouble(&ok);
    if (!ok || !std::isfinite(result))
        return QValidator::Intermediate;

    const QString word = typed.mid(length).trimmed();
    if (!word.isEmpty()) {
        // a word is converted from its own units, or not accepted at all
        const int units = pim__norb_get_str_units(word.toLocal8Bit().constData());
        if (units < 0 || m_units < 0)
            return QValidator::Intermediate;
        if (units != m_units) {
            auto converted = float(result);
            pim__norb_units_convert_2(&converted, units, m_units);
            result = double(converted);
        }
    }

    // the bounds are compared as the 32-bit floats the value is kept in
    const auto kept = float(result);
    if (kept < float(minimum()) || kept > float(maximum()))
        return QValidator::Intermediate;
    *number = std::min(std::max(result, minimum()), maximum());
    return QValidator::Acceptable;
}

QValidator::State UnitsSpinBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    double number = 0.0;
    return read(text, &number);
}

void UnitsSpinBox::fixup(QString &text) const
{
    // a text that is not accepted is never guessed into a number: the value stays
    Q_UNUSED(text);
}

double UnitsSpinBox::valueFromText(const QString &text) const
{
    double result = value();
    read(text, &result);
    return result;
}

QString UnitsSpinBox::textFromValue(double value) const
{
    return QString::number(value, 'f', std::max(decimals(), floatDecimals(value)));
}

} // namespace OrvQt
