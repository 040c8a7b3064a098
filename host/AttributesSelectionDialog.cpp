// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "AttributesSelectionDialog.h"

#include <host/pim_lowlevel.h>
#include <host/standin/selectionwindow.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The item-data roles of the row items the window is handed, as the dialogs' contract numbers
// them: the attribute's internal name, and its catalogue record as a void pointer.
const int AttrNameRole = 1034;
const int AttrDefinitionRole = 1038;
// The entity mask of the entry that offers every kind of entity.
const unsigned int AllEntities = 0xFFFFFFFFu;
const int ColumnCount = 2;
const int RowItemColumn = 1;
// Rows a table shows when the window opens, and at the least when it is at its smallest.
const int OpeningRows = 12;
const int MinimumRows = 4;

// The window's texts, message-catalogue keys of the host's GUI library.
const char TitleKey[] = "@$@#host_gui@$@#GENERAL@$@#101@$@#Select Attributes";
const char EntityLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#102@$@#&Entity:";
const char GroupLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#103@$@#&Group:";
const char FilterLabelKey[] = "@$@#host_gui@$@#GENERAL@$@#104@$@#&Filter:";
const char FilterPlaceholderKey[] =
    "@$@#host_gui@$@#GENERAL@$@#105@$@#* any text, ? any one character";
const char AddKey[] = "@$@#host_gui@$@#GENERAL@$@#106@$@#&Add";
const char RemoveKey[] = "@$@#host_gui@$@#GENERAL@$@#107@$@#&Remove";
const char OkKey[] = "@$@#host_gui@$@#GENERAL@$@#108@$@#&OK";
const char CancelKey[] = "@$@#host_gui@$@#GENERAL@$@#109@$@#&Cancel";
const char CountKey[] = "@$@#host_gui@$@#GENERAL@$@#110@$@#%1 of %2 attributes";
const char NoMatchKey[] = "@$@#host_gui@$@#GENERAL@$@#111@$@#No attribute matches the filter text";
const char NoGroupAttributesKey[] = "@$@#host_gui@$@#GENERAL@$@#112@$@#No attributes in this group";
const char NoEntityAttributesKey[] =
    "@$@#host_gui@$@#GENERAL@$@#113@$@#No attributes for this entity";
const char AllChosenKey[] = "@$@#host_gui@$@#GENERAL@$@#114@$@#Every attribute is chosen";
const char NoOtherMatchKey[] =
    "@$@#host_gui@$@#GENERAL@$@#120@$@#No other attribute matches the filter text";
const char NoOtherGroupAttributesKey[] =
    "@$@#host_gui@$@#GENERAL@$@#121@$@#No other attributes in this group";
const char NoOtherEntityAttributesKey[] =
    "@$@#host_gui@$@#GENERAL@$@#122@$@#No other attributes for this entity";
const char EntityNameKey[] = "@$@#host_gui@$@#GENERAL@$@#115@$@#Entity";
const char GroupNameKey[] = "@$@#host_gui@$@#GENERAL@$@#116@$@#Group";
const char FilterNameKey[] = "@$@#host_gui@$@#GENERAL@$@#117@$@#Filter text";
const char TopTableNameKey[] = "@$@#host_gui@$@#GENERAL@$@#118@$@#Attributes";
const char ChosenTableNameKey[] = "@$@#host_gui@$@#GENERAL@$@#119@$@#Chosen attributes";
const char ClearFilterKey[] = "@$@#host_gui@$@#GENERAL@$@#123@$@#Clear the filter text";
const char OneAddedKey[] = "@$@#host_gui@$@#GENERAL@$@#124@$@#1 attribute added";
const char SomeAddedKey[] = "@$@#host_gui@$@#GENERAL@$@#125@$@#%1 attributes added";
const char MarkedKey[] = "@$@#host_gui@$@#GENERAL@$@#126@$@#%1 marked";
const char ContextMenuNameKey[] = "@$@#host_gui@$@#GENERAL@$@#127@$@#Chosen attribute actions";

QString message(const char *key)
{
    return QString::fromLocal8Bit(pim__nls_nlst(key));
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys that move a table's current cell.
bool isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Contrast of two colours as readability guidelines measure it, from 1 (none) to 21.
qreal contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto channel = [](qreal c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
            + 0.0722 * channel(color.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The least contrast at which text reads.
const qreal ReadableContrast = 4.5;

// The filter field's least width: its whole placeholder, the one hint that wildcards work,
// beside the room that the field keeps for its clear button.
int filterFieldWidth(const QLineEdit *edit)
{
    const QStyle *style = edit->style();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QFontMetrics metrics = edit->fontMetrics();
    const QMargins margins = edit->textMargins();
    // a line edit keeps 2 pixels either side of its text, and a side button of small icons
    // takes the icon, 6 pixels and a quarter icon of margin
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, edit);
    const int text = metrics.horizontalAdvance(edit->placeholderText()) + 2 * 2 + margins.left()
        + margins.right() + icon + 6 + icon / 4;
    return style
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, metrics.height()), edit)
        .width();
}

QColor blend(const QColor &a, const QColor &b, qreal share)
{
    return QColor::fromRgbF(a.redF() * share + b.redF() * (1 - share),
                            a.greenF() * share + b.greenF() * (1 - share),
                            a.blueF() * share + b.blueF() * (1 - share))
        .toRgb();
}

// The colour of a view's hint text: the placeholder colour where it reads against the view's
// background (as drawn, translucent over it), else the text colour itself.
QColor hintTextColor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor placeholder = palette.color(QPalette::Active, QPalette::PlaceholderText);
    const QColor drawn = blend(placeholder, base, placeholder.alphaF());
    if (contrastRatio(drawn, base) >= ReadableContrast)
        return placeholder;
    return palette.color(QPalette::Active, QPalette::Text);
}

// A table draws its selection in the active highlight while it has the focus and in the
// inactive one otherwise; where the window's palette makes the two alike, the inactive one
// becomes a pale tint of the highlight with the plain text colour on it.
void distinguishInactiveSelection(QWidget *table, const QPalette &window)
{
    QPalette palette; // resolves no role: every other role follows the window
    const QColor highlight = window.color(QPalette::Active, QPalette::Highlight);
    if (window.color(QPalette::Inactive, QPalette::Highlight) == highlight) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         blend(highlight, window.color(QPalette::Inactive, QPalette::Base), 0.3));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         window.color(QPalette::Inactive, QPalette::Text));
    }
    table->setPalette(palette);
}

// The least contrast at which a focus frame shows against what it frames.
const qreal FrameContrast = 3.0;

// The tables' style: the application's, with the current cell's focus frame drawn 2 pixels
// wide in a colour that stands out from the row's fill by at least 3:1, where styles draw a
// faint dotted or 1-pixel line. The rest is the application style's.
class FocusFrameStyle : public QProxyStyle
{
public:
    FocusFrameStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // the frame of an item view's current cell, as the item-view element asks for it
        if (element != PE_FrameFocusRect || !option || !painter || !(option->state & State_Item)
            || !qobject_cast<const QAbstractItemView *>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette::ColorGroup group = !(option->state & State_Enabled) ? QPalette::Disabled
            : (option->state & State_Active)                                ? QPalette::Active
                                                                            : QPalette::Inactive;
        const bool selected = option->state & State_Selected;
        const QPalette &palette = option->palette;
        const QColor fill = palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        QColor frame = palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        if (contrastRatio(frame, fill) < FrameContrast)
            frame = contrastRatio(Qt::black, fill) >= contrastRatio(Qt::white, fill)
                ? QColor(Qt::black)
                : QColor(Qt::white);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(frame);
        const QRect r = option->rect;
        const int width = qMin(2, qMin(r.width(), r.height()) / 2);
        painter->drawRect(QRect(r.left(), r.top(), r.width(), width));
        painter->drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
        painter->drawRect(QRect(r.left(), r.top(), width, r.height()));
        painter->drawRect(QRect(r.right() - width + 1, r.top(), width, r.height()));
        painter->restore();
    }
};

