// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/orv_global.h>

#include <QStyledItemDelegate>

#include <memory>

namespace OrvQt {

/*!
    \file attritemdelegate.h
    \brief The delegate of both attribute tables, AttrItemDelegate.
*/

/*!
    The delegate of both attribute tables: opens a typed editor for the row's condition
    (AttrFilterLWI) or value (FeatureAttrLWI) and writes the edit straight into the row item.

    Conditions are edited in a line edit (Text), a combo box of the options (Option), or the
    From/To editors MinMaxIntEditor and MinMaxDoubleEditor (ranges, in the attribute's own
    units). Values are edited in a line edit, or a combo box where the attribute offers its
    suggested texts (Text), a combo box (Option), a spin box (Integer) or a spin box in the
    row's display units with their word as suffix (Float). A Boolean value has no editor: it
    is the check box of its value cell.

    An edit the user leaves as it opened changes nothing: no rounding, clamping or
    conversion. The delegate keeps no state between calls and emits no model signals; a
    changed row shows at the view's next repaint.
*/
class ORVQT_EXPORT AttrItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(AttrItemDelegate)

public:
    /*! A delegate owned by \a parent, normally the dialog that installs it. */
    explicit AttrItemDelegate(QObject *parent = nullptr);
    /*! Destroys the delegate; editors belong to their views. */
    ~AttrItemDelegate() override;

    /*!
        Draws the cell at \a index through the style's item-view element, as
        QStyledItemDelegate does, with the text as initStyleOption() sets it; the current cell
        of a focused view gets a focus frame in the colour of its text, which stands out
        against the row in any palette, in place of the style's.
    */
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    /*! The style's size of the cell at \a index, with room for the editors' frames. */
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /*!
        The editor of the row at \a index, on the view's editor widget \a parent, which owns
        it; \c nullptr for a row that is no attribute row, has no record, or is Boolean or of
        an unknown type. The editor carries the row's label as accessible name.
    */
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    /*!
        Fills \a editor with the condition or value of the row at \a index, with the editor's
        signals blocked.
    */
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    /*!
        Writes what \a editor holds into the row item at \a index (not through \a model, so
        without model signals). A Text condition left empty unsets the condition; range bounds
        given in reverse order are swapped; a value left as it opened is kept exactly.
    */
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    /*!
        Space on any cell of a row whose value is a check box toggles the check box, as
        Space on the value cell does, and Ctrl+Space marks the row without toggling it; every
        other event goes to QStyledItemDelegate::editorEvent().
    */
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    /*! Places \a editor over its cell, as QStyledItemDelegate does. */
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    /*!
        Commits and closes every editor the delegate opened in the item views among its
        parent's children, as focus leaving them would: an editor whose text changed stores
        it, an unchanged one just closes. A dialog calls this before the units that editors
        show change, so that what was typed is read in the units it was typed in.
    */
    void commitOpenEditors();

protected:
    /*!
        Keeps an editor open on Enter or Tab while its text cannot be taken, showing the reason
        at the editor; passes every other event to QStyledItemDelegate::eventFilter().
    */
    bool eventFilter(QObject *object, QEvent *event) override;
    /*!
        What QStyledItemDelegate sets in \a option for the cell at \a index, with the text as
        the cell shows it: a Float condition or value that the row gives as bare numbers gets
        the attribute's units word ("0.200 to 2.540 mm"), and in a right-to-left view every
        text keeps its own reading order ("6 to 7", not "to 7 6"). What the row answers for
        Qt::DisplayRole is unchanged.
    */
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace OrvQt
