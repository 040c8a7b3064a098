// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// A generated catalogue of a board-design host: realistic names ("pad_drill_diameter_0042",
// up to 64 characters), prompts ("Pad drill diameter 42"), 30 groups, every type, entity
// masks of which most include features. The same count always gives the same catalogue.

#include <QStringList>

namespace BenchCatalogue {

// Replaces the catalogue's attributes by `count` generated ones; with nonAscii their names and
// prompts have accented vowels.
void fill(int count, bool nonAscii = false);
// The names of the attributes fill(count, nonAscii) makes, in catalogue order.
QStringList names(int count, bool nonAscii = false);
// A group name of the catalogue other than the first.
QString someGroup();

} // namespace BenchCatalogue
