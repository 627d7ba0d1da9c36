/*
 * Formats a date and time through letter patterns and shows two such lines as the element's text.
 * A received time is taken as UTC, converted by the element's zone rules and handed to
 * FormattedText(), whose result Refresh() sets as the text. The formatter reads a pattern from
 * left to right and expands the nested patterns of the format settings by recursion. The setters
 * format again, so the text follows a change of time, pattern, zone or settings.
 */
#include "surface/timedatedisplay.h"

#include "platform/clock.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

namespace zp {

// ---- Format settings ----------------------------------------------------------

TDateTimeFormatSettings TDateTimeFormatSettings::English()
{
    TDateTimeFormatSettings s;
    s.ShortMonthNames = QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s.LongMonthNames = QStringList{"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    // Sunday comes first, because the formatter uses dayOfWeek() % 7 as the index.
    s.ShortDayNames = QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    s.LongDayNames = QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return s;
}

namespace {

// A function-local static is built at first use, so other static objects can ask for it during
// start-up.
TDateTimeFormatSettings &defaultSettings()
{
    static TDateTimeFormatSettings settings = TDateTimeFormatSettings::English();
    return settings;
}

} // namespace

// Hands out a copy, so a later SetDefault() does not reach settings already taken.
TDateTimeFormatSettings TDateTimeFormatSettings::Default() { return defaultSettings(); }

void TDateTimeFormatSettings::SetDefault(const TDateTimeFormatSettings &settings) { defaultSettings() = settings; }

namespace {

// A Qt date/time format rewritten into this formatter's letters.
QString fromQtPattern(const QString &qt)
{
    // Letters that mean the same pass through; quoted text is copied whole so its letters are not
    // translated. "h:mm AP" becomes "h:nn AMPM", and "HH:mm:ss t" becomes "hh:nn:ss".
    QString out;
    for (int i = 0; i < qt.size(); ++i) {
        const QChar c = qt[i];
        if (c == QLatin1Char('\'')) {
            const int end = qt.indexOf(QLatin1Char('\''), i + 1);
            // Without a closing mark the rest of the pattern counts as quoted.
            const int stop = end < 0 ? int(qt.size()) : end + 1;
            out += QLatin1Char('"') + qt.mid(i + 1, (end < 0 ? stop : end) - i - 1) + QLatin1Char('"');
            i = stop - 1;
        } else if (c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('m')) {
            // Minutes become n outright, so they do not depend on the formatter's rule for an m
            // after an h.
            out += QLatin1Char('n');
        } else if (c == QLatin1Char('H')) {
            out += QLatin1Char('h');
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
            while (i + 1 < qt.size() && (qt[i + 1] == QLatin1Char('P') || qt[i + 1] == QLatin1Char('p')))
                ++i;
            out += QStringLiteral("AMPM");
        } else if (c == QLatin1Char('t')) {
            // Time-zone names have no letter here.
        } else {
            out += c;
        }
    }
    // Removes the blank left where a trailing time-zone letter was dropped.
    return out.trimmed();
}

} // namespace

TDateTimeFormatSettings TDateTimeFormatSettings::FromLocale(const QLocale &locale)
{
    TDateTimeFormatSettings s;
    s.ShortMonthNames.clear();
    s.LongMonthNames.clear();
    for (int m = 1; m <= 12; ++m) {
        s.ShortMonthNames << locale.monthName(m, QLocale::ShortFormat);
        s.LongMonthNames << locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        const int qtDay = d == 0 ? 7 : d; // Qt: Monday 1 .. Sunday 7
        s.ShortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
        s.LongDayNames << locale.dayName(qtDay, QLocale::LongFormat);
    }
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    s.ShortDateFormat = fromQtPattern(locale.dateFormat(QLocale::ShortFormat));
    s.LongDateFormat = fromQtPattern(locale.dateFormat(QLocale::LongFormat));
    s.ShortTimeFormat = fromQtPattern(locale.timeFormat(QLocale::ShortFormat));
    s.LongTimeFormat = fromQtPattern(locale.timeFormat(QLocale::LongFormat));
    return s;
}

// ---- The formatter ----------------------------------------------------------------

namespace {

// Expands one pattern into fOut. The settings are held by reference and must outlive the object,
// which holds for the temporary in FormatDateTimePattern().
class TPatternFormatter {
public:
    TPatternFormatter(const QDateTime &dt, const TDateTimeFormatSettings &s) : fDate(dt.date()), fTime(dt.time()), fS(s)
    {
    }

    QString run(const QString &pattern)
    {
        // An empty pattern means "c": the date, and the time unless it is midnight.
        if (pattern.isEmpty())
            append(QStringLiteral("c"), 0);
        else
            append(pattern, 0);
        return fOut;
    }

private:
    static QChar upper(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c; }
    static bool startsWithNoCase(QStringView s, int at, QLatin1String what)
    {
        return s.mid(at).startsWith(what, Qt::CaseInsensitive);
    }
    // Pads but does not cut: 5 with two digits gives "05", 12 with one digit gives "12".
    void number(int value, int digits) { fOut += QString::number(value).rightJustified(digits, QLatin1Char('0')); }
    // An index out of range gives no text, as with month 0 of an invalid date, which arrives as
    // -1.
    static QString name(const QStringList &names, int index)
    {
        return index >= 0 && index < names.size() ? names[index] : QString();
    }

    // Reads the pattern from left to right and adds to the shared fOut. Position, last letter and
    // 12-hour flag are local, so a nested pattern neither inherits nor changes those of the
    // pattern around it.
    void append(QStringView f, int depth)
    {
        // Nested patterns (ddddd, t, c) go two levels deep at most.
        if (depth >= 3)
            return;
        // Changed by letters alone, so in "hh:mm" the colon leaves it at H and the m is read as
        // minutes. In "hh:nn mm" it is N by then, and mm is the month.
        QChar lastToken = QLatin1Char(' ');
        bool use12Hour = false;
        int i = 0;
        const int n = int(f.size());
        while (i < n) {
            const QChar starter = f[i++];
            QChar token = upper(starter);
            if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
                // An m right after an h is minutes.
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            // Takes the rest of a run of the same character, upper and lower case counting as
            // different. It moves i, so a case calls it once.
            auto count = [&]() {
                int c = 1;
                while (i < n && f[i] == starter) {
                    ++i;
                    ++c;
                }
                return c;
            };
            switch (token.unicode()) {
            case 'Y': {
                const int c = count();
                // One or two letters give the last two digits, 2024 as "24"; more give four.
                if (c <= 2)
                    number(fDate.year() % 100, 2);
                else
                    number(fDate.year(), 4);
                break;
            }
            case 'M': {
                const int c = count();
                // The run length is the minimum width: March is "3" for m and "03" for mm.
                if (c <= 2)
                    number(fDate.month(), c);
                else if (c == 3)
                    fOut += name(fS.ShortMonthNames, fDate.month() - 1);
                else
                    fOut += name(fS.LongMonthNames, fDate.month() - 1);
                break;
            }
            case 'D': {
                const int c = count();
                const int weekday = fDate.dayOfWeek() % 7; // Sunday 0
                if (c <= 2)
                    number(fDate.day(), c);
                else if (c == 3)
                    fOut += name(fS.ShortDayNames, weekday);
                else if (c == 4)
                    fOut += name(fS.LongDayNames, weekday);
                else if (c == 5)
                    append(fS.ShortDateFormat, depth + 1);
                else
                    append(fS.LongDateFormat, depth + 1);
                break;
            }
            case 'H': {
                const int c = count();
                // 12-hour when an am/pm specifier comes before the next h
                // (quoted text skipped; the first other a stops the look).
                bool quoted = false;
                // The look ahead is needed because the hour is written before its am/pm mark is
                // reached. For "h:nn ampm" at 15:05 it finds the mark, and the hour comes out as
                // 3.
                for (int p = i; p < n; ++p) {
                    const QChar ch = f[p];
                    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
                        quoted = !quoted;
                    } else if (!quoted && (ch == QLatin1Char('a') || ch == QLatin1Char('A'))) {
                        if (startsWithNoCase(f, p, QLatin1String("AM/PM")) || startsWithNoCase(f, p, QLatin1String("A/P")) ||
                            startsWithNoCase(f, p, QLatin1String("AMPM")))
                            use12Hour = true;
                        break;
                    } else if (!quoted && (ch == QLatin1Char('h') || ch == QLatin1Char('H'))) {
                        break;
                    }
                }
                int h = fTime.hour();
                // Once set, the flag holds for later hours in this pattern. Hours 0 and 12 both
                // print as 12.
                if (use12Hour)
                    h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
                number(h, std::min(c, 2));
                break;
            }
            case 'N':
                number(fTime.minute(), std::min(count(), 2));
                break;
            case 'S':
                number(fTime.second(), std::min(count(), 2));
                break;
            case 'Z':
                // One z prints 7 ms as "7", two or more as "007".
                number(fTime.msec(), count() > 1 ? 3 : 1);
                break;
            case 'T':
                append(count() == 1 ? fS.ShortTimeFormat : fS.LongTimeFormat, depth + 1);
                break;
            case 'C':
                // Swallows repeats, so "cc" prints once.
                count();
                append(fS.ShortDateFormat, depth + 1);
                // A time of 00:00:00 is left out, so midnight shows the date alone.
                if (fTime.hour() != 0 || fTime.minute() != 0 || fTime.second() != 0) {
                    fOut += QLatin1Char(' ');
                    append(fS.LongTimeFormat, depth + 1);
                }
                break;
            case 'A': {
                // i is already past the a, so this steps back to it for the comparison.
                const int at = i - 1;
                const bool pm = fTime.hour() >= 12;
                if (startsWithNoCase(f, at, QLatin1String("AM/PM"))) {
                    // The letters as written: "am/pm" gives "pm", "AM/PM" "PM".
                    fOut += f.mid(pm ? at + 3 : at, 2);
                    i = at + 5;
                    use12Hour = true;
                } else if (startsWithNoCase(f, at, QLatin1String("A/P"))) {
                    fOut += f.mid(pm ? at + 2 : at, 1);
                    i = at + 3;
                    use12Hour = true;
                } else if (startsWithNoCase(f, at, QLatin1String("AMPM"))) {
                    fOut += pm ? fS.TimePMString : fS.TimeAMString;
                    i = at + 4;
                    use12Hour = true;
                } else {
                    // An a that begins no am/pm mark is ordinary text.
                    fOut += starter;
                }
                break;
            }
            case '/':
                if (!fS.DateSeparator.isNull())
                    fOut += fS.DateSeparator;
                break;
            case ':':
                if (!fS.TimeSeparator.isNull())
                    fOut += fS.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const int start = i;
                // Runs to the same kind of mark, so the other kind can stand inside: "o'clock"
                // prints o'clock. An unclosed quote takes the rest of the pattern.
                while (i < n && f[i] != starter)
                    ++i;
                fOut += f.mid(start, i - start);
                if (i < n)
                    ++i;
                break;
            }
            default:
                fOut += starter;
                break;
            }
        }
    }

    QDate fDate;
    QTime fTime;
    const TDateTimeFormatSettings &fS;
    QString fOut;
};

} // namespace

