// "Time Display Edit": the pattern lists, the two sub-dialogs reached from
// it, and what OK and Cancel leave in the element and the saved layout.
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/edtzdlg.h"
#include "editor/dialogs/timedspdialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "editortestutil.h"
#include "usertyping.h"
#include "surface/timedatedisplay.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace zp::test {
namespace {

// Tests the time display editor at two levels, with the clock held at this moment. One fixture
// creates the dialog directly around a loose element and checks lists, sample and sub-dialogs; the
// other opens it from the popup in the main window and follows the result into the element and the
// file. Sub-dialogs are played by a TExecScope, which must exist before the action that opens
// them. Hour, month, day, minute and second all differ, so a pattern that mixes two of them up
// shows, and the date lies before the spring clock changes used below.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5, 9));

// Runs the dialogs of class D by run for a scope.
template <class D> class TExecScope {
public:
    // The handler is registered on construction and belongs to this object's own script. Its
    // return value stands for how the dialog was closed: true accepts, false cancels.
    explicit TExecScope(std::function<bool(D &)> run) { fScript.On<D>(std::move(run)); }

private:
    TDialogScript fScript;
};

class TimeDspDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        element.SetBounds(10, 10, 220, 80);
        // This pattern is not among the standard ones, so the dialog has to append it, while
        // dd/mm/yyyy is the last standard entry. The row numbers in these tests rest on that pair.
        element.SetFirstLineFormat(QStringLiteral("hh:nn:ss"));
        element.SetSecondLineFormat(QStringLiteral("dd/mm/yyyy"));
    }
    // Declared before the element, so the fixed clock is in force when the element is created and
    // still there when it is destroyed.
    TClockScope fClock{kNow};
    TTimeDateDisplay element;
};

TEST_F(TimeDspDialogTest, EntriesShowTheTimeByEachPattern)
{
    // In these patterns mm means minutes after an hour and the month elsewhere, while nn is
    // minutes in both roles' place: hh:mm gives 14:05, m/dd/yy gives 3/02/26. AM/PM turns h into
    // the twelve-hour form, 14 into 2.
    struct Case {
        const char *pattern, *entry;
    } cases[] = {
        {"", "blank"},
        {"h:mm AM/PM", "2:05 PM   ( h:mm AM/PM )"},
        {"hh:mm", "14:05   ( hh:mm )"},
        {"m/dd/yy", "3/02/26   ( m/dd/yy )"},
        {"dddd, mmmm d, yyyy", "Monday, March 2, 2026   ( dddd, mmmm d, yyyy )"},
        {"dd-mmm-yy", "02-Mar-26   ( dd-mmm-yy )"},
        {"hh:nn:ss", "14:05:09   ( hh:nn:ss )"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TTimeDspDialog::EntryText(QString::fromUtf8(c.pattern), kNow), QString::fromUtf8(c.entry));
    // Standard patterns take rows 0 to 20, with the blank one at 0; whatever is appended starts at
    // row 21.
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().size(), 21);
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().first(), QString());
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().last(), QStringLiteral("dd/mm/yyyy"));
}

TEST_F(TimeDspDialogTest, APatternOfTheElementIsAppendedToBothListsAndSelected)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    for (QListWidget *list : {dialog.FirstLineList(), dialog.SecondLineList()}) {
        // 21 standard patterns and one from the element. Only the first line uses hh:nn:ss, yet it
        // is added to both lists so that their rows keep matching.
        ASSERT_EQ(list->count(), 22);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("blank"));
        EXPECT_EQ(list->item(21)->text(), QStringLiteral("14:05:09   ( hh:nn:ss )"));
    }
    EXPECT_EQ(dialog.FirstLineList()->currentRow(), 21);
    EXPECT_EQ(dialog.SecondLineList()->currentRow(), 20); // a standard pattern, not appended again
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("14:05:09\n02/03/2026"));
}

TEST_F(TimeDspDialogTest, ChoosingEntriesSetsTheSampleLines)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    dialog.FirstLineList()->setCurrentRow(3);
    dialog.SecondLineList()->setCurrentRow(0);
    EXPECT_EQ(dialog.Sample().FirstLineFormat(), QStringLiteral("h:mm"));
    EXPECT_EQ(dialog.Sample().SecondLineFormat(), QString());
    // No selection has to behave like the blank entry and give an empty pattern.
    dialog.FirstLineList()->setCurrentRow(-1); // nothing chosen
    EXPECT_EQ(dialog.Sample().FirstLineFormat(), QString());
    // The element is not touched before OK.
    EXPECT_EQ(element.FirstLineFormat(), QStringLiteral("hh:nn:ss"));
}

