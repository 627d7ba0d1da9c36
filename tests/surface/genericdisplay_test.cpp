/*
 * Checks how a generic display picks the item it shows: the list is searched from item 1 upwards,
 * and the first item whose flag, floor, message and secondary conditions all hold gives the
 * caption. Each test fills a list, hands it to an element on a panel, and then broadcasts car
 * packets or secondary messages and reads the caption. The state of the secondary inputs is kept
 * by the panel and not by the message, so an input must be switched before the message that makes
 * the element choose again. Zero-based scan numbers and the saving and loading of the masks are
 * covered as well.
 */
#include "surface/genericdisplay.h"

#include "elementtestutil.h"
#include "storage/floornames.h"
#include "surface/livedata.h"

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

// Each record holds the wanted value first and the mask of compared bits second. {0x20, 0x20} asks
// for bit 0x20 to be set, and {7u << 24, 0xFF000000u} asks for a top byte of 7. A default record
// compares no bits and so accepts anything, and secondary number 0 asks for no input.
std::unique_ptr<TDispDataItem> maskedItem(const QString &text, DataMaskRecord flags, DataMaskRecord floor = {},
                                          DataMaskRecord mess = {}, int secondary = 0)
{
    auto item = textItem(text);
    item->SetFlagsR(flags);
    item->SetFloorR(floor);
    item->SetMessR(mess);
    item->SetSecondaryRecd(TSecondary_Num_record{std::uint8_t(secondary), 0, 0, 0});
    return item;
}

class GenericDisplayTest : public ::testing::Test {
protected:
    // Tells the elements on the panel that an input of source 3 may have changed. It does not
    // switch the input, so tests call Toggle first; a number that was not toggled just causes a
    // new choice.
    void secondaryMessage(int number)
    {
        TDestination_record r;
        r.Command = 1;
        r.Slot = std::uint8_t(number);
        r.Source = 3;
        panel.Broadcast(r);
    }

    TMasterPanel panel;
    TDispDataList list{TGenericDisplay::ListCapacity};
};

TEST_F(GenericDisplayTest, FirstItemWhoseMasksMatchTheCarDataWins)
{
    DataMaskRecord lobby;
    SetDataMaskText(lobby, QStringLiteral("**L")); // byte 2 (LSChar) = "L"
    list.SetDataItem(0, textItem(QStringLiteral("Item 0 is never chosen")));
    // The message number sits in the top byte of its mask word, hence the shift by 24.
    list.SetDataItem(1, maskedItem(QStringLiteral("Priority 7"), {}, {}, {7u << 24, 0xFF000000u}));
    list.SetDataItem(2, maskedItem(QStringLiteral("Door open"), {0x20, 0x20}));
    list.SetDataItem(3, maskedItem(QStringLiteral("Lobby"), {}, lobby));
    // The second flag byte lies above the first in the flag word, so 0x0100 is the lowest bit of
    // the second byte.
    list.SetDataItem(4, maskedItem(QStringLiteral("Fire service"), {0x0100, 0x0100}));
    // An item without conditions matches every packet, so it has to stand last; items after it
    // could not be reached.
    list.SetDataItem(5, textItem(QStringLiteral("Anything else")));
    auto *g = addElement(panel, std::make_unique<TGenericDisplay>());
    g->SetCarNumber(2);
    g->SetGenericList(list);
    EXPECT_EQ(g->Text(), QStringLiteral("Item 0 is never chosen")); // the editor's preview
    EXPECT_FALSE(g->MCEmpty());

    // The first row satisfies items 1, 2 and 3 at once, and the lowest number wins. The later rows
    // take conditions away one by one. In the row with flags 0x28 the extra bit 0x08 lies outside
    // the mask 0x20, so "Door open" still matches.
    const struct {
        int flags, flags2, mess;
        const char *floor;
        const char *shown;
    } cases[] = {
        {0x20, 0, 7, "  L", "Priority 7"},
        {0x20, 0, 0, "  L", "Door open"},
        {0x00, 0, 0, "  L", "Lobby"},
        {0x00, 0, 0, "  3", "Anything else"},
        {0x28, 0, 3, "  3", "Door open"},
        {0x00, pf2FireMain, 0, "  3", "Fire service"},
    };
    for (const auto &c : cases) {
        panel.Broadcast(MakeCarPacket(2, 4, c.mess, std::uint8_t(c.flags), std::uint8_t(c.flags2), QByteArray(c.floor)));
        EXPECT_EQ(g->Text(), QString::fromUtf8(c.shown)) << c.flags << "/" << c.mess << "/" << c.floor;
    }
    // Other cars' packets are not this element's business.
    panel.Broadcast(MakeCarPacket(1, 4, 7, 0x20));
    // This packet carries message 7, which would show "Priority 7" if car 1 were accepted. The
    // caption from the last row has to stay.
    EXPECT_EQ(g->Text(), QStringLiteral("Fire service"));
}

