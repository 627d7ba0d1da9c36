/*
 * Edits numbered messages together with their time periods, kept in two parallel lists: message n
 * owns periods 4n to 4n+3 in fTPList. The controls on screen are a buffer over one message and its
 * periods. Methods that change the lists therefore call StoreItem first, work on both lists, and
 * end with ReshowActive to load the controls again. Leaving out the first step loses what was just
 * typed; leaving out the last lets old control contents be stored over the new data.
 */
#include "editor/dialogs/timeeditdialog.h"

#include "editor/widgets/effectpresets.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/timeperiodtabs.h"
#include "media/moviedecoder.h"
#include "media/moviepictobj.h"
#include "media/qvpicture.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"
#include "storage/timeperiods.h"
#include "surface/basedisplay.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zp {

std::function<qint64(const QString &)> TTimeEditDialog::MovieLength = [](const QString &file) {
    return qint64(GetMovieDuration(file));
};

namespace {

// Decides by the file extension alone, without opening the file: "Clip.AVI" is looked up as "avi".
// An extension with no registered class is no movie.
bool IsMovie(const QString &fileName)
{
    const TQVPictObjClass cls = GetPictObjFormats().FindExt(QFileInfo(fileName).suffix().toLower());
    return cls && cls->InheritsFrom(&TDSQVPictObj::ClassInfo);
}

} // namespace

TTimeEditDialog::TTimeEditDialog(QWidget *parent)
    : TNumberedListEditDialog(QStringLiteral("Message Number:"), true, parent),
      fTPList(std::make_unique<TTimePeriodCollection>(TTimePeriodCollection::MaxRecords))
{
    setWindowTitle(QStringLiteral("Scheduled Message Edit "));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    fEffectStyle = new QComboBox(this);
    fEffectStyle->addItems(EffectStyleNames());
    fColourScheme = new QComboBox(this);
    fColourScheme->addItems(ColourSchemeNames());
    auto *styleLabel = new QLabel(QStringLiteral("Effect Style:"), this);
    styleLabel->setBuddy(fEffectStyle);
    auto *schemeLabel = new QLabel(QStringLiteral("Colour Scheme:"), this);
    schemeLabel->setBuddy(fColourScheme);
    row->addWidget(styleLabel);
    row->addWidget(fEffectStyle);
    row->addWidget(schemeLabel);
    row->addWidget(fColourScheme);
    FieldGrid()->addLayout(row, 1, 3);

    fPeriodTabs = new TTimePeriodTabs(this);
    // The tabs get a plain pointer while the dialog keeps ownership. SetTPList assigns into this
    // same collection instead of replacing it, so the pointer stays valid.
    fPeriodTabs->SetPeriods(fTPList.get());
    MainLayout()->addWidget(fPeriodTabs);

    // activated comes from the user's pick alone, and also when the same entry is picked again,
    // which applies the preset once more.
    connect(fEffectStyle, &QComboBox::activated, this, [this](int index) {
        ApplyEffectStyle(DispLabel(), index);
        RefreshControls();
    });
    connect(fColourScheme, &QComboBox::activated, this, [this](int index) {
        ApplyColourScheme(DispLabel(), index);
        RefreshControls();
    });
    // A change made on the tool bar may leave the preset shown.
    connect(FontBar(), &TFontToolBar::changed, this, &TTimeEditDialog::ShowPresets);
    SetMaxItem(ItemLimit);
}

TTimeEditDialog::~TTimeEditDialog() = default;

// The snapshot is taken after the assignment, so the periods just loaded are part of the state
// that later changes are measured against.
void TTimeEditDialog::SetTPList(const TTimePeriodCollection &periods)
{
    fTPList->Assign(periods);
    TakeSnapshot();
    ReshowActive();
}

// Not const, because the shown controls are stored first. The reference is to the dialog's own
// list and ends with the dialog.
const TTimePeriodCollection &TTimeEditDialog::TPList()
{
    StoreItem();
    return *fTPList;
}

void TTimeEditDialog::StoreItem()
{
    TNumberedListEditDialog::StoreItem();
    fPeriodTabs->StorePeriod();
}

