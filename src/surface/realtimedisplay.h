#pragma once
// The real-time display: the channeling display's base text and "{1}"
// insertion, fed by intercom and evacuation texts - half-screen or
// full-screen texts for car 0, and texts addressed to one car.
#include "surface/channelingdisplay.h"

namespace zp {

class TMasterPanel;

class TRealTimeDisplay : public TRunTimeTextDisplay {
public:
    static constexpr int MaxHiddenPriority = 64;

    TRealTimeDisplay();
    QString ClassName() const override { return QStringLiteral("TRealTimeDisplay"); }

    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    bool HalfScreen() const { return fHalfScreen; }
    void SetHalfScreen(bool value) { fHalfScreen = value; }
    // A display newly placed on a panel: half-screen texts when the design
    // uses exactly one of EMS data and intercom.
    void InitHalfScreenFromPanel(const TMasterPanel &panel);

    QString DynamicText() const { return fRunTimeText; }
    // Reading one marks the design as taking EMS data; saving says so too,
    // so that a design opens as it was written.
    TLiveDataType LiveDataNeeds() const override { return ldtEms; }

protected:
    void HandleRunTimeText(const TLiveDataMessage &Message, int kind, const QString &text) override;
    // Only the low seven bits count.
    int PriorityNumber(int messNum) const override { return messNum & 0x7F; }

private:
    bool fHalfScreen = false;
};

} // namespace zp
