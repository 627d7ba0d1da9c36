/*
 * Moves the design-wide settings between a panel and a TDesignSetup value. ReadDesignSetup copies
 * them out, and ApplyDesignSetup writes an edited copy back. The two predicates compare a setup
 * with the panel as it still is, so they have to be called before it is applied.
 */
#include "surface/designsetup.h"

#include "surface/masterpanel.h"
#include "surface/realtimedisplay.h"

#include <cmath>

namespace zp {

TDesignSetup ReadDesignSetup(const TMasterPanel &panel)
{
    TDesignSetup s;
    s.UseAscii = panel.DemoSettings().UseAscii;
    s.MultiCar = panel.DemoSettings().MultiCar;
    s.FloorNames.Assign(panel.FloorNames());
    s.Redirect.Assign(panel.MCRedirectData());
    s.DesignRes = panel.Size();
    s.LiveDataType = panel.LiveDataType();
    return s;
}

bool DesignSetupResizes(const TMasterPanel &panel, const TDesignSetup &setup)
{
    return setup.DesignRes != panel.Size() && panel.ChildCount() > 0 && panel.Width() > 0;
}

bool LeavesRealTimeElements(const TMasterPanel &panel, const TDesignSetup &setup)
{
    // An unchanged type, or one with ldtEms or ldtIntercom, leaves nothing to remove.
    if (setup.LiveDataType == panel.LiveDataType() || (setup.LiveDataType & (ldtEms | ldtIntercom)))
        return false;
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (dynamic_cast<const TRealTimeDisplay *>(panel.Child(i)))
            return true;
    return false;
}

void ApplyDesignSetup(TMasterPanel &panel, const TDesignSetup &setup, bool scaleElements)
{
    TDemoSettings demo = panel.DemoSettings();
    demo.UseAscii = setup.UseAscii;
    demo.MultiCar = setup.MultiCar;
    panel.SetDemoSettings(demo);
    panel.SetFloorNames(setup.FloorNames);
    panel.MCRedirectData().Assign(setup.Redirect);

    const QSize res = setup.DesignRes;
    if (res.isValid() && res != panel.Size()) {
        if (scaleElements && panel.ChildCount() > 0 && panel.Width() > 0) {
            // Only the width sets the scale: from 800 to 1000 wide gives 125 %. SetBounds below
            // then sets the exact width and height.
            const int percent = int(std::lround(res.width() * 100.0 / panel.Width()));
            panel.SetMagnifier(percent);
            panel.SetMagnifier(100); // the scaled design is the new 100 %
        }
        panel.SetBounds(panel.Left(), panel.Top(), res.width(), res.height());
    }

    const TLiveDataType type = setup.LiveDataType;
    if (type != panel.LiveDataType()) {
        // Real-time elements are halved for ldtEms alone; ldtIntercom, with or without it, gives
        // them the full screen.
        const bool half = (type & ldtEms) && !(type & ldtIntercom);
        for (int i = 0; i < panel.ChildCount(); ++i)
            if (auto *rt = dynamic_cast<TRealTimeDisplay *>(panel.Child(i)))
                rt->SetHalfScreen(half);
    }
    panel.SetLiveDataType(type);
}

} // namespace zp
