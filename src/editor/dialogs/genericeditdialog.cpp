/*
 * Ties a panel of match conditions to the numbered list editor's store and show steps, so that
 * moving between items carries the conditions along with the text. In both directions the base
 * class handles the shared fields first, then the panel works on the same list item. OK trims the
 * list before the base class closes the dialog.
 */
#include "editor/dialogs/genericeditdialog.h"

#include "editor/widgets/genericconditions.h"
#include "storage/dispdataitem.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zp {

TGenericEditDialog::TGenericEditDialog(QWidget *parent)
    : TNumberedListEditDialog(QStringLiteral("Item Number:"), false, parent)
{
    setWindowTitle(QStringLiteral("Generic Message Edit "));
    // One paste, which overwrites.
    PasteInsertAction()->setVisible(false);
    PasteInsertAction()->setEnabled(false);
    PasteAction()->setText(QStringLiteral("&Paste"));

    fAdvancedAct = MenuBar()->addAction(QStringLiteral("Advanced C&hoices"));
    fAdvancedAct->setCheckable(true);
    fConditions = new TGenericConditionPanel(this);
    fConditions->setVisible(false);
    MainLayout()->addWidget(fConditions);
    connect(fAdvancedAct, &QAction::toggled, this, &TGenericEditDialog::SetAdvancedChoices);
    SetMaxItem(ItemLimit);
}

void TGenericEditDialog::SetAdvancedChoices(bool shown)
{
    // setChecked emits toggled, which calls this method again with the same value; the test ends
    // that second pass.
    if (fAdvancedAct->isChecked() != shown) fAdvancedAct->setChecked(shown);
    fConditions->setVisible(shown);
}

bool TGenericEditDialog::AdvancedChoices() const { return fAdvancedAct->isChecked(); }

void TGenericEditDialog::SetFloorList(const QString &labels)
{
    QStringList lines = labels.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    fConditions->SetFloorList(lines);
}

void TGenericEditDialog::SetDataList(const TDispDataList &list)
{
    TNumberedListEditDialog::SetDataList(list);
    SetAdvancedChoices(!List().MCDataEmpty() || !List().SecondaryDataEmpty());
}

void TGenericEditDialog::StoreItem()
{
    TNumberedListEditDialog::StoreItem();
    if (TDispDataItem *item = List().GetDataItem(fActiveItem)) fConditions->StoreItem(*item);
}

void TGenericEditDialog::ShowItem(int n)
{
    TNumberedListEditDialog::ShowItem(n);
    fConditions->ShowItem(List().GetDataItem(n));
}

void TGenericEditDialog::RemoveUnusedItems()
{
    StoreItem();
    const int highest = EditList().RemoveUnusedItems(1, ItemLimit);
    // One free item stays reachable above the highest used one: 5 gives 6, 0 gives 2, and
    // ItemLimit stays ItemLimit. The active item is clamped before SetMaxItem resizes the list, so
    // ReshowActive gets a number that still exists.
    const int maxItem = std::clamp(highest + 1, 2, ItemLimit);
    fActiveItem = std::clamp(fActiveItem, std::max(fMinItem, 1), maxItem);
    SetMaxItem(maxItem);
    ReshowActive();
}

void TGenericEditDialog::accept()
{
    RemoveUnusedItems();
    TNumberedListEditDialog::accept();
}

} // namespace zp
