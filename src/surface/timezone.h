#pragma once
// A time zone in the layout of the published TIME_ZONE_INFORMATION record
// (biases in minutes, standard and daylight transition dates) and the
// conversion of a UTC time into that zone's local time.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace zp {

// The SYSTEMTIME layout of a transition date. With wYear 0 the date is a
// yearly rule: the wDay-th (1-4, 5 = last) weekday wDayOfWeek (0 = Sunday)
// of month wMonth, at wHour:wMinute.
struct TSystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
    bool operator==(const TSystemTime &) const = default;
};

struct TTimeZoneInformation {
    static constexpr int MaxNameLength = 31;

    std::int32_t Bias = 0; // minutes: UTC = local + Bias
    QString StandardName;
    TSystemTime StandardDate;
    std::int32_t StandardBias = 0;
    QString DaylightName;
    TSystemTime DaylightDate;
    std::int32_t DaylightBias = 0;

    bool operator==(const TTimeZoneInformation &) const = default;
    // Both transition months set: the zone switches between standard and
    // daylight time.
    bool HasTransitions() const { return StandardDate.wMonth != 0 && DaylightDate.wMonth != 0; }
    bool BiasesZero() const { return Bias == 0 && StandardBias == 0 && DaylightBias == 0; }
};

// The day a transition date falls on in the given year: the n-th weekday of
// the month for a yearly rule (5 = the last one), else the date as given
// (an invalid QDate when the record names no valid day).
QDate TransitionDay(const TSystemTime &rule, int year);

// Whether daylight time is in force at the UTC time. The daylight start is
// given in local standard time, the standard start in local daylight time.
bool IsDaylightTime(const TTimeZoneInformation &zone, const QDateTime &utc);

// The local time of the zone for a UTC time: UTC - Bias without transition
// dates; UTC - (Bias + StandardBias) in standard time and UTC - (Bias +
// DaylightBias) in daylight time otherwise. Date-times are plain calendar
// values (Qt::UTC spec in and out), never the host's zone.
QDateTime UtcToZoneLocal(const TTimeZoneInformation &zone, const QDateTime &utc);

} // namespace zp
