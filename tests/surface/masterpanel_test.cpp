// The master panel: [Master] keys, element framing, load failures, design
// size, broadcasts, timer pass, live-data type and the background.
#include "common/scripteduserinterface.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/arrowdisplay.h"
#include "surface/elementclasses.h"
#include "surface/floordisplay.h"
#include "surfacetestutil.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace zp::test {
// Fails while reading its keys when its section has Fail=TRUE.
class TFailingProbeDisplay : public TProbeDisplay {
public:
    QString ClassName() const override { return QStringLiteral("TFailingProbeDisplay"); }
    void LoadConfigData(TLargeIniFile &ConfigIni) override
    {
        // The base class reads its keys before the failure, so the element already has its name
        // and place when the exception leaves. The test on kept elements relies on this order.
        TProbeDisplay::LoadConfigData(ConfigIni);
        if (ConfigIni.ReadBoolean(QStringLiteral("Fail"), false))
            throw EUserError(QStringLiteral("'x' is not a valid integer value"));
    }
};
// The probe kinds join the registry by name, as the element kinds do.
[[maybe_unused]] const bool kProbesRegistered = [] {
    // The lambda runs while this unit's static objects are set up, so the names are known before a
    // test loads a layout. The second argument is the key that opens the element's section when it
    // is saved.
    RegisterElementClass<TFailingProbeDisplay>("TFailingProbeDisplay", "type");
    RegisterElementClass<TProbeDisplay>("TProbeDisplay", "type");
    RegisterElementClass<TAdvProbeDisplay>("TAdvProbeDisplay", "advtype");
    RegisterElementClass<TEmsProbeDisplay>("TEmsProbeDisplay", "emstype");
    return true;
}();
} // namespace zp::test

using namespace zp;
using namespace zp::test;

namespace {

// Joins lines into layout text with a line end after the last one too. An empty entry in the list
// gives the blank line between two sections.
QString crlf(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

// ---- [Master] ----------------------------------------------------------------------

TEST(MasterKeys, WrittenInOrderWithTheInitialValues)
{
    TMasterPanel panel;
    const QStringList master = sectionLines(savedText(panel), QStringLiteral("Master"));
    // The whole section is compared as a list, so a key that is added, moved or quoted differently
    // fails here. The name of the background carries its ~ even when it is empty. The scan range 0
    // to 119 is the starting value, before floor names have set it.
    QStringList expected = {
        QStringLiteral("BackgroundFileName=\"~\""), QStringLiteral("MinScanSlot=0"),
        QStringLiteral("MaxScanSlot=119"),          QStringLiteral("MinFloorRun=3"),
        QStringLiteral("FloorRunTime=1500"),        QStringLiteral("FloorStopTime=8000"),
        QStringLiteral("FloorAcDcTime=1800"),       QStringLiteral("PriorityOnTime=5000"),
        QStringLiteral("PriorityOffTime=300000"),   QStringLiteral("ValidFloors="),
        QStringLiteral("ValidMessages="),           QStringLiteral("MultiCar=FALSE"),
        QStringLiteral("UseAscii=TRUE"),            QStringLiteral("LiveDataType=0"),
        QStringLiteral("DesignWidth=640"),          QStringLiteral("DesignHeight=480"),
        QStringLiteral("DesignerVersion=\"\""),     QStringLiteral("ZeroStart=FALSE"),
    };
    // One key for each of the 24 cars, placed after all the other keys of the section.
    for (int car = 0; car < 24; ++car)
        expected << QStringLiteral("FloorNames%1=\"B, L, 1 - 31\"").arg(car);
    EXPECT_EQ(master, expected);
}

TEST(MasterKeys, ReadDefaultsAndCurrentValues)
{
    // It is not passed to the panel, yet it collects the panel's message boxes, so it has to exist
    // before the load and until the messages are checked.
    TScriptedUserInterface ui;
    TMasterPanel panel;
    TDemoSettings demo;
    demo.FloorRunTime = 1234;
    demo.PriorityOnTime = 4321;
    demo.ValidFloors = QStringLiteral("1,2");
    panel.SetDemoSettings(demo);
    panel.SetDesignerVersion(QStringLiteral("kept"));
    panel.SetBounds(0, 0, 700, 500);
    // The section holds a single key, so the values checked below are what the loader uses when a
    // key is missing. The times and valid lists keep what the panel had, while other values take a
    // default of their own.
    auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("DesignerVersion=\"V9\"")}));
    panel.LoadConfigData(*ini);

    EXPECT_EQ(panel.BackgroundFileName(), QString());
    EXPECT_EQ(panel.MinScanSlot(), 1);
    EXPECT_EQ(panel.MaxScanSlot(), 31); // floor names default to "1 - 31"
    EXPECT_EQ(panel.FloorNames().GetFloorStr(5), QStringLiteral("1 - 31"));
    EXPECT_EQ(panel.DemoSettings().MinFloorRun, 3);
    EXPECT_EQ(panel.DemoSettings().FloorRunTime, 1234);
    EXPECT_EQ(panel.DemoSettings().PriorityOnTime, 4321);
    EXPECT_EQ(panel.DemoSettings().ValidFloors, QStringLiteral("1,2"));
    EXPECT_FALSE(panel.DemoSettings().MultiCar);
    // A new panel saves UseAscii=TRUE, but a file without the key reads as false.
    EXPECT_FALSE(panel.DemoSettings().UseAscii);
    EXPECT_EQ(panel.LiveDataType(), 0);
    EXPECT_EQ(panel.Size(), QSize(700, 500)); // no design size: the panel keeps its own
    // The file says "V9", but loading does not take over the version that it finds there.
    EXPECT_EQ(panel.DesignerVersion(), QStringLiteral("kept"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(MasterKeys, ScanRangeComesFromCarZerosFloorNames)
{
    TMasterPanel panel;
    // The stored scan slots do not become the panel's range. They fill in the floor names of cars
    // without a key, so car 1 gets "1 - 5". The range then comes from car 0: B, L and 1 to 31 make
    // 33 names, so the upper end is 33, and ZeroStart puts the lower end at 0.
    auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("MinScanSlot=1"),
                                   QStringLiteral("MaxScanSlot=5"), QStringLiteral("ZeroStart=TRUE"),
                                   QStringLiteral("FloorNames0=\"B, L, 1 - 31\"")}));
    panel.LoadConfigData(*ini);
    EXPECT_EQ(panel.MinScanSlot(), 0);
    EXPECT_EQ(panel.MaxScanSlot(), 33);
    EXPECT_EQ(panel.FloorNames().GetFloorStr(1), QStringLiteral("1 - 5"));
}

