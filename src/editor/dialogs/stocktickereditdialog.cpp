/*
 * Edits a stock ticker through a sample element that holds the working values. ReadElement copies
 * the element into the sample and the controls, the controls' signals then write each change to
 * the sample, and WriteElement copies the sample into an element. The sample's layout flag also
 * decides whether it is running: SetRunning switches the flag and the panel timer together.
 * Unsaved changes are found by comparing a text made from the sample with the one kept at the end
 * of ReadElement.
 */
#include "editor/dialogs/stocktickereditdialog.h"

#include "editor/elementeditors.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "platform/userinterface.h"
#include "render/textpaint.h"
#include "storage/dispdataitem.h"
#include "surface/masterpanel.h"
#include "surface/stocktickerdisplay.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zp {

namespace {

// The name becomes the object name, by which the box can be looked up. The range also clamps
// values set from code, not only typed ones.
QSpinBox *spinBox(QWidget *parent, const char *name, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    return box;
}

} // namespace

TStockTickerEditDialog::TStockTickerEditDialog(QWidget *parent) : TFormatDialog(parent)
{
    setWindowTitle(QStringLiteral("Stock Ticker Edit"));
    ToolBar()->SetSizeRange(8, 100);
    TBaseDisplay *sample = SetSample(std::make_unique<TStockTickerDisplay>());
    // The sample starts in layout state, which Running() reports as stopped, matching the
    // unchecked Run button.
    sample->SetDisplayState(dsLayout);
    // Registers the sample with the host whose OnTimer() the panel timer calls below.
    SamplePanel()->Host().AddToTimerList(sample);

    QMenu *edit = AddMenu(QStringLiteral("&Edit"));
    fCopy = edit->addAction(QStringLiteral("&Copy"));
    fCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(fCopy, &QAction::triggered, this, [this]() { CopyItem(); });
    fPaste = edit->addAction(QStringLiteral("&Paste"));
    fPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(fPaste, &QAction::triggered, this, [this]() { PasteItem(); });

    auto *row = new QHBoxLayout;
    fCaption = new QPlainTextEdit(this);
    fCaption->setObjectName(QStringLiteral("CaptionMemo"));
    fCaption->setAccessibleName(QStringLiteral("Caption"));
    fCaption->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the step box instead of typing a tab into the caption.
    fCaption->setTabChangesFocus(true);
    fCaption->setMinimumHeight(fCaption->fontMetrics().lineSpacing() * 5);
    connect(fCaption, &QPlainTextEdit::textChanged, this, [this]() {
        // Each line is a packet; the element keeps its lines CR LF separated.
        QString text = fCaption->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        TickerSample()->SetText(text);
        SampleChanged();
    });
    row->addWidget(fCaption, 1);

    auto *settings = new QFormLayout;
    fStep = spinBox(this, "StepSize", 1, 200);
    fDelay = spinBox(this, "Delay", 20, 2000);
    fOffset = spinBox(this, "Offset", 0, 50);
    fStep->setSuffix(QStringLiteral(" px"));
    fDelay->setSuffix(QStringLiteral(" ms"));
    fOffset->setSuffix(QStringLiteral(" px"));
    settings->addRow(QStringLiteral("Step Size:"), fStep);
    settings->addRow(QStringLiteral("Delay:"), fDelay);
    settings->addRow(QStringLiteral("Offset:"), fOffset);
    connect(fStep, &QSpinBox::valueChanged, this, [this](int v) {
        TickerSample()->SetScrollStep(v);
        SampleChanged();
    });
    connect(fDelay, &QSpinBox::valueChanged, this, [this](int v) {
        TickerSample()->SetScrollDelay(v);
        SampleChanged();
    });
    connect(fOffset, &QSpinBox::valueChanged, this, [this](int v) {
        TickerSample()->SetOffset(v);
        SampleChanged();
    });
    fBackground = new QPushButton(QStringLiteral("BackGround Color"), this);
    connect(fBackground, &QPushButton::clicked, this, [this]() {
        const std::optional<TColor> chosen =
            ToolBar()->ChooseColour(TickerSample()->BackgroundColour(), QStringLiteral("BackGround Color"));
        // No value means no colour was chosen, and the sample keeps the one it has.
        if (!chosen)
            return;
        TickerSample()->SetBackgroundColour(*chosen);
        SampleChanged();
    });
    settings->addRow(fBackground);
    fRun = new QPushButton(QStringLiteral("Run/Stop Stock Ticker"), this);
    fRun->setCheckable(true);
    connect(fRun, &QPushButton::toggled, this, [this](bool on) { SetRunning(on); });
    settings->addRow(fRun);
    row->addLayout(settings);
    Body()->addLayout(row);

    connect(ToolBar(), &TFontToolBar::changed, this, [this]() { SampleChanged(); });
    // Only the interval is set here; SetRunning starts and stops the timer.
    fPanelTimer.setInterval(100);
    connect(&fPanelTimer, &QTimer::timeout, this, [this]() { SamplePanel()->Host().OnTimer(); });

    setTabOrder(fCaption, fStep);
    setTabOrder(fStep, fDelay);
    setTabOrder(fDelay, fOffset);
    setTabOrder(fOffset, fBackground);
    setTabOrder(fBackground, fRun);
}

