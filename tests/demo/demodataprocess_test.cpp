// The process: timer calls, what it broadcasts and when, keys, the active car
// and the status text. Messages are observed through the process's hook.
#include "demo/demodataprocess.h"
#include "demotestsupport.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using test::demoSettings;
using test::TClockScope;

// Each test gets a fresh process with no settings yet, so a test calls SetDisplaySettings before
// it expects cars or messages. The hook appends messages to sent in sending order, and nothing
// empties that list but the test itself, so a test clears it just before the action whose messages
// it counts.
class DemoProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        process.SetSentHook([this](const TLiveDataMessage &m) { sent.push_back(m); });
    }
    // The clock moves after the call, so the first call runs at the start time. After tick(n) the
    // clock stands n * 100 ms further on, and the last call was made 100 ms before that.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            process.OnTimer();
            clock.advance(100);
        }
    }
    // Copies the matching messages in sending order and leaves sent as it is, so it can be called
    // repeatedly on the same run.
    std::vector<TLiveDataMessage> take(std::uint32_t msg)
    {
        std::vector<TLiveDataMessage> out;
        for (const auto &m : sent)
            if (m.Msg == msg) out.push_back(m);
        return out;
    }
    static TDemoPanelSettings multiCar(const QString &validFloors = QString())
    {
        TDemoPanelSettings s = demoSettings("1 - 12", validFloors);
        s.MultiCar = true;
        return s;
    }

    // Members are built in this order and destroyed in reverse, so the process begins and ends its
    // life while the clock scope is in place.
    TClockScope clock;
    TDemoDataProcess process;
    std::vector<TLiveDataMessage> sent;
};

TEST_F(DemoProcess, WithoutAPanelNothingHappens)
{
    tick(5);
    process.SendCurrentPosition();
    EXPECT_TRUE(sent.empty());
    // With no car to describe, the status text stops after its heading.
    EXPECT_EQ(process.CurrentState(), QString("All Cars:  "));
}

TEST_F(DemoProcess, FirstCallSendsEverythingThenOnlyChanges)
{
    TDemoPanelSettings s = demoSettings("1 - 12"); // no valid floors: runs end to end
    s.FloorRunTime = 1000;
    process.SetDisplaySettings(s);
    // Both offsets are in milliseconds: one day and two hours. The date and the 11:30 expected
    // below already include them.
    process.SetDateOffset(24 * 3600 * 1000LL);
    process.SetTimeOffset(2 * 3600 * 1000LL);
    tick();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Msg, wmCarPacket);
    const auto td = sent[1].As<TimeDate_record>();
    EXPECT_EQ(sent[1].Msg, wmTimeDate);
    EXPECT_EQ(std::tuple(td.Hour, td.Minutes, td.Month(), td.Day, td.Year, td.TimeOption()),
              std::tuple(11, 30, 3, 3, 2026u, 0));
    const auto t = sent[2].As<Temperature_record>();
    EXPECT_EQ(std::tuple(sent[2].Msg, t.Temperature, t.Format), std::tuple(wmTemperature, 70, 1));

    // 30 s: a car packet for each floor change and nothing else.
    sent.clear();
    tick(300);
    const auto packets = take(wmCarPacket);
    // Equal sizes mean that sent holds car packets and no other kind, so an unwanted time or
    // temperature message would show up here.
    EXPECT_EQ(packets.size(), sent.size());
    // At 1000 ms a floor, 30 s has room for about 30 changes. The lower bound keeps the check
    // independent of the exact timing.
    EXPECT_GE(packets.size(), 25u);
    for (size_t i = 1; i < packets.size(); ++i) {
        const auto a = packets[i - 1].As<TWMLPacket>(), b = packets[i].As<TWMLPacket>();
        EXPECT_TRUE(a.Data.Scan != b.Data.Scan || a.Data.Flags != b.Data.Flags) << "repeated packet " << i;
    }
    // The minute changes once in the next 31 s.
    sent.clear();
    // The first call was at 0 s and the 300 after it reached 30.0 s. These 310 calls run from 30.1
    // s to 61.0 s, which takes in one change of minute.
    tick(310);
    ASSERT_EQ(take(wmTimeDate).size(), 1u);
    EXPECT_EQ(take(wmTimeDate)[0].As<TimeDate_record>().Minutes, 31);

    // A full send repeats everything unchanged.
    sent.clear();
    // This send does not depend on changes: the car, the time and the temperature each go out once
    // more.
    process.SendCurrentPosition();
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(DemoProcess, SameSeedSameMessages)
{
    auto run = [](std::uint32_t seed) {
        // A clock and a process for each run, so that the runs share no state and the seed is the
        // one thing that differs. The time messages are logged too, so the runs must also see the
        // same times.
        TClockScope c;
        TDemoDataProcess p;
        QByteArray log;
        p.SetSentHook([&log](const TLiveDataMessage &m) {
            // Logs the raw bytes of the TMessage base. What TLiveDataMessage adds to that base
            // stays out of the comparison.
            log.append(reinterpret_cast<const char *>(static_cast<const TMessage *>(&m)), sizeof(TMessage));
        });
        TDemoPanelSettings s = demoSettings("B, L, 1 - 20", "B, 3, 7, 12, 20", "1-9");
        s.PriorityOffTime = 20000;
        p.SetRandomSeed(seed);
        p.SetDisplaySettings(s);
        // 6000 calls of 100 ms simulate ten minutes.
        for (int i = 0; i < 6000; ++i) {
            p.OnTimer();
            c.advance(100);
        }
        return log;
    };
    const QByteArray a = run(11);
    EXPECT_EQ(a, run(11));
    // Without this check the test would also pass if the seed had no effect at all.
    EXPECT_NE(a, run(12));
}