// A table of attribute rows made for the keyboard: Tab leaves it for the next control instead
// of stepping through its cells, committing an open edit on the way; an edit started on any
// cell opens on the row's item; and an empty table says why in its viewport.
class AttributeTable : public QTableWidget
{
public:
    AttributeTable(QWidget *parent, const QString &objectName)
        : QTableWidget(0, ColumnCount, parent)
    {
        setObjectName(objectName);
        // the style's focus frame, as the delegates draw it, made to show
        auto *style = new FocusFrameStyle;
        style->setParent(this);
        setStyle(style);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        for (int column = 0; column < ColumnCount; ++column)
            setHorizontalHeaderItem(column, new QTableWidgetItem);
    }

    void setEmptyText(const QString &text)
    {
        if (text == m_emptyText)
            return;
        m_emptyText = text;
        viewport()->update();
    }

    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Scrolls the index into view. Rows just shown or hidden have not yet reached the scroll
    // bar's range, which the view updates later: it would hold the view where it is.
    void reveal(const QModelIndex &index)
    {
        updateGeometries();
        scrollTo(index);
    }

    // Typed letters find a row by its text; the view's own search knows nothing of hidden
    // rows, and a hidden row found stays where it was: current and selected only if shown.
    void keyboardSearch(const QString &search) override
    {
        const QModelIndex before = currentIndex();
        const QItemSelection selected = selectionModel()->selection();
        QTableWidget::keyboardSearch(search);
        const QModelIndex found = currentIndex();
        if (found.isValid() && isRowHidden(found.row())) {
            selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
            selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        }
    }

    QSize sizeHint() const override { return sizeForRows(OpeningRows); }
    QSize minimumSizeHint() const override { return sizeForRows(MinimumRows); }

    // The upper table keeps its current cell in the name column, where a screen reader reads
    // the attribute's name: no key, click or refill makes the other column current.
    void setNameColumnOnly(bool only) { m_nameColumnOnly = only; }

    // The shown row nearest `row` in `step`'s direction (+1 down, -1 up), `row` itself if
    // shown, or -1.
    int shownRowFrom(int row, int step) const
    {
        for (; row >= 0 && row < rowCount(); row += step) {
            if (!isRowHidden(row))
                return row;
        }
        return -1;
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        const int column = m_nameColumnOnly || !current.isValid() ? 0 : current.column();
        // Home and End, with Ctrl or without, go to the first and last shown row: in a list of
        // attributes the user moves between rows, not between the cells of one
        if (action == MoveHome || action == MoveEnd) {
            const int row =
                action == MoveHome ? shownRowFrom(0, 1) : shownRowFrom(rowCount() - 1, -1);
            return row < 0 ? current : model()->index(row, column);
        }
        if (m_nameColumnOnly
            && (action == MoveLeft || action == MoveRight || action == MoveNext
                || action == MovePrevious))
            return current;
        const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
        return m_nameColumnOnly && next.isValid() ? next.sibling(next.row(), 0) : next;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Shift with a move key extends the selection from the row that was current before
        // the first Shift move, also when the window moved the current row since (an Add, a
        // filter), which the view's own anchor does not follow
        if ((event->modifiers() & Qt::ShiftModifier) && isMoveKey(event->key())
            && state() != EditingState) {
            const QModelIndex next = moveCursor(cursorAction(event->key()), event->modifiers());
            if (next.isValid() && next != currentIndex()) {
                if (!m_anchor.isValid())
                    m_anchor = currentIndex().isValid() ? QPersistentModelIndex(currentIndex())
                                                        : QPersistentModelIndex(next);
                m_extending = true;
                selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
                m_extending = false;
                selectionModel()->select(
                    shownRows(qMin(m_anchor.row(), next.row()), qMax(m_anchor.row(), next.row())),
                    QItemSelectionModel::ClearAndSelect);
                scrollTo(next);
            }
            event->accept();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

    // An editor open in the table holds the focus for it: the table draws its selection as
    // the focused one, not as the table the user left.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QStyleOptionViewItem viewOptions() const override
    {
        QStyleOptionViewItem option = QTableWidget::viewOptions();
        markActiveWhileEditing(option);
        return option;
    }
#else
    void initViewItemOption(QStyleOptionViewItem *option) const override
    {
        QTableWidget::initViewItemOption(option);
        markActiveWhileEditing(*option);
    }
#endif

    void markActiveWhileEditing(QStyleOptionViewItem &option) const
    {
        const QWidget *focus = QApplication::focusWidget();
        if (isActiveWindow() && focus && viewport()->isAncestorOf(focus))
            option.state |= QStyle::State_Active;
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QTableWidget::focusInEvent(event);
        // reached by the keyboard, a table marks its current row when nothing is marked (the
        // view makes its first row current unmarked), so that the keys act on what shows
        const QModelIndex current = currentIndex();
        if (event->reason() != Qt::MouseFocusReason && current.isValid()
            && !isRowHidden(current.row()) && !selectionModel()->hasSelection())
            selectionModel()->select(current,
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // a click on the other column makes the row's name cell current instead
        if (m_nameColumnOnly && current.isValid() && current.column() != 0) {
            update(previous);
            selectionModel()->setCurrentIndex(current.sibling(current.row(), 0),
                                              QItemSelectionModel::NoUpdate);
            return;
        }
        if (!m_extending)
            m_anchor = current;
        QTableWidget::currentChanged(current, previous);
    }

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // the editor belongs to the row's item, whichever cell was clicked or is current
        const QModelIndex rowItem =
            index.isValid() ? index.sibling(index.row(), RowItemColumn) : index;
        return QTableWidget::edit(rowItem, trigger, event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Tab in an editor commits it and moves on to the next control, not the next cell
        if (hint == QAbstractItemDelegate::EditNextItem
            || hint == QAbstractItemDelegate::EditPreviousItem) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            QAbstractScrollArea::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
    }

    bool focusNextPrevChild(bool next) override
    {
        // Tab leaving a composite editor arrives here: the view takes the focus back first,
        // which commits the edit, and the focus moves on from the view
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus))
            setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return QAbstractScrollArea::focusNextPrevChild(next);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QTableWidget::paintEvent(event);
        if (m_emptyText.isEmpty())
            return;
        QPainter painter(viewport());
        painter.setPen(hintTextColor(palette()));
        const int margin = fontMetrics().height();
        painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                         Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    }

private:
    QSize sizeForRows(int rows) const
    {
        const QHeaderView *header = horizontalHeader();
        const int height = 2 * frameWidth() + (header->isHidden() ? 0 : header->sizeHint().height())
            + rows * verticalHeader()->defaultSectionSize();
        // room for the name column and a value beside it
        const int width = 2 * frameWidth() + 80 * fontMetrics().averageCharWidth();
        return QSize(width, height);
    }

    // The shown rows from `first` to `last`, whole.
    QItemSelection shownRows(int first, int last) const
    {
        QItemSelection rows;
        for (int row = first; row <= last; ++row) {
            if (isRowHidden(row))
                continue;
            int end = row;
            while (end < last && !isRowHidden(end + 1))
                ++end;
            rows.select(model()->index(row, 0), model()->index(end, ColumnCount - 1));
            row = end;
        }
        return rows;
    }

    static CursorAction cursorAction(int key)
    {
        switch (key) {
        case Qt::Key_Up:
            return MoveUp;
        case Qt::Key_Down:
            return MoveDown;
        case Qt::Key_Left:
            return MoveLeft;
        case Qt::Key_Right:
            return MoveRight;
        case Qt::Key_Home:
            return MoveHome;
        case Qt::Key_End:
            return MoveEnd;
        case Qt::Key_PageUp:
            return MovePageUp;
        default:
            return MovePageDown;
        }
    }

    QString m_emptyText;
    QPersistentModelIndex m_anchor; // where a Shift move extends the selection from
    bool m_extending = false;
    bool m_nameColumnOnly = false;
};

AttributeTable *attributeTable(QTableWidget *table)
{
    return static_cast<AttributeTable *>(table);
}

} // namespace

