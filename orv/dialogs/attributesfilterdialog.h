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
    \file attributesfilterdialog.h
    \brief The filter dialog, AttributesFilterDialog.
*/

/*!
    The dialog in which the user chooses attributes and gives each a condition; the host
    reads one filter string per chosen attribute.

    The upper table lists the attributes of the entity as AttrFilterLWI rows; Add copies one
    into the chosen table, where the condition is edited through AttrItemDelegate. The
    context menu of the chosen table has "Set Condition" and "Clear Condition". The delegate
    and the menu are children of the dialog.

    \code
    OrvQt::AttributesFilterDialog dialog(entityDID, parent);
    dialog.setDisplayUnits(1);
    if (dialog.exec() == QDialog::Accepted)
        filters = dialog.getFiltersAsStringList();    // "45 <= target_impedance <= 55", ...
    \endcode
*/
class ORVQT_EXPORT AttributesFilterDialog : public AttributesSelectionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(AttributesFilterDialog)

public:
    /*!
        A dialog on the entity \a entityDID (-1: no groups or attributes listed), with the
        parent \a parent and the window flags \a flags. It fills its lists at once.
    */
    explicit AttributesFilterDialog(int entityDID = -1, QWidget *parent = nullptr,
                                    Qt::WindowFlags flags = {});
    /*! Destroys the dialog with its rows, their condition blocks, the delegate and the menu. */
    ~AttributesFilterDialog() override;

    /*!
        One filter string per chosen row, in the chosen table's order: the label alone, the
        label, " = " and the text or option, or the lower bound, " <= ", the label, " <= " and
        the upper bound. \ref formats gives the rules and examples.
    */
    QStringList getFiltersAsStringList() const;
    /*! A new, empty filter row (an AttrFilterLWI), owned by the caller. */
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
        hides the others; the base calls it at every change of the three. The filter text
        takes \c * for any text and \c ? for any one character, ignoring case.
    */
    void filterAttributeList() override;
    /*! Builds the context menu of the chosen table; the constructor calls it. */
    void setupContextMenu() override;
    /*!
        Sets the host's units code \a units in which the dialog shows Float numbers (-1: each
        attribute's own) and refills the upper table. Conditions are kept and shown in the
        attribute's own units.
    */
    void setDisplayUnits(int units) override;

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
