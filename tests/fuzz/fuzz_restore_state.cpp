// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

// restoreState in both dialogs, on random bytes or on the dialog's own state with one field
// changed: the first byte picks the dialog and the kind of input, the rest is the state or
// the change. A state refused leaves the dialog exactly as it was; a state taken restores the
// same choice again from what saveState then writes. A state changed in one field is refused,
// or read with that field changed as the format says and nothing else: saveState then writes
// the dialog's state with that one change.

#include "fuzzsupport.h"

#include <orv/dialogs/attributesfilterdialog.h>
#include <orv/dialogs/featureattributesdialog.h>
#include <orv/items/kastattrlwi.h>

#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QComboBox>
#include <QDataStream>
#include <QIODevice>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <cstring>
#include <utility>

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
            attribute.name =
                QString::fromLatin1(names[type]) + (copy ? QStringLiteral("_2") : QString());
            attribute.group = copy ? QStringLiteral("H") : QStringLiteral("G");
            attribute.entityMask =
                copy ? unsigned(FeatureEntity | NetEntity) : unsigned(AllEntities);
            attribute.hasTextDefault = copy == 0;
            attribute.options =
                QStringList{QStringLiteral("Open"), QStringLiteral("Approved"), QString()};
            attribute.optionDefault = copy ? -1 : 1;
            attribute.minInt = -5;
            attribute.maxInt = 5;
            attribute.minFloat = -1.0;
            attribute.maxFloat = 1.0;
            attribute.floatUnits = copy ? 1 : -1;
            Kast::addAttribute(attribute);
        }
    }

    // names a catalogue of 8-bit texts holds: Latin-1 bytes, and a full field cut inside a
    // character; a state names them by their bytes
    Kast::AttributeSpec described;
    described.type = Text;
    described.name = QStringLiteral("latin");
    described.group = QStringLiteral("G");
    AttributeDefinition *latin = Kast::addAttribute(described);
    std::memset(latin->name, 0, sizeof latin->name);
    std::memcpy(latin->name,
                "gr\xF6\xDF"
                "e",
                5);
    described.type = Integer;
    described.name = QStringLiteral("cut");
    described.minInt = -5;
    described.maxInt = 5;
    AttributeDefinition *cut = Kast::addAttribute(described);
    std::memset(cut->name, 'c', sizeof cut->name);
    cut->name[sizeof cut->name - 1] = '\xC3';

    addHostileRecords(0);
}

// Every byte of a text of the state, a NUL too, as the dialogs decode it.
QString decoded(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8.constData(), utf8.size());
}

// The saved state as the format describes it, read and written here on its own terms.
struct StateRow
{
    // One struct serves both dialogs, so a field's meaning depends on the state's kind and the
    // row's type. `written` puts out only the fields that pair uses; the rest have no effect on
    // the bytes.
    QByteArray name;
    qint32 type = 0;
    bool present = false;
    quint8 flag = 0;   // feature Boolean value, feature Float's "held as double"
    QByteArray text;   // Text, Option label
    qint32 index = -1; // filter Option
    qint32 low = 0;    // filter Integer bounds, feature Integer
    qint32 high = 0;
    double lowFloat = 0.0; // filter Float bounds, feature Float
    double highFloat = 0.0;
};

// `kind` is 1 for the filter dialog and 2 for the feature dialog, and it decides how the payload
// of each row is laid out.
struct SavedState
{
    quint8 kind = 1;
    quint32 mask = 0;
    QByteArray group;
    QByteArray filterText;
    std::vector<StateRow> rows;
};

