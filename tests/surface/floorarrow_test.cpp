// Floor position and direction displays: item choice by scan slot, the ASCII
// floor, picture choice by direction flags, hidden slots and their keys.
#include "storage/dispdataitem.h"
#include "surface/arrowdisplay.h"
#include "surface/elementclasses.h"
#include "surface/floordisplay.h"
#include "surfacetestutil.h"

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

// Builds a list item whose size, alignment and shadow are set by hand, so a test can tell an
// item's style from the element's own. Size is a parameter so that one item can stand out: the
// fixture gives item 0 size 25 and leaves the others at 20. The caller owns the result until it
// hands it to SetDataItem.
std::unique_ptr<TDispDataItem> makeItem(const QString &text, int size = 20)
{
    auto item = std::make_unique<TDispDataItem>();
    item->SetText(text);
    item->SetFont(TItemFont{QStringLiteral("Arial"), size, 0x0000FFFF, 0});
    item->SetAlignment(taRightJustify);
    item->SetDepthShadow(3);
    item->SetDirectionShadow(edDownRight);
    return item;
}

// Broadcasts one car packet with message number 0 and second flag byte 0. The floor text becomes a
// QByteArray through its C string constructor, so it ends at the first NUL.
void sendPacket(TMasterPanel &panel, int car, int scan, const char *floor = "", std::uint8_t flags = 0)
{
    panel.Broadcast(MakeCarPacket(car, scan, 0, flags, 0, QByteArray(floor)));
}

// Gives a panel one floor element for car 2 and a list of 32 slots with items at 0, 3 and 4. That
// leaves slot 5 as a slot inside the list without an item, and 40 and 41 as slots beyond its end.
class FloorChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.DemoSettings().UseAscii = true;
        floor = static_cast<TFloorDisplay *>(panel.AppendChild(std::make_unique<TFloorDisplay>()));
        floor->SetCarNumber(2);
        TDispDataList list(32);
        list.SetDataItem(0, makeItem(QStringLiteral("item0"), 25));
        list.SetDataItem(3, makeItem(QStringLiteral("third")));
        // Slot 4 has an item with no text, so a packet for it that was wrongly accepted could not
        // leave the caption "third" standing.
        list.SetDataItem(4, makeItem(QString()));
        // The list is local to SetUp, so from here on the tests depend on what the element holds
        // itself.
        floor->SetFloorList(list);
        panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
    }
    TMasterPanel panel;
    // Borrowed pointer: the panel owns the element, so it is valid as long as the panel keeps that
    // child.
    TFloorDisplay *floor = nullptr;
};

TEST_F(FloorChoice, ItemPerScanSlotWithItsFontAndEffects)
{
    sendPacket(panel, 2, 3);
    EXPECT_EQ(floor->Text(), QStringLiteral("third"));
    EXPECT_EQ(floor->ActiveFloor(), 3);
    EXPECT_EQ(floor->GetFont().size, 20);
    EXPECT_EQ(floor->GetAlignment(), taRightJustify);
    EXPECT_EQ(floor->GetDepthShadow(), 3);

    sendPacket(panel, 1, 4); // another car: nothing changes
    EXPECT_EQ(floor->Text(), QStringLiteral("third"));

    sendPacket(panel, 2, 5); // inside the list, no item: caption cleared
    EXPECT_EQ(floor->Text(), QString());
    EXPECT_EQ(floor->ActiveFloor(), 5);
}

TEST_F(FloorChoice, SlotsBeyondTheListFallBackToItemZeroWithTheAsciiFloor)
{
    // Slot 40 is past the 32 slots, so the active floor becomes 0. The caption is the packet's
    // floor text with its blanks trimmed, " 7 " giving "7", while the font still comes from item
    // 0.
    sendPacket(panel, 2, 40, " 7 ");
    EXPECT_EQ(floor->ActiveFloor(), 0);
    EXPECT_EQ(floor->Text(), QStringLiteral("7"));
    EXPECT_EQ(floor->GetFont().size, 25); // item 0's style

    panel.DemoSettings().UseAscii = false;
    // Passing through slot 3 makes the next fallback a real change of active floor, from 3 to 0.
    // Slots 40 and 41 both fall back to 0, and a repeated slot 0 need not cause a new choice.
    sendPacket(panel, 2, 3);
    sendPacket(panel, 2, 41, " 8 ");
    EXPECT_EQ(floor->Text(), QStringLiteral("item0"));
}

