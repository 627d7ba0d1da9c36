/*
 * Checks schedule periods from the bottom up: day numbers, the comma-separated text of one record,
 * then collections of records and the messages they belong to. Records built by a small helper go
 * through text, a configuration store or the private clipboard, and are compared whole with what
 * comes back. A collection keeps four records per message, so record 4 * m + s is slot s of
 * message m, and 604 records cover messages 0 to 150. The clipboard is shared by the process, so a
 * test that pastes has to fill or clear it first.
 */
#include "storage/timeperiods.h"

#include "common/scripteduserinterface.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace zp;

namespace {

// Builds a record that is valid unless displayFor is 0. Tests tell records apart by messNum, which
// is narrowed to 8 bits, so values above 255 would wrap and compare equal to others.
TimePeriodRecord period(int messNum, int displayFor = 10)
{
    TimePeriodRecord r;
    r.StartDate = DateToDayNumber(QDate(2024, 12, 1));
    // Times are seconds since midnight: 07:30 is 25200 + 1800 = 27000, and the end at 09:00 is
    // 32400.
    r.StartTime = 7 * 3600 + 30 * 60;
    r.EndDate = DateToDayNumber(QDate(2025, 1, 31));
    r.EndTime = 9 * 3600;
    // One bit per weekday, with Sunday as bit 0: 62 = 2 + 4 + 8 + 16 + 32 sets bits 1 to 5, Monday
    // to Friday.
    r.ActiveDays = 62;
    r.DisplayFor = std::uint16_t(displayFor);
    r.TimeMessNum = std::uint8_t(messNum);
    // 3 lets the period apply to direction 1 as well as direction 2.
    r.ValidDirection = 3;
    return r;
}

} // namespace

TEST(TimePeriods, DayNumbers)
{
    EXPECT_EQ(DateToDayNumber(QDate(1600, 1, 1)), 0);
    // January and February 1600 hold 31 + 29 = 60 days, and numbering starts at 0 on 1 January.
    EXPECT_EQ(DateToDayNumber(QDate(1600, 3, 1)), 60); // 1600 is a leap year
    EXPECT_EQ(DayNumberToDate(DateToDayNumber(QDate(3999, 12, 31))), QDate(3999, 12, 31));
    // The range closes with the year 3999. A date on either side gives -1, which is also how a
    // record marks a date it could not read.
    EXPECT_EQ(DateToDayNumber(QDate(4000, 1, 1)), -1);
    EXPECT_EQ(DateToDayNumber(QDate(1599, 12, 31)), -1);
    EXPECT_FALSE(DayNumberToDate(-1).isValid());
}

