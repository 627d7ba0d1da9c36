/*
 * Fills the design setup dialog from a master panel, keeps its boxes consistent while the user
 * works, and hands the choices back as one TDesignSetup. Floor lists and redirect rules are held
 * per car in fFloorNames and fRedirect, while the edits show one car at a time, fShownCar. A
 * change of car stores the edits under the old car and then loads the new one; accept stores the
 * last shown car the same way. Cars count from 1 on screen and from 0 in the stored data. The
 * order of use is LoadFromPanel, show, accept, then Result.
 */
#include "editor/dialogs/optionsdialog.h"

#include "editor/widgets/rangelistedit.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>


namespace zp {

namespace {

// Both page numbers are tab positions, so they must follow the order of the addTab calls in the
// constructor.
constexpr int kFloorPage = 0;
constexpr int kTimeoutPage = 3;

QSpinBox *spin(int min, int max, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

// Sets a spin box without emitting valueChanged, so that showing stored data does not run the
// handlers meant for user input. The value is still limited to the box's range.
void setValueQuietly(QSpinBox *box, int value)
{
    const QSignalBlocker block(box);
    box->setValue(value);
}

} // namespace

// The resolution page builds one radio button per entry in this order, and SetDesignRes and
// GetDesignRes pair button i with entry i. 640 x 480 has to stay last, because SetDesignRes takes
// the last button as its fallback.
const std::vector<TOptionsDialog::TResolution> &TOptionsDialog::Resolutions()
{
    static const std::vector<TResolution> list = {
        {"800 x 600", 800, 600},
        {"1024 x 768", 1024, 768},
        {"480 x 640 - Portrait Mode", 480, 640},
        {"600 x 800 - Portrait Mode", 600, 800},
        {"768 x 1024 - Portrait Mode", 768, 1024},
        {"800 x 480", 800, 480},
        {"480 x 800 - Portrait Mode", 480, 800},
        {"1280 x 720", 1280, 720},
        {"720 x 1280  - Portrait Mode", 720, 1280},
        {"1280 x 1024", 1280, 1024},
        {"1024 x 1280 - Portrait Mode", 1024, 1280},
        {"1280 x 768  (15.3 wide)", 1280, 768},
        {"768 x 1280 - Portrait Mode", 768, 1280},
        {"1680 x 1050  (19 wide)", 1680, 1050},
        {"1050 x 1680 - Portrait Mode", 1050, 1680},
        {"1920 x 1080  (special)", 1920, 1080},
        {"1080 x 1920 - Portrait Mode", 1080, 1920},
        {"640 x 480", 640, 480},
    };
    return list;
}

TOptionsDialog::TOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Design Setup"));

    fPages = new QTabWidget(this);
    fPages->addTab(MakeFloorPage(), QStringLiteral("Floor List "));
    fPages->addTab(MakeAdvancedPage(), QStringLiteral("Advanced"));
    fPages->addTab(MakeResolutionPage(), QStringLiteral("Resolution"));
    fTimeoutPage = MakeTimeoutPage();
    // Needs both the floor page and the timeout page to exist, because it sets the limits of boxes
    // on each. Here it raises the two car boxes of the timeout page from 8 to the 9 of "Car
    // Number:".
    SetCarMaximum(fCarNumber->maximum());
    fPages->addTab(fTimeoutPage, QStringLiteral("MC input timeout"));
    fPages->setTabVisible(kTimeoutPage, false);

    fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(fButtons, &QDialogButtonBox::accepted, this, &TOptionsDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &TOptionsDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fPages);
    layout->addWidget(fButtons);

