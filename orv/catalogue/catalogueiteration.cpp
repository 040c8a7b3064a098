// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "catalogueiteration.h"

#include <orv/catalogue/hostfunctions.h>

namespace OrvQt {

CatalogueIteration::Step CatalogueIteration::next(int entityDID)
{
    AttributeDefinition *record = nullptr;
    if (kast__atr_next(entityDID, 1, m_mask, &m_cursor, &record) != 0) {
        // the out pointer is not looked at after a failure
        m_record = nullptr;
        return Failed;
    }
    m_record = record;
    return record ? NextRecord : Complete;
}

} // namespace OrvQt
