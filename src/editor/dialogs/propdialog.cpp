/*
 * Shows and edits the properties of one display element, or just the bounds of a stretch frame.
 * ReadElement copies the element's values into the controls, and Result collects them again for
 * the caller to apply. Bounds are the exception: Preview and the two Center buttons move the real
 * element at once, so the bounds at selection time are kept in fStart and put back on Cancel.
 * Which tabs are visible depends on the car number, on whether the selection is sizeable and on
 * two switches for the Door Signal and Settings pages. OK closes the dialog only after the typed
 * texts pass their checks.
 */
#include "editor/dialogs/propdialog.h"

#include "editor/stretchhandle.h"
#include "editor/widgets/rangelistedit.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/floornames.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/destinationdisplay.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zp {

namespace {

// The flags that have a control here. SetControlFlags keeps no other bit it is given, so the value
// read back holds these four at most and is not the element's full set.
constexpr std::uint32_t kDialogFlags = cfHideDBD | cfHideETA | cfHallIOChosen | cfHallIOAvailable;

QSpinBox *spin(QWidget *parent, const QString &name, int lo, int hi, int value)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    // The range must come before the value: a new QSpinBox runs from 0 to 99 and clamps, so a
    // scroll delay of 400 set first would end up as 99.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton *button(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default, so Enter could press one of these instead of OK.
    b->setAutoDefault(false);
    return b;
}

// A spin box followed by its unit.
QWidget *withUnit(QSpinBox *box, const QString &unit, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box);
    row->addWidget(new QLabel(unit, w));
    row->addStretch();
    return w;
}

} // namespace

// Turns the stored car number into the one on the page, which counts from 1. Stored 0 to 7 show as
// 1 to 8, 9 to 16 show unchanged, and 18 to 25 show as 17 to 24. The stored numbers 8 and 17 lie
// between these groups and share a shown number with their upper neighbour: 8 shows as 9, 17 as
// 17.
int TPropDialog::CarShown(int stored)
{
    if (stored <= 8)
        return stored + 1;
    if (stored <= 17)
        return stored;
    return stored - 1;
}

// The way back from CarShown, which never yields 8 or 17: shown 8 gives 7, 9 gives 9, 16 gives 16
// and 17 gives 18. Change the two methods together, or a car number will shift each time the
// dialog is confirmed.
int TPropDialog::CarStored(int shown)
{
    if (shown <= 8)
        return shown - 1;
    if (shown <= 16)
        return shown;
    return shown + 1;
}

// Text that is no whole number gives -1, which cannot be told from a typed -1. Preview and accept
// therefore run CheckBoundsText on the texts first.
int TPropDialog::EditValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

