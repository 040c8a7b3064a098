#pragma once

#include <orv/orv_global.h>

#include <host/AttributesSelectionDialog.h>

#include <QByteArray>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
QT_END_NAMESPACE

namespace OrvQt {

class KastAttrLWI;

// "Assign Attributes": the user chooses attributes and gives each a value to assign to
// features. A chosen attribute leaves the upper table until it is removed again.
class ORVQT_EXPORT FeatureAttributesDialog : public AttributesSelectionDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(FeatureAttributesDialog)

public:
    explicit FeatureAttributesDialog(int entityDID = -1, QWidget *parent = nullptr,
                                     Qt::WindowFlags flags = {});
    ~FeatureAttributesDialog() override;

    // A new, empty feature row, owned by the caller.
    KastAttrLWI *createNewItem();

    // What the user chose (entity, group, filter text, the chosen rows with their
    // conditions or values), as bytes a host can keep across sessions and library versions.
    QByteArray saveState() const;
    // Rebuilds that choice on the present catalogue. Answers false, changing nothing, for a
    // state it cannot read whole; `skipped` receives the rows left out because their
    // attribute is gone or changed its type.
    bool restoreState(const QByteArray &state, int *skipped = nullptr);

    void buildInitialLists() override;
    void filterAttributeList() override;
    void setupContextMenu() override;
    void setDisplayUnits(int units) override;
    void addButtonClickedCB(QTableWidgetItem *item) override;
    void removeButtonClickedCB(QTableWidgetItem *item) override;

private Q_SLOTS:
    void contextMenu_triggered(QAction *action);

private:
    void fillEntityList();
    void fillGroupsList();
    void fillAttributeList();

    QMenu *m_contextMenu = nullptr;     // child of the dialog
    bool m_groupsListed = false;        // the base has had a group list from this dialog
};

} // namespace OrvQt