    // Connected only after the pages are built, so the initial checks and values set there run no
    // rule on a half-made dialog.
    connect(fMultiCar, &QCheckBox::toggled, this, &TOptionsDialog::MultiCarClick);
    connect(fMultiCarV2, &QCheckBox::toggled, this, &TOptionsDialog::MultiCarV2Click);
    connect(fUseAscii, &QCheckBox::toggled, this, &TOptionsDialog::UseAsciiClick);
    connect(fZeroScan, &QCheckBox::toggled, this, &TOptionsDialog::ZeroScanClick);
    connect(fMCTimeout, &QCheckBox::toggled, this, &TOptionsDialog::MCTimeoutClick);
    connect(fIntercom, &QCheckBox::toggled, this, &TOptionsDialog::TwoWayFollowsBoxes);
    connect(fEms, &QCheckBox::toggled, this, &TOptionsDialog::TwoWayFollowsBoxes);
    // A change of choice emits toggled twice, once for the button going off and once for the one
    // going on; only the second counts.
    for (QRadioButton *b : {fTwoWayNone, fTwoWayEvac, fTwoWayDeze})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                TwoWayClick();
        });
    connect(fCarNumber, &QSpinBox::valueChanged, this, &TOptionsDialog::CarChanged);
    // Passes the number on to "Car Number:", whose own signal runs CarChanged, so both boxes share
    // one path for storing and loading. This also works while "Car Number:" is disabled, since
    // that only blocks user input.
    connect(fChangeCar, &QSpinBox::valueChanged, this, [this](int car) { fCarNumber->setValue(car); });
    // The timeout is one value for all cars, so it is stored at once and not with the rule of the
    // shown car.
    connect(fSeconds, &QSpinBox::valueChanged, this, [this](int seconds) { fRedirect.SetTimeout(seconds); });
}

QWidget *TOptionsDialog::MakeFloorPage()
{
    auto *page = new QWidget;
    fFloorList = new TRangeListEdit(page);
    fFloorList->setObjectName(QStringLiteral("FloorListEdit"));
    // Placeholder text only: ShowCar replaces it with the stored list when the dialog is shown.
    fFloorList->SetText(QStringLiteral("1,3,4 - 12,12A,14-25"));
    fFloorList->SetHints({QStringLiteral("Seperate floors with ','  For Runs use a '-' and  | for  multiples."),
                          QStringLiteral("Example:   B, L,  1 - 12,  EX | EZ ,  14 - 25")});
    fCarNumber = spin(1, 9, 1, page);
    fCarLabel = new QLabel(QStringLiteral("Car Number:"), page);
    fCarLabel->setBuddy(fCarNumber);
    auto *floorLabel = new QLabel(QStringLiteral("Floor List:"), page);
    floorLabel->setBuddy(fFloorList);

    auto *form = new QFormLayout;
    form->addRow(floorLabel, fFloorList);
    auto *carRow = new QHBoxLayout;
    carRow->addWidget(fCarNumber);
    carRow->addStretch();
    form->addRow(fCarLabel, carRow);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget *TOptionsDialog::MakeAdvancedPage()
{
    auto *page = new QWidget;

    auto *vantrel = new QGroupBox(QStringLiteral("Vantrel Options"), page);
    fMultiCar = new QCheckBox(QStringLiteral("Multi Car Support"), vantrel);
    fUseAscii = new QCheckBox(QStringLiteral("Use Ascii Data"), vantrel);
    fZeroScan = new QCheckBox(QStringLiteral("Support Zero Scan"), vantrel);
    fMCTimeout = new QCheckBox(QStringLiteral("Support MC TimeOut"), vantrel);
    fMultiCarV2 = new QCheckBox(QStringLiteral("Multi Car Support V2"), vantrel);
    auto *vantrelLayout = new QVBoxLayout(vantrel);
    for (QCheckBox *b : {fMultiCar, fUseAscii, fZeroScan, fMCTimeout, fMultiCarV2})
        vantrelLayout->addWidget(b);
    vantrelLayout->addStretch();

    auto *custom = new QGroupBox(QStringLiteral("Custom Data Options"), page);
    fNoLive = new QRadioButton(QStringLiteral("No Live Data"), custom);
    fTraffic = new QRadioButton(QStringLiteral("Traffic Data"), custom);
    fStock = new QRadioButton(QStringLiteral("Stock Ticker"), custom);
    fTrafficNoStock = new QRadioButton(QStringLiteral("Traffic with NO Stock"), custom);
    // Stays hidden unless SetLiveDataType meets a design that has both traffic and stock data.
    fTrafficNoStock->setVisible(false);
    fNoLive->setChecked(true);
    fDestination = new QCheckBox(QStringLiteral("Destination Display"), custom);
    fGeneric = new QCheckBox(QStringLiteral("Generic Display"), custom);
    fIntercom = new QCheckBox(QStringLiteral("Intercom Display"), custom);
    fEms = new QCheckBox(QStringLiteral("Ems Display"), custom);
    auto *customLayout = new QVBoxLayout(custom);
    // The element type is spelled out because a plain braced list mixing radio buttons and check
    // boxes has no common type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{fNoLive, fTraffic, fStock, fTrafficNoStock, fDestination,
                                                        fGeneric, fIntercom, fEms})
        customLayout->addWidget(w);

    auto *twoWay = new QGroupBox(QStringLiteral("2-Way Options"), page);
    fTwoWayNone = new QRadioButton(QStringLiteral("None"), twoWay);
    fTwoWayEvac = new QRadioButton(QStringLiteral("Evac / Intercom"), twoWay);
    fTwoWayDeze = new QRadioButton(QStringLiteral("Deze support"), twoWay);
    fTwoWayNone->setChecked(true);
    auto *twoWayLayout = new QHBoxLayout(twoWay);
    for (QRadioButton *b : {fTwoWayNone, fTwoWayEvac, fTwoWayDeze})
        twoWayLayout->addWidget(b);
    twoWayLayout->addStretch();

    auto *layout = new QGridLayout(page);
    layout->addWidget(vantrel, 0, 0);
    layout->addWidget(custom, 0, 1);
    layout->addWidget(twoWay, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    return page;
}

