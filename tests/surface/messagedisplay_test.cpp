#include "surface/messagedisplay.h"

#include "elementtestutil.h"
#include "media/qvpicture.h"
#include "storage/livedatarecords.h"
#include "surface/livedata.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace zp;
using namespace zp::test;

namespace {

// Thursday 5 March 2026, noon.
const QDate kToday(2026, 3, 5);
const QDateTime kNoon(kToday, QTime(12, 0));

// A panel with one message display for car 0 on the panel's timer list.
struct Rig {
    TMasterPanel panel;
    TFMTDisplay *d;
    TDispDataList floors{TFMTDisplay::FloorCapacity};
    TDispDataList priorities{TFMTDisplay::PriorityCapacity};
    TDispDataList scheduled{TFMTDisplay::TimeCapacity};
    TTimePeriodCollection periods{TFMTDisplay::PeriodCapacity};

    Rig() : d(addElement(panel, std::make_unique<TFMTDisplay>())) { panel.AddToTimerList(d); }

    // Hands the lists to the element as the editor does.
    void apply()
    {
        d->SetFloorMessages(floors);
        d->SetPriorityMessages(priorities);
        d->SetTimeMessages(scheduled);
        d->SetTimePeriods(periods);
    }
    void car(int scan, int mess, int flags) { panel.Broadcast(MakeCarPacket(0, scan, mess, std::uint8_t(flags))); }
    void timeOption(const QDateTime &now, int option) { panel.Broadcast(MakeTimeDate(now, option)); }
    // What the element shows: the text of the item applied last.
    QString shown() const { return d->LastDispData() ? d->LastDispData()->GetText() : QString(); }
};

// Runs timer passes of 100 ms for the given seconds and records every change
// of the shown message as (tenths of a second since the start, text).
std::vector<std::pair<int, QString>> runFor(Rig &rig, TManualClock &clock, int seconds)
{
    std::vector<std::pair<int, QString>> changes{{0, rig.shown()}};
    for (int tick = 1; tick <= seconds * 10; ++tick) {
        timerPass(rig.panel, clock);
        if (rig.shown() != changes.back().second)
            changes.emplace_back(tick, rig.shown());
    }
    return changes;
}

std::set<QString> seenDuring(Rig &rig, TManualClock &clock, int seconds)
{
    std::set<QString> seen{rig.shown()};
    for (int tick = 0; tick < seconds * 10; ++tick) {
        timerPass(rig.panel, clock);
        seen.insert(rig.shown());
    }
    return seen;
}

TLiveDataMessage emsMessage(int command, int ems, int b, const QByteArray &data)
{
    TLiveDataMessage m(wmDynamicText);
    m.SetByte(4, std::uint8_t(command));
    m.SetByte(5, std::uint8_t(ems));
    m.SetByte(6, std::uint8_t(b));
    m.Data = data;
    return m;
}

TEST(MessageDisplay, PriorityWinsOverFloorWhichWinsOverScheduled)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.floors, 3, QStringLiteral("Floor 3"));
    putItem(rig.priorities, 5, QStringLiteral("Fire service"));
    putItem(rig.scheduled, 1, QStringLiteral("Welcome"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
    rig.apply();

    const struct {
        int scan, mess, flags;
        const char *shown;
    } steps[] = {
        {3, 5, pfDoorOpen, "Fire service"},
        {3, 0, pfDoorOpen, "Floor 3"},
        {3, 0, 0, "Welcome"},                  // door closed: no floor message
        {4, 0, pfDoorOpen, "Welcome"},         // no item at slot 4
        {3, 7, pfDoorOpen, "Floor 3"},         // no item for priority 7
        {3, 5, 0, "Fire service"},
        {3, 0, pfDoorOpen | pfTravelUp, "Floor 3"},
    };
    for (const auto &s : steps) {
        rig.car(s.scan, s.mess, s.flags);
        EXPECT_EQ(rig.d->Text(), QString::fromUtf8(s.shown)) << s.scan << "/" << s.mess << "/" << s.flags;
    }
    // Another car's packets change nothing.
    rig.panel.Broadcast(MakeCarPacket(1, 3, 5, pfDoorOpen));
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Floor 3"));
}

TEST(MessageDisplay, DoorIgnoreAndInvertRules)
{
    TClockScope clock(kNoon);
    const struct {
        bool ignore, invert, doorOpen;
        const char *shown;
    } cases[] = {
        {false, false, true, "Floor 2"},  {false, false, false, "Welcome"}, {false, true, true, "Welcome"},
        {false, true, false, "Floor 2"},  {true, false, true, "Floor 2"},   {true, false, false, "Floor 2"},
        {true, true, false, "Floor 2"},
    };
    for (const auto &c : cases) {
        Rig rig;
        rig.d->SetIgnoreDoorSignal(c.ignore);
        rig.d->SetInvertDoorSignal(c.invert);
        putItem(rig.floors, 2, QStringLiteral("Floor 2"));
        putItem(rig.scheduled, 1, QStringLiteral("Welcome"));
        rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
        rig.apply();
        rig.car(2, 0, c.doorOpen ? pfDoorOpen : 0);
        EXPECT_EQ(rig.d->Text(), QString::fromUtf8(c.shown))
            << "ignore " << c.ignore << " invert " << c.invert << " open " << c.doorOpen;
    }
}

TEST(MessageDisplay, TwoPeriodsInForceAlternateForTheirOwnTimes)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.scheduled, 1, QStringLiteral("Ten"));
    putItem(rig.scheduled, 2, QStringLiteral("Twenty"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
    rig.periods.SetTimePeriod(8, allDayPeriod(kToday, 20, 2));
    rig.apply();
    rig.car(1, 0, 0);
    const auto changes = runFor(rig, clock.clock(), 70);
    const std::vector<std::pair<int, QString>> expected{
        {0, "Ten"}, {100, "Twenty"}, {300, "Ten"}, {400, "Twenty"}, {600, "Ten"}, {700, "Twenty"}};
    EXPECT_EQ(changes, expected);
}

TEST(MessageDisplay, PlacedElementRunsItsScheduleWithoutReloading)
{
    TClockScope clock(kNoon);
    TMasterPanel panel;
    auto *d = static_cast<TFMTDisplay *>(panel.PlaceElement(QStringLiteral("TFMTDisplay"), QRect(10, 420, 620, 50)));
    // The schedule the editor hands over after placing.
    TDispDataList scheduled{TFMTDisplay::TimeCapacity};
    TTimePeriodCollection periods{TFMTDisplay::PeriodCapacity};
    putItem(scheduled, 1, QStringLiteral("Ten"));
    putItem(scheduled, 2, QStringLiteral("Twenty"));
    periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
    periods.SetTimePeriod(8, allDayPeriod(kToday, 20, 2));
    d->SetTimeMessages(scheduled);
    d->SetTimePeriods(periods);
    panel.Broadcast(MakeCarPacket(0, 1, 0, 0));
    const auto shown = [d] { return d->LastDispData() ? d->LastDispData()->GetText() : QString(); };
    ASSERT_EQ(shown(), QStringLiteral("Ten"));
    for (int tick = 0; tick < 110; ++tick)
        timerPass(panel, clock.clock());
    EXPECT_EQ(shown(), QStringLiteral("Twenty"));
}

TEST(MessageDisplay, DirectionOnlyPeriodIsSkippedAgainstTheTravel)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.scheduled, 1, QStringLiteral("Going up"));
    putItem(rig.scheduled, 2, QStringLiteral("Always"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 5, 1, 2)); // travelling up only
    rig.periods.SetTimePeriod(8, allDayPeriod(kToday, 5, 2, 3));
    rig.apply();

    rig.car(4, 0, pfTravelDown);
    EXPECT_EQ(seenDuring(rig, clock.clock(), 30), (std::set<QString>{"Always"}));
    rig.car(5, 0, pfTravelUp);
    EXPECT_EQ(seenDuring(rig, clock.clock(), 30), (std::set<QString>{"Going up", "Always"}));
    // No direction bit: the last direction (up) still counts.
    rig.car(5, 0, 0);
    EXPECT_EQ(seenDuring(rig, clock.clock(), 30), (std::set<QString>{"Going up", "Always"}));
    rig.car(4, 0, pfTravelDown);
    EXPECT_EQ(seenDuring(rig, clock.clock(), 30), (std::set<QString>{"Always"}));
}