TEST_F(DemoProcess, HandledKeyStopsTheRunUntilGOrZero)
{
    TDemoPanelSettings s = demoSettings("1 - 12");
    s.FloorRunTime = 500;
    const TDemoKey restartKeys[] = {{Qt::Key_G}, {Qt::Key_0}, {Qt::Key_Up, Qt::AltModifier}};
    for (const TDemoKey &restart : restartKeys) {
        SCOPED_TRACE(demoKeyName(restart).toStdString());
        // Setting the panel again puts the temperature back to 70. Without it, End would give 69
        // in the first round and 68 in the second, and the check below would fail.
        process.SetDisplaySettings(s);
        process.SetRunDemo(true);
        tick(20);
        ASSERT_TRUE(process.KeyDown({Qt::Key_End}));
        EXPECT_FALSE(process.RunDemo());
        EXPECT_EQ(process.Temperature(), 69);
        EXPECT_FALSE(process.KeyDown({Qt::Key_Q})); // unused keys change nothing
        EXPECT_FALSE(process.RunDemo());
        const int scan = process.Car(0)->Scan();
        sent.clear();
        // 10 s is twenty times the floor time of 500 ms, so a car that was still running would
        // have moved and sent packets.
        tick(100);
        EXPECT_EQ(process.Car(0)->Scan(), scan);
        EXPECT_TRUE(sent.empty());
        ASSERT_TRUE(process.KeyDown(restart));
        EXPECT_TRUE(process.RunDemo());
        // 1 s is two floor times, enough for the car to leave the floor it was stopped at.
        tick(10);
        EXPECT_NE(process.Car(0)->Scan(), scan);
    }
    EXPECT_FALSE(process.KeyDown({Qt::Key_Q}));
    EXPECT_TRUE(process.RunDemo());
}