QWidget *TOptionsDialog::MakeResolutionPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    const auto &list = Resolutions();
    // Half the entries, rounded up, so the buttons fill two columns from top to bottom. With 18
    // entries there are 9 rows: entry 8 ends the first column and entry 9 starts the second at row
    // 0.
    const int rows = int(list.size() + 1) / 2;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(list[i].Caption), page);
        fResolution.push_back(b);
        layout->addWidget(b, int(i) % rows, int(i) / rows);
    }
    fResolution.front()->setChecked(true);
    layout->setRowStretch(rows, 1);
    return page;
}

QWidget *TOptionsDialog::MakeTimeoutPage()
{
    auto *page = new QWidget;
    fChangeCar = spin(1, 8, 1, page);
    // 0 stands for no link here; StoreRule subtracts one, so the rule then holds -1.
    fInCar = spin(0, 8, 0, page);
    fSeconds = spin(3, 1000, 30, page);
    fScan = spin(-1, 250, -1, page);
    fFlags = spin(-1, 255, -1, page);
    fMessNum = spin(-1, 63, -1, page);

    auto *top = new QGridLayout;
    auto *changeLabel = new QLabel(QStringLiteral("Change Car #"), page);
    changeLabel->setBuddy(fChangeCar);
    top->addWidget(changeLabel, 0, 0);
    top->addWidget(fChangeCar, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("If no data on received "), page), 1, 0, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Zephrapi  screen data "), page), 2, 0, 1, 3);
    auto *linkLabel = new QLabel(QStringLiteral("on the link for Car # "), page);
    linkLabel->setBuddy(fInCar);
    top->addWidget(linkLabel, 3, 0);
    top->addWidget(fInCar, 3, 1);
    auto *inLabel = new QLabel(QStringLiteral("In:"), page);
    inLabel->setBuddy(fSeconds);
    top->addWidget(inLabel, 4, 0);
    top->addWidget(fSeconds, 4, 1);
    top->addWidget(new QLabel(QStringLiteral("Seconds"), page), 4, 2);
    top->setColumnStretch(3, 1);

    auto *following = new QGroupBox(QStringLiteral("To the following "), page);
    auto *form = new QFormLayout(following);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Scan #"), fScan);
    form->addRow(QStringLiteral("Flags"), fFlags);
    form->addRow(QStringLiteral("Priority Message #"), fMessNum);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(following);
    layout->addWidget(new QLabel(QStringLiteral("Note: -1 means keep last Data received for this item."), page));
    layout->addWidget(new QLabel(QStringLiteral("Note: 0 for link number means no link will affect this Car "), page));
    layout->addStretch();
    return page;
}

// The order decides conflicts, as each setter can run the interlocks. A design with both UseAscii
// and MultiCar ends with MultiCar alone, and ldtMultiCar, set later still, clears MultiCar in
// favour of the V2 box.
void TOptionsDialog::LoadFromPanel(const TMasterPanel &panel)
{
    SetUseAscii(panel.DemoSettings().UseAscii);
    SetMultiCar(panel.DemoSettings().MultiCar);
    SetFloorNames(panel.FloorNames());
    SetLiveDataType(panel.LiveDataType());
    SetDesignRes(panel.Size());
    SetMCRedirectData(panel.MCRedirectData());
}

// Call it after accept: the floor list and rule of the shown car reach fFloorNames and fRedirect
// only when they are stored there or on a change of car.
TDesignSetup TOptionsDialog::Result() const
{
    TDesignSetup s;
    s.UseAscii = GetUseAscii();
    s.MultiCar = GetMultiCar();
    s.FloorNames.Assign(GetFloorNames());
    s.Redirect.Assign(GetMCRedirectData());
    s.DesignRes = GetDesignRes();
    s.LiveDataType = GetLiveDataType();
    return s;
}

