/*
 * Checks clock text at three levels: the pattern formatter that turns a QDateTime into text, the
 * zone arithmetic that turns UTC into local time, and the display element that joins both on a
 * panel. The first two are called directly with tables of inputs and expected results. The element
 * is driven through broadcast time messages, which it converts with its zone and prints through
 * two line patterns, or through a saved layout that is loaded back. Element tests create a
 * TClockScope before the element, because a new element already shows a time. The default format
 * settings are shared by the whole process, so a test that changes them must put them back.
 */
#include "surface/timedatedisplay.h"

#include "elementtestutil.h"
#include "surface/livedata.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <optional>

using namespace zp;
using namespace zp::test;

namespace {

// Thursday 5 March 2026, 15:07:09.045.
const QDateTime kFixed(QDate(2026, 3, 5), QTime(15, 7, 9, 45), Qt::UTC);

// Both strings are plain char literals that the loop decodes with fromUtf8, so a non-ASCII
// expectation has to be stored as UTF-8.
struct PatternCase {
    const char *pattern;
    const char *expected;
};

TEST(DateTimePattern, FormatsEveryLetterOfOneFixedTime)
{
    // The sample time keeps the letters apart: hour 15 differs between the 12 and 24-hour clocks,
    // minute 07 cannot be mistaken for month 03, and single-digit fields show whether a doubled
    // letter pads. An m means month unless it follows an hour, which is why "d/m/yy" gives 5/3/26
    // while "H:MM" gives 15:07.
    const PatternCase cases[] = {
        {"h:mm AM/PM", "3:07 PM"},
        {"h:mm am/pm", "3:07 pm"},
        {"h:mm Am/pM", "3:07 pM"},       // the letters as written
        {"hh:mm a/p", "03:07 p"},
        {"h:mm A/P", "3:07 P"},
        {"h AMPM", "3 PM"},
        {"AM/PM h", "PM 3"},             // am/pm before the hour still makes it 12-hour
        {"h:mm x a", "15:07 x a"},       // a lone "a" is text and stops the look-ahead
        {"hh:nn:ss", "15:07:09"},
        {"H:MM", "15:07"},               // letters in either case
        {"h:mm:mm", "15:07:03"},         // only the m right after h is minutes
        {"hh 'h' mm", "15 h 07"},        // a quoted letter between keeps minutes
        {"d/m/yy", "5/3/26"},
        {"dd.mm.yyyy", "05.03.2026"},
        {"y yyy", "26 2026"},
        {"ddd, mmm d", "Thu, Mar 5"},
        {"dddd d mmmm", "Thursday 5 March"},
        {"ddddd", "3/5/2026"},
        {"dddddd", "Thursday, March 5, 2026"},
        {"t", "3:07 PM"},
        {"tt", "3:07:09 PM"},
        {"c", "3/5/2026 3:07:09 PM"},
        {"s.z zzz", "9.45 045"},
        {"\"Time: \"hh:nn", "Time: 15:07"},
        {"'dd' dd", "dd 05"},
        {"bbbb", "bbbb"},                // the formatter itself prints it as text
        {"", "3/5/2026 3:07:09 PM"},     // no pattern: short date and long time
    };
    // No settings are passed, so the month names, the date order and the long forms expected above
    // are the English ones.
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromUtf8(c.pattern), kFixed), QString::fromUtf8(c.expected))
            << "pattern: " << c.pattern;
}

TEST(DateTimePattern, TwelveHourClockAroundMidnightAndNoon)
{
    // Hours 0 and 12 both print as 12 and differ only in the suffix; other afternoon hours drop by
    // 12, so 23:05 becomes 11:05 pm.
    const struct {
        QTime time;
        const char *expected;
    } cases[] = {
        {QTime(0, 30), "12:30 am"}, {QTime(11, 59), "11:59 am"}, {QTime(12, 0), "12:00 pm"}, {QTime(23, 5), "11:05 pm"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTimePattern(QStringLiteral("h:nn am/pm"), QDateTime(QDate(2026, 1, 1), c.time, Qt::UTC)),
                  QString::fromUtf8(c.expected));
}

TEST(DateTimePattern, LocaleSettingsRewriteQtPatterns)
{
    // The settings are handed to the formatter as an argument, so the shared default stays as it
    // was. Qt patterns tell MM (month) from mm (minutes) by case, whereas this pattern language
    // ignores case, hence the rewriting.
    const TDateTimeFormatSettings de = TDateTimeFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatDateTimePattern(QStringLiteral("dddd, d. mmmm"), kFixed, de), QStringLiteral("Donnerstag, 5. März"));
    // Qt's "HH:mm" becomes hours and minutes, not hours and month.
    EXPECT_EQ(FormatDateTimePattern(QStringLiteral("t"), kFixed, de), QStringLiteral("15:07"));
}

