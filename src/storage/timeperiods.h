#pragma once
// Time periods of scheduled messages: date range, weekdays, time-of-day window
// and direction; stored one line per period, and carried on the private
// clipboard with the messages they belong to.
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace zp {

class TDispDataList;
class TLargeIniFile;

#pragma pack(push, 1)
struct TimePeriodRecord {
    std::int32_t StartDate = -1; // day number, 1 January 1600 = 0; -1 = none
    std::int32_t StartTime = -1; // seconds since midnight; -1 = none
    std::int32_t EndDate = -1;
    std::int32_t EndTime = -1;
    std::uint8_t ActiveDays = 0;  // bit 0 Sunday .. bit 6 Saturday
    std::uint16_t DisplayFor = 0; // seconds
    std::uint8_t TimeMessNum = 0;
    std::uint8_t ValidDirection = 0; // bit 0 down, bit 1 up
    bool operator==(const TimePeriodRecord &) const = default;
};
#pragma pack(pop)
static_assert(sizeof(TimePeriodRecord) == 21);

// Day numbers: days since 1 January 1600 (that day 0), valid to 31 December 3999.
std::int32_t DateToDayNumber(const QDate &date);
QDate DayNumberToDate(std::int32_t day); // invalid QDate outside the range
// The same without QDate, for the readers and writers of many periods:
// -1 for a date that does not exist or lies outside the range; false outside
// the range.
std::int32_t CivilToDayNumber(int year, int month, int day);
bool DayNumberToCivil(std::int32_t dayNumber, int &year, int &month, int &day);

bool IsValidTimePeriod(const TimePeriodRecord &rec);
// Whether the period is in force: StartDate <= day <= EndDate, the weekday
// (0 = Sunday) is active, StartTime <= seconds <= EndTime, and the direction
// bit (1 down, 2 up) is set.
bool TimePeriodApplies(const TimePeriodRecord &rec, std::int32_t day, int weekday, int seconds, int direction);

// "mm/dd/yyyy,hh:mm,mm/dd/yyyy,hh:mm,ActiveDays,DisplayFor,TimeMessNum,ValidDirection"
QString TimePeriodToText(const TimePeriodRecord &rec);
// Parses the text form. A bad date or time gives -1 in that field; a missing
// or non-numeric ValidDirection gives 3. ActiveDays, DisplayFor and
// TimeMessNum must be decimal integers: otherwise EUserError (its text names
// the value).
TimePeriodRecord TextToTimePeriod(QStringView text);
inline TimePeriodRecord TextToTimePeriod(const QString &text) { return TextToTimePeriod(QStringView(text)); }

class TTimePeriodCollection {
public:
    static constexpr int MaxRecords = 604;

    explicit TTimePeriodCollection(int Elements); // at most 604

    int RecCount() const { return fRecCount; }
    int MaxRecordUsed() const { return fMaxRecordUsed; }

    void Clear();
    void ClearRecord(int Index);
    TimePeriodRecord GetTimePeriod(int Index) const; // empty record outside the range
    void SetTimePeriod(int Index, const TimePeriodRecord &Value);
    bool IsValidRecord(int Index) const;
    void FindMaxRecordUsed();
    void Assign(const TTimePeriodCollection &Source);

    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;
    // Returns the last index read (-1 when none). Throws EUserError naming
    // the file and key when a period's number fields are not numbers.
    int LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName);

    QString CopyToClipBoard(int Index, int CopyCount) const;
    QString CutToClipBoard(int Index, int CutCount);
    // Shows "Warning no elements to Paste" when the clipboard is empty.
    void PasteFromClipBoard(int Index, bool Insert);

private:
    int fRecCount = 0;
    int fMaxRecordUsed = -1;
    std::array<TimePeriodRecord, MaxRecords> fData;
};

// Scheduled messages First..Last (message m owns periods 4m..4m+3) that
// have no text and no valid period and lie below a used message are
// removed; the following messages move down with their periods. Returns the
// highest used message number afterwards, or First - 1 when none is used.
int RemoveUnusedTimeMessages(TDispDataList &Messages, TTimePeriodCollection &Periods, int First, int Last);
// Every period of messages First..Last names its own message.
void NumberTimePeriods(TTimePeriodCollection &Periods, int First, int Last);

} // namespace zp
