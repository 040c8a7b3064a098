#pragma once

#include <orv/orv_global.h>

#include <QTableWidgetItem>
#include <QVariant>

namespace OrvQt {

struct AttributeDefinition;

// Item-data roles that every attribute row answers besides Qt's own.
enum AttrItemRole {
    AttrNameRole = 1034,      // QString, the record's name
    AttrPromptRole = 1035,    // QString, the record's prompt
    AttrTypeRole = 1036,      // int, the record's type
    AttrValueRole = 1037,     // the condition or value, typed
    AttrDefinitionRole = 1038, // the record as a void*
    AttrFilterRole = 1039     // QString, the filter string
};

// The base of every attribute row: a pointer to the attribute's catalogue record and one
// value whose meaning each subclass fixes. The item never owns the record.
class ORVQT_EXPORT KastAttrLWI : public QTableWidgetItem
{
public:
    enum ItemType_Enum {
        PlainItem = 0,
        FilterItem = 1,
        FeatureItem = 2
    };

    explicit KastAttrLWI(ItemType_Enum type = PlainItem);
    KastAttrLWI(const KastAttrLWI &other);
    KastAttrLWI &operator=(const KastAttrLWI &other);
    ~KastAttrLWI() override;

    QTableWidgetItem *clone() const override;
    QVariant data(int role) const override;
    virtual void setKastAttribute(QVariant attribute);
    virtual void setAttrValue(QVariant value);
    virtual QString toString() const;
    virtual QString valueAsString() const;
    virtual void setValueFromString(const QString &text);

    QVariant kastAttribute() const { return m_attribute; }
    QVariant attrValue() const { return m_value; }
    int getKastAttrType();

    bool displayPrompt() const { return m_displayPrompt; }
    void setDisplayPrompt(bool on) { m_displayPrompt = on; }
    bool displayValue() { return m_displayValue; }
    void setDisplayValue(bool on) { m_displayValue = on; }
    int displayUnits() { return m_displayUnits; }
    void setDisplayUnits(int units) { m_displayUnits = units; }
    ItemType_Enum itemType() { return m_itemType; }

    // The record a QVariant holds as void*; null for a null QVariant or a failed conversion.
    static const AttributeDefinition *recordOf(const QVariant &attribute);

protected:
    const AttributeDefinition *record() const { return recordOf(m_attribute); }
    bool displaysValue() const { return m_displayValue; }
    int unitsForDisplay() const { return m_displayUnits; }
    // the label: the prompt when displayPrompt and the record has one, else the name
    QString label(const AttributeDefinition &record) const;
    // The answer of the roles every row with a record gives alike (name, prompt, type, the
    // record itself, and the tool tip as accessible description); an invalid QVariant for
    // any other role.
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