TEST(MasterKeys, PriorityOffTimeMinusOneGivesTheFastDemo)
{
    TMasterPanel panel;
    // Each value given here differs from the one expected below. This shows that -1 replaces all
    // the timings with fixed ones and empties both valid lists, whatever else the file says.
    auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("MinFloorRun=4"),
                                   QStringLiteral("FloorRunTime=2000"), QStringLiteral("FloorStopTime=9000"),
                                   QStringLiteral("FloorAcDcTime=900"), QStringLiteral("PriorityOnTime=100"),
                                   QStringLiteral("PriorityOffTime=-1"), QStringLiteral("ValidFloors=1,5"),
                                   QStringLiteral("ValidMessages=2-4")}));
    panel.LoadConfigData(*ini);
    const TDemoSettings &demo = panel.DemoSettings();
    EXPECT_EQ(demo.MinFloorRun, 1);
    EXPECT_EQ(demo.FloorRunTime, 500);
    EXPECT_EQ(demo.FloorStopTime, 300);
    EXPECT_EQ(demo.FloorAcDcTime, 700);
    EXPECT_EQ(demo.PriorityOnTime, 3000);
    EXPECT_EQ(demo.PriorityOffTime, 10000);
    EXPECT_EQ(demo.ValidFloors, QString());
    EXPECT_EQ(demo.ValidMessages, QString());
}

TEST(MasterKeys, BackgroundNameRules)
{
    QTemporaryDir dir;
    const QString png = writePng(dir.filePath(QStringLiteral("bg.png")), 8, 6, Qt::green);
    struct {
        QString value;
        QString name;
        bool picture;
    } cases[] = {
        {QStringLiteral("\"~") + png + QStringLiteral("\""), png, true},
        {png, png, true}, // without the leading ~ used as it stands
        {QStringLiteral("\"~\""), QString(), false},
        // A missing file shows no picture but keeps its name for saving.
        {QStringLiteral("\"~") + dir.filePath(QStringLiteral("gone.png")) + QStringLiteral("\""),
         dir.filePath(QStringLiteral("gone.png")), false},
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("BackgroundFileName=") + c.value}));
        panel.LoadConfigData(*ini);
        EXPECT_EQ(panel.BackgroundFileName(), c.name) << qPrintable(c.value);
        // A width above 0 stands for a loaded picture, which keeps this check apart from the one
        // on the name.
        EXPECT_EQ(panel.GetBackground().Width() > 0, c.picture) << qPrintable(c.value);
        // Saving puts the ~ in front of the name in each case, also for the row that was read
        // without one. The background is the first key of the section.
        EXPECT_EQ(sectionLines(savedText(panel), QStringLiteral("Master")).first(),
                  QStringLiteral("BackgroundFileName=\"~%1\"").arg(c.name));
    }
    // Set directly (design setup), a missing file clears the name.
    TMasterPanel panel;
    panel.SetBackgroundFileName(dir.filePath(QStringLiteral("gone.png")));
    EXPECT_EQ(panel.BackgroundFileName(), QString());
}

// ---- Design size ---------------------------------------------------------------------

