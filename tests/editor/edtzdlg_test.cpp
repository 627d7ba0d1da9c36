// "Edit Time Zone": zone records made from the system's zone database, and
// the dialog that picks and adjusts them.
#include "editor/dialogs/edtzdlg.h"
#include "common/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimeZone>

namespace zp::test {
namespace {

// These tests check zone records for one fixed moment in March 2026, from the functions that build
// them up to the dialog that edits them. SystemZoneRecord is compared first with a table of known
// zones and then hour by hour with QTimeZone. YearlyRule and TransitionDay are run as a round
// trip, and SystemTimeZones is checked for order, merging and names. The dialog tests fill the
// controls with ChooseZone or SetTimeZone and read the record back with TimeZone. Their clock is
// set to the same moment that is passed for the expected records, so both sides speak of the same
// year.
const QDateTime kIn2026(QDate(2026, 3, 2), QTime(9, 30));

// Builds a yearly rule, in which wDay holds the occurrence of the weekday and not a day of the
// month. Weekday 0 is Sunday and occurrence 5 means the last one, so Rule(3, 0, 5, 2) is the last
// Sunday of March at 02:00.
TSystemTime Rule(int month, int weekday, int occurrence, int hour, int minute = 0)
{
    TSystemTime r;
    r.wMonth = std::uint16_t(month);
    r.wDayOfWeek = std::uint16_t(weekday);
    r.wDay = std::uint16_t(occurrence);
    r.wHour = std::uint16_t(hour);
    r.wMinute = std::uint16_t(minute);
    return r;
}

// Turns a rule into one comparable string, so that a failure prints the whole rule. Numbers are
// not padded: Berlin's start rule gives "3,0,5,2:0". The year is left out and checked separately.
std::string Text(const TSystemTime &r)
{
    return QStringLiteral("%1,%2,%3,%4:%5").arg(r.wMonth).arg(r.wDayOfWeek).arg(r.wDay).arg(r.wHour).arg(r.wMinute).toStdString();
}

struct ZoneCase {
    const char *id;
    // Both are minutes to add to local time to get UTC, so zones east of Greenwich are negative.
    // daylightBias comes on top of bias: Berlin in summer is -60 + -60 = -120, which is UTC+02:00.
    int bias, daylightBias;
    TSystemTime daylight, standard; // month 0: no rules
};

// Rule times are read on the local clock as it runs just before the change. Berlin changes at
// 01:00 UTC both times, which is 02:00 on standard time in March but 03:00 on daylight time in
// October.
const ZoneCase kZones[] = {
    {"Europe/Berlin", -60, -60, Rule(3, 0, 5, 2), Rule(10, 0, 5, 3)},
    {"America/New_York", 300, -60, Rule(3, 0, 2, 2), Rule(11, 0, 1, 2)},
    {"Europe/Dublin", 0, -60, Rule(3, 0, 5, 1), Rule(10, 0, 5, 2)}, // the database calls winter time the exception
    {"Australia/Sydney", -600, -60, Rule(10, 0, 1, 2), Rule(4, 0, 1, 3)}, // daylight time over the new year
    {"Asia/Tokyo", -540, 0, {}, {}},
    {"Asia/Kolkata", -330, 0, {}, {}},
    {"America/Sao_Paulo", 180, 0, {}, {}}, // daylight time abolished
    {"UTC", 0, 0, {}, {}},
};

TEST(SystemZoneRecord, BiasesAndYearlyRulesOfTheYear)
{
    for (const ZoneCase &c : kZones) {
        SCOPED_TRACE(c.id);
        const TTimeZoneInformation z = SystemZoneRecord(c.id, kIn2026);
        EXPECT_EQ(z.Bias, c.bias);
        EXPECT_EQ(z.StandardBias, 0);
        EXPECT_EQ(z.DaylightBias, c.daylightBias);
        EXPECT_EQ(Text(z.DaylightDate), Text(c.daylight));
        EXPECT_EQ(Text(z.StandardDate), Text(c.standard));
        // Year 0 marks a rule that repeats yearly; any other year would make it a single fixed
        // date.
        EXPECT_EQ(z.DaylightDate.wYear, 0);
        EXPECT_FALSE(z.StandardName.isEmpty());
        EXPECT_LE(z.StandardName.size(), TTimeZoneInformation::MaxNameLength);
    }
}

TEST(SystemZoneRecord, ConvertsEveryHourOfTheYearAsTheDatabaseDoes)
{
    for (const ZoneCase &c : kZones) {
        SCOPED_TRACE(c.id);
        const TTimeZoneInformation z = SystemZoneRecord(c.id, kIn2026);
        const QTimeZone tz(c.id);
        int wrong = 0;
        // Samples lie at half past the hour, clear of the changes in the table, which fall on full
        // UTC hours. 2026 has 365 days, so each zone is checked 8760 times.
        for (QDateTime utc(QDate(2026, 1, 1), QTime(0, 30), Qt::UTC); utc.date().year() == 2026; utc = utc.addSecs(3600)) {
            // The local clock reading is kept under the UTC label, so the comparison does not
            // depend on the time zone of the machine running the test.
            const QDateTime expected = QDateTime(utc.date(), utc.time(), Qt::UTC).addSecs(tz.offsetFromUtc(utc));
            // Each mismatch is counted, because the comparison comes first, but only the first
            // three are printed; a wrong rule could otherwise report thousands of hours.
            if (UtcToZoneLocal(z, utc) != expected && ++wrong <= 3)
                ADD_FAILURE() << utc.toString(Qt::ISODate).toStdString() << " gives "
                              << UtcToZoneLocal(z, utc).toString(Qt::ISODate).toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SystemZoneRecord, YearlyRuleCountsTheWeekdayInTheMonth)
{
    // The expected occurrence is the week of the month the day falls in, except that the last such
    // weekday of the month counts as 5. March 8 is the second Sunday; February 22 is the fourth,
    // but seven days later is March 1, so it becomes 5.
    struct Case {
        QDate date;
        int occurrence, weekday;
    } cases[] = {
        {QDate(2026, 11, 1), 1, 0},
        {QDate(2026, 3, 8), 2, 0},
        {QDate(2026, 3, 22), 4, 0}, // a fifth Sunday follows
        {QDate(2026, 3, 29), 5, 0},
        {QDate(2026, 2, 22), 5, 0}, // the fourth is the last in February
        {QDate(2026, 3, 27), 5, 5},
    };
    for (const Case &c : cases) {
        const TSystemTime r = YearlyRule(QDateTime(c.date, QTime(2, 30), Qt::UTC));
        EXPECT_EQ(r.wDay, c.occurrence) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.wDayOfWeek, c.weekday) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.wMonth, c.date.month());
        EXPECT_EQ(r.wHour, 2);
        EXPECT_EQ(r.wMinute, 30);
        // The rule finds the same day again.
        EXPECT_EQ(TransitionDay(r, 2026), c.date);
    }
}

TEST(SystemTimeZones, OneReadableEntryPerZoneRecordSortedByOffset)
{
    const QList<TSystemZone> zones = SystemTimeZones(kIn2026);
    ASSERT_GT(zones.size(), 50);
    for (qsizetype i = 1; i < zones.size(); ++i) {
        // Bias falls from west to east: New York's 300 comes before Berlin's -60. Equal biases may
        // stand side by side, as zones with the same offset can differ in rules or name.
        EXPECT_GE(zones[i - 1].Record.Bias, zones[i].Record.Bias); // west to east
        EXPECT_FALSE(zones[i - 1].Record == zones[i].Record);
    }
    // Finds the entry that has the id among its merged zones. An unknown id fails the test and
    // gives an empty entry, so the checks after it still run.
    auto entryOf = [&](const QByteArray &id) {
        for (const TSystemZone &z : zones)
            if (z.Ids.contains(id))
                return z;
        ADD_FAILURE() << id.constData();
        return TSystemZone();
    };
    struct Case {
        const char *id;
        // Only the beginning is compared, since the places listed after it depend on the installed
        // zone database.
        const char *shownFrom; // the entry's name begins so
    } cases[] = {
        {"America/New_York", "(UTC-05:00) Eastern Standard Time: New York, "},
        {"America/Detroit", "(UTC-05:00) Eastern Standard Time: New York, "}, // the same record
        {"Asia/Kolkata", "(UTC+05:30) India Standard Time: "},
        {"America/Argentina/Buenos_Aires", "(UTC-03:00) Argentina Standard Time: Buenos Aires"},
    };
    for (const Case &c : cases) {
        const TSystemZone z = entryOf(c.id);
        EXPECT_TRUE(z.DisplayName.startsWith(QLatin1String(c.shownFrom))) << z.DisplayName.toStdString();
        EXPECT_EQ(z.Record, SystemZoneRecord(c.id, kIn2026)) << c.id;
        // The entry's own id is the first of those merged into it.
        EXPECT_EQ(z.Ids.first(), z.Id);
    }
    EXPECT_TRUE(entryOf("America/Detroit").Places.contains(QStringLiteral("Detroit")));
    EXPECT_TRUE(entryOf("Asia/Kolkata").Places.contains(QStringLiteral("Kolkata")));
}

class EdTzDlgTest : public ::testing::Test {
protected:
    // Declared before the dialog, so the clock is already set while the dialog is constructed and
    // outlives it.
    TClockScope fClock{kIn2026};
    TEdTzDlg dialog;
};

TEST_F(EdTzDlgTest, ChoosingAZoneShowsItsRecordAndOkGivesIt)
{
    ASSERT_TRUE(dialog.ChooseZone("America/New_York"));
    // The dialog shows minutes east of UTC, the opposite sign of Bias: 300 in the record is -300
    // here, and a DaylightBias of -60 is shown as 60. The Start controls show DaylightDate and the
    // Last controls StandardDate.
    EXPECT_EQ(dialog.OffsetBox()->value(), -300);
    EXPECT_TRUE(dialog.DaylightBox()->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("StartOccurrence"))->currentText(), QStringLiteral("Second"));
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("StartWeekday"))->currentText(), QStringLiteral("Sunday"));
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("StartMonth"))->currentText(), QStringLiteral("March"));
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("LastOccurrence"))->currentText(), QStringLiteral("First"));
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("LastMonth"))->currentText(), QStringLiteral("November"));
    EXPECT_EQ(dialog.findChild<QTimeEdit *>(QStringLiteral("LastTime"))->time(), QTime(2, 0));
    EXPECT_EQ(dialog.DaylightBiasBox()->value(), 60);
    EXPECT_EQ(dialog.TimeZone(), SystemZoneRecord("America/New_York", kIn2026));
}

