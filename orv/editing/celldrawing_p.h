// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the delegate draws in an attribute cell beyond the row's own answers: the units word
// of its numbers, and the current cell's focus frame. Internal to the library.

#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
class QStyleOptionViewItem;
QT_END_NAMESPACE

namespace OrvQt {

class KastAttrLWI;
struct AttributeDefinition;

// The condition or value text `shown` of an attribute row as its cell draws it: with one blank
// and the units word where the row gives Float numbers without one (a range, which is in the
// attribute's own units as its editor is, or a value shown in the attribute's own units);
// `shown` itself otherwise, and empty stays empty.
QString withUnitsWord(const QString &shown, const KastAttrLWI &item,
                      const AttributeDefinition &record);

// The width of the current cell's focus frame, in device-independent pixels.
constexpr int FocusFrameWidth = 2;

// Draws the focus frame of the cell that `option` describes, just inside its edge, in the
// colour its text is drawn in, which reads against the row's fill in every palette, or in
// black or white where that stands out from the fill by less than 3:1.
void drawFocusFrame(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace OrvQt