TEST(DesignSize, OtherThan640x480ResizesAndCentres)
{
    // The place is half of the space left over: (1000 - 800) / 2 = 100 and (700 - 600) / 2 = 50. A
    // smaller parent gives a negative place, (640 - 800) / 2 = -80, and a single spare pixel
    // rounds to 0. A default QSize is invalid and means no parent size, so the panel goes to 0, 0.
    struct {
        QSize parent;
        QPoint topLeft;
    } cases[] = {
        {QSize(1000, 700), QPoint(100, 50)},
        {QSize(640, 480), QPoint(-80, -60)},
        {QSize(801, 601), QPoint(0, 0)},
        {QSize(), QPoint(0, 0)},
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        // The parent's size has to be known before the load, because the panel is centred while
        // loading.
        panel.SetParentClientSize(c.parent);
        auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("DesignWidth=800"),
                                       QStringLiteral("DesignHeight=600")}));
        panel.LoadConfigData(*ini);
        EXPECT_EQ(panel.Size(), QSize(800, 600));
        EXPECT_EQ(QPoint(panel.Left(), panel.Top()), c.topLeft);
        EXPECT_EQ(panel.RenderImage().size(), QSize(800, 600));
    }
    // 640 x 480 keeps the panel's own size and place.
    TMasterPanel panel;
    // A stored size of 640 x 480 counts as no special size. The panel therefore stays at 700 x 500
    // and is not moved either.
    panel.SetBounds(3, 4, 700, 500);
    auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("DesignWidth=640"),
                                   QStringLiteral("DesignHeight=480")}));
    panel.LoadConfigData(*ini);
    EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width(), panel.Height()), QRect(3, 4, 700, 500));
}

TEST(DesignSize, AbsurdSizeIsReportedAndReplaced)
{
    TScriptedUserInterface ui;
    TMasterPanel panel;
    auto ini = storeFromText(crlf({QStringLiteral("[Master]"), QStringLiteral("DesignWidth=-5"),
                                   QStringLiteral("DesignHeight=999999")}));
    panel.LoadConfigData(*ini);
    // Both numbers are out of bounds, and the standard size replaces the pair. The user gets one
    // message that quotes the numbers as they stood in the file.
    EXPECT_EQ(panel.Size(), QSize(640, 480));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("-5 x 999999")));
}

// ---- Elements ----------------------------------------------------------------------------

TEST(Elements, UnknownClassReportedOnceAndTheRestLoads)
{
    TScriptedUserInterface ui;
    TMasterPanel panel;
    // Besides the unknown class in [1], the layout has a section whose name is not a number,
    // sections out of numeric order, and a class name in lower case under another framing key than
    // its own. Of these, just the unknown class may be reported.
    auto ini = storeFromText(crlf({
        QStringLiteral("[Master]"), QStringLiteral("MultiCar=FALSE"), QString(),
        QStringLiteral("[0]"), QStringLiteral("type=TFloorDisplay"), QStringLiteral("Location=1,2,30,40,0,V,U,First"), QString(),
        QStringLiteral("[1]"), QStringLiteral("type=TNoSuchDisplay"), QStringLiteral("Location=1,2,30,40,0,V,U,Lost"), QString(),
        QStringLiteral("[Foreign]"), QStringLiteral("x=1"), QString(),
        QStringLiteral("[7]"), QStringLiteral("advtype=TAdvProbeDisplay"), QStringLiteral("Location=5,6,7,8,9,V,U,Seventh"), QString(),
        QStringLiteral("[2]"), QStringLiteral("emstype=tarrowdisplay"), QStringLiteral("Location=1,2,30,40,0,V,U,Last"),
    }));
    panel.LoadConfigData(*ini);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Error found. Error message of : \nClass TNoSuchDisplay not found"));
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbCancel);
    EXPECT_EQ(ui.messages[0].timeoutMs, 35000);
    ASSERT_EQ(panel.LoadErrors().size(), 1u);
    EXPECT_EQ(panel.LoadErrors()[0].Section, QStringLiteral("1"));

    // Children follow the order of the sections in the file and not their numbers, so [7] comes
    // before [2].
    ASSERT_EQ(panel.ChildCount(), 3);
    EXPECT_EQ(panel.Child(0)->ClassName(), QStringLiteral("TFloorDisplay"));
    EXPECT_EQ(panel.Child(1)->ClassName(), QStringLiteral("TAdvProbeDisplay"));
    EXPECT_EQ(panel.Child(1)->ElementName(), QStringLiteral("Seventh"));
    EXPECT_EQ(panel.Child(2)->ClassName(), QStringLiteral("TArrowDisplay"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel.Child(i)->Panel(), &panel);
    // Car 9 makes the design a large multi-car one.
    EXPECT_EQ(panel.LiveDataType() & ldtMultiLarge, ldtMultiLarge);
}

TEST(Elements, AnElementFailingToReadItsKeysIsReportedAndKept)
{
    TScriptedUserInterface ui;
    TMasterPanel panel;
    // The state is set before the load, so that the test can see whether an element that failed
    // halfway still receives it.
    panel.SetDisplayState(dsLayout | dsInclude);
    auto ini = storeFromText(crlf({
        QStringLiteral("[0]"), QStringLiteral("type=TFailingProbeDisplay"), QStringLiteral("Location=1,2,3,4,0,V,U,Bad"),
        QStringLiteral("Fail=TRUE"), QString(),
        QStringLiteral("[1]"), QStringLiteral("type=TFailingProbeDisplay"), QStringLiteral("Location=1,2,3,4,0,V,U,Good"),
    }));
    panel.LoadConfigData(*ini);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Error found. Error message of : \n'x' is not a valid integer value"));
    ASSERT_EQ(panel.ChildCount(), 2);
    EXPECT_EQ(panel.Child(0)->ElementName(), QStringLiteral("Bad")); // what it read before failing stays
    // The failing element has not just been created: it has joined the panel and taken its display
    // state like the others.
    EXPECT_EQ(panel.Child(0)->DisplayState() & dsLayout, dsLayout);
    EXPECT_EQ(panel.Child(1)->ElementName(), QStringLiteral("Good"));
    // An element remembers the section that it came from, here the one after the failed section.
    EXPECT_EQ(panel.Child(1)->LoadedSection(), QStringLiteral("1"));
}

