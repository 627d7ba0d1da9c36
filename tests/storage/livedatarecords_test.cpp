/*
 * Covers live data records that are saved as keys of the current section: traffic texts that
 * replace numbered placeholders, rules that redirect a car's messages to another car, and demo
 * floor lists for each car. Each record is filled, turned into its stored or transmitted text, and
 * read back. Loading or splitting a text replaces the former contents, which the stale entries
 * check. Numbers outside a record's range are ignored or replaced by a neutral value.
 */
#include "storage/livedatarecords.h"

#include "storage/configstore.h"

#include <gtest/gtest.h>

using namespace zp;

TEST(TrafficData, PlaceholdersLinesAndRange)
{
    TTrafficData t;
    // Texts are numbered 1 to 18. Setting 0 or 19 does nothing, and reading them gives an empty
    // string.
    t.SetText(1, "A");
    t.SetText(2, "B");
    t.SetText(10, "TEN");
    t.SetText(0, "ignored");
    t.SetText(19, "ignored");
    EXPECT_EQ(t.GetText(0), "");
    EXPECT_EQ(t.GetText(19), "");
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"{1} and {1}", "A and {1}"}, // only the first occurrence
        {"no braces {1", "no braces {1"},
        {"{2}{10}{19}", "BTEN{19}"},
        {"plain", "plain"},
    };
    for (const Case &c : cases) EXPECT_EQ(t.TrafficDataCheck(c.in), QString(c.out)) << c.in;
    // The arguments are the first and last number, limited to 1 to 18. So 0 to 3 gives three lines
    // and 17 to 40 gives two, each ended by a CR, the empty ones included.
    EXPECT_EQ(t.GetLines(0, 3), "A\rB\r\r");
    EXPECT_EQ(t.GetLines(17, 40), "\r\r");
}

TEST(TrafficData, SaveLoadAndBroadcast)
{
    std::vector<const TTrafficData *> seen;
    TTrafficData t([&seen](const TTrafficData *c) { seen.push_back(c); });
    t.SetText(1, "Sample Evac/Intercom data");
    t.SetText(7, " padded ");
    TLargeIniFile store{QString()};
    store.SetCurSubKey("Master");
    t.SaveToConfigIni(store, "TrafficData");
    EXPECT_EQ(store.Lines(),
              (QStringList{"", "[Master]", "TrafficData1=\"Sample Evac/Intercom data\"", "TrafficData7=\" padded \""}));
    TTrafficData back;
    back.SetText(3, "stale");
    back.LoadFromConfigIni(store, "TrafficData");
    EXPECT_EQ(back.GetText(7), " padded ");
    EXPECT_EQ(back.GetText(3), "");
    // True passes the object itself to the target and false passes null.
    t.BroadcastNow(true);
    t.BroadcastNow(false);
    EXPECT_EQ(seen, (std::vector<const TTrafficData *>{&t, nullptr}));
    back.BroadcastNow(true); // no target: nothing
}

TEST(MCRedirect, LoadNormalisesRulesAndReadsSettings)
{
    TLargeIniFile store{QString()};
    // The key number is the rule's place. Rule 2 names no out car and gets its own number 2; rule
    // 5 has no readable number and ends as a disabled rule with out car 5.
    store.SetText("[Master]\r\nMCRedirect0=0,1,-1,-1,-1\r\nMCRedirect2=5\r\nMCRedirect3=99,1\r\n"
                  "MCRedirect4= 7 , 8 , 12 , 64 , 3 \r\nMCRedirect5=x,y\r\nMCRedirectTimeout=45\r\n"
                  "MCRedirectEnabled=TRUE\r\n");
    store.SetCurSubKey("Master");
    TMCRedirectData r;
    r.LoadFromConfigIni(store, "MCRedirect");
    EXPECT_EQ(r.GetRule(0), (KRedirect_record{0, 1, -1, -1, -1}));
    EXPECT_EQ(r.GetRule(2), (KRedirect_record{5, 2, -1, -1, -1}));
    EXPECT_EQ(r.GetRule(3).InCar, -1); // 99 is no car: disabled
    // stored as InCar,OutCar,Scan,Flags,MessNum
    EXPECT_EQ(r.GetRule(4), (KRedirect_record{7, 8, 12, 3, 64}));
    EXPECT_EQ(r.GetRule(5), (KRedirect_record{-1, 5, -1, -1, -1}));
    // Only rules with a valid in car count: 0, 2 and 4.
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.GetTimeout(), 45);
    EXPECT_TRUE(r.GetEnabled());

    TLargeIniFile out{QString()};
    out.SetCurSubKey("Master");
    r.SaveToConfigIni(out, "MCRedirect");
    // Rule 3 is still written although disabled, as its out car 1 is not its own number; rule 5 is
    // not. Rule 4 ends in 64,3 because the key holds the flags before the message number, the
    // reverse of the record.
    EXPECT_EQ(out.Lines(), (QStringList{"", "[Master]", "MCRedirect0=0,1,-1,-1,-1", "MCRedirect2=5,2,-1,-1,-1",
                                        "MCRedirect3=-1,1,-1,-1,-1", "MCRedirect4=7,8,12,64,3", "MCRedirectTimeout=45",
                                        "MCRedirectEnabled=TRUE"}));
}

