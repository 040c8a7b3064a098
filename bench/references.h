#pragma once

// The references the dialogs are measured against, over the same labels, and their timed
// cases in the group "reference": a bare Qt window of plain items (opened, typed into, pasted
// into, every row added and removed), a proxy model in a shown view filtered by the same
// wildcard pattern, and a case-insensitive QString::contains over the labels alone (the floor).

#include "benchsetup.h"

#include <QDialog>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <vector>

class QLineEdit;
class QTableWidget;

namespace OrvBench {

// A proxy filtered by the wildcard QRegExp, as QSortFilterProxyModel::setFilterRegExp filters
// on Qt 5: Qt 6's proxy takes only a QRegularExpression, whose wildcard rule is another one.
class WildcardProxy : public QSortFilterProxyModel
{
public:
    void setWildcard(const QRegExp &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QRegExp m_pattern;
};

// The references' labels: a model of the same names in a shown view behind a proxy.
struct ProxyReference
{
    QStandardItemModel model;
    WildcardProxy proxy;
    QTableView view;

    explicit ProxyReference(const QStringList &labels);
    void filter(const QString &text);
};

// The bare Qt window the dialogs are measured against: a line edit over a two-column table of
// plain items holding the texts a dialog's upper rows show (the label; the value text of an
// assign row), decoded from the catalogue's UTF-8 as the table is filled, and below it a
// second table of the chosen rows. Its filter reads each row's text and hides rows with
// setRowHidden; Add and Remove do the same table work as the dialogs, in one batch. Like the
// selection window, it turns the upper table's updates off while it shows and hides rows:
// with updates on, every hidden row lays out the rows below it again.
struct BareWindow
{
    QDialog dialog;
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr;
    QTableWidget *chosen = nullptr;
    std::vector<int> chosenFrom; // the upper row of each chosen row

    explicit BareWindow(Kind kind);

    void fill(Kind kind);
    void filter(const QString &text);
    // Every shown upper row joins the chosen table at once and leaves the upper one.
    void addShown();
    // Every chosen row leaves at once; its upper row shows again, and the last one shown is
    // current, as a removed attribute's row is in the dialogs.
    void removeAll();
    // One Add of every row, or one Remove of every chosen row, from a selection of every row
    // as the user makes it; answers the seconds it took, what comes before and after it aside.
    double addOrRemoveAll(bool remove);
};

// The references of each stage of the run at `size` (see registerCases): those the dialogs'
// opening, typing and list cases are held to; those of adding and removing every row; and
// the one of pasting `text` over labels in ASCII or with accented letters.
void registerWindowReferences(int size);
void registerAddRemoveReferences(int size);
void registerPasteReferences(int size, bool nonAscii, const PastedText &text);

} // namespace OrvBench