void TTimeEditDialog::ShowItem(int n)
{
    TNumberedListEditDialog::ShowItem(n);
    // The tabs show message n without storing what they showed before: the
    // caller stored it already, or the list changed under it.
    fPeriodTabs->SetPeriods(fTPList.get());
    if (n >= 0) fPeriodTabs->ShowMessage(n);
    ShowPresets();
}

// The boxes keep no state of their own: both indexes are worked out from the label's present look.
void TTimeEditDialog::ShowPresets()
{
    const QSignalBlocker b1(fEffectStyle), b2(fColourScheme);
    fEffectStyle->setCurrentIndex(MatchingEffectStyle(DispLabel()));
    fColourScheme->setCurrentIndex(MatchingColourScheme(DispLabel()));
}

// CopyToClipBoard also writes to the private clipboard, so its text is saved and put back;
// otherwise taking a snapshot would replace what the user had copied.
QString TTimeEditDialog::ListSnapshot() const
{
    const QString kept = GetPrivateClipboardText();
    const QString text = fDataList->CopyToClipBoard(0, SnapshotItems) + fTPList->CopyToClipBoard(0, SnapshotPeriods);
    SetPrivateClipboardText(kept);
    return text;
}

void TTimeEditDialog::RemoveUnusedMessages()
{
    StoreItem();
    const int highest = RemoveUnusedTimeMessages(EditList(), *fTPList, 1, ItemLimit);
    // With a highest used message of 3, an active message 7 falls back to 4, and 4 becomes the
    // last one reachable. The inner max keeps the upper bound from dropping below fMinItem, which
    // std::clamp does not allow.
    fActiveItem = std::clamp(fActiveItem, fMinItem, std::max(fMinItem, highest + 1));
    SetMaxItem(std::clamp(highest + 1, 1, ItemLimit));
    ReshowActive();
}

// Message 3 takes periods 12 to 15 along. The two texts are joined and set as one, since a list's
// own copy call knows only its own part.
void TTimeEditDialog::CopyItem()
{
    StoreItem();
    const QString text =
        EditList().CopyToClipBoard(fActiveItem, 1) + fTPList->CopyToClipBoard(4 * fActiveItem, 4);
    SetPrivateClipboardText(text);
    ReshowActive();
}

void TTimeEditDialog::CutItem()
{
    StoreItem();
    const QString text = EditList().CutToClipBoard(fActiveItem, 1) + fTPList->CutToClipBoard(4 * fActiveItem, 4);
    SetPrivateClipboardText(text);
    ReshowActive();
}

void TTimeEditDialog::PasteItem(bool insert)
{
    StoreItem();
    EditList().PasteFromClipBoard(fActiveItem, insert); // warns when there is nothing to paste
    // Both pastes work from the same private clipboard; text without this marker leaves the
    // periods untouched.
    if (GetPrivateClipboardText().contains(QLatin1String("itemcount=")))
        fTPList->PasteFromClipBoard(4 * fActiveItem, insert);
    ReshowActive();
}

void TTimeEditDialog::PictureInserted(const QString &fileName)
{
    if (!IsMovie(fileName) || !MovieLength) return;
    const qint64 ms = MovieLength(fileName);
    // Rounds up to whole seconds but forgives less than 10 ms: 5009 gives 5, 5010 gives 6. The cap
    // is applied in 64 bits, before the narrowing to int. A negative length leaves the duration
    // alone.
    if (ms >= 0) fPeriodTabs->SetDuration(int(std::min<qint64>((ms + 990) / 1000, 65535)));
}

// Tidying waits for the first show because the lists are filled after construction. The flag keeps
// a later show from removing messages in the middle of editing.
void TTimeEditDialog::showEvent(QShowEvent *event)
{
    if (!fTidiedOnShow) {
        fTidiedOnShow = true;
        RemoveUnusedMessages();
    }
    TNumberedListEditDialog::showEvent(event);
}

// Numbering follows the removal, which moves periods to other places. ReshowActive then loads the
// numbered periods into the tabs, because TPList stores the tabs once more after OK and would
// otherwise write old contents back.
void TTimeEditDialog::accept()
{
    RemoveUnusedMessages();
    NumberTimePeriods(*fTPList, 1, ItemLimit);
    ReshowActive();
    TNumberedListEditDialog::accept();
}

} // namespace zp
