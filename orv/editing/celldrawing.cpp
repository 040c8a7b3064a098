#include "celldrawing_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>
#include <orv/items/kastattrlwi.h>

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace OrvQt {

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
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    const QColor colour = option.palette.color(group, role);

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