TEST(MessageDisplay, WithoutAPeriodInForceTheSearchRepeatsEveryFiveSeconds)
{
    TClockScope clock(kNoon);
    Rig rig;
    rig.d->SetUseEmsCycling(true);
    putItem(rig.scheduled, 5, QStringLiteral("Next week"));
    rig.periods.SetTimePeriod(20, allDayPeriod(kToday.addDays(30), 10, 5)); // not in force today
    rig.apply();
    rig.car(1, 0, 0);
    EXPECT_EQ(rig.d->Text(), QString());

    // One second later an EMS source adds scheduled message 1 and its
    // period; nothing is chosen at once.
    for (int i = 0; i < 10; ++i)
        timerPass(rig.panel, clock.clock());
    TLiveDataMessage text = emsMessage(TFMTDisplay::EmsCyclingText, 9, 0, QByteArray("Evacuate\0junk", 13));
    rig.panel.Broadcast(text);
    TLiveDataMessage schedule = emsMessage(TFMTDisplay::EmsSchedule, 9, 1, QByteArray("\x00\x08", 2));
    rig.panel.Broadcast(schedule);
    ASSERT_TRUE(rig.d->TimePeriods().IsValidRecord(4));
    EXPECT_EQ(int(rig.d->TimePeriods().GetTimePeriod(4).DisplayFor), 8); // a packed field: copied, not bound

    const auto changes = runFor(rig, clock.clock(), 10);
    // Found at the next search, five seconds after the first one.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[1], (std::pair<int, QString>{40, "Evacuate"}));

    // A count of pairs beyond the data reads only the pairs sent.
    TLiveDataMessage shortData = emsMessage(TFMTDisplay::EmsSchedule, 9, 40, QByteArray("\x01\x05\x02", 3));
    rig.panel.Broadcast(shortData);
    EXPECT_TRUE(rig.d->TimePeriods().IsValidRecord(8));
    EXPECT_FALSE(rig.d->TimePeriods().IsValidRecord(12));

    // A zero time removes the period again.
    TLiveDataMessage remove = emsMessage(TFMTDisplay::EmsSchedule, 9, 1, QByteArray("\x00\x00", 2));
    rig.panel.Broadcast(remove);
    EXPECT_FALSE(rig.d->TimePeriods().IsValidRecord(4));
}

