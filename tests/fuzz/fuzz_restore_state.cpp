// restoreState on random bytes, in both dialogs: the first byte picks the dialog, the rest is
// the state. A state refused leaves the dialog exactly as it was; a state taken restores the
// same choice again from what saveState then writes.

#include "fuzzsupport.h"

#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
#include <orv/items/kastattrlwi.h>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QPushButton>
#include <QTableWidget>


using namespace OrvQt;
using namespace FuzzSupport;

namespace {

// Every type, twice over in two groups and entities, and the hostile records.
void buildCatalogue()
{
    const char *const names[] = {"flag", "note", "status", "count", "width"};
    for (int copy = 0; copy < 2; ++copy) {
        for (int type = Boolean; type <= Float; ++type) {
            Kast::AttributeSpec attribute;
            attribute.type = AttributeType(type);
            attribute.name = QString::fromLatin1(names[type]) + (copy ? QStringLiteral("_2") : QString());
            attribute.group = copy ? QStringLiteral("H") : QStringLiteral("G");
            attribute.entityMask = copy ? unsigned(FeatureEntity | NetEntity) : unsigned(AllEntities);
            attribute.hasTextDefault = copy == 0;
            attribute.options = QStringList{QStringLiteral("Open"), QStringLiteral("Approved"), QString()};
            attribute.optionDefault = copy ? -1 : 1;
            attribute.minInt = -5;
            attribute.maxInt = 5;
            attribute.minFloat = -1.0;
            attribute.maxFloat = 1.0;
            attribute.floatUnits = copy ? 1 : -1;
            Kast::addAttribute(attribute);
        }
    }

    addHostileRecords(0);
}

// One dialog and the choice every input starts from.
template <typename Dialog>
struct Target
{
    Dialog *dialog = nullptr;
    QByteArray start;

    void open()
    {
        dialog = new Dialog(0);
        auto *top = HostGui::topTable(dialog);
        auto *add = dialog->template findChild<QPushButton *>(QStringLiteral("addButton"));
        FUZZ_CHECK(top && add);
        for (int row = 0; row < top->rowCount(); row += 3) {
            top->clearSelection();
            top->selectRow(row);
            add->click();
        }
        start = dialog->saveState();
    }

    void run(const QByteArray &state)
    {
        int skipped = -1;
        FUZZ_CHECK(dialog->restoreState(start, &skipped) && skipped == 0);
        FUZZ_CHECK(dialog->saveState() == start);
        const int chosenBefore = HostGui::chosenTable(dialog)->rowCount();

        if (!dialog->restoreState(state, &skipped)) {
            FUZZ_CHECK(skipped == 0);
            FUZZ_CHECK(HostGui::chosenTable(dialog)->rowCount() == chosenBefore);
            FUZZ_CHECK(dialog->saveState() == start);
            return;
        }
        FUZZ_CHECK(skipped >= 0);
        for (QTableWidgetItem *item : dialog->getChosenList()) {
            for (int role : allRoles())
                (void)item->data(role);
        }
        // what was taken is a choice like any other: saved and restored, it stays the same
        const QByteArray again = dialog->saveState();
        FUZZ_CHECK(dialog->restoreState(again, &skipped) && skipped == 0);
        FUZZ_CHECK(dialog->saveState() == again);
    }
};

struct Targets
{
    Target<AttributesFilterDialog> filter;
    Target<FeatureAttributesDialog> feature;
};

Targets &targets()
{
    static Targets instance = [] {
        ensureApplication();
        buildCatalogue();
        Targets opened;
        opened.filter.open();
        opened.feature.open();
        return opened;
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    Targets &all = targets();
    if (size == 0)
        return 0;
    const QByteArray state(reinterpret_cast<const char *>(bytes) + 1, int(size - 1));
    if (bytes[0] & 1)
        all.feature.run(state);
    else
        all.filter.run(state);
    (void)all.filter.dialog->getFiltersAsStringList();
    return 0;
}
