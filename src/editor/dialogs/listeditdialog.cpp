/*
 * Edits a list of display items one at a time, with a memo for the text and a live sample for the
 * look. ShowItem loads a list slot into these controls and StoreItem writes them back, so
 * StoreItem has to run before fActiveItem changes or the list is read. fExtraFlags holds the shown
 * item's flags between the two, and fShowing keeps MemoChanged quiet while code fills the memo.
 * The list is a private copy; a text snapshot taken in SetDataList later decides whether closing
 * without OK has to ask.
 */
#include "editor/dialogs/listeditdialog.h"

#include "editor/help.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "media/codeccheck.h"

#include "media/moviepictobj.h"
#include "media/qvpicture.h"
#include "platform/userinterface.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"
#include "surface/basedisplay.h"
#include "surface/imagesizecheck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace zp {

// A replaceable hook: InsertPictureFile skips the check when this function is empty.
std::function<bool(const QString &, bool)> TListEditDialog::VideoCodecCheck = &CheckVideoCodec;

namespace {

// The first line of a text (CR LF, CR or LF ends it).
QString FirstLine(const QString &text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

bool IsMovieFile(const QString &fileName)
{
    // Decides by the file name's extension alone, without opening the file. An extension with no
    // registered format gives a null class and counts as no movie.
    const TQVPictObjClass cls = GetPictObjFormats().FindExt(QFileInfo(fileName).suffix().toLower());
    return cls && cls->InheritsFrom(&TDSQVPictObj::ClassInfo);
}

} // namespace

// The capacity is at least 1, so fMaxCapacity - 1 is a valid upper bound for the item numbers. The
// list has just slot 0 until SetMaxItem makes it larger.
TListEditDialog::TListEditDialog(int maxCapacity, QWidget *parent)
    : QDialog(parent),
      fMaxCapacity(std::clamp(maxCapacity, 1, TDispDataList::MaxCount)),
      fDataList(std::make_unique<TDispDataList>(1))
{
    setWindowTitle(QStringLiteral("Edit Item"));
    BuildWindow();
}

TListEditDialog::~TListEditDialog() = default;

void TListEditDialog::BuildWindow()
{
    fMainLayout = new QVBoxLayout(this);
    fMenuBar = new QMenuBar(this);
    fMainLayout->setMenuBar(fMenuBar);

    QMenu *file = fMenuBar->addMenu(QStringLiteral("&File"));
    QAction *saveExit = file->addAction(QStringLiteral("&Save and Exit"), this, &TListEditDialog::SaveAndExit);
    saveExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *exitAct = file->addAction(QStringLiteral("E&xit"), this, &TListEditDialog::reject);
    exitAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));

    fEditMenu = fMenuBar->addMenu(QStringLiteral("&Edit"));
    QAction *cut = fEditMenu->addAction(QStringLiteral("Cu&t"), this, &TListEditDialog::CutItem);
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction *copy = fEditMenu->addAction(QStringLiteral("&Copy"), this, &TListEditDialog::CopyItem);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    fPasteAct = fEditMenu->addAction(QStringLiteral("&Paste OverWrite"), this, [this] { PasteItem(false); });
    fPasteAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    fPasteInsertAct = fEditMenu->addAction(QStringLiteral("Paste &Insert"), this, [this] { PasteItem(true); });
    fPasteInsertAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));

    QMenu *insert = fMenuBar->addMenu(QStringLiteral("&Insert"));
    QAction *picture = insert->addAction(QStringLiteral("&Picture"), this, &TListEditDialog::InsertPicture);
    picture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    fItemMenu = fMenuBar->addMenu(QStringLiteral("&Item"));
    // Up goes to the higher item number, as floors do, and Page Up follows the same direction.
    QAction *up = fItemMenu->addAction(QStringLiteral("&Up One"), this, &TListEditDialog::NextItem);
    up->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    QAction *down = fItemMenu->addAction(QStringLiteral("&Down One"), this, &TListEditDialog::PreviousItem);
    down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

    fTestMenu = fMenuBar->addMenu(QStringLiteral("&Test"));
    fTestLinesAct = fTestMenu->addAction(QStringLiteral("Show Test Lines"));
    fTestLinesAct->setCheckable(true);
    connect(fTestLinesAct, &QAction::toggled, this, &TListEditDialog::SetShowTestLines);
    fTestMenu->menuAction()->setVisible(false);

    QMenu *help = fMenuBar->addMenu(QStringLiteral("&Help"));
    AddHelpContentsAction(help, this);

    // The preview first: the tool bar acts on its sample.
    fSamplePanel = new TSamplePanel(this);
    // The panel takes ownership of the sample; fDispLabel is a plain pointer to it for the rest of
    // the dialog.
    fDispLabel = fSamplePanel->SetSample(std::make_unique<TBaseDisplay>());
    fDispLabel->SetFont(fEditFont);
    fPreviewArea = fSamplePanel->Panel();
    fPreviewArea->setAcceptDrops(true);
    // Drops arrive at the panel's own widget, not at the dialog, so eventFilter picks them up from
    // there.
    fPreviewArea->installEventFilter(this);

    fFontBar = new TFontToolBar(this);
    fFontBar->SetSample(fDispLabel);
    connect(fFontBar, &TFontToolBar::changed, this, [this] { fPreviewArea->update(); });
    // The memo is created further down; the lambda reads fMemo when the signal arrives, not here.
    connect(fFontBar, &TFontToolBar::sizeEntered, this, [this] { fMemo->setFocus(); });
    fToolBar = fFontBar->Bar();
    fToolBar->addSeparator();
    fToolBar->addAction(QStringLiteral("Insert Image"), this, &TListEditDialog::InsertPicture);
    fSaveImageAct = fToolBar->addAction(QStringLiteral("Save Image"), this, &TListEditDialog::SaveImage);
    fToolBar->addSeparator();
    fToolBar->addAction(QIcon(QStringLiteral(":/editor/icons/cut.png")), QStringLiteral("Cut"), this,
                        &TListEditDialog::CutItem);
    fToolBar->addAction(QIcon(QStringLiteral(":/editor/icons/copy.png")), QStringLiteral("Copy"), this,
                        &TListEditDialog::CopyItem);
    fToolBar->addAction(QIcon(QStringLiteral(":/editor/icons/paste.png")), QStringLiteral("Paste"), this,
                        [this] { PasteItem(false); });
    fToolBar->addSeparator();
    fToolBar->addAction(QStringLiteral("Ok"), this, &TListEditDialog::SaveAndExit);
    fToolBar->addAction(QStringLiteral("Cancel"), this, &TListEditDialog::CancelClick);
    fMainLayout->addWidget(fFontBar);

    fFieldGrid = new QGridLayout;
    fSelectorLabel = new QLabel(QStringLiteral("Floor:"), this);
    fSelector = new QComboBox(this);
    fSelector->setMinimumContentsLength(12);
    fSelectorLabel->setBuddy(fSelector);
    // activated comes from a choice by the user and not from setCurrentIndex, so ShowSelection can
    // move the box without starting another navigation.
    connect(fSelector, &QComboBox::activated, this, &TListEditDialog::SelectorActivated);
    fLinkBox = new QCheckBox(QStringLiteral("Link to Default:"), this);
    fLinkBox->setLayoutDirection(Qt::RightToLeft);
    fLinkBox->setVisible(false);
    connect(fLinkBox, &QCheckBox::clicked, this, &TListEditDialog::LinkToDefaultClick);
    fFieldGrid->addWidget(fSelectorLabel, 0, 0);
    fFieldGrid->addWidget(fSelector, 0, 1);
    fFieldGrid->addWidget(fLinkBox, 0, 2);
    fFieldGrid->setColumnStretch(3, 1);
    fMainLayout->addLayout(fFieldGrid);

    fMemo = new QPlainTextEdit(this);
    fMemo->setTabChangesFocus(true);
    fMemo->setFixedHeight(fMemo->fontMetrics().lineSpacing() * 4 + 12);
    // The memo and the selector would use Page Up and Page Down themselves; the filter takes these
    // keys first to change the item.
    fMemo->installEventFilter(this);
    connect(fMemo, &QPlainTextEdit::textChanged, this, &TListEditDialog::MemoChanged);
    fMainLayout->addWidget(fMemo);
    fSelector->installEventFilter(this);

    fMainLayout->addWidget(fSamplePanel, 1);
    UpdatePreviewSize();
    // Every tool button in view, none behind the bar's extension arrow.
    const QMargins margins = fMainLayout->contentsMargins();
    setMinimumWidth(fToolBar->sizeHint().width() + margins.left() + margins.right() + 8);
    setTabOrder(fSelector, fMemo);
}