TEST_F(TimeDspDialogTest, ListsShowTheTimeOfActivation)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    // The entries were built at 14:05:09. Activated has to build them again from the moved clock
    // and keep the chosen row, since the row stands for the pattern and not for the displayed
    // text.
    fClock.clock().setNow(QDateTime(QDate(2026, 3, 2), QTime(16, 45, 30)));
    dialog.Activated();
    EXPECT_EQ(dialog.FirstLineList()->item(21)->text(), QStringLiteral("16:45:30   ( hh:nn:ss )"));
    EXPECT_EQ(dialog.FirstLineList()->currentRow(), 21);
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("16:45:30\n02/03/2026"));
}

TEST_F(TimeDspDialogTest, CustomizeMakesTheTypedMaskTheLinePattern)
{
    // Rows follow from the list: 0 to 20 are standard, 21 is the element's hh:nn:ss and 22 the
    // first new one. The second line finds hh:nn:ss at 21 as well because both lists hold it;
    // d/m/yy is found among the standard ones at 17.
    struct Case {
        bool firstLine;
        const char *mask;
        const char *sample; // what "Customize Time Display" shows for it
        int row;            // the line's entry afterwards
    } cases[] = {
        {true, "bbbb", "bcount", 22},          // new: appended to both lists
        {false, "hh:nn:ss", "14:05:09", 21},   // the element's own pattern
        {false, "d/m/yy", "2/3/26", 17},       // a standard pattern
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        TTimeDspDialog dialog;
        dialog.ReadElement(element);
        QString offered, shown;
        TExecScope<TCustLineDlg> run([&](TCustLineDlg &d) {
            // Read before the box is cleared, to see that the sub-dialog starts with the pattern
            // of the line whose button was clicked.
            offered = d.MaskEdit()->text();
            d.MaskEdit()->clear();
            QTest::keyClicks(d.MaskEdit(), QString::fromUtf8(c.mask));
            shown = d.SampleLabel()->text();
            return true;
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>(c.firstLine ? "FirstCustomize" : "SecondCustomize"), Qt::LeftButton);
        EXPECT_EQ(offered, c.firstLine ? QStringLiteral("hh:nn:ss") : QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(shown, QString::fromUtf8(c.sample));
        QListWidget *list = c.firstLine ? dialog.FirstLineList() : dialog.SecondLineList();
        EXPECT_EQ(list->currentRow(), c.row);
        // A new pattern has to go into both lists, even though only one line was customized.
        EXPECT_EQ(dialog.FirstLineList()->count(), dialog.SecondLineList()->count());
        const QString pattern = c.firstLine ? dialog.Sample().FirstLineFormat() : dialog.Sample().SecondLineFormat();
        EXPECT_EQ(pattern, QString::fromUtf8(c.mask));
    }
}

TEST_F(TimeDspDialogTest, ABootCountFirstLineShowsBcountOnTheSample)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    TExecScope<TCustLineDlg> run([](TCustLineDlg &d) {
        d.SetMask(QStringLiteral("bbbb"));
        return true;
    });
    dialog.CustomizeFirstLine();
    // The sample shows a boot count as the word bcount, whereas the list entry is made by the
    // plain time formatter, which leaves bbbb as it stands.
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("bcount\n02/03/2026"));
    EXPECT_EQ(dialog.FirstLineList()->item(22)->text(), QStringLiteral("bbbb   ( bbbb )"));
}

TEST_F(TimeDspDialogTest, CancelledCustomizeChangesNothing)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    TExecScope<TCustLineDlg> run([](TCustLineDlg &d) {
        d.SetMask(QStringLiteral("yyyy"));
        // False cancels the sub-dialog after the mask was changed, so neither list may grow and
        // the sample keeps its pattern.
        return false;
    });
    dialog.CustomizeSecondLine();
    EXPECT_EQ(dialog.SecondLineList()->count(), 22);
    EXPECT_EQ(dialog.Sample().SecondLineFormat(), QStringLiteral("dd/mm/yyyy"));
}

