// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "unitsspinbox.h"

#include "numberbox_p.h"

#include <orv/catalogue/hostservices.h>

#include <orv/catalogue/hostfunctions.h>

#include <QLineEdit>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace OrvQt {

namespace {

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

// The 32-bit float nearest to a decimal text, rounded once; an infinity when it is beyond
// the largest float. False for a text that is no number.
bool parseFloat(const QByteArray &digits, float *value)
{
    const char *end = digits.constData() + digits.size();
    const auto result = std::from_chars(digits.constData(), end, *value);
    if (result.ptr != end)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // beyond the largest float, or nearer to zero than the smallest
        const double wide = digits.toDouble();
        *value = std::fabs(wide) >= 1.0 ? float(std::copysign(HUGE_VAL, wide)) : float(wide);
    }
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
}

// A bound narrowed to a 32-bit float that stays finite; a missing (NaN) bound is none.
float narrowedBound(double bound, float none)
{
    if (std::isnan(bound))
        return none;
    return float(std::max(-double(FLT_MAX), std::min(double(FLT_MAX), bound)));
}

// A converted number that is not finite stays on its side of the float range; NaN stays
// what it is, shown as such.
double finiteShown(double value)
{
    if (std::isnan(value))
        return value;
    return std::max(-double(FLT_MAX), std::min(double(FLT_MAX), value));
}

