/*
 * Adds to the list editor a bulk fill from a range of texts and a finishing pass over linked
 * items. DataList is that pass: it stores the shown item, then rewrites the list in place, so what
 * the caller reads differs from what was edited. Fill gathers the texts in a range dialog and
 * hands them to FillItems, which multiplies the active item through the private clipboard and then
 * sets the text of each copy. The extra fields stay hidden until the caller asks for them.
 */
#include "editor/dialogs/itemeditdialog.h"

#include "editor/modaldialog.h"
#include "editor/dialogs/rangedialog.h"
#include "platform/userinterface.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/rangelistedit.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace zp {

TItemEditDialog::TItemEditDialog(QWidget *parent) : TListEditDialog(TDispDataList::MaxCount, parent)
{
    FontBar()->SetSizeRange(8, 100);

    QAction *fill = EditMenu()->addAction(QStringLiteral("&Fill"), this, &TItemEditDialog::Fill);
    fill->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    fNoDisplayLabel = new QLabel(QStringLiteral("Overriden by Priority Messages:"), this);
    fNoDisplay = new QLineEdit(this);
    fNoDisplay->setObjectName(QStringLiteral("NoDisplayEdit"));
    fNoDisplayLabel->setBuddy(fNoDisplay);
    fHalfScreen = new QCheckBox(QStringLiteral("Half Screen"), this);
    FieldGrid()->addWidget(fNoDisplayLabel, 1, 0);
    FieldGrid()->addWidget(fNoDisplay, 1, 1, 1, 2);
    FieldGrid()->addWidget(fHalfScreen, 2, 0, 1, 2);
    fNoDisplayLabel->setVisible(false);
    fNoDisplay->setVisible(false);
    fHalfScreen->setVisible(false);
}

void TItemEditDialog::SetNoDisplaySlots(const QString &value, int highest)
{
    fNoDisplayHighest = highest;
    fNoDisplay->setText(value);
    fNoDisplayLabel->setVisible(true);
    fNoDisplay->setVisible(true);
    SelectorLabel()->setVisible(false);
    Selector()->setVisible(false);
    ItemMenu()->menuAction()->setVisible(false);
}

QString TItemEditDialog::NoDisplaySlots() const { return fNoDisplay->text(); }

void TItemEditDialog::accept()
{
    // isVisibleTo ignores whether the dialog itself is on screen, so this is true once
    // SetNoDisplaySlots has shown the field. A refused list returns before the base accept, and
    // the dialog stays open.
    if (fNoDisplay->isVisibleTo(this) &&
        !CheckNumberList(QStringLiteral("Overriden by Priority Messages"), fNoDisplay->text(), 1, fNoDisplayHighest))
        return;
    TListEditDialog::accept();
}

void TItemEditDialog::ShowHalfScreen(bool checked)
{
    fHalfScreen->setChecked(checked);
    fHalfScreen->setEnabled(false);
    fHalfScreen->setVisible(true);
}

bool TItemEditDialog::HalfScreen() const { return fHalfScreen->isChecked(); }

const TDispDataList &TItemEditDialog::DataList()
{
    StoreItem();
    TDispDataList &list = EditList();
    // The list may have fewer slots than fMaxItem suggests, as it starts with one until SetMaxItem
    // sizes it.
    const int last = std::min(fMaxItem, list.Count() - 1);
    // Reads item 0 without a null test, so both callers check it first. They also start at 1 or
    // higher, which keeps item 0 itself from being replaced while it is the source.
    auto labelledCopy = [&](int n) {
        auto copy = std::make_unique<TDispDataItem>(*list.GetDataItem(0));
        copy->SetText(ItemLabel(n));
        list.SetDataItem(n, std::move(copy));
    };
    // Fills empty slots only: with items 0 and 2 present and a last item of 3, slots 1 and 3
    // become copies of item 0 with their own labels. This runs before the linked pass, which may
    // change item 0.
    if (fFirstTimeDefault && list.GetDataItem(0)) {
        for (int n = std::max(fMinItem, 1); n <= last; ++n)
            if (!list.GetDataItem(n))
                labelledCopy(n);
    }
    if (TDispDataItem *item0 = list.GetDataItem(0)) {
        int linked = 0;
        for (int n = std::max(fMinItem, 1); n <= last; ++n) {
            const TDispDataItem *item = list.GetDataItem(n);
            if (item && (item->GetExtraFlags() & efLinkedToDefault)) {
                labelledCopy(n);
                ++linked;
            }
        }
        if (linked > 0) {
            item0->SetExtraFlags(fExtraFlags | efLinkedToDefault);
            item0->SetText(QStringLiteral(" "));
        } else if (item0->GetText().trimmed().isEmpty()) {
            // Only the default of linked items; an item 0 with a text of its
            // own is the element's (the floor display's fallback, floor 0).
            list.SetDataItem(0, nullptr);
        }
    }
    list.ClearBlank();
    return list;
}

