#pragma once

#include <orv/orv_global.h>

#include <host/AttributesSelectionDialog.h>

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