TEST(MessageDisplay, TimeOptionsForceAndStepThroughScheduledMessages)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.scheduled, 1, QStringLiteral("One"));
    putItem(rig.scheduled, 2, QStringLiteral("Two (no period)"));
    putItem(rig.scheduled, 3, QStringLiteral("Three"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
    rig.periods.SetTimePeriod(13, allDayPeriod(kToday, 10, 3)); // second slot of message 3
    rig.apply();
    rig.car(1, 0, 0);
    EXPECT_EQ(rig.shown(), QStringLiteral("One"));

    // Option 2: the next message with a valid period, at once.
    rig.timeOption(kNoon, 2);
    EXPECT_EQ(rig.shown(), QStringLiteral("Three"));
    rig.timeOption(kNoon, 2); // past the end of the list back to the start
    EXPECT_EQ(rig.shown(), QStringLiteral("One"));
    rig.timeOption(kNoon, 3); // backwards round the start
    EXPECT_EQ(rig.shown(), QStringLiteral("Three"));
    // A stepped-to message stays 20 seconds; then the rotation goes on from
    // its own place (after One's period: Three's, for its 10 seconds).
    const auto changes = runFor(rig, clock.clock(), 31);
    EXPECT_EQ(changes, (std::vector<std::pair<int, QString>>{{0, "Three"}, {300, "One"}}));

    // Option 1 drops the time left and takes the next message in force.
    rig.timeOption(kNoon, 1);
    EXPECT_EQ(rig.shown(), QStringLiteral("Three"));
}

// Stepping shows a message whatever directions its periods have, and leaves
// the rotation where it was: going up, One and Three (both directions) take
// turns, and Two (down only) shows only when stepped to.
TEST(MessageDisplay, SteppingShowsMessagesOfTheOtherDirectionAndKeepsTheRotation)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.scheduled, 1, QStringLiteral("One"));
    putItem(rig.scheduled, 2, QStringLiteral("Two"));
    putItem(rig.scheduled, 3, QStringLiteral("Three"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 10, 1));
    rig.periods.SetTimePeriod(8, allDayPeriod(kToday, 10, 2, 1)); // travelling down only
    rig.periods.SetTimePeriod(12, allDayPeriod(kToday, 10, 3));
    rig.apply();
    rig.car(1, 0, pfTravelUp);
    ASSERT_EQ(rig.shown(), QStringLiteral("One"));

    const struct {
        int option;
        const char *shown;
    } steps[] = {{2, "Two"}, {2, "Three"}, {3, "Two"}, {3, "One"}, {3, "Three"}, {2, "One"}};
    for (const auto &s : steps) {
        rig.timeOption(kNoon, s.option);
        EXPECT_EQ(rig.shown(), QString::fromUtf8(s.shown)) << "option " << s.option;
    }
    // The car keeps going up: what was stepped to stays, even Two.
    rig.timeOption(kNoon, 2);
    rig.car(2, 0, pfTravelUp);
    EXPECT_EQ(rig.shown(), QStringLiteral("Two"));
    // After its 20 seconds the rotation continues after One, the last
    // message it showed for going up.
    const auto changes = runFor(rig, clock.clock(), 41);
    EXPECT_EQ(changes,
              (std::vector<std::pair<int, QString>>{{0, "Two"}, {200, "Three"}, {300, "One"}, {400, "Three"}}));
}

