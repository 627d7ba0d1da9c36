/*
 * Exercises the text form of a display item and of the numbered lists that hold such items. An
 * item turns into a Font string, an Effects string and quoted Text lines, and decoding changes
 * only the fields it can read, so most checks go both ways. Lists write these keys with a prefix
 * and place number into the current section of a store, so SetCurSubKey comes before a save or
 * load. Copy, cut and paste use the same keys with the prefix Clip on a private clipboard that all
 * lists share, which is why one list can paste what another copied.
 */
#include "storage/dispdataitem.h"

#include "common/scripteduserinterface.h"
#include "common/storesupport.h"
#include "storage/configstore.h"
#include "storage/privateclipboard.h"

#include <gtest/gtest.h>

using namespace zp;
using zp::test::storeFromLines;

namespace {

// Ends the last line with CR LF too, so an expected text built here also pins the final line end.
QString crlfText(const QStringList &lines)
{
    QString t;
    for (const QString &l : lines) t += l + "\r\n";
    return t;
}

} // namespace

TEST(DispDataItem, FontKeyHasFourFieldsUntilAConditionIsSet)
{
    TDispDataItem item;
    // With no condition set the match fields are left out entirely, and the font key has only
    // name, size, colour and style.
    EXPECT_EQ(item.FontString(), "Arial,12,$00FFFFFF,0");
    EXPECT_EQ(item.EffectsString(), "0,$00000000,$00000000,0,0,0,0,0,0");
    // One non-zero mask is enough to write all eight match fields. The floor mask lands in the
    // seventh field of the string, the first of its pair.
    item.SetMaskFloor(0x00FF00FF);
    EXPECT_EQ(item.FontString(), "Arial,12,$00FFFFFF,0,$00000000,$00000000,$00FF00FF,$00000000,$00000000,"
                                 "$00000000,$00000000,$00000000");
    item.SetMaskFloor(0);
    // The secondary record is packed low byte first, so {7, 1, 2, 3} becomes $03020107 in the last
    // field. EmptyMc does not look at it but EmptyGeneric does, and it alone keeps the long form.
    item.SetSecondaryRecd({7, 1, 2, 3});
    EXPECT_TRUE(item.EmptyMc());
    EXPECT_FALSE(item.EmptyGeneric());
    EXPECT_TRUE(item.FontString().endsWith(",$00000000,$03020107"));
}

TEST(DispDataItem, LayoutExampleDecodesAndEncodesBackExactly)
{
    const QString font = "Arial,24,$0000FFFF,1,$00000020,$00000020,$00000000,$00000000,$00000000,$00000000,"
                         "$00000000,$00000000";
    const QString effects = "2,$00000000,$00808080,1,2,4,4,0,0";
    TDispDataItem item;
    // The effects fields are alignment, highlight and shadow colour, highlight and shadow depth,
    // highlight and shadow direction, then the two styles. Here alignment 2 is taCenter and
    // direction 4 is edDownRight.
    item.LoadFromStrings(font, effects, "Generic Messages\r\n");
    EXPECT_EQ(item.fFont, (TItemFont{"Arial", 24, 0x0000FFFF, fsBold}));
    EXPECT_EQ(item.GetMaskFlags(), 0x20u);
    EXPECT_EQ(item.GetMCFlags(), 0x20u);
    EXPECT_EQ(item.fAlignment, taCenter);
    EXPECT_EQ(item.fColourShadow, 0x00808080u);
    EXPECT_EQ(item.fDepthHighlight, 1);
    EXPECT_EQ(item.fDepthShadow, 2);
    EXPECT_EQ(item.fDirectionHighlight, edDownRight);
    EXPECT_EQ(item.FontString(), font);
    EXPECT_EQ(item.EffectsString(), effects);
}