void TItemEditDialog::Fill()
{
    StoreItem();
    TRangeDialog dialog(this);
    // The first line of the memo is offered as the start of the range, so "1-5" opens the dialog
    // with "1-5,".
    dialog.SetRangeList(MemoText().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0) + u',');
    dialog.SetFillList(fFillList);
    if (!DialogAccepted(dialog))
        return;
    FillItems(dialog.Items(), dialog.Overwrite(), dialog.TotalTexts());
}

void TItemEditDialog::FillItems(const QStringList &texts, bool overwrite, qint64 totalTexts)
{
    // Only the items from the active one to the last one can take a text.
    const int room = std::max(0, fMaxItem - fActiveItem + 1);
    const int n = std::min(int(texts.size()), room);
    if (n == 0)
        return;
    TDispDataList &list = EditList();
    if (!overwrite) {
        // Inserting pushes the items at the end past the last item; say so
        // before they are lost.
        int pushedOut = 0;
        // An insert of n texts moves the last n slots out of the list: with a last item of 10 and
        // 3 texts, items 8, 9 and 10 are checked for text.
        for (int i = fMaxItem - n + 1; i <= fMaxItem; ++i)
            if (i >= fActiveItem && !list.GetShortStr(i).isEmpty())
                ++pushedOut;
        if (pushedOut > 0
            && showMessage(QStringLiteral("Inserting %1 items pushes %2 items with text past the last item (%3); "
                                          "they will be lost.\rInsert anyway?")
                               .arg(n).arg(pushedOut).arg(fMaxItem),
                           TMsgKind::mkConfirmation, TMsgButtons::mbYesNo)
                   != TMsgResult::mrYes)
            return;
    }
    // The active item is the pattern of every new item; one without a text
    // is copied with a stand-in text so that its look is copied too.
    TDispDataItem *active = list.GetDataItem(fActiveItem);
    const bool standIn = active && active->GetText().isEmpty();
    if (standIn)
        active->SetText(QStringLiteral("Save"));
    // The pattern is taken before the cut and the pastes change the list, and active is not used
    // after its text has been put back.
    const QString pattern = list.CopyToClipBoard(fActiveItem, 1);
    if (standIn)
        active->SetText(QString());
    if (overwrite) {
        // The cut puts the removed items on the private clipboard, so the pattern has to be
        // written back before the pastes read it.
        list.CutToClipBoard(fActiveItem, n);
        SetPrivateClipboardText(pattern);
    }
    for (int k = 0; k < n; ++k)
        list.PasteFromClipBoard(fActiveItem, true);
    // The pasted copies all carry the pattern's text until this loop gives each its own.
    for (int i = 0; i < n; ++i)
        list.SetShortStr(fActiveItem + i, texts[i]);
    ShowItem(fActiveItem);
    // A caller that leaves totalTexts at 0 gets the size of texts. If 200 texts were named and 20
    // fitted, the message reports 180 left out.
    const qint64 total = std::max<qint64>(totalTexts, texts.size());
    if (total > n)
        showMessage(QStringLiteral("%1 of the %2 texts did not fit between item %3 and the last item (%4) "
                                   "and were left out.")
                        .arg(total - n).arg(total).arg(fActiveItem).arg(fMaxItem),
                    TMsgKind::mkInformation);
}

} // namespace zp