TEST_F(EdTzDlgTest, ControlsChangeTheRecord)
{
    ASSERT_TRUE(dialog.ChooseZone("Europe/Berlin"));
    dialog.OffsetBox()->setValue(120);
    dialog.DaylightBiasBox()->setValue(30);
    // These are list indexes counted from 0: occurrence 2 is the third, weekday 6 is Saturday and
    // month 3 is April, which gives Rule(4, 6, 3, 1, 15) below.
    dialog.findChild<QComboBox *>(QStringLiteral("StartOccurrence"))->setCurrentIndex(2);
    dialog.findChild<QComboBox *>(QStringLiteral("StartWeekday"))->setCurrentIndex(6);
    dialog.findChild<QComboBox *>(QStringLiteral("StartMonth"))->setCurrentIndex(3);
    dialog.findChild<QTimeEdit *>(QStringLiteral("StartTime"))->setTime(QTime(1, 15));
    const TTimeZoneInformation z = dialog.TimeZone();
    EXPECT_EQ(z.Bias, -120);
    EXPECT_EQ(z.DaylightBias, -30);
    EXPECT_EQ(z.StandardBias, 0);
    EXPECT_EQ(Text(z.DaylightDate), Text(Rule(4, 6, 3, 1, 15)));
    // The end rule and the name were not touched and must stay Berlin's, even though the offset no
    // longer is.
    EXPECT_EQ(Text(z.StandardDate), Text(Rule(10, 0, 5, 3)));
    EXPECT_EQ(z.StandardName, SystemZoneRecord("Europe/Berlin", kIn2026).StandardName);
}