// ---- What the caller writes --------------------------------------------------------

void TListEditDialog::UpdatePreviewSize()
{
    fSamplePanel->SetSampleSize(fEditWidth, fEditHeight);
}

void TListEditDialog::SetEditWidth(int value)
{
    // A width below 1 becomes 1, so the sample panel never gets a zero or negative size from here.
    fEditWidth = std::max(value, 1);
    UpdatePreviewSize();
}

void TListEditDialog::SetEditHeight(int value)
{
    fEditHeight = std::max(value, 1);
    UpdatePreviewSize();
}

void TListEditDialog::SetEditFont(const TItemFont &value)
{
    fEditFont = value;
    fDispLabel->SetFont(value);
    RefreshControls();
}

void TListEditDialog::SetImageBkgnd(const QImage &value)
{
    fImageBkgnd = value;
    fSamplePanel->SetBackground(value);
}

void TListEditDialog::SetWordWrap(bool value)
{
    fDispLabel->SetWordWrap(value);
    fPreviewArea->update();
}

void TListEditDialog::SetMinItem(int value)
{
    // Leaves fActiveItem where it is; SetDataList is what moves it to the new minimum. The link
    // box depends on whether the minimum is 0, hence the update.
    fMinItem = std::clamp(value, 0, fMaxCapacity - 1);
    UpdateLinkBox();
}