// What the loader passes over or has to bound is reported in the load error
// box, naming the section, and kept in LoadErrors; the rest still loads.
TEST(Elements, SkippedLinesAndBoundedValuesAreReported)
{
    // Each row has exactly one problem and expects one message box, one entry in LoadErrors and
    // one loaded element. Slot numbers in a list key may not have a leading zero, so "FScan03"
    // ends the list just as a key that is not part of the list does.
    const struct {
        const char *what;
        QStringList lines;
        const char *box; // after "Error found. Error message of : \n"
    } cases[] = {
        {"list stopped by a leading zero",
         {"[0]", "type=TFloorDisplay", "Location=0,0,100,50,0,V,U,Floor", "FScan1-Text0=\"A\"",
          "FScan03-Text0=\"B\"", "FScan5-Text0=\"C\""},
         "In section [0]: the list FScan stops at the line \"FScan03-Text0=\"B\"\"; the list's lines from there on "
         "are not loaded"},
        {"list stopped by a foreign line",
         {"[0]", "type=TFloorDisplay", "Location=0,0,100,50,0,V,U,Floor", "FScan1-Text0=\"A\"", "Colour=5",
          "FScan5-Text0=\"C\""},
         "In section [0]: the list FScan stops at the line \"Colour=5\"; the list's lines from there on are not "
         "loaded"},
        {"section used twice",
         {"[0]", "type=TFloorDisplay", "Location=0,0,100,50,0,V,U,Floor", "FScan1-Text0=\"A\"", "", "[0]",
          "type=TArrowDisplay", "Location=0,0,100,50,0,V,U,Arrow"},
         "the section [0] appears more than once; only the first one is loaded"},
        {"element beyond the design size limit",
         {"[0]", "type=TFloorDisplay", "Location=0,0,100000,-3,0,V,U,Floor", "FScan1-Text0=\"A\""},
         "In section [0]: the element size 100000 x -3 lies outside 0 to 8192; using 8192 x 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TScriptedUserInterface ui;
        TMasterPanel panel;
        auto ini = storeFromText(crlf(c.lines));
        panel.LoadConfigData(*ini);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Error found. Error message of : \n") + QString::fromLatin1(c.box));
        EXPECT_EQ(ui.messages[0].timeoutMs, 35000);
        ASSERT_EQ(panel.LoadErrors().size(), 1u);
        EXPECT_EQ(panel.LoadErrors()[0].Section, QStringLiteral("0"));
        // The first section loads once, with what came before the problem.
        ASSERT_EQ(panel.ChildCount(), 1);
        auto *floor = dynamic_cast<TFloorDisplay *>(panel.Child(0));
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->FloorList().GetShortStr(1), QStringLiteral("A"));
        // In the two rows about lists, slot 5 stands after the line that stopped the reading, so
        // its text must be missing. The other two rows have no slot 5 at all.
        EXPECT_EQ(floor->FloorList().GetShortStr(5), QString());
    }
}

TEST(Elements, ElementSizesAreBoundedBeforeTheElementUsesThem)
{
    TScriptedUserInterface ui;
    TMasterPanel panel;
    // The limit of 8192 is itself allowed, and so is a height of 0. The 8193 is one too many and
    // is cut to 8192 with a report, while the second element passes without one.
    auto ini = storeFromText(crlf({"[0]", "type=TFloorDisplay", "Location=5,6,8192,8193,0,V,U,Big", "",
                                   "[1]", "type=TFloorDisplay", "Location=5,6,8192,0,0,V,U,Fits"}));
    panel.LoadConfigData(*ini);
    ASSERT_EQ(panel.ChildCount(), 2);
    EXPECT_EQ(panel.Child(0)->BoundsRect(), QRect(5, 6, 8192, 8192));
    EXPECT_EQ(panel.Child(1)->BoundsRect(), QRect(5, 6, 8192, 0));
    ASSERT_EQ(panel.LoadErrors().size(), 1u);
    EXPECT_EQ(panel.LoadErrors()[0].Section, QStringLiteral("0"));
}

