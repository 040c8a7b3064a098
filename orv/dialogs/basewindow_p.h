// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The one place where the library meets the base window beyond the contract's members: the
// widgets it finds in the base (the tables, the entity and group lists, the filter field) and
// what it does in them (the chosen-table edits a restore makes, the upper table's current row
// and selection, the units the chosen rows show).

#include <QList>
#include <QTableWidgetItem>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <vector>

class AttributesSelectionDialog;
QT_BEGIN_NAMESPACE
class QAbstractItemDelegate;
class QComboBox;
class QLineEdit;
class QTableWidget;
QT_END_NAMESPACE

namespace OrvQt {

struct AttributeListKind;

class BaseWindow
{
public:
    // The base's widgets that a restore works through.
    struct Controls
    {
        QComboBox *entities = nullptr;
        QComboBox *groups = nullptr; // null while the base offers no group list
        QLineEdit *filterText = nullptr;
        QTableWidget *top = nullptr; // null while the upper table is empty
        QTableWidget *chosen = nullptr;

        bool complete() const { return entities && filterText && chosen; }
    };

    BaseWindow(AttributesSelectionDialog &dialog, const AttributeListKind &kind);

    // The delegate the dialog handed the base, by which the chosen table is known while it is
    // empty; may be null.
    void setDelegate(const QAbstractItemDelegate *delegate) { m_delegate = delegate; }

    // The controls as they stand now; the upper table is found again after each fill.
    // `knownTop`, where not null, is the upper table as the caller knows it to stand.
    Controls controls(QTableWidget *knownTop = nullptr) const;
    QTableWidget *upperTable() const;
    // The table that shows `items`, else null.
    template<typename Items>
    static QTableWidget *tableOf(const Items &items)
    {
        for (const QTableWidgetItem *item : items) {
            if (item && item->tableWidget())
                return item->tableWidget();
        }
        return nullptr;
    }

    // The upper table's selected rows, each once, in the selection's order.
    static std::vector<int> selectedRows(const QTableWidget &table);
    // Selects the rows `rows` (ascending) of `table` alone.
    static void selectRows(QTableWidget &table, const std::vector<int> &rows);

    // Empties the chosen table as the base's Remove does, each row's item handed to
    // removeButtonClickedCB, and sets the widest entity, "All Groups" and no filter text.
    void clearChoice(const Controls &controls);
    // Sets the entity of `mask`, the group `group` where the list holds them, and the text.
    void select(const Controls &controls, quint32 mask, const QString &group,
                const QString &filterText);
    // Adds the upper rows of `items` as the base's Add does; `upperRows` holds the upper
    // table's row of each item.
    void addRows(const Controls &controls, const QVector<QTableWidgetItem *> &items,
                 const std::vector<int> &upperRows);
    // Appends a chosen row for each cell, clones of it in every column, without the add
    // handler: further copies of rows already chosen.
    static void appendCopies(const Controls &controls, const QList<QTableWidgetItem *> &cells);
    // Puts the chosen rows in the order of `order`, the state's row of each (distinct, or
    // INT_MAX for a row the state did not ask for, which goes last as it stands).
    static void sortChosenRows(QTableWidget &chosen, const QVector<int> &order, int stateRows);
    // Clears the chosen table's selection and repaints it, once its rows are edited.
    static void settleChosen(QTableWidget &chosen);
    // Shows the chosen rows of the dialog's class in the units `units`.
    void setChosenDisplayUnits(int units);

private:
    QComboBox *entityList() const;
    QComboBox *groupList(const QComboBox *entities) const;
    QLineEdit *filterField() const;
    QTableWidget *chosenTable(const QTableWidget *top) const;

    AttributesSelectionDialog &m_dialog;
    const AttributeListKind &m_kind;
    const QAbstractItemDelegate *m_delegate = nullptr;
};

} // namespace OrvQt