TEST_F(FloorChoice, AsciiFloorAtSlotZeroUpdatesOnlyWhenItChanges)
{
    // Slot 0 takes the ASCII floor just as a slot beyond the list does: the caption is "B1", not
    // item 0's own text "item0".
    sendPacket(panel, 2, 0, "B1 ");
    EXPECT_EQ(floor->Text(), QStringLiteral("B1"));
    sendPacket(panel, 2, 0, "B2 ");
    EXPECT_EQ(floor->Text(), QStringLiteral("B2"));
    // The marker is a caption that no item or packet could produce. If it survives the next
    // packet, no new choice was made; a choice would have written "B2" over it.
    floor->SetText(QStringLiteral("marker"));
    sendPacket(panel, 2, 0, "B2 "); // same floor text again: no new choice
    EXPECT_EQ(floor->Text(), QStringLiteral("marker"));
    // The literal starts with a NUL, so the packet is built from an empty floor text. That differs
    // from "B2", so a choice is made, and the expected caption is empty and not "item0".
    sendPacket(panel, 2, 0, "\0\0\0"); // preset packets carry no floor text
    EXPECT_EQ(floor->Text(), QString());
}

// A new element starts with the unedited flag and 250 slots. The list is then saved under keys
// numbered by slot and loaded into a second element, which must end up with the same item style.
TEST(FloorDisplay, NewElementAndKeys)
{
    TFloorDisplay e;
    EXPECT_EQ(e.ElementName(), QStringLiteral("Floor Position"));
    EXPECT_EQ(e.ControlFlags(), cfFloorListUnedited);
    EXPECT_EQ(e.FloorList().Count(), 250);

    TDispDataList list(250);
    list.SetDataItem(1, makeItem(QStringLiteral("B")));
    list.SetDataItem(33, makeItem(QStringLiteral("31")));
    e.SetFloorList(list);
    TLargeIniFile ini{QString()};
    // Saving and reading name just a key, so the section they work in has to be selected first.
    ini.SetCurSubKey(QStringLiteral("0"));
    e.SaveConfigData(ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("FScan33-Text0"), QString()), QStringLiteral("31"));
    const QStringList keys = ini.GetSubKeys();
    // The element's own keys come before the list's. Slot 0 has no item and writes no key, so the
    // first list key belongs to slot 1.
    EXPECT_EQ(keys.mid(0, 5), (QStringList{QStringLiteral("Location"), QStringLiteral("Font"), QStringLiteral("Effects"),
                                           QStringLiteral("Text0"), QStringLiteral("FScan1-Font")}));

    TFloorDisplay back;
    back.LoadConfigData(ini);
    ASSERT_NE(back.FloorList().GetDataItem(33), nullptr);
    // Comparing the whole font string checks the item's stored style in one go instead of field by
    // field.
    EXPECT_EQ(back.FloorList().GetDataItem(33)->FontString(), list.GetDataItem(33)->FontString());

    // Rescaling resizes the items' fonts too.
    back.SetMagnifier(200);
    // The item was saved with size 20, and a magnifier of 200 percent doubles it to 40.
    EXPECT_EQ(back.FloorList().GetDataItem(33)->GetFont().size, 40);
}