TEST(Elements, SavedInChildOrderWithTheirFramingKeyAndReloadedInOrder)
{
    TMasterPanel panel;
    // Without this call the first save would write the starting range of 0 to 119, while the
    // reloaded panel derives its range from the floor names. The comparison of the two texts at
    // the end would then fail.
    panel.SetFloorNames(panel.FloorNames()); // scan range from the floor names, as a new design has
    panel.AppendChild(std::make_unique<TEmsProbeDisplay>())->SetElementName(QStringLiteral("one"));
    panel.AppendChild(std::make_unique<TFloorDisplay>())->SetElementName(QStringLiteral("two"));
    panel.AppendChild(std::make_unique<TAdvProbeDisplay>())->SetElementName(QStringLiteral("three"));
    // The back of the stack is child 0, so the order becomes three, one, two. The section numbers
    // in the saved text follow that order.
    panel.SendToBack(panel.Child(2));
    const QString text = savedText(panel);
    EXPECT_EQ(sectionLines(text, QStringLiteral("0")).first(), QStringLiteral("advtype=TAdvProbeDisplay"));
    EXPECT_EQ(sectionLines(text, QStringLiteral("1")).first(), QStringLiteral("emstype=TEmsProbeDisplay"));
    EXPECT_EQ(sectionLines(text, QStringLiteral("2")).first(), QStringLiteral("type=TFloorDisplay"));
    // The size of 100 x 50 and the flag value 16384 are what a floor element starts with, as the
    // test sets nothing but its name.
    EXPECT_EQ(sectionLines(text, QStringLiteral("2")).at(1), QStringLiteral("Location=0,0,100,50,0,V,U,two,1,16384,0"));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n[1]\r\n")));

    TMasterPanel back;
    auto ini = storeFromText(text);
    back.LoadConfigData(*ini);
    ASSERT_EQ(back.ChildCount(), 3);
    EXPECT_EQ(back.Child(0)->ElementName(), QStringLiteral("three"));
    EXPECT_EQ(back.Child(1)->ElementName(), QStringLiteral("one"));
    EXPECT_EQ(back.Child(2)->ElementName(), QStringLiteral("two"));
    // Saving the reloaded panel must give the same text again, so a value that is lost or altered
    // on either the way out or the way in shows up.
    EXPECT_EQ(savedText(back), text);
}

TEST(Elements, LoadedElementsTakeThePanelStateAndScale)
{
    TMasterPanel panel;
    panel.SetDisplayState(dsLayout | dsInclude);
    auto ini = storeFromText(crlf({QStringLiteral("[0]"), QStringLiteral("type=TFloorDisplay"),
                                   QStringLiteral("Location=1,2,30,40,0,H,U,Hidden")}));
    panel.LoadConfigData(*ini);
    ASSERT_EQ(panel.ChildCount(), 1);
    // Two bits come on top of the state that was set: dsNoPlayAVI, and dsHidden from the H in the
    // Location line. The casts to int let a failure print plain numbers.
    EXPECT_EQ(int(panel.Child(0)->DisplayState()), int(dsLayout | dsNoPlayAVI | dsInclude | dsHidden));
    EXPECT_FALSE(panel.Child(0)->Visible());
}

// ---- Live-data type ----------------------------------------------------------------------

TEST(LiveDataType, ComputedMembers)
{
    // What the elements need is added to the stored type. A need that was not stored, such as
    // ldtStock over 0, also sets ldtForced. Forced bits that no element calls for are dropped
    // again, so the second row comes down to ldtEms, while kinds that were stored without force
    // stay.
    struct {
        TLiveDataType stored;
        TLiveDataType needs;
        TLiveDataType expected;
    } cases[] = {
        {0, ldtStock, ldtStock | ldtForced},
        {ldtForced | ldtDestForced | ldtEms, 0, ldtEms},
        {ldtDestination, ldtDestination | ldtDestForced, ldtDestination | ldtDestForced},
        {ldtTraffic | ldtIntercom, 0, ldtTraffic | ldtIntercom},
        {0, ldtTraffic, ldtTraffic | ldtForced},
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()))->needs = c.needs;
        panel.SetLiveDataType(c.stored);
        EXPECT_EQ(panel.GetLiveDataType(), c.expected);
        // LiveDataType is the fourteenth key of the section, hence index 13. A new key written
        // before it would shift this index.
        EXPECT_EQ(sectionLines(savedText(panel), QStringLiteral("Master")).at(13),
                  QStringLiteral("LiveDataType=%1").arg(c.expected));
    }
}

TEST(LiveDataType, TrafficHookReachesEveryElement)
{
    TMasterPanel panel;
    auto *a = static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()));
    auto *b = static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()));
    panel.SetLiveDataType(ldtTraffic);
    panel.SetLiveDataType(0);
    // The hook is sent both when traffic is switched on and when it is switched off again, so each
    // element has received it twice.
    EXPECT_EQ(a->received, (std::vector<std::uint32_t>{wmTrafficHook, wmTrafficHook}));
    EXPECT_EQ(b->received, a->received);
}

// ---- Broadcasts ------------------------------------------------------------------------

class Broadcasting : public ::testing::Test {
protected:
    // Appends a probe on top of those already there, so the one added last is the first that
    // Broadcast visits. The hide text lists the layers that the probe masks. The panel owns the
    // probe.
    TProbeDisplay *add(int layer, const char *hide, const char *text)
    {
        auto *p = static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()));
        p->SetLayer(layer);
        p->SetHideLayers(QString::fromLatin1(hide));
        p->SetText(QString::fromLatin1(text));
        return p;
    }
    // Declared before the panel, so it is destroyed after it and is still there while the panel is
    // being taken down.
    TScriptedUserInterface ui;
    TMasterPanel panel;
};