void TListEditDialog::SetMaxItem(int value)
{
    fMaxItem = std::clamp(value, 0, fMaxCapacity - 1);
    // Slot 0 counts too, so a highest item of 10 needs 11 slots. SetDataList copies no more slots
    // than the list has, so the maximum has to be set before the data.
    ResizeList(fMaxItem + 1);
}

void TListEditDialog::ResizeList(int capacity)
{
    // Items are copied into a new list, and those at or above capacity are dropped. Item pointers
    // taken from the old list are dangling after this.
    auto list = std::make_unique<TDispDataList>(capacity);
    for (int i = 0; i < list->Count(); ++i)
        if (const TDispDataItem *item = fDataList->GetDataItem(i))
            list->SetDataItem(i, std::make_unique<TDispDataItem>(*item));
    fDataList = std::move(list);
}

void TListEditDialog::SetFloorList(const QString &labels)
{
    QStringList lines = labels.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line feed after the last label
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    const QSignalBlocker block(fSelector);
    fSelector->clear();
    fSelector->addItems(lines);
    // Refilling the box loses its selection, so the active item's row is selected again.
    ShowSelection(fActiveItem);
}

void TListEditDialog::SetSelectorCaption(const QString &caption) { fSelectorLabel->setText(caption); }

// Row 0 of the selector belongs to fMinItem: with a minimum of 1, item 5 has its label in row 4. A
// number without a row gives an empty label.
QString TListEditDialog::ItemLabel(int n) const { return fSelector->itemText(n - fMinItem).trimmed(); }