class DataItemPrivate
{
public:
    QString text;
    QVariant data;
    int flags;
};

// The window's state and workings. The dialog's members hand their calls on to it, and it
// watches the dialog's and its controls' events as their event filter, so that nothing of the
// window overrides a member of the dialog.
class AttributesSelectionDialogPrivate : public QObject
{
    Q_OBJECT

public:
    AttributesSelectionDialogPrivate(AttributesSelectionDialog *dialog, int entityDID);
    ~AttributesSelectionDialogPrivate() override;

    static AttributesSelectionDialogPrivate *get(const AttributesSelectionDialog *dialog)
    {
        return dialog->d;
    }

    // Creates the window's controls; the dialog's members work from then on.
    void buildWindow();

    void fillEntityList(const QList<DataItem *> &entries);
    int getSelectedEntityMask() const;
    void fillGroupsList(const QStringList &groups);
    QString getSelectedGroupName() const;
    QString getUserFilterText() const;

    // Replaces the upper rows by clones of the items (two per row, one per column); the
    // caller keeps the items. All new rows show: the caller filters them as it needs.
    void fillAttributeList(const QList<QTableWidgetItem *> &items);
    // Column-1 items of the upper rows; with visibleOnly false hidden rows are included.
    QList<QTableWidgetItem *> getTopListItems(bool visibleOnly) const;
    // Column-1 items of the chosen rows in table order.
    QList<QTableWidgetItem *> getChosenList() const;
    // Appends a chosen row for each item, two clones of it as the add button puts them, but
    // calls no add handler: for further copies of rows already chosen. The caller keeps the
    // items.
    void appendChosenRows(const QList<QTableWidgetItem *> &items);
    void setTopViewRowsVisiblity(int row, bool visible);
    void setFirstVisibleItemAsCurrent();
    void setTopViewCurrentItem(QTableWidgetItem *item);
    // The upper column-1 item whose AttrNameRole text equals `name`, else null.
    QTableWidgetItem *findItemByAttrName(const QString &name) const;

    void setItemDelegate(QStyledItemDelegate *delegate);
    void connectSignal2Slots();
    void setCustomContextMenu(QMenu *menu);
    void setHeaderTitle(int column, const QString &title);
    // Looks for the icon among the application's resources and the icon theme; answers
    // false, keeping the button's text, when there is none.
    bool setButtonPixmap(AttributesSelectionDialog::Buttons_Enum button, const QString &icon);
    // Column-1 items of the chosen table's selected rows, or of the row under the pointer
    // where the menu opened when none is selected.
    QList<QTableWidgetItem *> getItemsForContextMenuCallback() const;
    void editCurrentItem();

    // Add and Remove act on the marked rows the tables show; with `currentWhenNoneMarked`
    // (the keys), on the current row where none is marked.
    void addSelectedRows(bool currentWhenNoneMarked = false);
    void removeSelectedRows(bool currentWhenNoneMarked = false);
    static QList<int> rowsToActOn(const QTableWidget *table, bool currentWhenNoneMarked);
    // The tables' accessible descriptions: the upper table's count of shown rows or why none
    // shows, what an Add just added, and in either table the count of marked rows where more
    // rows than the current one are marked, or the current one is not.
    void updateDescriptions();
    void scheduleDescriptions();
    // Tells screen readers the chosen table's current cell, where the focus has followed it.
    void announceChosenCurrent();
    void showContextMenu(const QPoint &position);
    void showContextMenuOnCurrentRow();
    void runFilter();
    // The count of shown upper rows and, when none shows, the reason in the table.
    void updateShownCount();
    // The attributes of the chosen rows: by record, and by name where a row has none.
    struct ChosenAttributes
    {
        // open addressing over a power-of-two table: one block, however many records
        std::vector<const void *> records;
        QSet<QString> names;
        void reserve(int count);
        void insert(const void *record);
        bool holdsRecord(const void *record) const;
        bool holds(const QTableWidgetItem *item) const;

    private:
        size_t slotOf(const void *record) const;
    };
    ChosenAttributes chosenAttributes() const;
    QString emptyReason(const ChosenAttributes &chosen) const;
    void moveToTopTable();
    bool chosenEditorHasFocus() const;
    // Puts two clones of `item` into `row`, one per column.
    static void setRowItems(QTableWidget *table, int row, const QTableWidgetItem *item);
    static QList<int> selectedRows(const QTableWidget *table);
    static void removeRows(QTableWidget *table, const QList<int> &rows);
    // Makes the row current and its only selected row, on the name column (where a screen
    // reader then reads the attribute; edits open on the row's item all the same), and scrolls
    // it into view.
    void makeCurrent(QTableWidget *table, int row);
    // Scrolls both tables so that their current rows show; an upper current row that is
    // hidden gives way to the first shown one.
    void revealCurrentRows();
    // The palette of both tables, from the window's.
    void updateTablePalettes();
    void beginBatch();
    void endBatch();
    void forgetTopRows();
    // Opens at the size that shows a dozen rows of each table, as far as the screen allows,
    // unless the caller has sized the window.
    void setOpeningSize();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AttributesSelectionDialog *const q;
    int m_entityDID;
    int m_displayUnits = -1;
    QList<DataItem *> m_entities;
    QComboBox *m_entityList = nullptr;
    QComboBox *m_groupList = nullptr;
    QLineEdit *m_filterText = nullptr;
    QTableWidget *m_topTable = nullptr;
    QTableWidget *m_chosenTable = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPointer<QMenu> m_contextMenu;
    int m_contextRow = -1;
    bool m_connected = false;

    // While a whole selection is added or removed (a batch), the hooks' requests for the
    // upper table's current row wait for the batch's end, and names are looked up in an index.
    enum PendingCurrent {
        NoPendingCurrent,
        PendingFirstVisible,
        PendingItem
    };
    int m_batch = 0;
    PendingCurrent m_pendingCurrent = NoPendingCurrent;
    QTableWidgetItem *m_pendingItem = nullptr; // an upper item, not owned
    mutable QHash<QString, QTableWidgetItem *> m_nameIndex;
    mutable bool m_nameIndexValid = false;
    bool m_countPending = false;
    // Whether the dialog takes an attribute off the upper table as it is added: learnt from
    // the add hook, so that the empty table's reason speaks of chosen attributes only then.
    bool m_hidesChosen = false;
    // A dialog's own restore adds rows without the window's Add: upper rows hidden while the
    // selection is the one of the last fill (where the filter shows every filled row), for
    // the empty table's reason to check against the chosen rows.
    struct Selection
    {
        int entity = -1;
        QString group;
        QString text;
        bool operator==(const Selection &other) const
        {
            return entity == other.entity && group == other.group && text == other.text;
        }
    };
    Selection currentSelection() const
    {
        return {m_entityList->currentIndex(), m_groupList->currentText(), m_filterText->text()};
    }
    Selection m_fillSelection;
    bool m_selectionAsFilled = false; // kept as the lists and the text change
    void noteSelection() { m_selectionAsFilled = currentSelection() == m_fillSelection; }
    QVector<int> m_hiddenUnderFillSelection;
    // Learns from those rows whether the dialog hides chosen rows.
    void learnHidingOfChosen(const ChosenAttributes &chosen);

    QString m_shownText; // the upper table's count of shown rows, or why none shows
    QString m_addedNote; // what the last Add added, until the user moves on
    bool m_descriptionsPending = false;
};

DataItem::DataItem(const QString &text, QVariant data, int flags)
    : d(new DataItemPrivate{text, std::move(data), flags})
{
}

DataItem::~DataItem()
{
    delete d;
}

AttributesSelectionDialog::AttributesSelectionDialog(int entityDID, QWidget *parent,
                                                     QFlags<Qt::WindowType> flags)
    : QDialog(parent, flags), d(new AttributesSelectionDialogPrivate(this, entityDID))
{
    d->buildWindow();
}

AttributesSelectionDialog::~AttributesSelectionDialog()
{
    delete d;
}