TEST(MCRedirect, SettingsKeysOnlyWhenNeeded)
{
    // Both settings are written as soon as either differs from 30 or false, so a saved pair is
    // complete.
    struct Case {
        int timeout;
        bool enabled;
        QStringList keys;
    } cases[] = {
        {30, false, {}},
        {45, false, {"MCRedirectTimeout", "MCRedirectEnabled"}},
        {30, true, {"MCRedirectTimeout", "MCRedirectEnabled"}},
    };
    for (const Case &c : cases) {
        TMCRedirectData r;
        r.SetTimeout(c.timeout);
        r.SetEnabled(c.enabled);
        TLargeIniFile out{QString()};
        out.SetCurSubKey("Master");
        r.SaveToConfigIni(out, "MCRedirect");
        EXPECT_EQ(out.GetSubKeys(), c.keys) << c.timeout;
    }
    TMCRedirectData a, b;
    a.SetRule(4, {1, 2, 3, 4, 5});
    a.SetEnabled(true);
    b.Assign(a);
    EXPECT_EQ(b.GetRule(4), a.GetRule(4));
    EXPECT_TRUE(b.GetEnabled());
    b.Clear();
    // A cleared rule depends on its place, which is why Cleared takes the number.
    EXPECT_EQ(b.GetRule(4), KRedirect_record::Cleared(4));
}

TEST(MCRedirect, TimedOutCarFillsThePacketsOfItsRules)
{
    TMCRedirectData r;
    r.SetRule(0, {3, 5, 12, -1, 0x40});
    r.SetRule(1, {3, 6, -1, 7, -1});
    r.SetRule(2, {4, 7, 1, 1, 1});
    TPacketArray packets{};
    packets[5].LPacket = {9, 9, 9, 5};
    // Every rule whose in car is 3 fills the packet of its out car. Minus one leaves a field
    // alone: in packet 5 the scan becomes 12 and the flags 0x40, while the second 9 and the last
    // field 5 stay. The rule for car 4 leaves packet 7 untouched.
    EXPECT_TRUE(r.MCTimedOut(3, packets));
    EXPECT_EQ(packets[5].LPacket, (LPacket_record{12, 9, 0x40, 5}));
    EXPECT_EQ(packets[6].LPacket, (LPacket_record{0, 7, 0, 0}));
    EXPECT_EQ(packets[7].LPacket, LPacket_record{});
    EXPECT_FALSE(r.MCTimedOut(8, packets));
}

TEST(DemoFloors, TransStringJoinsAndSplitsCars)
{
    TDemoFloors d;
    d.SetDemoFloorStr(0, "1,2");
    d.SetDemoFloorStr(5, "3,4");
    // The first car's text stands alone; each further one follows DCAR and its two-digit number,
    // counted from 1. Index 5 is thus DCAR06, followed directly by "3,4", and cars without text
    // are left out.
    EXPECT_EQ(d.GetTransString(), "1,2DCAR063,4");
    TDemoFloors back;
    back.SetDemoFloorStr(9, "stale");
    back.SetTransString(d.GetTransString());
    EXPECT_EQ(back.GetDemoFloorStr(0), "1,2");
    EXPECT_EQ(back.GetDemoFloorStr(5), "3,4");
    EXPECT_EQ(back.GetDemoFloorStr(9), "");

    // A car not in the map must come out empty. Exactly two characters after DCAR are the number,
    // so "DCAR243" is car 24 with text "3".
    struct Case {
        const char *text;
        std::map<int, QString> cars;
    } cases[] = {
        {"1,5,10,15DCAR03B,L,3,5", {{0, "1,5,10,15"}, {2, "B,L,3,5"}}},
        {"DCAR02B,L  ", {{0, ""}, {1, "B,L"}}},
        {"1DCARxx2DCAR243", {{0, "1"}, {1, "2"}, {23, "3"}}}, // "xx": the next car
        {"1DCAR25oops", {{0, "1"}}},                          // car 25 does not exist
        {"1DCAR00oops", {{0, "1"}}},
        {"only car one", {{0, "only car one"}}},
    };
    for (const Case &c : cases) {
        TDemoFloors t;
        t.SetTransString(c.text);
        for (int i = 0; i < TDemoFloors::CarCount; ++i) {
            const auto it = c.cars.find(i);
            EXPECT_EQ(t.GetDemoFloorStr(i), it == c.cars.end() ? QString() : it->second) << c.text << " car " << i;
        }
    }
}

TEST(DemoFloors, MemoLines)
{
    TDemoFloors d;
    d.SetMemoString(1, {"1,2,3", "B", "U5"});
    // The entries of a memo are joined with four blanks, and the same run of blanks splits them
    // again.
    EXPECT_EQ(d.GetDemoFloorStr(1), "1,2,3    B    U5");
    EXPECT_EQ(d.GetMemoString(1), "1,2,3\nB\nU5");
    d.SetDemoFloorStr(2, "1,2    ");
    EXPECT_EQ(d.GetMemoString(2), "1,2\n");
    // no four-blank runs: entries re-joined, a line closed once past 46 characters
    QStringList many;
    for (int i = 1; i <= 30; ++i) many << QString::number(i);
    d.SetDemoFloorStr(3, many.join(','));
    // After "18," the line has 45 characters, not yet past 46; "19," brings it to 48, so it is
    // closed there and 20 starts the next one.
    EXPECT_EQ(d.GetMemoString(3), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,\n"
                                  "20,21,22,23,24,25,26,27,28,29,30,\n");
    EXPECT_EQ(d.GetMemoString(30), "");
}
