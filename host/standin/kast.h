// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The stand-in catalogue's own side, for the demo host and the tests: records added from code
// or read from a JSON document, the catalogue emptied, and an iteration made to fail.

#include <host/kast.h>

extern "C" {

// Copies the fixed part of `record` into the catalogue and answers the catalogue's copy; the
// texts and arrays its pointers name stay the caller's.
KAST_EXPORT OrvQt::AttributeDefinition *kast__cat_add(const OrvQt::AttributeDefinition *record);
KAST_EXPORT int kast__cat_count(void);
KAST_EXPORT void kast__cat_clear(void);
// The next iteration (a call with cursor 0) fails after handing out `records` records.
KAST_EXPORT void kast__cat_fail_next_iteration(int records);

} // extern "C"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Kast {

// One attribute as the host describes it; the catalogue keeps copies of all its texts.
struct AttributeSpec
{
    OrvQt::AttributeType type = OrvQt::Boolean;
    QString name;
    QString prompt;
    QString group;
    unsigned int entityMask = OrvQt::AllEntities;
    bool boolDefault = false;
    bool hasTextDefault = true;
    QString textDefault;
    QStringList textChoices;
    int offerTextChoices = 0;
    QStringList options;
    int optionDefault = -1;
    int intDefault = 0;
    int minInt = 0;
    int maxInt = 0;
    float floatDefault = 0.0f;
    double minFloat = 0.0;
    double maxFloat = 0.0;
    int floatUnits = -1;
};

// Adds the attribute with catalogue-owned texts, each cut to its field, and answers its record.
KAST_EXPORT OrvQt::AttributeDefinition *addAttribute(const AttributeSpec &described);

// Reads the attribute objects of a JSON document ({"attributes": [...]}, described in
// kastjson.cpp) and adds them all; on a fault adds none and sets *error to a message naming
// the file, the attribute's index and the field. loadJson reads regular files of at most
// MaxFileBytes only.
const qint64 MaxFileBytes = 256 * 1024 * 1024;
KAST_EXPORT bool loadJson(const QString &fileName, QString *error);
KAST_EXPORT bool loadJsonData(const QByteArray &json, const QString &sourceName, QString *error);

} // namespace Kast