TEST(DispDataItem, DecodingKeepsFieldsThatAreMissingOrNotNumbers)
{
    // The checked fields get values unlike those in the cases, so a kept field can be told from
    // one that was reset or read.
    TDispDataItem base;
    base.fFont = {"Times", 30, 0x123456, fsItalic};
    base.fFlagsR = {1, 1};
    base.fAlignment = taRightJustify;
    base.fDepthShadow = 3;
    base.fDirectionShadow = edLeft;
    struct Case {
        const char *font;
        const char *effects;
        TItemFont expectFont;
        DataMaskRecord expectFlags;
        TAlignment expectAlign;
        TEffectDepth expectDepthShadow;
        TEffectDirection expectDirShadow;
    } cases[] = {
        // empty strings leave everything
        {"", "", {"Times", 30, 0x123456, fsItalic}, {1, 1}, taRightJustify, 3, edLeft},
        // four font fields: the match fields are missing and become 0
        {"Arial,15,$00FFFFFF,0", "", {"Arial", 15, 0xFFFFFF, 0}, {0, 0}, taRightJustify, 3, edLeft},
        // runs of commas are one separator; "x" is not a number
        {"Arial,,x,$FF,2", "", {"Arial", 30, 0xFF, 2}, {0, 0}, taRightJustify, 3, edLeft},
        // a non-number in a match field keeps it
        {"Arial,15,$0,0,bad,bad", "", {"Arial", 15, 0, 0}, {1, 1}, taRightJustify, 3, edLeft},
        // an alignment or direction outside its table keeps its field; a
        // depth beyond the editors' 10 is kept as read
        {"", "7,$1,$2,4,11,4,9,0,0", {"Times", 30, 0x123456, fsItalic}, {1, 1}, taRightJustify, 11, edLeft},
        {"", "0,$1,$2,4,10,4,8", {"Times", 30, 0x123456, fsItalic}, {1, 1}, taLeftJustify, 10, edUpLeft},
    };
    for (const Case &c : cases) {
        // Decoding works on top of what the item already holds, so each case needs a fresh copy of
        // base; otherwise fields kept by one case would depend on the case before it.
        TDispDataItem item = base;
        item.LoadFromStrings(c.font, c.effects, "T");
        EXPECT_EQ(item.fFont, c.expectFont) << c.font << " " << c.effects;
        // A short font key and a bad number differ here: four fields reset the flags pair to {0,
        // 0}, while "bad,bad" in its place leaves {1, 1}.
        EXPECT_EQ(item.fFlagsR, c.expectFlags) << c.font;
        EXPECT_EQ(item.fAlignment, c.expectAlign) << c.effects;
        EXPECT_EQ(item.fDepthShadow, c.expectDepthShadow) << c.effects;
        EXPECT_EQ(item.fDirectionShadow, c.expectDirShadow) << c.effects;
        EXPECT_EQ(item.fText, "T");
    }
}

// Depths and styles are single bytes, kept as read and written back as they
// were; the effect label decides how unusual values draw.
TEST(DispDataItem, EffectDepthsAndStylesAreKeptAsBytes)
{
    // The columns after the input are the fourth, fifth, eighth and ninth effects fields. In the
    // last row 257 becomes 1, -1 becomes 255, 258 becomes 2 and -2 becomes 254, and these reduced
    // values are what is saved.
    const struct {
        const char *effects;
        int depthHighlight, depthShadow, styleHighlight, styleShadow;
        const char *saved;
    } cases[] = {
        {"0,$0,$0,10,0,1,5,3,0", 10, 0, 3, 0, "0,$00000000,$00000000,10,0,1,5,3,0"},
        {"0,$0,$0,11,200,1,5,4,9", 11, 200, 4, 9, "0,$00000000,$00000000,11,200,1,5,4,9"},
        {"0,$0,$0,255,12,1,5,255,7", 255, 12, 255, 7, "0,$00000000,$00000000,255,12,1,5,255,7"},
        // a number beyond a byte keeps its low byte
        {"0,$0,$0,257,-1,1,5,258,-2", 1, 255, 2, 254, "0,$00000000,$00000000,1,255,1,5,2,254"},
    };
    for (const auto &c : cases) {
        TDispDataItem item;
        item.LoadFromStrings("Arial,12,$00FFFFFF,0", c.effects, "T");
        // Widened to int so that the values compare and print as numbers rather than as
        // characters.
        EXPECT_EQ(int(item.fDepthHighlight), c.depthHighlight) << c.effects;
        EXPECT_EQ(int(item.fDepthShadow), c.depthShadow) << c.effects;
        EXPECT_EQ(int(item.fStyleHighlight), c.styleHighlight) << c.effects;
        EXPECT_EQ(int(item.fStyleShadow), c.styleShadow) << c.effects;
        // Saving normalises the colours to eight hex digits, so "$0" comes back as "$00000000"
        // while the other numbers keep their plain form.
        EXPECT_EQ(item.EffectsString(), c.saved);
    }
}

