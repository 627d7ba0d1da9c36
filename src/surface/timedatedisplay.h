#pragma once
// The time/date display: up to two lines, each laid out by a date-time
// pattern, optionally converted into another time zone; and the pattern
// formatter itself, whose letters are not Qt's (below).
#include "surface/basedisplay.h"
#include "surface/timezone.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace zp {

// Names and sub-patterns the formatter draws on.
struct TDateTimeFormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("m/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames; // January first
    QStringList LongMonthNames;
    QStringList ShortDayNames; // Sunday first
    QStringList LongDayNames;

    // English (United States) names and patterns: what a display shows
    // unless told otherwise, the same on every machine.
    static TDateTimeFormatSettings English();
    // The names and patterns of a locale, its patterns rewritten into the
    // formatter's letters.
    static TDateTimeFormatSettings FromLocale(const QLocale &locale);
};

// What new time/date displays format with: English (United States) unless the
// program chooses a locale, so that by default every machine shows the same.
const TDateTimeFormatSettings &DefaultDateTimeFormatSettings();
void SetDefaultDateTimeFormatSettings(const TDateTimeFormatSettings &settings);

// Formats a date and time by a pattern. Letters are matched without regard
// to case; a run of the same character forms one specifier:
//   d dd           day of month, without / with a leading zero
//   ddd dddd       short / long day name
//   ddddd dddddd   the short / long date pattern
//   m mm           month number; directly after an h or hh: minutes instead
//   mmm mmmm       short / long month name
//   y yy           two-digit year; yyy and longer: four digits
//   h hh           hour (12-hour when an am/pm specifier follows before the
//                  next h)
//   n nn           minutes;  s ss  seconds;  z zzz  milliseconds
//   t tt           the short / long time pattern;  c  short date and long time
//   AM/PM am/pm    "AM"/"PM" in the letter case written;  a/p  "a"/"p" likewise
//   ampm           the settings' AM/PM texts
//   /  :           the date / time separator
//   "..." '...'    literal text
// Every other character stands for itself.
QString FormatDateTimePattern(const QString &pattern, const QDateTime &dateTime,
                              const TDateTimeFormatSettings &settings = TDateTimeFormatSettings::English());

class TTimeDateDisplay : public TBaseDisplay {
public:
    TTimeDateDisplay();
    ~TTimeDateDisplay() override;

    QString ClassName() const override { return QStringLiteral("TTimeDateDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    QString FirstLineFormat() const { return fFirstLineFormat; }
    void SetFirstLineFormat(const QString &value);
    QString SecondLineFormat() const { return fSecondLineFormat; }
    void SetSecondLineFormat(const QString &value);
    // Shown instead of line 1 when line 1 contains "bbbb".
    QString BootCount() const { return fBootCount; }
    void SetBootCount(const QString &value);

    const TTimeZoneInformation &TimeZoneInfo() const { return fTimeZoneInfo; }
    // Copies the zone and converts the last received time again.
    void SetTimeZoneInfo(const TTimeZoneInformation &value);

    // The time received (taken as UTC) and that time in the zone.
    QDateTime LinkTimeDate() const { return fLinkTimeDate; }
    QDateTime LocalTimeDate() const { return fLocalTimeDate; }
    void SetTime(const QDateTime &value);

    const TDateTimeFormatSettings &FormatSettings() const { return fFormatSettings; }
    void SetFormatSettings(const TDateTimeFormatSettings &value);

    // The caption for the current local time: line 1 (or the boot-count
    // text), a line feed, line 2.
    QString FormattedText() const;
    void Refresh();

private:
    QString fFirstLineFormat = QStringLiteral("h:mm AM/PM");
    QString fSecondLineFormat;
    QString fBootCount;
    TTimeZoneInformation fTimeZoneInfo;
    QDateTime fLinkTimeDate;
    QDateTime fLocalTimeDate;
    TDateTimeFormatSettings fFormatSettings = DefaultDateTimeFormatSettings();
};

} // namespace zp
