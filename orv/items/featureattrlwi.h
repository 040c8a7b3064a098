// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/items/kastattrlwi.h>

/*!
    \file featureattrlwi.h
    \brief The row of the assign dialog, FeatureAttrLWI.
*/

namespace OrvQt {

/*!
    The row of the feature dialog: one attribute and the value to assign to features.

    The value starts at the record's default and is always held in the attribute's own units;
    conversion happens only on display, editing and parsing. Its kind by AttributeType:

    | type    | value QVariant                                                        |
    |---------|-----------------------------------------------------------------------|
    | Boolean | \c bool                                                               |
    | Text    | QString; a null QString (no default) counts as no value               |
    | Option  | QString, the option's label (not its index)                           |
    | Integer | \c int                                                                |
    | Float   | \c float or \c double, in the attribute's own units; read with toDouble() |

    Column 0 shows the label, column 1 the value whenever displayValue() is set or the row is
    selected: valueAsString(), but that a Float value shown in other units always shows in the
    display units, also where its text falls back to the attribute's own units to read back.
    The tool tip describes the attribute's definition, its Float numbers in the display units.
    AttrValueRole answers the value. \ref formats describes the value texts.

    A Boolean value has no text: column 1 shows it as a check box instead, where and when a
    value shows, in a table with edit triggers (not in the list to choose from). Qt::CheckStateRole
   answers the value, Qt::AccessibleTextRole names the check box after the attribute as the label
   does, and setting Qt::CheckStateRole (a click on the box, Space, a screen reader's toggle) sets
   the value, a \c bool.

    The row adds no data member to KastAttrLWI: its data layout is KastAttrLWI's, part of the
    library's ABI.
*/
class ORVQT_EXPORT FeatureAttrLWI : public KastAttrLWI
{
public:
    /*! A feature row without a record or value, selectable, enabled and editable. */
    FeatureAttrLWI();

    /*!
        A new feature row with this row's record, value, label setting and display units,
        showing its value whether or not it is selected (the rows the chosen table holds).
        The caller owns the new row.
    */
    QTableWidgetItem *clone() const override;
    /*!
        The cell text, tool tip and the roles of AttrItemRole, as the class describes; without
        a record, what QTableWidgetItem::data() answers.
    */
    QVariant data(int role) const override;
    /*!
        Stores \a value for \a role as QTableWidgetItem does; in the value cell of a Boolean
        row, Qt::CheckStateRole sets the value instead: \c true for Qt::Checked, else
        \c false, and the table's model reports the cell's check state changed.
    */
    void setData(int role, const QVariant &value) override;
    /*!
        Sets the attribute and sets the value to its default (defaultValue()); where the
        record gives none, or \a attribute holds no record, the value stays as it was.
    */
    void setKastAttribute(QVariant attribute) override;
    /*! Stores \a value unchanged as the value, in the attribute's own units. */
    void setAttrValue(QVariant value) override;
    /*!
        The row's own text: the label in column 0, in column 1 valueAsString() while the cell
        shows the value, which reads back where the cell's Float text in display units would
        not.
    */
    QString toString() const override;
    /*!
        The value as text: the text or label; an Integer in decimal; a Float with 3 decimals
        or as many more as it needs to read back as the same 32-bit float, with one blank and
        the units word where it is shown in other units ("2.540 mm"). A value that has no text
        in the display units that reads back to it is written in the attribute's own units
        (the cell still shows it in the display units).
        Empty without a record or value, and for a Boolean attribute.
    */
    QString valueAsString() const override;
    /*!
        Sets the value from \a text as valueAsString() writes it: a Text or Option value is
        taken as it is; an Integer in decimal; a Float attribute with units reads
        "number units-word" in the word's units and converts it into its own, and any other
        text as a bare number in its own units. A text that is no number gives 0. A Boolean
        attribute, or a row without a record, is left unchanged.
    */
    void setValueFromString(const QString &text) override;

    /*!
        Writes the attribute's default value to \a value. Answers false, leaving \a value
        alone, where the record gives none (an Option without a valid default, a type outside
        AttributeType); a null textDefault is no value, a QVariant that answers isNull() on
        Qt 5 and Qt 6 alike.
    */
    static bool defaultValue(const AttributeDefinition &record, QVariant *value);
    /*!
        Whether \a value stands for no value: none set, or a null text (a Text attribute
        without a default, or a null text a host set).
    */
    static bool hasNoValue(const QVariant &value);

private:
    QString toolTip(const AttributeDefinition &record) const;
    // The item's own cell text, whole: the label, or in column 1 the value text.
    QString cellText(const AttributeDefinition &record) const;
};

} // namespace OrvQt