// ---- Values in and out -------------------------------------------------------------------

void TOptionsDialog::SetUseAscii(bool value) { fUseAscii->setChecked(value); }
bool TOptionsDialog::GetUseAscii() const { return fUseAscii->isChecked(); }
void TOptionsDialog::SetMultiCar(bool value) { fMultiCar->setChecked(value); }
bool TOptionsDialog::GetMultiCar() const { return fMultiCar->isChecked(); }

void TOptionsDialog::SetFloorNames(const TFloorNames &names)
{
    fFloorNames.Assign(names);
    SetCarMaximum(TFloorNames::CarCount);
}

// Splits the bit set over the controls. The data source is a single choice, so traffic together
// with stock needs the extra fourth button, while the other bits each have their own check box.
void TOptionsDialog::SetLiveDataType(TLiveDataType value)
{
    fBothLiveTypes = (value & ldtTraffic) && (value & ldtStock);
    if (fBothLiveTypes) {
        fTrafficNoStock->setVisible(true);
        fTrafficNoStock->setChecked(true);
        fTrafficNoStock->setEnabled(false);
    } else if (value & ldtStock) {
        fStock->setChecked(true);
    } else if (value & ldtTraffic) {
        fTraffic->setChecked(true);
    } else {
        fNoLive->setChecked(true);
    }
    // Forced bits only lock the controls; what is checked still comes from the other bits.
    const bool forced = value & ldtForced;
    for (QRadioButton *b : {fNoLive, fTraffic, fStock})
        b->setEnabled(!forced);
    fDestination->setEnabled(!(value & ldtDestForced));
    fDestination->setChecked(value & ldtDestination);
    fMultiCarV2->setChecked(value & ldtMultiCar);
    fGeneric->setChecked(value & ldtGenericCar);
    fIntercom->setChecked(value & ldtIntercom);
    fEms->setChecked(value & ldtEms);
    // Called directly as well, because the boxes emit toggled only when they change. If both
    // already had the right state, nothing else would bring the 2-way choice into line.
    TwoWayFollowsBoxes();
}

// Collects the bits from the controls, the reverse of SetLiveDataType, except that ldtForced and
// ldtDestForced are not part of the result. Traffic with Intercom and Ems checked gives ldtTraffic
// | ldtIntercom | ldtEms.
TLiveDataType TOptionsDialog::GetLiveDataType() const
{
    TLiveDataType value = 0;
    if (fTraffic->isChecked())
        value |= ldtTraffic;
    else if (fStock->isChecked())
        value |= ldtStock;
    else if (fTrafficNoStock->isChecked())
        value |= ldtTraffic | ldtStock; // the design keeps both inputs it came with
    if (fDestination->isChecked())
        value |= ldtDestination;
    if (fMultiCarV2->isChecked())
        value |= ldtMultiCar;
    if (fGeneric->isChecked())
        value |= ldtGenericCar;
    if (fIntercom->isChecked())
        value |= ldtIntercom;
    if (fEms->isChecked())
        value |= ldtEms;
    return value;
}

// Compares the whole caption, including double spaces and remarks in brackets, and returns nullptr
// when no button has it.
QRadioButton *TOptionsDialog::ResolutionButton(const QString &caption) const
{
    for (QRadioButton *b : fResolution)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Needs an exact match of width and height, so 768 x 1024 picks the portrait entry and not 1024 x
// 768. A size that is not in the list, such as 1000 x 700, falls back to the last button.
void TOptionsDialog::SetDesignRes(QSize size)
{
    const auto &list = Resolutions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Width == size.width() && list[i].Height == size.height()) {
            fResolution[i]->setChecked(true);
            return;
        }
    fResolution.back()->setChecked(true); // "640 x 480"
}

QSize TOptionsDialog::GetDesignRes() const
{
    const auto &list = Resolutions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (fResolution[i]->isChecked())
            return QSize(list[i].Width, list[i].Height);
    return QSize(640, 480);
}

void TOptionsDialog::SetMCRedirectData(const TMCRedirectData &redirect)
{
    fRedirect.Assign(redirect);
    // Quiet because fRedirect already holds this timeout; the signal would only write it back.
    setValueQuietly(fSeconds, redirect.GetTimeout());
    fMCTimeout->setChecked(redirect.GetEnabled());
    ShowCar(fShownCar);
}