TEST(MessageDisplay, TrafficDataIsSubstitutedInViewModeOnly)
{
    TClockScope clock(kNoon);
    Rig rig;
    putItem(rig.floors, 2, QStringLiteral("Next stop {1}"));
    rig.apply();
    EXPECT_TRUE(rig.d->NeedsTrafficData());
    EXPECT_TRUE(rig.panel.GetLiveDataType() & ldtTraffic);

    rig.panel.TrafficData().SetText(1, QStringLiteral("Sky lobby"));
    rig.panel.SetLiveDataType(rig.panel.LiveDataType() | ldtTraffic);
    EXPECT_TRUE(rig.d->HasTrafficDataCheck());
    rig.car(2, 0, pfDoorOpen);
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Next stop Sky lobby"));

    rig.panel.SetDisplayState(kLayoutState);
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Next stop {1}"));
    rig.panel.SetDisplayState(kViewState);
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Next stop Sky lobby"));

    rig.panel.SetLiveDataType(0); // unhooked: the text as designed
    EXPECT_FALSE(rig.d->HasTrafficDataCheck());
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Next stop {1}"));
}

TEST(MessageDisplay, EmsFloorTextsMoveWithTheirNumber)
{
    TClockScope clock(kNoon);
    Rig rig;
    auto base = textItem(QStringLiteral("Designed"));
    TItemFont f = base->GetFont();
    f.size = 30;
    base->SetFont(f);
    rig.floors.SetDataItem(0, std::move(base));
    putItem(rig.floors, 6, QStringLiteral("Floor 6"));
    rig.apply();

    // Not accepted without the option.
    TLiveDataMessage m = emsMessage(TFMTDisplay::EmsFloorText, 5, 3, QByteArray("Fire exit\0", 10));
    rig.panel.Broadcast(m);
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(3), nullptr);

    rig.d->SetUseEmsDir(true);
    rig.panel.Broadcast(m);
    const TDispDataItem *made = rig.d->FloorMessages().GetDataItem(3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetText(), QStringLiteral("Fire exit"));
    EXPECT_EQ(made->GetFont().size, 30); // a copy of item 0
    EXPECT_EQ(made->GetEMSNum(), 5);
    rig.car(3, 0, pfDoorOpen);
    EXPECT_EQ(rig.d->Text(), QStringLiteral("Fire exit"));

    // The same number at another floor clears the old place.
    TLiveDataMessage moved = emsMessage(TFMTDisplay::EmsFloorText, 5, 4, QByteArray("Fire exit"));
    rig.panel.Broadcast(moved);
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(3)->GetText(), QString());
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(3)->GetEMSNum(), -1);
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(4)->GetText(), QStringLiteral("Fire exit"));

    // EMS number 0 never wipes the designed messages.
    TLiveDataMessage zero = emsMessage(TFMTDisplay::EmsFloorText, 0, 251, QByteArray());
    rig.panel.Broadcast(zero);
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(6)->GetText(), QStringLiteral("Floor 6"));
    EXPECT_EQ(rig.d->FloorMessages().GetDataItem(0)->GetText(), QStringLiteral("Designed"));
}

