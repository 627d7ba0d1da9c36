// Tests never see the wall clock: the test main installs a manual clock, and
// a test's own clock scope hands it back when the scope ends.
#include "common/testsupport.h"
#include "platform/clock.h"

using namespace zp;

TEST(TestClock, TestsRunOnAManualClockThatScopesPutBack)
{
    IClock *const installed = &zp::clock();
    ASSERT_NE(dynamic_cast<TManualClock *>(installed), nullptr) << "the test main installs a manual clock";
    {
        test::TClockScope scope(QDateTime(QDate(2030, 5, 6), QTime(7, 8)));
        EXPECT_EQ(zp::clock().now(), QDateTime(QDate(2030, 5, 6), QTime(7, 8)));
        scope.advance(1500);
        EXPECT_EQ(zp::clock().tickCount(), 1500u);
        EXPECT_EQ(zp::clock().now(), QDateTime(QDate(2030, 5, 6), QTime(7, 8, 1, 500)));
    }
    EXPECT_EQ(&zp::clock(), installed);
}
