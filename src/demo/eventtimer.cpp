#include "demo/eventtimer.h"

#include "platform/clock.h"

namespace zp {

namespace {
std::uint32_t wrapUnits(std::int64_t u)
{
    const std::int64_t r = static_cast<std::int64_t>(TEventTimer::kUnitRange);
    u %= r;
    if (u < 0) u += r;
    return static_cast<std::uint32_t>(u);
}
} // namespace

std::uint32_t TEventTimer::CurrentUnits() { return clock().tickCount() / kUnitMs; }

TEventTimer::TEventTimer()
{
    Set(-1);
}

void TEventTimer::Set(int ms)
{
    fStartTick = CurrentUnits();
    if (ms < 0) {
        fExpiryTick = wrapUnits(std::int64_t(fStartTick) - 1);
        return;
    }
    std::uint32_t units = static_cast<std::uint32_t>(ms) / kUnitMs;
    if (units > kMaxUnits) units = kMaxUnits;
    fExpiryTick = wrapUnits(std::int64_t(fStartTick) + units);
}

bool TEventTimer::Expired() const
{
    // Behind the current tick by less than half the counter's range; a timer
    // left alone for longer than that (about 25 days) reads as pending again.
    const std::uint32_t behind = wrapUnits(std::int64_t(CurrentUnits()) - fExpiryTick);
    return behind != 0 && behind < kMaxUnits;
}

} // namespace zp