// ---- Showing -----------------------------------------------------------------------------

void TOptionsDialog::showEvent(QShowEvent *event)
{
    // Brings the controls into line with the stored data before the window appears. The setters
    // may have changed fFloorNames and fRedirect since the edits were last filled.
    fPages->setCurrentIndex(kFloorPage);
    ShowCar(fShownCar);
    fZeroScan->setChecked(fFloorNames.GetZeroStart());
    CarNumberFollows();
    fMCTimeout->setChecked(fRedirect.GetEnabled());
    // Repeated here because MCTimeoutClick runs only when the box changes, and a box that already
    // had the right state leaves the tab untouched.
    fPages->setTabVisible(kTimeoutPage, fMCTimeout->isChecked());
    ResolutionButton(QStringLiteral("1280 x 720"))->setVisible(true);
    QDialog::showEvent(event);
}

// ---- Interlocks: a box set by another runs its own rule through its signal -------------------

void TOptionsDialog::MultiCarClick(bool checked)
{
    // Excludes Ascii data and V2 while this box is on. Clearing them runs their own handlers,
    // which enable this box again, so it stays available for switching off.
    if (checked) {
        fUseAscii->setChecked(false);
        fMultiCarV2->setChecked(false);
        fUseAscii->setEnabled(false);
        fMultiCarV2->setEnabled(false);
        // If car 9 is shown, the lower limit moves the box to 8, and that runs CarChanged, which
        // stores car 9 before loading 8. Going on to car 1 then stores car 8 in the same way.
        SetCarMaximum(8);
        fCarNumber->setValue(1);
    } else {
        fUseAscii->setEnabled(true);
        fMultiCarV2->setEnabled(true);
    }
    CarNumberFollows();
}

void TOptionsDialog::MultiCarV2Click(bool checked)
{
    // Unlike the first multi car box, V2 can be combined with Ascii data, so that box is enabled
    // and keeps its state.
    if (checked) {
        fMultiCar->setChecked(false);
        // Must follow the clearing above: disabling does not uncheck a box, and a checked but
        // locked MultiCar would still be reported by GetMultiCar.
        fMultiCar->setEnabled(false);
        fUseAscii->setEnabled(true);
        SetCarMaximum(TFloorNames::CarCount);
        fCarNumber->setValue(1);
    } else {
        fMultiCar->setEnabled(true);
    }
    CarNumberFollows();
}

void TOptionsDialog::UseAsciiClick(bool checked)
{
    // Ascii data excludes both the first multi car mode and zero scan. Clearing zero scan runs
    // ZeroScanClick, which also takes the flag out of fFloorNames. V2 is left as it is.
    if (checked) {
        fMultiCar->setChecked(false);
        fZeroScan->setChecked(false);
        fMultiCar->setEnabled(false);
        fZeroScan->setEnabled(false);
    } else {
        fMultiCar->setEnabled(true);
        fZeroScan->setEnabled(true);
    }
    CarNumberFollows();
}

void TOptionsDialog::ZeroScanClick(bool checked)
{
    // The flag lives in the floor names, so it reaches the caller through Result().FloorNames and
    // has no field of its own there. It is written at once, whichever car is shown.
    fFloorNames.SetZeroStart(checked);
    if (checked) {
        fUseAscii->setChecked(false);
        fUseAscii->setEnabled(false);
    } else {
        fUseAscii->setEnabled(true);
    }
    CarNumberFollows();
}

void TOptionsDialog::SetCarMaximum(int cars)
{
    // "Change Car #" and the link reach every car "Car Number:" offers.
    fCarNumber->setMaximum(cars);
    fChangeCar->setMaximum(cars);
    fInCar->setMaximum(cars);
}

// Without a multi car mode the number is locked, not reset. It has to be worked out from both
// boxes, since either of them allows more than one car.
void TOptionsDialog::CarNumberFollows()
{
    const bool multi = fMultiCar->isChecked() || fMultiCarV2->isChecked();
    fCarNumber->setEnabled(multi);
    fCarLabel->setEnabled(multi);
}

void TOptionsDialog::MCTimeoutClick(bool checked)
{
    // The tab is present only while the timeout is in use. Hiding it leaves its edits alone, so
    // StoreRule still reads them when the dialog is accepted.
    fPages->setTabVisible(kTimeoutPage, checked);
    fRedirect.SetEnabled(checked);
}

