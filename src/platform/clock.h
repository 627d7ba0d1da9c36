#pragma once
// "Now" and the millisecond tick come from here so tests and the command line
// can drive time by hand.
#include <QDateTime>
#include <cstdint>

namespace zp {

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;        // local wall time
    virtual std::uint32_t tickCount() const = 0; // milliseconds, wraps like a 32-bit tick
};

class TSystemClock : public IClock {
public:
    QDateTime now() const override;
    std::uint32_t tickCount() const override;
};

// A clock that only moves when told to.
class TManualClock : public IClock {
public:
    explicit TManualClock(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : fNow(start) {}
    QDateTime now() const override { return fNow; }
    std::uint32_t tickCount() const override { return fTick; }
    void advance(std::uint32_t ms) { fTick += ms; fNow = fNow.addMSecs(ms); }
    void setNow(const QDateTime &t) { fNow = t; }

private:
    QDateTime fNow;
    std::uint32_t fTick = 0;
};

IClock &clock();
// Installs c (not owned); nullptr restores the system clock.
void setClock(IClock *c);

} // namespace zp
