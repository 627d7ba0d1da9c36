/*
 * Converts time periods between records and comma-separated text, and keeps a fixed array of them
 * with config storage, clipboard editing and renumbering. Dates are day numbers counted from 1
 * January 1600 and times are seconds of the day; -1 marks either as unreadable. IsValidTimePeriod
 * decides whether a place counts as used, and saving, copying and the highest used index go by it.
 * Bulk changes end with FindMaxRecordUsed, but SetTimePeriod and ClearRecord do not, so their
 * callers must run it. The last two functions rely on message m owning periods 4*m to 4*m+3.
 */
#include "storage/timeperiods.h"

#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace zp {

namespace {

// Days from 1 March of year 0 in the proleptic Gregorian calendar (as QDate
// counts), by whole 400-year cycles: no table, no calendar object.
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end.
    y -= m <= 2;
    // Rounds down for negative years too, where plain division would round towards zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * months + 2) / 5 is the number of days before a month counted from March: April, one
    // month on, gives 155 / 5 = 31.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // 146097 is the number of days in 400 Gregorian years.
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

constexpr std::int64_t kCivilDayZero = daysFromCivil(1600, 1, 1);
constexpr std::int32_t kLastCivilDay = std::int32_t(daysFromCivil(3999, 12, 31) - kCivilDayZero);
// The same day zero as kCivilDayZero, in QDate's Julian count, so both ways of converting give
// equal numbers.
const qint64 kDayZero = QDate(1600, 1, 1).toJulianDay();
const qint64 kLastDay = kLastCivilDay;

constexpr bool isLeap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Two digits at text[at], or -1.
int twoDigits(QStringView text, int at)
{
    // Reads two places without a bounds test; the parsers check the length of the text first.
    const QChar a = text[at], b = text[at + 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// "mm/dd/yyyy": the separators are not checked.
std::int32_t parseDate(QStringView t)
{
    // The exact length makes the fixed offsets below valid.
    if (t.size() != 10) return -1;
    const int month = twoDigits(t, 0);
    const int day = twoDigits(t, 3);
    const int hi = twoDigits(t, 6);
    const int lo = twoDigits(t, 8);
    if (month < 0 || day < 0 || hi < 0 || lo < 0) return -1;
    int year = hi * 100 + lo;
    // Years written as 00xx are placed in a window: 0090 to 0099 become 1990 to 1999, 0000 to 0089
    // become 2000 to 2089.
    if (year < 100) year += year >= 90 ? 1900 : 2000;
    if (month < 1 || month > 12 || year < 1600 || year > 3999) return -1;
    // Also turns impossible days, such as 31 April, into -1.
    return CivilToDayNumber(year, month, day);
}

// "hh:mm"
std::int32_t parseTime(QStringView t)
{
    if (t.size() != 5) return -1;
    const int h = twoDigits(t, 0);
    const int m = twoDigits(t, 3);
    if (h < 0 || m < 0 || h > 23 || m > 59) return -1;
    // 23:59 gives 86340, the largest result.
    return h * 3600 + m * 60;
}

void addDate(TValueBuilder &out, std::int32_t day)
{
    int y, m, dd;
    if (!DayNumberToCivil(day, y, m, dd)) {
        // Month 00 makes parseDate return -1, so an unset date is still unset after writing and
        // reading.
        out.add(u"00/00/0000");
        return;
    }
    out.addDecimal(m, 2).add(u'/').addDecimal(dd, 2).add(u'/').addDecimal(y, 4);
}

void addTime(TValueBuilder &out, std::int32_t seconds)
{
    if (seconds < 0 || seconds > 86399) {
        // Serves the same purpose for times: parseTime refuses hour 99. Seconds within a minute
        // are not written, so 3725 becomes 01:02.
        out.add(u"99:99");
        return;
    }
    out.addDecimal(seconds / 3600, 2).add(u':').addDecimal(seconds % 3600 / 60, 2);
}

// An optional sign and decimal digits, within 32 bits.
bool decimal(QStringView t, int &value)
{
    if (t.isEmpty()) return false;
    const bool negative = t[0] == u'-';
    qsizetype i = (negative || t[0] == u'+') ? 1 : 0;
    if (i == t.size()) return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        // Stops long before the 64-bit value could overflow. One more than the largest int is let
        // through, as it is valid with a minus sign; the test after the loop refuses it without
        // one.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = int(v);
    return true;
}

// Name=value lines of a clipboard text by upper-cased name; the first line
// of a name counts.
QHash<QString, QString> clipValues(const QString &text)
{
    QHash<QString, QString> values;
    for (const QString &l : TIniList::SplitLines(text)) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0) continue;
        // Names are stored in upper case, so lookups must use upper-case names too.
        const QString name = AsciiUpper(QStringView(l).left(eq));
        if (!values.contains(name)) values.insert(name, l.mid(eq + 1));
    }
    return values;
}

} // namespace

