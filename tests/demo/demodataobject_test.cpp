// One simulated car: the single-car floor and priority cycles, the scripted
// multi-car sequence and the keys that act on a car.
#include "demo/demodataobject.h"
#include "demotestsupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <set>

namespace zp {
namespace {

using test::demoSettings;
using test::TClockScope;

// Drives one simulated car on a clock that the tests advance by hand, with a seeded random source
// so that a run can be repeated. A test fills the settings, calls prepare() once, then drives the
// car through tick(), StepSequence(), SequenceTimer() or KeyDown(). Afterwards it compares the
// car's getters, the secondary input sets and the messages collected in sent. The car receives
// pointers to settings and sets, so later changes to a test's own settings object do not reach the
// rig's copy. Members are constructed in declaration order, which gives the car a finished random
// source and message list.
struct CarRig {
    explicit CarRig(TDemoPanelSettings s, std::uint32_t seed = 7) : settings(std::move(s)), random(seed) {}

    // carNum is the slot the car uses in the secondary input sets and the CarNumber of its packet.
    // logicalCar is passed separately to SetDisplayPanel, and the two may differ, as in prepare(9,
    // 11).
    void prepare(int logicalCar = 0, int carNum = 0)
    {
        car.SetDisplayPanel(&settings, logicalCar);
        car.SetSecondaryIOSets(&sets);
        car.SetCarNum(carNum);
    }
    // One 100 ms timer call of a single-car design.
    void tick()
    {
        car.FloorCycle();
        car.PriorityCycle();
        // The clock moves after both cycles, so the first call runs at the starting time and call
        // number t runs t * 100 ms later.
        clock.advance(100);
    }

