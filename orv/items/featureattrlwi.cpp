// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "featureattrlwi.h"

#include "heldrefusal_p.h"

#include <orv/catalogue/attributedefinition.h>
#include <orv/catalogue/hostservices.h>

#include <orv/catalogue/hostfunctions.h>

#include <QAbstractItemDelegate>
#include <QStringList>
#include <QTableWidget>

#include <cmath>
#include <utility>

namespace OrvQt {

// A feature row adds no member to KastAttrLWI, whose layout is part of the ABI
static_assert(sizeof(FeatureAttrLWI) == sizeof(KastAttrLWI), "a row's layout is part of the ABI");

namespace {

// Whether a value holds a null text: no value on either Qt.
bool isNullText(const QVariant &value)
{
    return value.userType() == QMetaType::QString && value.toString().isNull();
}

// No value as Qt 5 has it: a QVariant that answers isNull(). Qt 6's QVariant is no longer null
// when the QString it holds is, so there no value is an invalid QVariant; Qt 5 keeps its null
// text.
QVariant withoutNullText(QVariant value)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (isNullText(value))
        return QVariant();
#endif
    return value;
}

// Whether the row's value cell shows its value: column 1, always or while selected.
bool showsValue(const FeatureAttrLWI &row)
{
    return row.column() == 1 && !FeatureAttrLWI::hasNoValue(row.attrValue())
        && (row.displayValue() || row.isSelected());
}

// Whether the library's delegate edits the value cells of `table`.
bool editedByLibrary(const QTableWidget &table)
{
    const QAbstractItemDelegate *delegate = table.itemDelegateForColumn(1);
    if (!delegate)
        delegate = table.itemDelegate();
    return delegate && delegate->inherits("OrvQt::AttrItemDelegate");
}

// A Boolean value shows as a check box in the value cell, where and when a value would show,
// in a table whose values the library's delegate edits, read-only or not. The list to choose
// from is another's: there a click and Space select and mark rows, which Qt's delegate would
// take for toggling the box instead. A row without a value shows its box as "no value", so
// that the first click or Space sets one.
bool showsCheckBox(const FeatureAttrLWI &row, const AttributeDefinition &record)
{
    if (record.type != Boolean || row.column() != 1 || !(row.displayValue() || row.isSelected()))
        return false;
    const QTableWidget *table = row.tableWidget();
    return table && editedByLibrary(*table);
}

// A Float value as text, with 3 decimals or as many more as it needs to read back as the same
// 32-bit float, in the units shown with one blank and their word; an attribute without units,
// or shown in its own, as a bare number. `readsBack`: the text must read back as the value.
QString floatValueText(const QVariant &value, const AttributeDefinition &record, int shownUnits,
                       bool readsBack)
{
    // an attribute without units is written as a bare number, which is how
    // setValueFromString reads it back
    const int attrUnits = record.floating.floatUnits;
    if (shownUnits == -1 || attrUnits == -1)
        return floatText(value.toDouble());
    const auto stored = float(value.toDouble());
    const QString number = floatText(inDisplayUnits(stored, attrUnits, shownUnits));
    if (readsBack) {
        // The units library converts 32-bit floats, so a few values have no text in the
        // display units that converts back to them; those are written in the attribute's own
        // units, which read back exactly, rather than as a neighbouring value.
        auto readBack = float(number.toDouble());
        pim__norb_units_convert_2(&readBack, shownUnits, attrUnits);
        if (readBack != stored && std::isfinite(stored))
            return floatText(stored) + QLatin1Char(' ') + unitsWord(attrUnits, attrUnits);
    }
    return number + QLatin1Char(' ') + unitsWord(attrUnits, shownUnits);
}

} // namespace

bool FeatureAttrLWI::hasNoValue(const QVariant &value)
{
    return value.isNull() || isNullText(value);
}