void prepare(QDataStream &stream)
{
    // Reader and writer share these settings. Without a fixed byte order and double width the same
    // values could give other bytes, and the tests compare states byte for byte.
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void writeText(QDataStream &out, const QByteArray &text)
{
    // A 32-bit length, then the bare bytes with no terminator: "abc" takes 7 bytes, an empty text
    // 4. QDataStream's own operator for QByteArray would mark a null array with a special length;
    // here null and empty are written alike.
    out << quint32(text.size());
    out.writeRawData(text.constData(), text.size());
}

QByteArray written(const SavedState &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    // The order here must match `readState` exactly, since no field carries a tag. These four
    // values take 4 + 2 + 1 + 4 = 11 bytes before the group.
    out << quint32(0x4F525653) << quint16(1) << state.kind << state.mask;
    writeText(out, state.group);
    writeText(out, state.filterText);
    out << quint32(state.rows.size());
    for (const StateRow &row : state.rows) {
        writeText(out, row.name);
        out << row.type << quint8(row.present ? 1 : 0);
        // A row without a choice ends after its presence byte: "note" without one takes 4 + 4 + 4
        // + 1 = 13 bytes.
        if (!row.present)
            continue;
        if (state.kind == 1) {
            switch (row.type) {
            case Text:
                writeText(out, row.text);
                break;
            case Option:
                out << row.index;
                writeText(out, row.text);
                break;
            case Integer:
                out << row.low << row.high;
                break;
            case Float:
                out << row.lowFloat << row.highFloat;
                break;
            // A filter on a Boolean lands here: its presence byte is the whole condition and no
            // payload follows.
            default:
                break;
            }
        } else {
            switch (row.type) {
            case Boolean:
                out << row.flag;
                break;
            case Text:
            case Option:
                writeText(out, row.text);
                break;
            case Integer:
                out << row.low;
                break;
            case Float:
                // The flag goes first and the number is written as a full double whatever the flag
                // says; the flag matters only to how the value is held after restoring.
                out << row.flag << row.lowFloat;
                break;
            default:
                break;
            }
        }
    }
    return bytes;
}

// Reads a state that saveState wrote; false when it is not one.
bool readState(const QByteArray &bytes, SavedState &state)
{
    QDataStream in(bytes);
    prepare(in);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    const auto readText = [&in](QByteArray &text) {
        quint32 size = 0;
        in >> size;
        // The length is checked before the resize, so a nonsense length cannot ask for a huge
        // buffer or overflow the conversion to int.
        if (in.status() != QDataStream::Ok || size > 1000000)
            return false;
        text.resize(int(size));
        return in.readRawData(text.data(), int(size)) == int(size);
    };
    in >> magic >> version >> state.kind >> state.mask;
    if (magic != 0x4F525653 || version != 1 || !readText(state.group)
        || !readText(state.filterText))
        return false;
    in >> count;
    // A count larger than the data is harmless to the loop: it ends at the first read that fails
    // instead of running to the count.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        StateRow row;
        quint8 present = 0;
        if (!readText(row.name))
            return false;
        in >> row.type >> present;
        // Only 1 counts as present; with any other value no payload is read and the next bytes are
        // taken as the following row.
        row.present = present == 1;
        if (row.present) {
            if (state.kind == 1) {
                switch (row.type) {
                case Text:
                    readText(row.text);
                    break;
                case Option:
                    in >> row.index;
                    readText(row.text);
                    break;
                case Integer:
                    in >> row.low >> row.high;
                    break;
                case Float:
                    in >> row.lowFloat >> row.highFloat;
                    break;
                default:
                    break;
                }
            } else {
                switch (row.type) {
                case Boolean:
                    in >> row.flag;
                    break;
                case Text:
                case Option:
                    readText(row.text);
                    break;
                case Integer:
                    in >> row.low;
                    break;
                case Float:
                    in >> row.flag >> row.lowFloat;
                    break;
                default:
                    break;
                }
            }
        }
        state.rows.push_back(row);
    }
    // Bytes left over after the last row also make the result false, so a layout that differs from
    // this one shows up here.
    return in.status() == QDataStream::Ok && in.atEnd();
}

// The catalogue's attribute of that name and type, or null.
const AttributeDefinition *attributeNamed(const QByteArray &name, qint32 type)
{
    // The cursor starts at 0 and is handed back on each call, which is how the walk moves through
    // the catalogue.
    int cursor = 0;
    AttributeDefinition *record = nullptr;
    while (kast__atr_next(0, 1, AllEntities, &cursor, &record) == 0 && record) {
        // The length is bounded by the name array's size, so a name that fills it without a
        // terminator is not read past its end.
        if (QByteArray(record->name, int(qstrnlen(record->name, sizeof record->name))) == name
            && record->type == type)
            return record;
    }
    return nullptr;
}

