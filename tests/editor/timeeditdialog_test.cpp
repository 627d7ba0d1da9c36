// The scheduled-message editor: its period tabs on their own, then the
// dialog on real lists and through the main window.
#include "common/scripteduserinterface.h"
#include "editor/dialogs/timeeditdialog.h"
#include "editor/elementeditors.h"
#include "editor/widgets/effectpresets.h"
#include "editor/widgets/itemnumberbox.h"
#include "editor/widgets/timeperiodtabs.h"
#include "render/effectlabel.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"
#include "surface/messagedisplay.h"
#include "editortestutil.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace zp::test {
namespace {

// The clock scopes in the two fixtures below freeze the date here, so every date the tests expect
// from the editor is worked out from 2 March 2026. Changing it means changing those expected dates
// too.
const QDate kToday(2026, 3, 2);

std::int32_t day(const QDate &d) { return DateToDayNumber(d); }

// A complete, valid period for message m. Times are seconds since midnight, so 07:30 is 27000.
// ActiveDays has one bit per weekday with Sunday as bit 0, so 62 = 2+4+8+16+32 is Monday to
// Friday. ValidDirection 3 is both directions, 1 for down and 2 for up.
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

// The tabs work on the collection through a pointer, so the tests read results straight from
// periods. Four records belong to each message and a tab's record is 4 * message + tab, so 604
// records cover messages 0 to 150. Member order matters: the clock is fixed before the tabs are
// built, and the collection outlives the tabs that point to it.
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
    // An unchecked picker reads as -1, whatever proposal waits behind it.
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
    // Checking a box is what turns the proposal into the stored value. The times are 08:00 and
    // 17:00, and the end date is one calendar month after the fixed today.
    for (const Case &c : cases) {
        c.edit->CheckBox()->click();
        EXPECT_EQ(c.edit->Value(), c.proposed);
    }
    EXPECT_EQ(int(tabs.ShownPeriod().DisplayFor), 0); // a packed field: compared as a copy
    // Only dates and times have proposals; the weekdays stay empty until someone picks them.
    EXPECT_EQ(tabs.ShownPeriod().ActiveDays, 0);
}

TEST_F(PeriodTabsTest, UncheckedPickersStoreMinusOneAndTheRestIsKept)
{
    TimePeriodRecord odd = workdays(9); // numbered for another message, a bit no box edits
    // 0x80 lies above the seven weekday bits, so no check box shows it. It has to survive a load
    // and a store, as does the 4 in ValidDirection below.
    odd.ActiveDays |= 0x80;
    odd.ValidDirection = 4 | 2;
    // Record 21 is message 5, second tab.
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
    // Storing writes the number of the shown message over the 9 the record came with, while the
    // bits without a box are kept.
    expected.TimeMessNum = 5;
    EXPECT_EQ(periods.GetTimePeriod(21), expected);
    // One blank date or time is enough to make a period invalid.
    EXPECT_FALSE(periods.IsValidRecord(21));

    tabs.SetCurrentTab(1); // the blanks come back blank, the proposal behind them
    EXPECT_FALSE(tabs.StartTime()->IsChecked());
    EXPECT_TRUE(tabs.StartDate()->IsChecked());
    // Checking the box again brings the proposal, a month from today, and not the 31 January 2025
    // that was there before it was unchecked.
    tabs.EndDate()->CheckBox()->click();
    EXPECT_EQ(tabs.EndDate()->Value(), day(QDate(2026, 4, 2)));
}