void TOptionsDialog::TwoWayFollowsBoxes()
{
    if (fSettingTwoWay)
        return;
    // Setting the choice must not run the boxes' rule back onto it.
    fSettingTwoWay = true;
    // Intercom is tested first and wins: with both boxes on, or Intercom alone, the choice is
    // Evac; Ems alone gives Deze. Ems is not switched on here to match Evac.
    if (fIntercom->isChecked())
        fTwoWayEvac->setChecked(true);
    else if (fEms->isChecked())
        fTwoWayDeze->setChecked(true);
    else
        fTwoWayNone->setChecked(true);
    fSettingTwoWay = false;
}

void TOptionsDialog::TwoWayClick()
{
    if (fSettingTwoWay)
        return;
    // The flag keeps TwoWayFollowsBoxes from acting on a half-made change. Going from Evac to None
    // clears Intercom first, and with Ems still on that rule would pick Deze before Ems is
    // cleared.
    fSettingTwoWay = true;
    fIntercom->setChecked(fTwoWayEvac->isChecked());
    fEms->setChecked(fTwoWayEvac->isChecked() || fTwoWayDeze->isChecked());
    fSettingTwoWay = false;
}

// ---- Cars ----------------------------------------------------------------------------------

int TOptionsDialog::RuleIndex(int car) const
{
    // Rules are found by the car they are for, since their position need not match it. Car 3 looks
    // for OutCar 2; when no rule has it, index 2 is used.
    const auto &rules = fRedirect.GetRedirectData();
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].OutCar == car - 1)
            return int(i);
    return car - 1;
}

// Stores the edit's text under fShownCar, so it must run before fShownCar moves on. On an error it
// shows the message and returns false, and callers then keep the current car and the dialog open.
bool TOptionsDialog::StoreFloorList()
{
    fFloorNames.SetFloorStr(fShownCar - 1, fFloorList->StoredText());
    if (fFloorNames.LastError().isEmpty())
        return true;
    showMessage(fFloorNames.LastError(), TMsgKind::mkError);
    return false;
}

void TOptionsDialog::StoreRule()
{
    // A car beyond RedirectCarCount has no redirect rule, so its edits are not stored.
    if (fShownCar < 1 || fShownCar > RedirectCarCount)
        return;
    KRedirect_record rule;
    // Screen numbers become stored ones: with car 2 shown and link 1, OutCar is 1 and InCar is 0.
    // The -1 of scan, flags and message goes in unchanged and keeps the last data received.
    rule.InCar = fInCar->value() - 1;
    rule.OutCar = fShownCar - 1;
    rule.Scan = fScan->value();
    rule.Flags = fFlags->value();
    rule.MessNum = fMessNum->value();
    fRedirect.SetRule(RuleIndex(fShownCar), rule);
}

// Loads one car, numbered from 1, into the edits and makes it the shown car. It overwrites what
// the edits hold, so a change of car has to store them first.
void TOptionsDialog::ShowCar(int car)
{
    fShownCar = car;
    fFloorList->SetStoredText(fFloorNames.GetFloorStr(car - 1));
    const KRedirect_record rule = fRedirect.GetRule(RuleIndex(car));
    setValueQuietly(fInCar, rule.InCar + 1);
    setValueQuietly(fScan, rule.Scan);
    setValueQuietly(fFlags, rule.Flags);
    setValueQuietly(fMessNum, rule.MessNum);
    // Both car boxes are set whichever one started the change, so they always leave here with the
    // same number.
    setValueQuietly(fCarNumber, car);
    setValueQuietly(fChangeCar, car);
}

void TOptionsDialog::CarChanged(int car)
{
    // Nothing to do when the number is that of the car already shown; storing and loading it again
    // would gain nothing.
    if (car == fShownCar)
        return;
    if (!StoreFloorList()) {
        // The refused text stays in the edit for correction, so both boxes go back to its car.
        // Quietly, as no car has changed.
        setValueQuietly(fCarNumber, fShownCar);
        setValueQuietly(fChangeCar, fShownCar);
        return;
    }
    StoreRule();
    ShowCar(car);
}

void TOptionsDialog::accept()
{
    // A refused floor list keeps the dialog open. The shown car's edits are stored here because no
    // change of car has done it yet.
    if (!StoreFloorList())
        return;
    StoreRule();
    QDialog::accept();
}

// ---- Applying --------------------------------------------------------------------------------

} // namespace zp
