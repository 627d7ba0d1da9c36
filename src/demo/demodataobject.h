#pragma once
// One simulated car. In a single-car design it makes random trips between its
// valid floors with door cycles and switches random priority messages on and
// off; in a multi-car design it walks a scripted sequence of floors and code
// letters. Keys act on it by hand.
#include "demo/demokeys.h"
#include "demo/demosettings.h"
#include "demo/eventtimer.h"
#include "platform/random.h"
#include "storage/floornames.h"
#include "surface/livedata.h"
#include "surface/secondaryio.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace zp {

enum TDemoScanStates { demoStop, demoStart, demoRun, demoSlow };
enum TDemoPriorityStates { PriorityOnState, PriorityOffState };
enum TDemoMultiStates { demoUpFloors, demoDownFloors };

// Car flag bits (low byte goes out as Flags, high byte as Flags2).
inline constexpr int cfTravelDown = 0x04;
inline constexpr int cfTravelUp = 0x08;
inline constexpr int cfDoorOpen = 0x20;
inline constexpr int cfArrivalDown = 0x40;
inline constexpr int cfArrivalUp = 0x80;
inline constexpr int cfFireMain = 0x100;
inline constexpr int cfFireAlternate = 0x200;
inline constexpr int cfMessageFlash = 0x4000;

class TDemoDataObject {
public:
    static constexpr int MaxValidFloors = 250;
    static constexpr int MaxValidMessages = 64;
    static constexpr int MaxPriority = 63;
    static constexpr int SequenceFlashMs = 700;
    static constexpr int ArrivalMaskOff = -193; // clears the arrival bits
    static constexpr int ArrivalMaskOn = -1;

    // One entry of the multi-car sequence: a three-character text (a floor,
    // possibly with one code letter) and the byte whose rise or fall against
    // the previous entry's gives the direction of travel.
    struct TSequenceEntry {
        QString Text;
        int Raw = 0;
    };

    using TSend = std::function<void(TLiveDataMessage &)>;

    // random and send must outlive the car.
    TDemoDataObject(TRandom &random, TSend send);

    // Prepares the car for logical car logicalCar (0..23) of the settings;
    // nullptr leaves an empty car.
    void SetDisplayPanel(const TDemoPanelSettings *settings, int logicalCar);
    // The design's secondary inputs the car's keys and sequence switch (not
    // owned; nullptr switches nothing).
    void SetSecondaryIOSets(TSecondaryIOSets *sets) { fSecondaryIO = sets; }

    // Timer steps (the caller polls them every 100 ms).
    void FloorCycle();
    void PriorityCycle();
    void SequenceTimer();
    // One step of the sequence now, repeated while an entry asks for it.
    void StepSequence();
    // A key the process passed on; false when the car does nothing with it.
    bool KeyDown(const TDemoKey &key);

    // The car-position packet of the current state.
    TWMLPacket CarPacket() const;
    // "Floor: ... Dir: ... Door: ..." (the process adds the car part).
    QString StateText() const;
    // Takes over a state the window showed without the simulator (the data
    // sent when a design opens): scan slot, priority number and flags.
    void TakeShownState(int scan, int messnum, int flags);

    int CarNum() const { return fCarNum; }
    void SetCarNum(int value) { fCarNum = value; }
    int Scan() const { return fScan; }
    int Target() const { return fTarget; }
    int Flags() const { return fFlags; }
    int Messnum() const { return fMessnum; }
    int ArrivalMask() const { return fArrivalMask; }
    TDemoScanStates ScanState() const { return fScanState; }
    TDemoPriorityStates PriorityState() const { return fPriorityState; }
    TDemoMultiStates TestState() const { return fTestState; }
    bool JustRun() const { return fJustRun; }
    const QString &FloorText() const { return fFloortext; }
    const QString &PanelFloors() const { return fPanelFloors; }
    std::vector<int> ValidFloors() const;
    std::vector<int> ValidMessages() const;
    const std::vector<TSequenceEntry> &Sequence() const { return fSequence; }
    int Index() const { return fIndex; }
    int LowestSlot() const { return fLowScan; }
    int HighestSlot() const { return fHighScan; }
    bool DestStatus(int scan) const { return scan >= 0 && scan <= 250 && fDestStatus[scan]; }
    bool DestFlash(int scan) const { return scan >= 0 && scan <= 250 && fDestFlash[scan]; }

    // The stored three-character floor text of a scan slot, blanks when the
    // car has no floor there.
    QString FloorTextOf(int scan) const;

    // Choosing a target and one floor step are used by the state machine and
    // the keys; public for tests.
    void ChooseTarget();
    void StepToward(int target, bool move = true);

private:
    void prepareSequence(bool useAscii);
    bool sequenceStep(); // true: step again at once
    void sendDestination(int command, const QString &floor, int slot, int source);
    void toggleSecondary(int slot, int number, bool clearFirst);
    void setPriority(int value);

    TRandom &fRandom;
    TSend fSend;
    const TDemoPanelSettings *fSettings = nullptr;
    TSecondaryIOSets *fSecondaryIO = nullptr;

    int fCarNum = 0;
    int fScan = 0;
    int fTarget = 0;
    int fFlags = 0;
    int fArrivalMask = ArrivalMaskOff;
    int fMessnum = 0;
    TDemoScanStates fScanState = demoRun;
    TDemoPriorityStates fPriorityState = PriorityOffState;
    TDemoMultiStates fTestState = demoUpFloors;
    TEventTimer fScanET;
    TEventTimer fPriorityET;
    std::array<int, MaxValidFloors> fValidfloors{};
    int fValidFloorCount = 0;
    std::array<int, MaxValidMessages> fValidMessages{};
    int fValidMessageCount = 0;
    bool fJustRun = false;
    QString fPanelFloors;
    QString fFloortext = QStringLiteral("     ");
    std::array<bool, 251> fDestStatus{};
    std::array<bool, 251> fDestFlash{};
    int fIndex = -1;
    int fLastRawScan = 128;
    bool fRestart = false; // a T entry was taken: the next step starts over
    int fLowScan = 1;
    int fHighScan = 1;
    TAsciiToScan fAsciiToScan; // floor names of the car
    TAsciiToScan fFloorAscS;   // the car's demo sequence
    TAsciiToScan fMessageAscS; // valid priority numbers
    std::vector<TSequenceEntry> fSequence;
};

} // namespace zp
