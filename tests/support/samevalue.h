#pragma once

// What the tests and the fuzz harnesses call the same value.

#include <QMetaType>
#include <QVariant>

#include <cstring>

namespace TestSupport {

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