// Periods are read and written by calendar arithmetic of their own; it must
// name the same day as the calendar everywhere in the range, and refuse what
// the calendar refuses.
TEST(TimePeriods, CalendarArithmeticAgreesWithTheCalendarOnEveryDay)
{
    // The loop stops after five mismatches, so a systematic error does not print a failure for
    // hundreds of thousands of days.
    int mismatches = 0;
    const qint64 first = QDate(1600, 1, 1).toJulianDay();
    const qint64 last = QDate(3999, 12, 31).toJulianDay();
    for (qint64 jd = first; jd <= last && mismatches < 5; ++jd) {
        const QDate d = QDate::fromJulianDay(jd);
        const std::int32_t n = CivilToDayNumber(d.year(), d.month(), d.day());
        int y = 0, m = 0, dd = 0;
        const bool back = DayNumberToCivil(n, y, m, dd);
        // Three things have to hold for a day: the same number from both conversions, success on
        // the way back, and the same date again.
        if (n != DateToDayNumber(d) || !back || QDate(y, m, dd) != d) {
            ++mismatches;
            ADD_FAILURE() << d.toString(Qt::ISODate).toStdString() << " became " << n << " and " << y << "-" << m
                          << "-" << dd;
        }
    }
    int y, m, dd;
    EXPECT_FALSE(DayNumberToCivil(-1, y, m, dd));
    // Day 0 is the first date, so last - first is the highest number in range (876581) and one
    // more must be refused.
    EXPECT_FALSE(DayNumberToCivil(std::int32_t(last - first + 1), y, m, dd));
    struct TCase {
        int year, month, day;
    };
    // These cover February 29 in a century year not divisible by 400 and in a common year, a
    // 30-day month, months and days just outside their limits, and the years next to the range.
    for (const TCase c : {TCase{1900, 2, 29}, TCase{2023, 2, 29}, TCase{2024, 4, 31}, TCase{2024, 13, 1},
                          TCase{2024, 0, 10}, TCase{2024, 1, 0}, TCase{2024, 1, 32}, TCase{1599, 12, 31},
                          TCase{4000, 1, 1}})
        EXPECT_EQ(CivilToDayNumber(c.year, c.month, c.day), -1) << c.year << "-" << c.month << "-" << c.day;
    // 2000 is divisible by 400, so unlike 1900 it has a 29 February.
    EXPECT_EQ(CivilToDayNumber(2000, 2, 29), DateToDayNumber(QDate(2000, 2, 29)));
    // Through the text form, as a layout holds it.
    EXPECT_EQ(TextToTimePeriod("02/29/2023,07:30,02/29/2024,09:00,62,10,2,3").StartDate, -1);
    // The start date in the same text is refused, yet the end date is still read: a bad date
    // spoils its own field and not the record.
    EXPECT_EQ(TextToTimePeriod("02/29/2023,07:30,02/29/2024,09:00,62,10,2,3").EndDate,
              DateToDayNumber(QDate(2024, 2, 29)));
}

TEST(TimePeriods, TextFormOfTheExample)
{
    const TimePeriodRecord r = period(2);
    // The fields run start date, start time, end date, end time, active days, display time,
    // message number, direction. Dates are month first.
    EXPECT_EQ(TimePeriodToText(r), "12/01/2024,07:30,01/31/2025,09:00,62,10,2,3");
    EXPECT_EQ(TextToTimePeriod(TimePeriodToText(r)), r);
    EXPECT_TRUE(IsValidTimePeriod(r));
}

TEST(TimePeriods, ReadingDatesTimesAndNumbers)
{
    const std::int32_t dec1 = DateToDayNumber(QDate(2024, 12, 1));
    struct Case {
        // Dates and times that cannot be read become -1 without an exception, and a missing or bad
        // direction becomes 3. Years below 100 are given a century: 0095 is read as 1995 and 0024
        // as 2024. The last time, 23:59, is 82800 + 3540 = 86340 seconds.
        const char *text;
        std::int32_t startDate;
        std::int32_t startTime;
        int validDirection;
    } cases[] = {
        {"12/01/2024,07:30,01/31/2025,09:00,62,10,2,1", dec1, 27000, 1},
        {"12.01.2024,07.30,01/31/2025,09:00,62,10,2", dec1, 27000, 3},          // separators not checked; no direction
        {"12/01/2024,,07:30,,01/31/2025,09:00,62,10,2,x", dec1, 27000, 3},      // runs of commas; bad direction
        {" 12/01/2024 , 07:30 ,01/31/2025,09:00,62,10,2,2", dec1, 27000, 2},   // blanks around fields
        {"02/30/2024,07:30,01/31/2025,09:00,62,10,2,3", -1, 27000, 3},         // no 30 February
        {"13/01/2024,24:00,01/31/2025,09:00,62,10,2,3", -1, -1, 3},
        {"12/01/1599,12:60,01/31/2025,09:00,62,10,2,3", -1, -1, 3},
        {"12/1/2024,7:30,01/31/2025,09:00,62,10,2,3", -1, -1, 3},              // wrong lengths
        {"12/01/0095,00:00,01/31/2025,09:00,62,10,2,3", DateToDayNumber(QDate(1995, 12, 1)), 0, 3},
        {"12/01/0024,23:59,01/31/2025,09:00,62,10,2,3", dec1, 86340, 3},
    };
    for (const Case &c : cases) {
        const TimePeriodRecord r = TextToTimePeriod(c.text);
        EXPECT_EQ(r.StartDate, c.startDate) << c.text;
        EXPECT_EQ(r.StartTime, c.startTime) << c.text;
        EXPECT_EQ(r.ValidDirection, c.validDirection) << c.text;
        // The message number comes after the damaged fields, so reading 2 in each row shows that a
        // bad field does not shift the ones behind it.
        EXPECT_EQ(r.TimeMessNum, 2) << c.text;
    }
    // The numeric fields are strict where dates are not: a word, a number with a $ prefix or a
    // text that ends too early raises EUserError.
    for (const char *bad : {"12/01/2024,07:30,01/31/2025,09:00,x,10,2,3", "12/01/2024,07:30,01/31/2025,09:00,62,$A,2",
                            "12/01/2024,07:30,01/31/2025,09:00,62"}) {
        EXPECT_THROW(TextToTimePeriod(bad), EUserError) << bad;
    }
}

