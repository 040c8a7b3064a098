#include "intspinbox.h"

#include "numberbox_p.h"

#include <orv/catalogue/hostservices.h>

#include <QLineEdit>
#include <QLocale>

namespace OrvQt {

IntSpinBox::IntSpinBox(QWidget *parent) : QSpinBox(parent)
{
    // numbers read as the cells write them
    setLocale(QLocale::c());
    forgetRefusalOnEdit(this, lineEdit());
}

IntSpinBox::~IntSpinBox() = default;

QValidator::State IntSpinBox::validate(QString &text, int &pos) const
{
    const int minus = text.indexOf(MinusSign);
    if (minus >= 0 && text.left(minus).trimmed() == prefix().trimmed())
        text[minus] = QLatin1Char('-');
    return QSpinBox::validate(text, pos);
}

int IntSpinBox::valueFromText(const QString &text) const
{
    QString plain = text;
    plain.replace(MinusSign, QLatin1Char('-'));
    return QSpinBox::valueFromText(plain);
}

QString IntSpinBox::refusal() const
{
    QString text = lineEdit()->text();
    int pos = 0;
    if (validate(text, pos) == QValidator::Acceptable)
        return QString();
    bool ok = false;
    const qlonglong number = typedText(text, suffix()).toLongLong(&ok);
    if (ok && number > maximum())
        return messageText(AboveMaximumKey).arg(maximum());
    if (ok && number < minimum())
        return messageText(BelowMinimumKey).arg(minimum());
    return messageText(NotANumberKey);
}

QString IntSpinBox::shownState() const
{
    if (!refusal().isEmpty())
        return QLatin1String("refused ") + lineEdit()->text();
    return QString::number(valueFromText(cleanText()));
}

void IntSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (!keepRefusedText(this, lineEdit(), event))
        QSpinBox::focusOutEvent(event);
    else
        QWidget::focusOutEvent(event);
}

} // namespace OrvQt
