#pragma once
// Shared pieces of the simulator tests: a hand-driven clock installed for the
// test's lifetime and settings for small designs.
#include "demo/demosettings.h"
#include "platform/clock.h"

#include <QDateTime>
#include <ostream>

namespace zp::test {

class TClockScope {
public:
    explicit TClockScope(const QDateTime &start = QDateTime(QDate(2026, 3, 2), QTime(9, 30)))
        : clock(start)
    {
        setClock(&clock);
    }
    ~TClockScope() { setClock(nullptr); }
    TClockScope(const TClockScope &) = delete;
    TClockScope &operator=(const TClockScope &) = delete;

    void advance(std::uint32_t ms) { clock.advance(ms); }

    TManualClock clock;
};

// A one-car design whose floors are named by floorStr for every car.
inline TDemoPanelSettings demoSettings(const QString &floorStr, const QString &validFloors = QString(),
                                       const QString &validMessages = QString())
{
    TDemoPanelSettings s;
    for (int car = 0; car < TFloorNames::CarCount; ++car) s.FloorNames.SetFloorStr(car, floorStr);
    s.ValidFloors = validFloors;
    s.ValidMessages = validMessages;
    return s;
}

} // namespace zp::test

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
