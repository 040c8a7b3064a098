// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/orv_global.h>

#include <QWidget>

#include <memory>

namespace OrvQt {

/*!
    \file minmaxeditor.h
    \brief The From/To editors of a closed range, MinMaxIntEditor and MinMaxDoubleEditor.
*/

/*!
    The From/To editor of an Integer range: a label and a spin box for each bound, in one
    row.

    It neither orders nor checks the bounds against each other (AttrItemDelegate swaps bounds
    given in reverse order). The labels and spin boxes are children of the editor. Inside an
    item view the editor acts as one widget: it takes focus in its From box, Tab moves from
    From to To, and focus leaving both boxes reaches the editor's own event filters as a
    focus-out, so the delegate commits the range.
*/
class ORVQT_EXPORT MinMaxIntEditor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MinMaxIntEditor)

public:
    /*! An editor on \a parent, which owns it (in a view, the view's editor widget). */
    explicit MinMaxIntEditor(QWidget *parent);
    /*! Destroys the editor and its children. */
    ~MinMaxIntEditor() override;

    /*! Sets the least value both boxes accept to \a value. */
    void setMinimum(int value);
    /*! Sets the greatest value both boxes accept to \a value. */
    void setMaximum(int value);
    /*! Sets the range both boxes accept, from \a minimum to \a maximum. */
    void setRange(int minimum, int maximum);
    /*! Sets the lower bound shown in the From box. A bound beyond the range shows as it is,
        while fromValue() answers the range's end. */
    void setFromValue(int value);
    /*! The lower bound in the From box. */
    int fromValue() const;
    /*! Sets the upper bound shown in the To box. A bound beyond the range shows as it is,
        while toValue() answers the range's end. */
    void setToValue(int value);
    /*! The upper bound in the To box. */
    int toValue() const;

protected:
    /*! Moves between the two boxes with Tab and Shift+Tab before leaving the editor. */
    bool focusNextPrevChild(bool next) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    class Private;
    std::unique_ptr<Private> const d;
};

/*!
    The From/To editor of a Float range, acting as MinMaxIntEditor does.

    Bounds are 32-bit floats, held exactly whatever the decimals shown: every value of the range
    is taken, its ends included, and nothing beyond them. Each box shows at least 3 decimals,
    and more where its value needs them to stay the same float; both show the units word of the
    range as a suffix. A number typed in the range's own units is the float of that number, and
    one typed with another units word is converted into the range's units. A key that ends the
    edit of a box whose text cannot be taken (Enter, Tab) keeps the focus there and shows the
    reason at the box. Numbers read and show with a point, whatever the process locale.
*/
class ORVQT_EXPORT MinMaxDoubleEditor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MinMaxDoubleEditor)

public:
    /*! An editor on \a parent, which owns it (in a view, the view's editor widget). */
    explicit MinMaxDoubleEditor(QWidget *parent);
    /*! Destroys the editor and its children. */
    ~MinMaxDoubleEditor() override;

    /*! Sets the least value both boxes accept to \a value. */
    void setMinimum(float value);
    /*! Sets the greatest value both boxes accept to \a value. */
    void setMaximum(float value);
    /*! Sets the range both boxes accept, from \a minimum to \a maximum. */
    void setRange(float minimum, float maximum);
    /*! Sets the lower bound shown in the From box. A bound beyond the range shows as it is,
        while fromValue() answers the range's end. */
    void setFromValue(float value);
    /*! The lower bound in the From box, as a 32-bit float. */
    float fromValue() const;
    /*! Sets the upper bound shown in the To box. A bound beyond the range shows as it is,
        while toValue() answers the range's end. */
    void setToValue(float value);
    /*! The upper bound in the To box, as a 32-bit float. */
    float toValue() const;
    /*!
        Sets the units code of the range (-1 for none): both boxes show its word, and a
        number typed with another units word is converted into these units.
    */
    void setUnits(int units);

protected:
    /*! Moves between the two boxes with Tab and Shift+Tab before leaving the editor. */
    bool focusNextPrevChild(bool next) override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace OrvQt