    TClockScope clock;
    TDemoPanelSettings settings;
    TRandom random;
    TSecondaryIOSets sets;
    std::vector<TLiveDataMessage> sent;
    TDemoDataObject car{random, [this](TLiveDataMessage &m) { sent.push_back(m); }};
};

// The car as read right after one tick. ms is the time since the first tick at which the cycles
// ran, not the later time the clock has already moved on to.
struct Sample {
    int ms;
    int scan;
    int flags;
    int messnum;
    TDemoScanStates state;
};

// Each tick gives one sample, so the index times 100 is the time in ms, and 600 ticks make one
// simulated minute. Call it after prepare().
std::vector<Sample> runSingleCar(CarRig &rig, int ticks)
{
    std::vector<Sample> samples;
    for (int t = 0; t < ticks; ++t) {
        const int ms = t * 100;
        rig.tick();
        samples.push_back({ms, rig.car.Scan(), rig.car.Flags(), rig.car.Messnum(), rig.car.ScanState()});
    }
    return samples;
}

TEST(DemoCarPreparation, FloorsValidFloorsAndMessagesComeFromTheDesign)
{
    // B, L, 1-10: B is slot 1, L slot 2, floor 5 slot 7; 12 is not a floor of
    // the car, and "11" must not admit 1.
    CarRig rig(demoSettings("B, L, 1 - 10", "L, 5, 12, 10", "11, 3-4"));
    rig.prepare();
    // Each entry is three characters and a line feed, so 12 characters cover the dummy entry of
    // slot 0 and the first two floors.
    EXPECT_EQ(rig.car.PanelFloors().left(12), QString("@!#\n  B\n  L\n"));
    EXPECT_EQ(rig.car.ValidFloors(), (std::vector<int>{2, 7, 12}));
    EXPECT_FALSE(rig.car.JustRun());
    // The list comes out in ascending order with the range expanded, although the design names 11
    // before 3-4.
    EXPECT_EQ(rig.car.ValidMessages(), (std::vector<int>{3, 4, 11}));
    EXPECT_EQ(rig.car.LowestSlot(), 1);
    EXPECT_EQ(rig.car.HighestSlot(), 12);
    EXPECT_EQ(rig.car.Scan(), 1);
    EXPECT_EQ(rig.car.FloorText(), QString("  B"));
    EXPECT_EQ(rig.car.ScanState(), demoRun);
    EXPECT_EQ(rig.car.PriorityState(), PriorityOffState);
    EXPECT_EQ(rig.car.Flags(), 0);
    // -193 is every bit except 0xC0, so the mask removes the two arrival bits 0x80 and 0x40 and
    // lets the others through.
    EXPECT_EQ(rig.car.ArrivalMask(), -193);

    // Zero-start floors have no dummy entry: slot 0 is the first floor.
    TDemoPanelSettings zero = demoSettings("B, L, 1 - 10", "B");
    zero.FloorNames.SetZeroStart(true);
    CarRig rig0(zero);
    rig0.prepare();
    EXPECT_EQ(rig0.car.PanelFloors().left(8), QString("  B\n  L\n"));
    EXPECT_EQ(rig0.car.ValidFloors(), (std::vector<int>{0}));
    EXPECT_EQ(rig0.car.LowestSlot(), 0);
    EXPECT_EQ(rig0.car.HighestSlot(), 11);
    EXPECT_EQ(rig0.car.FloorText(), QString("  B"));
}

TEST(DemoCarFloorCycle, StopsOnlyAtValidFloorsMoreThanMinFloorRunApart)
{
    // Valid floors 1, 5 and 9 lie four slots apart, just over the minimum run of 3, so each
    // neighbour is still a permitted next stop.
    TDemoPanelSettings s = demoSettings("1 - 12", "1, 5, 9");
    s.MinFloorRun = 3;
    CarRig rig(s);
    rig.prepare();
    const auto samples = runSingleCar(rig, 20 * 60 * 10); // 20 minutes

    std::vector<int> stops;
    int openedAt = -1;
    // Every check compares two neighbouring samples, so the loop starts at 1 and sample 0 serves
    // only as a predecessor.
    for (size_t i = 1; i < samples.size(); ++i) {
        const Sample &prev = samples[i - 1];
        const Sample &cur = samples[i];
        EXPECT_LE(std::abs(cur.scan - prev.scan), 1) << "at " << cur.ms << " ms";
        EXPECT_TRUE(cur.scan >= 1 && cur.scan <= 12);
        const bool wasOpen = prev.flags & cfDoorOpen;
        const bool isOpen = cur.flags & cfDoorOpen;
        if (isOpen) {
            EXPECT_EQ(cur.scan, prev.scan) << "moved with the door open at " << cur.ms << " ms";
        }
        // Travel bits follow the movement, except at the end floors, which
        // always point back into the shaft.
        if (cur.scan > prev.scan && cur.scan < 12) {
            EXPECT_TRUE(cur.flags & cfTravelUp);
        }
        if (cur.scan < prev.scan && cur.scan > 1) {
            EXPECT_TRUE(cur.flags & cfTravelDown);
        }
        // A stop is counted when the door goes from closed to open, so a door that stays open over
        // many samples gives one stop.
        if (!wasOpen && isOpen) {
            stops.push_back(cur.scan);
            openedAt = cur.ms;
        }
        // openedAt is -1 until an opening has been seen, which keeps a door already open in sample
        // 0 from being timed.
        if (wasOpen && !isOpen && openedAt >= 0) {
            // The door stays open for FloorStopTime, give or take one 55 ms
            // unit and one 100 ms poll.
            const int open = cur.ms - openedAt;
            EXPECT_GE(open, s.FloorStopTime - 55);
            EXPECT_LE(open, s.FloorStopTime + 155);
        }
    }
    // Requiring 20 stops first makes sure that the spacing check below has enough runs to judge.
    ASSERT_GE(stops.size(), 20u);
    std::set<int> visited(stops.begin(), stops.end());
    EXPECT_EQ(visited, (std::set<int>{1, 5, 9}));
    // Starting from slot 1 also covers the first run: a first stop at slot 1 would be a distance
    // of 0 and fail.
    int previousStop = 1; // the car starts at the lowest floor
    for (int stop : stops) {
        EXPECT_GT(std::abs(stop - previousStop), 3) << "a run from " << previousStop << " to " << stop;
        previousStop = stop;
    }
}

TEST(DemoCarFloorCycle, WithoutValidFloorsRunsEndToEndWithoutStopping)
{
    TDemoPanelSettings s = demoSettings("B, L, 1 - 4"); // slots 1..6
    s.FloorRunTime = 500;
    CarRig rig(s);
    rig.prepare();
    EXPECT_TRUE(rig.car.JustRun());
    const auto samples = runSingleCar(rig, 3 * 60 * 10);

    int ends = 0;
    int lastEnd = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const Sample &cur = samples[i];
        EXPECT_FALSE(cur.flags & cfDoorOpen);
        EXPECT_EQ(cur.state, demoRun) << "at " << cur.ms << " ms";
        // 0xCC selects the travel bits 0x08 and 0x04 and the arrival bits 0x80 and 0x40. A car
        // that just runs shows both bits of its direction, 0x88 going up and 0x44 going down. The
        // end slots are left out because the bits there already point the other way.
        if (cur.scan > samples[i - 1].scan && cur.scan < 6) {
            EXPECT_EQ(cur.flags & 0xCC, 0x88);
        }
        if (cur.scan < samples[i - 1].scan && cur.scan > 1) {
            EXPECT_EQ(cur.flags & 0xCC, 0x44);
        }
        // Comparing with lastEnd counts an end once, however many samples the car spends there.
        if ((cur.scan == 1 || cur.scan == 6) && cur.scan != lastEnd) {
            // Ends alternate: it always reaches the other end before turning.
            if (lastEnd) {
                EXPECT_EQ(cur.scan, lastEnd == 1 ? 6 : 1);
            }
            lastEnd = cur.scan;
            ++ends;
        }
    }
    EXPECT_GE(ends, 10);
}

// One priority setup and the numbers it may show. With expectSome, every number in allowed must
// turn up; without it, only 0, meaning no message, may be seen. name becomes part of the test's
// name, so it must be unique and free of spaces.
struct PriorityCase {
    const char *name;
    int offTime;
    const char *validMessages;
    std::set<int> allowed;
    bool expectSome;
};

class DemoCarPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(DemoCarPriority, ShowsOnlyValidNumbersAndNeverWhenSwitchedOff)
{
    const PriorityCase &c = GetParam();
    // The valid floors are left empty, so the third argument alone decides which numbers may
    // appear.
    TDemoPanelSettings s = demoSettings("1 - 8", "", c.validMessages);
    s.PriorityOffTime = c.offTime;
    s.PriorityOnTime = 2000;
    CarRig rig(s, 3);
    rig.prepare();
    const auto samples = runSingleCar(rig, 45 * 60 * 10); // 45 minutes
    std::set<int> seen;
    int onSince = -1;
    for (const Sample &smp : samples) {
        seen.insert(smp.messnum);
        // onSince holds the time a message came on, or -1 while none shows. A message still on
        // when the run ends is therefore not timed.
        if (smp.messnum != 0 && onSince < 0) onSince = smp.ms;
        if (smp.messnum == 0 && onSince >= 0) {
            // The margin of 160 covers one 55 ms unit plus one 100 ms poll, 155 ms in all.
            EXPECT_NEAR(smp.ms - onSince, 2000, 160);
            onSince = -1;
        }
    }
    // 0 is accepted in every case because it is what the car reports between messages.
    for (int n : seen) {
        EXPECT_TRUE(n == 0 || c.allowed.count(n)) << c.name << ": number " << n;
    }
    if (c.expectSome) {
        for (int n : c.allowed) {
            EXPECT_TRUE(seen.count(n)) << c.name << ": never showed " << n;
        }
    } else {
        EXPECT_EQ(seen, (std::set<int>{0})) << c.name;
    }
}

// The first case has valid numbers but priority switched off, the last has priority on but no
// valid numbers. Each therefore tests one reason for silence on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoCarPriority,
    ::testing::Values(PriorityCase{"Never", TDemoPanelSettings::NeverPriority, "1-5", {}, false},
                      PriorityCase{"EveryMinute", 60000, "3, 11", {3, 11}, true},
                      PriorityCase{"NoValidNumbers", 60000, "", {}, false}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

TEST(DemoCarPriority, FirstMessageComesAfterTwoOffPeriods)
{
    TDemoPanelSettings s = demoSettings("1 - 8", "", "9");
    s.PriorityOffTime = 6000;
    s.PriorityOnTime = 3000;
    CarRig rig(s);
    rig.prepare();
    // 200 ticks are 20 seconds, enough to pass the expected start at 2 * 6000 ms. If no message
    // came, firstOn would stay -1 and fail the check.
    const auto samples = runSingleCar(rig, 200);
    int firstOn = -1;
    for (const Sample &smp : samples)
        if (smp.messnum == 9) {
            firstOn = smp.ms;
            break;
        }
    EXPECT_NEAR(firstOn, 12000, 160);
}

// ---- The scripted sequence ------------------------------------------------

struct StepExpect {
    // index is the entry's position in the sequence, counted from 0, and scan is the slot. flags
    // is compared as a whole word: 0x4000 is the bit that flashes, 0x08 and 0x04 are travel up and
    // down, 0x80 and 0x40 arrival up and down.
    int index;
    int scan;
    const char *floor;
    int flags;
    int messnum;
};

TEST(DemoCarSequence, EveryCodeLetterWalkingUpAndBack)
{
    // Floors B, L, 1-10: floor n is slot n + 2.
    TDemoPanelSettings s = demoSettings("B, L, 1 - 10", "1, 2, D5, P7, 3, I12, U4, A5, C3, 2");
    CarRig rig(s);
    // Car number 3 makes the I12 entry show up in set 3, so a toggle in set 0 would be noticed.
    rig.prepare(0, 3);

    const StepExpect steps[] = {
        {0, 3, "  1", 0x4008, 0},
        {1, 4, "  2", 0x4008, 0},
        {2, 4, "  2", 0x4008, 0}, // D: destination message, car kept
        {3, 4, "  2", 0x4008, 7}, // P: priority 7, car kept
        {4, 5, "  3", 0x4008, 7},
        {6, 6, "  4", 0x4080, 7}, // I toggles 12 and steps on to U: arrival up
        {7, 7, "  5", 0x4040, 7}, // A on the way down: arrival down
        {8, 5, "  3", 0x4004, 7}, // C: clears destinations, then moves
        {9, 4, "  2", 0x4004, 7},
        {9, 4, "  2", 0x4008, 7}, // the end entry again, turning
        {8, 5, "  3", 0x4008, 7},
        {7, 7, "  5", 0x4080, 7},
        {6, 6, "  4", 0x4080, 7},
        {4, 5, "  3", 0x4004, 7}, // I again (12 off), then down to 3
        {3, 5, "  3", 0x4004, 7},
        {2, 5, "  3", 0x4004, 7},
        {1, 4, "  2", 0x4004, 7},
        {0, 3, "  1", 0x4004, 7},
        {0, 3, "  1", 0x4008, 7}, // turning at the first entry
        {1, 4, "  2", 0x4008, 7},
    };
    int i = 0;
    for (const StepExpect &e : steps) {
        rig.car.StepSequence();
        SCOPED_TRACE(testing::Message() << "step " << i++);
        EXPECT_EQ(rig.car.Index(), e.index);
        EXPECT_EQ(rig.car.Scan(), e.scan);
        EXPECT_EQ(rig.car.FloorText(), QString(e.floor));
        EXPECT_EQ(rig.car.Flags(), e.flags);
        EXPECT_EQ(rig.car.Messnum(), e.messnum);
        // i was already raised in the trace line, so 6 means the sixth row has just been checked.
        // That step passed I12 at index 5 without resting there and went on to index 6.
        if (i == 6) {
            EXPECT_TRUE(rig.sets.Contains(3, 12));
        }
        // Row 14 is the step from index 6 back to index 4, which passes I12 a second time and
        // takes 12 out of the set again.
        if (i == 14) {
            EXPECT_FALSE(rig.sets.Contains(3, 12));
        }
    }

    // Messages: D (destination by text), I (secondary), C, C again on the
    // way back, I again, D again on the way down.
    std::vector<std::tuple<int, QByteArray, int, int>> got; // command, floor, slot, source
    for (const auto &m : rig.sent) {
        ASSERT_EQ(m.Msg, wmDestination);
        const auto r = m.As<TDestination_record>();
        // The length of 3 is given explicitly, so a floor field of three zero bytes is kept and
        // compared rather than cut to an empty text.
        got.emplace_back(r.Command, QByteArray(r.Floor, 3), r.Slot, r.Source);
    }
    using T = std::tuple<int, QByteArray, int, int>;
    // Source 1 names the floor by text and leaves the slot 0; source 3 carries the input number in
    // the slot and no text. Both passes over I12 send command 1, although the second one switches
    // the input off.
    const std::vector<T> want = {T{1, "  5", 0, 1}, T{1, QByteArray(3, '\0'), 12, 3}, T{2, "  3", 0, 1},
                                 T{2, "  3", 0, 1}, T{1, QByteArray(3, '\0'), 12, 3}, T{1, "  5", 0, 1}};
    EXPECT_EQ(got, want);
}

TEST(DemoCarSequence, TopOfLoopRestartsAndHallNumbersGoToTheGroupSlot)
{
    TDemoPanelSettings s = demoSettings("1 - 9", "DCAR101,H5,2,T3"); // logical car 9
    CarRig rig(s);
    rig.prepare(9, 11); // car slot 11 belongs to the second group, hall slot 17
    std::vector<int> indexes, scans;
    for (int i = 0; i < 7; ++i) {
        rig.car.StepSequence();
        indexes.push_back(rig.car.Index());
        scans.push_back(rig.car.Scan());
        EXPECT_EQ(rig.car.TestState(), demoUpFloors);
    }
    // Index 1 is missing because H5 is handled on the way to the next floor. After T3 at index 3
    // the walk jumps to index 0 instead of turning back.
    EXPECT_EQ(indexes, (std::vector<int>{0, 2, 3, 0, 2, 3, 0}));
    EXPECT_EQ(scans, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_FALSE(rig.sets.Contains(17, 5)); // toggled twice
    EXPECT_FALSE(rig.sets.Contains(11, 5));
    // Both messages come from H5, passed in steps 2 and 5; the first entry sends none.
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0].As<TDestination_record>().Slot, 5);
}

// After a T entry the sequence starts over; the jump back to the first
// entry is judged against the T entry's byte, so it shows as going down.
TEST(DemoCarSequence, RestartAfterTopOfLoopGoesDown)
{
    for (bool ascii : {true, false}) {
        SCOPED_TRACE(ascii ? "ASCII floors" : "scan floors");
        TDemoPanelSettings s = demoSettings("1 - 9", "1,H5,2,T3");
        s.UseAscii = ascii;
        CarRig rig(s);
        rig.prepare();
        std::vector<int> scans, flags;
        for (int i = 0; i < 7; ++i) {
            rig.car.StepSequence();
            scans.push_back(rig.car.Scan());
            flags.push_back(rig.car.Flags());
        }
        EXPECT_EQ(scans, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
        // The fourth and seventh steps are the jumps from slot 3 back to slot 1, which is where
        // 0x4004 appears.
        EXPECT_EQ(flags, (std::vector<int>{0x4008, 0x4008, 0x4008, 0x4004, 0x4008, 0x4008, 0x4004}));
    }
}

TEST(DemoCarSequence, DirectionIsTheSameWithAndWithoutAsciiFloors)
{
    const std::pair<const char *, int> cases[] = {{"1,2,3,5,4,2,6", 0x4008}, {"7,6,5,1,2,9", 0x4004},
                                                  {"9,8,9,1,4", 0x4004}};
    for (auto [seq, firstFlags] : cases) {
        std::vector<int> flags[2];
        for (int ascii = 0; ascii < 2; ++ascii) {
            TDemoPanelSettings s = demoSettings("1 - 9", seq);
            s.UseAscii = ascii;
            CarRig rig(s);
            rig.prepare();
            // A walk there and back takes two steps per entry, so 30 steps cover even the
            // seven-entry sequence twice.
            for (int i = 0; i < 30; ++i) {
                rig.car.StepSequence();
                flags[ascii].push_back(rig.car.Flags());
            }
        }
        // The first flag word follows from the first two floors: 1 then 2 gives up, 7 then 6 and 9
        // then 8 give down.
        EXPECT_EQ(flags[0], flags[1]) << seq;
        // The arrows show where the car goes next, from the first floor on.
        EXPECT_EQ(flags[1][0], firstFlags) << seq;
    }
}

TEST(DemoCarSequence, OnlyNonFloorEntriesDoNotHang)
{
    CarRig rig(demoSettings("1 - 9", "I1, I2, H3"));
    rig.prepare();
    rig.car.StepSequence();
    EXPECT_FALSE(rig.sent.empty());
}

TEST(DemoCarSequence, TimerFlashesBetweenSteps)
{
    CarRig rig(demoSettings("1 - 9", "2,3,4"));
    rig.prepare();
    std::vector<std::pair<int, int>> changes; // ms, flags
    // -1 differs from the first flag word, so the state at 0 ms is recorded as the first change.
    int lastFlags = -1;
    for (int t = 0; t < 60; ++t) {
        rig.car.SequenceTimer();
        if (rig.car.Flags() != lastFlags) {
            lastFlags = rig.car.Flags();
            changes.emplace_back(t * 100, lastFlags);
        }
        rig.clock.advance(100);
    }
    ASSERT_GE(changes.size(), 5u);
    EXPECT_EQ(changes[0], std::make_pair(0, 0x4008));
    EXPECT_EQ(changes[1].second, 0x0008); // flash bit off, same floor
    EXPECT_EQ(changes[2].second, 0x4008);
    // 700 ms in 55 ms units, polled every 100 ms.
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i].first - changes[i - 1].first, 650);
        EXPECT_LE(changes[i].first - changes[i - 1].first, 800);
    }
}