TEST(DispDataItem, TextLinesSaveQuotedAndLoadBack)
{
    auto store = storeFromLines({});
    // Keys go to and come from the current section, so it has to be chosen before saving. A
    // section that does not exist yet is added after a blank line.
    store->SetCurSubKey("0");
    TDispDataItem item;
    // Mixes CR LF with a bare LF, an empty line, outer blanks and quotes. It splits into four
    // lines: A, nothing, B with a blank on each side, and "q" with its quotes.
    item.fText = "A\r\n\r\n B \n\"q\"\r\n";
    item.SaveToConfigIni(*store, "");
    // The quotes protect the blanks around B and make an empty line visible as a key. Quotes
    // inside the text are not escaped, so loading may strip just the outer pair: ""q"" gives "q"
    // again.
    EXPECT_EQ(store->Lines(), (QStringList{"", "[0]", "Font=Arial,12,$00FFFFFF,0",
                                           "Effects=0,$00000000,$00000000,0,0,0,0,0,0", "Text0=\"A\"", "Text1=\"\"",
                                           "Text2=\" B \"", "Text3=\"\"q\"\""}));
    TDispDataItem back;
    back.LoadFromConfigIni(*store, "");
    EXPECT_EQ(back.fText, "A\r\n\r\n B \r\n\"q\""); // line ends become CR LF, the final one is gone
    // lines are read while Text0, Text1, ... exist: a gap ends the text
    auto gap = storeFromLines({"[0]", "OwnText0=\"a\"", "owntext1=\"b\"", "OwnText3=\"d\""});
    gap->SetCurSubKey("0");
    // The prefix goes before Text, and key names match without regard to case, so owntext1 is
    // found. Text2 does not exist, so "d" is never reached.
    back.LoadFromConfigIni(*gap, "Own");
    EXPECT_EQ(back.fText, "a\r\nb");
}

TEST(DispDataItem, MatchConditionTextForm)
{
    DataMaskRecord r;
    // Characters fill the value from the low byte up: '1' (0x31) is byte 0 and 'A' (0x41) is byte
    // 2. A '*' leaves the mask of its byte at 0, so any character matches there.
    SetDataMaskText(r, "1*A");
    EXPECT_EQ(r.Mask, 0x00FF00FFu);
    EXPECT_EQ(r.Data, 0x00410031u);
    EXPECT_EQ(DataMaskText(r), "1*A");
    // Byte 3 is set apart from the three characters; 12 puts 0x0C in the top byte of the data and
    // FF in the top byte of the mask.
    SetDataMaskByte3(r, 12);
    EXPECT_EQ(r.Mask, 0xFFFF00FFu);
    EXPECT_EQ(DataMaskByte3(r), 12);
    SetDataMaskText(r, "B"); // padded with blanks on the left: "  B"
    EXPECT_EQ(r.Mask, 0xFFFFFFFFu);
    // The new text replaces bytes 0 to 2 (blank, blank, 'B') and leaves the 0x0C from before in
    // byte 3.
    EXPECT_EQ(r.Data, 0x0C422020u);
    EXPECT_EQ(DataMaskText(r), "  B");
    SetDataMaskText(r, QString::fromUtf8("xx\u00BA**")); // the last three characters count
    // The bytes under the two wildcards are cleared in the data as well, leaving just the 0xBA of
    // the first character.
    EXPECT_EQ(r.Data & 0xFFFFFF, 0xBAu);
    EXPECT_EQ(DataMaskText(r), QString::fromUtf8("\u00BA**"));
    // Minus one stands for no condition, both when setting and when reading: the mask byte goes to
    // 0.
    SetDataMaskByte3(r, -1);
    EXPECT_EQ(DataMaskByte3(r), -1);
    EXPECT_EQ(r.Mask >> 24, 0u);
    // An empty mask compares no bits and so matches every value. With mask 0xFF just the low byte
    // counts: 0x1220 has 0x20 there, 0x1221 does not.
    EXPECT_TRUE(DataMaskRecord{}.Matches(0xDEADBEEF));
    EXPECT_TRUE((DataMaskRecord{0x20, 0xFF}).Matches(0x1220));
    EXPECT_FALSE((DataMaskRecord{0x20, 0xFF}).Matches(0x1221));
}