TEST_F(GenericDisplayTest, ListWithoutConditionsIgnoresCarPackets)
{
    list.SetDataItem(0, textItem(QStringLiteral("Preview")));
    list.SetDataItem(1, textItem(QStringLiteral("One")));
    auto *g = addElement(panel, std::make_unique<TGenericDisplay>());
    g->SetGenericList(list);
    // With no mask and no secondary number in the list, a packet must not start a search. If it
    // did, item 1 would match and replace the preview.
    EXPECT_TRUE(g->MCEmpty());
    EXPECT_TRUE(g->SecondaryEmpty());
    panel.Broadcast(MakeCarPacket(0, 3, 0, 0x20));
    EXPECT_EQ(g->Text(), QStringLiteral("Preview"));
    // A preview sets the caption directly from the numbered item, without a packet.
    g->PreviewItem(1);
    EXPECT_EQ(g->Text(), QStringLiteral("One"));
}

TEST_F(GenericDisplayTest, SecondaryNumbersOfTheCarOrItsHallSlot)
{
    list.SetDataItem(1, maskedItem(QStringLiteral("Input 5"), {}, {}, {}, 5));
    list.SetDataItem(2, maskedItem(QStringLiteral("Input 40"), {}, {}, {}, 40));
    list.SetDataItem(3, textItem(QStringLiteral("Default")));
    auto *g = addElement(panel, std::make_unique<TGenericDisplay>());
    g->SetCarNumber(3);
    g->SetGenericList(list);
    EXPECT_FALSE(g->SecondaryEmpty());

    // No input is on yet, so items 1 and 2 both fail and the unconditional item 3 is shown.
    secondaryMessage(0);
    EXPECT_EQ(g->Text(), QStringLiteral("Default"));
    panel.SecondaryIOSets().Toggle(3, 5);
    secondaryMessage(5);
    EXPECT_EQ(g->Text(), QStringLiteral("Input 5"));
    // A second Toggle of the same number switches input 5 off again, so it cannot decide the next
    // choice.
    panel.SecondaryIOSets().Toggle(3, 5);
    panel.SecondaryIOSets().Toggle(3, 8); // 40 - 32: a switch of its own
    secondaryMessage(8);
    EXPECT_EQ(g->Text(), QStringLiteral("Default"));
    panel.SecondaryIOSets().Toggle(3, 40);
    secondaryMessage(40);
    EXPECT_EQ(g->Text(), QStringLiteral("Input 40"));

    // With the Hall IO flag the group's hall slot counts instead.
    panel.SecondaryIOSets().ClearAll();
    // The flag is added to those already set. From here the inputs are looked up under slot 8
    // instead of car 3.
    g->SetControlFlags(g->ControlFlags() | cfHallIOChosen);
    EXPECT_EQ(g->SecondarySlot(), 8);
    panel.SecondaryIOSets().Toggle(8, 5);
    // The message still names source 3; just the place where the input's state is looked up has
    // changed.
    secondaryMessage(5);
    EXPECT_EQ(g->Text(), QStringLiteral("Input 5"));
}