std::int32_t DateToDayNumber(const QDate &date)
{
    if (!date.isValid()) return -1;
    const qint64 d = date.toJulianDay() - kDayZero;
    return d < 0 || d > kLastDay ? -1 : std::int32_t(d);
}

std::int32_t CivilToDayNumber(int year, int month, int day)
{
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1600 || year > 3999 || month < 1 || month > 12 || day < 1) return -1;
    // Looks up the length of the month, with one day more for February in leap years.
    if (day > kMonthDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0)) return -1;
    return std::int32_t(daysFromCivil(year, month, day) - kCivilDayZero);
}

// Day 0 shows the steps: z is 584328, era 3 and doe 146037, which gives yoe 399, doy 306 and mp
// 10. That is day 1 of month 1, and the year is 399 + 1200 + 1 = 1600. Outside the range the
// outputs are left untouched.
bool DayNumberToCivil(std::int32_t dayNumber, int &year, int &month, int &day)
{
    if (dayNumber < 0 || dayNumber > kLastCivilDay) return false;
    // The inverse of daysFromCivil within one 400-year cycle.
    const std::int64_t z = dayNumber + kCivilDayZero;
    const std::int64_t era = z / 146097; // z is positive in the range
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap
    // year doesn't slip into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so one is added back.
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

QDate DayNumberToDate(std::int32_t day)
{
    if (day < 0 || day > kLastDay) return {};
    return QDate::fromJulianDay(kDayZero + day);
}
// The order of start and end is not tested: a period that ends before it starts is valid but never
// applies.
bool IsValidTimePeriod(const TimePeriodRecord &rec)
{
    return rec.StartDate >= 0 && rec.StartTime >= 0 && rec.EndDate >= 0 && rec.EndTime >= 0 && rec.ActiveDays != 0 &&
           rec.DisplayFor != 0 && rec.TimeMessNum != 0 && rec.ValidDirection != 0;
}
// Dates and times are tested separately, so the time window repeats on each active day instead of
// running from the first start to the last end. Both ends are included. An ActiveDays of 5 covers
// weekdays 0 and 2, and a ValidDirection of 3 matches direction 1 or 2.
bool TimePeriodApplies(const TimePeriodRecord &rec, std::int32_t day, int weekday, int seconds, int direction)
{
    return rec.StartDate <= day && day <= rec.EndDate && weekday >= 0 && weekday < 7 &&
           (rec.ActiveDays >> weekday & 1) != 0 && rec.StartTime <= seconds && seconds <= rec.EndTime &&
           (rec.ValidDirection & direction) != 0;
}

namespace {
void addTimePeriod(TValueBuilder &s, const TimePeriodRecord &rec)
{
    // Always "/" and ":", whatever the machine's locale: the reader ignores the
    // separators, and a file then reads the same everywhere.
    addDate(s, rec.StartDate);
    addTime(s.add(u','), rec.StartTime);
    addDate(s.add(u','), rec.EndDate);
    addTime(s.add(u','), rec.EndTime);
    for (int v : {int(rec.ActiveDays), int(rec.DisplayFor), int(rec.TimeMessNum), int(rec.ValidDirection)})
        s.add(u',').addDecimal(v);
}
} // namespace

QString TimePeriodToText(const TimePeriodRecord &rec)
{
    TValueBuilder s;
    addTimePeriod(s, rec);
    return s.text();
}

// Treats bad fields in three ways: an unreadable date or time becomes -1 and leaves the record
// invalid, an unreadable day mask, display value or message number throws EUserError, and an
// unreadable direction becomes 3.
TimePeriodRecord TextToTimePeriod(QStringView text)
{
    TFieldViews f;
    SplitFieldViews(text, u',', f);
    for (QStringView &x : f) {
        // Fields mostly begin and end with a visible ASCII character.
        const auto visible = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
        if (!visible(x.front()) || !visible(x.back())) x = x.trimmed();
    }
    // A missing field reads as empty, so a text with fewer than seven fields ends in the exception
    // below.
    auto field = [&f](int i) { return i < f.size() ? f[i] : QStringView(); };
    TimePeriodRecord r;
    r.StartDate = parseDate(field(0));
    r.StartTime = parseTime(field(1));
    r.EndDate = parseDate(field(2));
    r.EndTime = parseTime(field(3));
    int v;
    auto number = [&](int i) {
        if (!decimal(field(i), v))
            throw EUserError(QStringLiteral("'%1' is not a valid integer value").arg(field(i).toString()));
        return v;
    };
    r.ActiveDays = std::uint8_t(number(4));
    r.DisplayFor = std::uint16_t(number(5));
    r.TimeMessNum = std::uint8_t(number(6));
    r.ValidDirection = decimal(field(7), v) ? std::uint8_t(v) : 3;
    return r;
}

TTimePeriodCollection::TTimePeriodCollection(int Elements)
    : fRecCount(Elements < 0 ? 0 : Elements > MaxRecords ? MaxRecords : Elements) {}
void TTimePeriodCollection::Clear()
{
    fData.fill(TimePeriodRecord{});
    fMaxRecordUsed = -1;
}
// Empties the place without closing the gap.
void TTimePeriodCollection::ClearRecord(int Index)
{
    if (Index >= 0 && Index < MaxRecords) fData[Index] = {};
}
// The limit is the size of the array, not RecCount, so places past the count can be read and set
// too.
TimePeriodRecord TTimePeriodCollection::GetTimePeriod(int Index) const
{
    return Index >= 0 && Index < MaxRecords ? fData[Index] : TimePeriodRecord{};
}
void TTimePeriodCollection::SetTimePeriod(int Index, const TimePeriodRecord &Value)
{
    if (Index >= 0 && Index < MaxRecords) fData[Index] = Value;
}
bool TTimePeriodCollection::IsValidRecord(int Index) const
{
    return Index >= 0 && Index < MaxRecords && IsValidTimePeriod(fData[Index]);
}
void TTimePeriodCollection::FindMaxRecordUsed()
{
    fMaxRecordUsed = -1;
    // Runs upwards and keeps the last hit; -1 remains when no place is valid.
    for (int i = 0; i < fRecCount; ++i)
        if (IsValidRecord(i)) fMaxRecordUsed = i;
}
void TTimePeriodCollection::Assign(const TTimePeriodCollection &Source)
{
    // The target takes over the source's count along with its data.
    fRecCount = Source.fRecCount;
    fData = Source.fData;
    FindMaxRecordUsed();
}
void TTimePeriodCollection::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    TValueBuilder key, value;
    key.add(BaseName);
    for (int i = 0; i < fRecCount; ++i) {
        if (!IsValidRecord(i)) continue;
        // Cuts the key back to the base name so one buffer serves all keys. The key carries the
        // place number, so gaps between periods survive saving and loading.
        key.truncate(BaseName.size());
        key.addDecimal(i);
        value.truncate(0);
        addTimePeriod(value, fData[i]);
        ConfigIni.WriteStringView(key.view(), value.view());
    }
}