bool namedInCatalogue(const QByteArray &name)
{
    // `attributeNamed` matches the type as well as the name, so types are probed one by one,
    // including values outside Boolean to Float.
    for (qint32 type : {-1, 0, 1, 2, 3, 4, 5, INT_MAX}) {
        if (attributeNamed(name, type))
            return true;
    }
    return false;
}

// The option a stored choice stands for: its index where the label there is the same, else
// the first option of that label; -1 when there is none.
int optionOf(const AttributeDefinition &record, qint32 index, const QByteArray &label)
{
    const auto labelAt = [&record](int i) {
        return QByteArray(record.option.optionNames && record.option.optionNames[i]
                              ? record.option.optionNames[i]
                              : "");
    };
    // The null test comes first because `labelAt` turns a null label into an empty one; without it
    // an empty stored text would match an option that has no label.
    if (index >= 0 && index < record.option.optionCount && record.option.optionNames
        && record.option.optionNames[index] && labelAt(index) == label)
        return index;
    // Index 1 with the label "Open" fails above, since "Approved" stands there, and is found here
    // as 0. With duplicate labels the lowest index wins.
    for (int i = 0; i < record.option.optionCount; ++i) {
        if (record.option.optionNames && record.option.optionNames[i] && labelAt(i) == label)
            return i;
    }
    return -1;
}

// The row of the same attribute without a condition or value.
StateRow withoutChoice(const StateRow &row)
{
    StateRow bare;
    bare.name = row.name;
    bare.type = row.type;
    return bare;
}

// Reads an option row's choice as the dialog does: the label of the option found, or no choice.
void resolveOption(StateRow &row, const AttributeDefinition &record, bool filter)
{
    // A feature state stores no index, so -1 is passed to skip the index test and search by label
    // alone.
    const int found = optionOf(record, filter ? row.index : -1, row.text);
    if (found < 0) {
        // The row itself survives: the attribute stays chosen and loses only its option, so it
        // does not count as skipped.
        row = withoutChoice(row);
        return;
    }
    row.index = found;
    row.text = QByteArray(record.option.optionNames[found]);
}

QByteArray fuzzedBytes(FuzzedDataProvider &data, size_t most)
{
    const std::string bytes = data.ConsumeRandomLengthString(most);
    // The size is passed explicitly because the random bytes may contain zeros, which would
    // otherwise end the array early.
    return QByteArray(bytes.data(), int(bytes.size()));
}

constexpr int MustRefuse = -2;

// One dialog and the choice every input starts from.
template<typename Dialog>
struct Target
{
    // Created in `open` and not deleted here: one dialog serves every input of the process, so
    // each run must first put it back to `start`.
    Dialog *dialog = nullptr;
    QByteArray start;

    SavedState base; // `start` as read here

    // Every attribute of every type chosen once, each with a condition or value.
    void open(quint8 kind)
    {
        dialog = new Dialog(0);
        SavedState wanted;
        wanted.kind = kind;
        wanted.mask = kind == 1 ? quint32(AllEntities) : quint32(FeatureEntity);
        wanted.group = "All Groups";
        int cursor = 0;
        AttributeDefinition *record = nullptr;
        while (kast__atr_next(0, 1, AllEntities, &cursor, &record) == 0 && record) {
            StateRow row;
            row.name = QByteArray(record->name, int(qstrnlen(record->name, sizeof record->name)));
            // the hostile records hold no choice to change
            if (row.name.startsWith("hostile"))
                continue;
            row.type = record->type;
            row.present = true;
            switch (row.type) {
            case Boolean:
                row.flag = 1;
                break;
            case Text:
                // a value may hold a NUL; a condition's text may not
                row.text = kind == 1 ? QByteArray("abc") : QByteArray("a\0bc", 4);
                break;
            case Option:
                row.index = 1;
                row.text = "Approved";
                break;
            case Integer:
                row.low = -2;
                row.high = 3;
                break;
            case Float:
                row.lowFloat = -0.5;
                row.highFloat = 0.25;
                break;
            default:
                break;
            }
            wanted.rows.push_back(row);
        }
        int skipped = -1;
        FUZZ_CHECK(dialog->restoreState(written(wanted), &skipped) && skipped == 0);
        // every row comes back as it was written, under any name the catalogue holds
        start = dialog->saveState();
        FUZZ_CHECK(start == written(wanted));
        FUZZ_CHECK(readState(start, base) && base.rows.size() >= 8);
    }

