// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

/*!
    \file orv_qt.h
    \brief Everything a host needs: both dialogs, the three row items, the item-data roles, the
    catalogue record's types and the version macros.
*/

/*!
    \namespace OrvQt
    \brief The library: the attribute dialogs, their row items, delegate and range editors, and
    the catalogue record they read.

    A host constructs OrvQt::AttributesFilterDialog or OrvQt::FeatureAttributesDialog on an
    entity, runs it, and reads the result: filter strings (see \ref formats) or the chosen
    OrvQt::FeatureAttrLWI rows with their values.
*/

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
