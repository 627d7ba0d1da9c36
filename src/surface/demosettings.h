#pragma once
// The simulator's settings a design keeps in its [Master] section: the demo
// timings and the valid floors and messages.
#include <QString>

namespace zp {

struct TDemoSettings {
    int MinFloorRun = 3;
    int FloorRunTime = 1500;      // ms
    int FloorStopTime = 8000;     // ms
    int FloorAcDcTime = 1800;     // ms
    int PriorityOnTime = 5000;    // ms
    int PriorityOffTime = 300000; // ms
    QString ValidFloors;          // a TDemoFloors text (per car, "DCAR" separated)
    QString ValidMessages;        // priority numbers 1..63 as a floor translation string
    bool MultiCar = false;
    bool UseAscii = true;

    bool operator==(const TDemoSettings &) const = default;
};

} // namespace zp