// Returns the last number found in the list, even if its value was empty or beyond the count, or
// -1 if there was none.
int TTimePeriodCollection::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName)
{
    Clear();
    int last = -1;
    if (ConfigIni.FindPartialName(BaseName)) {
        QStringView value;
        int beyond = -1; // the first period numbered past the collection's places
        for (;;) {
            const int n = ConfigIni.GetNextString(BaseName, value);
            if (n < 0) break;
            last = n;
            if (value.isEmpty()) continue;
            if (n >= fRecCount) {
                if (beyond < 0) beyond = n;
                // Keeps reading to the end of the list, so the excess is reported once, with its
                // first number, after the loop.
                continue;
            }
            try {
                fData[n] = TextToTimePeriod(value);
            } catch (const EUserError &e) {
                QString where = BaseName + QString::number(n);
                if (!ConfigIni.Filename().isEmpty())
                    where += QStringLiteral(" of \"%1\"").arg(QDir::toNativeSeparators(ConfigIni.Filename()));
                // Rethrows with the key and file name added. Periods read before the bad one stay
                // loaded, and the highest used index is still the -1 set by Clear.
                throw EUserError(e.message() + QStringLiteral(" in ") + where);
            }
        }
        if (beyond >= 0) ConfigIni.NoteListBeyondCapacity(BaseName, beyond, fRecCount);
        ConfigIni.CheckListEnd(BaseName);
    }
    FindMaxRecordUsed();
    return last;
}

QString TTimePeriodCollection::CopyToClipBoard(int Index, int CopyCount) const
{
    // Gives the number of places asked for, not of periods written, so empty places in between are
    // pasted as empty.
    QString text = QStringLiteral("timecount=") + QString::number(CopyCount) + QStringLiteral("\r\n");
    // Added in 64 bits so a huge CopyCount can't overflow.
    const int last = int(std::min<qint64>(qint64(Index) + CopyCount, fRecCount));
    // Lines are numbered from Index: when copying from place 8, the period at 9 becomes ClipTime1.
    for (int i = std::max(Index, 0); i < last; ++i)
        if (IsValidRecord(i))
            text += QStringLiteral("ClipTime") + QString::number(i - Index) + u'=' + TimePeriodToText(fData[i]) +
                    QStringLiteral("\r\n");
    SetPrivateClipboardText(text);
    return text;
}

