// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The references the dialogs are measured against, over the same labels, and their timed
// cases in the group "reference": a bare Qt window of plain items (opened, typed into, cleared,
// pasted into, every row added and removed), a proxy model in a shown view filtered by the same
// wildcard pattern, and two floors over the labels alone: a byte search over labels lowered
// once, and a case-insensitive QString::contains.

#include "benchsetup.h"

#include <QDialog>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <QByteArray>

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

// Each label lowered once and in UTF-8, for a byte search of a lowered text.
std::vector<QByteArray> lowered(const QStringList &labels);
// Whether `label` (lowered, UTF-8) holds `needle` (lowered, UTF-8); an empty needle is in all.
bool holds(const QByteArray &label, const QByteArray &needle);

// The bare Qt window the dialogs are measured against: a line edit over a two-column table of
// plain items holding the texts a dialog's upper rows show (the label; the value text of an
// assign row), decoded from the catalogue's UTF-8 as the table is filled with the model's
// signals blocked and the new rows announced once, as the selection window fills, and below
// it a second table of the chosen rows. Its filter searches the labels, lowered once, for the
// lowered text as bytes, and shows or hides only the rows whose state changes; Add and Remove
// do the same table work as the dialogs, in one batch. Like the selection window, it turns the
// upper table's updates off while it shows and hides rows: with updates on, every hidden row
// lays out the rows below it again.
struct BareWindow
{
    QDialog dialog;
    QLineEdit *filterText = nullptr;
    QTableWidget *top = nullptr;
    QTableWidget *chosen = nullptr;
    std::vector<int> chosenFrom;    // the upper row of each chosen row
    std::vector<QByteArray> labels; // each upper row's label lowered, once (lowerLabels)
    std::vector<char> hidden;       // whether each upper row is hidden

    explicit BareWindow(Kind kind);

    void fill(Kind kind);
    // Lowers the labels for the filter; the fixture does it once a window is open, so that
    // the open is the fill alone, and the filter itself if it has not been done.
    void lowerLabels();
    void filter(const QString &text);
    void setHidden(int row, bool hide);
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
// Those of the largest catalogue: typing and clearing, and the byte floor.
void registerLargeReferences(int size);
void registerAddRemoveReferences(int size);
void registerPasteReferences(int size, bool nonAscii, const PastedText &text);

} // namespace OrvBench
