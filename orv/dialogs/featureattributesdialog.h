// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

#include <orv/orv_global.h>

#include <host/AttributesSelectionDialog.h>

#include <QByteArray>

#include <memory>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
QT_END_NAMESPACE

namespace OrvQt {

class KastAttrLWI;

/*!
    \file featureattributesdialog.h
    \brief The assign dialog, FeatureAttributesDialog.
*/

/*!
    "Assign Attributes": the user chooses attributes and gives each a value to assign to
    features.

    The upper table lists the attributes that apply to features as FeatureAttrLWI rows, each
    starting at its default value; Add moves one into the chosen table, where the value is
    edited through AttrItemDelegate, and a chosen attribute leaves the upper table until it
    is removed again. The context menu of the chosen table has "Edit attribute value" and "Set
    default value". The delegate and the menu are children of the dialog.

    After exec() the host reads getChosenList() of the base: each row a FeatureAttrLWI whose
    data(AttrNameRole) is the attribute's name and whose valueAsString() is its value.
*/
class ORVQT_EXPORT FeatureAttributesDialog : public AttributesSelectionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(FeatureAttributesDialog)

public:
    /*!
        A dialog on the entity \a entityDID (-1: no groups or attributes listed), with the
        parent \a parent and the window flags \a flags, titled "Assign Attributes". It fills
        its lists at once.
    */
    explicit FeatureAttributesDialog(int entityDID = -1, QWidget *parent = nullptr,
                                     Qt::WindowFlags flags = {});
    /*! Destroys the dialog with its rows, the delegate and the menu. */
    ~FeatureAttributesDialog() override;

    /*! A new, empty feature row (a FeatureAttrLWI), owned by the caller. */
    KastAttrLWI *createNewItem();

    /*!
        What the user chose (entity, group, filter text, the chosen rows with their
        conditions or values), as bytes a host can keep across sessions and library versions,
        as QSplitter::saveState() does. \ref state_format describes the bytes.
    */
    QByteArray saveState() const;
    /*!
        Rebuilds the choice that saveState() wrote in \a state on the present catalogue.
        Answers false, changing nothing, for a state it cannot read whole (empty, cut short,
        of the other dialog or of a later format). Rows whose attribute is gone or changed its
        type are left out, and their number is written to \a skipped when it is not null;
        bounds and values come back exactly as saved.
    */
    bool restoreState(const QByteArray &state, int *skipped = nullptr);

    /*!
        Fills the entity list, the group list and the upper table from the catalogue for the
        entity DID of the constructor. The constructor calls it; the base calls it again
        when the lists must be rebuilt.
    */
    void buildInitialLists() override;
    /*!
        Shows the upper table's rows that the selected entity, group and filter text pass and
        hides the others and the chosen ones; the base calls it at every change of the three.
        The filter text takes \c * for any text and \c ? for any one character, ignoring case.
    */
    void filterAttributeList() override;
    /*! Builds the context menu of the chosen table; the constructor calls it. */
    void setupContextMenu() override;
    /*!
        Sets the host's units code \a units in which the dialog shows and edits Float values
        (-1: each attribute's own) and refills the upper table; the chosen values are kept in
        the attribute's own units, only their display changes.
    */
    void setDisplayUnits(int units) override;
    /*! Called by the base when \a item was added: its upper row leaves the upper table. */
    void addButtonClickedCB(QTableWidgetItem *item) override;
    /*!
        Called by the base when the chosen row \a item was removed: the attribute's upper row
        comes back where the entity, group and filter text show it.
    */
    void removeButtonClickedCB(QTableWidgetItem *item) override;

private Q_SLOTS:
    void contextMenu_triggered(QAction *action);

private:
    void fillEntityList();
    void fillGroupsList();
    void fillAttributeList();

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace OrvQt