QString FormatDateTimePattern(const QString &pattern, const QDateTime &dateTime, const TDateTimeFormatSettings &settings)
{
    return TPatternFormatter(dateTime, settings).run(pattern);
}

// ---- The element ----------------------------------------------------------------------

namespace {

const QString kFirstLine = QStringLiteral("FirstLineFormat");
const QString kSecondLine = QStringLiteral("SecondLineFormat");
const QString kZoneBias = QStringLiteral("TimeZoneInfoBias");
const QString kZoneName = QStringLiteral("TimeZoneInfoName");
const QString kZoneTime = QStringLiteral("TimeZoneInfoTime");

// Keeps the date and clock reading and relabels them as UTC without converting: 14:30 stays 14:30
// whatever zone the input carried. The machine's own daylight-saving rules then play no part.
QDateTime plainDateTime(const QDateTime &dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

QString quoted(const QString &value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

// A missing or unreadable item counts as 0, so a short list still gives a full record. The index
// must not be negative.
int itemOrZero(const QStringList &items, int index)
{
    if (index >= items.size())
        return 0;
    int v = 0;
    return TryStrToInt(items[index].trimmed(), v) ? v : 0;
}

// Reads six items from first on, in the order systemTimeText() writes them; the day of the week
// comes before the day. Change both together. Seconds are not stored and become 0.
void readSystemTime(const QStringList &items, int first, TSystemTime &t)
{
    t.wYear = std::uint16_t(itemOrZero(items, first));
    t.wMonth = std::uint16_t(itemOrZero(items, first + 1));
    t.wDayOfWeek = std::uint16_t(itemOrZero(items, first + 2));
    t.wDay = std::uint16_t(itemOrZero(items, first + 3));
    t.wHour = std::uint16_t(itemOrZero(items, first + 4));
    t.wMinute = std::uint16_t(itemOrZero(items, first + 5));
    t.wSecond = 0;
    t.wMilliseconds = 0;
}

QString systemTimeText(const TSystemTime &t)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6").arg(t.wYear).arg(t.wMonth).arg(t.wDayOfWeek).arg(t.wDay).arg(t.wHour).arg(t.wMinute);
}

} // namespace

TTimeDateDisplay::TTimeDateDisplay() : TBaseDisplay(QStringLiteral("Time Display"))
{
    fCarNumber = -1;
    // Shows the program clock until a message or a caller sets the time.
    fLinkTimeDate = plainDateTime(clock().now());
    fLocalTimeDate = UtcToZoneLocal(fTimeZoneInfo, fLinkTimeDate);
    Refresh();
}

TTimeDateDisplay::~TTimeDateDisplay() = default;

void TTimeDateDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmTimeDate) {
        const TimeDate_record r = Message.As<TimeDate_record>();
        const QDate date(int(r.Year), r.Month(), r.Day);
        // No seconds are passed, so a received time prints them as 00.
        const QTime time(r.Hour, r.Minutes);
        // An impossible date or time is ignored: the last good one stays.
        if (date.isValid() && time.isValid())
            SetTime(QDateTime(date, time, Qt::UTC));
    }
    TBaseDisplay::HandleMessage(Message);
}