TEST_F(Broadcasting, NonZeroResultStopsTheWalkAndTheMaskUsesOnlyVisitedElements)
{
    TProbeDisplay *bottom = add(1, "3", "masks layer 3");
    TProbeDisplay *middle = add(3, "", "on layer 3");
    TProbeDisplay *top = add(2, "", "top");
    // The walk goes top, middle, bottom, and this result ends it at the middle. The bottom probe
    // is the one that masks layer 3, and since it is not reached its mask must not count.
    middle->resultToSet = 1;

    // A named message and not a temporary, because the result is read back from it after the
    // broadcast.
    TLiveDataMessage m = TLiveDataMessage::From(MakeTemperature(70, 1));
    panel.Broadcast(m);
    EXPECT_EQ(top->received.size(), 1u);
    EXPECT_EQ(middle->received.size(), 1u);
    EXPECT_TRUE(bottom->received.empty());
    EXPECT_EQ(m.Result, 1);
    EXPECT_EQ(panel.LastMaskedLayers(), 0u);
    EXPECT_FALSE(middle->ObjectMasked());

    // The mask pass alone delivers nothing, so nothing stops it.
    TLiveDataMessage changed(wmElementsChanged);
    panel.Broadcast(changed);
    EXPECT_EQ(top->received.size(), 1u);
    // Layer n is bit n of the mask word. This pass reaches the bottom probe, so bit 3 is set and
    // the middle probe on layer 3 becomes masked.
    EXPECT_EQ(panel.LastMaskedLayers(), 1u << 3);
    EXPECT_TRUE(middle->ObjectMasked());
}

TEST_F(Broadcasting, TopmostFirstAndDroppedWithABeepWhileBusy)
{
    std::vector<int> order;
    // Notes its id for each message it handles, so the vector shows the order of the visits. The
    // probe with id 1 also sends a broadcast from inside its handler.
    struct TOrderProbe : TProbeDisplay {
        std::vector<int> *order = nullptr;
        int id = 0;
        TMasterPanel *panel = nullptr;
        bool nest = true;
        void HandleMessage(TLiveDataMessage &m) override
        {
            order->push_back(id);
            if (id == 1 && nest) { // a nested broadcast from a handler is dropped
                TLiveDataMessage nested(wmTimeDate);
                panel->Broadcast(nested);
            }
            TProbeDisplay::HandleMessage(m);
        }
    };
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<TOrderProbe>();
        p->order = &order;
        p->id = i;
        p->panel = &panel;
        panel.AppendChild(std::move(p));
    }
    panel.Broadcast(MakeCarPacket(0, 3, 0, pfTravelUp));
    // Each id appears once. Had the nested message been delivered, ids would repeat here; the
    // single beep below stands for the one that was dropped.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ui.beeps, 1);

    // Plain broadcast: first to last.
    order.clear();
    // The nested call would disturb the next check, so it is switched off first. The cast is valid
    // because all three children were made as TOrderProbe.
    for (int i = 0; i < 3; ++i)
        static_cast<TOrderProbe *>(panel.Child(i))->nest = false;
    TLiveDataMessage hook(wmTrafficHook);
    panel.PlainBroadcast(hook);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(Broadcasting, TimerPassRunsRegisteredHooksThenTheMaskPass)
{
    TProbeDisplay *masker = add(1, "2", "shows");
    TProbeDisplay *masked = add(2, "", "hidden soon");
    TProbeDisplay *idle = add(3, "", "");
    panel.AddToTimerList(masker);
    panel.AddToTimerList(idle);
    panel.AddToTimerList(masker); // once only

    panel.OnTimer();
    // The probe was added twice but its hook runs once, so the list does not keep duplicates.
    EXPECT_EQ(masker->timerCalls, 1);
    EXPECT_EQ(idle->timerCalls, 1);
    EXPECT_EQ(masked->timerCalls, 0);
    EXPECT_FALSE(masked->ObjectMasked()); // no hook reported a change

    // The hook's result says which layers have changed. A result other than 0 is what makes the
    // panel run the mask pass; before this the hooks reported none, and layer 2 stayed unmasked.
    masker->timerResult = masker->HideLayersWord();
    panel.OnTimer();
    EXPECT_TRUE(masked->ObjectMasked());
    EXPECT_TRUE(masker->received.empty()); // the mask pass delivers nothing

    panel.DeleteChild(idle); // leaves the timer list with the panel
    // The element is gone by now, so the pointer may be compared but no longer followed.
    EXPECT_FALSE(panel.InTimerList(idle));
    panel.OnTimer();
    // Three timer passes have run by now. Removing the other element must not make the pass skip
    // this one.
    EXPECT_EQ(masker->timerCalls, 3);
}