TPropDialog::TPropDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropDialog"));
    setWindowTitle(QStringLiteral("Properties"));
    fTabs = new QTabWidget(this);
    fTabs->setObjectName(QStringLiteral("PageControl"));
    fTabs->setUsesScrollButtons(false); // every tab title in view; the dialog widens instead

    // Position
    fPositionTab = new QWidget(fTabs);
    fTop = edit(fPositionTab, QStringLiteral("TopEdit"));
    fLeft = edit(fPositionTab, QStringLiteral("LeftEdit"));
    fWidth = edit(fPositionTab, QStringLiteral("WidthEdit"));
    fHeight = edit(fPositionTab, QStringLiteral("HeightEdit"));
    fName = edit(fPositionTab, QStringLiteral("NameEdit"));
    fName->setMaxLength(50);
    auto *centerHorz = button(fPositionTab, QStringLiteral("Center Horz."), QStringLiteral("CenterHorzButton"));
    auto *centerVert = button(fPositionTab, QStringLiteral("Center Vert."), QStringLiteral("CenterVertButton"));
    auto *preview = button(fPositionTab, QStringLiteral("Preview"), QStringLiteral("PreviewButton"));
    connect(centerHorz, &QPushButton::clicked, this, &TPropDialog::CenterHorz);
    connect(centerVert, &QPushButton::clicked, this, &TPropDialog::CenterVert);
    connect(preview, &QPushButton::clicked, this, &TPropDialog::Preview);
    {
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Top:"), fTop);
        form->addRow(QStringLiteral("Left:"), fLeft);
        form->addRow(QStringLiteral("Width:"), fWidth);
        form->addRow(QStringLiteral("Height:"), fHeight);
        auto *side = new QVBoxLayout;
        side->addWidget(centerHorz);
        side->addWidget(centerVert);
        side->addWidget(preview);
        side->addStretch();
        auto *top = new QHBoxLayout;
        top->addLayout(form, 1);
        top->addLayout(side);
        auto *name = new QFormLayout;
        name->addRow(QStringLiteral("Element Name:"), fName);
        // Kept so that UpdateTabs can hide the label along with its edit; hiding the field alone
        // would leave the caption standing.
        fNameLabel = name->labelForField(fName);
        auto *page = new QVBoxLayout(fPositionTab);
        page->addLayout(top);
        page->addLayout(name);
        page->addStretch();
    }

    // Background
    fBackgroundTab = new QWidget(fTabs);
    {
        auto *box = new QGroupBox(QStringLiteral("Background Copy Options"), fBackgroundTab);
        fToClipboard = new QRadioButton(QStringLiteral("To Clipboard"), box);
        fToClipboard->setObjectName(QStringLiteral("ToClipboard"));
        fToFile = new QRadioButton(QStringLiteral("To File"), box);
        fToFile->setObjectName(QStringLiteral("ToFile"));
        fToClipboard->setChecked(true);
        auto *column = new QVBoxLayout(box);
        column->addWidget(fToClipboard);
        column->addWidget(fToFile);
        auto *copy = button(fBackgroundTab, QStringLiteral("Copy"), QStringLiteral("CopyButton"));
        connect(copy, &QPushButton::clicked, this, &TPropDialog::CopyBackground);
        auto *page = new QVBoxLayout(fBackgroundTab);
        page->addWidget(box);
        auto *row = new QHBoxLayout;
        row->addWidget(copy);
        row->addStretch();
        page->addLayout(row);
        page->addStretch();
    }

    // Layer
    fLayerTab = new QWidget(fTabs);
    // The same 1 to 16 is passed to the check of the hide layer list in accept; keep both in step.
    fLayer = spin(fLayerTab, QStringLiteral("LayerSpin"), 1, 16, 1);
    fHideLayers = edit(fLayerTab, QStringLiteral("HideLayersEdit"));
    fHideDBD = new QCheckBox(QStringLiteral("Hide in DBD Mode"), fLayerTab);
    fHideDBD->setObjectName(QStringLiteral("HideDBD"));
    fHideETA = new QCheckBox(QStringLiteral("Hide in ETA Mode"), fLayerTab);
    fHideETA->setObjectName(QStringLiteral("HideETA"));
    {
        auto *form = new QFormLayout(fLayerTab);
        form->addRow(QStringLiteral("Layer"), fLayer);
        form->addRow(QStringLiteral("Hide Layer List:"), fHideLayers);
        form->addRow(fHideDBD);
        form->addRow(fHideETA);
    }

    // MultiCar
    fCarTab = new QWidget(fTabs);
    // 24 is the upper limit for now; ReadElement lowers it to 8 for a panel without multi-car live
    // data.
    fCar = spin(fCarTab, QStringLiteral("CarSpin"), 1, 24, 1);
    fHallIO = new QCheckBox(QStringLiteral("Hall IO Secondary"), fCarTab);
    fHallIO->setObjectName(QStringLiteral("HallIO"));
    {
        auto *form = new QFormLayout(fCarTab);
        fCarLabel = new QLabel(QStringLiteral("Car Number:"), fCarTab);
        form->addRow(fCarLabel, fCar);
        form->addRow(fHallIO);
    }

    // Door Signal
    fDoorTab = new QWidget(fTabs);
    {
        auto *box = new QGroupBox(QStringLiteral("Door Signal Modifiers"), fDoorTab);
        fIgnoreDoor = new QCheckBox(QStringLiteral("Ignore Door Signal:"), box);
        fIgnoreDoor->setObjectName(QStringLiteral("IgnoreDoor"));
        fInvertDoor = new QCheckBox(QStringLiteral("Invert Door Signal"), box);
        fInvertDoor->setObjectName(QStringLiteral("InvertDoor"));
        auto *column = new QVBoxLayout(box);
        column->addWidget(fIgnoreDoor);
        column->addWidget(fInvertDoor);
        auto *page = new QVBoxLayout(fDoorTab);
        page->addWidget(box);
        page->addStretch();
    }

    // Settings
    fSettingsTab = new QWidget(fTabs);
    // Rows and columns start at 1 because UpdateCellSize divides by them.
    fRows = spin(fSettingsTab, QStringLiteral("RowsSpin"), 1, 32, 3);
    fCols = spin(fSettingsTab, QStringLiteral("ColsSpin"), 1, 32, 3);
    fScrollDelay = spin(fSettingsTab, QStringLiteral("ScrollDelaySpin"), 10, 600, 400);
    fFlashRate = spin(fSettingsTab, QStringLiteral("FlashRateSpin"), 3, 32, 3);
    fCellSize = new QLabel(fSettingsTab);
    fCellSize->setObjectName(QStringLiteral("CellSizeLabel"));
    fFloors = edit(fSettingsTab, QStringLiteral("FloorsEdit"));
    auto *allFloors = button(fSettingsTab, QStringLiteral("All Floors"), QStringLiteral("AllFloorsButton"));
    connect(allFloors, &QPushButton::clicked, this, &TPropDialog::AllFloors);
    for (QSpinBox *s : {fRows, fCols, fFlashRate})
        connect(s, &QSpinBox::valueChanged, this, &TPropDialog::UpdateCellSize);
    {
        auto *format = new QGroupBox(QStringLiteral("Format"), fSettingsTab);
        fFixed = new QCheckBox(QStringLiteral("Fixed List"), format);
        fFixed->setObjectName(QStringLiteral("FixedList"));
        fReversed = new QCheckBox(QStringLiteral("Reversed"), format);
        fReversed->setObjectName(QStringLiteral("Reversed"));
        auto *column = new QVBoxLayout(format);
        column->addWidget(fFixed);
        column->addWidget(fReversed);
        auto *form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->addRow(QStringLiteral("Number of Rows:"), fRows);
        form->addRow(QStringLiteral("Number of Cols:"), fCols);
        form->addRow(QStringLiteral("Scroll Delay"), withUnit(fScrollDelay, QStringLiteral("(1/10 secs)"), fSettingsTab));
        form->addRow(QStringLiteral("Flash Rate:"), withUnit(fFlashRate, QStringLiteral("(1/10 secs)"), fSettingsTab));
        form->addRow(QStringLiteral("Cell Size:"), fCellSize);
        auto *top = new QHBoxLayout;
        top->addLayout(form, 1);
        top->addWidget(format, 0, Qt::AlignTop);
        auto *floors = new QHBoxLayout;
        floors->addWidget(new QLabel(QStringLiteral("Floor List:"), fSettingsTab));
        floors->addWidget(fFloors, 1);
        floors->addWidget(allFloors);
        auto *page = new QVBoxLayout(fSettingsTab);
        page->addLayout(top);
        page->addLayout(floors);
        page->addStretch();
    }

    // The pages are all added once and later hidden or shown, not removed, so indexOf keeps
    // finding them and their controls keep their values.
    fTabs->addTab(fPositionTab, QStringLiteral("Position"));
    fTabs->addTab(fBackgroundTab, QStringLiteral("Background"));
    fTabs->addTab(fLayerTab, QStringLiteral("Layer"));
    fTabs->addTab(fCarTab, QStringLiteral("MultiCar"));
    fTabs->addTab(fDoorTab, QStringLiteral("Door Signal"));
    fTabs->addTab(fSettingsTab, QStringLiteral("Settings"));
    fTabs->setCurrentWidget(fPositionTab);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPropDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPropDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fTabs);
    layout->addWidget(buttons);
    // Has to wait until the pages are in fTabs, since indexOf gives -1 for a page that has not
    // been added.
    UpdateTabs();
    UpdateCellSize();
}

