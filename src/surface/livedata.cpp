/*
 * Fills the fixed-size message records from ordinary values. The casts keep only the low bits that
 * fit a field, without a range check, so callers must pass values in range: a scan of 256 would
 * arrive as 0.
 */
#include "surface/livedata.h"

namespace zp {

TWMLPacket MakeCarPacket(int carNumber, int scan, int messNum, std::uint8_t flags, std::uint8_t flags2,
                         const QByteArray &floor3)
{
    TWMLPacket p;
    p.DAscii.Flags2 = flags2;
    // Floor text shorter than three characters leaves the remaining ones 0, and extra characters
    // are ignored.
    p.DAscii.MSChar = floor3.size() > 0 ? std::uint8_t(floor3[0]) : 0;
    p.DAscii.MDChar = floor3.size() > 1 ? std::uint8_t(floor3[1]) : 0;
    p.DAscii.LSChar = floor3.size() > 2 ? std::uint8_t(floor3[2]) : 0;
    p.Data.Scan = std::uint8_t(scan);
    p.Data.MessNum = std::uint8_t(messNum);
    p.Data.Flags = flags;
    p.Data.CarNumber = std::uint8_t(carNumber);
    return p;
}

TimeDate_record MakeTimeDate(const QDateTime &dateTime, int timeOption)
{
    TimeDate_record r;
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    r.Hour = std::uint8_t(t.hour());
    r.Minutes = std::uint8_t(t.minute());
    // December with time option 2 gives 12 + 32 = 44; Month() and TimeOption() take it apart
    // again.
    r.MonthOption = std::uint8_t((d.month() & 0x0F) | ((timeOption & 0x0F) << 4));
    r.Day = std::uint8_t(d.day());
    r.Year = std::uint32_t(d.year());
    return r;
}

TLiveDataMessage MakeDynamicText(int kind, const QByteArray &text, int slot)
{
    TDynamicText_record r;
    r.Kind = std::uint8_t(kind);
    r.Slot = std::uint8_t(slot);
    // From copies just the 16-byte record, so the text has to be attached afterwards.
    TLiveDataMessage m = TLiveDataMessage::From(r);
    m.Data = text;
    return m;
}

Temperature_record MakeTemperature(int temperature, int format)
{
    Temperature_record r;
    r.Temperature = std::int16_t(temperature);
    r.Format = std::int16_t(format);
    return r;
}

} // namespace zp