void TListEditDialog::SetDataList(const TDispDataList &list)
{
    fDataList->Clear();
    for (int i = 0; i < fDataList->Count(); ++i)
        if (const TDispDataItem *item = list.GetDataItem(i))
            fDataList->SetDataItem(i, std::make_unique<TDispDataItem>(*item));
    // Taken from the list as given, before a StoreItem can write control values into it.
    TakeSnapshot();
    // Set directly because SetActiveItem would first store the controls, which still show the old
    // item, into the new list.
    fActiveItem = fMinItem;
    ShowSelection(fActiveItem);
    ShowItem(fActiveItem);
}

const TDispDataList &TListEditDialog::DataList()
{
    StoreItem();
    return *fDataList;
}

void TListEditDialog::SetControlFlags(std::uint32_t value)
{
    fControlFlags = value;
    UpdateLinkBox();
}

void TListEditDialog::SetLinkVisible(bool value)
{
    fLinkShown = value;
    UpdateLinkBox();
}

void TListEditDialog::UpdateLinkBox()
{
    // Without items above 0 there is nothing to link to item 0, and no
    // first-time fill either.
    const bool shown = fLinkShown && fMinItem != 0;
    fLinkBox->setVisible(shown);
    fLinkBox->setEnabled(shown);
    // The flags are lost here, not just masked, so raising the minimum above 0 later does not
    // bring them back.
    if (fLinkShown && fMinItem == 0)
        fControlFlags = 0;
    fFirstTimeDefault = (fControlFlags & efLinkedToDefault) != 0;
}

void TListEditDialog::SetTestData(const QString &value)
{
    fTestData = value;
    fTestMenu->menuAction()->setVisible(true);
}

// ---- Navigation, storing and showing ----------------------------------------------

void TListEditDialog::SetActiveItem(int n)
{
    // The upper bound is raised to fMinItem when the list is shorter than that, because std::clamp
    // needs bounds in order. Steps past either end land on the current item and return below.
    n = std::clamp(n, fMinItem, std::max(fMinItem, fDataList->Count() - 1));
    if (n == fActiveItem)
        return;
    // StoreItem writes to the slot fActiveItem names, so it has to run while that is still the
    // item being left.
    StoreItem();
    fActiveItem = n;
    ShowSelection(n);
    ShowItem(n);
}

void TListEditDialog::NextItem() { SetActiveItem(fActiveItem + 1); }
void TListEditDialog::PreviousItem() { SetActiveItem(fActiveItem - 1); }

void TListEditDialog::ShowSelection(int n)
{
    const QSignalBlocker block(fSelector);
    // With a minimum of 1 and three labels, item 3 selects row 2, while item 4 has no row and
    // clears the selection.
    fSelector->setCurrentIndex(n - fMinItem < fSelector->count() ? n - fMinItem : -1);
}

void TListEditDialog::SelectorActivated(int index) { SetActiveItem(fMinItem + index); }