// ---- Keys on one car ------------------------------------------------------------

TEST(DemoCarKeys, DoorFloorArrivalAndFireKeys)
{
    CarRig rig(demoSettings("B, L, 1 - 10", "5"));
    rig.prepare();
    TDemoDataObject &car = rig.car;

    ASSERT_TRUE(car.KeyDown({Qt::Key_Up}));
    EXPECT_EQ(car.Scan(), 2);
    EXPECT_EQ(car.FloorText(), QString("  L"));
    EXPECT_EQ(car.Flags(), cfDoorOpen | cfTravelUp); // arrival bits masked off
    car.KeyDown({Qt::Key_Down});
    EXPECT_EQ(car.Scan(), 1);
    // 0x88 includes arrival up although ArrivalMask() is still -193, unlike at slot 2 just before:
    // the end floor shows it regardless of the mask.
    EXPECT_EQ(car.Flags() & 0xCC, 0x88); // at the lowest floor it points up
    car.KeyDown({Qt::Key_Down});
    EXPECT_EQ(car.Scan(), 1);            // not below the lowest floor

    car.KeyDown({Qt::Key_C});
    EXPECT_FALSE(car.Flags() & cfDoorOpen);
    car.KeyDown({Qt::Key_O});
    EXPECT_TRUE(car.Flags() & cfDoorOpen);

    car.KeyDown({Qt::Key_A}); // arrival on: travel up also lights arrival up
    EXPECT_EQ(car.ArrivalMask(), -1);
    EXPECT_EQ(car.Flags() & 0xCC, 0x88);
    // This moves the car to slot 2, off the end floor where arrival up shows even when masked. The
    // 0x08 after the next A key thus reflects the mask alone.
    car.KeyDown({Qt::Key_Up});
    EXPECT_EQ(car.Flags() & 0xCC, 0x88);
    car.KeyDown({Qt::Key_A});
    EXPECT_EQ(car.ArrivalMask(), -193);
    EXPECT_EQ(car.Flags() & 0xCC, 0x08);

    for (auto [key, bit] : {std::pair{Qt::Key_L, cfFireAlternate}, std::pair{Qt::Key_M, cfFireMain},
                            std::pair{Qt::Key_T, cfMessageFlash}}) {
        // Read anew for each key, because the bits switched on by the earlier keys stay on.
        const int before = car.Flags();
        car.KeyDown({key});
        EXPECT_EQ(car.Flags(), before ^ bit);
        // Flags2 is the high byte of the flag word; 0x4008, for example, gives 0x40.
        EXPECT_EQ(car.CarPacket().DAscii.Flags2, (car.Flags() >> 8) & 0xFF);
    }
    EXPECT_FALSE(car.KeyDown({Qt::Key_Q}));
}