// ---- Time zones -----------------------------------------------------------------

TTimeZoneInformation usEastern()
{
    TTimeZoneInformation z;
    // Biases are minutes to subtract from UTC to get local time. Standard time is UTC - 300, five
    // hours behind; in summer the daylight bias is added, 300 - 60 = 240, so 12:00 UTC on 1 July
    // reads 08:00.
    z.Bias = 300;
    z.DaylightBias = -60;
    z.DaylightDate = TSystemTime{0, 3, 0, 2, 2, 0}; // second Sunday of March, 02:00
    // A switch time is read on the clock in force just before it. 02:00 here is daylight time, so
    // the change falls at 02:00 + 240 minutes = 06:00 UTC, while the March one falls at 02:00 +
    // 300 minutes = 07:00 UTC.
    z.StandardDate = TSystemTime{0, 11, 0, 1, 2, 0}; // first Sunday of November, 02:00
    return z;
}

TTimeZoneInformation centralEurope()
{
    TTimeZoneInformation z;
    // East of Greenwich the bias is negative: local time is UTC + 60 minutes, and UTC + 120 in
    // summer. The October switch at 03:00 daylight time is therefore 01:00 UTC, the same instant
    // as the March one at 02:00 standard time.
    z.Bias = -60;
    z.DaylightBias = -60;
    z.DaylightDate = TSystemTime{0, 3, 0, 5, 2, 0};  // last Sunday of March, 02:00
    z.StandardDate = TSystemTime{0, 10, 0, 5, 3, 0}; // last Sunday of October, 03:00
    return z;
}

TTimeZoneInformation sydney()
{
    TTimeZoneInformation z;
    z.Bias = -600;
    z.DaylightBias = -60;
    // Daylight time starts in October and ends in April, so the daylight period wraps around the
    // new year. Code that looks for a date between start and end has to handle a start later than
    // the end.
    z.DaylightDate = TSystemTime{0, 10, 0, 1, 2, 0};
    z.StandardDate = TSystemTime{0, 4, 0, 1, 3, 0};
    return z;
}

QDateTime utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

TEST(TimeZone, YearlyRulesSwitchOnTheRightDayAndMinute)
{
    // Most switches are tested as a pair, the last minute before and the first minute after. Going
    // forward, 01:59 is followed by 03:00; going back, 01:59 is followed by 01:00, so the same
    // local hour occurs twice. The expected local values are wall-clock readings stored in
    // UTC-marked QDateTimes, which keeps the machine's own zone out of the comparison.
    const struct {
        TTimeZoneInformation zone;
        QDateTime in;
        QDateTime local;
    } cases[] = {
        {usEastern(), utc(2026, 3, 7, 12, 0), utc(2026, 3, 7, 7, 0)},
        {usEastern(), utc(2026, 3, 8, 6, 59), utc(2026, 3, 8, 1, 59)},
        {usEastern(), utc(2026, 3, 8, 7, 0), utc(2026, 3, 8, 3, 0)},
        {usEastern(), utc(2026, 7, 1, 12, 0), utc(2026, 7, 1, 8, 0)},
        {usEastern(), utc(2026, 11, 1, 5, 59), utc(2026, 11, 1, 1, 59)},
        {usEastern(), utc(2026, 11, 1, 6, 0), utc(2026, 11, 1, 1, 0)},
        // "5" is the last Sunday, in a March with five Sundays and in one with four.
        {centralEurope(), utc(2026, 3, 22, 12, 0), utc(2026, 3, 22, 13, 0)},
        {centralEurope(), utc(2026, 3, 29, 0, 59), utc(2026, 3, 29, 1, 59)},
        {centralEurope(), utc(2026, 3, 29, 1, 0), utc(2026, 3, 29, 3, 0)},
        {centralEurope(), utc(2027, 3, 28, 0, 59), utc(2027, 3, 28, 1, 59)},
        {centralEurope(), utc(2027, 3, 28, 1, 0), utc(2027, 3, 28, 3, 0)},
        {centralEurope(), utc(2026, 10, 25, 0, 59), utc(2026, 10, 25, 2, 59)},
        {centralEurope(), utc(2026, 10, 25, 1, 0), utc(2026, 10, 25, 2, 0)},
        // Daylight time across the turn of the year.
        {sydney(), utc(2026, 1, 15, 0, 0), utc(2026, 1, 15, 11, 0)},
        {sydney(), utc(2026, 7, 15, 0, 0), utc(2026, 7, 15, 10, 0)},
        // The hour in which standard and daylight local time lie in different years.
        {usEastern(), utc(2026, 1, 1, 4, 30), utc(2025, 12, 31, 23, 30)},
        {centralEurope(), utc(2026, 12, 31, 22, 30), utc(2026, 12, 31, 23, 30)},
        {sydney(), utc(2026, 12, 31, 12, 30), utc(2026, 12, 31, 23, 30)},
        {sydney(), utc(2026, 12, 31, 13, 30), utc(2027, 1, 1, 0, 30)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtcToZoneLocal(c.zone, c.in), c.local) << c.in.toString(Qt::ISODate).toStdString();
}

TEST(TimeZone, TransitionDayCountsWeekdaysAndFallsBackToTheLast)
{
    // With year 0 the entry is a yearly rule: month, weekday (0 is Sunday), then which occurrence.
    // March 2026 begins on a Sunday, so the second one is the 8th.
    EXPECT_EQ(TransitionDay(TSystemTime{0, 3, 0, 2, 0, 0}, 2026), QDate(2026, 3, 8));
    // February 2026 has four Saturdays, so occurrence 5 falls back to the fourth, the 28th.
    EXPECT_EQ(TransitionDay(TSystemTime{0, 2, 6, 5, 0, 0}, 2026), QDate(2026, 2, 28)); // last Saturday
    // A non-zero year turns the day field into a day of the month, and the year passed as
    // argument, 1999, is ignored.
    EXPECT_EQ(TransitionDay(TSystemTime{2026, 4, 0, 12, 0, 0}, 1999), QDate(2026, 4, 12)); // a fixed date
    // An impossible month yields an invalid date, which callers can detect with isValid().
    EXPECT_FALSE(TransitionDay(TSystemTime{0, 13, 0, 1, 0, 0}, 2026).isValid());
}

// ---- The element ----------------------------------------------------------------

TEST(TimeDateDisplay, NewElementShowsTheClockInTwelveHourForm)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 5), QTime(15, 7)));
    // The second line has no pattern and stays blank, leaving just the line break. This differs
    // from the bare formatter, which prints date and time for an empty pattern.
    TTimeDateDisplay d;
    EXPECT_EQ(d.Text(), QStringLiteral("3:07 PM\n"));
    EXPECT_EQ(d.CarNumber(), -1);
    EXPECT_EQ(d.ElementName(), QStringLiteral("Time Display"));
}