AttributesSelectionDialogPrivate::AttributesSelectionDialogPrivate(
    AttributesSelectionDialog *dialog, int entityDID)
    : q(dialog), m_entityDID(entityDID)
{
}

void AttributesSelectionDialogPrivate::buildWindow()
{
    q->setWindowTitle(message(TitleKey));

    // created in visual order, which is the order Tab walks
    auto *entityLabel = new QLabel(message(EntityLabelKey), q);
    m_entityList = new QComboBox(q);
    m_entityList->setObjectName(QStringLiteral("entityList"));
    m_entityList->setAccessibleName(message(EntityNameKey));
    entityLabel->setBuddy(m_entityList);

    auto *groupLabel = new QLabel(message(GroupLabelKey), q);
    m_groupList = new QComboBox(q);
    m_groupList->setObjectName(QStringLiteral("groupList"));
    m_groupList->setAccessibleName(message(GroupNameKey));
    groupLabel->setBuddy(m_groupList);

    auto *filterLabel = new QLabel(message(FilterLabelKey), q);
    m_filterText = new QLineEdit(q);
    m_filterText->setObjectName(QStringLiteral("filterText"));
    m_filterText->setAccessibleName(message(FilterNameKey));
    m_filterText->setPlaceholderText(message(FilterPlaceholderKey));
    m_filterText->setClearButtonEnabled(true);
    // the clear button shows an icon alone; screen readers read its name
    const QList<QToolButton *> filterButtons = m_filterText->findChildren<QToolButton *>();
    for (QToolButton *button : filterButtons) {
        button->setAccessibleName(message(ClearFilterKey));
        button->setToolTip(message(ClearFilterKey));
    }
    // a pattern stays readable at the window's smallest, and the placeholder whole
    m_filterText->setMinimumWidth(
        qMax(20 * m_filterText->fontMetrics().averageCharWidth(), filterFieldWidth(m_filterText)));
    m_filterText->installEventFilter(this);
    filterLabel->setBuddy(m_filterText);

    m_topTable = new AttributeTable(q, QStringLiteral("topTable"));
    m_topTable->setAccessibleName(message(TopTableNameKey));
    m_topTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    attributeTable(m_topTable)->setNameColumnOnly(true);
    m_topTable->installEventFilter(this);

    m_countLabel = new QLabel(q);
    m_countLabel->setObjectName(QStringLiteral("shownCount"));
    m_addButton = new QPushButton(message(AddKey), q);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(message(RemoveKey), q);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));

    m_chosenTable = new AttributeTable(q, QStringLiteral("chosenTable"));
    m_chosenTable->setAccessibleName(message(ChosenTableNameKey));
    m_chosenTable->setEditTriggers(QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
    m_chosenTable->installEventFilter(this);
    // rows as tall as the editors that open in them, and no taller
    const int rowHeight =
        qMax(m_filterText->sizeHint().height(), m_entityList->sizeHint().height());
    for (QTableWidget *table : {m_topTable, m_chosenTable})
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
    updateTablePalettes();

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, q);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    QPushButton *okButton = m_buttonBox->button(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setText(message(OkKey));
    QPushButton *cancelButton = m_buttonBox->button(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setText(message(CancelKey));

    auto *selectionRow = new QHBoxLayout;
    selectionRow->addWidget(entityLabel);
    selectionRow->addWidget(m_entityList, 1);
    selectionRow->addWidget(groupLabel);
    selectionRow->addWidget(m_groupList, 1);
    selectionRow->addWidget(filterLabel);
    selectionRow->addWidget(m_filterText, 3);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_countLabel, 1);
    buttonRow->addWidget(m_addButton);
    buttonRow->addWidget(m_removeButton);
    buttonRow->addStretch(1);

    auto *layout = new QVBoxLayout(q);
    layout->addLayout(selectionRow);
    layout->addWidget(m_topTable, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(m_chosenTable, 1);
    layout->addWidget(m_buttonBox);

    // Ctrl+F, as Alt and the label's mnemonic, reaches the filter from anywhere in the window
    auto *findShortcut = new QShortcut(QKeySequence::Find, q);
    connect(findShortcut, &QShortcut::activated, this,
            [this] { m_filterText->setFocus(Qt::ShortcutFocusReason); });

    connect(m_buttonBox, &QDialogButtonBox::accepted, q, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, q, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, [this] { addSelectedRows(); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { removeSelectedRows(); });
    connect(m_topTable, &QAbstractItemView::doubleClicked, this, [this] { addSelectedRows(); });
    for (QTableWidget *table : {m_topTable, m_chosenTable}) {
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &AttributesSelectionDialogPrivate::scheduleDescriptions);
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &AttributesSelectionDialogPrivate::scheduleDescriptions);
    }
    // whether the selection is still the one of the last fill, known before any filter runs
    connect(m_entityList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialogPrivate::noteSelection);
    connect(m_groupList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialogPrivate::noteSelection);
    connect(m_filterText, &QLineEdit::textChanged, this,
            &AttributesSelectionDialogPrivate::noteSelection);
    // what an Add said holds until the user moves on
    connect(m_topTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_addedNote.clear(); });

    QAbstractItemModel *topModel = m_topTable->model();
    connect(topModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &AttributesSelectionDialogPrivate::forgetTopRows);
    connect(topModel, &QAbstractItemModel::rowsInserted, this,
            &AttributesSelectionDialogPrivate::forgetTopRows);
    connect(topModel, &QAbstractItemModel::modelAboutToBeReset, this,
            &AttributesSelectionDialogPrivate::forgetTopRows);
    connect(topModel, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &AttributesSelectionDialogPrivate::forgetTopRows);
    connect(topModel, &QAbstractItemModel::dataChanged, this,
            &AttributesSelectionDialogPrivate::forgetTopRows);

    // the window's opening size is set as it is first shown
    q->installEventFilter(this);

    updateShownCount();
    // a user who opens the window and types narrows the list
    m_filterText->setFocus();
}

AttributesSelectionDialogPrivate::~AttributesSelectionDialogPrivate()
{
    // the tables outlive this part of the dialog: their rows go after it
    m_topTable->model()->disconnect(this);
    qDeleteAll(m_entities);
}

void AttributesSelectionDialogPrivate::fillEntityList(const QList<DataItem *> &entries)
{
    qDeleteAll(m_entities);
    m_entities.clear();
    for (DataItem *entry : entries) {
        if (entry)
            m_entities.append(entry);
    }

    const QSignalBlocker blocker(m_entityList);
    m_entityList->clear();
    int selected = -1;
    for (int i = 0; i < m_entities.size(); ++i) {
        const DataItem *entry = m_entities.at(i);
        m_entityList->addItem(entry->d->text, entry->d->data);
        if (selected < 0 && entry->d->data.toUInt() == AllEntities)
            selected = i;
    }
    m_entityList->setCurrentIndex(m_entities.isEmpty() ? -1 : qMax(selected, 0));
    noteSelection();
}

int AttributesSelectionDialogPrivate::getSelectedEntityMask() const
{
    const int index = m_entityList->currentIndex();
    if (index < 0)
        return 0;
    return static_cast<int>(m_entityList->itemData(index).toUInt());
}

void AttributesSelectionDialogPrivate::fillGroupsList(const QStringList &groups)
{
    const QSignalBlocker blocker(m_groupList);
    m_groupList->clear();
    m_groupList->addItems(groups);
    m_groupList->setCurrentIndex(groups.isEmpty() ? -1 : 0);
    noteSelection();
}

QString AttributesSelectionDialogPrivate::getSelectedGroupName() const
{
    return m_groupList->currentText();
}

QString AttributesSelectionDialogPrivate::getUserFilterText() const
{
    return m_filterText->text();
}

void AttributesSelectionDialogPrivate::setRowItems(QTableWidget *table, int row,
                                                   const QTableWidgetItem *item)
{
    for (int column = 0; column < ColumnCount; ++column)
        table->setItem(row, column, item->clone());
}