// A Location line may end after the element name or go on with three more numbers, the middle one
// being the control flags: 16384 reads as cfFloorListUnedited and 256 as cfHideDBD. The short form
// must give flags 0, although a newly made element starts with cfFloorListUnedited.
TEST(FloorDisplay, LoadedElementKeepsTheFlagsItWasSavedWith)
{
    struct {
        const char *location;
        std::uint32_t flags;
    } cases[] = {
        {"1,2,30,40,0,V,U,Edited", 0},
        {"1,2,30,40,0,V,U,Unedited,1,16384,0", cfFloorListUnedited},
        {"1,2,30,40,0,V,U,Other,1,256,0", cfHideDBD},
    };
    for (const auto &c : cases) {
        auto ini = storeFromText(QStringLiteral("[0]\r\ntype=TFloorDisplay\r\nLocation=") + QString::fromLatin1(c.location) +
                                 QStringLiteral("\r\n"));
        ini->SetCurSubKey(QStringLiteral("0"));
        TFloorDisplay e;
        e.LoadConfigData(*ini);
        EXPECT_EQ(e.ControlFlags(), c.flags) << c.location;
        // Saving into a fresh store makes sure that the line read back was written by the element.
        // The short form has to come out short again, without added numbers.
        TLargeIniFile out{QString()};
        out.SetCurSubKey(QStringLiteral("0"));
        e.SaveConfigData(out);
        EXPECT_EQ(out.ReadString(QStringLiteral("Location"), QString()), QString::fromLatin1(c.location));
    }
}

// ---- Direction display -------------------------------------------------------------

TEST(ArrowDisplay, PictureChosenByFlags)
{
    // The direction is an index into the image names: 0 none, 1 down, 2 up, 3 both. With
    // followTraveling the travel flags decide and arrival flags are ignored; without it the
    // reverse holds, so arrival up with travel down gives 2. In the row with direction 0 the
    // caption stays empty and not "still", because the direction did not change.
    struct {
        bool followTraveling;
        std::uint8_t flags;
        int direction;
        const char *shown;
    } cases[] = {
        {true, pfTravelUp, 2, "up picture"},
        {true, pfTravelDown, 1, "down picture"},
        {true, pfTravelUp | pfTravelDown, 3, "both"},
        {true, pfArrivalUp | pfDoorOpen, 0, ""},
        {false, pfArrivalDown, 1, "down picture"},
        {false, pfArrivalUp | pfTravelDown, 2, "up picture"},
        {false, pfArrivalUp | pfArrivalDown, 3, "both"},
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        auto *e = static_cast<TArrowDisplay *>(panel.AppendChild(std::make_unique<TArrowDisplay>()));
        e->SetImageNames({QStringLiteral("still"), QStringLiteral("down picture"), QStringLiteral("up picture"),
                          QStringLiteral("both")});
        e->SetFollowTraveling(c.followTraveling);
        // The empty floor text is passed just to reach the flags parameter behind it.
        sendPacket(panel, 0, 3, "", c.flags);
        // The cast prints the flags as a number; a std::uint8_t sent to a stream would appear as a
        // character.
        EXPECT_EQ(e->Direction(), c.direction) << int(c.flags);
        EXPECT_EQ(e->Text(), QString::fromLatin1(c.shown)) << int(c.flags);
        EXPECT_EQ(e->ActiveFloor(), 3);
    }
}

TEST(ArrowDisplay, DirectionOutsideTheFourIsIgnored)
{
    TArrowDisplay e;
    e.SetImageNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    // Values outside 0 to 3 have no image name to go with them, so the direction must stay as it
    // was and not be clamped to the nearest end.
    e.SetDirection(4);
    e.SetDirection(-1);
    EXPECT_EQ(e.Direction(), 0);
    e.SetDirection(0); // already 0: no picture shown yet
    EXPECT_EQ(e.Text(), QString());
    // The first real change, from 0 to 1, is what puts a picture name on show.
    e.SetDirection(1);
    EXPECT_EQ(e.Text(), QStringLiteral("b"));
}

// An image name starting with ~ refers to a picture file. Choosing that direction loads the file,
// and the caption stays empty instead of showing the name; names without the ~ are shown as text
// in the tests above.
TEST(ArrowDisplay, PictureReferenceLoadsThePicture)
{
    QTemporaryDir dir;
    const QString png = writePng(dir.filePath(QStringLiteral("up.png")), 30, 30, Qt::green);
    TArrowDisplay e;
    e.SetImageNames({QString(), QString(), QStringLiteral("~") + png, QString()});
    e.SetDirection(2);
    EXPECT_NE(e.QVPicture().QVPictObj(), nullptr);
    EXPECT_EQ(e.GetCaption(), QString());
}