TEST_F(DemoProcess, KeysActOnTheActiveCarOrOnAll)
{
    process.SetDisplaySettings(multiCar());
    // Slots 8 and 17 have no car, so the 24 cars form three groups of eight. Logical car n,
    // counted from 0, sits in slot n + n / 8: car 8 in slot 9, car 16 in slot 18, car 23 in slot
    // 25.
    const std::vector<int> carSlots = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16,
                                      18, 19, 20, 21, 22, 23, 24, 25};
    for (int slot = 0; slot < TDemoDataProcess::CarSlots; ++slot) {
        const bool hasCar = std::find(carSlots.begin(), carSlots.end(), slot) != carSlots.end();
        ASSERT_EQ(process.Car(slot) != nullptr, hasCar) << slot;
        if (hasCar) {
            EXPECT_EQ(process.Car(slot)->CarNum(), slot);
        }
    }

    process.KeyDown({Qt::Key_1});
    sent.clear();
    process.KeyDown({Qt::Key_PageUp});
    // Key 1 made slot 0 the active car, so Page Up raises the message number there and leaves the
    // others at 0.
    for (int slot : carSlots) EXPECT_EQ(process.Car(slot)->Messnum(), slot == 0 ? 1 : 0) << slot;
    // The full send after the key carries every car.
    const auto packets = take(wmCarPacket);
    ASSERT_EQ(packets.size(), carSlots.size());
    EXPECT_EQ(packets[0].As<TWMLPacket>().Data.MessNum, 1);
    EXPECT_EQ(packets[1].As<TWMLPacket>().Data.MessNum, 0);

    process.KeyDown({Qt::Key_0});
    process.KeyDown({Qt::Key_PageUp});
    // Key 0 selects all cars again, and Page Up adds one to each car's own number: slot 0 goes
    // from 1 to 2, the others from 0 to 1.
    for (int slot : carSlots) EXPECT_EQ(process.Car(slot)->Messnum(), slot == 0 ? 2 : 1) << slot;

    // Key, expected slot and start of the status text. Shift adds 8 to the digit and Ctrl adds 16,
    // giving a car number from 1 to 24. The text shows that number, not the slot: Ctrl+1 is car
    // 17, logical car 16, slot 18. Slot -1 stands for all cars.
    const std::tuple<TDemoKey, int, const char *> selections[] = {
        {{Qt::Key_3}, 2, "Car # 3  "},
        {{Qt::Key_2, Qt::ShiftModifier}, 10, "Car # 10  "},
        {{Qt::Key_At, Qt::ShiftModifier}, 10, "Car # 10  "}, // Shift+2 as a US keyboard reports it
        {{Qt::Key_8, Qt::ShiftModifier}, 16, "Car # 16  "},
        {{Qt::Key_1, Qt::ControlModifier}, 18, "Car # 17  "},
        {{Qt::Key_8, Qt::ControlModifier}, 25, "Car # 24  "},
        {{Qt::Key_0}, -1, "All Cars:  "},
    };
    for (const auto &[key, slot, head] : selections) {
        process.KeyDown(key);
        EXPECT_EQ(process.ActiveCar(), slot);
        EXPECT_TRUE(process.CurrentState().startsWith(head)) << process.CurrentState().toStdString();
    }
}

TEST_F(DemoProcess, TimeOptionIsSentOnceForEachKey)
{
    process.SetDisplaySettings(demoSettings("1 - 12"));
    tick();
    auto options = [this] {
        std::vector<int> o;
        for (const auto &m : take(wmTimeDate)) o.push_back(m.As<TimeDate_record>().TimeOption());
        return o;
    };
    sent.clear();
    process.KeyDown({Qt::Key_Right});
    process.KeyDown({Qt::Key_Right});
    process.KeyDown({Qt::Key_Left});
    process.KeyDown({Qt::Key_Space});
    process.KeyDown({Qt::Key_Clear}); // the keypad 5 without Num Lock is Space
    process.KeyDown({Qt::Key_G});
    // The second Right and the second Space repeat an option and still send a message, so a key
    // press is not held back as unchanged data.
    EXPECT_EQ(options(), (std::vector<int>{2, 2, 3, 1, 1, 0}));
    EXPECT_EQ(process.TimeOption(), 0);
    sent.clear();
    tick(50); // the same minute: no time message at all
    EXPECT_TRUE(options().empty());
}

