#pragma once
// Helpers for the live-content element tests: a hand-driven clock, message
// items and periods, a panel with elements, and timer passes.
#include "common/layoutsupport.h"
#include "common/testsupport.h"
#include "platform/clock.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/timeperiods.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>

namespace zp::test {

// A text item; font size 20 so a drawn item is easy to see.
inline std::unique_ptr<TDispDataItem> textItem(const QString &text)
{
    auto item = std::make_unique<TDispDataItem>();
    item->SetText(text);
    TItemFont f = item->GetFont();
    f.size = 20;
    item->SetFont(f);
    return item;
}

inline void putItem(TDispDataList &list, int index, const QString &text) { list.SetDataItem(index, textItem(text)); }

// Days since 1 January 1600, as periods store dates.
inline std::int32_t dayOf(const QDate &d) { return std::int32_t(QDate(1600, 1, 1).daysTo(d)); }
inline std::int32_t secondsOf(const QTime &t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

// A period in force all day, every day, around the given date.
inline TimePeriodRecord allDayPeriod(const QDate &around, int displayFor, int message, int direction = 3)
{
    TimePeriodRecord r;
    r.StartDate = dayOf(around.addDays(-10));
    r.EndDate = dayOf(around.addDays(10));
    r.StartTime = 0;
    r.EndTime = 86399;
    r.ActiveDays = 0x7F;
    r.DisplayFor = std::uint16_t(displayFor);
    r.TimeMessNum = std::uint8_t(message);
    r.ValidDirection = std::uint8_t(direction);
    return r;
}

// Appends the element to the panel and hands back a pointer to it.
template <class T>
T *addElement(TMasterPanel &panel, std::unique_ptr<T> element)
{
    T *raw = element.get();
    panel.AppendChild(std::move(element));
    return raw;
}

// Advances the clock by ms and runs one panel timer pass.
inline void timerPass(TMasterPanel &panel, TManualClock &clock, int ms = 100)
{
    clock.advance(std::uint32_t(ms));
    panel.OnTimer();
}

// The keys of one section written by saving the panel (header excluded).
inline QStringList savedSection(TMasterPanel &panel, const QString &section)
{
    TLargeIniFile ini{QString()};
    panel.SaveConfigData(ini);
    QStringList out;
    bool in = false;
    for (const QString &line : ini.Lines()) {
        if (line.startsWith(QLatin1Char('['))) {
            if (in)
                break;
            in = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (in && !line.isEmpty())
            out << line;
    }
    return out;
}

// View state as the editor sets it.
// A NUL-ended run-time text as the intercom sends it.
inline TLiveDataMessage runTimeText(int kind, const QByteArray &text, int slot = 0)
{
    return MakeDynamicText(kind, text + '\0', slot);
}

inline constexpr TDisplayState kViewState = dsLayout | dsNoPlayAVI | dsExclude;
inline constexpr TDisplayState kLayoutState = dsLayout | dsInclude;

} // namespace zp::test
