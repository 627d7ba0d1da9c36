// The simulator driving a real master panel: what the elements receive, the
// panel's timer pass on every call, and the single-car cycle as the elements
// see it.
#include "common/scheduledsupport.h"
#include "demo/demodataprocess.h"
#include "demotestsupport.h"
#include "storage/floornames.h"
#include "storage/dispdataitem.h"
#include "storage/timeperiods.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <gtest/gtest.h>

#include <QRect>
#include <cstring>
#include <map>
#include <set>

namespace zp {
namespace {

using test::TClockScope;

// An element that keeps every live-data message it is given and counts the
// panel's timer passes.
class TRecordingDisplay : public TBaseDisplay {
public:
    TRecordingDisplay() : TBaseDisplay(QStringLiteral("Recorder")) {}
    QString ClassName() const override { return QStringLiteral("TRecordingDisplay"); }
    void HandleMessage(TLiveDataMessage &Message) override
    {
        received.push_back(Message);
        TBaseDisplay::HandleMessage(Message);
    }
    std::uint32_t OnTimer() override
    {
        ++timerPasses;
        return 0;
    }
    std::vector<TLiveDataMessage> received;
    int timerPasses = 0;
};

class DemoOnPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFloorNames names;
        for (int car = 0; car < TFloorNames::CarCount; ++car) names.SetFloorStr(car, "B, L, 1 - 10");
        panel.SetFloorNames(names);
        TDemoSettings &demo = panel.DemoSettings();
        demo.ValidFloors = "L, 4, 9";
        demo.MinFloorRun = 3;
        demo.FloorRunTime = 600;
        demo.FloorAcDcTime = 800;
        demo.FloorStopTime = 2000;
        auto rec = std::make_unique<TRecordingDisplay>();
        recorder = rec.get();
        panel.AppendChild(std::move(rec));
        panel.AddToTimerList(recorder);
        panel.SetRepaintHandler([this](const QRect &r) {
            if (r == QRect(0, 0, panel.Width(), panel.Height())) ++fullRepaints;
        });
        process.SetSentHook([this](const TLiveDataMessage &m) { sent.push_back(m); });
        process.SetRandomSeed(5);
        process.SetDisplayPanel(&panel);
    }
    void tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            process.OnTimer();
            clock.advance(100);
        }
    }
    std::vector<TWMLPacket> carPackets() const
    {
        std::vector<TWMLPacket> out;
        for (const auto &m : recorder->received)
            if (m.Msg == wmCarPacket) out.push_back(m.As<TWMLPacket>());
        return out;
    }

    TClockScope clock;
    TMasterPanel panel;
    TRecordingDisplay *recorder = nullptr;
    TDemoDataProcess process;
    std::vector<TLiveDataMessage> sent;
    int fullRepaints = 0;
};

TEST_F(DemoOnPanel, ElementsReceiveWhatTheSimulatorSends)
{
    EXPECT_EQ(process.Car(0)->ValidFloors(), (std::vector<int>{2, 6, 11}));
    tick(600);
    ASSERT_EQ(recorder->received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(recorder->received[i].Msg, sent[i].Msg);
        EXPECT_EQ(std::memcmp(recorder->received[i].Payload, sent[i].Payload, 8), 0) << i;
    }
    std::set<std::uint32_t> kinds;
    for (const auto &m : sent) kinds.insert(m.Msg);
    EXPECT_EQ(kinds, (std::set<std::uint32_t>{wmCarPacket, wmTimeDate, wmTemperature}));
    EXPECT_EQ(recorder->timerPasses, 600);
    // Repaints are left to the elements whose data changed: the whole design
    // drawn again on every tick is what made a running view slow.
    EXPECT_EQ(fullRepaints, 0);
}

TEST_F(DemoOnPanel, ViewStartMakesTheCarsAfreshAndRunsThem)
{
    tick(40);
    process.KeyDown(Qt::Key_S);
    process.SetRunDemo(false); // layout state
    ASSERT_NE(process.Car(0)->Scan(), 1);
    process.StartView(&panel);
    EXPECT_TRUE(process.RunDemo());
    EXPECT_EQ(process.Car(0)->Scan(), 1);
    tick(1); // a new car leaves at once
    EXPECT_EQ(process.Car(0)->Scan(), 2);
    EXPECT_EQ(carPackets().back().Data.Scan, 2);
}

