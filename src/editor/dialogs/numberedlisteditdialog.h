#pragma once
// What the scheduled-message and generic editors add alike to the shared list
// editor: a number box with "+" instead of the label selector (Ctrl+Page Up on
// the last item makes one more reachable), at most 150 items, and a Cancel
// button that goes straight to the close question.
#include "editor/dialogs/listeditdialog.h"

namespace zp {

class TItemNumberBox;

class TNumberedListEditDialog : public TListEditDialog {
    Q_OBJECT
public:
    static constexpr int ListCapacity = 151; // items 0..150
    static constexpr int ItemLimit = 150;
    static constexpr int SnapshotItems = 100;

    // caption: the number box's; showMaximum: show "Max Messages:".
    TNumberedListEditDialog(const QString &caption, bool showMaximum, QWidget *parent = nullptr);

    void SetMaxItem(int value) override;
    TItemNumberBox *NumberBox() const { return fNumberBox; }

protected:
    void ShowSelection(int n) override;
    bool PageKey(int key, Qt::KeyboardModifiers modifiers) override;
    // Items 0-99 as the clipboard carries them.
    QString ListSnapshot() const override;
    // Shows the active item again from the list (after the list changed
    // under the controls).
    void ReshowActive();

private:
    TItemNumberBox *fNumberBox = nullptr;
};

} // namespace zp