TEST_F(TimeDspDialogTest, TimeZoneMenuEditsTheSampleZone)
{
    TTimeZoneInformation start;
    // The bias is the number of minutes to add to local time to reach UTC, so it is negative to
    // the east. The dialog offers the opposite sign, an offset of 120.
    start.Bias = -120;
    element.SetTimeZoneInfo(start);
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    int offered = 0;
    TExecScope<TEdTzDlg> run([&](TEdTzDlg &d) {
        offered = d.OffsetBox()->value();
        EXPECT_TRUE(d.ChooseZone("America/New_York"));
        return true;
    });
    QAction *action = dialog.findChild<QAction *>(QStringLiteral("TimeZoneAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("&Time Zone"));
    action->trigger();
    EXPECT_EQ(offered, 120);
    // The expected record is built for the same moment, so both sides use the rules in force on
    // that date.
    EXPECT_EQ(dialog.Sample().TimeZoneInfo(), SystemZoneRecord("America/New_York", kNow));
    // 14:05 taken as UTC is 09:05 in New York in March before the change.
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("09:05:09\n02/03/2026"));
    // The new zone stays in the dialog's sample; without OK the element keeps the one it started
    // with.
    EXPECT_EQ(element.TimeZoneInfo(), start);
}


// ---- Through the main window ----

// A design with one time display at (100, 100) 240 x 80.
QByteArray TimeLayout()
{
    // The first line has a pattern outside the standard list and the second is empty, so the
    // dialog must select row 21 in one list and row 0 in the other.
    return "[Master]\r\n"
           "BackgroundFileName=\"~\"\r\n"
           "MinScanSlot=1\r\n"
           "MaxScanSlot=33\r\n"
           "DesignWidth=640\r\n"
           "DesignHeight=480\r\n"
           "\r\n"
           "[0]\r\n"
           "type=TTimeDateDisplay\r\n"
           "Location=100,100,240,80,-1,V,U,Time Display\r\n"
           "Font=Arial,20,$00FFFFFF,0\r\n"
           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "FirstLineFormat=\"hh:nn:ss\"\r\n"
           "SecondLineFormat=\"\"\r\n";
}

class TimeDspWindowTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Set before the layout is opened, so the element and the dialog start from the same time
        // as the tests without a window.
        fClock.clock().setNow(kNow);
        path = WriteLayout(QStringLiteral("time.zyn"), TimeLayout());
        OpenForEditing(path);
        // Writing the file once brings it into the program's own form. The bytes kept next can
        // then be compared exactly with a later save.
        ASSERT_TRUE(form->Document().FileSave()); // the file as this program writes it
        saved = ReadBytes(path);
        ASSERT_FALSE(form->Document().IsDesignModified());
        element = dynamic_cast<TTimeDateDisplay *>(Element(0));
        ASSERT_NE(element, nullptr);
    }
    // Opens the editor from the element's popup, runs it by run and tells
    // whether the element was edited.
    bool Edit(const std::function<void(TTimeDspDialog &)> &run)
    {
        // The point lies inside the element, which covers x 100 to 340 and y 100 to 180. The
        // pointer is renewed afterwards, as the edit need not leave the same object at index 0.
        const bool opened = EditFromPopup<TTimeDspDialog>(QPoint(200, 140), QStringLiteral("&Edit"), run);
        EXPECT_TRUE(opened) << popupTexts.join(QLatin1Char('|')).toStdString();
        element = dynamic_cast<TTimeDateDisplay *>(Element(0));
        return opened;
    }
    static void Ok(TTimeDspDialog &d) { QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton); }
    static void Cancel(TTimeDspDialog &d)
    {
        QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    // The saved layout's lines.
    QStringList SavedLines()
    {
        // The save clears the modified flag, so checks for a changed design belong before this
        // call.
        EXPECT_TRUE(form->Document().FileSave());
        return QString::fromLatin1(ReadBytes(path)).split(QStringLiteral("\r\n"));
    }
    static QString Line(const QStringList &lines, const QString &key)
    {
        for (const QString &l : lines)
            if (l.startsWith(key + QLatin1Char('=')))
                return l.mid(key.size() + 1);
        return QStringLiteral("<none>");
    }

    QString path;
    QByteArray saved;
    TTimeDateDisplay *element = nullptr;
};

