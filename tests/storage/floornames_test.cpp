/*
 * Checks how a comma-separated floor text becomes a table of three-character names with scan
 * numbers, and how the per-slot texts built on it are validated and stored. TAsciiToScan parses
 * the text, collects error text and converts both ways between names and scans. TFloorNames keeps
 * one such text for each slot, answers range queries from it and saves the texts under a prefix.
 * The last test covers number sets, which have a list form and a 16-bit form.
 */
#include "storage/floornames.h"

#include "storage/configstore.h"

#include <gtest/gtest.h>

using namespace zp;

namespace {

TAsciiToScan translator(const QString &text, bool zeroStart = false)
{
    TAsciiToScan t;
    // The zero start is set before the text, so the text is read with that choice already in
    // force.
    t.SetZeroStart(zeroStart);
    t.SetTransString(text);
    return t;
}

} // namespace

TEST(AsciiToScan, DefaultFloorStringWithoutAndWithZeroStart)
{
    const TAsciiToScan t = translator("B, L, 1 - 31");
    // B and L plus 31 numbers give 33 floors. Names are padded on the left to three characters,
    // and numbered floors come out two above their number: 31 is scan 33.
    EXPECT_EQ(t.GetCount(), 33);
    EXPECT_EQ(t.LastError(), "");
    EXPECT_EQ(t.MinScan(), 1);
    EXPECT_EQ(t.MaxScan(), 33);
    EXPECT_EQ(t.Convert("  B", 0, 0), 1);
    EXPECT_EQ(t.Convert("  L", 0, 0), 2);
    EXPECT_EQ(t.Convert("  1", 0, 0), 3);
    EXPECT_EQ(t.Convert(" 31", 0, 0), 33);
    // Scan 0 does not belong to a table that starts at 1 and gives a fixed marker, while a scan
    // above the last one gives an empty string.
    EXPECT_EQ(t.ScanToAscii(0), "@!#");
    EXPECT_EQ(t.ScanToAscii(3), "  1");
    EXPECT_EQ(t.ScanToAscii(34), "");
    EXPECT_TRUE(t.FloorList().startsWith("  B\n  L\n  1\n  2\n"));
    // Each name is followed by one character 128 above its scan: 129 for B and 130 for L.
    EXPECT_EQ(t.ConvertString().left(8), QString("  B") + QChar(129) + "  L" + QChar(130));

    const TAsciiToScan z = translator("B, L, 1 - 31", true);
    // Zero start lowers every scan by one, so " 31" converts to 32. MaxScan still reports 33, as
    // without zero start.
    EXPECT_EQ(z.Convert("  B", 0, 0), 0);
    EXPECT_EQ(z.Convert(" 31", 0, 0), 32);
    EXPECT_EQ(z.MinScan(), 0);
    EXPECT_EQ(z.MaxScan(), 33);
    EXPECT_EQ(z.ScanToAscii(0), "  B");
    EXPECT_EQ(z.Entries().back(), (TAsciiToScan::TEntry{" 31", 32}));
}

TEST(AsciiToScan, EveryErrorText)
{
    // The count shows what is left after an error. Floors accepted before or after the bad part
    // stay, so "1, ab|cdef" keeps 1 and AB, and "1-300" keeps the 249 that fit.
    struct Case {
        const char *text;
        const char *error;
        int count;
    } cases[] = {
        {"1,2,2", "Floor Name can only be used once. Floor: \"2\"", 2},
        {"1234", "Invalid Floor specified: \"1234\"\nFloor must be 3 characters or less", 0},
        {"1, ab|cdef", "Invalid Floor specified: \"CDEF\"\nFloor must be 3 characters or less", 2},
        {"5-3", "Invalid range specified: 5-3", 0},
        {"A-5", "Invalid range specified: A-5", 0},
        {"1, 01 - 10", "Invalid range specified:  01 - 10", 1},
        {"1-2-3", "Invalid range specified: 1-2-3", 0},
        {"+1-3", "Invalid range specified: +1-3", 0},
        {"-1", "", 1}, // a leading dash does not split: the floor "-1"
        {"1-300", "Invalid Scan:  Floor: \"300\" = Scan: 300\nScan can not be greater then 249", 249},
        // errors accumulate, except the scan error which replaces what was there
        {"1,1,5-3", "Floor Name can only be used once. Floor: \"1\"Invalid range specified: 5-3", 1},
        {"X-Y, 1-260", "Invalid Scan:  Floor: \"260\" = Scan: 260\nScan can not be greater then 249", 249},
        // an absurd range ends at once, with the four-digit error reported once
        {"1-2000000000",
         "Invalid Scan:  Floor: \"999\" = Scan: 999\nScan can not be greater then 249Invalid Floor specified: "
         "\"1000\"\nFloor must be 3 characters or less",
         249},
    };
    for (const Case &c : cases) {
        const TAsciiToScan t = translator(c.text);
        EXPECT_EQ(t.LastError(), QString(c.error)) << c.text;
        EXPECT_EQ(t.GetCount(), c.count) << c.text;
    }
    // a new string does not clear the old error text
    TAsciiToScan t = translator("1,1");
    t.SetTransString("1,2");
    EXPECT_FALSE(t.LastError().isEmpty());
    // The error text has to be cleared by hand before it can tell anything about the next string.
    t.ClearError();
    EXPECT_TRUE(t.LastError().isEmpty());
}