TEST(TimePeriods, ValidityAndWhenAPeriodApplies)
{
    // The arguments after the record are day number, weekday with Sunday as 0, seconds since
    // midnight, and direction.
    TimePeriodRecord r = period(2);
    const std::int32_t day = DateToDayNumber(QDate(2025, 1, 6)); // a Monday
    EXPECT_TRUE(TimePeriodApplies(r, day, 1, 8 * 3600, 1));
    // The end time belongs to the period: 32400 still applies, and one second later does not.
    EXPECT_TRUE(TimePeriodApplies(r, day, 1, 9 * 3600, 2));
    EXPECT_FALSE(TimePeriodApplies(r, day, 0, 8 * 3600, 1)); // Sunday not active
    EXPECT_FALSE(TimePeriodApplies(r, day, 1, 9 * 3600 + 1, 1));
    // Thirty days after 6 January is 5 February 2025, past the end date of 31 January.
    EXPECT_FALSE(TimePeriodApplies(r, day + 30, 1, 8 * 3600, 1));
    r.ValidDirection = 2;
    EXPECT_FALSE(TimePeriodApplies(r, day, 1, 8 * 3600, 1));
    // Each function spoils one field of a record that is otherwise valid, so a refusal can come
    // from that field alone.
    for (auto breakIt : std::initializer_list<void (*)(TimePeriodRecord &)>{
             [](TimePeriodRecord &x) { x.DisplayFor = 0; }, [](TimePeriodRecord &x) { x.ActiveDays = 0; },
             [](TimePeriodRecord &x) { x.TimeMessNum = 0; }, [](TimePeriodRecord &x) { x.ValidDirection = 0; },
             [](TimePeriodRecord &x) { x.EndTime = -1; }}) {
        TimePeriodRecord x = period(2);
        breakIt(x);
        EXPECT_FALSE(IsValidTimePeriod(x));
    }
    // A default record is invalid, which is why cleared records count as unused.
    EXPECT_FALSE(IsValidTimePeriod(TimePeriodRecord{}));
}