void AttributesSelectionDialogPrivate::fillAttributeList(const QList<QTableWidgetItem *> &items)
{
    m_fillSelection = currentSelection();
    m_selectionAsFilled = true;
    m_hiddenUnderFillSelection.clear();
    const bool sorting = m_topTable->isSortingEnabled();
    m_topTable->setSortingEnabled(false);
    m_topTable->setRowCount(0);
    int rows = 0;
    for (const QTableWidgetItem *item : items) {
        if (item)
            ++rows;
    }
    m_topTable->setRowCount(rows);
    {
        // announcing every cell as it is filled would cost more than the fill itself: the new
        // rows are announced as changed once, after the fill
        const QSignalBlocker quiet(m_topTable->model());
        int row = 0;
        for (const QTableWidgetItem *item : items) {
            if (item)
                setRowItems(m_topTable, row++, item);
        }
    }
    if (rows > 0) {
        QAbstractItemModel *model = m_topTable->model();
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, ColumnCount - 1));
    }
    m_topTable->setSortingEnabled(sorting);
    updateShownCount();
}

QList<QTableWidgetItem *> AttributesSelectionDialogPrivate::getTopListItems(bool visibleOnly) const
{
    QList<QTableWidgetItem *> items;
    const int rows = m_topTable->rowCount();
    items.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        if (visibleOnly && m_topTable->isRowHidden(row))
            continue;
        if (QTableWidgetItem *item = m_topTable->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

QList<QTableWidgetItem *> AttributesSelectionDialogPrivate::getChosenList() const
{
    QList<QTableWidgetItem *> items;
    for (int row = 0; row < m_chosenTable->rowCount(); ++row) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            items.append(item);
    }
    return items;
}

void AttributesSelectionDialogPrivate::appendChosenRows(const QList<QTableWidgetItem *> &items)
{
    int count = 0;
    for (const QTableWidgetItem *item : items) {
        if (item)
            ++count;
    }
    if (count == 0)
        return;
    const bool sorting = m_chosenTable->isSortingEnabled();
    m_chosenTable->setSortingEnabled(false);
    const int first = m_chosenTable->rowCount();
    m_chosenTable->setRowCount(first + count);
    {
        // as in the upper table's fill: the new rows are announced as changed once, after it
        const QSignalBlocker quiet(m_chosenTable->model());
        int row = first;
        for (const QTableWidgetItem *item : items) {
            if (item)
                setRowItems(m_chosenTable, row++, item);
        }
    }
    QAbstractItemModel *model = m_chosenTable->model();
    emit model->dataChanged(model->index(first, 0),
                            model->index(first + count - 1, ColumnCount - 1));
    m_chosenTable->setSortingEnabled(sorting);
    updateShownCount();
}

void AttributesSelectionDialogPrivate::setTopViewRowsVisiblity(int row, bool visible)
{
    if (row < 0 || row >= m_topTable->rowCount())
        return;
    // the filter calls this for every row; only a change costs a relayout
    if (m_topTable->isRowHidden(row) != visible)
        return;
    m_topTable->setRowHidden(row, !visible);
    if (!visible && !m_hidesChosen && m_selectionAsFilled)
        m_hiddenUnderFillSelection.append(row);
    // the count follows once the caller is done; the base's own operations update it at their end
    if (!m_countPending) {
        m_countPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_countPending)
                    updateShownCount();
            },
            Qt::QueuedConnection);
    }
}

// A current row that is still shown stays current: the user keeps their place.
void AttributesSelectionDialogPrivate::setFirstVisibleItemAsCurrent()
{
    if (m_batch) {
        m_pendingCurrent = PendingFirstVisible;
        return;
    }
    const int current = m_topTable->currentRow();
    if (current >= 0 && !m_topTable->isRowHidden(current)
        && m_topTable->item(current, RowItemColumn))
        return;
    for (int row = 0; row < m_topTable->rowCount(); ++row) {
        if (!m_topTable->isRowHidden(row) && m_topTable->item(row, RowItemColumn)) {
            makeCurrent(m_topTable, row);
            return;
        }
    }
    m_topTable->setCurrentItem(nullptr);
    m_topTable->clearSelection();
}

void AttributesSelectionDialogPrivate::setTopViewCurrentItem(QTableWidgetItem *item)
{
    if (!item || item->tableWidget() != m_topTable)
        return;
    if (m_batch) {
        m_pendingCurrent = PendingItem;
        m_pendingItem = item;
        return;
    }
    makeCurrent(m_topTable, item->row());
}

QTableWidgetItem *AttributesSelectionDialogPrivate::findItemByAttrName(const QString &name) const
{
    if (m_batch) {
        // a whole selection asks for many names: index the upper rows once, first row first
        if (!m_nameIndexValid) {
            m_nameIndex.clear();
            m_nameIndex.reserve(m_topTable->rowCount());
            for (int row = 0; row < m_topTable->rowCount(); ++row) {
                QTableWidgetItem *item = m_topTable->item(row, RowItemColumn);
                if (!item)
                    continue;
                const QString itemName = item->data(AttrNameRole).toString();
                if (!m_nameIndex.contains(itemName))
                    m_nameIndex.insert(itemName, item);
            }
            m_nameIndexValid = true;
        }
        return m_nameIndex.value(name, nullptr);
    }
    for (int row = 0; row < m_topTable->rowCount(); ++row) {
        QTableWidgetItem *item = m_topTable->item(row, RowItemColumn);
        if (item && item->data(AttrNameRole).toString() == name)
            return item;
    }
    return nullptr;
}

void AttributesSelectionDialogPrivate::setItemDelegate(QStyledItemDelegate *delegate)
{
    // a view without a delegate cannot paint
    if (delegate)
        m_chosenTable->setItemDelegate(delegate);
}

void AttributesSelectionDialogPrivate::connectSignal2Slots()
{
    if (m_connected)
        return;
    m_connected = true;
    connect(m_entityList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialogPrivate::runFilter);
    connect(m_groupList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AttributesSelectionDialogPrivate::runFilter);
    connect(m_filterText, &QLineEdit::textChanged, this,
            &AttributesSelectionDialogPrivate::runFilter);
}

void AttributesSelectionDialogPrivate::setCustomContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
    // a menu opened from the keyboard is announced by its name: one the caller left unnamed
    // is named after the rows it acts on
    if (menu && menu->accessibleName().isEmpty())
        menu->setAccessibleName(message(ContextMenuNameKey));
    m_chosenTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chosenTable, &QWidget::customContextMenuRequested, this,
            &AttributesSelectionDialogPrivate::showContextMenu, Qt::UniqueConnection);
}

void AttributesSelectionDialogPrivate::setHeaderTitle(int column, const QString &title)
{
    if (column < 0 || column >= ColumnCount)
        return;
    for (QTableWidget *table : {m_topTable, m_chosenTable}) {
        QTableWidgetItem *header = table->horizontalHeaderItem(column);
        if (!header) {
            header = new QTableWidgetItem;
            table->setHorizontalHeaderItem(column, header);
        }
        header->setText(title);
    }
}

bool AttributesSelectionDialogPrivate::setButtonPixmap(
    AttributesSelectionDialog::Buttons_Enum button, const QString &icon)
{
    QPushButton *target = button == AttributesSelectionDialog::AddButton ? m_addButton
        : button == AttributesSelectionDialog::RemoveButton              ? m_removeButton
                                                                         : nullptr;
    if (!target || icon.isEmpty())
        return false;

    QIcon found;
    for (const QString &path : {QStringLiteral(":/") + icon, QStringLiteral(":/icons/") + icon}) {
        if (QFile::exists(path)) {
            found = QIcon(path);
            break;
        }
    }
    if (found.isNull())
        found = QIcon::fromTheme(QFileInfo(icon).completeBaseName());
    if (found.isNull())
        return false;
    target->setIcon(found);
    return true;
}

QList<QTableWidgetItem *> AttributesSelectionDialogPrivate::getItemsForContextMenuCallback() const
{
    QList<QTableWidgetItem *> items;
    for (int row : selectedRows(m_chosenTable)) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            items.append(item);
    }
    if (items.isEmpty() && m_contextRow >= 0 && m_contextRow < m_chosenTable->rowCount()) {
        if (QTableWidgetItem *item = m_chosenTable->item(m_contextRow, RowItemColumn))
            items.append(item);
    }
    return items;
}

