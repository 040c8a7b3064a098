#pragma once

#include <orv/orv_global.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QSpinBox;
QT_END_NAMESPACE

namespace OrvQt {

class UnitsSpinBox;

// From/To editors of a closed range: a label and a spin box for each bound, in one row.
// They neither order nor check the bounds against each other. The children are owned
// through the widget tree. Inside an item view the editor acts as one widget: it takes
// focus in its From box, Tab moves between the two boxes, and focus leaving both boxes
// reaches the editor's own event filters as a focus-out, so the delegate commits the range.
// A key that ends the edit of a box whose text cannot be taken (Enter, Tab) keeps the focus
// there and shows the reason at the box.

class ORVQT_EXPORT MinMaxIntEditor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MinMaxIntEditor)

public:
    explicit MinMaxIntEditor(QWidget *parent);
    ~MinMaxIntEditor() override;

    void setMinimum(int value);
    void setMaximum(int value);
    void setRange(int minimum, int maximum);
    void setFromValue(int value);
    int fromValue() const;
    void setToValue(int value);
    int toValue() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QHBoxLayout *m_layout = nullptr;
    QLabel *label_From = nullptr;
    QSpinBox *m_fromBox = nullptr;
    QLabel *label_To = nullptr;
    QSpinBox *m_toBox = nullptr;
};

// Bounds are 32-bit floats, held exactly whatever the decimals shown: every value of the range
// is taken, its ends included, and nothing beyond them. Each box shows at least 3 decimals,
// and more where its value needs them to stay the same float; both show the units word of the
// range as a suffix. A number typed in the range's own units is the float of that number.
class ORVQT_EXPORT MinMaxDoubleEditor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MinMaxDoubleEditor)

public:
    explicit MinMaxDoubleEditor(QWidget *parent);
    ~MinMaxDoubleEditor() override;

    void setMinimum(float value);
    void setMaximum(float value);
    void setRange(float minimum, float maximum);
    void setFromValue(float value);
    float fromValue() const;
    void setToValue(float value);
    float toValue() const;
    /*!
        Sets the units code of the range (-1 for none): both boxes show its word, and a
        number typed with another units word is converted into these units.
    */
    void setUnits(int units);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QHBoxLayout *m_layout = nullptr;
    QLabel *label_From = nullptr;
    UnitsSpinBox *m_fromBox = nullptr;
    QLabel *label_To = nullptr;
    UnitsSpinBox *m_toBox = nullptr;
};

} // namespace OrvQt