TEST(TimePeriodCollection, SaveWritesValidRecordsAndLoadReadsThemBack)
{
    TTimePeriodCollection c(604);
    // Record 8 is the first slot of message 2, and 603 = 4 * 150 + 3 is the last slot of message
    // 150.
    c.SetTimePeriod(8, period(2));
    c.SetTimePeriod(9, period(3, 0)); // DisplayFor 0: not saved
    c.SetTimePeriod(603, period(150));
    c.FindMaxRecordUsed();
    EXPECT_EQ(c.MaxRecordUsed(), 603);
    // An empty path gives a store that is used purely in memory here; the section has to be chosen
    // before values are written or read.
    TLargeIniFile store{QString()};
    store.SetCurSubKey("3");
    store.WriteString("type", "TFMTDisplay");
    c.SaveToConfigIni(store, "TPeriods");
    // The key is the prefix followed by the record number, so gaps between used records cost
    // nothing and the numbers survive a reload.
    EXPECT_EQ(store.Lines(), (QStringList{"", "[3]", "type=TFMTDisplay",
                                          "TPeriods8=12/01/2024,07:30,01/31/2025,09:00,62,10,2,3",
                                          "TPeriods603=12/01/2024,07:30,01/31/2025,09:00,62,10,150,3"}));
    TTimePeriodCollection back(604);
    // A leftover record that the store does not mention. Loading has to empty it, or periods of an
    // earlier layout would stay active.
    back.SetTimePeriod(5, period(1));
    EXPECT_EQ(back.LoadFromConfigIni(store, "TPeriods"), 603);
    EXPECT_EQ(back.GetTimePeriod(8), period(2));
    EXPECT_EQ(back.GetTimePeriod(5), TimePeriodRecord{});
    EXPECT_EQ(back.MaxRecordUsed(), 603);
    TTimePeriodCollection small(8);
    // Takes whatever earlier loads reported, so that the list checked below belongs to the load
    // into the small collection.
    store.TakeReadProblems();
    small.LoadFromConfigIni(store, "TPeriods"); // numbers beyond the size are skipped, and said so
    EXPECT_EQ(small.MaxRecordUsed(), -1);
    const auto problems = store.TakeReadProblems();
    // Both stored records, 8 and 603, lie beyond the size, but they share one report that names
    // the first of them.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message,
              "the list TPeriods has places 0 to 7; TPeriods8 and any other item numbered above 7 are not loaded");
}

TEST(TimePeriodCollection, LoadKeepsBadDatesAndRejectsBadNumbers)
{
    TLargeIniFile store{QString()};
    // The texts x and y would raise an error if they were parsed, so a load that returns normally
    // shows that neither was.
    store.SetText("[3]\r\nTPeriods5=02/30/2024,07:30,01/31/2025,09:00,62,10,2,3\r\n"
                  "TPeriods6=12/01/2024,07:30,01/31/2025,09:00,62,10,2,3\r\nTPeriods07=x\r\nTPeriods8=y\r\n");
    store.SetCurSubKey("3");
    TTimePeriodCollection c(604);
    EXPECT_EQ(c.LoadFromConfigIni(store, "TPeriods"), 6); // "TPeriods07" ends the walk
    EXPECT_EQ(c.GetTimePeriod(5).StartDate, -1);
    // Record 5 is loaded with its bad date, yet it does not count as valid.
    EXPECT_FALSE(c.IsValidRecord(5));
    EXPECT_EQ(c.MaxRecordUsed(), 6);

    // The content comes from SetText; the path is given because the error message must name it.
    TLargeIniFile bad(QStringLiteral("/designs/lobby.zyn"));
    bad.SetText("[3]\r\nTPeriods2=12/01/2024,07:30,01/31/2025,09:00,weekdays,10,2,3\r\n");
    bad.SetCurSubKey("3");
    // The exception is caught by hand since its wording is checked too: the offending value, the
    // key and the store's path.
    try {
        c.LoadFromConfigIni(bad, "TPeriods");
        FAIL() << "no error";
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "'weekdays' is not a valid integer value in TPeriods2 of \"/designs/lobby.zyn\"");
    }
}

