#pragma once
// The traffic simulator of view state. It owns one car, or 24 in a multi-car
// design, and on every 100 ms timer call runs the panel's timer pass, steps
// the cars and broadcasts through the panel what changed: car packets, time
// and date, temperature and the real-time text. Keys drive it by hand.
//
// Driving it from a window:
//     process.SetDisplayPanel(&panel);       // view start, layout opened, settings changed
//     view state -> process.StartView(&panel); // fresh cars, automatic run on
//     timer (100 ms, view state only) -> process.OnTimer();
//     key press in view state -> process.KeyDown(TDemoKey{event->key(), event->modifiers()});
//     status line <- process.CurrentState() (+ "  (Running)" on timer ticks)
//     layout state -> process.SetRunDemo(false)
#include "demo/demodataobject.h"
#include "demo/demokeys.h"
#include "demo/demosettings.h"
#include "platform/random.h"
#include "surface/livedata.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace zp {

class TMasterPanel;

class TDemoDataProcess {
public:
    static constexpr int CarSlots = 27;
    static constexpr int MinTemperature = -120;
    static constexpr int MaxTemperature = 127;

    TDemoDataProcess();
    ~TDemoDataProcess();
    TDemoDataProcess(const TDemoDataProcess &) = delete;
    TDemoDataProcess &operator=(const TDemoDataProcess &) = delete;

    // Frees the cars, remembers the panel (not owned) and, with a panel,
    // makes the cars anew from its settings; resets the temperature to 70.
    void SetDisplayPanel(TMasterPanel *panel);
    TMasterPanel *DisplayPanel() const { return fDisplayPanel; }
    // The same from settings alone, without a panel to broadcast to (the
    // hook below still sees every message).
    void SetDisplaySettings(const TDemoPanelSettings &settings);
    const TDemoPanelSettings &Settings() const { return fSettings; }

    // Entering view state: the cars are made anew from the panel and the
    // automatic simulation runs (layout state stopped it).
    void StartView(TMasterPanel *panel);
    // The preset data a window sends when a design opens (through the
    // panel), taken over by every car so that CurrentState tells what the
    // elements show.
    void SendPresetData(int scan, int messNum, const QDateTime &dateTime, bool doorOpen, bool arrivalUp,
                        bool travelUp, int temperature);
    // The cars take over the state the opening data left on the panel
    // (the data itself was sent by whoever opened the design).
    void AdoptOpeningPreset();

    // The 100 ms timer call.
    void OnTimer();
    // Broadcasts the complete current state (cars, time and date,
    // temperature) without stepping anything.
    void SendCurrentPosition();
    // A key pressed in view state. Returns false for a key the simulator
    // does not use (it then leaves the automatic run as it was).
    bool KeyDown(const TDemoKey &key);
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return KeyDown(TDemoKey{key, modifiers});
    }
    // "All Cars:  Floor: ..." / "Car # 3  Floor: ..." for the status line.
    QString CurrentState() const;

    bool RunDemo() const { return fRunDemoMode; }
    void SetRunDemo(bool value) { fRunDemoMode = value; }
    // Amounts added to the clock for the simulated date and time.
    qint64 DateOffset() const { return fDateOffset; }
    void SetDateOffset(qint64 ms) { fDateOffset = ms; }
    qint64 TimeOffset() const { return fTimeOffset; }
    void SetTimeOffset(qint64 ms) { fTimeOffset = ms; }
    int Temperature() const { return fTemperature; }
    void SetTemperature(int value) { fTemperature = value; }
    int TempFormat() const { return fTempFormat; } // 0 Celsius, 1 Fahrenheit
    void SetTempFormat(int value) { fTempFormat = value; }
    int TimeOption() const { return fTimeOption; }
    int ActiveCar() const { return fActiveCar; } // -1: all cars
    int GenType() const { return fGenType; }
    QString DynamicText() const { return fNewDynamicText; }
    bool MultiCarDesign() const { return fMultiCar; }

    // The secondary inputs the cars switch: the panel's, or without a panel
    // the process's own.
    TSecondaryIOSets &SecondaryIOSets();

    // The car in a slot, nullptr for an empty slot.
    TDemoDataObject *Car(int slot) const;

    // The random numbers of the cars; seeding makes a run reproducible.
    TRandom &Random() { return fRandom; }
    void SetRandomSeed(std::uint32_t seed) { fRandom.seed(seed); }

    // Sees every message the simulator sends, before the panel gets it.
    using TSentHook = std::function<void(const TLiveDataMessage &)>;
    void SetSentHook(TSentHook hook) { fSentHook = std::move(hook); }

    // The number shown for a car slot: slot + 1 for 0-7, the slot for
    // 9-16, slot - 1 for 18-25.
    static int CarDisplayNumber(int slot);

private:
    void takePresetState(int scan, int messNum, bool doorOpen, bool arrivalUp, bool travelUp, int temperature);
    void timerCall(bool fromTimer);
    void makeCars();
    void send(TLiveDataMessage &message);
    void sendDynamicText();
    QString trafficLines(int from, int to) const;
    QString trafficText(int index) const;

    TMasterPanel *fDisplayPanel = nullptr;
    bool fHasSettings = false;
    TDemoPanelSettings fSettings;
    TSecondaryIOSets fOwnSecondaryIO;
    bool fMultiCar = false;
    bool fRunDemoMode = true;
    std::array<std::unique_ptr<TDemoDataObject>, CarSlots> fDemoDataObject;
    int fActiveCar = -1;
    int fTemperature = 70;
    int fTempFormat = 1;
    qint64 fDateOffset = 0;
    qint64 fTimeOffset = 0;
    int fTimeOption = 0;
    int fGenType = 0;
    QString fNewDynamicText;
    QString fOldDynamicText;
    std::array<TWMLPacket, CarSlots> KMsg{};
    TimeDate_record fOldTimeDate{};
    TimeDate_record fNewTimeDate{};
    Temperature_record fOldTemperature{};
    Temperature_record fNewTemperature{};
    TRandom fRandom{1};
    TSentHook fSentHook;
    bool fAnythingSent = false;
};

} // namespace zp