TEST(DispDataList, LoadSkipsNumbersAboveCapacityAndEmptyTextsAndStopsAtABreak)
{
    auto store = storeFromLines({"[0]", "type=TGenericDisplay", "GMess1-Font=Times,20,$000000FF,2",
                          "GMess1-Effects=1,$00000000,$00000000,0,0,0,0,0,0", "GMess1-Text0=\"one\"",
                          "GMess12-Text0=\"twelve\"", "GMess4-Font=Arial,8,$00000000,0", "GMess4-Text0=\"\"",
                          "GMess6-Text0=\"six\"", "Other=x", "GMess8-Text0=\"after the break\"", "",
                          "[1]", "GMess9-Text0=\"next section\""});
    store->SetCurSubKey("0");
    // Ten places means item numbers 0 to 9, so GMess12 is outside while GMess9 would fit if its
    // section were read.
    TDispDataList list(10);
    list.SetShortStr(9, "stale");
    list.LoadFromConfigIni(*store, "GMess");
    EXPECT_EQ(list.GetShortStr(1), "one");
    EXPECT_EQ(list.GetDataItem(12), nullptr);
    EXPECT_EQ(list.GetDataItem(4), nullptr); // empty text: skipped
    ASSERT_NE(list.GetDataItem(6), nullptr);
    // item 6 has no Font or Effects: it keeps those of the item decoded before it
    EXPECT_EQ(list.GetDataItem(6)->fFont, (TItemFont{"Times", 20, 0xFF, 2}));
    // Item 4 lies between items 1 and 6 with Arial 8, but it was skipped for its empty text and
    // passes nothing on. Item 6 therefore has the font of item 1 and its alignment, where 1 is
    // taRightJustify.
    EXPECT_EQ(list.GetDataItem(6)->fAlignment, taRightJustify);
    EXPECT_EQ(list.GetDataItem(8), nullptr);
    EXPECT_EQ(list.GetDataItem(9), nullptr); // cleared first
    // Nothing is skipped silently: the item beyond the places and the line
    // that stopped the list are both reported.
    std::vector<QString> problems;
    for (const auto &p : store->TakeReadProblems())
        problems.push_back(p.Message);
    // The reports come in the order of the lines that caused them, so the number above the
    // capacity is first and the break second.
    EXPECT_EQ(problems, (std::vector<QString>{
                            "the list GMess has places 0 to 9; GMess12 and any other item numbered above 9 are not loaded",
                            "the list GMess stops at the line \"Other=x\"; the list's lines from there on are not "
                            "loaded"}));
    // a list without any such key stays empty
    list.LoadFromConfigIni(*store, "FMessage");
    EXPECT_EQ(list.GetDataItem(1), nullptr);
}