// The static cast holds because the constructor installs a TStockTickerDisplay as the sample.
TStockTickerDisplay *TStockTickerEditDialog::TickerSample() const
{
    return static_cast<TStockTickerDisplay *>(Sample());
}

// The values go straight to the sample as well as to the boxes, because the blocked boxes report
// nothing. A box may clamp what it shows: a delay of 10 appears as 20, yet the sample is still
// given 10. fOrgState has to be taken last, or the loading itself would count as a change.
void TStockTickerEditDialog::ReadElement(const TStockTickerDisplay &element)
{
    TStockTickerDisplay *sample = TickerSample();
    ReadCommon(element);
    sample->SetScrollDelay(element.ScrollDelay());
    sample->SetScrollStep(element.ScrollStep());
    sample->SetOffset(element.Offset());
    sample->SetBackgroundColour(element.BackgroundColour());
    {
        const QSignalBlocker b1(fStep), b2(fDelay), b3(fOffset);
        fStep->setValue(element.ScrollStep());
        fDelay->setValue(element.ScrollDelay());
        fOffset->setValue(element.Offset());
    }
    ShowCaption();
    SamplePanel()->Panel()->update();
    fOrgState = State();
}

// Takes the values from the sample rather than the controls. Reset() comes last so that the
// element starts again with all of them in place.
void TStockTickerEditDialog::WriteElement(TStockTickerDisplay &element) const
{
    const TStockTickerDisplay *sample = TickerSample();
    const TDispDataItem item = Item();
    element.SetDispData(&item);
    element.SetScrollDelay(sample->ScrollDelay());
    element.SetOffset(sample->Offset());
    element.SetScrollStep(sample->ScrollStep());
    element.SetBackgroundColour(sample->BackgroundColour());
    element.Reset();
}

void TStockTickerEditDialog::ShowCaption()
{
    // Without the blocker, filling the memo would run its textChanged handler and write the text
    // back into the sample.
    const QSignalBlocker block(fCaption);
    fCaption->setPlainText(normaliseLineBreaks(TickerSample()->Text()));
}

void TStockTickerEditDialog::SampleChanged()
{
    // A running sample starts again with what changed.
    if (Running())
        TickerSample()->Reset();
    SamplePanel()->Panel()->update();
}

// The button and the sample are kept in step by going through the button. With it up,
// SetRunning(true) checks it, the toggled signal calls SetRunning(true) again, and that inner call
// does the work while the outer one returns.
void TStockTickerEditDialog::SetRunning(bool running)
{
    if (fRun->isChecked() != running) {
        fRun->setChecked(running); // comes back here through the button
        return;
    }
    TickerSample()->SetDisplayState(running ? TDisplayState(0) : dsLayout);
    if (running)
        fPanelTimer.start();
    else
        fPanelTimer.stop();
    SamplePanel()->Panel()->update();
}

// Reads the sample's own state instead of the button, so it is also right during the toggled
// signal.
bool TStockTickerEditDialog::Running() const { return !(TickerSample()->DisplayState() & dsLayout); }

// Joins what WriteElement would store into one text for comparison. A delay of 50, step of 2 and
// offset of 0 give "50,2,0," and then the colour number after the last bar. A new setting must be
// added here too, or changing it would go unnoticed.
QString TStockTickerEditDialog::State() const
{
    const TDispDataItem item = Item();
    const TStockTickerDisplay *s = TickerSample();
    return item.FontString() + u'|' + item.EffectsString() + u'|' + item.GetText() + u'|' +
           QString::number(s->ScrollDelay()) + u',' + QString::number(s->ScrollStep()) + u',' +
           QString::number(s->Offset()) + u',' + QString::number(s->BackgroundColour());
}

bool TStockTickerEditDialog::Changed() const { return State() != fOrgState; }

// A list with a single slot serves as carrier, since the clipboard calls belong to TDispDataList.
// The list owns the copy of the item.
void TStockTickerEditDialog::CopyItem()
{
    TDispDataList list(1);
    list.SetDataItem(0, std::make_unique<TDispDataItem>(Item()));
    list.CopyToClipBoard(0, 1);
}

void TStockTickerEditDialog::PasteItem()
{
    TDispDataList list(1);
    list.PasteFromClipBoard(0, false);
    // When the slot holds no item after the paste, the sample stays untouched. ShowCaption blocks
    // the memo's signal, so SampleChanged has to be called here by hand.
    if (const TDispDataItem *item = list.GetDataItem(0)) {
        SetItem(*item);
        ShowCaption();
        SampleChanged();
    }
}

// True lets the cancel go on. Yes returns false because accept() has already taken over the
// closing; any answer other than Yes or No also returns false, and the dialog stays open with its
// changes.
bool TStockTickerEditDialog::CanCancel()
{
    if (!Changed())
        return true;
    switch (showMessage(QStringLiteral("Do you want to save the changes you have made?"), TMsgKind::mkWarning,
                        TMsgButtons::mbYesNoCancel)) {
    case TMsgResult::mrYes:
        accept();
        return false;
    case TMsgResult::mrNo:
        return true;
    default:
        return false;
    }
}

bool EditStockTicker(TEditRequest &request) { return EditWithFormatDialog<TStockTickerEditDialog, TStockTickerDisplay>(request); }

} // namespace zp