void TTimeDateDisplay::SetTime(const QDateTime &value)
{
    // The unconverted time is kept so that SetTimeZoneInfo() can convert it again under new rules.
    fLinkTimeDate = plainDateTime(value);
    fLocalTimeDate = UtcToZoneLocal(fTimeZoneInfo, fLinkTimeDate);
    Refresh();
}

void TTimeDateDisplay::SetFirstLineFormat(const QString &value)
{
    fFirstLineFormat = value;
    Refresh();
}

void TTimeDateDisplay::SetSecondLineFormat(const QString &value)
{
    fSecondLineFormat = value;
    Refresh();
}

void TTimeDateDisplay::SetBootCount(const QString &value)
{
    fBootCount = value;
    Refresh();
}

void TTimeDateDisplay::SetTimeZoneInfo(const TTimeZoneInformation &value)
{
    fTimeZoneInfo = value;
    fTimeZoneInfo.StandardName.truncate(TTimeZoneInformation::MaxNameLength);
    fTimeZoneInfo.DaylightName.truncate(TTimeZoneInformation::MaxNameLength);
    SetTime(fLinkTimeDate);
}

void TTimeDateDisplay::SetFormatSettings(const TDateTimeFormatSettings &value)
{
    fFormatSettings = value;
    Refresh();
}

