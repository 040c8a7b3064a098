// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/items/kastattrlwi.h>

/*!
    \file attrfilterlwi.h
    \brief The row of the filter dialog, AttrFilterLWI.
*/

namespace OrvQt {

struct FilterCondition;

/*!
    The row of the filter dialog: one attribute and one condition on it.

    The condition is nothing for a Boolean attribute (the attribute is only required to be
    present), a text for a Text attribute, one of its options for an Option attribute, or a
    closed range for an Integer or Float attribute. It lives in a FilterCondition block that
    the row owns from construction to destruction; the row's value, attrValue(), holds the
    block's address as \c void* for its whole life.

    Column 0 shows the label, column 1 the condition: the text, the option's label, or the
    range as "1 to 5" or "0.100 to 2.500", each shown whenever displayValue() is set or the
    row is selected. toString() and AttrFilterRole give the filter string that
    AttributesFilterDialog::getFiltersAsStringList() collects; \ref formats describes it. The
    tool tip is the display name while the label shows the internal name.

    The row adds no data member to KastAttrLWI: its data layout is KastAttrLWI's, part of the
    library's ABI (the condition block lives apart, behind attrValue()).
*/
class ORVQT_EXPORT AttrFilterLWI : public KastAttrLWI
{
public:
    /*! A filter row without a record, with a zeroed block of its own, editable. */
    AttrFilterLWI();
    /*!
        A filter row on the record that \a attribute points to (a \c void* to an
        AttributeDefinition), editable, as setKastAttribute() would leave a new row: its block is
        reset from the record as it is made, so it is written once. Without a record the block is
        zeroed.
    */
    explicit AttrFilterLWI(QVariant attribute);
    /*! A copy of \a other with a block of its own holding a copy of \a other's condition. */
    AttrFilterLWI(const AttrFilterLWI &other);
    /*! Copies \a other, its condition into this row's own block; two rows never share one. */
    AttrFilterLWI &operator=(const AttrFilterLWI &other);
    /*! Frees the row's block. */
    ~AttrFilterLWI() override;

    /*!
        A new filter row with this row's record, a copy of its condition and its label
        setting, showing its condition whether or not it is selected (the rows the chosen
        table holds). The caller owns the new row.
    */
    QTableWidgetItem *clone() const override;
    /*!
        The cell text, tool tip and the roles of AttrItemRole, as the class describes; without
        a record, what QTableWidgetItem::data() answers.
    */
    QVariant data(int role) const override;
    /*!
        Sets the attribute and resets the condition on its record: no condition set, a range
        starting on the attribute's whole range. A null \a attribute leaves the block as it was.
    */
    void setKastAttribute(QVariant attribute) override;
    /*!
        Copies the condition of the block that \a value points to (the attrValue() of another
        filter row) into this row's own block. The pointer is not kept; a null one does nothing.
    */
    void setAttrValue(QVariant value) override;
    /*!
        The filter string, data(AttrFilterRole): empty while the row neither shows its
        condition (displayValue()) nor is selected.
    */
    QString toString() const override;
    /*! A null QString: a filter row has no value text. */
    QString valueAsString() const override;
    /*! Does nothing: a condition is set through the delegate or setAttrValue(). */
    void setValueFromString(const QString &text) override;

    /*!
        The block that a value QVariant (attrValue()) points to; null for a null QVariant or
        pointer. The block stays the row's; it is valid while the row exists.
    */
    static FilterCondition *conditionOf(const QVariant &value);

private:
    struct CloneTag
    {
    };
    AttrFilterLWI(const AttrFilterLWI &source, CloneTag);

    FilterCondition *condition() const { return conditionOf(attrValue()); }
    // Allocates a block and keeps its address as the value; the item owns it. The block holds
    // a copy of `copyOf` where given, else the condition reset from `resetFrom` where given,
    // else zeros.
    void takeNewBlock(const FilterCondition *copyOf, const AttributeDefinition *resetFrom);
    // The condition as AttrValueRole answers it; invalid when no condition is set.
    QVariant conditionValue(const AttributeDefinition &record) const;
    // The column-1 cell text, or with `filterString` the filter string.
    QString shownCondition(const AttributeDefinition &record, bool filterString) const;
};

} // namespace OrvQt
