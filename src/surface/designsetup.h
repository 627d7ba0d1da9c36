#pragma once
// The design-wide settings of "Design Setup" as one value, read from a panel
// and applied to one: floor names, data options, redirect rules, the design
// resolution (the elements scaled with it, when asked) and the live-data type.
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/livedata.h"

#include <QSize>

namespace zp {

class TMasterPanel;

struct TDesignSetup {
    bool UseAscii = true;
    bool MultiCar = false;
    TFloorNames FloorNames;
    TMCRedirectData Redirect;
    QSize DesignRes;
    TLiveDataType LiveDataType = 0;
};

TDesignSetup ReadDesignSetup(const TMasterPanel &panel);

// True when the new size would ask whether the elements follow it.
bool DesignSetupResizes(const TMasterPanel &panel, const TDesignSetup &setup);

// The setup takes the two-way data away from a design that keeps real-time
// elements (the user is told to remove them).
bool LeavesRealTimeElements(const TMasterPanel &panel, const TDesignSetup &setup);

// scaleElements: the elements are scaled with a new size (by its width).
void ApplyDesignSetup(TMasterPanel &panel, const TDesignSetup &setup, bool scaleElements);

} // namespace zp