    // Changes one field of the start state; `expected` receives the state the dialog must then
    // save, `expectedSkipped` the rows it must count as not restored (-1: not foreseen;
    // MustRefuse: the state is to be refused).
    QByteArray changeOneField(FuzzedDataProvider &data, SavedState &expected, int &expectedSkipped)
    {
        SavedState changed = base;
        expected = base;
        expectedSkipped = 0;
        const bool filter = base.kind == 1;
        const int field = data.ConsumeIntegralInRange<int>(0, 2 + int(base.rows.size()) * 4);
        if (field == 0) {
            auto *entities = dialog->template findChild<QComboBox *>(QStringLiteral("entityList"));
            const bool listed = data.ConsumeBool() && entities->count() > 0;
            changed.mask = listed
                ? entities->itemData(data.ConsumeIntegralInRange<int>(0, entities->count() - 1))
                      .toUInt()
                : data.ConsumeIntegral<quint32>();
            bool known = false;
            for (int i = 0; i < entities->count(); ++i)
                known = known || entities->itemData(i).toUInt() == changed.mask;
            expected.mask = known ? changed.mask : base.mask;
        } else if (field == 1) {
            auto *groups = dialog->template findChild<QComboBox *>(QStringLiteral("groupList"));
            changed.group = data.ConsumeBool() && groups->count() > 0
                ? groups->itemText(data.ConsumeIntegralInRange<int>(0, groups->count() - 1))
                      .toUtf8()
                : fuzzedBytes(data, 40);
            const bool listed =
                groups->findText(decoded(changed.group), Qt::MatchExactly | Qt::MatchCaseSensitive)
                >= 0;
            expected.group = listed ? decoded(changed.group).toUtf8() : base.group;
        } else if (field == 2) {
            changed.filterText = fuzzedBytes(data, 200);
            expected.filterText = decoded(changed.filterText).toUtf8();
        } else {
            const size_t r = size_t(field - 3) / 4;
            const int part = (field - 3) % 4;
            StateRow &row = changed.rows[r];
            StateRow &result = expected.rows[r];
            const AttributeDefinition *record = attributeNamed(row.name, row.type);
            FUZZ_CHECK(record);
            if (part == 0) {
                row.name = fuzzedBytes(data, 70);
                if (namedInCatalogue(row.name))
                    expectedSkipped = -1;
                else {
                    expectedSkipped = 1;
                    expected.rows.erase(expected.rows.begin() + long(r));
                }
            } else if (part == 1) {
                row.type = data.ConsumeIntegral<qint32>();
                if (row.type == base.rows[r].type)
                    return QByteArray(); // not a change
                // the payload stays that of the old type: the state is refused or the row skipped
                expectedSkipped = 1;
                expected.rows.erase(expected.rows.begin() + long(r));
            } else if (part == 2 || !row.present) {
                if (!row.present)
                    return QByteArray();
                row = withoutChoice(row);
                result = row;
            } else {
                switch (row.type) {
                case Boolean:
                    if (filter)
                        return QByteArray();
                    row.flag = data.ConsumeIntegralInRange<quint8>(0, 2);
                    result.flag = row.flag;
                    break;
                case Text:
                    row.text = fuzzedBytes(data, 220);
                    result.text = filter ? row.text : decoded(row.text).toUtf8();
                    break;
                case Option:
                    if (filter && data.ConsumeBool())
                        row.index = data.ConsumeIntegralInRange<qint32>(-2, 4);
                    else
                        row.text = data.ConsumeBool() ? QByteArray("Open") : fuzzedBytes(data, 12);
                    result = row;
                    resolveOption(result, *record, filter);
                    break;
                case Integer:
                    (data.ConsumeBool() ? row.low : row.high) = data.ConsumeIntegral<qint32>();
                    if (!filter)
                        row.high = 0;
                    result = row;
                    // bounds in reverse order are stored the right way round
                    if (filter && result.low > result.high)
                        std::swap(result.low, result.high);
                    break;
                case Float:
                    if (!filter && data.ConsumeBool()) {
                        row.flag = data.ConsumeIntegralInRange<quint8>(0, 2);
                    } else {
                        (data.ConsumeBool() || !filter ? row.lowFloat : row.highFloat) =
                            fuzzedDouble(data);
                    }
                    result = row;
                    if (filter) {
                        // a bound that is no number is the attribute's own; then the two in
                        // order
                        if (std::isnan(result.lowFloat))
                            result.lowFloat = record->floating.minFloat;
                        if (std::isnan(result.highFloat))
                            result.highFloat = record->floating.maxFloat;
                        if (result.lowFloat > result.highFloat)
                            std::swap(result.lowFloat, result.highFloat);
                    } else if (row.flag == 0) {
                        // held as float: only a float widened is read
                        const double widened = double(float(row.lowFloat));
                        if (std::memcmp(&widened, &row.lowFloat, sizeof widened) != 0)
                            expectedSkipped = MustRefuse;
                    }
                    break;
                default:
                    return QByteArray();
                }
            }
        }
        return written(changed);
    }