void AttributesSelectionDialogPrivate::editCurrentItem()
{
    const QModelIndex current = m_chosenTable->currentIndex();
    if (!current.isValid())
        return;
    m_chosenTable->edit(current.sibling(current.row(), RowItemColumn));
}

void AttributesSelectionDialog::buildInitialLists()
{
}

void AttributesSelectionDialog::filterAttributeList()
{
}

void AttributesSelectionDialog::setupContextMenu()
{
}

void AttributesSelectionDialog::setDisplayUnits(int units)
{
    d->m_displayUnits = units;
}

void AttributesSelectionDialog::addButtonClickedCB(QTableWidgetItem *item)
{
    Q_UNUSED(item);
}

void AttributesSelectionDialog::removeButtonClickedCB(QTableWidgetItem *item)
{
    Q_UNUSED(item);
}

// Rows with a selected cell, in table order: read from the selection's ranges, so that a
// selection of every row costs one pass.
QList<int> AttributesSelectionDialogPrivate::selectedRows(const QTableWidget *table)
{
    const int rowCount = table->rowCount();
    std::vector<bool> selected(size_t(qMax(rowCount, 0)), false);
    const QItemSelection selection = table->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int row = qMax(range.top(), 0); row <= range.bottom() && row < rowCount; ++row)
            selected[size_t(row)] = true;
    }
    QList<int> rows;
    for (int row = 0; row < rowCount; ++row) {
        if (selected[size_t(row)])
            rows.append(row);
    }
    return rows;
}

void AttributesSelectionDialogPrivate::beginBatch()
{
    // as in the filter: with updates off, each shown or hidden row costs no relayout of the
    // rows below it
    if (m_batch++ == 0)
        m_topTable->setUpdatesEnabled(false);
}

// Carries out the last current-row request the hooks made during the batch.
void AttributesSelectionDialogPrivate::endBatch()
{
    if (--m_batch > 0)
        return;
    m_topTable->setUpdatesEnabled(true);
    m_nameIndex.clear();
    m_nameIndexValid = false;
    const PendingCurrent pending = m_pendingCurrent;
    QTableWidgetItem *item = m_pendingItem;
    m_pendingCurrent = NoPendingCurrent;
    m_pendingItem = nullptr;
    if (pending == PendingFirstVisible)
        setFirstVisibleItemAsCurrent();
    else if (pending == PendingItem)
        setTopViewCurrentItem(item);
}

// The upper table's rows can change under a hook (a refill): forget what points into them.
void AttributesSelectionDialogPrivate::forgetTopRows()
{
    m_nameIndex.clear();
    m_nameIndexValid = false;
    m_pendingItem = nullptr;
    if (m_pendingCurrent == PendingItem)
        m_pendingCurrent = NoPendingCurrent;
}

void AttributesSelectionDialogPrivate::makeCurrent(QTableWidget *table, int row)
{
    const QModelIndex index = table->model()->index(row, 0);
    table->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    attributeTable(table)->reveal(index);
}

QList<int> AttributesSelectionDialogPrivate::rowsToActOn(const QTableWidget *table,
                                                         bool currentWhenNoneMarked)
{
    QList<int> rows;
    // a row hidden by the filter is not on offer, even if it is still marked
    for (int row : selectedRows(table)) {
        if (!table->isRowHidden(row))
            rows.append(row);
    }
    const int current = table->currentRow();
    if (rows.isEmpty() && currentWhenNoneMarked && current >= 0 && !table->isRowHidden(current))
        rows.append(current);
    return rows;
}

void AttributesSelectionDialogPrivate::revealCurrentRows()
{
    const int current = m_topTable->currentRow();
    if (current < 0 || m_topTable->isRowHidden(current))
        setFirstVisibleItemAsCurrent();
    for (QTableWidget *table : {m_topTable, m_chosenTable}) {
        const QModelIndex index = table->currentIndex();
        if (index.isValid() && !table->isRowHidden(index.row()))
            attributeTable(table)->reveal(index);
    }
}

void AttributesSelectionDialogPrivate::updateTablePalettes()
{
    for (QTableWidget *table : {m_topTable, m_chosenTable})
        distinguishInactiveSelection(table, q->palette());
}

void AttributesSelectionDialogPrivate::addSelectedRows(bool currentWhenNoneMarked)
{
    // Collect first: the callback may hide rows of the upper table.
    QList<QTableWidgetItem *> items;
    int lastAdded = -1;
    for (int row : rowsToActOn(m_topTable, currentWhenNoneMarked)) {
        if (QTableWidgetItem *item = m_topTable->item(row, RowItemColumn)) {
            items.append(item);
            lastAdded = row;
        }
    }
    if (items.isEmpty())
        return;

    // The hooks' requests for the current row each cost a pass over the upper table; in a
    // batch they are carried out once, at its end.
    beginBatch();
    // the chosen rows are inserted at once, and their cells announced as changed once: row by
    // row, every insertion would cost the views a relayout
    const bool sorting = m_chosenTable->isSortingEnabled();
    m_chosenTable->setSortingEnabled(false);
    const int first = m_chosenTable->rowCount();
    m_chosenTable->setRowCount(first + items.size());
    QAbstractItemModel *chosenModel = m_chosenTable->model();
    int row = first;
    for (QTableWidgetItem *item : qAsConst(items)) {
        {
            const QSignalBlocker quiet(chosenModel);
            setRowItems(m_chosenTable, row++, item);
        }
        const int topRow = item->row();
        const bool wasShown = !m_topTable->isRowHidden(topRow);
        q->addButtonClickedCB(item);
        if (wasShown && topRow < m_topTable->rowCount() && m_topTable->isRowHidden(topRow))
            m_hidesChosen = true;
    }
    emit chosenModel->dataChanged(chosenModel->index(first, 0),
                                  chosenModel->index(row - 1, ColumnCount - 1));
    m_chosenTable->setSortingEnabled(sorting);
    // the user's place: the next shown row after the last one added, else the nearest before
    int next = -1;
    const int rows = m_topTable->rowCount();
    for (int row = qMin(lastAdded, rows) + 1; row < rows && next < 0; ++row) {
        if (!m_topTable->isRowHidden(row) && m_topTable->item(row, RowItemColumn))
            next = row;
    }
    for (int row = qMin(lastAdded, rows - 1); row >= 0 && next < 0; --row) {
        if (!m_topTable->isRowHidden(row) && m_topTable->item(row, RowItemColumn))
            next = row;
    }
    if (next >= 0) {
        makeCurrent(m_topTable, next);
        // setFirstVisibleItemAsCurrent keeps a shown current row
        if (m_pendingCurrent == PendingFirstVisible)
            m_pendingCurrent = NoPendingCurrent;
    }
    endBatch();
    const int added = qMin(row, m_chosenTable->rowCount()) - first;
    const bool focusInTop = m_topTable->hasFocus();
    const bool topEmptied = attributeTable(m_topTable)->shownRowFrom(0, 1) < 0;
    // Said to a user in the upper table: where it has nothing left to offer, the focus follows
    // the added rows into the chosen table, marked there and the first current, in the name
    // column, so that it is read out and the keys act on them; else the upper table tells
    // how many were added.
    if (added > 0 && focusInTop && topEmptied) {
        QItemSelectionModel *selection = m_chosenTable->selectionModel();
        selection->setCurrentIndex(chosenModel->index(first, 0), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(chosenModel->index(first, 0),
                                         chosenModel->index(first + added - 1, ColumnCount - 1)),
                          QItemSelectionModel::ClearAndSelect);
        m_chosenTable->setFocus(Qt::OtherFocusReason);
        // the table's own focus event names the table; the current cell is told after it
        QMetaObject::invokeMethod(this, &AttributesSelectionDialogPrivate::announceChosenCurrent,
                                  Qt::QueuedConnection);
    }
    updateShownCount();
    revealCurrentRows();
    if (added > 0 && focusInTop && !topEmptied) {
        m_addedNote = added == 1 ? message(OneAddedKey) : message(SomeAddedKey).arg(added);
        updateDescriptions();
    }
}

