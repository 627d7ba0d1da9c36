#pragma once
// What the simulator takes from the master panel when a panel is given: the
// design's demo settings, the floor names and the traffic sample lines.
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/demosettings.h"

#include <QString>

namespace zp {

// MultiCar here is the panel's multi-car option or ldtMultiCar; a
// PriorityOffTime of NeverPriority switches priority messages off.
struct TDemoPanelSettings : TDemoSettings {
    TFloorNames FloorNames;
    TTrafficDataArray TrafficText; // lines 1..18 at [0]..[17]

    static constexpr int NeverPriority = 606000;
};

} // namespace zp
