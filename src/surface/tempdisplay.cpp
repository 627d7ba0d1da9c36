/*
 * Shows a temperature with an optional unit, converting it when the output unit is fixed and
 * differs from the input unit. The setters lead to Apply(), which converts the raw value, and on
 * to Refresh(), which writes the text. Received values pass through the same setters, but the
 * stored value, the one that is saved, is put back afterwards.
 */
#include "surface/tempdisplay.h"

#include "storage/configstore.h"

namespace zp {

namespace {
const QString kOutputFormat = QStringLiteral("OutputFormat");
const QString kDisplayFormat = QStringLiteral("DisplayFormat");
const QString kTemperature = QStringLiteral("Temperature");
} // namespace

TTempDisplay::TTempDisplay() : TBaseDisplay(QStringLiteral("Temperature Display")), fDisplayFormat(DegreesF)
{
    fCarNumber = -1;
    Refresh();
}

TTempDisplay::~TTempDisplay() = default;

void TTempDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmTemperature) {
        // Shown, not stored: the layout keeps its own value.
        const Temperature_record r = Message.As<Temperature_record>();
        // Both setters below end in Apply(), which overwrites it.
        const int stored = fStoredTemperature;
        SetInputFormat(r.Format & 0xFF);
        // The low byte is signed, so 0x81 arrives as -127, the value of NoReading.
        SetTemperature(std::int8_t(r.Temperature & 0xFF));
        fStoredTemperature = stored;
    }
    TBaseDisplay::HandleMessage(Message);
}

void TTempDisplay::SetInputFormat(int value)
{
    fInputFormat = value;
    // An empty text means no unit and stays empty; other text is replaced by the unit in force.
    if (!fDisplayFormat.isEmpty()) {
        const bool fahrenheit = fOutputFormat == Fahrenheit || (fOutputFormat == FollowInput && fInputFormat == Fahrenheit);
        fDisplayFormat = fahrenheit ? DegreesF : DegreesC;
    }
    Apply();
}

void TTempDisplay::SetOutputFormat(int value)
{
    fOutputFormat = value;
    SetInputFormat(fInputFormat);
}

void TTempDisplay::SetDisplayFormat(const QString &value)
{
    fDisplayFormat = value;
    SetInputFormat(fInputFormat);
}

void TTempDisplay::SetTemperature(int value)
{
    fRawTemperature = value;
    Apply();
}

void TTempDisplay::Apply()
{
    // Starts from the raw value: with Celsius in and Fahrenheit out, 21 gives 189 / 5 + 32 = 37 +
    // 32 = 69.
    int v = fRawTemperature;
    // "No reading" stays "no reading" in either unit.
    if (v != NoReading && fOutputFormat != fInputFormat && fOutputFormat != FollowInput)
        v = fOutputFormat == Fahrenheit ? ToFahrenheit(v) : ToCelsius(v);
    fTemperature = v;
    fStoredTemperature = v;
    Refresh();
}

void TTempDisplay::Refresh()
{
    SetText(fTemperature == NoReading ? QStringLiteral("Empty") : QString::number(fTemperature) + fDisplayFormat);
}

void TTempDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    SetOutputFormat(ConfigIni.ReadInteger(kOutputFormat, fOutputFormat));
    SetDisplayFormat(ConfigIni.ReadString(kDisplayFormat, fDisplayFormat));
    // The stored value is the one that was shown: it is shown as it stands.
    int stored = fTemperature;
    if (TryStrToInt(ConfigIni.ReadString(kTemperature, QString::number(fTemperature)).trimmed(), stored)) {
        // Set after the setters and past Apply(), which would overwrite the value or convert it a
        // second time.
        fRawTemperature = stored;
        fTemperature = stored;
    }
    fStoredTemperature = fTemperature;
    Refresh();
}

void TTempDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    ConfigIni.WriteInteger(kOutputFormat, fOutputFormat);
    ConfigIni.WriteString(kDisplayFormat, fDisplayFormat);
    ConfigIni.WriteString(kTemperature, QString::number(fStoredTemperature));
}

} // namespace zp