QString TListEditDialog::MemoText() const
{
    QString text = fMemo->toPlainText();
    // The memo separates lines with a line feed, while item texts keep CR LF; SetMemoText converts
    // the other way.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void TListEditDialog::SetMemoText(const QString &text)
{
    QString shown = text;
    // CR LF is replaced first; otherwise each pair would end up as two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // ShowItem calls this with fShowing already set, so the former value is put back instead of
    // false.
    const bool was = fShowing;
    fShowing = true;
    // Setting the same text again would reset the cursor and the undo history.
    if (fMemo->toPlainText() != shown)
        fMemo->setPlainText(shown);
    fShowing = was;
}

void TListEditDialog::StoreItem()
{
    if (fActiveItem < 0 || fActiveItem >= fDataList->Count())
        return;
    TDispDataItem *item = fDataList->GetDataItem(fActiveItem);
    // An empty slot gets an item on its first store, even if nothing was typed.
    if (!item) {
        fDataList->SetDataItem(fActiveItem, std::make_unique<TDispDataItem>());
        item = fDataList->GetDataItem(fActiveItem);
    }
    // The sample fills the item first, then the flags and the memo text overwrite its values. The
    // sample's text can be a floor label or contain test data, so it must not be the one that is
    // kept.
    fDispLabel->GetDispDataItem(item);
    item->SetExtraFlags(fExtraFlags);
    item->SetText(MemoText());
    if ((fExtraFlags & efLinkedToDefault) && fActiveItem != 0) {
        // A linked item's look is item 0's look.
        auto copy = std::make_unique<TDispDataItem>();
        copy->Assign(*item);
        // Item 0 is replaced whole, with the linked flag and the empty text of the linked item.
        // The latest linked item stored therefore sets the look for all of them.
        fDataList->SetDataItem(0, std::move(copy));
    }
}

void TListEditDialog::ShowItem(int n)
{
    fShowing = true;
    // An empty slot starts out linked when the control flags ask for it; an existing item brings
    // its own flags.
    fExtraFlags = (fControlFlags & efLinkedToDefault) ? efLinkedToDefault : 0;
    if (const TDispDataItem *item = fDataList->GetDataItem(n)) {
        fDispLabel->SetDispData(item);
        SetMemoText(item->GetText());
        fExtraFlags = item->GetExtraFlags();
    } else {
        SetMemoText(QString());
        // Only the text is cleared for an empty slot. The sample keeps the look of the item shown
        // before, and a later store gives that look to the new item.
        fDispLabel->SetText(QString());
    }
    if ((fExtraFlags & efLinkedToDefault)) {
        if (const TDispDataItem *item0 = fDataList->GetDataItem(0)) {
            fDispLabel->SetDispData(item0);
            // The sample shows item 0's look with this item's floor label in place of a text.
            // Without an item 0 the sample stays as it is.
            fDispLabel->SetText(ItemLabel(n));
        }
    }
    // A linked item keeps no text of its own.
    SetMemoText((fExtraFlags & efLinkedToDefault) ? QString() : fDispLabel->Text());
    fShowing = false;
    RefreshControls();
}

void TListEditDialog::RefreshControls()
{
    const bool linked = (fExtraFlags & efLinkedToDefault) != 0;
    {
        const QSignalBlocker block(fLinkBox);
        fLinkBox->setChecked(linked);
    }
    fMemo->setReadOnly(linked);
    fFontBar->Refresh();
    // A first line starting with "~" is a picture reference, the one kind of content SaveImage can
    // copy.
    fSaveImageAct->setEnabled(FirstLine(MemoText()).startsWith(u'~'));
    fPreviewArea->update();
}

void TListEditDialog::MemoChanged()
{
    if (fShowing)
        return;
    QString text = MemoText();
    if (fShowTestLines) {
        // Replaces the first "{1}" in the sample only. With test data "12", "Car {1}" is shown as
        // "Car 12" while the memo, and so the stored item, keeps "Car {1}".
        const qsizetype at = text.indexOf(QStringLiteral("{1}"));
        if (at >= 0)
            text.replace(at, 3, fTestData);
    }
    fDispLabel->SetText(text);
    fSaveImageAct->setEnabled(FirstLine(MemoText()).startsWith(u'~'));
    fPreviewArea->update();
}

void TListEditDialog::SetShowTestLines(bool value)
{
    fShowTestLines = value;
    // Setting the action calls this method once more with the same value, and the test stops it
    // there.
    if (fTestLinesAct->isChecked() != value)
        fTestLinesAct->setChecked(value);
    // A linked item has a read-only, empty memo; passing that on would wipe the floor label from
    // the sample.
    if (!fMemo->isReadOnly())
        MemoChanged();
}

void TListEditDialog::LinkToDefaultClick(bool checked)
{
    // InsertPictureFile calls this without a click, so the box may still show the old state.
    if (fLinkBox->isChecked() != checked) {
        const QSignalBlocker block(fLinkBox);
        fLinkBox->setChecked(checked);
    }
    // Without this, clearing the memo would run MemoChanged and blank the sample as well.
    fShowing = true;
    if (checked) {
        fExtraFlags |= efLinkedToDefault;
        SetMemoText(QString());
        fMemo->setReadOnly(true);
        // The sample keeps its present look instead of loading item 0's; the next StoreItem copies
        // that look to item 0.
        fDispLabel->SetText(ItemLabel(fActiveItem));
    } else {
        fExtraFlags &= ~efLinkedToDefault;
        fMemo->setReadOnly(false);
        // The item gets the text the sample was showing, normally the floor label, as its own
        // editable text.
        SetMemoText(fDispLabel->Text());
    }
    fShowing = false;
    fPreviewArea->update();
}

// ---- Keys and drops ----------------------------------------------------------------

bool TListEditDialog::PageKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Page keys with Ctrl, Shift or Alt stay with the focused widget. The keypad modifier is not
    // tested, so the keypad's page keys work too.
    if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return false;
    if (key == Qt::Key_PageUp) {
        NextItem();
        return true;
    }
    if (key == Qt::Key_PageDown) {
        PreviousItem();
        return true;
    }
    return false;
}

