// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// Why the last edit of a row was refused as the focus left its editor: held on the row's value
// cell, its tool tip and so its accessible description, until the row is edited again.
// Internal to the library.

#include <QTableWidgetItem>

namespace OrvQt {

// The role of the held reason, stored with the cell's QTableWidgetItem data; a copy of the row
// does not take it.
inline constexpr int HeldRefusalRole = Qt::UserRole + 0x4F52;

inline void holdRefusal(QTableWidgetItem &cell, const QString &reason)
{
    cell.setData(HeldRefusalRole, reason);
}

inline void forgetRefusal(QTableWidgetItem &cell)
{
    // a cell that holds none hears nothing, and its model tells no one
    if (cell.QTableWidgetItem::data(HeldRefusalRole).isValid())
        cell.setData(HeldRefusalRole, QVariant());
}

// The cell's tool tip `toolTip`, with the reason it holds as its first line.
inline QVariant withHeldRefusal(const QTableWidgetItem &cell, const QVariant &toolTip)
{
    const QString reason = cell.QTableWidgetItem::data(HeldRefusalRole).toString();
    if (reason.isEmpty())
        return toolTip;
    const QString own = toolTip.toString();
    return own.isEmpty() ? reason : reason + QLatin1Char('\n') + own;
}

} // namespace OrvQt