TEST(TimePeriodCollection, CopyAndPasteWithGaps)
{
    TTimePeriodCollection c(604);
    c.SetTimePeriod(9, period(4));
    c.SetTimePeriod(10, period(5, 0)); // invalid: not copied
    // Copies records 8 to 11 and numbers them from the start of the range, so record 9 becomes
    // ClipTime1. The count stays 4 although one record is written, which preserves the gaps.
    const QString text = c.CopyToClipBoard(8, 4);
    EXPECT_EQ(text, "timecount=4\r\nClipTime1=12/01/2024,07:30,01/31/2025,09:00,62,10,4,3\r\n");
    EXPECT_EQ(GetPrivateClipboardText(), text);
    // Old records in the target range. Pasting replaces all four places, so those without a
    // ClipTime line must end up empty.
    for (int i : {20, 22, 23}) c.SetTimePeriod(i, period(9));
    c.PasteFromClipBoard(20, false);
    EXPECT_EQ(c.GetTimePeriod(20), TimePeriodRecord{});
    EXPECT_EQ(c.GetTimePeriod(21), period(4));
    EXPECT_EQ(c.GetTimePeriod(22), TimePeriodRecord{});
    EXPECT_EQ(c.GetTimePeriod(23), TimePeriodRecord{});
    EXPECT_EQ(c.MaxRecordUsed(), 21);
}

TEST(TimePeriodCollection, PastingMessagesResetsTheirFourPeriodsEach)
{
    TDispDataList items(10);
    items.SetShortStr(0, "a");
    items.SetShortStr(1, "b");
    items.CopyToClipBoard(0, 2); // itemcount=2, no periods
    TTimePeriodCollection c(604);
    for (int i = 6; i < 18; ++i) c.SetTimePeriod(i, period(1));
    // With no timecount, the two copied messages stand for 2 * 4 = 8 periods: records 8 to 15 are
    // reset, and their neighbours 7 and 16 stay.
    c.PasteFromClipBoard(8, false);
    for (int i = 8; i < 16; ++i) EXPECT_EQ(c.GetTimePeriod(i), TimePeriodRecord{}) << i;
    EXPECT_EQ(c.GetTimePeriod(7), period(1));
    EXPECT_EQ(c.GetTimePeriod(16), period(1));

    // the editor's combined text: one message and its periods
    SetPrivateClipboardText("[0]\r\nitemcount=1\r\nClip0-Text0=\"x\"\r\ntimecount=4\r\n"
                            "ClipTime0=06/01/2024,06:00,12/31/2030,11:59,127,5,1,3\r\n");
    c.PasteFromClipBoard(0, false);
    EXPECT_EQ(c.GetTimePeriod(0).EndTime, 11 * 3600 + 59 * 60);
    EXPECT_EQ(c.GetTimePeriod(1), TimePeriodRecord{});
}

TEST(TimePeriodCollection, InsertMovesUpWithinTheStorage)
{
    TTimePeriodCollection c(604);
    // Message numbers repeat after 200 records and never reach 250, so the pasted record is easy
    // to tell from the old ones.
    for (int i = 0; i < 604; ++i) c.SetTimePeriod(i, period(i % 200 + 1));
    SetPrivateClipboardText("timecount=8\r\nClipTime0=12/01/2024,07:30,01/31/2025,09:00,62,10,250,3\r\n");
    // 600 + 8 is 608, more than the 604 records, so the insert acts as an overwrite of the places
    // that exist.
    c.PasteFromClipBoard(600, true); // the range would pass the last record: nothing moves
    EXPECT_EQ(c.GetTimePeriod(599), period(599 % 200 + 1));
    EXPECT_EQ(c.GetTimePeriod(600).TimeMessNum, 250);
    for (int i = 601; i < 604; ++i) EXPECT_EQ(c.GetTimePeriod(i), TimePeriodRecord{}) << i;

    // Here 4 + 8 fits, so records from 4 on move up by eight and the last eight drop off. Old
    // record 595 lands on 603.
    c.PasteFromClipBoard(4, true);
    EXPECT_EQ(c.GetTimePeriod(3), period(4));
    EXPECT_EQ(c.GetTimePeriod(4).TimeMessNum, 250);
    EXPECT_EQ(c.GetTimePeriod(5), TimePeriodRecord{});
    EXPECT_EQ(c.GetTimePeriod(12), period(5)); // old record 4, eight places on
    EXPECT_EQ(c.GetTimePeriod(603), period(595 % 200 + 1));

    TTimePeriodCollection small(10);
    small.PasteFromClipBoard(6, false); // records beyond the size are not written
    EXPECT_EQ(small.GetTimePeriod(6).TimeMessNum, 250);
    // Reading an index beyond the size gives an empty record.
    EXPECT_EQ(small.GetTimePeriod(10), TimePeriodRecord{});
}

