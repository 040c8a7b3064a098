// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the tests and the fuzz harnesses call the same value.

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstring>

namespace TestSupport {

// No value as a row holds it: a null text on Qt 5, an invalid QVariant on Qt 6; null on both.
inline QVariant noValue()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QVariant();
#else
    return QVariant(QString());
#endif
}

// Exact sameness of two stored values: kind, and for numbers every bit (NaN equals NaN).
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.userType() != b.userType())
        return false;
    if (a.userType() == QMetaType::Float)
        return std::memcmp(a.constData(), b.constData(), sizeof(float)) == 0;
    if (a.userType() == QMetaType::Double)
        return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    return a == b;
}

} // namespace TestSupport