// ---- What the dialog edits ----

void TPropDialog::SetSelectedControl(TBaseDisplay *control)
{
    fControl = control;
    fFrame = nullptr;
    ShowStartBounds();
}

void TPropDialog::SetSelectedFrame(TStretchHandle *frame)
{
    fFrame = frame;
    fControl = nullptr;
    ShowStartBounds();
}

// Takes the current bounds as the state Cancel returns to, so it belongs to choosing a selection;
// calling it after a preview would make the previewed bounds the new starting point.
void TPropDialog::ShowStartBounds()
{
    fStart = ControlBounds();
    fTop->setText(QString::number(fStart.top()));
    fLeft->setText(QString::number(fStart.left()));
    fWidth->setText(QString::number(fStart.width()));
    fHeight->setText(QString::number(fStart.height()));
    UpdateCellSize();
}

// Reads the live bounds of the selection, not the typed texts. With nothing selected the rectangle
// is empty, with width and height 0.
QRect TPropDialog::ControlBounds() const
{
    if (fControl)
        return fControl->BoundsRect();
    if (fFrame)
        return fFrame->Bounds();
    return QRect();
}

// Every move the dialog makes goes through here, so controlMoved follows each one; with nothing
// selected there is no move and no signal.
void TPropDialog::SetControlBounds(const QRect &r)
{
    if (fControl)
        fControl->SetBounds(r.left(), r.top(), r.width(), r.height());
    else if (fFrame)
        fFrame->SetBounds(r.left(), r.top(), r.width(), r.height());
    else
        return;
    emit controlMoved();
}