TEST_F(PeriodTabsTest, SetAsValidAndClearFromButtonsAndMenu)
{
    // What "Set As Valid" has to produce: twenty years either side of the fixed today, from 00:00
    // to 23:59, on all seven days (0x7F), for 15 seconds and in both directions.
    TimePeriodRecord valid;
    valid.StartDate = day(QDate(2006, 3, 2));
    valid.StartTime = 0;
    valid.EndDate = day(QDate(2046, 3, 2));
    valid.EndTime = 23 * 3600 + 59 * 60;
    valid.ActiveDays = 0x7F;
    valid.DisplayFor = 15;
    valid.TimeMessNum = 7;
    valid.ValidDirection = 3;
    // A cleared period equals a freshly constructed record except that it still carries its
    // message number.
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
    // The cases pick the menu entries by position, so their order is pinned here first.
    EXPECT_EQ(tabs.ContextMenu()->actions().at(0)->text(), "Always Valid Time Period");
    EXPECT_EQ(tabs.ContextMenu()->actions().at(1)->text(), "Clear Time Period");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same filled record 31 (message 7, fourth tab). The tabs are
        // not showing that record at this moment, so the store made by the next switch cannot
        // overwrite it.
        periods.SetTimePeriod(4 * 7 + 3, workdays(7));
        tabs.ShowMessage(7);
        tabs.SetCurrentTab(3);
        c.act();
        tabs.ShowMessage(8); // switching messages stores
        EXPECT_EQ(periods.GetTimePeriod(31), c.expected);
        // Leaving the fourth tab moves the tabs off it, so the next case selects it afresh.
        tabs.SetCurrentTab(0);
    }
}

TEST_F(PeriodTabsTest, EachTabShowsItsOwnPeriodAndAnUntouchedOneStaysAsItWas)
{
    // Message 2 owns records 8 to 11; this fills 8 for the first tab, and 10 is filled below for
    // the third.
    periods.SetTimePeriod(4 * 2 + 0, workdays(2));
    TimePeriodRecord other = workdays(2);
    // Bits 0 and 6, Sunday and Saturday, which are the two ends of the row of day boxes checked
    // below.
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
    // Record 8 was shown and then left by a tab switch, which stores. Without an edit, that round
    // trip must give back exactly the same record.
    EXPECT_EQ(periods.GetTimePeriod(8), workdays(2));
    other.DisplayFor = 45;
    EXPECT_EQ(periods.GetTimePeriod(10), other);
    EXPECT_EQ(tabs.CurrentTab(), 2); // the next message opens on the same tab
}

TEST(EffectPresets, EachPresetIsRecognisedAfterItIsAppliedAndCustomChangesNothing)
{
    // The loops below use positions in these lists as preset numbers, and the Gold check relies on
    // index 4, so the order is part of the contract.
    ASSERT_EQ(EffectStyleNames(), (QStringList{"None", "Custom", "Raised", "Sunken", "Shadow", "Flying"}));
    ASSERT_EQ(ColourSchemeNames(), (QStringList{"Custom", "Text", "Windows", "Embossed", "Gold", "Steel"}));
    for (int i = 0; i < EffectStyleNames().size(); ++i) {
        TLabelEffect label;
        label.SetDirectionShadow(edLeft); // a look no preset has
        label.SetDepthShadow(9);
        const TLabelEffect before = label;
        ApplyEffectStyle(label, i);
        // The starting look fits no preset, so after "Custom" leaves it alone the match has to
        // fall back to "Custom" itself, index 1 here.
        EXPECT_EQ(MatchingEffectStyle(label), i) << i;
        if (EffectStyleNames()[i] == "Custom") {
            EXPECT_EQ(label.GetDirectionShadow(), before.GetDirectionShadow());
            EXPECT_EQ(label.GetDepthShadow(), 9);
        }
    }
    for (int i = 0; i < ColourSchemeNames().size(); ++i) {
        TLabelEffect label;
        // A shadow colour outside the presets, so that applying "Custom", index 0 in this list, is
        // recognised as "Custom" again.
        label.SetColourShadow(0x123456);
        ApplyColourScheme(label, i);
        EXPECT_EQ(MatchingColourScheme(label), i) << i;
    }
    TLabelEffect gold;
    ApplyColourScheme(gold, 4);
    // Read from the low byte up, this is red FF, green D7 and blue 00.
    EXPECT_EQ(gold.GetFont().colour, 0x0000D7FFu); // colours stay 0x00BBGGRR
}

