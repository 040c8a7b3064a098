// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The integer box of the delegate's editors. Internal to the library.

#include "numberbox_p.h"

#include <QSpinBox>

namespace OrvQt {

// The integer box of every editor. Any text can be typed: a leading U+2212 MINUS SIGN reads
// as "-" and a leading "+" as nothing; a text that is no integer of the range is refused with
// its reason and stays as typed, never cut, clamped or replaced by the previous value.
class IntSpinBox : public NumberBox<QSpinBox>
{
    Q_OBJECT
    Q_DISABLE_COPY(IntSpinBox)

public:
    explicit IntSpinBox(QWidget *parent);
    ~IntSpinBox() override;

    // Shows `value`: a value beyond the range as it is held, the box's own number clamped.
    void showKeptValue(int value);
    // Why the text cannot be taken; empty when it can, and for a held value's text as shown.
    QString refusal() const;
    // The number the text stands for, or the text itself when it is refused.
    QString shownState() const;

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    // A step puts a number in place of the text, and the reason the text had goes with it.
    void stepBy(int steps) override;

private:
    struct Reading
    {
        Refused refused = Refused::NotANumber;
        int value = 0;
    };

    Reading read(const QString &text) const;
};

} // namespace OrvQt
