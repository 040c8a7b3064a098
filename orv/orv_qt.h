#pragma once

// Everything a host needs: both dialogs, the three row items, the item-data roles and the
// catalogue record's types.

#include <orv/orv_global.h>
#include <orv/orvqt_version.h>
#include <orv/catalogue/attributedefinition.h>
#include <orv/items/kastattrlwi.h>
#include <orv/items/filtercondition.h>
#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>
#include <orv/editing/minmaxeditor.h>
#include <orv/editing/attritemdelegate.h>
#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
