// The catalogue's JSON loader on random files: a refused file adds nothing and names its
// fault; an accepted one adds records that every row reads without harm.

#include "fuzzsupport.h"

#include <orv/items/attrfilterlwi.h>
#include <orv/items/featureattrlwi.h>

#include <host/kast.h>
#include <host/pim_lowlevel.h>

#include <memory>

using namespace OrvQt;
using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    kast__cat_clear();
    const QByteArray json(reinterpret_cast<const char *>(bytes), int(size));
    QString error;
    const bool loaded = Kast::loadJsonData(json, QStringLiteral("fuzz.json"), &error);
    if (!loaded) {
        FUZZ_CHECK(kast__cat_count() == 0);
        FUZZ_CHECK(error.startsWith(QLatin1String("fuzz.json: ")));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());

    int cursor = 0;
    AttributeDefinition *record = nullptr;
    int records = 0;
    while (kast__atr_next(0, 1, AllEntities, &cursor, &record) == 0 && record) {
        ++records;
        // the loader's own promises: known types, terminated fields, ranges in order
        FUZZ_CHECK(record->type >= Boolean && record->type <= Float);
        FUZZ_CHECK(std::memchr(record->name, '\0', sizeof record->name));
        FUZZ_CHECK(std::memchr(record->prompt, '\0', sizeof record->prompt));
        FUZZ_CHECK(std::memchr(record->group, '\0', sizeof record->group));
        if (record->type == Integer)
            FUZZ_CHECK(record->integer.minInt <= record->integer.maxInt);
        if (record->type == Float)
            FUZZ_CHECK(!(record->floating.minFloat > record->floating.maxFloat));

        const QVariant attribute = QVariant::fromValue<void *>(record);
        FeatureAttrLWI feature;
        AttrFilterLWI filter;
        for (KastAttrLWI *item : {static_cast<KastAttrLWI *>(&feature), static_cast<KastAttrLWI *>(&filter)}) {
            item->setKastAttribute(attribute);
            item->setDisplayValue(true);
            for (int role : allRoles())
                (void)item->data(role);
            (void)item->toString();
            (void)item->valueAsString();
        }
    }
    FUZZ_CHECK(records == kast__cat_count());
    kast__cat_clear();
    return 0;
}