TEST(DemoCarKeys, PriorityKeysKeepTheRangeAndSwitchSecondaryInputs)
{
    CarRig rig(demoSettings("1 - 9"));
    rig.prepare(0, 2);
    TDemoDataObject &car = rig.car;

    car.KeyDown({Qt::Key_PageDown});
    EXPECT_EQ(car.Messnum(), 0);
    // 70 presses go past the upper limit, so the number has to stop at 63 and not wrap round.
    for (int i = 0; i < 70; ++i) car.KeyDown({Qt::Key_PageUp});
    EXPECT_EQ(car.Messnum(), 63);
    car.KeyDown({Qt::Key_Space});
    EXPECT_EQ(car.Messnum(), 0);
    EXPECT_TRUE(rig.sent.empty());

    car.KeyDown({Qt::Key_PageUp, Qt::ControlModifier}); // 1: toggle
    car.KeyDown({Qt::Key_PageUp, Qt::ControlModifier}); // 2: toggle
    EXPECT_TRUE(rig.sets.Contains(2, 1));
    EXPECT_TRUE(rig.sets.Contains(2, 2));
    car.KeyDown({Qt::Key_PageUp, Qt::ShiftModifier}); // 3: clear, then toggle
    EXPECT_EQ(rig.sets.Set(2).Members(), (std::vector<int>{3}));
    // The number drops from 3 to 2, and input 2 is switched in hall slot 8 while the car's own set
    // 2 keeps its 3.
    car.KeyDown({Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier}); // 2 in the hall slot
    EXPECT_EQ(rig.sets.Set(8).Members(), (std::vector<int>{2}));
    EXPECT_EQ(rig.sets.Set(2).Members(), (std::vector<int>{3}));

    // One message for each of the four presses with a modifier; the clearing done by Shift adds
    // none of its own.
    ASSERT_EQ(rig.sent.size(), 4u);
    const auto r = rig.sent.back().As<TDestination_record>();
    EXPECT_EQ(r.Command, 1);
    EXPECT_EQ(r.Slot, 2);
    EXPECT_EQ(r.Source, 3);
}

