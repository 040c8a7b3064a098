// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What the test areas share: the live-block check, records and condition blocks made by
// hand, the open editor of a view, and one dialog's window with its widgets found by name.

#include "samevalue.h"

#include <orv/orv_qt.h>

#include <host/AttributesSelectionDialog.h>
#include <host/standin/kast.h>
#include <host/standin/pim_lowlevel.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cstdint>
#include <cstring>
#include <memory>

// What the stand-in window does beyond the base's contract (its keyboard walk, its count of
// shown rows, its accessible names) is not asked of a base window of the host's.
#ifdef ORVQT_TESTS_ON_HOST_WINDOW
#  define SKIP_UNLESS_STANDIN_WINDOW() QSKIP("the stand-in window's own behaviour")
#else
#  define SKIP_UNLESS_STANDIN_WINDOW() \
    do {                               \
    } while (false)
#endif

namespace TestSupport {

// The memory blocks alive when a test starts; every test leaves exactly that many behind.
struct LiveBlocks
{
    long atStart = 0;

    void start() { atStart = pim__mem_live_blocks(); }
    void check() const { QCOMPARE(pim__mem_live_blocks(), atStart); }
};

// ---- records and condition blocks -------------------------------------------------------------

inline QVariant attributeOf(const OrvQt::AttributeDefinition *record)
{
    return QVariant::fromValue<void *>(const_cast<OrvQt::AttributeDefinition *>(record));
}

// An all-zero record, for layouts the catalogue's own builder cannot express.
inline OrvQt::AttributeDefinition blankRecord()
{
    OrvQt::AttributeDefinition record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// A zeroed record with texts; the value area is the caller's. Its pointers must name static
// storage, since the catalogue keeps them as they are.
inline OrvQt::AttributeDefinition handRecord(std::int32_t type, const char *name)
{
    OrvQt::AttributeDefinition record = blankRecord();
    record.type = type;
    std::strncpy(record.name, name, sizeof record.name - 1);
    std::strncpy(record.prompt, "Prompt", sizeof record.prompt - 1);
    std::strncpy(record.group, "G", sizeof record.group - 1);
    record.entityMask = int(OrvQt::AllEntities);
    return record;
}

// Copies exactly these bytes into a fixed field, as many as fit: a field filled to its last
// byte keeps no terminator.
template<std::size_t Width>
void setFieldBytes(char (&field)[Width], const QByteArray &bytes)
{
    std::memcpy(field, bytes.constData(), qMin(std::size_t(bytes.size()), Width));
}

inline OrvQt::FilterCondition &blockOf(const OrvQt::KastAttrLWI &item)
{
    return *OrvQt::AttrFilterLWI::conditionOf(item.attrValue());
}

inline OrvQt::FilterCondition &blockOf(const OrvQt::KastAttrLWI *item)
{
    return blockOf(*item);
}

inline QByteArray blockBytes(const OrvQt::FilterCondition &condition)
{
    return QByteArray(reinterpret_cast<const char *>(&condition),
                      int(sizeof(OrvQt::FilterCondition)));
}

// ---- views and dialogs --------------------------------------------------------------------------

// The open editor of a view; a closed one is hidden until its deferred deletion.
inline QWidget *editorOf(const QAbstractItemView *view)
{
    const QList<QWidget *> children =
        view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// The filter field's clear button fades in and out; a fade still running when its window goes
// ends at the next animation tick. Test areas that type into the field end with this, so that
// the leak check at exit finds no fade left over.
inline void letFadesEnd()
{
    QTest::qWait(250);
}

// The window of one dialog, shown, its widgets found by name, with model testers on both
// tables. Rows are found by the attribute name of their column-1 item.
struct DialogWindow
{
    std::unique_ptr<AttributesSelectionDialog> dialog;
    QComboBox *entities = nullptr;
    QComboBox *groups = nullptr;
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr;
    QTableWidget *chosen = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    // declared after the dialog, so that they go before its models do
    std::unique_ptr<QAbstractItemModelTester> topTester;
    std::unique_ptr<QAbstractItemModelTester> chosenTester;

    explicit DialogWindow(bool feature, int entityDID = 0)
    {
        if (feature)
            dialog.reset(new OrvQt::FeatureAttributesDialog(entityDID));
        else
            dialog.reset(new OrvQt::AttributesFilterDialog(entityDID));
        entities = dialog->findChild<QComboBox *>(QStringLiteral("entityList"));
        groups = dialog->findChild<QComboBox *>(QStringLiteral("groupList"));
        filterText = dialog->findChild<QLineEdit *>(QStringLiteral("filterText"));
        top = dialog->findChild<QTableWidget *>(QStringLiteral("topTable"));
        chosen = dialog->findChild<QTableWidget *>(QStringLiteral("chosenTable"));
        add = dialog->findChild<QPushButton *>(QStringLiteral("addButton"));
        remove = dialog->findChild<QPushButton *>(QStringLiteral("removeButton"));
        if (top)
            topTester.reset(new QAbstractItemModelTester(
                top->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        if (chosen)
            chosenTester.reset(new QAbstractItemModelTester(
                chosen->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        dialog->show();
    }

    bool complete() const
    {
        return entities && groups && filterText && top && chosen && add && remove;
    }

    // Makes the window the active one, so that editors take the focus as in a window the
    // user works in.
    bool activate()
    {
        QApplication::setActiveWindow(dialog.get());
        return QTest::qWaitForWindowActive(dialog.get());
    }

    static QString nameOf(QTableWidget *table, int row)
    {
        QTableWidgetItem *item = table->item(row, 1);
        return item ? item->data(OrvQt::AttrNameRole).toString() : QString();
    }

    QStringList topNames(bool visibleOnly) const
    {
        QStringList names;
        for (int row = 0; row < top->rowCount(); ++row) {
            if (!visibleOnly || !top->isRowHidden(row))
                names.append(nameOf(top, row));
        }
        return names;
    }

    QStringList chosenNames() const
    {
        QStringList names;
        for (int row = 0; row < chosen->rowCount(); ++row)
            names.append(nameOf(chosen, row));
        return names;
    }

    static int rowOf(QTableWidget *table, const QString &name)
    {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (nameOf(table, row) == name)
                return row;
        }
        return -1;
    }

    static bool selectText(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        return true;
    }

    // Types the filter text as a user does: short ASCII texts key by key (the table is
    // filtered after every key), others pasted whole.
    void type(const QString &text)
    {
        filterText->clear();
        bool ascii = text.size() <= 64;
        for (const QChar c : text)
            ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
        if (ascii)
            QTest::keyClicks(filterText, text);
        else
            filterText->setText(text);
    }

    // Clicks `button` with `row` of `table` alone selected and current.
    static void pressOnRow(QPushButton *button, QTableWidget *table, int row)
    {
        // selectRow() clears the selection in a right-to-left table whose last column
        // stretches to the view's edge: it looks for a column at that edge and finds none
        table->clearSelection();
        table->setCurrentCell(row, 0);
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect
                                            | QItemSelectionModel::Rows);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Adds the upper row of `name` with the add button.
    bool addByButton(const QString &name)
    {
        const int row = rowOf(top, name);
        if (row < 0)
            return false;
        pressOnRow(add, top, row);
        return rowOf(chosen, name) >= 0;
    }

    // Adds the first upper row with the add button; answers its copy in the chosen table.
    OrvQt::KastAttrLWI *addFirstRow()
    {
        if (top->rowCount() == 0)
            return nullptr;
        pressOnRow(add, top, 0);
        return dynamic_cast<OrvQt::KastAttrLWI *>(chosen->item(chosen->rowCount() - 1, 1));
    }

    // Adds the upper row of `name` by double-clicking it.
    bool addByDoubleClick(const QString &name)
    {
        const int row = rowOf(top, name);
        if (row < 0)
            return false;
        const QRect cell = top->visualRect(top->model()->index(row, 0));
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(top->viewport(), Qt::LeftButton, {}, cell.center());
        return rowOf(chosen, name) >= 0;
    }

    bool removeByButton(const QString &name)
    {
        const int row = rowOf(chosen, name);
        if (row < 0)
            return false;
        pressOnRow(remove, chosen, row);
        return rowOf(chosen, name) < 0;
    }

    // Selects the chosen rows of `names`, the first of them current.
    bool selectChosen(const QStringList &names)
    {
        chosen->clearSelection();
        for (const QString &name : names) {
            const int row = rowOf(chosen, name);
            if (row < 0)
                return false;
            chosen->selectionModel()->select(chosen->model()->index(row, 1),
                                             QItemSelectionModel::Select
                                                 | QItemSelectionModel::Rows);
        }
        if (!names.isEmpty())
            chosen->selectionModel()->setCurrentIndex(
                chosen->model()->index(rowOf(chosen, names.first()), 1),
                QItemSelectionModel::NoUpdate);
        return true;
    }

    // Triggers the context-menu action whose data is `code`.
    bool trigger(int code)
    {
        QMenu *menu = dialog->findChild<QMenu *>();
        if (!menu)
            return false;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (action->data() == QVariant(code)) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    OrvQt::KastAttrLWI *chosenItem(const QString &name) const
    {
        const int row = rowOf(chosen, name);
        return row < 0 ? nullptr : dynamic_cast<OrvQt::KastAttrLWI *>(chosen->item(row, 1));
    }

    // Opens the delegate's editor on the chosen row.
    QWidget *openEditor(int row)
    {
        const QModelIndex index = chosen->model()->index(row, 1);
        chosen->setCurrentIndex(index);
        chosen->edit(index);
        return editor();
    }

    QWidget *editor() const { return editorOf(chosen); }

    // Commits the open editor with Enter.
    bool commit()
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QTest::keyClick(focus, Qt::Key_Return);
        return QTest::qWaitFor([this] { return !editor(); });
    }
};

} // namespace TestSupport
