#pragma once

#include <orv/items/kastattrlwi.h>

namespace OrvQt {

// The row of the feature dialog: one attribute and the value to assign to features. The
// value is always held in the attribute's own units; conversion happens only on display,
// editing and parsing.
class ORVQT_EXPORT FeatureAttrLWI : public KastAttrLWI
{
public:
    FeatureAttrLWI();

    QTableWidgetItem *clone() const override;
    QVariant data(int role) const override;
    void setKastAttribute(QVariant attribute) override;
    void setAttrValue(QVariant value) override;
    QString toString() const override;
    QString valueAsString() const override;
    void setValueFromString(const QString &text) override;

    // The attribute's default value. Answers false where the record gives none (an Option
    // without a valid default, a type outside 0 to 4); a null textDefault is no value, a
    // QVariant that answers isNull() on Qt 5 and Qt 6 alike.
    static bool defaultValue(const AttributeDefinition &record, QVariant *value);
    // Whether a value stands for no value: none set, or a null text (a Text attribute
    // without a default, or a null text a host set).
    static bool hasNoValue(const QVariant &value);

private:
    QString toolTip(const AttributeDefinition &record) const;
    // The item's own cell text, whole: the label, or in column 1 the value text.
    QString cellText(const AttributeDefinition &record) const;
};

} // namespace OrvQt