TEST(DispDataList, SaveWritesOnlyItemsWithTextAndLoadsBackEqual)
{
    TDispDataList list(252);
    list.SetShortStr(0, "zero");
    list.SetShortStr(3, "A\r\n\r\nB");
    list.GetDataItem(3)->SetMaskFloor(0xFF);
    list.SetShortStr(5, "");
    list.GetDataItem(5)->SetExtraFlags(4); // no text: not written
    list.SetShortStr(251, "last");
    list.SetShortStr(252, "beyond"); // outside the capacity: ignored
    auto store = storeFromLines({});
    store->SetCurSubKey("7");
    list.SaveToConfigIni(*store, "FloorList");
    QStringList keys = store->GetSubKeys();
    // Items are written in ascending order, each as Font, Effects and then its text lines. The
    // empty middle line of item 3 gets its own Text1 key; without it the load would stop there and
    // lose "B".
    EXPECT_EQ(keys, (QStringList{"FloorList0-Font", "FloorList0-Effects", "FloorList0-Text0", "FloorList3-Font",
                                 "FloorList3-Effects", "FloorList3-Text0", "FloorList3-Text1", "FloorList3-Text2",
                                 "FloorList251-Font", "FloorList251-Effects", "FloorList251-Text0"}));
    TDispDataList back(252);
    back.LoadFromConfigIni(*store, "FloorList");
    for (int i : {0, 3, 251}) {
        ASSERT_NE(back.GetDataItem(i), nullptr) << i;
        EXPECT_EQ(back.GetDataItem(i)->FontString(), list.GetDataItem(i)->FontString());
        EXPECT_EQ(back.GetDataItem(i)->fText, list.GetDataItem(i)->fText);
    }
    // The extra flags of item 5 do not survive a save and load, since text alone decides whether
    // an item is written.
    EXPECT_EQ(back.GetDataItem(5), nullptr);
}

TEST(DispDataList, CapacityAndSlots)
{
    // The constructor limits the capacity to the range 0 to 252.
    EXPECT_EQ(TDispDataList(300).Count(), 252);
    EXPECT_EQ(TDispDataList(-3).Count(), 0);
    TDispDataList l(4);
    // The place number must be below the capacity. An item offered to any other place is not
    // stored, and asking for such a place gives null or an empty string.
    l.SetDataItem(4, std::make_unique<TDispDataItem>());
    EXPECT_EQ(l.GetDataItem(4), nullptr);
    l.SetShortStr(-1, "x");
    EXPECT_EQ(l.GetShortStr(-1), "");
    auto item = std::make_unique<TDispDataItem>();
    item->fText = "mine";
    l.SetDataItem(2, std::move(item));
    // Taking an item hands its ownership to the caller and leaves the place empty.
    EXPECT_EQ(l.TakeDataItem(2)->fText, "mine");
    EXPECT_EQ(l.GetDataItem(2), nullptr);
}

TEST(DispDataList, QueriesAndBulkOperations)
{
    TDispDataList l(8);
    l.SetShortStr(0, "zero");
    l.GetDataItem(0)->SetExtraFlags(1);
    l.SetShortStr(2, "two {1}");
    l.SetShortStr(3, "");
    l.GetDataItem(3)->SetExtraFlags(3);
    l.SetShortStr(4, "");
    l.SetShortStr(5, "five {10}");
    // The match is by bits: the flags 3 of the item at place 3 contain bit 1. Item 0 has exactly 1
    // but is passed over, and no item has bit 8.
    EXPECT_EQ(l.FindExtraFlagMatch(1), l.GetDataItem(3)); // item 0 is never considered
    EXPECT_EQ(l.FindExtraFlagMatch(8), nullptr);
    EXPECT_TRUE(l.HasTrafficPlaceholder());
    l.SetShortStr(2, "two");
    EXPECT_FALSE(l.HasTrafficPlaceholder()); // {10} is not one of {1}..{9}
    // Removes items that have neither text nor flags, here place 4, without moving the others.
    l.ClearBlank();
    EXPECT_NE(l.GetDataItem(3), nullptr); // no text but flags
    EXPECT_EQ(l.GetDataItem(4), nullptr);
    EXPECT_TRUE(l.MCDataEmpty());
    l.GetDataItem(5)->SetMaskMess(1);
    EXPECT_FALSE(l.MCDataEmpty());
    EXPECT_TRUE(l.SecondaryDataEmpty());
    l.GetDataItem(2)->fEMSNum = 9;
    // Clears the text and the EMS number of the matching item but leaves the item itself in its
    // place.
    l.ClearMatchEMSItem(9);
    EXPECT_EQ(l.GetShortStr(2), "");
    EXPECT_EQ(l.GetDataItem(2)->fEMSNum, -1);
    l.GetDataItem(0)->fFont.size = 15;
    l.GetDataItem(3)->fFont.size = 15; // no text: not resized
    // The argument is a percentage: 15 * 150 / 100 = 22.5.
    l.ResizeFonts(150);
    EXPECT_EQ(l.GetDataItem(0)->fFont.size, 23); // 22.5 rounds to 23
    EXPECT_EQ(l.GetDataItem(3)->fFont.size, 15);
    TDispDataList copy(1);
    // Takes over the capacity of the source, here from 1 to 8, and makes its own items. The
    // differing pointers show that a later change to one list does not reach the other.
    copy.Assign(l);
    EXPECT_EQ(copy.Count(), 8);
    EXPECT_EQ(copy.GetShortStr(5), "five {10}");
    EXPECT_NE(copy.GetDataItem(5), l.GetDataItem(5));
}