void AttributesSelectionDialogPrivate::removeSelectedRows(bool currentWhenNoneMarked)
{
    const QList<int> rows = rowsToActOn(m_chosenTable, currentWhenNoneMarked);
    if (rows.isEmpty())
        return;
    beginBatch();
    for (int row : rows) {
        if (QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn))
            q->removeButtonClickedCB(item);
    }
    endBatch();
    removeRows(m_chosenTable, rows);
    // the row that takes the first removed one's place is current and selected
    if (m_chosenTable->rowCount() > 0)
        makeCurrent(m_chosenTable, qMin(rows.first(), m_chosenTable->rowCount() - 1));
    updateShownCount();
    revealCurrentRows();
}

// Removes the rows (ascending, each in the table) in one pass over the rows below the first:
// removing them one at a time would move every row below each removed one.
void AttributesSelectionDialogPrivate::removeRows(QTableWidget *table, const QList<int> &rows)
{
    QAbstractItemModel *model = table->model();
    const int first = rows.first();
    if (rows.last() - first + 1 == rows.size()) {
        model->removeRows(first, rows.size());
        return;
    }
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    const int rowCount = table->rowCount();
    int target = first;
    {
        // the moves are announced as one change below
        const QSignalBlocker quiet(model);
        int removed = 0;
        for (int row = first; row < rowCount; ++row) {
            const bool removing = removed < rows.size() && rows.at(removed) == row;
            for (int column = 0; column < ColumnCount; ++column) {
                QTableWidgetItem *item = table->takeItem(row, column);
                if (removing)
                    delete item;
                else
                    table->setItem(target, column, item);
            }
            if (removing)
                ++removed;
            else
                ++target;
        }
    }
    if (target > first)
        emit model->dataChanged(model->index(first, 0), model->index(target - 1, ColumnCount - 1));
    model->removeRows(target, rowCount - target);
    table->setSortingEnabled(sorting);
}

void AttributesSelectionDialogPrivate::showContextMenu(const QPoint &position)
{
    // the position is in viewport coordinates
    m_contextRow = m_chosenTable->rowAt(position.y());
    if (m_contextMenu)
        m_contextMenu->popup(m_chosenTable->viewport()->mapToGlobal(position));
}

void AttributesSelectionDialogPrivate::runFilter()
{
    // the filter may show and hide thousands of rows: repaint once, at the end
    m_topTable->setUpdatesEnabled(false);
    q->filterAttributeList();
    m_topTable->setUpdatesEnabled(true);
    updateShownCount();
    revealCurrentRows();
}

void AttributesSelectionDialogPrivate::updateShownCount()
{
    m_countPending = false;
    const int rows = m_topTable->rowCount();
    int shown = 0;
    for (int row = 0; row < rows; ++row) {
        if (!m_topTable->isRowHidden(row))
            ++shown;
    }
    const QString count = message(CountKey).arg(shown).arg(rows);
    m_countLabel->setText(count);
    QString reason;
    if (shown == 0) {
        // the chosen rows are read once for both questions, and only where one asks of them
        const bool asks = m_hidesChosen || !m_hiddenUnderFillSelection.isEmpty();
        const ChosenAttributes chosen = asks ? chosenAttributes() : ChosenAttributes();
        learnHidingOfChosen(chosen);
        reason = emptyReason(chosen);
    }
    attributeTable(m_topTable)->setEmptyText(reason);
    // what the viewport shows, for screen readers
    m_shownText = reason.isEmpty() ? count : reason;
    updateDescriptions();
}

void AttributesSelectionDialogPrivate::announceChosenCurrent()
{
    const QModelIndex current = m_chosenTable->currentIndex();
    if (!m_chosenTable->hasFocus() || !current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_chosenTable);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (QAccessibleInterface *cell =
            cells ? cells->cellAt(current.row(), current.column()) : nullptr) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void AttributesSelectionDialogPrivate::scheduleDescriptions()
{
    if (m_descriptionsPending)
        return;
    m_descriptionsPending = true;
    QMetaObject::invokeMethod(this, &AttributesSelectionDialogPrivate::updateDescriptions,
                              Qt::QueuedConnection);
}

void AttributesSelectionDialogPrivate::updateDescriptions()
{
    m_descriptionsPending = false;
    for (QTableWidget *table : {m_topTable, m_chosenTable}) {
        QStringList parts;
        if (table == m_topTable) {
            parts << m_addedNote << m_shownText;
        }
        // the marked rows may lie off screen: their count goes with the current row; counted
        // from the selection, without a pass over every row at each move
        int marked = 0;
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        for (const QModelIndex &index : rows)
            marked += table->isRowHidden(index.row()) ? 0 : 1;
        const int current = table->currentRow();
        const bool currentMarked =
            current >= 0 && table->selectionModel()->isRowSelected(current, QModelIndex());
        if (marked > 1 || (marked == 1 && !currentMarked))
            parts << message(MarkedKey).arg(marked);
        parts.removeAll(QString());
        const QString description = parts.join(QStringLiteral(", "));
        // each change is sent to screen readers, which read the focused table's
        if (table->accessibleDescription() != description)
            table->setAccessibleDescription(description);
    }
}

// A row is chosen when the chosen table holds its attribute: the same record, read without
// making a text of every row's name; a row without a record goes by its name.
AttributesSelectionDialogPrivate::ChosenAttributes
AttributesSelectionDialogPrivate::chosenAttributes() const
{
    ChosenAttributes chosen;
    const int rows = m_chosenTable->rowCount();
    chosen.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem *item = m_chosenTable->item(row, RowItemColumn);
        if (!item)
            continue;
        if (const void *record = item->data(AttrDefinitionRole).value<void *>())
            chosen.insert(record);
        else
            chosen.names.insert(item->data(AttrNameRole).toString());
    }
    return chosen;
}

void AttributesSelectionDialogPrivate::ChosenAttributes::reserve(int count)
{
    size_t size = 16;
    while (size < 2 * size_t(qMax(count, 0)))
        size *= 2;
    records.assign(size, nullptr);
}

size_t AttributesSelectionDialogPrivate::ChosenAttributes::slotOf(const void *record) const
{
    // records are aligned: their low bits say nothing; the multiplier spreads the rest
    const size_t mask = records.size() - 1;
    size_t slot = size_t((quintptr(record) >> 4) * quint64(0x9E3779B97F4A7C15ull)) & mask;
    while (records[slot] && records[slot] != record)
        slot = (slot + 1) & mask;
    return slot;
}

void AttributesSelectionDialogPrivate::ChosenAttributes::insert(const void *record)
{
    records[slotOf(record)] = record;
}

bool AttributesSelectionDialogPrivate::ChosenAttributes::holdsRecord(const void *record) const
{
    return !records.empty() && records[slotOf(record)] == record;
}

bool AttributesSelectionDialogPrivate::ChosenAttributes::holds(const QTableWidgetItem *item) const
{
    if (!item)
        return false;
    if (const void *record = item->data(AttrDefinitionRole).value<void *>())
        return holdsRecord(record);
    return names.contains(item->data(AttrNameRole).toString());
}

void AttributesSelectionDialogPrivate::learnHidingOfChosen(const ChosenAttributes &chosen)
{
    if (m_hidesChosen || m_hiddenUnderFillSelection.isEmpty())
        return;
    for (int row : qAsConst(m_hiddenUnderFillSelection)) {
        const QTableWidgetItem *item =
            row < m_topTable->rowCount() ? m_topTable->item(row, RowItemColumn) : nullptr;
        const void *record = item ? item->data(AttrDefinitionRole).value<void *>() : nullptr;
        if (record && chosen.holdsRecord(record)) {
            m_hidesChosen = true;
            break;
        }
    }
    m_hiddenUnderFillSelection.clear();
}

