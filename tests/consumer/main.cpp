// A minimal host: fills the catalogue, opens the filter dialog on it and reads its filters.
#include <orv/orv_qt.h>
#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QApplication>
#include <QTableWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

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