TEST(AsciiToScan, SeveralDesignationsShareAScanButTakeAPositionEach)
{
    const TAsciiToScan t = translator("g|lb, 1, 2");
    EXPECT_EQ(t.LastError(), "");
    // The bar joins designations of one scan, so three scans give four entries. Lower case letters
    // are raised on the way in.
    ASSERT_EQ(t.GetCount(), 4);
    EXPECT_EQ(t.Entries()[0], (TAsciiToScan::TEntry{"  G", 1}));
    EXPECT_EQ(t.Entries()[1], (TAsciiToScan::TEntry{" LB", 1}));
    EXPECT_EQ(t.Entries()[2], (TAsciiToScan::TEntry{"  1", 2}));
    // conversion goes by position, so floors after the shared one come out one higher
    EXPECT_EQ(t.Convert("  1", 0, 0), 3);
}

TEST(AsciiToScan, ConvertFallsBackAndSingleEntryRange)
{
    const TAsciiToScan t = translator("B, L, 1 - 3");
    // The second argument is the answer for a name the table does not hold; the third is used when
    // there is no table at all.
    EXPECT_EQ(t.Convert("  Q", 17, 5), 17);
    const TAsciiToScan empty = translator("");
    EXPECT_EQ(empty.Convert("  1", 17, 0x105), 5); // low byte of the new scan
    // A table with a single floor reports 1 for both limits even with zero start.
    const TAsciiToScan one = translator("7", true);
    EXPECT_EQ(one.MinScan(), 1);
    EXPECT_EQ(one.MaxScan(), 1);
    TAsciiToScan seq;
    // Has to be set before the text is parsed. The second "1" is then accepted as an entry of its
    // own rather than reported as a duplicate.
    seq.SetAllowRepeats(true);
    seq.SetTransString("1,5,1,5U");
    EXPECT_EQ(seq.LastError(), "");
    EXPECT_EQ(seq.GetCount(), 4);
    EXPECT_EQ(seq.Entries()[3].Floor, " 5U");
    TAsciiToScan copy;
    copy.Assign(translator("B,L", true));
    EXPECT_TRUE(copy.GetZeroStart());
    EXPECT_EQ(copy.GetTransString(), "B,L");
    EXPECT_EQ(copy.Convert("  L", 0, 0), 1);
}

TEST(FloorNames, StoredAndEditForms)
{
    // A dash inside a floor name is stored as '=' and a star as '@', while the dash of a range
    // such as "1 - 10" or "2 -3" stays. Each pair must convert both ways without loss.
    struct Case {
        const char *edit;
        const char *stored;
    } cases[] = {
        {"-1, 1 - 10", "=1, 1 - 10"},
        {"B*, 1-3", "B@, 1-3"},
        {"A-1, 2 -3", "A=1, 2 -3"},
        {"  -  ", "  =  "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TFloorNames::EditToStored(c.edit), QString(c.stored)) << c.edit;
        EXPECT_EQ(TFloorNames::StoredToEdit(c.stored), QString(c.edit)) << c.stored;
    }
    // a text already holding the other character is left as it is
    EXPECT_EQ(TFloorNames::EditToStored("@*"), "@*");
    EXPECT_EQ(TFloorNames::StoredToEdit("*@"), "*@");
}

