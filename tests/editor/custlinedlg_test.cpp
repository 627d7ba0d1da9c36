// "Customize Time Display": the sample follows the mask as it is typed.
#include "editor/dialogs/custlinedlg.h"
#include "common/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace zp::test {
namespace {

TEST(CustLineDlg, SampleFollowsTheTypedMask)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9)));
    struct Case {
        const char *mask, *sample;
    } cases[] = {
        {"hh:nn:ss", "14:05:09"},
        {"h:mm AM/PM", "2:05 PM"},
        {"dddd, mmmm d, yyyy", "Monday, March 2, 2026"},
        {"bbbb", "bcount"},
        {"up bbbb hh", "bcount"}, // the boot count replaces the whole line
        {"", ""},                 // nothing, not the full date and time
    };
    for (const Case &c : cases) {
        TCustLineDlg dialog;
        dialog.SetMask(QStringLiteral("dd"));
        dialog.MaskEdit()->clear();
        QTest::keyClicks(dialog.MaskEdit(), QString::fromUtf8(c.mask));
        EXPECT_EQ(dialog.SampleLabel()->text(), QString::fromUtf8(c.sample)) << c.mask;
        EXPECT_EQ(dialog.Mask(), QString::fromUtf8(c.mask));
    }
}

TEST(CustLineDlg, OpensWithTheLinePatternShown)
{
    TClockScope clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    TCustLineDlg dialog;
    dialog.SetMask(QStringLiteral("hh:nn"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customize Time Display"));
    EXPECT_EQ(dialog.MaskEdit()->text(), QStringLiteral("hh:nn"));
    EXPECT_EQ(dialog.SampleLabel()->text(), QStringLiteral("09:30"));
}

} // namespace
} // namespace zp::test