TEST(TimePeriodCollection, CutMovesDownAndEmptyClipboardWarns)
{
    TTimePeriodCollection c(12);
    for (int i = 0; i < 12; ++i) c.SetTimePeriod(i, period(i + 1));
    // Removes records 2 to 5 and closes the gap: old record 6 moves to 2, old record 11 to 7, and
    // records 8 to 11 are emptied.
    const QString text = c.CutToClipBoard(2, 4);
    EXPECT_TRUE(text.startsWith("timecount=4\r\nClipTime0="));
    EXPECT_EQ(c.GetTimePeriod(2), period(7));
    EXPECT_EQ(c.GetTimePeriod(7), period(12));
    EXPECT_EQ(c.GetTimePeriod(8), TimePeriodRecord{});
    EXPECT_EQ(c.MaxRecordUsed(), 7);

    // Records the messages shown, so it must exist before the paste that warns.
    test::TScriptedUserInterface ui;
    ClearPrivateClipboard();
    c.PasteFromClipBoard(0, true);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Warning no elements to Paste");
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
    // The insert was refused before anything moved.
    EXPECT_EQ(c.GetTimePeriod(0), period(1));
}

TEST(TimePeriodCollection, SizeAndAssign)
{
    // A requested size above 604 is cut to 604.
    EXPECT_EQ(TTimePeriodCollection(900).RecCount(), 604);
    TTimePeriodCollection a(20), b(604);
    a.SetTimePeriod(3, period(1));
    // Assigning takes over the size as well as the records, so b shrinks from 604 to 20.
    b.Assign(a);
    EXPECT_EQ(b.RecCount(), 20);
    EXPECT_EQ(b.MaxRecordUsed(), 3);
    b.ClearRecord(3);
    EXPECT_FALSE(b.IsValidRecord(3));
    b.Clear();
    EXPECT_EQ(b.MaxRecordUsed(), -1);
}

namespace {

// A valid period that remembers the message it was made for in DisplayFor.
TimePeriodRecord periodMadeFor(int m)
{
    // DisplayFor becomes 100 + m, a second mark of origin beside the message number; for message
    // 40 it is 140.
    TimePeriodRecord r = period(m, 100 + m);
    return r;
}

} // namespace