TEST_F(EdTzDlgTest, DaylightOffStoresRulesWithoutOccurrenceAndMonth)
{
    ASSERT_TRUE(dialog.ChooseZone("Europe/Berlin"));
    // Berlin has daylight time, so the box is checked and this click clears it.
    dialog.DaylightBox()->click();
    EXPECT_FALSE(dialog.findChild<QComboBox *>(QStringLiteral("StartMonth"))->isEnabled());
    EXPECT_FALSE(dialog.DaylightBiasBox()->isEnabled());
    const TTimeZoneInformation z = dialog.TimeZone();
    EXPECT_FALSE(z.HasTransitions());
    for (const TSystemTime &r : {z.DaylightDate, z.StandardDate}) {
        EXPECT_EQ(r.wDay, 0);
        EXPECT_EQ(r.wMonth, 0);
    }
    EXPECT_EQ(z.Bias, -60);
    // Local time is now UTC + 60 minutes the whole year.
    EXPECT_EQ(UtcToZoneLocal(z, QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)).time(), QTime(13, 0));
}

TEST_F(EdTzDlgTest, OpeningSelectsTheEntryEqualToTheZone)
{
    const TTimeZoneInformation tokyo = SystemZoneRecord("Asia/Tokyo", kIn2026);
    dialog.SetTimeZone(tokyo);
    const int index = dialog.ZoneBox()->currentIndex();
    ASSERT_GE(index, 0);
    // The box and Zones() run in parallel, so the box's index finds the zone. The assertion above
    // keeps -1 from being used as an index.
    EXPECT_EQ(SystemZoneRecord(dialog.Zones()[index].Id, kIn2026), tokyo);
    EXPECT_EQ(dialog.OffsetBox()->value(), 540);
    EXPECT_FALSE(dialog.DaylightBox()->isChecked());
    EXPECT_EQ(dialog.TimeZone(), tokyo);

    // A zone edited by hand matches no entry, and is shown as it is.
    TTimeZoneInformation own = tokyo;
    // -545 is UTC+09:05, an offset that none of the entries has.
    own.Bias = -545;
    dialog.SetTimeZone(own);
    EXPECT_EQ(dialog.ZoneBox()->currentIndex(), -1);
    EXPECT_EQ(dialog.OffsetBox()->value(), 545);
    EXPECT_EQ(dialog.TimeZone(), own);

    // A new element's zone (all zero) is no zone of the list either.
    dialog.SetTimeZone(TTimeZoneInformation());
    EXPECT_EQ(dialog.ZoneBox()->currentIndex(), -1);
    EXPECT_EQ(dialog.TimeZone(), TTimeZoneInformation());
}

} // namespace
} // namespace zp::test