TEST(DemoCarKeys, DestinationKeys)
{
    CarRig rig(demoSettings("B, L, 1 - 10"));
    rig.prepare();
    TDemoDataObject &car = rig.car;
    car.KeyDown({Qt::Key_Up}); // slot 2, "L"
    car.KeyDown({Qt::Key_D});
    car.KeyDown({Qt::Key_D});
    car.KeyDown({Qt::Key_F});
    car.KeyDown({Qt::Key_F});
    EXPECT_TRUE(car.DestStatus(2));
    car.KeyDown({Qt::Key_E});
    EXPECT_FALSE(car.DestStatus(2));

    using T = std::tuple<int, QByteArray, int, int>;
    std::vector<T> got;
    for (const auto &m : rig.sent) {
        const auto r = m.As<TDestination_record>();
        got.emplace_back(r.Command, QByteArray(r.Floor, 3), r.Slot, r.Source);
    }
    // D alternates between commands 1 and 0, while F sends 3 first and then 1. E sends command 4
    // with a blank floor text but still the slot. Source 2 fills in both text and slot, unlike the
    // D entries of a sequence.
    EXPECT_EQ(got, (std::vector<T>{T{1, "  L", 2, 2}, T{0, "  L", 2, 2}, T{3, "  L", 2, 2}, T{1, "  L", 2, 2},
                                   T{4, "   ", 2, 2}}));
}