TEST(TimeMessages, UnusedMessagesBelowAUsedOneAreRemovedWithTheirPeriods)
{
    // A message is used if it has text or at least one valid period. Used messages close up in
    // their old order, and highest is the last one after that, or 0 when none is used.
    struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> texts; // "" = an item without text
        std::vector<int> periodsOf;                      // messages with a valid period in their second slot
        std::vector<int> brokenPeriodsOf;                // messages with an invalid period only
        int highest;
        std::vector<std::pair<int, const char *>> textsAfter;
        std::vector<std::pair<int, int>> periodsAfter; // message after -> message the period was made for
    } cases[] = {
        {"1-9 used, 10-39 empty, 40 with text",
         {{1, "M1"}, {2, "M2"}, {3, "M3"}, {4, "M4"}, {5, "M5"}, {6, "M6"}, {7, "M7"}, {8, "M8"}, {9, "M9"}, {40, "Forty"}},
         {3},
         {},
         10,
         {{1, "M1"}, {2, "M2"}, {3, "M3"}, {4, "M4"}, {5, "M5"}, {6, "M6"}, {7, "M7"}, {8, "M8"}, {9, "M9"}, {10, "Forty"}},
         {{3, 3}}},
        {"the moved message takes its periods along",
         {{1, "M1"}, {2, "M2"}, {40, "Forty"}},
         {2, 40},
         {},
         3,
         {{1, "M1"}, {2, "M2"}, {3, "Forty"}},
         {{2, 2}, {3, 40}}},
        {"a valid period alone makes a message used",
         {{1, "A"}},
         {5},
         {},
         2,
         {{1, "A"}},
         {{2, 5}}},
        {"an item without text and an invalid period do not",
         {{1, "A"}, {2, ""}, {4, "B"}},
         {},
         {3},
         2,
         {{1, "A"}, {2, "B"}},
         {}},
        {"nothing used: nothing moves", {{7, ""}}, {}, {9}, 0, {{7, ""}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDispDataList messages(151);
        TTimePeriodCollection periods(604);
        for (const auto &[m, text] : c.texts) messages.SetShortStr(m, text);
        // Slot 1 of message m. A period of message 40 starts at record 161 and, when its message
        // becomes 3, has to be found at record 13.
        for (int m : c.periodsOf) periods.SetTimePeriod(4 * m + 1, periodMadeFor(m));
        for (int m : c.brokenPeriodsOf) {
            TimePeriodRecord broken = periodMadeFor(m);
            // An unread end date makes the period invalid, so it must not keep its message alive.
            broken.EndDate = -1;
            periods.SetTimePeriod(4 * m + 2, broken);
        }
        EXPECT_EQ(RemoveUnusedTimeMessages(messages, periods, 1, 150), c.highest);

        // Items without text are collected too, so an empty item that should have been removed
        // shows up as a difference.
        std::map<int, QString> present; // every item left, with its text
        for (int m = 0; m < messages.Count(); ++m)
            if (messages.GetDataItem(m)) present[m] = messages.GetShortStr(m);
        std::map<int, QString> expected;
        for (const auto &[m, text] : c.textsAfter) expected[m] = QString::fromLatin1(text);
        EXPECT_EQ(present, expected);

        // Counting valid records over the whole collection catches copies left behind at the old
        // places, which the check by position would miss.
        int valid = 0;
        for (int i = 0; i < periods.RecCount(); ++i) valid += periods.IsValidRecord(i);
        EXPECT_EQ(valid, int(c.periodsAfter.size()));
        for (const auto &[m, madeFor] : c.periodsAfter) {
            // The whole record is compared, including TimeMessNum, so the move is expected to
            // leave the old message number in it. Renumbering is a separate step, tested below.
            EXPECT_EQ(periods.GetTimePeriod(4 * m + 1), periodMadeFor(madeFor)) << m;
        }
        // Relies on periodsAfter being listed in ascending message order. Invalid periods do not
        // count, so the result is -1 when no valid one is left.
        EXPECT_EQ(periods.MaxRecordUsed(), c.periodsAfter.empty() ? -1 : 4 * c.periodsAfter.back().first + 1);
    }
}

TEST(TimeMessages, NumberingGivesEveryPeriodItsMessage)
{
    TTimePeriodCollection periods(604);
    periods.SetTimePeriod(4 * 10 + 3, period(40)); // moved down from message 40
    // Derives the number from the position: record 43 / 4 gives message 10, whatever the record
    // said before.
    NumberTimePeriods(periods, 1, 150);
    EXPECT_EQ(periods.GetTimePeriod(43).TimeMessNum, 10);
    EXPECT_EQ(periods.GetTimePeriod(43), (period(10)));
    // This record was never filled, so empty slots are numbered as well.
    EXPECT_EQ(periods.GetTimePeriod(4 * 150 + 3).TimeMessNum, 150);
    EXPECT_EQ(periods.GetTimePeriod(3).TimeMessNum, 0); // message 0 is not a scheduled message
}