// Why no upper row shows, as far as the window can tell: the user's own narrowing first. A
// window that takes chosen attributes off the list says that the others are not there.
QString AttributesSelectionDialogPrivate::emptyReason(const ChosenAttributes &chosen) const
{
    // a dialog that keeps chosen attributes on offer has no others to speak of: no row counts
    // as chosen, and none need be read
    bool allChosen = m_hidesChosen && m_topTable->rowCount() > 0;
    bool hidesChosen = false;
    for (int row = 0; m_hidesChosen && row < m_topTable->rowCount() && (allChosen || !hidesChosen);
         ++row) {
        const bool isChosen = chosen.holds(m_topTable->item(row, RowItemColumn));
        allChosen = allChosen && isChosen;
        hidesChosen = hidesChosen || isChosen;
    }
    if (allChosen)
        return message(AllChosenKey);
    if (!m_filterText->text().isEmpty())
        return message(hidesChosen ? NoOtherMatchKey : NoMatchKey);
    // the group list starts with the entry that offers every group
    if (m_groupList->currentIndex() > 0)
        return message(hidesChosen ? NoOtherGroupAttributesKey : NoGroupAttributesKey);
    return message(hidesChosen ? NoOtherEntityAttributesKey : NoEntityAttributesKey);
}

// Called as the window is shown, before it appears and is placed.
void AttributesSelectionDialogPrivate::setOpeningSize()
{
    if (!q->testAttribute(Qt::WA_Resized)) {
        QSize size = q->sizeHint();
        const QWidget *anchor = q->parentWidget() ? q->parentWidget()->window() : q;
        if (const QScreen *screen = anchor->screen()) {
            // leave room for the window frame
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        }
        q->resize(size.expandedTo(q->minimumSizeHint()));
    }
}

void AttributesSelectionDialogPrivate::showContextMenuOnCurrentRow()
{
    if (!m_contextMenu)
        return;
    const QModelIndex current = m_chosenTable->currentIndex();
    m_contextRow = current.row();
    QWidget *viewport = m_chosenTable->viewport();
    // below the current row, where the keyboard user is looking
    QRect area = current.isValid() ? m_chosenTable->visualRect(current) : QRect();
    area = area.intersected(viewport->rect());
    const QPoint position = area.isValid() ? area.bottomLeft() : QPoint(0, 0);
    m_contextMenu->popup(viewport->mapToGlobal(position));
}

void AttributesSelectionDialogPrivate::moveToTopTable()
{
    m_topTable->setFocus(Qt::TabFocusReason);
    const QModelIndex current = m_topTable->currentIndex();
    if (current.isValid() && !m_topTable->isRowHidden(current.row())
        && !m_topTable->selectionModel()->hasSelection())
        // selectRow() would clear the selection in a right-to-left table whose last column
        // stretches to the view's edge, where it finds no column
        m_topTable->selectionModel()->select(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// An editor open in the chosen table keeps its own keys: Delete there edits the text, and
// an Enter that it passes on has committed the edit already.
bool AttributesSelectionDialogPrivate::chosenEditorHasFocus() const
{
    if (attributeTable(m_chosenTable)->isEditing())
        return true;
    const QWidget *focus = QApplication::focusWidget();
    return focus && m_chosenTable->viewport()->isAncestorOf(focus);
}

bool AttributesSelectionDialogPrivate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == q) {
        if (event->type() == QEvent::Show) {
            setOpeningSize();
            // each time the window opens, where the user types first (the dialog focuses
            // what was focused when it last closed)
            m_filterText->setFocus(Qt::OtherFocusReason);
            // once laid out, the current rows show
            QMetaObject::invokeMethod(this, &AttributesSelectionDialogPrivate::revealCurrentRows,
                                      Qt::QueuedConnection);
        } else if (event->type() == QEvent::PaletteChange) {
            updateTablePalettes();
        }
        return false;
    }
    if (event->type() == QEvent::ContextMenu && watched == m_chosenTable
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        showContextMenuOnCurrentRow();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (watched == m_filterText && isEnter(key)) {
        // taken here, or the dialog's default button would close the window unchosen
        moveToTopTable();
        return true;
    }
    if (watched == m_topTable && isEnter(key)) {
        // the rows marked, or the current one where none is
        addSelectedRows(true);
        return true;
    }
    if (watched == m_chosenTable && !chosenEditorHasFocus()) {
        if (isEnter(key)) {
            const QModelIndex current = m_chosenTable->currentIndex();
            if (current.isValid())
                m_chosenTable->edit(current);
            return true;
        }
        if (key == Qt::Key_Delete) {
            removeSelectedRows(true);
            return true;
        }
        if (key == Qt::Key_Menu
            || (key == Qt::Key_F10 && keyEvent->modifiers() == Qt::ShiftModifier)) {
            showContextMenuOnCurrentRow();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- the dialog's members, each handed on to the window ----------------------------------

int AttributesSelectionDialog::getEntityDID()
{
    return d->m_entityDID;
}

void AttributesSelectionDialog::fillEntityList(const QList<DataItem *> &entries)
{
    d->fillEntityList(entries);
}

int AttributesSelectionDialog::getSelectedEntityMask()
{
    return d->getSelectedEntityMask();
}

void AttributesSelectionDialog::fillGroupsList(const QStringList &groups)
{
    d->fillGroupsList(groups);
}

QString AttributesSelectionDialog::getSelectedGroupName()
{
    return d->getSelectedGroupName();
}

QString AttributesSelectionDialog::getUserFilterText()
{
    return d->getUserFilterText();
}

void AttributesSelectionDialog::fillAttributeList(const QList<QTableWidgetItem *> &items)
{
    d->fillAttributeList(items);
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getTopListItems(bool visibleOnly)
{
    return d->getTopListItems(visibleOnly);
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getChosenList() const
{
    return d->getChosenList();
}

void AttributesSelectionDialog::setTopViewRowsVisiblity(int row, bool visible)
{
    d->setTopViewRowsVisiblity(row, visible);
}

void AttributesSelectionDialog::setFirstVisibleItemAsCurrent()
{
    d->setFirstVisibleItemAsCurrent();
}

void AttributesSelectionDialog::setTopViewCurrentItem(QTableWidgetItem *item)
{
    d->setTopViewCurrentItem(item);
}

QTableWidgetItem *AttributesSelectionDialog::findItemByAttrName(const QString &name)
{
    return d->findItemByAttrName(name);
}

int AttributesSelectionDialog::displayUnits()
{
    return d->m_displayUnits;
}

void AttributesSelectionDialog::setItemDelegate(QStyledItemDelegate *delegate)
{
    d->setItemDelegate(delegate);
}

void AttributesSelectionDialog::connectSignal2Slots()
{
    d->connectSignal2Slots();
}

void AttributesSelectionDialog::setCustomContextMenu(QMenu *menu)
{
    d->setCustomContextMenu(menu);
}

void AttributesSelectionDialog::setHeaderTitle(int column, const QString &title)
{
    d->setHeaderTitle(column, title);
}

bool AttributesSelectionDialog::setButtonPixmap(Buttons_Enum button, const QString &icon)
{
    return d->setButtonPixmap(button, icon);
}

QList<QTableWidgetItem *> AttributesSelectionDialog::getItemsForContextMenuCallback()
{
    return d->getItemsForContextMenuCallback();
}

void AttributesSelectionDialog::editCurrentItem()
{
    d->editCurrentItem();
}

// ---- what the demo host and the tests reach beyond the dialog's members ---------------------

QTableWidget *HostGui::topTable(const AttributesSelectionDialog *dialog)
{
    return AttributesSelectionDialogPrivate::get(dialog)->m_topTable;
}

QTableWidget *HostGui::chosenTable(const AttributesSelectionDialog *dialog)
{
    return AttributesSelectionDialogPrivate::get(dialog)->m_chosenTable;
}

void HostGui::appendChosenRows(AttributesSelectionDialog *dialog,
                               const QList<QTableWidgetItem *> &items)
{
    AttributesSelectionDialogPrivate::get(dialog)->appendChosenRows(items);
}

#include "AttributesSelectionDialog.moc"