TEST(DispDataList, ClipboardTextOfOneItemHasTheKnownShape)
{
    TDispDataList l(4);
    l.SetShortStr(1, "Floor Position");
    // The arguments are the first place and the number of places. Items are renumbered from 0 on
    // the clipboard, so the item at place 1 becomes Clip0.
    const QString text = l.CopyToClipBoard(1, 1);
    EXPECT_EQ(text, crlfText({"[0]", "itemcount=1", "Clip0-Font=Arial,12,$00FFFFFF,0",
                              "Clip0-Effects=0,$00000000,$00000000,0,0,0,0,0,0", "Clip0-Text0=\"Floor Position\""}));
    EXPECT_EQ(GetPrivateClipboardText(), text);
}

TEST(DispDataList, CopyWithAGapPastesBackWithTheGap)
{
    TDispDataList l(10);
    l.SetShortStr(4, "four");
    l.SetShortStr(5, "");
    l.SetShortStr(6, "six");
    l.GetDataItem(6)->fFont.name = "Courier";
    // Covers places 4 to 6. The empty place 5 writes no keys but still counts, so itemcount is 3
    // and the numbers jump from Clip0 to Clip2; that jump is how the gap travels.
    const QString text = l.CopyToClipBoard(4, 3);
    EXPECT_TRUE(text.contains("itemcount=3\r\n"));
    EXPECT_TRUE(text.contains("Clip0-Text0=\"four\""));
    EXPECT_FALSE(text.contains("Clip1-"));
    EXPECT_TRUE(text.contains("Clip2-Text0=\"six\""));

    TDispDataList target(10);
    target.SetShortStr(0, "old0");
    target.SetShortStr(1, "old1");
    target.GetDataItem(0)->fEMSNum = 77;
    // Overwrites from place 0 on: Clip0 goes to place 0, the absent Clip1 empties place 1, and
    // Clip2 creates an item at place 2.
    target.PasteFromClipBoard(0, false);
    EXPECT_EQ(target.GetShortStr(0), "four");
    EXPECT_EQ(target.GetDataItem(0)->fEMSNum, 77); // an existing item is assigned to, not replaced
    EXPECT_EQ(target.GetDataItem(1), nullptr);     // emptied
    EXPECT_EQ(target.GetShortStr(2), "six");
    EXPECT_EQ(target.GetDataItem(2)->fFont.name, "Courier");
}

TEST(DispDataList, CutMovesTheRestDown)
{
    TDispDataList l(8);
    for (int i = 0; i < 8; ++i) l.SetShortStr(i, QString::number(i));
    // Places 3 and 4 go to the clipboard, 5 to 7 move down to 3 to 5, and the two places freed at
    // the end hold no item at all.
    const QString text = l.CutToClipBoard(3, 2);
    EXPECT_TRUE(text.contains("itemcount=2\r\n"));
    EXPECT_TRUE(text.contains("Clip0-Text0=\"3\"") && text.contains("Clip1-Text0=\"4\""));
    const QString expected[8] = {"0", "1", "2", "5", "6", "7", "", ""};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(l.GetShortStr(i), expected[i]) << i;
    EXPECT_EQ(l.GetDataItem(6), nullptr);
    EXPECT_EQ(l.GetDataItem(7), nullptr);
    // cutting past the end is limited to the capacity
    EXPECT_TRUE(l.CutToClipBoard(4, 10).contains("itemcount=4\r\n"));
    // Places 4 to 7 were asked for and only two of them held items, so the itemcount of 4 counts
    // places.
    EXPECT_EQ(l.GetDataItem(4), nullptr);
    EXPECT_EQ(l.GetShortStr(3), "5");
}