TEST(ItemNumberBox, PlusRaisesTheMaximumUpToTheLimit)
{
    // The last argument is the ceiling for the maximum: from 149 one press of the plus button
    // reaches 150, and after that the button is disabled and Increase() returns false.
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
    // The number took two new values, 149 when 200 was clamped and then 150, and each is signalled
    // once.
    EXPECT_EQ(moved.count(), 2);
    box.SetRange(1, 10); // lowering the maximum moves the number into range
    EXPECT_EQ(box.Number(), 10);
}

// ---- The dialog on its own -------------------------------------------------------

std::unique_ptr<TDispDataItem> Message(const QString &text)
{
    auto item = std::make_unique<TDispDataItem>();
    item->SetText(text);
    return item;
}

class TimeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The private clipboard is shared between tests, so leftovers from an earlier one would
        // break the test that pastes from an empty clipboard.
        ClearPrivateClipboard();
        dialog.SetEditWidth(200);
        dialog.SetEditHeight(60);
    }
    // Called after a test has filled messages and periods. The lists go in before the active item
    // so that the item is picked from them, and results are read back through the dialog's
    // DataList() and TPList().
    void Open(int active = 1)
    {
        dialog.SetDataList(messages);
        dialog.SetTPList(periods);
        dialog.SetActiveItem(active);
    }
    TClockScope clock{QDateTime(kToday, QTime(9, 30))};
    TScriptedUserInterface ui;
    // Slots 0 to 150, with messages numbered from 1. The 604 periods are four for each of these
    // 151 slots.
    TDispDataList messages{151};
    TTimePeriodCollection periods{604};
    TTimeEditDialog dialog;
};

TEST_F(TimeEditTest, OpeningMovesMessageFortyDownToTenAndTheMaximumBecomesEleven)
{
    for (int m = 1; m <= 9; ++m) messages.SetDataItem(m, Message(QStringLiteral("M%1").arg(m)));
    messages.SetDataItem(40, Message(QStringLiteral("Forty")));
    periods.SetTimePeriod(4 * 9, workdays(9));
    Open();
    EXPECT_EQ(dialog.windowTitle(), "Scheduled Message Edit ");
    EXPECT_EQ(dialog.MaxItem(), 150); // nothing moves before the editor is shown
    // Showing the dialog triggers the tidying: the gap from 10 to 39 closes, 40 becomes 10, and
    // the maximum is the last used message plus one empty one, 11.
    dialog.show();
    EXPECT_EQ(dialog.MaxItem(), 11);
    EXPECT_EQ(dialog.NumberBox()->Maximum(), 11);
    EXPECT_EQ(dialog.NumberBox()->MaximumLabel()->text(), "11");
    dialog.NumberBox()->SetNumber(10);
    EXPECT_EQ(dialog.ActiveItem(), 10);
    EXPECT_EQ(dialog.Memo()->toPlainText(), "Forty");
    dialog.NumberBox()->SetNumber(40);
    EXPECT_EQ(dialog.ActiveItem(), 11); // nothing beyond the maximum
    dialog.hide();
}