// A bound as people write it: the shortest digits that read back as the same float, or
// double, in plain decimal notation; with an exponent only where plain digits would take more
// than 12 characters ("1e-11", "3e+20").
QString writtenNumber(double value, bool asFloat)
{
    constexpr int PlainLength = 12;
    // plain digits of the largest double take 309 characters and more
    char buffer[400];
    char *const end = buffer + sizeof(buffer);
    const auto write = [&](std::chars_format format) {
        return asFloat ? std::to_chars(buffer, end, float(value), format)
                       : std::to_chars(buffer, end, value, format);
    };
    auto result = write(std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr - buffer > PlainLength)
        result = write(std::chars_format::general);
    if (result.ec != std::errc())
        return QString::number(value, 'g', asFloat ? 9 : 17);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

UnitsSpinBox::UnitsSpinBox(QWidget *parent) : NumberBox<QDoubleSpinBox>(parent)
{
    setDecimals(3);
    // units words are typed too
    setInputMethodHints(Qt::ImhPreferNumbers);
    updateShownRange();
}

UnitsSpinBox::~UnitsSpinBox() = default;

void UnitsSpinBox::setUnits(int attributeUnits, int shownUnits, const QString &word)
{
    m_attributeUnits = attributeUnits;
    m_shownUnits = shownUnits;
    m_word = word;
    setSuffix(word.isEmpty() ? QString() : QLatin1Char(' ') + word);
    updateShownRange();
}

void UnitsSpinBox::setAttributeMinimum(double minimum)
{
    m_minimum = std::isnan(minimum) ? -HUGE_VAL : minimum;
    updateShownRange();
}

void UnitsSpinBox::setAttributeMaximum(double maximum)
{
    m_maximum = std::isnan(maximum) ? HUGE_VAL : maximum;
    updateShownRange();
}

void UnitsSpinBox::setKeptAsFloat(bool keptAsFloat)
{
    m_keptAsFloat = keptAsFloat;
    updateShownRange();
}

double UnitsSpinBox::keptMinimum() const
{
    return m_keptAsFloat ? double(narrowedBound(m_minimum, -FLT_MAX)) : m_minimum;
}

double UnitsSpinBox::keptMaximum() const
{
    return m_keptAsFloat ? double(narrowedBound(m_maximum, FLT_MAX)) : m_maximum;
}

double UnitsSpinBox::shownOf(double kept) const
{
    if (m_shownUnits == m_attributeUnits)
        return kept;
    return finiteShown(inDisplayUnits(kept, m_attributeUnits, m_shownUnits));
}

void UnitsSpinBox::updateShownRange()
{
    if (m_keptAsFloat || m_shownUnits != m_attributeUnits) {
        m_shownMinimum = shownOf(double(narrowedBound(m_minimum, -FLT_MAX)));
        m_shownMaximum = shownOf(double(narrowedBound(m_maximum, FLT_MAX)));
    } else {
        m_shownMinimum = std::max(m_minimum, -DBL_MAX);
        m_shownMaximum = std::min(m_maximum, DBL_MAX);
    }
    // Qt rounds its bounds to the decimals shown: it gets as many as they need, so that it
    // clamps no number of the range; reading and stepping keep to the exact range
    m_boundDecimals = std::max(floatDecimals(m_shownMinimum), floatDecimals(m_shownMaximum));
    if (decimals() < m_boundDecimals)
        setDecimals(m_boundDecimals);
    setRange(m_shownMinimum, m_shownMaximum);
    // the value shown stays within the range, and its kept value with it; a held value
    // shows anew in the new range or units
    if (showsHeldText())
        showKeptValue(m_held);
    else if (m_current.isValid())
        showKeptValue(m_current.toDouble());
}

void UnitsSpinBox::showNumber(double shown, const QVariant &kept)
{
    // new decimals round Qt's bounds anew from those that were set
    const int needed = std::max(floatDecimals(shown), m_boundDecimals);
    if (needed != decimals())
        setDecimals(needed);
    setValue(shown);
    m_current = kept;
    m_currentShown = value();
}

void UnitsSpinBox::showKeptValue(double value)
{
    // the box's number stays within the range, as Qt's spin boxes do; NaN shows as itself
    forgetHeldText();
    const double kept =
        std::isnan(value) ? value : std::max(keptMinimum(), std::min(keptMaximum(), value));
    showNumber(shownOf(kept), m_keptAsFloat ? QVariant(float(kept)) : QVariant(kept));
    // a number held beyond the range shows as it is held; an infinity shows as the end
    if (std::isfinite(value) && kept != value) {
        m_held = value;
        showHeldText(prefix() + textFromValue(shownOf(value)) + suffix());
    }
}

UnitsSpinBox::Reading UnitsSpinBox::checked(double number, bool converted) const
{
    Reading reading;
    const double low = double(narrowedBound(m_minimum, -FLT_MAX));
    const double high = double(narrowedBound(m_maximum, FLT_MAX));
    const double lowEnd = keptMinimum();
    const double highEnd = keptMaximum();
    double kept = number;
    if (converted) {
        // the rounding of one conversion reaches at most one float step past an end
        const auto value = float(number);
        const auto nearEnd = [value](float end) {
            return value >= std::nextafter(end, -HUGE_VALF)
                && value <= std::nextafter(end, HUGE_VALF);
        };
        if (nearEnd(float(high)))
            kept = highEnd;
        else if (nearEnd(float(low)))
            kept = lowEnd;
    }
    if (kept > highEnd) {
        reading.refused = Refused::AboveMaximum;
        return reading;
    }
    if (kept < lowEnd) {
        reading.refused = Refused::BelowMinimum;
        return reading;
    }
    reading.refused = Refused::No;
    reading.kept = m_keptAsFloat ? QVariant(float(kept)) : QVariant(kept);
    reading.shown = shownOf(kept);
    return reading;
}

UnitsSpinBox::Reading UnitsSpinBox::read(const QString &text) const
{
    const QString typed = typedText(text, suffix());
    // the text the box shows for its number stands for its kept value exactly, while the
    // number is the one that value was shown as
    if (m_current.isValid() && value() == m_currentShown && typed == textFromValue(value())) {
        Reading reading;
        reading.refused = Refused::No;
        reading.shown = value();
        reading.kept = m_current;
        return reading;
    }

    Reading reading;
    bool digits = false;
    const int length = numberLength(typed, &digits);
    if (!digits)
        return reading;
    QString number = typed.left(length);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray numberBytes = number.toLatin1();

    const QString word = typed.mid(length).trimmed();
    int units = m_shownUnits;
    if (!word.isEmpty()) {
        // a word names units only where the attribute has units
        if (m_attributeUnits == -1)
            return reading;
        units = pim__norb_get_str_units(word.toLocal8Bit().constData());
        if (units < 0) {
            reading.refused = Refused::UnknownUnits;
            reading.word = word;
            return reading;
        }
    }

    if (units == m_attributeUnits && !m_keptAsFloat) {
        // kept as a double, unconverted
        bool ok = false;
        const double exact = number.toDouble(&ok);
        if (!ok)
            return reading;
        return checked(exact, false);
    }
    float value = 0.0f;
    if (!parseFloat(numberBytes, &value))
        return reading;
    if (std::isinf(value)) {
        reading.refused = value < 0 ? Refused::BelowMinimum : Refused::AboveMaximum;
        return reading;
    }
    if (units == m_attributeUnits)
        return checked(double(value), false);
    // converted once: a word straight from its units, a bare number from the units shown
    if (!word.isEmpty()) {
        pim__norb_units_convert_2(&value, units, m_attributeUnits);
    } else {
        int editUnits = m_attributeUnits;
        pim__norb_units_convert(0, &editUnits, m_shownUnits);
        pim__norb_units_convert_f(&value, m_attributeUnits, editUnits);
    }
    if (!std::isfinite(value)) {
        reading.refused = value < 0 ? Refused::BelowMinimum : Refused::AboveMaximum;
        return reading;
    }
    Reading result = checked(double(value), true);
    // a bare number shows as typed
    if (result.refused == Refused::No && word.isEmpty())
        result.shown = number.toDouble();
    return result;
}

QString UnitsSpinBox::boundText(double kept) const
{
    const bool asFloat = m_keptAsFloat || m_shownUnits != m_attributeUnits;
    const QString number = writtenNumber(shownOf(kept), asFloat);
    return m_word.isEmpty() ? number : number + QLatin1Char(' ') + m_word;
}

QVariant UnitsSpinBox::keptValue() const
{
    return read(lineEdit()->text()).kept;
}

QString UnitsSpinBox::refusal() const
{
    // the text of a held value is refused only once the user edits it
    if (showsHeldText())
        return QString();
    const Reading reading = read(lineEdit()->text());
    if (reading.refused == Refused::No)
        return QString();
    return refusalText(reading.refused, boundText(keptMinimum()), boundText(keptMaximum()),
                       reading.word);
}

QString UnitsSpinBox::shownState() const
{
    if (showsHeldText())
        return QLatin1String("held ") + lineEdit()->text();
    const Reading reading = read(lineEdit()->text());
    if (reading.refused != Refused::No)
        return QLatin1String("refused ") + lineEdit()->text();
    const double shown = m_keptAsFloat ? double(float(reading.shown)) : reading.shown;
    return QString::number(shown, 'g', 17);
}

QValidator::State UnitsSpinBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos);
    const int minus = text.indexOf(MinusSign);
    if (minus >= 0 && text.left(minus).trimmed().isEmpty())
        text[minus] = QLatin1Char('-');
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && !isSign(c) && !isPoint(c) && !c.isSpace())
            return QValidator::Invalid;
    }
    // a text that is refused may be one in progress; Enter shows why it is not taken
    return read(text).refused == Refused::No ? QValidator::Acceptable : QValidator::Intermediate;
}

