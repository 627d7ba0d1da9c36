/*
 * Checks which run-time text messages a TRealTimeDisplay accepts, what hides or clears its text,
 * and how its half-screen setting is chosen, loaded and saved. The first two tests put a display
 * on a TMasterPanel, feed it through Broadcast and read the result back with Text(). The last one
 * works from the panel's live data type and from a layout section.
 */
#include "surface/realtimedisplay.h"

#include "elementtestutil.h"
#include "surface/livedata.h"

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

TEST(RealTimeDisplay, KindsReachTheCarsTheyAreMeantFor)
{
    // Kind 19 shows on the full-screen display and kind 18 on the half-screen one, in both cases
    // with car number 0. Kind 62 goes by third instead: car 2 shows it for third 2 but not for 3.
    const struct {
        bool halfScreen;
        int car, kind, third;
        bool shows;
    } cases[] = {
        {false, 0, 19, 0, true},  {false, 0, 18, 0, false}, {true, 0, 18, 0, true},  {true, 0, 19, 0, false},
        {false, 2, 19, 0, false}, {true, 2, 18, 0, false},  {false, 2, 62, 2, true}, {false, 2, 62, 3, false},
        {false, 0, 62, 0, true},
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        auto *r = addElement(panel, std::make_unique<TRealTimeDisplay>());
        r->SetCarNumber(c.car);
        r->SetHalfScreen(c.halfScreen);
        r->SetBaseText(QStringLiteral("Intercom: {1}"));
        TLiveDataMessage m = runTimeText(c.kind, "Car 2 calling", c.third);
        panel.Broadcast(m);
        EXPECT_EQ(r->Text(), c.shows ? QStringLiteral("Intercom: Car 2 calling") : QString())
            << "half " << c.halfScreen << " car " << c.car << " kind " << c.kind << " third " << c.third;
    }
}

TEST(RealTimeDisplay, ClearingKindsAndTheSevenBitPriority)
{
    TMasterPanel panel;
    auto *r = addElement(panel, std::make_unique<TRealTimeDisplay>());
    r->SetBaseText(QStringLiteral("{1}"));
    r->SetNoDisplayText(QStringLiteral("5,64"));
    // The text is set again in each round, so every clearing kind meets a display that has
    // something to clear.
    for (int kind : {0, 4, 8}) {
        TLiveDataMessage text = runTimeText(19, "Evacuate");
        panel.Broadcast(text);
        EXPECT_EQ(r->Text(), QStringLiteral("Evacuate"));
        TLiveDataMessage clear = runTimeText(kind, "");
        panel.Broadcast(clear);
        EXPECT_EQ(r->Text(), QString()) << "kind " << kind;
    }
    TLiveDataMessage text = runTimeText(19, "Evacuate");
    panel.Broadcast(text);
    panel.Broadcast(MakeCarPacket(0, 1, 0x85, 0)); // 0x85 counts as 5
    EXPECT_EQ(r->LastPNum(), 5);
    EXPECT_EQ(r->Text(), QString());
    panel.Broadcast(MakeCarPacket(0, 1, 64, 0));
    EXPECT_EQ(r->Text(), QString());
    // 3 is not in the list, and the text returns without a new message: a listed priority hides
    // the text but does not erase it.
    panel.Broadcast(MakeCarPacket(0, 1, 3, 0));
    EXPECT_EQ(r->Text(), QStringLiteral("Evacuate"));
}

TEST(RealTimeDisplay, HalfScreenFollowsTheDesignAndTheLayout)
{
    TMasterPanel panel;
    // Exactly one of the two bits gives half screen; none or both give full screen.
    const struct {
        TLiveDataType type;
        bool half;
    } cases[] = {{0, false}, {ldtEms, true}, {ldtIntercom, true}, {ldtEms | ldtIntercom, false}};
    for (const auto &c : cases) {
        panel.SetLiveDataType(c.type);
        TRealTimeDisplay r;
        r.InitHalfScreenFromPanel(panel);
        EXPECT_EQ(r.HalfScreen(), c.half) << c.type;
    }

    // Starting from 0 means that the ldtEms bit found below was set by the load.
    panel.SetLiveDataType(0);
    auto ini = storeFromText(QStringLiteral("[0]\r\nemstype=TRealTimeDisplay\r\nLocation=0,0,300,60,0,V,U,RT\r\n"
                                             "Text0=\"Attention: {1}\"\r\nHalfScreen=TRUE\r\nNoDisplay=1-3,\r\n"));
    panel.LoadConfigData(*ini);
    auto *r = dynamic_cast<TRealTimeDisplay *>(panel.Child(0));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->HalfScreen());
    EXPECT_EQ(r->BaseText(), QStringLiteral("Attention: {1}"));
    EXPECT_TRUE(panel.LiveDataType() & ldtEms);
    const QStringList keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("HalfScreen=TRUE")));
    EXPECT_TRUE(keys.contains(QStringLiteral("NoDisplay=1-3,")));
}

} // namespace