// A stand-in movie: its done status is set by the test; a freshly loaded
// one is playing.
class TFakeMovie : public TQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;
    static inline TDoneStatusValues status = DSNotDone;
    static inline int restarts = 0;

    explicit TFakeMovie(TQVPicture *owner) : TQVPictObj(owner) {}
    TQVPictObjClass ClassType() const override { return &ClassInfo; }
    TDoneStatusValues GetDoneStatus() override { return status; }
    void ReloadPlayCount() override
    {
        ++restarts;
        status = DSNotDone;
    }
    QString LoadText(const QString &) override
    {
        status = DSNotDone;
        return QString();
    }
    void PaintPict(QPainter &, TDisplayState, const QRect &) override {}
};
const TQVPictObjClassInfo TFakeMovie::ClassInfo{
    "TFakeMovie", &TQVPictObj::ClassInfo,
    [](TQVPicture *owner) -> std::unique_ptr<TQVPictObj> { return std::make_unique<TFakeMovie>(owner); }};

TEST(MessageDisplay, ScheduledMovieStaysUntilItHasPlayed)
{
    TClockScope clock(kNoon);
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("clip.zpfakemovie"));
    {
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TQVPicture::RegisterFileFormat(QStringLiteral("zpfakemovie"), QStringLiteral("Test movie"), &TFakeMovie::ClassInfo);

    Rig rig;
    putItem(rig.scheduled, 1, QLatin1Char('~') + movie);
    putItem(rig.scheduled, 2, QStringLiteral("Text"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 5, 1));
    rig.periods.SetTimePeriod(8, allDayPeriod(kToday, 5, 2));
    rig.apply();
    rig.car(1, 0, 0);
    ASSERT_EQ(rig.d->QVPicture().GetDoneStatus(), DSNotDone);

    // Far beyond its five seconds the movie still plays.
    EXPECT_EQ(seenDuring(rig, clock.clock(), 30), (std::set<QString>{QLatin1Char('~') + movie}));
    TFakeMovie::status = DSDone;
    timerPass(rig.panel, clock.clock());
    EXPECT_EQ(rig.shown(), QStringLiteral("Text"));

    // Time option 1 takes the next message even while a movie plays.
    runFor(rig, clock.clock(), 5);
    ASSERT_EQ(rig.shown(), QLatin1Char('~') + movie);
    rig.timeOption(kNoon, 1);
    EXPECT_EQ(rig.shown(), QStringLiteral("Text"));

    // As the only message in force, a finished movie plays again.
    rig.periods.ClearRecord(8);
    rig.d->SetTimePeriods(rig.periods);
    rig.car(2, 0, 0);
    ASSERT_EQ(rig.shown(), QLatin1Char('~') + movie);
    const int restartsBefore = TFakeMovie::restarts;
    TFakeMovie::status = DSDone;
    timerPass(rig.panel, clock.clock());
    EXPECT_EQ(rig.shown(), QLatin1Char('~') + movie);
    EXPECT_EQ(TFakeMovie::restarts, restartsBefore + 1);
    EXPECT_EQ(rig.d->QVPicture().GetDoneStatus(), DSNotDone);
}

