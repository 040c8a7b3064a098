#pragma once

#include <orv/orv_global.h>

#include <QStyledItemDelegate>

namespace OrvQt {

class KastAttrLWI;

// The delegate of both attribute tables: opens a typed editor for the row's condition
// (filter rows) or value (feature rows) and writes the edit straight into the row item.
// It keeps no state between calls and emits no model signals.
class ORVQT_EXPORT AttrItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY(AttrItemDelegate)

public:
    explicit AttrItemDelegate(QObject *parent = nullptr);
    ~AttrItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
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
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    KastAttrLWI *findAttributeItem(const QModelIndex &index) const;
};

} // namespace OrvQt