TEST_F(Broadcasting, PresetDataSendsCarsTimeAndTemperature)
{
    TProbeDisplay *p = add(1, "", "");
    std::vector<TLiveDataMessage> seen;
    // Keeps whole messages, because the received list of a probe holds just their numbers and the
    // test has to look into the records.
    struct TRecorder : TProbeDisplay {
        std::vector<TLiveDataMessage> *seen = nullptr;
        void HandleMessage(TLiveDataMessage &m) override
        {
            seen->push_back(m);
            TProbeDisplay::HandleMessage(m);
        }
    };
    auto r = std::make_unique<TRecorder>();
    r->seen = &seen;
    panel.AppendChild(std::move(r));
    // Without a panel the call must return quietly; the count of 29 further down shows that
    // nothing was sent here.
    TMasterPanel::SendPresetData(nullptr, 1, 0, QDateTime(), true, true, true, 70); // nothing
    TMasterPanel::SendPresetData(&panel, 5, 0x1FF, QDateTime(QDate(2026, 3, 4), QTime(13, 45)), true, false, true, 70);
    // 27 car packets, for cars 0 to 26, then one time record and one temperature record.
    ASSERT_EQ(seen.size(), 29u);
    for (int car = 0; car < 27; ++car) {
        const TWMLPacket pk = seen[std::size_t(car)].As<TWMLPacket>();
        EXPECT_EQ(pk.Msg, wmCarPacket);
        EXPECT_EQ(pk.Data.CarNumber, car);
        EXPECT_EQ(pk.Data.Scan, 5);
        // The message number was passed as 0x1FF, and the packet's field is one byte, so 0xFF is
        // what remains.
        EXPECT_EQ(pk.Data.MessNum, 0xFF);
        EXPECT_EQ(pk.Data.Flags, pfTravelUp | pfArrivalDown | pfDoorOpen);
        // Joining the four bytes with | tests them together: the result is 0 just when each of
        // them is 0. Preset packets therefore carry no floor text and no second flags.
        EXPECT_EQ(pk.DAscii.Flags2 | pk.DAscii.MSChar | pk.DAscii.MDChar | pk.DAscii.LSChar, 0);
    }
    const TimeDate_record td = seen[27].As<TimeDate_record>();
    EXPECT_EQ(td.Msg, wmTimeDate);
    EXPECT_EQ(td.Hour, 13);
    EXPECT_EQ(td.Minutes, 45);
    EXPECT_EQ(td.Month(), 3);
    EXPECT_EQ(td.TimeOption(), 0);
    EXPECT_EQ(td.Day, 4);
    EXPECT_EQ(td.Year, 2026u);
    const Temperature_record t = seen[28].As<Temperature_record>();
    EXPECT_EQ(t.Temperature, 70);
    EXPECT_EQ(t.Format, 1);
    EXPECT_EQ(p->received.size(), 29u);
}

TEST(Records, SixteenBytesLaidOutAsTheWireRecord)
{
    const TWMLPacket p = MakeCarPacket(3, 7, 9, 0x28, 0x40, QByteArray("B1 "));
    const TLiveDataMessage m = TLiveDataMessage::From(p);
    EXPECT_EQ(m.Msg, 0x4C9u);
    // The message number takes bytes 0 to 3, so the data starts at byte 4: second flags, three
    // floor characters, scan, message number, flags, car.
    const std::uint8_t expected[8] = {0x40, 'B', '1', ' ', 7, 9, 0x28, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.Byte(4 + i), expected[i]) << i;
    // The last four bytes read as one little-endian number: 7, 9, 0x28 and 3 give 0x03280907.
    // Moving a field in the record would change this value.
    EXPECT_EQ(m.LParam(), 0x03280907u);
    TDestination_record d;
    d.Floor[0] = 'A';
    d.Slot = 12;
    d.Source = 2;
    // The destination record shares the size but not the fields: its floor text starts at byte 5,
    // and slot and source follow at bytes 8 and 9.
    const TLiveDataMessage dm = TLiveDataMessage::From(d);
    EXPECT_EQ(dm.Byte(5), 'A');
    EXPECT_EQ(dm.Byte(8), 12);
    EXPECT_EQ(dm.Byte(9), 2);
}

// ---- Magnifier, floor names, background ---------------------------------------------------

TEST(Panel, MagnifierScalesPanelAndElementsOnce)
{
    TMasterPanel panel;
    panel.SetBounds(10, 20, 640, 480);
    TBaseDisplay *e = panel.AppendChild(std::make_unique<TFloorDisplay>());
    e->SetBounds(100, 50, 101, 51);
    panel.SetMagnifier(150);
    // Place and size both grow by half: 10 and 20 become 15 and 30, and 640 x 480 becomes 960 x
    // 720.
    EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width(), panel.Height()), QRect(15, 30, 960, 720));
    EXPECT_EQ(e->BoundsRect(), QRect(150, 75, 152, 77)); // 151.5 and 76.5 round up
    panel.SetMagnifier(100);
    // Setting 100 does not undo the earlier scaling. The panel stays 960 wide, and the enlarged
    // size now counts as the size at 100 percent.
    EXPECT_EQ(panel.Width(), 960);
    EXPECT_EQ(e->Magnifier(), 100);
}

TEST(Panel, SetFloorNamesTakesTheScanRangeOfCarZero)
{
    TMasterPanel panel;
    TFloorNames names;
    names.SetZeroStart(true);
    names.SetFloorStr(0, QStringLiteral("G,1-9"));
    panel.SetFloorNames(names);
    EXPECT_EQ(panel.MinScanSlot(), 0);
    // G and 1 to 9 make 10 names, which gives the upper end; the zero start moves just the lower
    // end, to 0.
    EXPECT_EQ(panel.MaxScanSlot(), 10);
}