TEST_F(TimeDspWindowTest, OpensFromThePopupOverTheDesignWithThePatternSelected)
{
    Panel().SetColor(0x00800000); // dark blue design
    ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Time Display Edit"));
        for (QListWidget *list : {d.FirstLineList(), d.SecondLineList()}) {
            ASSERT_EQ(list->count(), 22);
            EXPECT_EQ(list->item(21)->text(), QStringLiteral("14:05:09   ( hh:nn:ss )"));
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("blank"));
        }
        EXPECT_EQ(d.FirstLineList()->currentRow(), 21);
        EXPECT_EQ(d.SecondLineList()->currentRow(), 0);
        // The sample: the element's size and font, the current time, over the design under the element.
        EXPECT_EQ(d.Sample().BoundsRect().size(), QSize(240, 80));
        EXPECT_EQ(d.Sample().GetFont().size, 20);
        // The line break stays at the end because the second line is present but empty.
        EXPECT_EQ(d.Sample().Text(), QStringLiteral("14:05:09\n"));
        const QImage shown = d.SamplePanel()->RenderSample();
        // TColor holds blue in the highest of its three colour bytes, so 0x00800000 is blue 128. A
        // pixel near the corner shows the design behind the sample.
        EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(0, 0, 128));
        Cancel(d);
    }));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(TimeDspWindowTest, OkCopiesItemZoneAndPatternsAndSavingWritesThem)
{
    // Both handlers are registered before Edit, because the two sub-dialogs open and close inside
    // the callback below.
    TExecScope<TCustLineDlg> custom([](TCustLineDlg &c) {
        c.SetMask(QStringLiteral("hh:nn"));
        return true;
    });
    TExecScope<TEdTzDlg> zone([](TEdTzDlg &z) { return z.ChooseZone("Europe/Berlin"); });
    ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
        d.ToolBar()->BoldAction()->trigger();
        d.SecondLineList()->setCurrentRow(9); // dddd, mmmm d, yyyy
        d.CustomizeFirstLine();
        d.findChild<QAction *>(QStringLiteral("TimeZoneAction"))->trigger();
        EXPECT_EQ(element->FirstLineFormat(), QStringLiteral("hh:nn:ss")) << "nothing reaches the element before OK";
        Ok(d);
    }));
    EXPECT_EQ(element->FirstLineFormat(), QStringLiteral("hh:nn"));
    EXPECT_EQ(element->SecondLineFormat(), QStringLiteral("dddd, mmmm d, yyyy"));
    EXPECT_EQ(element->TimeZoneInfo(), SystemZoneRecord("Europe/Berlin", kNow));
    EXPECT_EQ(element->GetFont().style, int(fsBold));
    EXPECT_TRUE(form->Document().IsDesignModified());

    const QStringList lines = SavedLines();
    EXPECT_EQ(Line(lines, QStringLiteral("FirstLineFormat")), QStringLiteral("\"hh:nn\""));
    EXPECT_EQ(Line(lines, QStringLiteral("SecondLineFormat")), QStringLiteral("\"dddd, mmmm d, yyyy\""));
    // The last number is the font style, 0 in the original layout and 1 once bold is on.
    EXPECT_EQ(Line(lines, QStringLiteral("Font")), QStringLiteral("Arial,20,$00FFFFFF,1"));
    // Base bias, then the extra for standard and for daylight time: Berlin is 60 minutes east, and
    // another 60 in summer.
    EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoBias")), QStringLiteral("-60,0,-60"));
    // Two changes of six numbers each: year, month, weekday, week, hour, minute. The first is the
    // last Sunday of October at 3:00, the second the last Sunday of March at 2:00; week 5 means
    // the last one.
    EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoTime")), QStringLiteral("0,10,0,5,3,0,0,3,0,5,2,0"));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(TimeDspWindowTest, ZoneChosenFromTheListIsTheOneSelectedOnReopening)
{
    QStringList shown;
    bool reopening = false;
    TExecScope<TEdTzDlg> zone([&](TEdTzDlg &z) {
        // The mouse click further down needs a list that is really on the screen, so the dialog is
        // shown and waited for first.
        z.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&z));
        QComboBox *box = z.ZoneBox();
        if (reopening) {
            // The second visit only looks: it notes the selected entry and its places, then
            // cancels. The zone read here must therefore come from the element as the first visit
            // left it.
            shown << box->currentText() << z.Zones().value(box->currentIndex()).Places.join(u',');
            return false;
        }
        // Choose New York in the list as the user does: open it, click the entry.
        int newYork = -1;
        for (int i = 0; i < z.Zones().size(); ++i)
            if (z.Zones()[i].Ids.contains("America/New_York"))
                newYork = i;
        EXPECT_GE(newYork, 0);
        EXPECT_EQ(z.Zones().value(newYork).Id, QByteArray("America/New_York")); // the entry is named after it
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QModelIndex index = view->model()->index(newYork, 0);
        // An entry outside the visible part of the list has no clickable place in the viewport, so
        // it is scrolled into view before its rectangle is used.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        EXPECT_EQ(box->currentIndex(), newYork);
        shown << box->currentText();
        QTest::mouseClick(z.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return z.result() == QDialog::Accepted;
    });
    for (bool again : {false, true}) {
        reopening = again;
        ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
            d.findChild<QAction *>(QStringLiteral("TimeZoneAction"))->trigger();
            Ok(d);
        }));
    }
    // One text from the first visit and two from the second. The check stops the test before the
    // indexes below could go past the end.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("(UTC-05:00) Eastern Standard Time: New York"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_TRUE(shown[2].split(u',').contains(QStringLiteral("Detroit"))); // what the layout cannot tell apart is one entry
    // The layout keeps the zone record as before.
    const QStringList lines = SavedLines();
    // New York is 300 minutes behind UTC, hence a positive bias, with 60 minutes taken off it in
    // summer.
    EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoBias")), QStringLiteral("300,0,-60"));
    EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoName")), QStringLiteral("\"Eastern Standard Time|Eastern Daylight Time\""));
}