QString TTimeDateDisplay::FormattedText() const
{
    // The boot-count text is printed as it stands, whatever characters it
    // holds, so it is not passed through the formatter.
    if (fFirstLineFormat.contains(QLatin1String("bbbb")))
        return fBootCount +
               FormatDateTimePattern(QLatin1Char('\n') + fSecondLineFormat, fLocalTimeDate, fFormatSettings);
    // Both lines form one pattern, so state carries over the break: an am/pm mark in the second
    // line can make an hour in the first 12-hour. The line break also keeps the pattern from being
    // empty, so two empty formats do not turn into "c".
    return FormatDateTimePattern(fFirstLineFormat + QLatin1Char('\n') + fSecondLineFormat, fLocalTimeDate,
                                 fFormatSettings);
}

void TTimeDateDisplay::Refresh() { SetText(FormattedText()); }

void TTimeDateDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    // Fields are set directly here; the call of SetTimeZoneInfo() at the end converts and formats
    // once for all of them.
    fFirstLineFormat = ConfigIni.ReadString(kFirstLine, fFirstLineFormat);
    fSecondLineFormat = ConfigIni.ReadString(kSecondLine, fSecondLineFormat);

    // Starts from the current zone, so an absent key leaves its part unchanged.
    TTimeZoneInformation zone = fTimeZoneInfo;
    const QString bias = ConfigIni.ReadString(kZoneBias, QString());
    if (!bias.isEmpty()) {
        const QStringList items = bias.split(QLatin1Char(','));
        zone.Bias = itemOrZero(items, 0);
        zone.StandardBias = itemOrZero(items, 1);
        zone.DaylightBias = itemOrZero(items, 2);
    }
    const QString names = ConfigIni.ReadString(kZoneName, QString());
    if (!names.isEmpty()) {
        // Zone names may hold commas; only "|" separates them.
        const QStringList items = names.split(QLatin1Char('|'));
        zone.StandardName = items.value(0);
        zone.DaylightName = items.value(1);
    }
    const QString times = ConfigIni.ReadString(kZoneTime, QString());
    if (!times.isEmpty()) {
        const QStringList items = times.split(QLatin1Char(','));
        // Twelve numbers: 0 to 5 for standard time, 6 to 11 for daylight time.
        readSystemTime(items, 0, zone.StandardDate);
        readSystemTime(items, 6, zone.DaylightDate);
    }
    // Read before the final refresh, which may print it.
    if (Panel())
        fBootCount = Panel()->BootCount();
    SetTimeZoneInfo(zone);
}

void TTimeDateDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    // Quoted so blanks and quoted literals inside a pattern come back as written.
    ConfigIni.WriteString(kFirstLine, quoted(fFirstLineFormat));
    ConfigIni.WriteString(kSecondLine, quoted(fSecondLineFormat));
    // When BiasesZero() holds, the names and dates are left out too, and a load then keeps the
    // zone it has.
    if (!fTimeZoneInfo.BiasesZero()) {
        ConfigIni.WriteString(kZoneBias, QStringLiteral("%1,%2,%3")
                                             .arg(fTimeZoneInfo.Bias)
                                             .arg(fTimeZoneInfo.StandardBias)
                                             .arg(fTimeZoneInfo.DaylightBias));
        ConfigIni.WriteString(kZoneName, quoted(fTimeZoneInfo.StandardName + QLatin1Char('|') + fTimeZoneInfo.DaylightName));
        ConfigIni.WriteString(kZoneTime, systemTimeText(fTimeZoneInfo.StandardDate) + QLatin1Char(',') +
                                             systemTimeText(fTimeZoneInfo.DaylightDate));
    }
}

} // namespace zp