TEST_F(DemoOnPanel, PresetDataIsWhatTheStatusTells)
{
    const struct {
        int scan;
        bool door, arrivalUp, travelUp;
        const char *state;
    } cases[] = {
        {3, true, true, true, "All Cars:  Floor:   1 (3) Priority: 0 Dir: UP    Door:  Open"},
        {1, false, false, false, "All Cars:  Floor:   B (1) Priority: 0 Dir: DOWN  Door:  Close"},
    };
    for (const auto &c : cases) {
        process.SendPresetData(c.scan, 0, clock.clock().now(), c.door, c.arrivalUp, c.travelUp, 70);
        EXPECT_EQ(process.CurrentState(), QString::fromLatin1(c.state));
        const TWMLPacket shown = carPackets().back();
        EXPECT_EQ(shown.Data.Scan, c.scan);
        EXPECT_EQ(shown.Data.Flags & 0xFF, process.Car(0)->Flags() & 0xFF) << c.state;
    }
}

TEST_F(DemoOnPanel, TimerPassRunsWhileTheSimulationIsStopped)
{
    tick(10);
    process.KeyDown(Qt::Key_S);
    const size_t before = recorder->received.size();
    tick(100);
    EXPECT_EQ(recorder->timerPasses, 110);
    EXPECT_EQ(recorder->received.size(), before);
}

TEST_F(DemoOnPanel, SingleCarCycleAsTheElementsSeeIt)
{
    tick(3 * 60 * 10);
    const auto packets = carPackets();
    ASSERT_GT(packets.size(), 40u);
    const std::set<int> validSlots = {2, 6, 11};
    int stops = 0;
    int lastDirection = 0; // travel bits shown with the door open
    for (size_t i = 1; i < packets.size(); ++i) {
        const auto &a = packets[i - 1].Data;
        const auto &b = packets[i].Data;
        SCOPED_TRACE(testing::Message() << "packet " << i << " scan " << int(b.Scan) << " flags " << int(b.Flags));
        EXPECT_EQ(b.CarNumber, 0);
        EXPECT_EQ(packets[i].DAscii.Flags2, 0);
        EXPECT_LE(std::abs(int(b.Scan) - int(a.Scan)), 1);
        const bool opened = !(a.Flags & 0x20) && (b.Flags & 0x20);
        if (b.Flags & 0x20) {
            EXPECT_EQ(b.Scan, a.Scan);
        }
        if (opened) {
            ++stops;
            EXPECT_TRUE(validSlots.count(b.Scan));
            EXPECT_TRUE((b.Flags & 0xCC) == 0x88 || (b.Flags & 0xCC) == 0x44);
            lastDirection = b.Flags & 0x0C;
        }
        // The car leaves in the direction its arrows showed at the stop.
        if (b.Scan != a.Scan && lastDirection) {
            EXPECT_EQ(b.Scan > a.Scan ? 0x08 : 0x04, lastDirection);
            lastDirection = 0;
        }
        // The floor text is the designation of the slot.
        const char text[] = {char(packets[i].DAscii.MSChar), char(packets[i].DAscii.MDChar),
                             char(packets[i].DAscii.LSChar), 0};
        EXPECT_EQ(QString(text), process.Car(0)->FloorTextOf(b.Scan));
    }
    EXPECT_GE(stops, 8);
}

