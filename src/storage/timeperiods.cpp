#include "storage/timeperiods.h"

#include "storage/configstore.h"

namespace zp {

std::int32_t DateToDayNumber(const QDate &) { return -1; }
QDate DayNumberToDate(std::int32_t) { return {}; }
bool IsValidTimePeriod(const TimePeriodRecord &rec)
{
    return rec.StartDate >= 0 && rec.StartTime >= 0 && rec.EndDate >= 0 && rec.EndTime >= 0 && rec.ActiveDays != 0 &&
           rec.DisplayFor != 0 && rec.TimeMessNum != 0 && rec.ValidDirection != 0;
}
bool TimePeriodApplies(const TimePeriodRecord &, std::int32_t, int, int, int) { return false; }
QString TimePeriodToText(const TimePeriodRecord &) { return {}; }
TimePeriodRecord TextToTimePeriod(const QString &) { return {}; }

TTimePeriodCollection::TTimePeriodCollection(int Elements)
    : fRecCount(Elements < 0 ? 0 : Elements > MaxRecords ? MaxRecords : Elements) {}
void TTimePeriodCollection::Clear()
{
    fData.fill(TimePeriodRecord{});
    fMaxRecordUsed = -1;
}
void TTimePeriodCollection::ClearRecord(int Index)
{
    if (Index >= 0 && Index < MaxRecords) fData[Index] = {};
}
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
    for (int i = 0; i < fRecCount; ++i)
        if (IsValidRecord(i)) fMaxRecordUsed = i;
}
void TTimePeriodCollection::Assign(const TTimePeriodCollection &Source)
{
    fRecCount = Source.fRecCount;
    fData = Source.fData;
    FindMaxRecordUsed();
}
void TTimePeriodCollection::SaveToConfigIni(TLargeIniFile &, const QString &) const {}
int TTimePeriodCollection::LoadFromConfigIni(TLargeIniFile &, const QString &) { return -1; }
QString TTimePeriodCollection::CopyToClipBoard(int, int) const { return {}; }
QString TTimePeriodCollection::CutToClipBoard(int, int) { return {}; }
void TTimePeriodCollection::PasteFromClipBoard(int, bool) {}

} // namespace zp
