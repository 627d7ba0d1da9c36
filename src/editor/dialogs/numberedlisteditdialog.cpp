/*
 * Swaps the shared list editor's label selector for a number box and starts navigation at item 1.
 * A number from the box goes to SetActiveItem and a maximum to SetMaxItem. ShowSelection writes
 * both back with the box's signals blocked, so a change does not loop.
 */
#include "editor/dialogs/numberedlisteditdialog.h"

#include "editor/widgets/itemnumberbox.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>

#include <algorithm>

namespace zp {

TNumberedListEditDialog::TNumberedListEditDialog(const QString &caption, bool showMaximum, QWidget *parent)
    : TListEditDialog(ListCapacity, parent)
{
    SelectorLabel()->hide();
    Selector()->hide();
    fNumberBox = new TItemNumberBox(caption, showMaximum, ItemLimit, this);
    FieldGrid()->addWidget(fNumberBox, 1, 0, 1, 3);
    connect(fNumberBox, &TItemNumberBox::numberChanged, this, [this](int n) { SetActiveItem(n); });
    connect(fNumberBox, &TItemNumberBox::maximumChanged, this, [this](int value) {
        if (value != fMaxItem) SetMaxItem(value);
    });
    // Cancel goes straight to the close question.
    for (QAction *a : ToolBar()->actions())
        if (a->text() == QLatin1String("Cancel")) {
            // Drops the button's earlier connections to this dialog, or their handler would run
            // beside reject on the same click.
            disconnect(a, nullptr, this, nullptr);
            connect(a, &QAction::triggered, this, &TNumberedListEditDialog::reject);
        }
    SetMinItem(1);
}

void TNumberedListEditDialog::SetMaxItem(int value)
{
    TListEditDialog::SetMaxItem(std::clamp(value, 0, ItemLimit));
    if (fActiveItem > fMaxItem) {
        // Set directly, since SetActiveItem would first store the controls into an item that is
        // gone: with item 20 shown, a maximum of 10 moves to item 10.
        fActiveItem = fMaxItem; // the item beyond went with the list's places
        ReshowActive();
    } else {
        ShowSelection(fActiveItem);
    }
}

void TNumberedListEditDialog::ShowSelection(int n)
{
    const QSignalBlocker block(fNumberBox);
    fNumberBox->SetRange(fMinItem, fMaxItem);
    fNumberBox->SetNumber(n);
}

void TNumberedListEditDialog::ReshowActive()
{
    if (fActiveItem < 0) return;
    ShowSelection(fActiveItem);
    ShowItem(fActiveItem);
}

bool TNumberedListEditDialog::PageKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_PageUp && modifiers == Qt::ControlModifier) {
        // On the last item the maximum has to grow first, or NextItem has nowhere to go.
        if (fActiveItem >= fMaxItem) fNumberBox->Increase();
        NextItem();
        return true;
    }
    return TListEditDialog::PageKey(key, modifiers);
}

QString TNumberedListEditDialog::ListSnapshot() const
{
    // Building the text goes through the private clipboard, so its content is kept and put back.
    const QString kept = GetPrivateClipboardText();
    const QString text = fDataList->CopyToClipBoard(0, SnapshotItems);
    SetPrivateClipboardText(kept);
    return text;
}

} // namespace zp
