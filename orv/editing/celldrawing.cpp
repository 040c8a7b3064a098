// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "celldrawing_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/kastattrlwi.h>

#include <QColor>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

namespace OrvQt {

namespace {

// The least contrast at which a focus frame shows against the row it lies on.
constexpr qreal FrameContrast = 3.0;

// Contrast of two colours as readability guidelines measure it, from 1 (none) to 21.
qreal contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto channel = [](qreal c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
            + 0.0722 * channel(color.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

QString withUnitsWord(const QString &shown, const KastAttrLWI &item,
                      const AttributeDefinition &record)
{
    const int units = record.floating.floatUnits;
    if (shown.isEmpty() || record.type != Float || units == -1)
        return shown;
    // a value shown in display units carries their word already
    if (item.itemType() == KastAttrLWI::FeatureItem && item.displayUnits() != -1)
        return shown;
    const QString word = unitsWord(units, units);
    return word.isEmpty() ? shown : shown + QLatin1Char(' ') + word;
}

void drawFocusFrame(QPainter *painter, const QStyleOptionViewItem &option)
{
    // the colour group and role the style's item-view element draws the text in
    QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    QColor colour =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // a palette whose text barely reads on the row gets black or white, whichever shows more
    const QColor fill = option.backgroundBrush.style() != Qt::NoBrush && !selected
        ? option.backgroundBrush.color()
        : option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    if (contrastRatio(colour, fill) < FrameContrast)
        colour = contrastRatio(Qt::black, fill) >= contrastRatio(Qt::white, fill)
            ? QColor(Qt::black)
            : QColor(Qt::white);

    const QRect cell = option.rect;
    const int width = qMin(FocusFrameWidth, qMin(cell.width(), cell.height()) / 2);
    if (width <= 0)
        return;
    const int inner = cell.height() - 2 * width;
    painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), width), colour);
    painter->fillRect(QRect(cell.left(), cell.bottom() - width + 1, cell.width(), width), colour);
    painter->fillRect(QRect(cell.left(), cell.top() + width, width, inner), colour);
    painter->fillRect(QRect(cell.right() - width + 1, cell.top() + width, width, inner), colour);
}

} // namespace OrvQt