void TListEditDialog::keyPressEvent(QKeyEvent *event)
{
    if (PageKey(event->key(), event->modifiers()))
        return;
    QDialog::keyPressEvent(event);
}

bool TListEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == fMemo || watched == fSelector) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
            PageKey(key->key(), key->modifiers()))
            return true;
    }
    if (watched == fPreviewArea) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The enter and move events both derive from QDropEvent, so one cast serves both.
            // Moves need accepting as well as the enter event.
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasUrls() && drag->mimeData()->urls().first().isLocalFile()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            // When several files are dropped, the first one is used and the others are ignored.
            if (!urls.isEmpty() && urls.first().isLocalFile()) {
                drop->acceptProposedAction();
                InsertPictureFile(urls.first().toLocalFile());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Pictures ---------------------------------------------------------------------

void TListEditDialog::InsertPicture()
{
    QString descriptions, filters;
    GetPictObjFormats().BuildFilterStrings(&TQVPictObj::ClassInfo, descriptions, filters);
    const QString path = userInterface().openFileName(QStringLiteral("Open"), fInitialDir, descriptions);
    if (path.isEmpty())
        return;
    InsertPictureFile(path);
}

bool TListEditDialog::InsertPictureFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString full = info.absoluteFilePath();
    // Remembered before the checks, so the next open dialog starts in this folder even if the
    // picture is refused.
    fInitialDir = info.absolutePath();
    // The result is not used: a movie goes on to the size check whatever the codec check returns.
    // A failed size check, in contrast, leaves the memo and the link untouched.
    if (IsMovieFile(full) && VideoCodecCheck)
        VideoCodecCheck(full, true);
    if (!CheckImageSize(full, fEditWidth, fEditHeight, true))
        return false;
    if (fMemo->isReadOnly())
        LinkToDefaultClick(false); // a picture is this item's own content
    // Read after the unlinking, which may have put the floor label into the memo. A linked item
    // labelled "Lobby" thus ends up with the picture reference on the first line and "Lobby" below
    // it.
    QStringList lines = fMemo->toPlainText().split(u'\n');
    const QString reference = u'~' + QDir::toNativeSeparators(full);
    if (!lines.isEmpty() && lines.first().startsWith(u'~'))
        lines.first() = reference;
    else if (fMemo->toPlainText().isEmpty())
        lines = QStringList{reference};
    else
        lines.prepend(reference);
    // fShowing is false here, so this runs MemoChanged, which updates the sample and the Save
    // Image button.
    fMemo->setPlainText(lines.join(u'\n'));
    PictureInserted(full);
    return true;
}