TEST_F(DemoOnPanel, KeysSwitchTheSecondaryInputsOfThePanelTheyDrive)
{
    TMasterPanel other;
    other.SecondaryIOSets().Toggle(0, 4);
    panel.SecondaryIOSets().Toggle(0, 7);
    process.SetDisplayPanel(&panel); // a design starts with every input off
    EXPECT_FALSE(panel.SecondaryIOSets().Contains(0, 7));

    process.KeyDown({Qt::Key_PageUp, Qt::ControlModifier}); // priority 1: toggle input 1
    process.KeyDown({Qt::Key_PageUp, Qt::ControlModifier}); // 2
    EXPECT_EQ(panel.SecondaryIOSets().Set(0).Members(), (std::vector<int>{1, 2}));
    EXPECT_EQ(&process.SecondaryIOSets(), &panel.SecondaryIOSets());
    // Another open design keeps its own.
    EXPECT_EQ(other.SecondaryIOSets().Set(0).Members(), (std::vector<int>{4}));
}

// The keys Right and Left step the scheduled messages of a message display,
// also to one whose only period is for the other direction.
TEST_F(DemoOnPanel, RightAndLeftStepTheScheduledMessagesWhateverTheirDirection)
{
    auto display = std::make_unique<TFMTDisplay>();
    TFMTDisplay *d = display.get();
    panel.AppendChild(std::move(display));
    // ONE for both directions, TWO going down only, THREE for both.
    test::setScheduledMessages(*d, clock.clock().now().date(), {{"ONE", 3}, {"TWO", 1}, {"THREE", 3}});
    panel.AddToTimerList(d);

    process.KeyDown(Qt::Key_Up); // the car goes up a floor
    ASSERT_TRUE(process.Car(0)->Flags() & 0x08);
    EXPECT_EQ(d->Text(), QStringLiteral("ONE"));
    const struct {
        int key;
        const char *shown;
    } steps[] = {{Qt::Key_Right, "TWO"}, {Qt::Key_Right, "THREE"}, {Qt::Key_Left, "TWO"}, {Qt::Key_Left, "ONE"}};
    for (const auto &s : steps) {
        process.KeyDown(s.key);
        EXPECT_TRUE(process.Car(0)->Flags() & 0x08) << "the car still goes up";
        EXPECT_EQ(d->Text(), QString::fromLatin1(s.shown));
    }
}

// In a multi-car design with demo floors only the cars they list move; the
// others stand at their lowest floor. Without demo floors every car walks
// its floor names.
TEST_F(DemoOnPanel, MultiCarCarsWithoutDemoFloorsStandStill)
{
    const struct {
        const char *validFloors;
        std::set<int> moving;
    } cases[] = {
        {"DCAR024,5,6", {1}},
        {"4,6DCAR098,9", {0, 9}}, // car number 9: logical car 8, slot 9
        {"", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.validFloors);
        panel.DemoSettings().MultiCar = true;
        panel.DemoSettings().ValidFloors = QString::fromLatin1(c.validFloors);
        process.SetDisplayPanel(&panel);
        recorder->received.clear();
        tick(100);
        std::map<int, std::set<int>> scans; // car number -> scan slots sent
        for (const auto &p : carPackets())
            scans[p.Data.CarNumber].insert(p.Data.Scan);
        EXPECT_EQ(scans.size(), 24u);
        std::set<int> moving;
        for (const auto &[car, visited] : scans) {
            if (visited.size() > 1)
                moving.insert(car);
            else
                EXPECT_EQ(*visited.begin(), 1) << "car " << car;
        }
        EXPECT_EQ(moving, c.moving);
    }
}

TEST_F(DemoOnPanel, MultiCarComesFromThePanelOption)
{
    panel.SetLiveDataType(ldtMultiCar);
    process.SetDisplayPanel(&panel);
    EXPECT_TRUE(process.MultiCarDesign());
    EXPECT_NE(process.Car(25), nullptr);
    panel.SetLiveDataType(0);
    panel.DemoSettings().MultiCar = true;
    process.SetDisplayPanel(&panel);
    EXPECT_NE(process.Car(25), nullptr);
    panel.DemoSettings().MultiCar = false;
    process.SetDisplayPanel(&panel);
    EXPECT_EQ(process.Car(1), nullptr);
    process.SetDisplayPanel(nullptr);
    sent.clear();
    tick(5);
    EXPECT_TRUE(sent.empty());
}

} // namespace
} // namespace zp
