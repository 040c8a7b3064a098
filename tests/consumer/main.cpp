// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// A minimal host: fills the catalogue, opens the filter dialog on it and reads its filters.
#include <orv/orv_qt.h>
#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QApplication>
#include <QTableWidget>

#include <cstring>

// The version header is installed with the others, and its macros compare in the preprocessor.
#if !defined(ORVQT_VERSION) || ORVQT_VERSION < ORVQT_VERSION_CHECK(1, 0, 0)
#  error "orv/orvqt_version.h is missing or older than 1.0.0"
#endif
static_assert(ORVQT_VERSION
                  == ORVQT_VERSION_CHECK(ORVQT_VERSION_MAJOR, ORVQT_VERSION_MINOR,
                                         ORVQT_VERSION_PATCH),
              "ORVQT_VERSION is 0xMMNNPP");

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef EXPECTED_VERSION
    // the version the build system found, CMake's package or pkg-config's file
    if (std::strcmp(ORVQT_VERSION_STRING, EXPECTED_VERSION) != 0)
        return 3;
#endif

    Kast::AttributeSpec described;
    described.type = OrvQt::Integer;
    described.name = QStringLiteral("drill_count");
    described.group = QStringLiteral("Drill");
    described.minInt = 0;
    described.maxInt = 100;
    Kast::addAttribute(described);

    int rows = 0;
    {
        OrvQt::AttributesFilterDialog dialog(0);
        rows = HostGui::topTable(&dialog)->rowCount();
        if (!dialog.getFiltersAsStringList().isEmpty())
            return 2;
    }
    kast__cat_clear();
    return rows == 1 && pim__mem_live_blocks() == 0 ? 0 : 1;
}
