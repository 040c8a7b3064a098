#pragma once

// The floating spin box of every editor. Internal to the library.

#include <QDoubleSpinBox>

namespace OrvQt {

// A double spin box that writes numbers as the cells do, whatever the process locale, and
// shows its units word as a suffix. It reads a comma as the decimal point, and a number
// followed by a units word that the units library knows ("0.1 mm", "0.1mm") in the word's
// units, converted into its own. A text it cannot read keeps the previous value when the
// edit is committed; so that this holds for every commit, it reads what is typed only then
// (no keyboard tracking), and interpretText() must run before value() is taken.
class UnitsSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY(UnitsSpinBox)

public:
    explicit UnitsSpinBox(QWidget *parent);
    ~UnitsSpinBox() override;

    // The units the box edits in, by their word; an empty word is no units.
    void setUnitsWord(const QString &word);

    // Sets the value with at least 3 decimals, and more where it needs them to stay the
    // same 32-bit float; the bounds are rounded anew to those decimals.
    void showValue(double value);

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;

private:
    // Reads a text as typed: state, and the number in the box's units when Acceptable.
    QValidator::State read(const QString &text, double *number) const;

    int m_units = -1;   // the units library's code of the units word; -1 when it has none
};

} // namespace OrvQt