FeatureAttrLWI::FeatureAttrLWI() : KastAttrLWI(FeatureItem)
{
    setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

bool FeatureAttrLWI::defaultValue(const AttributeDefinition &record, QVariant *value)
{
    QVariant result;
    switch (record.type) {
    case Boolean:
        result = QVariant(record.boolean.boolDefault != 0);
        break;
    case Text:
        // a missing default text is a null value
        result = QVariant(record.text.textDefault ? QString::fromUtf8(record.text.textDefault)
                                                  : QString());
        break;
    case Option:
        if (!hasOption(record, record.option.optionDefault))
            return false;
        result = QVariant(optionLabel(record, record.option.optionDefault));
        break;
    case Integer:
        result = QVariant(int(record.integer.intDefault));
        break;
    case Float:
        result = QVariant(record.floating.floatDefault);
        break;
    default:
        return false;
    }
    if (value)
        *value = withoutNullText(std::move(result));
    return true;
}

QTableWidgetItem *FeatureAttrLWI::clone() const
{
    // every copy in the tables shows its value; the copied value would replace the default at
    // once, so none is computed
    auto *item = new FeatureAttrLWI;
    item->setDisplayValue(true);
    item->KastAttrLWI::setKastAttribute(kastAttribute());
    item->KastAttrLWI::setAttrValue(attrValue());
    item->setDisplayPrompt(displayPrompt());
    item->setDisplayUnits(displayUnits());
    return item;
}

void FeatureAttrLWI::setKastAttribute(QVariant attribute)
{
    KastAttrLWI::setKastAttribute(std::move(attribute));
    const AttributeDefinition *definition = record();
    if (!definition)
        return;
    QVariant value;
    if (defaultValue(*definition, &value))
        KastAttrLWI::setAttrValue(value);
}

void FeatureAttrLWI::setData(int role, const QVariant &value)
{
    const AttributeDefinition *definition = record();
    if (role != Qt::CheckStateRole || !definition || !showsCheckBox(*this, *definition)) {
        QTableWidgetItem::setData(role, value);
        return;
    }
    // the check box is the value: a click or Space sets it
    KastAttrLWI::setAttrValue(QVariant(value.toInt() == Qt::Checked));
    // the value is no data of the cell's own; its view and the table's itemChanged hear of it
    if (QTableWidget *table = tableWidget()) {
        QAbstractItemModel *model = table->model();
        const QModelIndex cell = model->index(row(), column());
        emit model->dataChanged(cell, cell, {Qt::CheckStateRole});
    }
}

void FeatureAttrLWI::setAttrValue(QVariant value)
{
    KastAttrLWI::setAttrValue(withoutNullText(std::move(value)));
}

QString FeatureAttrLWI::toString() const
{
    const AttributeDefinition *definition = record();
    if (!definition)
        return data(Qt::DisplayRole).toString();
    return cellText(*definition);
}

QString FeatureAttrLWI::cellText(const AttributeDefinition &record) const
{
    if (column() != 1)
        return label(record);
    if (showsValue(*this))
        return valueAsString();
    return emptyText();
}

QVariant FeatureAttrLWI::data(int role) const
{
    const AttributeDefinition *definition = record();
    if (!definition)
        return QTableWidgetItem::data(role);

    const QVariant common = recordData(*definition, role);
    if (common.isValid())
        return common;

    switch (role) {
    case AttrValueRole: {
        const QVariant value = attrValue();
        return hasNoValue(value) ? QTableWidgetItem::data(role) : value;
    }
    case Qt::DisplayRole:
        // a Float value shows in the display units the user chose, also where that text would
        // not read back as the value: only the texts a host reads back fall back to the
        // attribute's own units
        if (definition->type == Float && showsValue(*this))
            return floatValueText(attrValue(), *definition, displayUnits(), false);
        // a long text would be laid out whole at every repaint
        return shownText(cellText(*definition));
    case Qt::ToolTipRole:
        return withHeldRefusal(*this, toolTip(*definition));
    case Qt::CheckStateRole:
        if (showsCheckBox(*this, *definition)) {
            if (hasNoValue(attrValue()))
                return int(Qt::PartiallyChecked);
            return int(attrValue().toBool() ? Qt::Checked : Qt::Unchecked);
        }
        return QTableWidgetItem::data(role);
    case Qt::AccessibleTextRole:
        // a screen reader names the check box after the attribute, as the Name column shows it
        if (showsCheckBox(*this, *definition))
            return label(*definition);
        return QTableWidgetItem::data(role);
    default:
        return QTableWidgetItem::data(role);
    }
}

QString FeatureAttrLWI::toolTip(const AttributeDefinition &record) const
{
    QStringList lines;
    lines
        << messageText("@$@#orv_qt@$@#GENERAL@$@#1739@$@#internal name: %1").arg(recordName(record))
        << messageText("@$@#orv_qt@$@#GENERAL@$@#1740@$@#display name : %1")
               .arg(recordPrompt(record))
        << messageText("@$@#orv_qt@$@#GENERAL@$@#1741@$@#group        : %1")
               .arg(recordGroup(record));

    switch (record.type) {
    case Boolean:
        lines << messageText("@$@#orv_qt@$@#GENERAL@$@#1744@$@#type         : boolean");
        break;
    case Text: {
        const char *text = record.text.textDefault;
        lines << messageText("@$@#orv_qt@$@#GENERAL@$@#1747@$@#type         : text")
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1748@$@#default val. : %1")
                     .arg(text ? shownText(QString::fromUtf8(text))
                               : messageText("@$@#orv_qt@$@#GENERAL@$@#1748@$@#N/A"));
        break;
    }
    case Option: {
        const int index = record.option.optionDefault;
        lines << messageText("@$@#orv_qt@$@#GENERAL@$@#1751@$@#type         : option")
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1752@$@#default val. : %1")
                     .arg(hasOption(record, index)
                              ? shownText(optionLabel(record, index))
                              : messageText("@$@#orv_qt@$@#GENERAL@$@#1752@$@#N/A"));
        break;
    }
    case Integer:
        lines << messageText("@$@#orv_qt@$@#GENERAL@$@#1755@$@#type         : integer")
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1756@$@#default val. : %1")
                     .arg(record.integer.intDefault)
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1757@$@#range        : [%1..%2]")
                     .arg(record.integer.minInt)
                     .arg(record.integer.maxInt);
        break;
    case Float: {
        // shown in display units, the range narrowed to single precision like the default
        const int attrUnits = record.floating.floatUnits;
        const int shownUnits = displayUnits();
        const double def = inDisplayUnits(record.floating.floatDefault, attrUnits, shownUnits);
        const double min = inDisplayUnits(float(record.floating.minFloat), attrUnits, shownUnits);
        const double max = inDisplayUnits(float(record.floating.maxFloat), attrUnits, shownUnits);
        lines << messageText("@$@#orv_qt@$@#GENERAL@$@#1760@$@#type         : float")
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1761@$@#default val. : %1")
                     .arg(def, 0, 'g', -1)
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1768@$@#range        : [%1..%2]")
                     .arg(min, 0, 'g', -1)
                     .arg(max, 0, 'g', -1)
              << messageText("@$@#orv_qt@$@#GENERAL@$@#1770@$@#units        : %1")
                     .arg(unitsWord(attrUnits, shownUnits));
        break;
    }
    default:
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

QString FeatureAttrLWI::valueAsString() const
{
    const AttributeDefinition *definition = record();
    const QVariant value = attrValue();
    if (!definition || hasNoValue(value))
        return emptyText();

    switch (definition->type) {
    case Text:
    case Option:
        return value.toString();
    case Integer:
        return QStringLiteral("%1").arg(value.toInt());
    case Float:
        return floatValueText(value, *definition, displayUnits(), true);
    default:
        return emptyText();
    }
}

void FeatureAttrLWI::setValueFromString(const QString &text)
{
    const AttributeDefinition *definition = record();
    if (!definition)
        return;

    switch (definition->type) {
    case Text:
    case Option:
        KastAttrLWI::setAttrValue(withoutNullText(text));
        break;
    case Integer:
        KastAttrLWI::setAttrValue(text.toInt(nullptr, 10));
        break;
    case Float: {
        const int attrUnits = definition->floating.floatUnits;
        if (attrUnits != -1) {
            // "<number> <units word>" is read in the word's units; anything else is a bare
            // number in the attribute's own units
            const QStringList parts =
                text.split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
            if (parts.size() == 2) {
                float number = float(parts.at(0).trimmed().toDouble());
                const int units =
                    pim__norb_get_str_units(parts.at(1).trimmed().toLocal8Bit().constData());
                pim__norb_units_convert_2(&number, units, attrUnits);
                KastAttrLWI::setAttrValue(number);
                break;
            }
        }
        KastAttrLWI::setAttrValue(text.toDouble());
        break;
    }
    default:
        break;
    }
}

} // namespace OrvQt
