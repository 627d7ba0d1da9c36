#pragma once
// The temperature display: a whole number with an optional degree unit, in
// Celsius or Fahrenheit, converting the values it receives when the units
// differ.
#include "surface/basedisplay.h"

#include <QString>

namespace zp {

class TTempDisplay : public TBaseDisplay {
public:
    static constexpr int NoReading = -127;
    static constexpr int Celsius = 0;
    static constexpr int Fahrenheit = 1;
    static constexpr int FollowInput = 2;

    // Inline, so a constant of another file made from them sees them made.
    static inline const QString DegreesC = QStringLiteral(u"\u00BAC"); // "ºC"
    static inline const QString DegreesF = QStringLiteral(u"\u00BAF"); // "ºF"

    TTempDisplay();
    ~TTempDisplay() override;

    QString ClassName() const override { return QStringLiteral("TTempDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    // The value shown (in the output unit); -127 = no reading.
    int Temperature() const { return fTemperature; }
    // A value in the input unit: converted when the output unit is neither
    // the input unit nor "follow the input".
    void SetTemperature(int value);
    // The last value received (or set), in the input unit.
    int RawTemperature() const { return fRawTemperature; }
    int InputFormat() const { return fInputFormat; }
    void SetInputFormat(int value);
    int OutputFormat() const { return fOutputFormat; }
    void SetOutputFormat(int value);
    // Empty (no unit) or the degree text of the unit shown.
    QString DisplayFormat() const { return fDisplayFormat; }
    void SetDisplayFormat(const QString &value);

    // The conversions of the display: to Fahrenheit v * 9 / 5 + 32, to
    // Celsius (v * 5 - 160) / 9, dropping the fraction.
    static int ToFahrenheit(int celsius) { return celsius * 9 / 5 + 32; }
    static int ToCelsius(int fahrenheit) { return (fahrenheit * 5 - 160) / 9; }

    void Refresh();

private:
    // The shown value for the last input value.
    void Apply();

    int fTemperature = 70;
    int fInputFormat = Fahrenheit;
    int fOutputFormat = FollowInput;
    QString fDisplayFormat;
    // The last value received, in the input unit. Conversions always start
    // from it, never from a value already converted.
    int fRawTemperature = 70;
    // The value the layout holds: set by the setters (the editor's sample
    // value), not by values received, which are only shown, so a preview in
    // view state never reaches the file.
    int fStoredTemperature = 70;
};

} // namespace zp