TEST(TimeDateDisplay, NewElementsTakeTheProgramsChoiceNotTheMachinesLocale)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 5), QTime(15, 7)));
    // Captures the default locale as it is constructed, so it must stand before the setDefault
    // call below. The destructor runs however the test ends and returns both process-wide
    // settings, the format settings going back to English.
    struct Restore {
        QLocale locale;
        ~Restore()
        {
            QLocale::setDefault(locale);
            TDateTimeFormatSettings::SetDefault(TDateTimeFormatSettings::English());
        }
    } restore;
    // Even on a German machine the core writes English (United States) until
    // a program chooses otherwise; a choice reaches the elements made after it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Order matters: a choice stays in force for the following rows, so the row without one has to
    // come first.
    const struct {
        const char *name;
        std::optional<QLocale> chosen;
        const char *expected;
    } cases[] = {
        {"nothing chosen", std::nullopt, "Thursday 5 March\n3:07 PM"},
        {"German chosen", QLocale(QLocale::German, QLocale::Germany), "Donnerstag 5 März\n15:07"},
        {"French chosen", QLocale(QLocale::French, QLocale::France), "jeudi 5 mars\n15:07"},
    };
    for (const auto &c : cases) {
        if (c.chosen)
            TDateTimeFormatSettings::SetDefault(TDateTimeFormatSettings::FromLocale(*c.chosen));
        // A fresh element is needed for each row, since a choice applies to elements made after
        // it.
        TTimeDateDisplay d;
        d.SetFirstLineFormat(QStringLiteral("dddd d mmmm"));
        d.SetSecondLineFormat(QStringLiteral("t"));
        EXPECT_EQ(d.Text(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(TimeDateDisplay, ZoneWithBiasMinusSixtyShowsNoonAsOnePm)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    TMasterPanel panel;
    auto *d = addElement(panel, std::make_unique<TTimeDateDisplay>());
    d->SetFirstLineFormat(QStringLiteral("hh:nn"));
    d->SetSecondLineFormat(QStringLiteral("dd/mm/yyyy"));
    TTimeZoneInformation zone;
    // No daylight rule is set, so the June times shift by the plain bias alone: 12:00 + 60 minutes
    // = 13:00.
    zone.Bias = -60;
    d->SetTimeZoneInfo(zone);

    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 6, 30), QTime(12, 0))));
    EXPECT_EQ(d->Text(), QStringLiteral("13:00\n30/06/2026"));
    // Across midnight the date moves on too.
    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 6, 30), QTime(23, 30))));
    EXPECT_EQ(d->Text(), QStringLiteral("00:30\n01/07/2026"));
    // The time option in the month byte is not part of the month.
    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 6, 30), QTime(8, 0)), 2));
    EXPECT_EQ(d->Text(), QStringLiteral("09:00\n30/06/2026"));
}