TEST(ArrowDisplay, NoDisplayText)
{
    // Parts are split at commas, and a range is written with "-" or "..". Parts that are empty,
    // not numeric or reversed, such as "9-2", hide nothing, and "5-300" keeps just its start. The
    // text is rebuilt from the hidden slots: neighbours merge into a range and each part ends with
    // a comma, so "4..6,,9" becomes "4-6,9,".
    struct {
        const char *in;
        std::vector<int> hidden;
        const char *out;
    } cases[] = {
        {"3-5,7", {3, 4, 5, 7}, "3-5,7,"},
        {"130", {}, ""},
        {"128-129", {128, 129}, "128-129,"},
        {"100-250", {}, "100-250,"},
        {"4..6,,9", {4, 5, 6, 9}, "4-6,9,"},
        {"9-2", {}, ""},
        {"5-300", {5}, "5,"},
        {"6-6", {6}, "6,"},
        {"x,2,-3,a-4", {2}, "2,"},
        {"0,1", {0, 1}, "1,"}, // slot 0 is never written
        {"", {}, ""},
    };
    for (const auto &c : cases) {
        TArrowDisplay e;
        e.SetNoDisplayText(QString::fromLatin1(c.in));
        std::vector<int> hidden;
        // Asking about each slot from 0 to MaxSlot inclusive also catches slots that are hidden
        // without having been asked for.
        for (int s = 0; s <= TArrowDisplay::MaxSlot; ++s)
            if (e.SlotHidden(s))
                hidden.push_back(s);
        if (QByteArray(c.in) == "100-250") {
            // The table leaves the list for this range empty, so it is checked by size and ends.
            // The slots are collected in rising order without repeats, so 151 of them from 100 to
            // 250 must be the whole range.
            EXPECT_EQ(hidden.size(), 151u);
            EXPECT_EQ(hidden.front(), 100);
            EXPECT_EQ(hidden.back(), 250);
        } else {
            EXPECT_EQ(hidden, c.hidden) << c.in;
        }
        EXPECT_EQ(e.NoDisplayText(), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(ArrowDisplay, HiddenSlotsHideInViewStateOnly)
{
    TMasterPanel panel;
    auto *e = static_cast<TArrowDisplay *>(panel.AppendChild(std::make_unique<TArrowDisplay>()));
    e->SetNoDisplayText(QStringLiteral("3-5"));
    // In layout state the element stays visible even at a hidden slot; slot 4 lies within 3-5.
    panel.SetDisplayState(dsLayout | dsInclude);
    sendPacket(panel, 0, 4);
    EXPECT_TRUE(e->Visible());
    // No packet follows this change of state, so the element has to judge its visibility by the
    // slot it remembers from the last packet.
    panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
    EXPECT_FALSE(e->Visible()); // entering view state at a hidden slot
    sendPacket(panel, 0, 6);
    EXPECT_TRUE(e->Visible());
    sendPacket(panel, 0, 5);
    EXPECT_FALSE(e->Visible());
    // The last slot was 5, still a hidden one, so it is the change of state alone that brings the
    // element back.
    panel.SetDisplayState(dsLayout | dsInclude);
    EXPECT_TRUE(e->Visible());
}

TEST(ArrowDisplay, KeysRoundTripWithSwappedDirectionNames)
{
    TArrowDisplay e;
    // The names are in direction order: still, down, up, both. The file keys cross the middle two,
    // with index 1 saved as UpDirection and index 2 as DwnDirection. Loading crosses them the same
    // way, so changing one side alone would swap the two pictures of a reloaded element.
    e.SetImageNames({QStringLiteral("~still.png"), QStringLiteral("~down.png"), QStringLiteral("~up.png"),
                     QStringLiteral("~both.png")});
    e.SetFollowTraveling(false);
    e.SetNoDisplayText(QStringLiteral("1,3-5"));
    TLargeIniFile ini{QString()};
    ini.SetCurSubKey(QStringLiteral("0"));
    e.SaveConfigData(ini);
    ini.Flush();
    // Comparing the end of the text fixes the names, order and quoting of the direction keys
    // together. The hidden slots are saved in rebuilt form, so "1,3-5" gains a final comma.
    EXPECT_TRUE(ini.Text().endsWith(QStringLiteral("Text0=\"Base\"\r\n"
                                                   "NoDirection=\"~still.png\"\r\n"
                                                   "UpDirection=\"~down.png\"\r\n"
                                                   "DwnDirection=\"~up.png\"\r\n"
                                                   "BothDirection=\"~both.png\"\r\n"
                                                   "FollowTraveling=FALSE\r\n"
                                                   "NoDisplay=1,3-5,\r\n")))
        << qPrintable(ini.Text());

    TArrowDisplay back;
    back.LoadConfigData(ini);
    EXPECT_EQ(back.ImageNames(), e.ImageNames());
    EXPECT_FALSE(back.FollowTraveling());
    EXPECT_EQ(back.NoDisplayText(), QStringLiteral("1,3-5,"));
    EXPECT_EQ(back.ElementName(), QStringLiteral("Direction Display"));

    // Missing keys: following the travelling signal, nothing hidden.
    auto bare = storeFromText(QStringLiteral("[0]\r\ntype=TArrowDisplay\r\n"));
    bare->SetCurSubKey(QStringLiteral("0"));
    TArrowDisplay fresh;
    fresh.LoadConfigData(*bare);
    EXPECT_TRUE(fresh.FollowTraveling());
    EXPECT_EQ(fresh.NoDisplayText(), QString());
}

// Lookup ignores letter case, as "tarrowdisplay" shows. Create gives an element that reports its
// registered spelling, and throws EUserError for an unknown name.
TEST(ElementClasses, RegisteredByNameWithTheirFramingKey)
{
    const TElementClasses &classes = TElementClasses::Instance();
    ASSERT_NE(classes.Find(QStringLiteral("TFloorDisplay")), nullptr);
    ASSERT_NE(classes.Find(QStringLiteral("tarrowdisplay")), nullptr);
    EXPECT_EQ(classes.FramingKey(QStringLiteral("TArrowDisplay")), QStringLiteral("type"));
    EXPECT_EQ(classes.Create(QStringLiteral("TArrowDisplay"))->ClassName(), QStringLiteral("TArrowDisplay"));
    EXPECT_THROW(classes.Create(QStringLiteral("TNope")), EUserError);
}

// Each row ties a class name to the key that opens its section in a layout file, its icon name and
// its popup kind. A kind registered under another framing key would be saved with a different
// first line.
TEST(ElementClasses, EveryKindMakesItsOwnClassAndHasItsEditorFacts)
{
    const TElementClasses &classes = TElementClasses::Instance();
    const struct {
        const char *className;
        const char *framing;
        const char *icon;
        TElementPopup popup;
    } kinds[] = {
        {"TTimeDateDisplay", "type", "time", TElementPopup::epElement},
        {"TTempDisplay", "type", "temperature", TElementPopup::epElement},
        {"TFloorDisplay", "type", "floor", TElementPopup::epElement},
        {"TArrowDisplay", "type", "direction", TElementPopup::epElement},
        {"TFMTDisplay", "type", "messages", TElementPopup::epMessages},
        {"TStockTickerDisplay", "advtype", "stockticker", TElementPopup::epElement},
        {"TDestinationDisplay", "advtype", "destination", TElementPopup::epDestinations},
        {"TGenericDisplay", "advtype", "generic", TElementPopup::epElement},
        {"TRealTimeDisplay", "emstype", "realtime", TElementPopup::epElement},
        {"TChannelingDisplay", "emstype", "", TElementPopup::epElement},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.className);
        const TElementClass *c = classes.Find(QLatin1String(k.className));
        // The checks below read through this pointer, so a missing kind has to end the test here.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(classes.Create(QLatin1String(k.className))->ClassName(), QLatin1String(k.className));
        EXPECT_EQ(c->FramingKey, QLatin1String(k.framing));
        EXPECT_EQ(c->Icon, QLatin1String(k.icon));
        EXPECT_EQ(c->Popup, k.popup);
    }
}

} // namespace