TEST(Panel, PlacedElementTakesTheBandAndTheTimedKindsJoinTheTimerList)
{
    const struct {
        const char *className;
        bool timed;
    } kinds[] = {
        {"TFloorDisplay", false},      {"TArrowDisplay", false},       {"TGenericDisplay", false},
        {"TFMTDisplay", true},         {"TStockTickerDisplay", true}, {"TDestinationDisplay", true},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.className);
        TMasterPanel panel;
        panel.SetDisplayState(dsLayout);
        // Placing does in one call what loading does for an element in a file: it creates it, puts
        // it on top, gives it the panel's state and, for the timed kinds, enters it in the timer
        // list.
        TBaseDisplay *e = panel.PlaceElement(QLatin1String(k.className), QRect(30, 40, 120, 60));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ClassName(), QLatin1String(k.className));
        EXPECT_EQ(panel.Child(panel.ChildCount() - 1), e);
        EXPECT_EQ(e->BoundsRect(), QRect(30, 40, 120, 60));
        EXPECT_TRUE(e->DisplayState() & dsLayout);
        EXPECT_EQ(panel.InTimerList(e), k.timed);

        // A band of 15 pixels or less keeps the element's own size.
        const QSize own = TElementClasses::Instance().Create(QLatin1String(k.className))->BoundsRect().size();
        // The band is 16 wide but 15 high, so one side at the limit is enough to reject its size.
        // Its corner still decides where the element goes.
        TBaseDisplay *small = panel.PlaceElement(QLatin1String(k.className), QRect(5, 6, 16, 15));
        EXPECT_EQ(small->BoundsRect(), QRect(QPoint(5, 6), own));
    }
    TMasterPanel panel;
    EXPECT_THROW(panel.PlaceElement(QStringLiteral("TNope"), QRect(0, 0, 50, 50)), EUserError);
    // The exception must leave the panel as it was, without a half-made child.
    EXPECT_EQ(panel.ChildCount(), 0);
}

TEST(Panel, RelativePicturesResolveAgainstEachPanelsOwnFolder)
{
    QTemporaryDir dir;
    writePng(dir.filePath(QStringLiteral("bg.png")), 8, 6, Qt::green);
    const QString layout = crlf({QStringLiteral("[Master]"), QStringLiteral("BackgroundFileName=\"~bg.png\"")});

    TMasterPanel here;
    here.SetPictureFolder(dir.path());
    TMasterPanel elsewhere;
    elsewhere.SetPictureFolder(dir.filePath(QStringLiteral("other")));
    // Without a folder the process's current folder is not asked either.
    TMasterPanel unsaved;
    const QString cwd = QDir::currentPath();
    // The current folder now holds a bg.png, so a lookup that fell back on it would find the
    // picture and fail the checks on the other two panels. The setting belongs to the whole
    // process, which is why the old folder is restored before the checks.
    QDir::setCurrent(dir.path());
    for (TMasterPanel *panel : {&here, &elsewhere, &unsaved}) {
        auto ini = storeFromText(layout);
        panel->LoadConfigData(*ini);
        auto *probe = static_cast<TProbeDisplay *>(panel->AppendChild(std::make_unique<TProbeDisplay>()));
        // A caption starting with ~ is a picture reference too, so this checks that elements use
        // the same folder as the background of their panel.
        probe->SetText(QStringLiteral("~bg.png"));
    }
    QDir::setCurrent(cwd);

    EXPECT_EQ(here.GetBackground().Width(), 8);
    EXPECT_NE(here.Child(0)->QVPicture().QVPictObj(), nullptr);
    for (TMasterPanel *panel : {&elsewhere, &unsaved}) {
        EXPECT_EQ(panel->GetBackground().Width(), 0);
        EXPECT_EQ(panel->BackgroundFileName(), QStringLiteral("bg.png")); // kept for saving
        EXPECT_EQ(panel->Child(0)->QVPicture().QVPictObj(), nullptr);
    }
}

TEST(Panel, BackgroundStretchedOverTheSurfaceUnderTheElements)
{
    QTemporaryDir dir;
    // 2 x 2 picture, one colour per quadrant.
    QImage q(2, 2, QImage::Format_RGB32);
    q.setPixel(0, 0, qRgb(255, 0, 0));
    q.setPixel(1, 0, qRgb(0, 255, 0));
    q.setPixel(0, 1, qRgb(0, 0, 255));
    q.setPixel(1, 1, qRgb(255, 255, 0));
    const QString path = dir.filePath(QStringLiteral("quad.png"));
    q.save(path);
    TMasterPanel panel;
    panel.SetBackgroundFileName(path);
    const QImage img = panel.RenderImage();
    ASSERT_EQ(img.size(), QSize(640, 480));
    // Stretched to 640 x 480, each source pixel covers a quarter of 320 x 240. One pixel in each
    // corner is enough to show that the picture is neither tiled nor mirrored.
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(639, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(0, 479), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(639, 479), qRgb(255, 255, 0));

    TBaseDisplay *e = panel.AppendChild(std::make_unique<TFloorDisplay>());
    // The element lies across the centre at 320, 240. The first pixel of its piece is then in the
    // red quarter and the last in the yellow one, which a piece cut from the wrong place would
    // miss.
    e->SetBounds(300, 220, 40, 40);
    const QImage piece = panel.GetBackGroundPiece(e);
    ASSERT_EQ(piece.size(), QSize(40, 40));
    EXPECT_EQ(piece.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(piece.pixel(39, 39), qRgb(255, 255, 0));

    TMasterPanel plain;
    plain.SetColor(0x00332211);
    // The panel's colour has red in its lowest byte and blue in the third, the reverse of qRgb, so
    // 0x00332211 is drawn with red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(plain.RenderImage().pixel(5, 5), qRgb(0x11, 0x22, 0x33));
}

} // namespace