TEST_F(TimeEditTest, ClipboardMovesAMessageWithItsFourPeriods)
{
    messages.SetDataItem(1, Message(QStringLiteral("A")));
    messages.SetDataItem(2, Message(QStringLiteral("B")));
    // Records 4 and 7 are the first and fourth periods of message 1, and 8 is the first of message
    // 2. The middle two of message 1 stay empty on purpose, to show how gaps are copied.
    periods.SetTimePeriod(4, workdays(1));
    periods.SetTimePeriod(7, workdays(1));
    periods.SetTimePeriod(8, workdays(2));
    Open(1);

    dialog.CutItem(); // A and its periods leave; B and its period move down
    const QString clip = GetPrivateClipboardText();
    EXPECT_TRUE(clip.startsWith("[0]\r\nitemcount=1\r\n")) << clip.toStdString();
    const qsizetype text = clip.indexOf("Clip0-Text0=\"A\"\r\n");
    // timecount gives all four slots, but empty ones have no line, so ClipTime3 directly follows
    // ClipTime0. The fields are start date and time, end date and time, weekdays, duration,
    // message number and direction.
    const qsizetype times = clip.indexOf("timecount=4\r\nClipTime0=12/01/2024,07:30,01/31/2025,09:00,62,10,1,3\r\nClipTime3=");
    EXPECT_GT(text, 0) << clip.toStdString();
    EXPECT_GT(times, text) << clip.toStdString(); // the message first, then its periods
    EXPECT_EQ(dialog.Memo()->toPlainText(), "B");
    EXPECT_EQ(int(dialog.PeriodTabs()->ShownPeriod().DisplayFor), 10); // B's period now shows on message 1

    dialog.SetActiveItem(2);
    dialog.PasteItem(true);
    dialog.SetActiveItem(5);
    dialog.CopyItem(); // an empty message copies as nothing, with four empty periods
    dialog.SetActiveItem(2);
    dialog.CopyItem();
    dialog.SetActiveItem(6);
    dialog.PasteItem(false);

    const TDispDataList &list = dialog.DataList();
    const TTimePeriodCollection &tp = dialog.TPList();
    EXPECT_EQ(list.GetShortStr(1), "B");
    EXPECT_EQ(list.GetShortStr(2), "A");
    EXPECT_EQ(list.GetShortStr(6), "A");
    std::vector<int> valid;
    for (int i = 0; i < tp.RecCount(); ++i)
        if (tp.IsValidRecord(i)) valid.push_back(i);
    // Record 4 is B, now message 1. 8 and 11 are A pasted as message 2, and 24 and 27 are its copy
    // in message 6. Each copy keeps the first and fourth tab it came from.
    EXPECT_EQ(valid, (std::vector<int>{4, 8, 11, 24, 27}));
    EXPECT_EQ(tp.GetTimePeriod(27).TimeMessNum, 1); // renumbered only on OK
    EXPECT_TRUE(ui.messages.isEmpty());

    // OK closes the gap of 3 to 5 (5 holds an item without text) and
    // numbers every period after its message.
    dialog.SaveAndExit();
    EXPECT_EQ(dialog.DataList().GetShortStr(3), "A");
    EXPECT_EQ(dialog.MaxItem(), 4);
    // Message 6 has become 3, so its fourth period moved from record 27 to 15 and now carries the
    // number 3. B's period in record 4 likewise went from number 2 to 1.
    EXPECT_EQ(dialog.TPList().GetTimePeriod(15), workdays(3));
    EXPECT_EQ(dialog.TPList().GetTimePeriod(4), workdays(1));
}

TEST_F(TimeEditTest, PasteWithNothingOnTheClipboardWarnsOnce)
{
    Open();
    dialog.PasteItem(false);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Warning no elements to Paste");
}

TEST_F(TimeEditTest, AMovieSetsTheDurationToItsLengthInWholeSecondsRoundedUp)
{
    // MovieLength is a static hook shared by all dialogs, so the original is kept and put back at
    // the end; the replacement refers to locals of this test.
    const auto kept = TTimeEditDialog::MovieLength;
    struct Case {
        const char *file;
        qint64 length;
        int duration; // 7 = left as it was
    } cases[] = {
        {"clip.avi", 12345, 13}, {"clip.mpg", 1010, 2}, {"clip.avi", 10, 1},
        {"clip.avi", 5, 0},      {"clip.avi", -1, 7},  {"still.png", 12345, 7},
    };
    Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TTimeEditDialog::MovieLength = [&](const QString &file) {
            EXPECT_TRUE(file.endsWith(QLatin1String(c.file)));
            return c.length;
        };
        // A value none of the lengths produces, so an untouched duration can be told from one that
        // was set.
        dialog.PeriodTabs()->Duration()->setValue(7);
        ASSERT_TRUE(dialog.InsertPictureFile(QDir::temp().filePath(QLatin1String(c.file)))); // no such file: no size to check
        EXPECT_EQ(dialog.PeriodTabs()->Duration()->value(), c.duration);
        EXPECT_TRUE(dialog.Memo()->toPlainText().startsWith(u'~'));
    }
    TTimeEditDialog::MovieLength = kept;
}

