#pragma once
// Scheduled messages for tests: each message valid all day from yesterday to
// tomorrow, shown 10 s, for the given directions. Header-only, for test
// programs that link the surface library.
#include "storage/dispdataitem.h"
#include "storage/timeperiods.h"
#include "surface/messagedisplay.h"

#include <QDate>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zp::test {

// Message m (from 1) of messages gets the period slot 4 * m; direction is
// 1 down, 2 up, 3 both.
inline void setScheduledMessages(TFMTDisplay &display, const QDate &today,
                                 std::initializer_list<std::pair<const char *, int>> messages)
{
    TDispDataList scheduled(TFMTDisplay::TimeCapacity);
    TTimePeriodCollection periods(TFMTDisplay::PeriodCapacity);
    const std::int32_t day = std::int32_t(QDate(1600, 1, 1).daysTo(today));
    int m = 0;
    for (const auto &[text, direction] : messages) {
        ++m;
        auto item = std::make_unique<TDispDataItem>();
        item->SetText(QString::fromLatin1(text));
        scheduled.SetDataItem(m, std::move(item));
        TimePeriodRecord r;
        r.StartDate = day - 1;
        r.EndDate = day + 1;
        r.StartTime = 0;
        r.EndTime = 86399;
        r.ActiveDays = 0x7F;
        r.DisplayFor = 10;
        r.TimeMessNum = std::uint8_t(m);
        r.ValidDirection = std::uint8_t(direction);
        periods.SetTimePeriod(4 * m, r);
    }
    display.SetTimeMessages(scheduled);
    display.SetTimePeriods(periods);
}

} // namespace zp::test
