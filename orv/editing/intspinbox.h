#pragma once

// The integer box of the delegate's editors. Internal to the library.

#include <QSpinBox>

namespace OrvQt {

// The integer box of every editor: a leading U+2212 MINUS SIGN reads as "-", and a text it
// cannot take is refused with its reason instead of being replaced by the previous value.
class IntSpinBox : public QSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY(IntSpinBox)

public:
    explicit IntSpinBox(QWidget *parent);
    ~IntSpinBox() override;

    // Why the text cannot be taken; empty when it can.
    QString refusal() const;
    // The number the text stands for, or the text itself when it is refused.
    QString shownState() const;

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace OrvQt
