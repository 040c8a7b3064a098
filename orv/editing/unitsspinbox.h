// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The floating box of the delegate's editors. Internal to the library.

#include "numberbox_p.h"

#include <QDoubleSpinBox>
#include <QVariant>

namespace OrvQt {

// The floating box of every editor. It writes numbers as the cells do, whatever the process
// locale, shows the word of the units it shows as a suffix, and reads a comma as the decimal
// point. A bare number is in the units it shows; a number followed by a units word that the
// units library knows ("0.1 mm", "0.1mm") is in the word's units, converted once, straight
// into the attribute's units (typed in the attribute's own units, not at all).
//
// The value the box keeps is read from its text and held in the attribute's own units, apart
// from the shown number, so that neither the decimals shown nor a units round trip change it:
// keptValue(). The attribute's range is held exactly and checked on that value; a value within one
// float step of an end after a units conversion is that end. A text the box cannot take
// (refusal()) stays as typed.
class UnitsSpinBox : public NumberBox<QDoubleSpinBox>
{
    Q_OBJECT
    Q_DISABLE_COPY(UnitsSpinBox)

public:
    explicit UnitsSpinBox(QWidget *parent);
    ~UnitsSpinBox() override;

    // The units codes of the attribute and of the numbers shown (the same for the attribute's
    // own units), and the word the box shows; an empty word is no units word.
    void setUnits(int attributeUnits, int shownUnits, const QString &word);
    // The attribute's range, in its own units, kept exactly; a value shown is clamped to it.
    void setAttributeMinimum(double minimum);
    void setAttributeMaximum(double maximum);
    // Whether values are kept as 32-bit floats (the default), else as doubles.
    void setKeptAsFloat(bool keptAsFloat);
    // Shows a value of the attribute's own units, which keptValue() gives back exactly while
    // the text stays as shown; a value beyond the range shows as held, and the box's number
    // is the range's end.
    void showKeptValue(double value);

    // The value of the text in the attribute's own units, a float or a double QVariant;
    // invalid when the text is refused.
    QVariant keptValue() const;
    // Why the text cannot be taken; empty when it can.
    QString refusal() const;
    // The number the text stands for, as precisely as values are kept, or the text itself
    // when it is refused: what tells a change from a text typed anew as it was shown.
    QString shownState() const;

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    struct Reading
    {
        Refused refused = Refused::NotANumber;
        double shown = 0.0; // the number in the units shown
        QVariant kept;      // in the attribute's units, as kept
        QString word;       // the units word of an UnknownUnits refusal
    };

    Reading read(const QString &text) const;
    // A number in the attribute's units checked against the range, ends taken within one
    // float step either side when it was converted.
    Reading checked(double number, bool converted) const;
    double shownOf(double kept) const;
    // The ends of the range as values are kept.
    double keptMinimum() const;
    double keptMaximum() const;
    // Shows a number of the units shown, whose kept value is `kept`.
    void showNumber(double shown, const QVariant &kept);
    void updateShownRange();
    QString boundText(double kept) const;

    int m_attributeUnits = -1;
    int m_shownUnits = -1;
    QString m_word;
    double m_minimum = 0.0;   // the attribute's range, in its own units; Qt's
    double m_maximum = 99.99; // default until one is set
    bool m_keptAsFloat = true;
    double m_shownMinimum = 0.0; // the range in the units shown, for stepping
    double m_shownMaximum = 0.0;
    int m_boundDecimals = 3; // the decimals Qt's bounds need
    // the kept value of the number the box shows; valueFromText() sets it as Qt reads a text
    mutable QVariant m_current;
    mutable double m_currentShown = 0.0; // the number m_current was shown as
    double m_held = 0.0;                 // the value held beyond the range while its text shows
};

} // namespace OrvQt