// Does more than lock Width and Height: through UpdateTabs, false also hides the Background, Layer
// and MultiCar tabs and the element name.
void TPropDialog::SetSizeable(bool value)
{
    fSizeable = value;
    fWidth->setEnabled(value);
    fHeight->setEnabled(value);
    UpdateTabs();
}

// Greys the car controls out but leaves their values and the tab in place, so Result still reads
// the car number from the spin box.
void TPropDialog::SetSingleCar(bool value)
{
    fSingleCar = value;
    fCar->setEnabled(!value);
    fCarLabel->setEnabled(!value);
    fHallIO->setEnabled(!value);
}

// Lowering the maximum also clamps the number now shown, so set it before SetCarNumber.
void TPropDialog::SetCarMaximum(int value) { fCar->setMaximum(value); }

void TPropDialog::SetShowDoorTab(bool value)
{
    fShowDoor = value;
    UpdateTabs();
}

void TPropDialog::SetShowSettingsTab(bool value)
{
    fShowSettings = value;
    UpdateTabs();
    UpdateCellSize();
}

// Run again whenever one of its inputs changes. The Position tab is not touched here and so stays
// available. A negative car number hides the MultiCar tab even for a sizeable element.
void TPropDialog::UpdateTabs()
{
    fTabs->setTabVisible(fTabs->indexOf(fBackgroundTab), fSizeable);
    fTabs->setTabVisible(fTabs->indexOf(fCarTab), fCarNumber >= 0 && fSizeable);
    // A group's Position places the group; names and layers are each element's own.
    fTabs->setTabVisible(fTabs->indexOf(fLayerTab), fSizeable);
    fName->setVisible(fSizeable);
    if (fNameLabel)
        fNameLabel->setVisible(fSizeable);
    fTabs->setTabVisible(fTabs->indexOf(fDoorTab), fShowDoor);
    fTabs->setTabVisible(fTabs->indexOf(fSettingsTab), fShowSettings);
}