TEST_F(TimeDspWindowTest, CancelLeavesTheElementAsItWas)
{
    TExecScope<TEdTzDlg> zone([](TEdTzDlg &z) { return z.ChooseZone("America/New_York"); });
    ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
        d.ToolBar()->ItalicAction()->trigger();
        // Another row than the element's, so together with the italic font and the zone there are
        // three changes that Cancel has to drop.
        d.FirstLineList()->setCurrentRow(1);
        d.findChild<QAction *>(QStringLiteral("TimeZoneAction"))->trigger();
        Cancel(d);
    }));
    EXPECT_EQ(element->FirstLineFormat(), QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(element->TimeZoneInfo(), TTimeZoneInformation());
    EXPECT_EQ(element->GetFont().style, 0);
    EXPECT_FALSE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->Document().FileSave());
    // Saved again on purpose: equal bytes show that nothing of the edit would reach the file even
    // with a full write.
    EXPECT_EQ(ReadBytes(path), saved);
}

TEST_F(TimeDspWindowTest, DaylightOffZoneIsWrittenOnlyWithABias)
{
    // With daylight time off and no bias there is nothing to record, so UTC leaves out both keys.
    // Berlin keeps the change hours 3 and 2, but its months are 0, which means there is no change.
    // Kolkata has no changes to begin with, so its times are all 0.
    struct Case {
        const char *id;
        const char *bias, *time; // the saved keys
    } cases[] = {
        {"UTC", "<none>", "<none>"},
        {"Europe/Berlin", "-60,0,-60", "0,0,0,0,3,0,0,0,0,0,2,0"},
        {"Asia/Kolkata", "-330,0,0", "0,0,0,0,0,0,0,0,0,0,0,0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        TExecScope<TEdTzDlg> zone([&](TEdTzDlg &z) {
            EXPECT_TRUE(z.ChooseZone(c.id));
            z.DaylightBox()->setChecked(false);
            return true;
        });
        ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
            d.findChild<QAction *>(QStringLiteral("TimeZoneAction"))->trigger();
            Ok(d);
        }));
        EXPECT_FALSE(element->TimeZoneInfo().HasTransitions());
        const QStringList lines = SavedLines();
        EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoBias")), QLatin1String(c.bias));
        EXPECT_EQ(Line(lines, QStringLiteral("TimeZoneInfoTime")), QLatin1String(c.time));
        // The element shows the received time moved by the bias only, all year.
        element->SetTime(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC));
        // Berlin has bias -60, so 12:00 becomes 13:00 even in July, when daylight time would make
        // it 14:00. Kolkata, with -330, gives 17:30.
        EXPECT_EQ(element->LocalTimeDate().time(), QTime(12, 0).addSecs(-60 * element->TimeZoneInfo().Bias));
    }
}

TEST_F(TimeDspWindowTest, FontSizeOneAndThousandAreRefusedThroughTheToolBar)
{
    struct Case {
        const char *typed;
        int size; // the element's size after OK
    } cases[] = {{"1", 20}, {"1000", 20}, {"2", 2}, {"999", 999}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui.messages.clear();
        // Each pass starts again at 20, so a refused entry is recognised by 20 coming back.
        TItemFont font = element->GetFont();
        font.size = 20;
        element->SetFont(font);
        ASSERT_TRUE(Edit([&](TTimeDspDialog &d) {
            TypeInto(d.ToolBar()->FontSizeBox(), QLatin1String(c.typed), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()); // Enter in the box is no OK
            EXPECT_EQ(d.ToolBar()->FontSizeBox()->currentText(), QString::number(c.size));
            Ok(d);
        }));
        EXPECT_EQ(element->GetFont().size, c.size);
        // No accepted case uses 20, so this size alone tells whether the message must have
        // appeared.
        EXPECT_EQ(ui.texts(), c.size == 20 ? QStringList{QStringLiteral("The number must be between 1 and 1000")}
                                           : QStringList{});
    }
}

} // namespace
} // namespace zp::test
