// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "optionbox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace OrvQt {

OptionBox::OptionBox(QWidget *parent) : QComboBox(parent)
{
}

OptionBox::~OptionBox() = default;

void OptionBox::paintEvent(QPaintEvent *event)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // the label of the style draws no text for an empty entry: the text is drawn here
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        painter.setPen(option.palette.placeholderText().color());
        painter.drawText(
            field.adjusted(1, 0, -1, 0),
            int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)),
            placeholderText());
        return;
    }
#endif
    QComboBox::paintEvent(event);
}

} // namespace OrvQt