TEST(MessageDisplay, ScheduledClipMovesOnOnceItHasPlayedItsCount)
{
    TClockScope clock(kNoon);
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("welcome.avi"));
    QProcess ffmpeg; // 400 ms: ten frames at 25 per second
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=0.4",
                                           "-c:v", "msmpeg4v2", "-pix_fmt", "yuv420p", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    Rig rig;
    putItem(rig.scheduled, 1, QLatin1Char('~') + clip + QStringLiteral("\r\n3"));
    putItem(rig.scheduled, 2, QStringLiteral("Text"));
    rig.periods.SetTimePeriod(4, allDayPeriod(kToday, 5, 1));
    rig.periods.SetTimePeriod(8, allDayPeriod(kToday, 5, 2));
    rig.apply();
    rig.car(1, 0, 0);
    ASSERT_EQ(rig.shown(), QLatin1Char('~') + clip + QStringLiteral("\r\n3"));
    ASSERT_EQ(rig.d->QVPicture().GetDoneStatus(), DSNotDone);

    // Three plays of 400 ms, well inside its five seconds: then the next message.
    const auto changes = runFor(rig, clock.clock(), 3);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[1], (std::pair<int, QString>{12, QStringLiteral("Text")}));
}

TEST(MessageDisplay, LayoutRoundTripKeepsListsPeriodsAndOptions)
{
    TClockScope clock(kNoon);
    const QString layout = QStringLiteral(
        "[Master]\r\nMinScanSlot=1\r\n\r\n"
        "[0]\r\ntype=TFMTDisplay\r\nLocation=10,420,620,50,0,V,U,Messages\r\n"
        "InvertDoorSignal=TRUE\r\nUseEmsDir=TRUE\r\n"
        "FMessage2-Font=Arial,20,$00FFFFFF,0\r\nFMessage2-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
        "FMessage2-Text0=\"Lobby\"\r\n"
        "PMessage5-Font=Arial,20,$000000FF,1\r\nPMessage5-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
        "PMessage5-Text0=\"Fire\"\r\n"
        "TMessage1-Font=Arial,20,$00FFFFFF,0\r\nTMessage1-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
        "TMessage1-Text0=\"Welcome\"\r\n"
        "TPeriods4=03/01/2026,00:00,03/31/2026,23:59,127,10,1,3\r\n");
    TMasterPanel panel;
    auto ini = storeFromText(layout);
    panel.LoadConfigData(*ini);
    ASSERT_EQ(panel.ChildCount(), 1);
    auto *d = dynamic_cast<TFMTDisplay *>(panel.Child(0));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->InvertDoorSignal());
    EXPECT_FALSE(d->IgnoreDoorSignal());
    EXPECT_TRUE(panel.InTimerList(d));
    EXPECT_TRUE(panel.LiveDataType() & ldtEms);
    EXPECT_EQ(d->TimePeriods().MaxRecordUsed(), 4);

    // Door open with the signal inverted: the scheduled message.
    panel.Broadcast(MakeCarPacket(0, 2, 0, pfDoorOpen));
    EXPECT_EQ(d->Text(), QStringLiteral("Welcome"));
    panel.Broadcast(MakeCarPacket(0, 2, 0, 0));
    EXPECT_EQ(d->Text(), QStringLiteral("Lobby"));

    const QStringList keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("InvertDoorSignal=TRUE")));
    EXPECT_TRUE(keys.contains(QStringLiteral("UseEmsDir=TRUE")));
    EXPECT_TRUE(keys.filter(QStringLiteral("IgnoreDoorSignal")).isEmpty()); // only options that are on
    EXPECT_TRUE(keys.contains(QStringLiteral("PMessage5-Text0=\"Fire\"")));
    EXPECT_TRUE(keys.contains(QStringLiteral("TPeriods4=03/01/2026,00:00,03/31/2026,23:59,127,10,1,3")));

    // Without periods or EMS cycling the element stays off the timer list.
    TMasterPanel plain;
    auto plainIni = storeFromText(QStringLiteral("[0]\r\ntype=TFMTDisplay\r\n"));
    plain.LoadConfigData(*plainIni);
    EXPECT_FALSE(plain.InTimerList(plain.Child(0)));
}

