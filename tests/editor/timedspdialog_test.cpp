// "Time Display Edit": the pattern lists, the two sub-dialogs reached from
// it, and what OK and Cancel leave in the element and the saved layout.
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/edtzdlg.h"
#include "editor/dialogs/timedspdialog.h"
#include "editortestutil.h"
#include "surface/timedatedisplay.h"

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

const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5, 9));

// Replaces a dialog's run for a scope; the run before it comes back after.
template <class D> class TExecScope {
public:
    explicit TExecScope(std::function<bool(D &)> run) : fPrevious(D::Exec) { D::Exec = std::move(run); }
    ~TExecScope() { D::Exec = fPrevious; }
    TExecScope(const TExecScope &) = delete;
    TExecScope &operator=(const TExecScope &) = delete;

private:
    std::function<bool(D &)> fPrevious;
};

class TimeDspDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        element.SetBounds(10, 10, 220, 80);
        element.SetFirstLineFormat(QStringLiteral("hh:nn:ss"));
        element.SetSecondLineFormat(QStringLiteral("dd/mm/yyyy"));
    }
    TClockScope fClock{kNow};
    TTimeDateDisplay element;
};

TEST_F(TimeDspDialogTest, EntriesShowTheTimeByEachPattern)
{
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
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().size(), 21);
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().first(), QString());
    EXPECT_EQ(TTimeDspDialog::StandardPatterns().last(), QStringLiteral("dd/mm/yyyy"));
}

TEST_F(TimeDspDialogTest, APatternOfTheElementIsAppendedToBothListsAndSelected)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    for (QListWidget *list : {dialog.FirstLineList(), dialog.SecondLineList()}) {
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
    dialog.FirstLineList()->setCurrentRow(-1); // nothing chosen
    EXPECT_EQ(dialog.Sample().FirstLineFormat(), QString());
    // The element is not touched before OK.
    EXPECT_EQ(element.FirstLineFormat(), QStringLiteral("hh:nn:ss"));
}

TEST_F(TimeDspDialogTest, ListsShowTheTimeOfActivation)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    fClock.clock().setNow(QDateTime(QDate(2026, 3, 2), QTime(16, 45, 30)));
    dialog.Activated();
    EXPECT_EQ(dialog.FirstLineList()->item(21)->text(), QStringLiteral("16:45:30   ( hh:nn:ss )"));
    EXPECT_EQ(dialog.FirstLineList()->currentRow(), 21);
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("16:45:30\n02/03/2026"));
}

TEST_F(TimeDspDialogTest, CustomizeMakesTheTypedMaskTheLinePattern)
{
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
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("bcount\n02/03/2026"));
    EXPECT_EQ(dialog.FirstLineList()->item(22)->text(), QStringLiteral("bbbb   ( bbbb )"));
}

TEST_F(TimeDspDialogTest, CancelledCustomizeChangesNothing)
{
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    TExecScope<TCustLineDlg> run([](TCustLineDlg &d) {
        d.SetMask(QStringLiteral("yyyy"));
        return false;
    });
    dialog.CustomizeSecondLine();
    EXPECT_EQ(dialog.SecondLineList()->count(), 22);
    EXPECT_EQ(dialog.Sample().SecondLineFormat(), QStringLiteral("dd/mm/yyyy"));
}

TEST_F(TimeDspDialogTest, TimeZoneMenuEditsTheSampleZone)
{
    TTimeZoneInformation start;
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
    EXPECT_EQ(dialog.Sample().TimeZoneInfo(), SystemZoneRecord("America/New_York", kNow));
    // 14:05 taken as UTC is 09:05 in New York in March before the change.
    EXPECT_EQ(dialog.Sample().Text(), QStringLiteral("09:05:09\n02/03/2026"));
    EXPECT_EQ(element.TimeZoneInfo(), start);
}

} // namespace
} // namespace zp::test
