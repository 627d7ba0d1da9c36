/*
 * Turns run-time text messages into one display's text, picking by message kind, car number and
 * the half-screen flag, which is set from the configuration or from the panel's live-data type.
 */
#include "surface/realtimedisplay.h"

#include "storage/configstore.h"
#include "surface/masterpanel.h"

namespace zp {

namespace {
const QString kHalfScreen = QStringLiteral("HalfScreen");
}

TRealTimeDisplay::TRealTimeDisplay() : TRunTimeTextDisplay(QStringLiteral("Real Time Display"), MaxHiddenPriority) {}

void TRealTimeDisplay::InitHalfScreenFromPanel(const TMasterPanel &panel)
{
    const TLiveDataType type = panel.LiveDataType();
    // The comparison is an exclusive or: EMS alone or intercom alone gives true, both or neither
    // gives false.
    fHalfScreen = bool(type & ldtEms) != bool(type & ldtIntercom);
}

void TRealTimeDisplay::HandleRunTimeText(const TLiveDataMessage &Message, int kind, const QString &text)
{
    switch (kind) {
    case 0:
    case 4:
    case 8:
        SetRunTimeText(QString());
        break;
    case 18: // half-screen text
        // A car-0 display in the other mode is blanked, so its earlier text does not stay.
        if (fCarNumber == 0)
            SetRunTimeText(fHalfScreen ? text : QString());
        break;
    case 19: // full-screen text
        if (fCarNumber == 0)
            SetRunTimeText(fHalfScreen ? QString() : text);
        break;
    case 62: // a text for one car
        if (fCarNumber == Message.Byte(6))
            SetRunTimeText(text);
        break;
    default:
        break;
    }
}

void TRealTimeDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    fHalfScreen = ConfigIni.ReadBoolean(kHalfScreen, false);
    TRunTimeTextDisplay::LoadConfigData(ConfigIni);
    // The or keeps the panel's other live-data types.
    if (TMasterPanel *panel = Panel())
        panel->SetLiveDataType(TLiveDataType(panel->LiveDataType() | ldtEms));
}

void TRealTimeDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TRunTimeTextDisplay::SaveConfigData(ConfigIni);
    ConfigIni.WriteBoolean(kHalfScreen, fHalfScreen);
}

} // namespace zp