// The element's own Font and Effects are its design: the message that live
// data put on show (here the red priority message) must not be saved in
// their place, or the saved layout changes again when it is loaded and saved
// once more.
TEST(MessageDisplay, SavedOwnKeysAreTheDesignWhateverMessageShows)
{
    TClockScope clock(kNoon);
    const QString layout = QStringLiteral(
        "[Master]\r\nMinScanSlot=1\r\n\r\n"
        "[0]\r\ntype=TFMTDisplay\r\nLocation=10,420,620,50,0,V,U,Messages\r\n"
        "Font=Arial,22,$00FFFFFF,0\r\nEffects=2,$00000000,$00000000,0,2,0,4,0,0\r\nText0=\"Base\"\r\n"
        "FMessage2-Font=Arial,20,$0000FF00,1\r\nFMessage2-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
        "FMessage2-Text0=\"Lobby\"\r\n"
        "PMessage3-Font=Arial,30,$000000FF,1\r\nPMessage3-Effects=2,$00FFFFFF,$00000000,1,8,8,4,0,3\r\n"
        "PMessage3-Text0=\"Fire\"\r\n"
        "TMessage1-Font=Arial,18,$0080FF80,0\r\nTMessage1-Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
        "TMessage1-Text0=\"Welcome\"\r\n"
        "TPeriods4=03/01/2026,00:00,03/31/2026,23:59,127,10,1,3\r\n");
    const QStringList designed = {QStringLiteral("Font=Arial,22,$00FFFFFF,0"),
                                  QStringLiteral("Effects=2,$00000000,$00000000,0,2,0,4,0,0"),
                                  QStringLiteral("Text0=\"Base\"")};
    const auto savedText = [](TMasterPanel &panel) {
        TLargeIniFile ini{QString()};
        panel.SaveConfigData(ini);
        ini.Flush();
        return ini.Text();
    };
    const auto ownKeys = [](const QStringList &keys) {
        QStringList own;
        for (const QString &k : keys)
            if (k.startsWith(QLatin1String("Font=")) || k.startsWith(QLatin1String("Effects=")) ||
                k.startsWith(QLatin1String("Text0=")))
                own << k;
        return own;
    };

    const struct {
        int scan, mess, flags;
        const char *shown;
    } cases[] = {
        {2, 3, pfDoorOpen, "Fire"}, {2, 0, pfDoorOpen, "Lobby"}, {2, 0, 0, "Welcome"}};
    for (const auto &c : cases) {
        TMasterPanel panel;
        auto ini = storeFromText(layout);
        panel.LoadConfigData(*ini);
        ASSERT_EQ(panel.ChildCount(), 1);
        panel.SetDisplayState(kViewState);
        panel.Broadcast(MakeCarPacket(0, c.scan, c.mess, std::uint8_t(c.flags)));
        EXPECT_EQ(panel.Child(0)->Text(), QString::fromUtf8(c.shown));
        // What the display shows keeps the message's own look.
        if (c.mess == 3) {
            EXPECT_EQ(panel.Child(0)->GetFont().size, 30);
        }

        EXPECT_EQ(ownKeys(savedSection(panel, QStringLiteral("0"))), designed) << c.shown;
        const QString first = savedText(panel);
        auto again = storeFromText(first);
        TMasterPanel reloaded;
        reloaded.LoadConfigData(*again);
        EXPECT_EQ(savedText(reloaded), first) << c.shown;
    }
}

} // namespace