void TListEditDialog::SaveImage()
{
    const QString first = FirstLine(MemoText());
    if (!first.startsWith(u'~'))
        return;
    const QString source = QFileInfo(first.mid(1).trimmed()).absoluteFilePath();
    const QFileInfo info(source);
    const QString ext = info.suffix();
    const QString filter = ext.isEmpty() ? QStringLiteral("All Files|*.*")
                                         : QStringLiteral("*.%1|*.%1|All Files|*.*").arg(ext);
    QString target = userInterface().saveFileName(QStringLiteral("Save As"),
                                                  QDir(fCollectionDir).filePath(info.fileName()), filter);
    if (target.isEmpty())
        return;
    // A name typed without an extension takes the source's: "logo" for a source "a.png" becomes
    // "logo.png".
    if (QFileInfo(target).suffix().isEmpty() && !ext.isEmpty())
        target += u'.' + ext;
    // Saving a picture onto itself has to stop here, since the next step removes the target and
    // with it the source.
    if (QFileInfo(target).absoluteFilePath() == source)
        return;
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        showMessage(QStringLiteral("Cannot copy ") + source + QStringLiteral(" to ") + target, TMsgKind::mkError);
}

// ---- Clipboard --------------------------------------------------------------------

void TListEditDialog::CopyItem()
{
    // Brings the slot up to date with the controls, so the clipboard gets what is on screen.
    StoreItem();
    fDataList->CopyToClipBoard(fActiveItem, 1);
    ShowItem(fActiveItem);
}

void TListEditDialog::CutItem()
{
    StoreItem();
    fDataList->CutToClipBoard(fActiveItem, 1);
    ShowItem(fActiveItem);
}

void TListEditDialog::PasteItem(bool insert)
{
    StoreItem();
    fDataList->PasteFromClipBoard(fActiveItem, insert);
    // Shown directly because SetActiveItem returns at once for the current number, and for another
    // one it would store the old controls over the pasted item.
    ShowItem(fActiveItem);
}

// ---- Change detection and closing ----------------------------------------------------

QString TListEditDialog::ListSnapshot() const
{
    // Copying the list to text also fills the private clipboard, so what the user had there is
    // saved and put back.
    const QString kept = GetPrivateClipboardText();
    const QString text = fDataList->CopyToClipBoard(0, fDataList->Count());
    SetPrivateClipboardText(kept);
    return text;
}

void TListEditDialog::TakeSnapshot() { fOrgDataStr = ListSnapshot(); }

// Compares the list alone, so both closing paths call StoreItem first to include edits still in
// the controls.
bool TListEditDialog::ListChanged() { return ListSnapshot() != fOrgDataStr; }

void TListEditDialog::SaveAndExit() { accept(); }

void TListEditDialog::accept()
{
    // Empty slots no longer start out linked after an OK. fFirstTimeDefault is not worked out
    // again here, so a DataList call after closing still sees a first-time list.
    fControlFlags &= ~efLinkedToDefault;
    QDialog::accept();
}

void TListEditDialog::CancelClick()
{
    StoreItem();
    if (!ListChanged()) {
        // Calls the QDialog version by name, because this class's reject would ask its own
        // question.
        QDialog::reject();
        return;
    }
    if (showMessage(QStringLiteral("Are you sure you want to discard all changes ?"), TMsgKind::mkWarning,
                    TMsgButtons::mbYesNo) == TMsgResult::mrYes)
        QDialog::reject();
    else
        accept();
}

void TListEditDialog::reject()
{
    StoreItem();
    if (!ListChanged()) {
        QDialog::reject();
        return;
    }
    switch (showMessage(QStringLiteral("Do you want to save the changes you have made?"), TMsgKind::mkWarning,
                        TMsgButtons::mbYesNoCancel)) {
    case TMsgResult::mrYes:
        // accept is virtual, so a derived editor's checks apply to this answer too and may keep
        // the dialog open.
        accept();
        break;
    case TMsgResult::mrNo:
        QDialog::reject();
        break;
    default:
        break; // stays open
    }
}

} // namespace zp