TEST(DispDataList, PasteWithInsertMakesRoomAndDropsTheLast)
{
    TDispDataList src(4);
    src.SetShortStr(0, "a");
    src.SetShortStr(1, "b");
    src.CopyToClipBoard(0, 2);
    TDispDataList l(6);
    for (int i = 0; i < 6; ++i) l.SetShortStr(i, QString::number(i));
    // With insert, places 1 to 5 move up by the two pasted items first. What was at places 4 and 5
    // no longer fits and is lost.
    l.PasteFromClipBoard(1, true);
    const QString expected[6] = {"0", "a", "b", "1", "2", "3"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.GetShortStr(i), expected[i]) << i;
    // near the end the count is limited to the room left
    l.PasteFromClipBoard(5, false);
    // From place 5 there is room for one item, so "a" replaces "3" and "b" is left out. Without
    // insert nothing moves, and place 4 keeps "2".
    EXPECT_EQ(l.GetShortStr(5), "a");
    EXPECT_EQ(l.GetShortStr(4), "2");
}

TEST(DispDataList, PasteWithoutItemsWarnsAndChangesNothing)
{
    // Collects the messages raised while it exists, so the warnings can be checked without a
    // dialog.
    test::TScriptedUserInterface ui;
    TDispDataList l(4);
    l.SetShortStr(0, "keep");
    // None of these texts has an itemcount. Insert is asked for, so a paste that made room before
    // checking the clipboard would move "keep" away from place 0.
    for (const char *clip : {"", "timecount=4\r\nClipTime0=x\r\n", "[0]\r\ntype=TFloorDisplay\r\n"}) {
        SetPrivateClipboardText(clip);
        l.PasteFromClipBoard(0, true);
    }
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[0].text, "Warning no elements to Paste");
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
    EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbOK);
    EXPECT_EQ(l.GetShortStr(0), "keep");
}

TEST(DispDataList, UnusedItemsBelowAUsedOneAreRemoved)
{
    // Places 0 to 150. Place 0 holds the default and stays outside the range given to
    // RemoveUnusedItems, so it keeps its place.
    TDispDataList l(151);
    l.SetShortStr(0, "default");
    l.SetShortStr(1, "A");
    l.SetShortStr(3, ""); // present but Empty
    l.SetShortStr(4, ""); // no text, but a condition: used
    l.GetDataItem(4)->SetMaskFlags(0x20);
    l.SetShortStr(6, "F");
    l.SetShortStr(150, ""); // Empty and above every used item: not removed, only moved down
    // The unused places below a used one are 2, 3 and 5, hence 3. A place without an item and an
    // Empty item count alike. Item 4 moves to 2, item 6 to 3 and item 150 to 147.
    EXPECT_EQ(l.RemoveUnusedItems(1, 150), 3);
    EXPECT_EQ(l.GetShortStr(0), "default");
    EXPECT_EQ(l.GetShortStr(1), "A");
    ASSERT_NE(l.GetDataItem(2), nullptr);
    EXPECT_EQ(l.GetDataItem(2)->GetMaskFlags(), 0x20u);
    EXPECT_EQ(l.GetShortStr(3), "F");
    for (int i = 4; i <= 150; ++i) EXPECT_EQ(l.GetDataItem(i) != nullptr, i == 147) << i;

    TDispDataList none(151);
    none.SetShortStr(5, "");
    // With no used item in the range there is nothing to close up, so the Empty item stays where
    // it is.
    EXPECT_EQ(none.RemoveUnusedItems(1, 150), 0);
    EXPECT_NE(none.GetDataItem(5), nullptr);
}
