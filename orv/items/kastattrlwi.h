// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/orv_global.h>

#include <QTableWidgetItem>
#include <QVariant>

/*!
    \file kastattrlwi.h
    \brief The base of the attribute rows, KastAttrLWI, and the item-data roles they answer.
*/

namespace OrvQt {

struct AttributeDefinition;

/*!
    The item-data roles that every attribute row answers besides Qt's own. A row without a
    record answers each with what QTableWidgetItem::setData() stored, normally an invalid
    QVariant.
*/
enum AttrItemRole {
    AttrNameRole = 1034,   /*!< QString: the record's internal name */
    AttrPromptRole = 1035, /*!< QString: the record's display name */
    AttrTypeRole = 1036,   /*!< int: the record's AttributeType */
    /*!
        The condition or value, typed. A filter row whose condition is set: \c true (Boolean),
        the text (Text), the option's label (Option), QPoint(low, high) (Integer) or
        QPointF(low, high) in the attribute's own units (Float). A feature row: its value, as
        FeatureAttrLWI describes. Without a condition or value: what setData() stored.
    */
    AttrValueRole = 1037,
    /*! The record as a \c void* QVariant, a copy of KastAttrLWI::kastAttribute(). */
    AttrDefinitionRole = 1038,
    /*! QString: the filter string of a filter row (see \ref formats); other rows: setData()'s. */
    AttrFilterRole = 1039
};

/*!
    The base of every attribute row: a pointer to the attribute's catalogue record and one
    value whose meaning each subclass fixes.

    The row never owns the record, which must stay valid as long as the row exists. The row
    reports the Qt item type QTableWidgetItem::UserType. Nothing is cached: every answer is
    computed from the record and the value at the moment of the call, so a changed value
    shows at the view's next repaint. KastAttrLWI itself answers every role as
    QTableWidgetItem does; AttrFilterLWI and FeatureAttrLWI give the roles their content.

    A dialog holds rows by the hundred thousand, so a row keeps its fields as plain members
    rather than in a private part of its own, which would cost an allocation per row. The
    class's data layout, its size and the order and types of its members, is therefore part
    of the library's ABI: a host's subclass or copy depends on it, and a change to it is an
    incompatible one.
*/
class ORVQT_EXPORT KastAttrLWI : public QTableWidgetItem
{
public:
    /*! Which kind of row an item is, and so which editors the delegate opens on it. */
    enum ItemType_Enum {
        PlainItem = 0,  /*!< a plain row; the delegate opens no editor */
        FilterItem = 1, /*!< an AttrFilterLWI; edited as a condition */
        FeatureItem = 2 /*!< a FeatureAttrLWI; edited as a value */
    };

    /*! A row of kind \a type without a record or value, showing the name, in its own units. */
    explicit KastAttrLWI(ItemType_Enum type = PlainItem);
    /*! A copy of \a other: its QTableWidgetItem part as Qt copies it, then all its fields. */
    KastAttrLWI(const KastAttrLWI &other);
    /*!
        Copies \a other as the copy constructor does; the value goes through the virtual
        setAttrValue(), so that each kind of row takes it in its own form.
    */
    KastAttrLWI &operator=(const KastAttrLWI &other);
    /*! Releases the record pointer and the value; the record is not touched. */
    ~KastAttrLWI() override;

    /*!
        A new row of the same kind with this row's record, value and display settings (the
        record first, then the value, so the copied value replaces the record's default).
        Text, flags and data stored through QTableWidgetItem are not copied. The caller owns
        the new row.
    */
    QTableWidgetItem *clone() const override;
    /*! The answer to \a role; this base answers as QTableWidgetItem::data(). */
    QVariant data(int role) const override;
    /*!
        Sets the attribute: \a attribute holds a pointer to its AttributeDefinition as \c void*.
        Subclasses start their value from the record here. The row does not take ownership.
    */
    virtual void setKastAttribute(QVariant attribute);
    /*! Sets the value; each subclass keeps it in its own form. */
    virtual void setAttrValue(QVariant value);
    /*! The row as text, a filter string or a cell text; this base answers a null QString. */
    virtual QString toString() const;
    /*! The value as text (see \ref formats); this base answers a null QString. */
    virtual QString valueAsString() const;
    /*! Sets the value from \a text as valueAsString() writes it; this base does nothing. */
    virtual void setValueFromString(const QString &text);

    /*! The attribute: a \c void* QVariant pointing to the record, or a null QVariant. */
    QVariant kastAttribute() const { return m_attribute; }
    /*! The value, in the form its subclass keeps it. */
    QVariant attrValue() const { return m_value; }
    /*!
        The record, as recordOf(kastAttribute()) answers it, read without a copy of the
        attribute; null without one. The record stays the catalogue's.
    */
    const AttributeDefinition *kastRecord() const { return recordOf(m_attribute); }
    /*! The record's AttributeType; 0 without a record, like a Boolean one. */
    int getKastAttrType();
    /*! The record's AttributeType, as getKastAttrType() answers it, for a const row. */
    int getKastAttrType() const;

    /*! Whether the label is the record's display name (true) or its internal name. */
    bool displayPrompt() const { return m_displayPrompt; }
    /*! Shows the display name as label when \a on, else the internal name. */
    void setDisplayPrompt(bool on) { m_displayPrompt = on; }
    /*! Whether column 1 shows the value or condition also while the row is not selected. */
    bool displayValue() { return m_displayValue; }
    /*! Whether column 1 always shows the value or condition, as displayValue(), for a const row. */
    bool displayValue() const { return m_displayValue; }
    /*! Shows the value or condition in column 1 whether or not the row is selected, when \a on. */
    void setDisplayValue(bool on) { m_displayValue = on; }
    /*! The host's units code in which a Float value is shown; -1: the attribute's own units. */
    int displayUnits() { return m_displayUnits; }
    /*! The units code of Float values shown, as displayUnits() answers, for a const row. */
    int displayUnits() const { return m_displayUnits; }
    /*! Shows and edits Float values in the units code \a units; -1: the attribute's own. */
    void setDisplayUnits(int units) { m_displayUnits = units; }
    /*! The kind of row, fixed by its constructor. */
    ItemType_Enum itemType() { return m_itemType; }
    /*! The kind of row, as itemType() answers it, for a const row. */
    ItemType_Enum itemType() const { return m_itemType; }

    /*!
        The record that \a attribute holds as \c void*; null for a null QVariant or a failed
        conversion. The record stays the catalogue's.
    */
    static const AttributeDefinition *recordOf(const QVariant &attribute);

protected:
    /*! The row's record, or null. */
    const AttributeDefinition *record() const { return recordOf(m_attribute); }
    /*! The same as displayValue() const, kept for subclasses that call it. */
    bool displaysValue() const { return m_displayValue; }
    /*! The same as displayUnits() const, kept for subclasses that call it. */
    int unitsForDisplay() const { return m_displayUnits; }
    /*! The label: the record's display name when displayPrompt() and the record has one, else
        its internal name. */
    QString label(const AttributeDefinition &record) const;
    /*!
        The answer of the roles every row with a record gives alike (name, prompt, type, the
        record itself, and the tool tip as accessible description, which in the other columns
        starts with the value cell's held refusal and check box state); an invalid QVariant
        for any other role.
    */
    QVariant recordData(const AttributeDefinition &record, int role) const;

private:
    QVariant m_attribute;
    QVariant m_value;
    bool m_displayPrompt = false;
    bool m_displayValue = false;
    int m_displayUnits = -1;
    ItemType_Enum m_itemType;
};

} // namespace OrvQt
