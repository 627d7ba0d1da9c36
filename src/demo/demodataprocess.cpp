/*
 * Runs the simulated cars of one design and turns their state into live-data messages for the
 * panel and a hook. SetDisplayPanel or SetDisplaySettings rebuilds the cars; after that OnTimer
 * lets them take a step, and timerCall sends what differs from the last messages. KeyDown halts
 * the timed run, passes the key to the active car or to all of them, applies its own effect and
 * then sends the whole state again. The cars share one random source and one set of secondary
 * inputs, and their own messages leave through the same send.
 */
#include "demo/demodataprocess.h"

#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QRect>
#include <algorithm>
#include <cstring>

namespace zp {

namespace {

bool samePacket(const TWMLPacket &a, const TWMLPacket &b)
{
    return std::memcmp(&a.DAscii, &b.DAscii, sizeof a.DAscii) == 0 &&
           std::memcmp(&a.Data, &b.Data, sizeof a.Data) == 0;
}

// The comparison goes no finer than minutes, so a running clock causes one message a minute rather
// than one per poll.
bool sameTimeDate(const TimeDate_record &a, const TimeDate_record &b)
{
    return a.Hour == b.Hour && a.Minutes == b.Minutes && a.MonthOption == b.MonthOption && a.Day == b.Day &&
           a.Year == b.Year;
}

// Fills the inherited part from the panel's demo settings, then adds what the panel keeps
// elsewhere. Either the setting or the live-data type is enough to make the design multi-car.
TDemoPanelSettings settingsOf(TMasterPanel &panel)
{
    TDemoPanelSettings s;
    static_cast<TDemoSettings &>(s) = panel.DemoSettings();
    s.MultiCar = s.MultiCar || (panel.LiveDataType() & ldtMultiCar);
    s.FloorNames.Assign(panel.FloorNames());
    s.TrafficText = panel.TrafficData().GetAllText();
    return s;
}

// Key mapping before anything acts on a key.
TDemoKey mappedKey(const TDemoKey &key)
{
    TDemoKey k = normalizedDemoKey(key);
    // Alt comes first, so Alt+Up has become G before the Shift and Ctrl tests look for Up. Shift
    // comes before Ctrl, so Shift+Ctrl+Up turns into PageUp, not Home, and keeps both modifiers,
    // which the car uses to choose the hall slot.
    if (k.modifiers & Qt::AltModifier) {
        switch (k.key) {
        case Qt::Key_Left: k.key = Qt::Key_O; break;
        case Qt::Key_Up: k.key = Qt::Key_G; break;
        case Qt::Key_Right: k.key = Qt::Key_C; break;
        case Qt::Key_Down: k.key = Qt::Key_S; break;
        default: break;
        }
    }
    if (k.modifiers & Qt::ShiftModifier) {
        if (k.key == Qt::Key_Up) k.key = Qt::Key_PageUp;
        else if (k.key == Qt::Key_Down) k.key = Qt::Key_PageDown;
    }
    if (k.modifiers & Qt::ControlModifier) {
        if (k.key == Qt::Key_Up) k.key = Qt::Key_Home;
        else if (k.key == Qt::Key_Down) k.key = Qt::Key_End;
    }
    if (k.key == Qt::Key_Clear) k.key = Qt::Key_Space;
    return k;
}

bool isDemoKey(int key)
{
    switch (key) {
    case Qt::Key_Space: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Right: case Qt::Key_Left: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_A: case Qt::Key_C: case Qt::Key_O: case Qt::Key_D: case Qt::Key_F: case Qt::Key_E:
    case Qt::Key_L: case Qt::Key_M: case Qt::Key_T: case Qt::Key_G: case Qt::Key_S:
    case Qt::Key_H: case Qt::Key_R: case Qt::Key_N:
        return true;
    default:
        // Digits stop at 8, as a group has eight cars; 0 selects all cars.
        return key >= Qt::Key_0 && key <= Qt::Key_8;
    }
}

} // namespace

TDemoDataProcess::TDemoDataProcess() = default;
TDemoDataProcess::~TDemoDataProcess() = default;

// Numbers the cars without gaps although slots 8, 17 and 26 are hall slots: slot 7 is car 8, slot
// 9 is car 9, slot 18 is car 17 and slot 25 is car 24.
int TDemoDataProcess::CarDisplayNumber(int slot)
{
    return slot < 8 ? slot + 1 : slot <= 16 ? slot : slot - 1;
}

TSecondaryIOSets &TDemoDataProcess::SecondaryIOSets()
{
    return fDisplayPanel ? fDisplayPanel->SecondaryIOSets() : fOwnSecondaryIO;
}

// Gives nullptr for a hall slot or an unused slot as well as for one out of range, so callers have
// to test the result.
TDemoDataObject *TDemoDataProcess::Car(int slot) const
{
    return slot >= 0 && slot < CarSlots ? fDemoDataObject[slot].get() : nullptr;
}

void TDemoDataProcess::SetDisplayPanel(TMasterPanel *panel)
{
    // Set before makeCars, which uses it to decide whose secondary inputs the cars get. With
    // nullptr the cars are dropped and the timer does nothing.
    fDisplayPanel = panel;
    fHasSettings = panel != nullptr;
    if (panel) fSettings = settingsOf(*panel);
    makeCars();
}

void TDemoDataProcess::SetDisplaySettings(const TDemoPanelSettings &settings)
{
    fDisplayPanel = nullptr;
    fHasSettings = true;
    fSettings = settings;
    makeCars();
}

void TDemoDataProcess::makeCars()
{
    // Old cars go first, because they point to the secondary inputs of the earlier panel. Emptying
    // the records of what was last sent lets the next poll report the new design's state.
    for (auto &car : fDemoDataObject) car.reset();
    fTemperature = 70;
    KMsg.fill(TWMLPacket{});
    fOldTimeDate = TimeDate_record{};
    fOldTemperature = Temperature_record{};
    // A new design starts with every secondary input off.
    SecondaryIOSets().ClearAll();
    fMultiCar = false;
    if (!fHasSettings) return;

    fMultiCar = fSettings.MultiCar;
    auto sendFromCar = [this](TLiveDataMessage &m) { send(m); };
    for (int slot = 0; slot < CarSlots; ++slot) {
        if (!fMultiCar && slot > 0) break;
        if (slot == 8 || slot == 17 || slot == 26) continue; // the groups' hall slots
        // Hall slots have no logical car, so the index drops by one after each: slot 9 is logical
        // car 8 and slot 18 is logical car 16.
        const int logical = slot < 8 ? slot : slot < 17 ? slot - 1 : slot - 2;
        auto car = std::make_unique<TDemoDataObject>(fRandom, sendFromCar);
        // The cars keep pointers to fSettings and the input sets, and their send function captures
        // this, so they must not outlive this object.
        car->SetDisplayPanel(&fSettings, logical);
        car->SetSecondaryIOSets(&SecondaryIOSets());
        car->SetCarNum(slot);
        fDemoDataObject[slot] = std::move(car);
    }
}

void TDemoDataProcess::send(TLiveDataMessage &message)
{
    fAnythingSent = true;
    // The hook sees the message before the panel does and gets it by reference, so a change it
    // makes reaches the panel too.
    if (fSentHook) fSentHook(message);
    if (fDisplayPanel) fDisplayPanel->Broadcast(message);
}

void TDemoDataProcess::StartView(TMasterPanel *panel)
{
    SetDisplayPanel(panel);
    fRunDemoMode = true;
}

void TDemoDataProcess::SendPresetData(int scan, int messNum, const QDateTime &dateTime, bool doorOpen,
                                      bool arrivalUp, bool travelUp, int temperature)
{
    TMasterPanel::SendPresetData(fDisplayPanel, scan, messNum, dateTime, doorOpen, arrivalUp, travelUp, temperature);
    // The cars take over the state just sent, so the next packets carry on from it instead of
    // jumping back.
    takePresetState(scan, messNum, doorOpen, arrivalUp, travelUp, temperature);
}

// Sends nothing: it only brings the cars in line with the opening values.
void TDemoDataProcess::AdoptOpeningPreset()
{
    if (!fDisplayPanel) return;
    takePresetState(fDisplayPanel->MinScanSlot(), 0, TOpeningPreset::DoorOpen, TOpeningPreset::ArrivalUp,
                    TOpeningPreset::TravelUp, TOpeningPreset::Temperature);
}

void TDemoDataProcess::takePresetState(int scan, int messNum, bool doorOpen, bool arrivalUp, bool travelUp,
                                       int temperature)
{
    const int flags = (travelUp ? cfTravelUp : cfTravelDown) | (arrivalUp ? cfArrivalUp : cfArrivalDown) |
                      (doorOpen ? cfDoorOpen : 0);
    for (auto &car : fDemoDataObject)
        if (car) car->TakeShownState(scan, messNum & 0xFF, flags);
    fTemperature = temperature;
}

void TDemoDataProcess::OnTimer() { timerCall(true); }

void TDemoDataProcess::SendCurrentPosition() { timerCall(false); }

// From the timer only changes go out; otherwise every car, the time and the temperature are sent
// regardless. While the demo is halted a timer call ends after the panel's own timer, so the clock
// is not updated either.
void TDemoDataProcess::timerCall(bool fromTimer)
{
    if (!fHasSettings) return;
    if (fromTimer) {
        fAnythingSent = false;
        if (fDisplayPanel) fDisplayPanel->OnTimer();
        if (!fRunDemoMode) return;
        for (auto &car : fDemoDataObject) {
            if (!car) continue;
            if (fMultiCar) {
                car->SequenceTimer();
            } else {
                // Both draw from the shared fRandom, so swapping the calls changes which values
                // each one gets.
                car->FloorCycle();
                car->PriorityCycle();
            }
        }
    }

    const QDateTime now = clock().now();
    // Date and time have separate offsets, so a time shifted past midnight does not change the
    // date.
    const QDate date = now.addMSecs(fDateOffset).date();
    const QTime time = now.addMSecs(fTimeOffset).time();
    // Built with option 0 even when another option is about to be sent, so that a one-time option
    // does not count as a change at the next poll.
    fNewTimeDate = MakeTimeDate(QDateTime(date, time), 0);
    fNewTemperature = MakeTemperature(fTemperature, fTempFormat);

    for (int slot = 0; slot < CarSlots; ++slot) {
        const auto &car = fDemoDataObject[slot];
        if (!car) continue;
        const TWMLPacket packet = car->CarPacket();
        if (fromTimer && samePacket(packet, KMsg[slot])) continue;
        KMsg[slot] = packet;
        TLiveDataMessage m = TLiveDataMessage::From(packet);
        send(m);
    }
    if (!fromTimer || fTimeOption != 0 || !sameTimeDate(fNewTimeDate, fOldTimeDate)) {
        fOldTimeDate = fNewTimeDate;
        TLiveDataMessage m = TLiveDataMessage::From(MakeTimeDate(QDateTime(date, time), fTimeOption));
        // An option applies to one message only.
        fTimeOption = 0;
        send(m);
    }
    if (!fromTimer || fNewTemperature.Temperature != fOldTemperature.Temperature ||
        fNewTemperature.Format != fOldTemperature.Format) {
        fOldTemperature = fNewTemperature;
        TLiveDataMessage m = TLiveDataMessage::From(fNewTemperature);
        send(m);
    }
    // Only the text is compared; a new fGenType alone sends nothing.
    if (fNewDynamicText != fOldDynamicText) sendDynamicText();

    // Each element asks for its own repaint when what it shows changed.
    fAnythingSent = false;
}

void TDemoDataProcess::sendDynamicText()
{
    fOldDynamicText = fNewDynamicText;
    TLiveDataMessage m = MakeDynamicText(fGenType, encodeAnsi(fNewDynamicText));
    send(m);
}

QString TDemoDataProcess::trafficLines(int from, int to) const
{
    // The panel's text is read afresh, so it may be newer than the copy in fSettings.
    TTrafficData data;
    data.SetAllText(fDisplayPanel ? fDisplayPanel->TrafficData().GetAllText() : fSettings.TrafficText);
    return data.GetLines(from, to);
}

QString TDemoDataProcess::trafficText(int index) const
{
    TTrafficData data;
    data.SetAllText(fDisplayPanel ? fDisplayPanel->TrafficData().GetAllText() : fSettings.TrafficText);
    return data.GetText(index);
}

bool TDemoDataProcess::KeyDown(const TDemoKey &key)
{
    const TDemoKey k = mappedKey(key);
    if (!isDemoKey(k.key)) return false;
    // Any accepted key halts the timed run; G and 0 below start it again.
    fRunDemoMode = false;
    fAnythingSent = false;

    // The cars act before the process, so the send at the end carries their new state. Some keys
    // work on both levels: Right steps the sequence and also sets the time option.
    if (fActiveCar == -1) {
        for (auto &car : fDemoDataObject)
            if (car) car->KeyDown(k);
    } else if (TDemoDataObject *car = Car(fActiveCar)) {
        car->KeyDown(k);
    }

    const bool shift = k.modifiers & Qt::ShiftModifier;
    const bool ctrl = k.modifiers & Qt::ControlModifier;
    switch (k.key) {
    case Qt::Key_Space: fTimeOption = 1; break;
    case Qt::Key_Right: fTimeOption = 2; break;
    case Qt::Key_Left: fTimeOption = 3; break;
    case Qt::Key_End: fTemperature = std::max(fTemperature - 1, MinTemperature); break;
    case Qt::Key_Home: fTemperature = std::min(fTemperature + 1, MaxTemperature); break;
    case Qt::Key_G: fRunDemoMode = true; break;
    case Qt::Key_0:
        fActiveCar = -1;
        fRunDemoMode = true;
        break;
    case Qt::Key_H:
    case Qt::Key_R:
        fGenType = k.key == Qt::Key_H ? 18 : 19;
        // Text that is showing is cleared first, whichever key brought it up, so changing from one
        // kind to another takes two presses.
        if (!fNewDynamicText.isEmpty()) fNewDynamicText.clear();
        else fNewDynamicText = trafficLines(1, k.key == Qt::Key_H ? 4 : 8);
        break;
    case Qt::Key_N:
        fGenType = 1;
        fNewDynamicText = fNewDynamicText.isEmpty() ? trafficText(9) : QString();
        break;
    default:
        // Ctrl wins over Shift. Shift+3 gives slot 11, shown as car 11, and Ctrl+8 gives slot 25,
        // shown as car 24.
        if (k.key >= Qt::Key_1 && k.key <= Qt::Key_8)
            fActiveCar = (k.key - Qt::Key_1) + (ctrl ? 18 : shift ? 9 : 0);
        break;
    }
    SendCurrentPosition();
    return true;
}

QString TDemoDataProcess::CurrentState() const
{
    QString text = fActiveCar == -1 ? QStringLiteral("All Cars:  ")
                                    : QStringLiteral("Car # ") + QString::number(CarDisplayNumber(fActiveCar)) +
                                          QStringLiteral("  ");
    // With all cars active, slot 0 speaks for them; without a car there the text ends after the
    // heading.
    if (const TDemoDataObject *car = Car(fActiveCar == -1 ? 0 : fActiveCar)) text += car->StateText();
    return text;
}

} // namespace zp