TEST_F(DemoProcess, TemperatureKeysKeepTheirLimits)
{
    process.SetDisplaySettings(demoSettings("1 - 12"));
    process.SetTemperature(126);
    // The first press reaches 127 and the other two must leave it there.
    for (int i = 0; i < 3; ++i) process.KeyDown({Qt::Key_Home});
    EXPECT_EQ(process.Temperature(), 127);
    process.KeyDown({Qt::Key_Up, Qt::ControlModifier}); // Ctrl+Up is Home
    EXPECT_EQ(process.Temperature(), 127);
    process.SetTemperature(-119);
    sent.clear();
    for (int i = 0; i < 3; ++i) process.KeyDown({Qt::Key_Down, Qt::ControlModifier}); // End
    EXPECT_EQ(process.Temperature(), -120);
    const auto temps = take(wmTemperature);
    // Three messages for one change: the first End goes from -119 to -120, and the next two send
    // the limit again.
    ASSERT_EQ(temps.size(), 3u);
    EXPECT_EQ(temps.back().As<Temperature_record>().Temperature, -120);
    // A new panel resets the temperature.
    process.SetDisplaySettings(demoSettings("1 - 12"));
    EXPECT_EQ(process.Temperature(), 70);
}

TEST_F(DemoProcess, RealTimeTextKeys)
{
    TDemoPanelSettings s = demoSettings("1 - 12");
    // Entry i holds "line i + 1", so a received text tells which entries it was made from.
    for (int i = 0; i < 18; ++i) s.TrafficText[i] = QString("line %1").arg(i + 1);
    process.SetDisplaySettings(s);
    tick();
    struct Step {
        int key;
        int kind;
        QByteArray text;
    };
    const Step steps[] = {
        {Qt::Key_H, 18, "line 1\rline 2\rline 3\rline 4\r"},
        {Qt::Key_H, 18, ""},
        {Qt::Key_R, 19, "line 1\rline 2\rline 3\rline 4\rline 5\rline 6\rline 7\rline 8\r"},
        {Qt::Key_N, 1, ""},
        {Qt::Key_N, 1, "line 9"},
        {Qt::Key_H, 18, ""},
    };
    for (const Step &st : steps) {
        sent.clear();
        process.KeyDown({st.key});
        const auto texts = take(wmDynamicText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].As<TDynamicText_record>().Kind, st.kind);
        EXPECT_EQ(texts[0].Data, st.text);
    }
    sent.clear();
    process.KeyDown({Qt::Key_O}); // an unchanged text is not sent again
    EXPECT_TRUE(take(wmDynamicText).empty());
}

TEST_F(DemoProcess, MultiCarCarsUseTheirOwnFloorsAndSequences)
{
    // The list starts with the floors of the first car. DCAR and a two-digit car number, counted
    // from 1, begin the list of another: 09 is logical car 8 with the floors X and Z.
    TDemoPanelSettings s = multiCar("1,2,3DCAR09X,Z");
    // Floor names are indexed by logical car, so 8 here belongs to the car in slot 9. X, Y and Z
    // become its scan positions 1, 2 and 3, which is why stepping from X to Z goes from 1 to 3.
    s.FloorNames.SetFloorStr(8, "X, Y, Z");
    process.SetDisplaySettings(s);
    tick();
    // Slot 9 is logical car 8: its own floors and sequence.
    EXPECT_EQ(process.Car(9)->FloorText(), QString("  X"));
    EXPECT_EQ(process.Car(9)->Scan(), 1);
    tick(15); // the next step, 1.4 s later
    EXPECT_EQ(process.Car(9)->FloorText(), QString("  Z"));
    EXPECT_EQ(process.Car(9)->Scan(), 3);
    EXPECT_EQ(process.Car(0)->FloorText(), QString("  2"));
    // The design lists demo floors: a car the list leaves out has no
    // sequence and stands still.
    EXPECT_TRUE(process.Car(1)->Sequence().empty());
    EXPECT_EQ(process.Car(1)->FloorText(), QString("  1"));
    EXPECT_EQ(process.Car(1)->Scan(), 1);

    // Packets carry the slot as the car number.
    std::set<int> carNumbers;
    // A set, because moving cars send several packets. It includes those of the first tick, so
    // cars that stand still are counted as well.
    for (const auto &m : take(wmCarPacket)) carNumbers.insert(m.As<TWMLPacket>().Data.CarNumber);
    EXPECT_EQ(carNumbers.size(), 24u);
    EXPECT_FALSE(carNumbers.count(8) || carNumbers.count(17) || carNumbers.count(26));
}

