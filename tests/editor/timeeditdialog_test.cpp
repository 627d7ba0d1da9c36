// The scheduled-message editor: its period tabs on their own, then the
// dialog on real lists and through the main window.
#include "editor/widgets/effectpresets.h"
#include "editor/widgets/itemnumberbox.h"
#include "editor/widgets/timeperiodtabs.h"
#include "render/effectlabel.h"
#include "editortestutil.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

namespace zp::test {
namespace {

const QDate kToday(2026, 3, 2);

std::int32_t day(const QDate &d) { return DateToDayNumber(d); }

TimePeriodRecord workdays(int m)
{
    TimePeriodRecord r;
    r.StartDate = day(QDate(2024, 12, 1));
    r.StartTime = 7 * 3600 + 30 * 60;
    r.EndDate = day(QDate(2025, 1, 31));
    r.EndTime = 9 * 3600;
    r.ActiveDays = 62;
    r.DisplayFor = 10;
    r.TimeMessNum = std::uint8_t(m);
    r.ValidDirection = 3;
    return r;
}

class PeriodTabsTest : public ::testing::Test {
protected:
    void SetUp() override { tabs.SetPeriods(&periods); }
    TClockScope clock{QDateTime(kToday, QTime(9, 30))};
    TTimePeriodCollection periods{604};
    TTimePeriodTabs tabs;
};

TEST_F(PeriodTabsTest, AnEmptyPeriodProposesTodayToAMonthLaterUnchecked)
{
    tabs.ShowMessage(3);
    for (TCheckedDateTimeEdit *e : {tabs.StartDate(), tabs.StartTime(), tabs.EndDate(), tabs.EndTime()})
        EXPECT_FALSE(e->IsChecked());
    EXPECT_EQ(tabs.ShownPeriod().StartDate, -1);
    struct Case {
        TCheckedDateTimeEdit *edit;
        std::int32_t proposed;
    } cases[] = {
        {tabs.StartDate(), day(kToday)},
        {tabs.StartTime(), 8 * 3600},
        {tabs.EndDate(), day(QDate(2026, 4, 2))},
        {tabs.EndTime(), 17 * 3600},
    };
    for (const Case &c : cases) {
        c.edit->CheckBox()->click();
        EXPECT_EQ(c.edit->Value(), c.proposed);
    }
    EXPECT_EQ(tabs.ShownPeriod().DisplayFor, 0);
    EXPECT_EQ(tabs.ShownPeriod().ActiveDays, 0);
}

TEST_F(PeriodTabsTest, UncheckedPickersStoreMinusOneAndTheRestIsKept)
{
    TimePeriodRecord odd = workdays(9); // numbered for another message, a bit no box edits
    odd.ActiveDays |= 0x80;
    odd.ValidDirection = 4 | 2;
    periods.SetTimePeriod(4 * 5 + 1, odd);
    tabs.ShowMessage(5);
    tabs.SetCurrentTab(1);
    EXPECT_EQ(tabs.StartTime()->Value(), odd.StartTime);
    EXPECT_TRUE(tabs.ValidUp()->isChecked());
    EXPECT_FALSE(tabs.ValidDown()->isChecked());
    tabs.StartTime()->CheckBox()->click();
    tabs.EndDate()->CheckBox()->click();
    tabs.SetCurrentTab(2); // switching tabs stores

    TimePeriodRecord expected = odd;
    expected.StartTime = -1;
    expected.EndDate = -1;
    expected.TimeMessNum = 5;
    EXPECT_EQ(periods.GetTimePeriod(21), expected);
    EXPECT_FALSE(periods.IsValidRecord(21));

    tabs.SetCurrentTab(1); // the blanks come back blank, the proposal behind them
    EXPECT_FALSE(tabs.StartTime()->IsChecked());
    EXPECT_TRUE(tabs.StartDate()->IsChecked());
    tabs.EndDate()->CheckBox()->click();
    EXPECT_EQ(tabs.EndDate()->Value(), day(QDate(2026, 4, 2)));
}

TEST_F(PeriodTabsTest, SetAsValidAndClearFromButtonsAndMenu)
{
    TimePeriodRecord valid;
    valid.StartDate = day(QDate(2006, 3, 2));
    valid.StartTime = 0;
    valid.EndDate = day(QDate(2046, 3, 2));
    valid.EndTime = 23 * 3600 + 59 * 60;
    valid.ActiveDays = 0x7F;
    valid.DisplayFor = 15;
    valid.TimeMessNum = 7;
    valid.ValidDirection = 3;
    TimePeriodRecord cleared;
    cleared.TimeMessNum = 7;

    struct Case {
        const char *name;
        std::function<void()> act;
        TimePeriodRecord expected;
    } cases[] = {
        {"Set As Valid", [&] { tabs.SetAsValidButton()->click(); }, valid},
        {"Always Valid Time Period", [&] { tabs.ContextMenu()->actions().at(0)->trigger(); }, valid},
        {"Clear Period", [&] { tabs.ClearButton()->click(); }, cleared},
        {"Clear Time Period", [&] { tabs.ContextMenu()->actions().at(1)->trigger(); }, cleared},
    };
    EXPECT_EQ(tabs.ContextMenu()->actions().at(0)->text(), "Always Valid Time Period");
    EXPECT_EQ(tabs.ContextMenu()->actions().at(1)->text(), "Clear Time Period");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        periods.SetTimePeriod(4 * 7 + 3, workdays(7));
        tabs.ShowMessage(7);
        tabs.SetCurrentTab(3);
        c.act();
        tabs.ShowMessage(8); // switching messages stores
        EXPECT_EQ(periods.GetTimePeriod(31), c.expected);
        tabs.SetCurrentTab(0);
    }
}

TEST_F(PeriodTabsTest, EachTabShowsItsOwnPeriodAndAnUntouchedOneStaysAsItWas)
{
    periods.SetTimePeriod(4 * 2 + 0, workdays(2));
    TimePeriodRecord other = workdays(2);
    other.ActiveDays = 1 | 64;
    other.DisplayFor = 30;
    other.ValidDirection = 1;
    periods.SetTimePeriod(4 * 2 + 2, other);
    tabs.ShowMessage(2);
    EXPECT_EQ(tabs.TabBar()->count(), 4);
    EXPECT_EQ(tabs.TabBar()->tabText(3), "Time Period 4");
    EXPECT_EQ(tabs.Duration()->value(), 10);
    tabs.SetCurrentTab(2);
    EXPECT_EQ(tabs.Duration()->value(), 30);
    EXPECT_TRUE(tabs.Day(0)->isChecked());
    EXPECT_TRUE(tabs.Day(6)->isChecked());
    EXPECT_FALSE(tabs.Day(1)->isChecked());
    EXPECT_EQ(tabs.Day(6)->text(), "Saturdays");
    EXPECT_TRUE(tabs.ValidDown()->isChecked());
    tabs.Duration()->setValue(45);
    tabs.ShowMessage(3);
    EXPECT_EQ(periods.GetTimePeriod(8), workdays(2));
    other.DisplayFor = 45;
    EXPECT_EQ(periods.GetTimePeriod(10), other);
    EXPECT_EQ(tabs.CurrentTab(), 2); // the next message opens on the same tab
}

TEST(EffectPresets, EachPresetIsRecognisedAfterItIsAppliedAndCustomChangesNothing)
{
    ASSERT_EQ(EffectStyleNames(), (QStringList{"None", "Custom", "Raised", "Sunken", "Shadow", "Flying"}));
    ASSERT_EQ(ColourSchemeNames(), (QStringList{"Custom", "Text", "Windows", "Embossed", "Gold", "Steel"}));
    for (int i = 0; i < EffectStyleNames().size(); ++i) {
        TLabelEffect label;
        label.SetDirectionShadow(edLeft); // a look no preset has
        label.SetDepthShadow(9);
        const TLabelEffect before = label;
        ApplyEffectStyle(label, i);
        EXPECT_EQ(MatchingEffectStyle(label), i) << i;
        if (EffectStyleNames()[i] == "Custom") {
            EXPECT_EQ(label.GetDirectionShadow(), before.GetDirectionShadow());
            EXPECT_EQ(label.GetDepthShadow(), 9);
        }
    }
    for (int i = 0; i < ColourSchemeNames().size(); ++i) {
        TLabelEffect label;
        label.SetColourShadow(0x123456);
        ApplyColourScheme(label, i);
        EXPECT_EQ(MatchingColourScheme(label), i) << i;
    }
    TLabelEffect gold;
    ApplyColourScheme(gold, 4);
    EXPECT_EQ(gold.GetFont().colour, 0x0000D7FFu); // colours stay 0x00BBGGRR
}

TEST(ItemNumberBox, PlusRaisesTheMaximumUpToTheLimit)
{
    TItemNumberBox box(QStringLiteral("Message Number:"), true, 150);
    QSignalSpy moved(&box, &TItemNumberBox::numberChanged);
    box.SetRange(1, 149);
    box.SetNumber(200);
    EXPECT_EQ(box.Number(), 149);
    EXPECT_EQ(box.MaximumLabel()->text(), "149");
    EXPECT_EQ(box.PlusButton()->toolTip(), "Increase Number of Messages");
    box.PlusButton()->click();
    EXPECT_EQ(box.Maximum(), 150);
    EXPECT_EQ(box.MaximumLabel()->text(), "150");
    EXPECT_FALSE(box.PlusButton()->isEnabled());
    EXPECT_FALSE(box.Increase());
    box.SetNumber(150);
    EXPECT_EQ(box.Number(), 150);
    EXPECT_EQ(moved.count(), 2);
    box.SetRange(1, 10); // lowering the maximum moves the number into range
    EXPECT_EQ(box.Number(), 10);
}

} // namespace
} // namespace zp::test