// Finds the tab by its title, so the text passed must match the one given to addTab; an unknown
// title counts as hidden. It reports whether the tab is switched on, not whether it is the current
// one.
bool TPropDialog::TabShown(const QString &title) const
{
    for (int i = 0; i < fTabs->count(); ++i)
        if (fTabs->tabText(i) == title)
            return fTabs->isTabVisible(i);
    return false;
}

// Loads the whole dialog from one element. The Door Signal and Settings tabs are switched on for
// the kinds of display that have such values, and the two tests are independent of each other;
// neither tab is switched off here.
void TPropDialog::ReadElement(TMasterPanel &panel, TBaseDisplay *element)
{
    const bool multiCar = panel.GetLiveDataType() & ldtMultiCar;
    SetSingleCar(!panel.DemoSettings().MultiCar && !multiCar);
    // Comes before SetCarNumber because the spin box clamps: stored car 18 shows as 17, which a
    // maximum of 8 would turn into 8.
    SetCarMaximum(multiCar ? 24 : 8);
    SetCarNumber(element->CarNumber());
    SetLayer(element->Layer());
    SetControlFlags(element->ControlFlags());
    SetHideLayers(element->HideLayers());
    SetImageBkgnd(panel.GetBackGroundPiece(element));
    SetSizeable(true);
    SetSelectedControl(element);
    SetElementName(element->ElementName());
    // Entry 0 is used whatever the element's own car number; the All Floors button later copies
    // this string.
    SetFloorString(panel.FloorNames().GetFloorStr(0));
    SetDesignSize(panel.Size());
    if (const auto *message = dynamic_cast<const TFMTDisplay *>(element)) {
        SetShowDoorTab(true);
        SetIgnoreDoorSignal(message->IgnoreDoorSignal());
        SetInvertDoorSignal(message->InvertDoorSignal());
    }
    if (const auto *dest = dynamic_cast<const TDestinationDisplay *>(element)) {
        SetDestFlags(dest->DestFlags());
        SetNumRows(dest->NumRows());
        SetNumCols(dest->NumCols());
        SetScrollDelay(dest->ScrollDelay());
        SetFlashRate(dest->FlashRate());
        SetValidFloors(dest->ValidFloors());
        // Also refreshes the cell size, which the row and column setters do not do when their
        // value is unchanged, as valueChanged is then not sent.
        SetShowSettingsTab(true);
    }
}

// Reads the controls without checking them, so a bounds text that is no number comes out as -1;
// call it after the dialog was accepted. Door and destination values are filled in even when their
// tabs are hidden, and then mean nothing for the element.
TElementProperties TPropDialog::Result() const
{
    TElementProperties p;
    p.Bounds = QRect(EditValue(fLeft->text()), EditValue(fTop->text()), EditValue(fWidth->text()),
                     EditValue(fHeight->text()));
    // With the tab hidden the spin box may hold a leftover value, so the stored number is passed
    // on untouched, for instance a negative one.
    p.CarNumber = TabShown(QStringLiteral("MultiCar")) ? CarStored(fCar->value()) : GetCarNumber();
    p.Name = GetElementName();
    p.Layer = GetLayer();
    p.HideLayers = GetHideLayers();
    p.ControlFlags = GetControlFlags();
    p.IgnoreDoorSignal = GetIgnoreDoorSignal();
    p.InvertDoorSignal = GetInvertDoorSignal();
    p.DestFlags = GetDestFlags();
    p.NumRows = GetNumRows();
    p.NumCols = GetNumCols();
    p.ScrollDelay = GetScrollDelay();
    p.FlashRate = GetFlashRate();
    p.ValidFloors = GetValidFloors();
    return p;
}

// Puts the element back where it was when selected. The comparison avoids a needless move and
// controlMoved signal when nothing was previewed or centered.
void TPropDialog::EndPreview()
{
    if (ControlBounds() != fStart)
        SetControlBounds(fStart);
}

// ---- Values ----