TEST_F(TimeEditTest, CtrlPageUpOnTheLastMessageMakesOneMore)
{
    messages.SetDataItem(1, Message(QStringLiteral("A")));
    Open();
    dialog.show(); // maximum 2
    ASSERT_EQ(dialog.MaxItem(), 2);
    // Page Up goes to the next higher number and stops at the maximum; only with Ctrl does it
    // raise the maximum and step onto the new message.
    QTest::keyClick(dialog.Memo(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.ActiveItem(), 2);
    QTest::keyClick(dialog.Memo(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.ActiveItem(), 2);
    QTest::keyClick(dialog.Memo(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(dialog.MaxItem(), 3);
    EXPECT_EQ(dialog.ActiveItem(), 3);
    dialog.NumberBox()->PlusButton()->click();
    EXPECT_EQ(dialog.MaxItem(), 4);
    // Slots 0 to 4, so the list grew along with the maximum.
    EXPECT_EQ(dialog.List().Count(), 5);
    dialog.hide();
}

// ---- Through the main window -------------------------------------------------------

QByteArray MessageLine(int m, const QByteArray &text)
{
    // Every key of a scheduled message starts with this prefix, for example "TMessage40-Text0".
    const QByteArray b = "TMessage" + QByteArray::number(m) + '-';
    return b + "Font=Arial,20,$0000FFFF,0\r\n" + b + "Effects=2,$00000000,$00000000,0,0,0,0,0,0\r\n" + b +
           "Text0=\"" + text + "\"\r\n";
}

// A message display at (40, 40) 300 x 120 with scheduled messages 1-9 and 40;
// message 9 has a period in its first slot.
QByteArray ScheduledLayout()
{
    QByteArray l = "[Master]\r\n"
                   "BackgroundFileName=\"~\"\r\n"
                   "MinScanSlot=1\r\n"
                   "MaxScanSlot=33\r\n"
                   "DesignWidth=640\r\n"
                   "DesignHeight=480\r\n"
                   "FloorNames0=\"B, L, 1 - 31\"\r\n"
                   "\r\n"
                   "[0]\r\n"
                   "type=TFMTDisplay\r\n"
                   "Location=40,40,300,120,0,V,U,Messages\r\n"
                   "Font=Arial,20,$00FFFFFF,0\r\n"
                   "Effects=2,$00000000,$00000000,0,0,0,0,0,0\r\n"
                   "Text0=\"Base\"\r\n";
    for (int m = 1; m <= 9; ++m) l += MessageLine(m, "M" + QByteArray::number(m));
    l += MessageLine(40, "Forty");
    // Period keys carry the record number: 36 = 4 * 9 + 0, the first period of message 9. The 9
    // near the end of the line repeats the message number.
    l += "TPeriods36=12/01/2024,07:30,01/31/2025,09:00,62,10,9,3\r\n";
    return l;
}

class TimeEditWindowTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ClearPrivateClipboard();
        path = WriteLayout(QStringLiteral("sched.zyn"), ScheduledLayout());
        OpenForEditing(path);
        // Saving first makes the file and the saved bytes match this program's own output, so a
        // later comparison shows only what the editor changed.
        ASSERT_TRUE(form->Document().FileSave()); // the file as this program writes it
        saved = ReadBytes(path);
        ASSERT_FALSE(form->Document().IsDesignModified());
        display = dynamic_cast<TFMTDisplay *>(Element(0));
        ASSERT_NE(display, nullptr);
    }
    // Opens the editor from the element's popup; run drives it.
    bool Edit(const std::function<void(TTimeEditDialog &)> &run)
    {
        // The point lies inside the display, which covers x 40 to 340 and y 40 to 160.
        const bool opened =
            EditFromPopup<TTimeEditDialog>(QPoint(100, 80), QStringLiteral("Edit &Scheduled Messages"), run);
        // Looked up again once the dialog is done, so the checks read the element now in the
        // document and not a pointer taken before the edit.
        display = dynamic_cast<TFMTDisplay *>(Element(0));
        return opened;
    }
    QString path;
    QByteArray saved;
    TFMTDisplay *display = nullptr;
};

TEST_F(TimeEditWindowTest, OkTakesTheTidiedMessagesAsOneChangeThatSavingWrites)
{
    ASSERT_TRUE(Edit([&](TTimeEditDialog &d) {
        EXPECT_EQ(d.MaxItem(), 11);
        EXPECT_EQ(d.EditWidth(), 300);
        d.NumberBox()->SetNumber(10);
        EXPECT_EQ(d.Memo()->toPlainText(), "Forty");
        // Message 10, second tab, is record 41. Switching to message 9 further down stores it.
        d.PeriodTabs()->SetCurrentTab(1);
        d.PeriodTabs()->SetAsValidButton()->click();
        // Set As Valid checked all seven days, so this click unchecks bit 3: 127 - 8 = 119, the
        // weekday value expected in the file.
        d.PeriodTabs()->Day(3)->click(); // not on Wednesdays
        d.NumberBox()->SetNumber(9);
        d.PeriodTabs()->SetCurrentTab(0);
        d.PeriodTabs()->EndTime()->CheckBox()->click(); // unchecked: -1, the period no longer valid
        d.SaveAndExit();
    }));
    EXPECT_EQ(display->TimeMessages().GetShortStr(10), "Forty");
    EXPECT_EQ(display->TimeMessages().GetDataItem(40), nullptr);
    // The invalid period is still held in memory with its blank end time, but saving leaves it
    // out, as the missing TPeriods36 below shows.
    EXPECT_EQ(display->TimePeriods().GetTimePeriod(36).EndTime, -1);
    EXPECT_EQ(display->TimePeriods().GetTimePeriod(41).TimeMessNum, 10);
    EXPECT_TRUE(form->Document().IsDesignModified());

    ASSERT_TRUE(form->Document().FileSave());
    const QString text = QString::fromLatin1(ReadBytes(path));
    EXPECT_TRUE(text.contains("TMessage10-Text0=\"Forty\"\r\n"));
    EXPECT_FALSE(text.contains("TMessage40"));
    EXPECT_TRUE(text.contains("TPeriods41=01/01/2006,00:00,01/01/2046,23:59,119,15,10,3\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("TPeriods36"));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(TimeEditWindowTest, CancelLeavesTheElementAsItWas)
{
    struct Case {
        const char *name;
        // Without an edit the question still comes, because moving message 40 down to 10 on
        // opening already counts as a change.
        bool edit;
        TMsgResult answer; // to "Do you want to save the changes you have made?"
    } cases[] = {
        {"a change, not saved", true, TMsgResult::mrNo},
        {"only the tidying, not saved", false, TMsgResult::mrNo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        ui.answers.clear();
        // The answer must be queued before the dialog runs, since the question is asked while
        // Cancel is being handled.
        ui.answers.enqueue(c.answer);
        ASSERT_TRUE(Edit([&](TTimeEditDialog &d) {
            if (c.edit) d.Memo()->setPlainText(QStringLiteral("Changed"));
            for (QAction *a : d.ToolBar()->actions())
                if (a->text() == QLatin1String("Cancel")) a->trigger();
            EXPECT_FALSE(d.isVisible());
        }));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, "Do you want to save the changes you have made?");
        // Finding the message at 40 again shows that the tidied numbering was dropped along with
        // the edit.
        EXPECT_EQ(display->TimeMessages().GetShortStr(40), "Forty");
        EXPECT_EQ(display->TimeMessages().GetShortStr(1), "M1");
        EXPECT_FALSE(form->Document().IsDesignModified());
        EXPECT_EQ(ReadBytes(path), saved);
    }
}

} // namespace
} // namespace zp::test