TEST(TimeDateDisplay, ElementFollowsADaylightRuleThroughTheMessages)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    TMasterPanel panel;
    auto *d = addElement(panel, std::make_unique<TTimeDateDisplay>());
    d->SetFirstLineFormat(QStringLiteral("hh:nn"));
    // The message time is taken as UTC, so one minute between two messages moves the display from
    // 01:59 to 03:00.
    d->SetTimeZoneInfo(usEastern());
    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 3, 8), QTime(6, 59))));
    EXPECT_EQ(d->Text(), QStringLiteral("01:59\n"));
    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 3, 8), QTime(7, 0))));
    EXPECT_EQ(d->Text(), QStringLiteral("03:00\n"));
    // A new zone converts the last time received again.
    d->SetTimeZoneInfo(TTimeZoneInformation{});
    EXPECT_EQ(d->Text(), QStringLiteral("07:00\n"));
}

TEST(TimeDateDisplay, LoadedBootCountLineShowsThePanelText)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
    TMasterPanel panel;
    auto ini = storeFromText(QStringLiteral("[Master]\r\nMinScanSlot=1\r\n\r\n"
                                             "[0]\r\ntype=TTimeDateDisplay\r\nLocation=10,10,200,80,-1,V,U,Clock\r\n"
                                             "FirstLineFormat=\"x bbbb y\"\r\nSecondLineFormat=\"hh:nn\"\r\n"));
    panel.LoadConfigData(*ini);
    ASSERT_EQ(panel.ChildCount(), 1);
    auto *d = dynamic_cast<TTimeDateDisplay *>(panel.Child(0));
    ASSERT_NE(d, nullptr);
    // A line containing bbbb is replaced as a whole by the panel's text, so the x and y around it
    // vanish too. The formatter alone would print bbbb literally.
    EXPECT_EQ(d->Text(), QStringLiteral("bcount\n09:05"));
    panel.Broadcast(MakeTimeDate(QDateTime(QDate(2026, 3, 5), QTime(10, 15))));
    EXPECT_EQ(d->Text(), QStringLiteral("bcount\n10:15"));
}

TEST(TimeDateDisplay, SavesPatternsQuotedAndTheZoneOnlyWhenItHasABias)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
    TMasterPanel panel;
    auto *d = addElement(panel, std::make_unique<TTimeDateDisplay>());
    d->SetFirstLineFormat(QStringLiteral("\"at\" h:mm"));
    d->SetSecondLineFormat(QStringLiteral("dddd \"x\""));
    QStringList keys = savedSection(panel, QStringLiteral("0"));
    // Saving wraps the pattern in one more pair of quotes and leaves inner quotes unescaped, so
    // reading back must strip just the outer pair.
    EXPECT_TRUE(keys.contains(QStringLiteral("FirstLineFormat=\"\"at\" h:mm\"")));
    EXPECT_TRUE(keys.filter(QStringLiteral("TimeZoneInfo")).isEmpty());

    TTimeZoneInformation zone = usEastern();
    zone.StandardName = QStringLiteral("Eastern Standard Time");
    // The comma inside the name matters because the zone's numbers are saved as comma-separated
    // lists; the name must still come back in one piece.
    zone.DaylightName = QStringLiteral("Eastern, Daylight Time");
    d->SetTimeZoneInfo(zone);
    keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("TimeZoneInfoBias=300,0,-60")));
    // The standard date's six fields come first, then the daylight date's six.
    EXPECT_TRUE(keys.contains(QStringLiteral("TimeZoneInfoTime=0,11,0,1,2,0,0,3,0,2,2,0")));

    // Read back into a fresh panel: patterns, names and rules as they were.
    const auto again = savedAndReloaded(panel);
    auto *back = dynamic_cast<TTimeDateDisplay *>(again->Child(0));
    // Stops the test here if the reloaded child is missing or of another kind, before the pointer
    // is used.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FirstLineFormat(), d->FirstLineFormat());
    EXPECT_EQ(back->SecondLineFormat(), d->SecondLineFormat());
    EXPECT_EQ(back->TimeZoneInfo(), zone);
}

} // namespace