void TPropDialog::SetCarNumber(int stored)
{
    fCarNumber = stored;
    // A negative number has no shown form, so the spin box keeps its old value and UpdateTabs
    // hides the page.
    if (stored >= 0)
        fCar->setValue(CarShown(stored));
    UpdateTabs();
}

void TPropDialog::SetElementName(const QString &value) { fName->setText(value); }
QString TPropDialog::GetElementName() const { return fName->text(); }
void TPropDialog::SetLayer(int value) { fLayer->setValue(value); }
int TPropDialog::GetLayer() const { return fLayer->value(); }
void TPropDialog::SetHideLayers(const QString &value) { fHideLayers->setText(value); }
QString TPropDialog::GetHideLayers() const { return fHideLayers->text(); }

void TPropDialog::SetControlFlags(std::uint32_t value)
{
    fHideDBD->setChecked(value & cfHideDBD);
    fHideETA->setChecked(value & cfHideETA);
    // Remembered separately because a widget's isVisible() is also false while its page or the
    // dialog is hidden, and GetControlFlags would then lose the flag.
    fHallIOShown = value & cfHallIOAvailable;
    fHallIO->setVisible(fHallIOShown);
    fHallIO->setChecked(value & cfHallIOChosen);
}

std::uint32_t TPropDialog::GetControlFlags() const
{
    std::uint32_t flags = 0;
    if (fHideDBD->isChecked())
        flags |= cfHideDBD;
    if (fHideETA->isChecked())
        flags |= cfHideETA;
    // The chosen flag is returned only together with the available one: a value that has just
    // cfHallIOChosen set reads back without it.
    if (fHallIOShown) {
        flags |= cfHallIOAvailable;
        if (fHallIO->isChecked())
            flags |= cfHallIOChosen;
    }
    return flags & kDialogFlags;
}

void TPropDialog::SetIgnoreDoorSignal(bool value) { fIgnoreDoor->setChecked(value); }
bool TPropDialog::GetIgnoreDoorSignal() const { return fIgnoreDoor->isChecked(); }
void TPropDialog::SetInvertDoorSignal(bool value) { fInvertDoor->setChecked(value); }
bool TPropDialog::GetInvertDoorSignal() const { return fInvertDoor->isChecked(); }

void TPropDialog::SetDestFlags(std::uint8_t value)
{
    fFixed->setChecked(value & dfFixed);
    fReversed->setChecked(value & dfReversed);
}

std::uint8_t TPropDialog::GetDestFlags() const
{
    std::uint8_t flags = 0;
    if (fFixed->isChecked())
        flags |= dfFixed;
    // dfVertical has no check box and is worked out from the column count. A display loaded with
    // the flag but with 3 columns reads back without it, and one with a single column gains it.
    if (GetNumCols() == 1)
        flags |= dfVertical;
    if (fReversed->isChecked())
        flags |= dfReversed;
    return flags;
}

void TPropDialog::SetNumRows(int value) { fRows->setValue(value); }
int TPropDialog::GetNumRows() const { return fRows->value(); }
void TPropDialog::SetNumCols(int value) { fCols->setValue(value); }
int TPropDialog::GetNumCols() const { return fCols->value(); }
void TPropDialog::SetScrollDelay(int value) { fScrollDelay->setValue(value); }
int TPropDialog::GetScrollDelay() const { return fScrollDelay->value(); }
void TPropDialog::SetFlashRate(int value) { fFlashRate->setValue(value); }
int TPropDialog::GetFlashRate() const { return fFlashRate->value(); }
void TPropDialog::SetValidFloors(const QString &value) { fFloors->setText(value); }
QString TPropDialog::GetValidFloors() const { return fFloors->text(); }
QString TPropDialog::CellSizeText() const { return fCellSize->text(); }

// Integer division, so leftover pixels are dropped: bounds of 200 by 100 with 3 columns and 3 rows
// give "66w x 33h".
void TPropDialog::UpdateCellSize()
{
    const QRect r = ControlBounds();
    fCellSize->setText(QString::number(r.width() / GetNumCols()) + QStringLiteral("w x ") +
                       QString::number(r.height() / GetNumRows()) + QStringLiteral("h"));
}