double UnitsSpinBox::valueFromText(const QString &text) const
{
    const Reading reading = read(text);
    if (reading.refused != Refused::No)
        return value();
    // Qt shows the number read next: its kept value goes with it
    m_current = reading.kept;
    m_currentShown = std::max(minimum(), std::min(maximum(), reading.shown));
    return reading.shown;
}

QString UnitsSpinBox::textFromValue(double value) const
{
    // Qt bounds NaN to the maximum: a NaN kept value still shows as what it is
    if (m_current.isValid() && std::isnan(m_current.toDouble()) && value == m_currentShown)
        return QString::number(qQNaN(), 'f', 3);
    return QString::number(value, 'f', std::max(decimals(), floatDecimals(value)));
}

void UnitsSpinBox::stepBy(int steps)
{
    const Reading now = read(lineEdit()->text());
    const double from = now.refused == Refused::No ? now.shown : value();
    const double to =
        std::max(m_shownMinimum, std::min(m_shownMaximum, from + steps * singleStep()));
    // the kept value of the number stepped to, an end exactly where the step stops at one
    const QVariant saved = m_current;
    m_current = QVariant();
    Reading reading = read(textFromValue(to));
    m_current = saved;
    if (reading.refused != Refused::No)
        return;
    showNumber(to, reading.kept);
    selectAll();
    // the reason the text had goes with it
    forgetShownRefusal(this);
}

QAbstractSpinBox::StepEnabled UnitsSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (value() < m_shownMaximum)
        enabled |= StepUpEnabled;
    if (value() > m_shownMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace OrvQt