    void runChanged(FuzzedDataProvider &data)
    {
        int skipped = -1;
        FUZZ_CHECK(dialog->restoreState(start, &skipped) && skipped == 0);
        SavedState expected;
        int expectedSkipped = 0;
        const QByteArray state = changeOneField(data, expected, expectedSkipped);
        if (state.isEmpty())
            return;
        if (!dialog->restoreState(state, &skipped)) {
            FUZZ_CHECK(dialog->saveState() == start);
            return;
        }
        FUZZ_CHECK(expectedSkipped != MustRefuse);
        if (expectedSkipped < 0)
            return;
        FUZZ_CHECK(skipped == expectedSkipped);
        if (dialog->saveState() != written(expected)) {
            SavedState saved;
            readState(dialog->saveState(), saved);
            std::fprintf(stderr, "restored %d rows, expected %d\n", int(saved.rows.size()),
                         int(expected.rows.size()));
            FUZZ_CHECK(dialog->saveState() == written(expected));
        }
    }

    void run(const QByteArray &state)
    {
        int skipped = -1;
        FUZZ_CHECK(dialog->restoreState(start, &skipped) && skipped == 0);
        FUZZ_CHECK(dialog->saveState() == start);
        // The table's row count is kept apart from the saved state, so a refusal that left stray
        // rows in the view is noticed as well.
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
        // What the dialog itself saved must restore completely: here even one skipped row is an
        // error, though the random state before it may have had some.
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
    // Built once per process, in an order that matters: widgets need the application, and `open`
    // walks the catalogue to choose its rows. Running this for each input would add the attributes
    // again.
    static Targets instance = [] {
        ensureApplication();
        buildCatalogue();
        Targets opened;
        opened.filter.open(1);
        opened.feature.open(2);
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
    // Bit 1 selects a changed field over raw bytes, bit 0 the feature dialog over the filter: 0 is
    // a raw filter state, 3 a changed feature state. Higher bits are ignored, so 6 acts as 2.
    if (bytes[0] & 2) {
        FuzzedDataProvider data(bytes + 1, size - 1);
        if (bytes[0] & 1)
            all.feature.runChanged(data);
        else
            all.filter.runChanged(data);
    } else if (bytes[0] & 1) {
        all.feature.run(state);
    } else {
        all.filter.run(state);
    }
    (void)all.filter.dialog->getFiltersAsStringList();
    return 0;
}