TEST_F(GenericDisplayTest, EachDesignHasItsOwnSecondaryInputs)
{
    // The same layout open twice: switching an input in one design leaves
    // the other's element as it was.
    list.SetDataItem(1, maskedItem(QStringLiteral("Input 5"), {}, {}, {}, 5));
    list.SetDataItem(2, textItem(QStringLiteral("Default")));
    TMasterPanel other;
    TGenericDisplay *shown[2] = {addElement(panel, std::make_unique<TGenericDisplay>()),
                                 addElement(other, std::make_unique<TGenericDisplay>())};
    for (TGenericDisplay *g : shown) {
        g->SetCarNumber(3);
        g->SetGenericList(list);
    }
    // The input is switched on one panel alone, while both panels then get the same record. Any
    // difference in the captions must therefore come from each panel's own set of inputs.
    panel.SecondaryIOSets().Toggle(3, 5);
    TDestination_record r;
    r.Command = 1;
    r.Slot = 5;
    r.Source = 3;
    panel.Broadcast(r);
    other.Broadcast(r);
    EXPECT_EQ(shown[0]->Text(), QStringLiteral("Input 5"));
    EXPECT_EQ(shown[1]->Text(), QStringLiteral("Default"));
    EXPECT_FALSE(other.SecondaryIOSets().Contains(3, 5));
}

TEST_F(GenericDisplayTest, ZeroBasedFloorsCompareTheScanOneLower)
{
    TFloorNames names;
    names.SetZeroStart(true);
    panel.SetFloorNames(names);
    list.SetDataItem(1, maskedItem(QStringLiteral("Scan 5"), {}, {5u << 24, 0xFF000000u}));
    auto *g = addElement(panel, std::make_unique<TGenericDisplay>());
    g->SetGenericList(list);
    panel.Broadcast(MakeCarPacket(0, 5, 0, 0));
    // Scan 5 is compared as 4, so item 1 fails. There is no item to fall back on, and the caption
    // is empty. Scan 6 is compared as 5 and matches.
    EXPECT_EQ(g->Text(), QString());
    panel.Broadcast(MakeCarPacket(0, 6, 0, 0));
    EXPECT_EQ(g->Text(), QStringLiteral("Scan 5"));
}

TEST_F(GenericDisplayTest, LoadedDisplayOffersHallIoAndKeepsItsMasks)
{
    auto ini = storeFromText(QStringLiteral(
        "[7]\r\nadvtype=TGenericDisplay\r\nLocation=0,0,200,50,1,V,U,Gen,1,4096,0\r\n"
        "GMess3-Font=Arial,24,$0000FFFF,1,$00000020,$00000020,$00000000,$00000000,$00000000,$00000000,$00000000,$00000000\r\n"
        "GMess3-Effects=2,$00000000,$00808080,1,2,4,4,0,0\r\nGMess3-Text0=\"Doors open\"\r\n"));
    panel.LoadConfigData(*ini);
    auto *g = dynamic_cast<TGenericDisplay *>(panel.Child(0));
    ASSERT_NE(g, nullptr);
    // The Location line holds the single flag value 4096, yet the loaded element reports two
    // flags, so loading adds one that the file did not have.
    EXPECT_EQ(g->ControlFlags(), cfHallIOChosen | cfHallIOAvailable);
    panel.Broadcast(MakeCarPacket(1, 2, 0, 0x20));
    EXPECT_EQ(g->Text(), QStringLiteral("Doors open"));
    panel.Broadcast(MakeCarPacket(1, 2, 0, 0x00));
    EXPECT_EQ(g->Text(), QString());

    // The element came from section [7] but is saved as [0], because sections are numbered by
    // child position and not by the number they were loaded from.
    const QStringList keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("advtype=TGenericDisplay")));
    EXPECT_TRUE(keys.contains(QStringLiteral(
        "GMess3-Font=Arial,24,$0000FFFF,1,$00000020,$00000020,$00000000,$00000000,$00000000,$00000000,$00000000,$00000000")));
}

} // namespace
