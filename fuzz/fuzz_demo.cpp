// The simulator fed with any floor names, stop-floor sequences (code letters
// included), priority lists and timed key lists from a layout or the command
// line: it must neither crash nor hang, and cars keep their priority range
// and, running on their own, their floors.
#include "demo/demodataprocess.h"
#include "demo/demokeys.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096) return 0;
    const QStringList parts =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    zp::TDemoPanelSettings s;
    s.FloorNames.SetZeroStart(parts.value(4).startsWith(QLatin1Char('0')));
    for (int car = 0; car < zp::TFloorNames::CarCount; ++car) s.FloorNames.SetFloorStr(car, parts.value(0));
    s.ValidFloors = parts.value(1);
    s.ValidMessages = parts.value(2);
    s.UseAscii = parts.value(4).contains(QLatin1Char('a'));
    s.MinFloorRun = 1;
    s.FloorRunTime = 100;
    s.FloorAcDcTime = 100;
    s.FloorStopTime = 100;
    s.PriorityOnTime = 200;
    s.PriorityOffTime = 300;
    std::vector<zp::TTimedDemoKey> keys;
    try {
        keys = zp::parseDemoKeySchedule(parts.value(3));
    } catch (const zp::EUserError &) {
    }

    zp::TManualClock clock;
    zp::setClock(&clock);
    for (bool multi : {false, true}) {
        s.MultiCar = multi;
        zp::TDemoDataProcess process;
        process.SetDisplaySettings(s);
        size_t next = 0;
        for (int tick = 0; tick < 120; ++tick) {
            for (; next < keys.size() && keys[next].tick <= tick; ++next) process.KeyDown(keys[next].key);
            process.OnTimer();
            clock.advance(100);
            for (int slot = 0; slot < zp::TDemoDataProcess::CarSlots; ++slot) {
                const zp::TDemoDataObject *car = process.Car(slot);
                if (!car) continue;
                if (car->Messnum() < 0 || car->Messnum() > 63) std::abort();
                // Without keys a single car never leaves its floors (Right may
                // take it to a sequence entry that is not a floor: slot 0).
                if (!multi && keys.empty() && (car->Scan() < car->LowestSlot() || car->Scan() > car->HighestSlot()))
                    std::abort();
            }
        }
        process.CurrentState();
    }
    zp::setClock(nullptr);
    return 0;
}
