#pragma once

#include <orv/items/kastattrlwi.h>

namespace OrvQt {

struct FilterCondition;

// The row of the filter dialog: one attribute and one condition on it. The item owns its
// condition block from construction to destruction and keeps its address as the value.
class ORVQT_EXPORT AttrFilterLWI : public KastAttrLWI
{
public:
    AttrFilterLWI();
    AttrFilterLWI(const AttrFilterLWI &other);
    AttrFilterLWI &operator=(const AttrFilterLWI &other);
    ~AttrFilterLWI() override;

    QTableWidgetItem *clone() const override;
    QVariant data(int role) const override;
    void setKastAttribute(QVariant attribute) override;
    void setAttrValue(QVariant value) override;
    QString toString() const override;
    QString valueAsString() const override;
    void setValueFromString(const QString &text) override;

    // The block a value QVariant points to; null for a null QVariant or pointer.
    static FilterCondition *conditionOf(const QVariant &value);

private:
    struct CloneTag {};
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
