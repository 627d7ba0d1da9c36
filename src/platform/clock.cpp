/*
 * Supplies time and ticks through one replaceable clock, with the system clock as fallback.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

namespace zp {

QDateTime TSystemClock::now() const { return QDateTime::currentDateTime(); }

std::uint32_t TSystemClock::tickCount() const
{
    // Starts at the first call, so that call returns about 0.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return static_cast<std::uint32_t>(timer.elapsed());
}

namespace {
TSystemClock gSystem;
IClock *gClock = nullptr;
} // namespace

IClock &clock() { return gClock ? *gClock : gSystem; }
void setClock(IClock *c) { gClock = c; }

} // namespace zp
