// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/catalogue/attributedefinition.h>
#include <orv/orv_global.h>

namespace OrvQt {

// Walks the catalogue's records as kast__atr_next hands them out: the cursor starts at 0
// and is only ever touched by the catalogue; a non-zero result ends the walk as a failure.
class ORVQT_AUTOTEST_EXPORT CatalogueIteration
{
public:
    enum Step {
        NextRecord,
        Complete,
        Failed
    };

    explicit CatalogueIteration(unsigned int mask) : m_mask(mask) { }

    // Asks the catalogue for the next record of `entityDID`; the record is valid on NextRecord.
    Step next(int entityDID);
    const AttributeDefinition *record() const { return m_record; }

private:
    unsigned int m_mask;
    int m_cursor = 0;
    AttributeDefinition *m_record = nullptr;
};

} // namespace OrvQt
