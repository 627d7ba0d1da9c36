#pragma once
// The simulator's event timers count in units of 55 ms taken from the
// platform's millisecond tick, and are only polled (on the 100 ms view tick).
#include <cstdint>

namespace zp {

class TEventTimer {
public:
    static constexpr std::uint32_t kUnitMs = 55;
    // The unit counter runs from 0 to 0xFFFFFFFF / 55 and then wraps with the tick.
    static constexpr std::uint32_t kUnitRange = 0xFFFFFFFFu / kUnitMs + 1;
    static constexpr std::uint32_t kMaxUnits = 39045157;

    // A new timer has already expired.
    TEventTimer();

    // Expires ms / 55 units (toward zero, at most kMaxUnits) after now; a
    // negative time expires at once.
    void Set(int ms);
    bool Expired() const;

    std::uint32_t StartTick() const { return fStartTick; }
    std::uint32_t ExpiryTick() const { return fExpiryTick; }

    static std::uint32_t CurrentUnits();

private:
    std::uint32_t fStartTick;
    std::uint32_t fExpiryTick;
};

} // namespace zp
