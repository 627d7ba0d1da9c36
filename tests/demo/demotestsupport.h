#pragma once
// Shared pieces of the simulator tests: the common helpers (a hand-driven
// clock for a scope among them) and settings for small designs.
#include "common/testsupport.h"
#include "demo/demosettings.h"

namespace zp::test {

// A one-car design whose floors are named by floorStr for every car.
inline TDemoPanelSettings demoSettings(const QString &floorStr, const QString &validFloors = QString(),
                                       const QString &validMessages = QString())
{
    TDemoPanelSettings s;
    for (int car = 0; car < TFloorNames::CarCount; ++car) s.FloorNames.SetFloorStr(car, floorStr);
    s.ValidFloors = validFloors;
    s.ValidMessages = validMessages;
    return s;
}

} // namespace zp::test
