#include "surface/timezone.h"

namespace zp {

namespace {

QDateTime plain(const QDate &d) { return QDateTime(d, QTime(0, 0), Qt::UTC); }

// The moment of a transition in the given year, in the local time the rule
// is written in; invalid when the rule names no day.
QDateTime transitionMoment(const TSystemTime &rule, int year)
{
    const QDate day = TransitionDay(rule, rule.wYear != 0 ? int(rule.wYear) : year);
    if (!day.isValid())
        return QDateTime();
    return plain(day).addSecs(qint64(rule.wHour) * 3600 + qint64(rule.wMinute) * 60 + rule.wSecond);
}

} // namespace

QDate TransitionDay(const TSystemTime &rule, int year)
{
    if (rule.wMonth < 1 || rule.wMonth > 12)
        return QDate();
    if (rule.wYear != 0)
        return QDate(int(rule.wYear), rule.wMonth, rule.wDay);
    if (rule.wDay < 1 || rule.wDay > 5 || rule.wDayOfWeek > 6)
        return QDate();
    const QDate first(year, rule.wMonth, 1);
    if (!first.isValid())
        return QDate();
    // Qt counts Monday 1 .. Sunday 7; the record counts Sunday 0 .. Saturday 6.
    const int firstWeekday = first.dayOfWeek() % 7;
    int day = 1 + (int(rule.wDayOfWeek) - firstWeekday + 7) % 7 + (int(rule.wDay) - 1) * 7;
    while (day > first.daysInMonth())
        day -= 7; // "the fifth" means the last one
    return QDate(year, rule.wMonth, day);
}

bool IsDaylightTime(const TTimeZoneInformation &zone, const QDateTime &utc)
{
    if (!zone.HasTransitions())
        return false;
    const QDateTime standardLocal = utc.addSecs(-qint64(zone.Bias + zone.StandardBias) * 60);
    const QDateTime daylightLocal = utc.addSecs(-qint64(zone.Bias + zone.DaylightBias) * 60);
    // Both changes of one year: in the hour around New Year the two local
    // times lie in different years.
    const int year = standardLocal.date().year();
    const QDateTime daylightStart = transitionMoment(zone.DaylightDate, year);
    const QDateTime standardStart = transitionMoment(zone.StandardDate, year);
    if (!daylightStart.isValid() || !standardStart.isValid())
        return false;
    const bool afterDaylightStart = standardLocal >= daylightStart;
    const bool beforeStandardStart = daylightLocal < standardStart;
    // Daylight time within one calendar year (northern hemisphere), or
    // across the turn of the year (southern).
    if (zone.DaylightDate.wMonth < zone.StandardDate.wMonth)
        return afterDaylightStart && beforeStandardStart;
    return afterDaylightStart || beforeStandardStart;
}

QDateTime UtcToZoneLocal(const TTimeZoneInformation &zone, const QDateTime &utc)
{
    const QDateTime in(utc.date(), utc.time(), Qt::UTC);
    if (!zone.HasTransitions())
        return in.addSecs(-qint64(zone.Bias) * 60);
    const std::int32_t bias = zone.Bias + (IsDaylightTime(zone, in) ? zone.DaylightBias : zone.StandardBias);
    return in.addSecs(-qint64(bias) * 60);
}

} // namespace zp