TEST_F(DemoProcess, ModifiedArrowKeysStandForOtherKeys)
{
    process.SetDisplaySettings(demoSettings("1 - 12", "5, 9"));
    TDemoDataObject &car = *process.Car(0);

    process.KeyDown({Qt::Key_Left, Qt::AltModifier}); // O
    EXPECT_TRUE(car.Flags() & cfDoorOpen);
    process.KeyDown({Qt::Key_Right, Qt::AltModifier}); // C
    EXPECT_FALSE(car.Flags() & cfDoorOpen);
    process.KeyDown({Qt::Key_Up, Qt::AltModifier}); // G
    EXPECT_TRUE(process.RunDemo());
    process.KeyDown({Qt::Key_Down, Qt::AltModifier}); // S
    EXPECT_FALSE(process.RunDemo());

    process.KeyDown({Qt::Key_Up, Qt::ShiftModifier}); // Shift+Page Up
    process.KeyDown({Qt::Key_Up, Qt::ShiftModifier});
    EXPECT_EQ(car.Messnum(), 2);
    // The secondary input follows the message number: the second press switches input 1 off as it
    // switches 2 on, and stepping back restores 1.
    EXPECT_EQ(process.SecondaryIOSets().Set(0).Members(), (std::vector<int>{2}));
    process.KeyDown({Qt::Key_Down, Qt::ShiftModifier}); // Shift+Page Down
    EXPECT_EQ(car.Messnum(), 1);
    EXPECT_EQ(process.SecondaryIOSets().Set(0).Members(), (std::vector<int>{1}));

    // Right steps the car through its sequence: in a single-car design the
    // stop floors.
    process.KeyDown({Qt::Key_Right});
    // The car goes from slot 1 straight to 5 and then 9, passing over the floors between the
    // stops.
    EXPECT_EQ(car.Scan(), 5);
    process.KeyDown({Qt::Key_Right});
    EXPECT_EQ(car.Scan(), 9);
    EXPECT_EQ(car.FloorText(), QString("  9"));
}

TEST_F(DemoProcess, StatusText)
{
    process.SetDisplaySettings(demoSettings("B, L, 1 - 10", "5"));
    EXPECT_EQ(process.CurrentState(), QString("All Cars:  Floor:   B (1) Priority: 0 Dir: DOWN  Door:  Close"));
    // Up moves one floor, from B in slot 1 to L in slot 2, although the design's only stop is
    // floor 5. The number in brackets is the slot, not the floor name.
    process.KeyDown({Qt::Key_Up});
    EXPECT_EQ(process.CurrentState(), QString("All Cars:  Floor:   L (2) Priority: 0 Dir: UP    Door:  Open"));
    process.KeyDown({Qt::Key_1});
    // Selecting a car changes the heading and leaves the car's own state alone.
    EXPECT_EQ(process.CurrentState(), QString("Car # 1  Floor:   L (2) Priority: 0 Dir: UP    Door:  Open"));
}

} // namespace
} // namespace zp