TEST(FloorNames, ValidateStoreAndQuery)
{
    TFloorNames names;
    // The slots run from 0 to 23 and start with a default text; 24 is outside and gives an empty
    // string.
    EXPECT_EQ(names.GetFloorStr(23), "B, L, 1 - 31");
    EXPECT_EQ(names.GetFloorStr(24), "");
    names.SetFloorStr(2, "1,1");
    EXPECT_EQ(names.LastError(), "Floor Name can only be used once. Floor: \"1\"");
    EXPECT_EQ(names.GetFloorStr(2), "1,1"); // kept although invalid
    // Unlike TAsciiToScan, setting a valid text here also removes the error left by the previous
    // one.
    names.SetFloorStr(2, "G, 1 - 9");
    EXPECT_EQ(names.LastError(), "");
    // G and the floors 1 to 9 make ten scans. A slot outside the range answers 1.
    EXPECT_EQ(names.MaxScan(2), 10);
    EXPECT_EQ(names.MaxScan(30), 1);
    EXPECT_EQ(names.MinScan(2), 1);
    EXPECT_EQ(names.FloorList(2).left(8), "  G\n  1\n");
    // The zero start belongs to the whole object, so slot 0 changes as well.
    names.SetZeroStart(true);
    EXPECT_EQ(names.MinScan(0), 0);
}

TEST(FloorNames, SaveAndLoadInTheMasterSection)
{
    TFloorNames names;
    // Drops the default texts, so only the two slots set below are written.
    names.Clear();
    names.SetFloorStr(0, "B, L, 1 - 31");
    names.SetFloorStr(5, " 1 - 10 ");
    TLargeIniFile store{QString()};
    store.SetCurSubKey("Master");
    names.SaveToConfigIni(store, "FloorNames");
    // ZeroStart is saved without the prefix. The quotes keep the outer blanks of slot 5.
    EXPECT_EQ(store.Lines(),
              (QStringList{"", "[Master]", "ZeroStart=FALSE", "FloorNames0=\"B, L, 1 - 31\"", "FloorNames5=\" 1 - 10 \""}));
    TFloorNames back;
    back.LoadFromConfigIni(store, "FloorNames", 31, 1);
    EXPECT_FALSE(back.GetZeroStart());
    EXPECT_EQ(back.GetFloorStr(5), " 1 - 10 ");
    EXPECT_EQ(back.GetFloorStr(1), "1 - 31"); // missing: the scan range
    // The store still says ZeroStart=FALSE; a lowest scan of 0 overrides it, and the fallback text
    // then begins at 0.
    back.LoadFromConfigIni(store, "FloorNames", 40, 0);
    EXPECT_TRUE(back.GetZeroStart());
    EXPECT_EQ(back.GetFloorStr(7), "0 - 40");
    back.LoadFromConfigIni(store, "FloorNames", 300, 1);
    EXPECT_TRUE(back.GetZeroStart()); // more than 250 slots
}

TEST(NumberList, ReadAndWrite)
{
    // Members run from 1 to max, and empty parts between commas are skipped. The start of a range
    // is added before its end is checked, so "3-1", "14-20" and "2-x" are invalid but leave their
    // first number in the set.
    struct Case {
        const char *text;
        int max;
        std::vector<int> members;
        bool valid;
    } cases[] = {
        {"1,3,5-9", 16, {1, 3, 5, 6, 7, 8, 9}, true},
        {"3-1", 16, {3}, false},
        {"0,17", 16, {}, false},
        {"", 16, {}, true},
        {",,2,,4-5,", 16, {2, 4, 5}, true},
        {"14-20", 16, {14}, false}, // the end lies beyond the set
        {"2-x", 16, {2}, false},
        {"60-64", 64, {60, 61, 62, 63, 64}, true},
    };
    for (const Case &c : cases) {
        TNumberSet set(c.max);
        set.Add(1); // cleared first
        EXPECT_EQ(ReadNumberList(c.text, set), c.valid) << c.text;
        EXPECT_EQ(set.Members(), c.members) << c.text;
    }
    TNumberSet set(16);
    for (int n : {2, 4, 5, 6, 9, 15, 16}) set.Add(n);
    // Neighbours are written as a range, even just two of them, and each part ends with a comma,
    // which ReadNumberList accepts.
    EXPECT_EQ(WriteNumberList(set), "2,4-6,9,15-16,");
    // Member n is bit n - 1: 2, 4, 5, 6 and 9 give 0x013A, and 15 and 16 add 0xC000.
    EXPECT_EQ(set.LowWord(), 0xC13Au);
    EXPECT_EQ(TNumberSet::FromWord(0xC13A), set);
    EXPECT_EQ(WriteNumberList(TNumberSet(16)), "");
}