QString TTimePeriodCollection::CutToClipBoard(int Index, int CutCount)
{
    // Must come first, because the shift below overwrites the cut places.
    const QString text = CopyToClipBoard(Index, CutCount);
    CutCount = std::min(CutCount, fRecCount - Index);
    if (Index < 0 || Index >= fRecCount || CutCount <= 0) return text;
    // Goes upwards so each source is read before it is overwritten. With 10 places, cutting 2 at 3
    // moves 5 to 9 down to 3 to 7 and empties 8 and 9.
    for (int i = Index; i < fRecCount; ++i)
        fData[i] = i + CutCount < fRecCount ? fData[i + CutCount] : TimePeriodRecord{};
    FindMaxRecordUsed();
    return text;
}

void TTimePeriodCollection::PasteFromClipBoard(int Index, bool Insert)
{
    const QString text = GetPrivateClipboardText();
    if (text.isEmpty()) {
        showMessage(QString::fromLatin1(kNoElementsToPaste), TMsgKind::mkWarning, TMsgButtons::mbOK);
        return;
    }
    if (Index < 0) return;
    const QHash<QString, QString> values = clipValues(text);
    qint64 n = StrToIntDef(values.value(QStringLiteral("TIMECOUNT")), 0);
    const qint64 items = StrToIntDef(values.value(QStringLiteral("ITEMCOUNT")), 0);
    if (4 * items > n) n = 4 * items; // pasted messages bring their four periods, empty or not
    if (n <= 0) return;
    // Without room for the shift, the paste reaches the end of the array anyway, so nothing behind
    // it could be kept.
    if (Insert && Index + n < MaxRecords) {
        // Goes from the top down so no period is overwritten before it has moved.
        for (int i = MaxRecords - 1; i >= Index + n; --i) fData[i] = fData[i - n];
    }
    // Periods that would land past the count are dropped.
    for (qint64 k = 0; k < n && Index + k < fRecCount; ++k) {
        TimePeriodRecord rec;
        const QString v = values.value(QStringLiteral("CLIPTIME") + QString::number(k));
        if (!v.isEmpty()) {
            try {
                rec = TextToTimePeriod(v);
            } catch (const EUserError &) {
                rec = {}; // a damaged line pastes as an empty period
            }
        }
        // A number without a line in the clipboard also overwrites its place, with an empty
        // period.
        fData[Index + k] = rec;
    }
    FindMaxRecordUsed();
}

// Closes the gaps below the last used message in the range. With First 1, Last 6 and messages 1, 3
// and 6 used, it removes 5, 4 and 2 and returns 3, the last place the used ones fill. If none is
// used it returns First - 1.
int RemoveUnusedTimeMessages(TDispDataList &Messages, TTimePeriodCollection &Periods, int First, int Last)
{
    First = std::max(First, 0);
    Last = std::min(Last, Messages.Count() - 1);
    // A message counts as used if it has a text or at least one valid period among its four.
    auto isUsed = [&](int m) {
        if (!Messages.GetShortStr(m).isEmpty()) return true;
        for (int k = 0; k < 4; ++k)
            if (Periods.IsValidRecord(4 * m + k)) return true;
        return false;
    };
    int used = 0; // used messages found above the one looked at
    // Works downwards, so a removal moves only messages already looked at and m stays correct.
    for (int m = Last; m >= First; --m) {
        if (isUsed(m)) {
            ++used;
            continue;
        }
        // Nothing used lies above yet, so there is no gap to close and the message stays.
        if (used == 0) continue;
        Messages.RemoveItem(m);
        const int end = Periods.RecCount();
        // Moves all later periods down by four so they stay with their messages. Their TimeMessNum
        // still holds the old number; NumberTimePeriods rewrites it.
        for (int i = 4 * m; i < end; ++i)
            Periods.SetTimePeriod(i, i + 4 < end ? Periods.GetTimePeriod(i + 4) : TimePeriodRecord{});
    }
    Periods.FindMaxRecordUsed();
    return First - 1 + used;
}

void NumberTimePeriods(TTimePeriodCollection &Periods, int First, int Last)
{
    for (int m = std::max(First, 0); m <= Last; ++m)
        for (int k = 0; k < 4; ++k) {
            const int i = 4 * m + k;
            // Places only rise from here, so no later one would fit either.
            if (i >= Periods.RecCount()) return;
            TimePeriodRecord r = Periods.GetTimePeriod(i);
            // Periods 8 to 11, for example, get message number 2.
            r.TimeMessNum = std::uint8_t(m);
            Periods.SetTimePeriod(i, r);
        }
}

} // namespace zp
