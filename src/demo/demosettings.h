#pragma once
// What the simulator takes from the master panel when a panel is given: the
// demo timings and lists, the floor names and the traffic sample lines.
#include "storage/floornames.h"
#include "storage/livedatarecords.h"

#include <QString>

namespace zp {

struct TDemoPanelSettings {
    int MinFloorRun = 3;
    int FloorRunTime = 1500;   // ms
    int FloorStopTime = 8000;  // ms
    int FloorAcDcTime = 1800;  // ms
    int PriorityOnTime = 5000; // ms
    int PriorityOffTime = 300000; // ms; NeverPriority switches priority messages off
    QString ValidFloors;       // a TDemoFloors text (per car, "DCAR" separated)
    QString ValidMessages;     // priority numbers 1..63 as a floor translation string
    bool MultiCar = false;     // the panel's multi-car option or ldtMultiCar
    bool UseAscii = true;
    TFloorNames FloorNames;
    TTrafficDataArray TrafficText; // lines 1..18 at [0]..[17]

    static constexpr int NeverPriority = 606000;
};

} // namespace zp
