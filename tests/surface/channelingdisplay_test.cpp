#include "surface/channelingdisplay.h"

#include "elementtestutil.h"
#include "surface/livedata.h"

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

TEST(ChannelingDisplay, InsertsTheRunTimeTextAtTheMarker)
{
    TMasterPanel panel;
    auto *c = addElement(panel, std::make_unique<TChannelingDisplay>());
    c->SetBaseText(QStringLiteral("Paging {1} now"));
    c->SetNoDisplayText(QStringLiteral("5-7,63"));
    EXPECT_EQ(c->Text(), QString()); // nothing received yet

    TLiveDataMessage m = runTimeText(1, "Car 3");
    panel.Broadcast(m);
    EXPECT_EQ(c->Text(), QStringLiteral("Paging Car 3 now"));

    panel.Broadcast(MakeCarPacket(0, 1, 6, 0)); // a hidden priority number
    EXPECT_EQ(c->Text(), QString());
    panel.Broadcast(MakeCarPacket(0, 1, 64, 0)); // beyond the set: never hidden
    EXPECT_EQ(c->Text(), QStringLiteral("Paging Car 3 now"));
    panel.Broadcast(MakeCarPacket(1, 1, 6, 0)); // another car
    EXPECT_EQ(c->Text(), QStringLiteral("Paging Car 3 now"));

    panel.SetDisplayState(kLayoutState);
    EXPECT_EQ(c->Text(), QStringLiteral("Paging {1} now"));
    panel.SetDisplayState(kViewState);
    // Only the first marker is replaced; without one the base text shows as it is.
    c->SetBaseText(QStringLiteral("{1} and {1}"));
    EXPECT_EQ(c->Text(), QStringLiteral("Car 3 and {1}"));
    c->SetBaseText(QStringLiteral("Attention"));
    EXPECT_EQ(c->Text(), QStringLiteral("Attention"));
    // Kinds other than 1 are not for this display.
    TLiveDataMessage other = runTimeText(19, "Other");
    panel.Broadcast(other);
    EXPECT_EQ(c->RunTimeText(), QStringLiteral("Car 3"));
}

TEST(ChannelingDisplay, BaseTextAndHiddenNumbersRoundTripThroughTheLayout)
{
    TMasterPanel panel;
    auto *c = addElement(panel, std::make_unique<TChannelingDisplay>());
    c->SetBaseText(QStringLiteral("Paging {1}"));
    c->SetNoDisplayText(QStringLiteral("2,5-7"));
    QStringList keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("emstype=TChannelingDisplay")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Text0=\"Paging {1}\"")));
    EXPECT_TRUE(keys.contains(QStringLiteral("NoDisplay=2,5-7,")));
    EXPECT_EQ(keys.filter(QStringLiteral("Text0=")).size(), 1);

    const auto again = savedAndReloaded(panel);
    auto *back = dynamic_cast<TChannelingDisplay *>(again->Child(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->BaseText(), QStringLiteral("Paging {1}"));
    EXPECT_EQ(back->NoDisplayBits().Members(), (std::vector<int>{2, 5, 6, 7}));

    // An empty base text stays empty rather than reading back as "Base".
    c->SetBaseText(QString());
    const auto third = savedAndReloaded(panel);
    EXPECT_EQ(dynamic_cast<TChannelingDisplay *>(third->Child(0))->BaseText(), QString());
}

} // namespace