// ---- Buttons ----

bool TPropDialog::CheckBoundsText() const
{
    return CheckWholeNumber(QStringLiteral("Top"), fTop->text()) &&
           CheckWholeNumber(QStringLiteral("Left"), fLeft->text()) &&
           CheckWholeNumber(QStringLiteral("Width"), fWidth->text(), 1) &&
           CheckWholeNumber(QStringLiteral("Height"), fHeight->text(), 1);
}

// Moves the real element to the typed bounds while the dialog stays open; OK leaves it there and
// Cancel takes it back through EndPreview.
void TPropDialog::Preview()
{
    if (!CheckBoundsText())
        return;
    SetControlBounds(QRect(EditValue(fLeft->text()), EditValue(fTop->text()), EditValue(fWidth->text()),
                           EditValue(fHeight->text())));
    fLastPreviewOK = true;
}

// Centers by the live width, not a typed one that was not previewed: 200 wide in a design of 1024
// gives left = 412. An element wider than the design gets a negative left. The move happens at
// once, and only the Left text is brought up to date.
void TPropDialog::CenterHorz()
{
    QRect r = ControlBounds();
    r.moveLeft((fDesignSize.width() - r.width()) / 2);
    SetControlBounds(r);
    fLeft->setText(QString::number(r.left()));
}

void TPropDialog::CenterVert()
{
    QRect r = ControlBounds();
    r.moveTop((fDesignSize.height() - r.height()) / 2);
    SetControlBounds(r);
    fTop->setText(QString::number(r.top()));
}

void TPropDialog::CopyBackground()
{
    // The conversion drops any alpha channel. An empty picture stays null when converted, and Copy
    // then does nothing.
    const QImage piece = fImageBkgnd.convertToFormat(QImage::Format_RGB888);
    if (piece.isNull())
        return;
    if (fToClipboard->isChecked()) {
        QGuiApplication::clipboard()->setImage(piece);
        return;
    }
    QString path = userInterface().saveFileName(QStringLiteral("Save As"), QString(),
                                                QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    // An empty path means the user chose no file.
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets one: "lobby" becomes "lobby.bmp", while "lobby.png" keeps
    // its name although the writer is still told ifBmp.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    try {
        // The same writer as design pictures: 24 bits, never half a file.
        WriteImageFile(piece, path, TImageFileFormat::ifBmp);
    } catch (const EUserError &e) {
        userInterface().messageBox(e.message(), TMsgKind::mkError, TMsgButtons::mbOK);
    }
}

// Replaces the whole list, including anything typed so far.
void TPropDialog::AllFloors() { fFloors->setText(fFloorString); }

// Each failed check returns before QDialog::accept, so the dialog stays open with the texts as
// typed. The element is not written to here; the caller does that from Result.
void TPropDialog::accept()
{
    if (!CheckBoundsText() || !CheckNumberList(QStringLiteral("Hide Layer List"), fHideLayers->text(), 1, 16))
        return;
    const QString floors = fFloors->text();
    // The list is tried out on a throwaway converter, whose error text tells whether it can be
    // read. An empty list is allowed, and a hidden Settings page cannot block OK.
    if (fShowSettings && !floors.isEmpty()) {
        TAsciiToScan check;
        check.SetTransString(floors);
        if (!check.LastError().isEmpty()) {
            userInterface().messageBox(check.LastError(), TMsgKind::mkError, TMsgButtons::mbOK);
            return;
        }
    }
    // Taken over only after the checks have passed, so a refused OK leaves the stored number as it
    // was.
    if (TabShown(QStringLiteral("MultiCar")))
        fCarNumber = CarStored(fCar->value());
    QDialog::accept();
}

// Escape and the window's close button also end up here, so those ways out restore the bounds just
// like Cancel.
void TPropDialog::reject()
{
    EndPreview();
    QDialog::reject();
}

} // namespace zp
