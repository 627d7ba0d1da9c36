#pragma once
// "Generic Message Edit ": the list editor for a generic display's items,
// which adds each item's match conditions (shown with "Advanced C&hoices").
// Unused items below used ones are removed when it closes with OK.
#include "editor/dialogs/numberedlisteditdialog.h"

class QAction;

namespace zp {

class TGenericConditionPanel;

class TGenericEditDialog : public TNumberedListEditDialog {
    Q_OBJECT
public:
    explicit TGenericEditDialog(QWidget *parent = nullptr);

    // The floor condition box's designations, one a line (after "***").
    void SetFloorList(const QString &labels) override;
    // Also shows the conditions when any item has some.
    void SetDataList(const TDispDataList &list) override;
    void SetAdvancedChoices(bool shown);
    bool AdvancedChoices() const;

    // Items 1-150 missing or Empty below a used item are removed; the
    // highest reachable item becomes the highest used one + 1 (at least 2).
    void RemoveUnusedItems();
    void accept() override;

    TGenericConditionPanel *Conditions() const { return fConditions; }
    QAction *AdvancedChoicesAction() const { return fAdvancedAct; }

protected:
    void StoreItem() override;
    void ShowItem(int n) override;

private:
    TGenericConditionPanel *fConditions = nullptr;
    QAction *fAdvancedAct = nullptr;
};

} // namespace zp