TEST(DemoCarState, StateTextAndPacket)
{
    CarRig rig(demoSettings("B, L, =1, 1 - 10"));
    rig.prepare(0, 5);
    rig.car.KeyDown({Qt::Key_Up});
    rig.car.KeyDown({Qt::Key_Up}); // slot 3, stored "=1", shown "-1"
    rig.car.KeyDown({Qt::Key_PageUp});
    EXPECT_EQ(rig.car.StateText(), QString("Floor:  -1 (3) Priority: 1 Dir: UP    Door:  Open"));
    const TWMLPacket p = rig.car.CarPacket();
    EXPECT_EQ(p.Msg, wmCarPacket);
    EXPECT_EQ(p.Data.Scan, 3);
    EXPECT_EQ(p.Data.MessNum, 1);
    EXPECT_EQ(p.Data.Flags, cfDoorOpen | cfTravelUp);
    EXPECT_EQ(p.Data.CarNumber, 5);
    const char chars[] = {char(p.DAscii.MSChar), char(p.DAscii.MDChar), char(p.DAscii.LSChar)};
    // The packet carries the stored text, padded on the left to three characters; only StateText()
    // turns the equals sign into a minus.
    EXPECT_EQ(QByteArray(chars, 3), QByteArray(" =1"));
    rig.car.KeyDown({Qt::Key_C});
    rig.car.KeyDown({Qt::Key_Down});
    // Moving by key can open the door, as the Up key did at the start, so it is closed again
    // before the text is compared.
    rig.car.KeyDown({Qt::Key_C});
    EXPECT_EQ(rig.car.StateText(), QString("Floor:   L (2) Priority: 1 Dir: DOWN  Door:  Close"));
}

} // namespace
} // namespace zp
