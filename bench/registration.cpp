// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "registration.h"

#include <QtGlobal>

namespace OrvBench {

namespace {

// The one list behind keep() and registeredCases(), built on first use so registering needs no
// set-up call.
std::vector<CaseInfo> &cases()
{
    static std::vector<CaseInfo> list;
    return list;
}

} // namespace

const std::vector<CaseInfo> &registeredCases()
{
    return cases();
}

std::string caseKey(const std::string &group, const std::string &name, int size)
{
    return group + "/" + name + "/" + std::to_string(size);
}

int iterationsFor(int size, int atThousand)
{
    // The larger sizes take a share with a floor: 10 at a thousand rows gives 5 at 10,000 and 3,
    // not 2, at 100,000.
    if (size >= 100000)
        return qMax(3, atThousand / 5);
    if (size >= 10000)
        return qMax(5, atThousand / 2);
    return atThousand;
}

void Detail::keep(const CaseInfo &info)
{
    cases().push_back(info);
}

} // namespace OrvBench
