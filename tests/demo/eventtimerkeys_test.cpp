// Event timers in 55 ms units and the names of demo keys.
#include "demo/demokeys.h"
#include "demo/eventtimer.h"
#include "demotestsupport.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <climits>

namespace zp {
namespace {

using test::TClockScope;

// Checks when an event timer counts as expired, and how key names turn into demo keys and back.
// The timer tests move a TClockScope by hand: Set fixes the expiry from the clock's present tick,
// advance moves the tick on, and Expired compares the two. The key tests take single names first
// and then timed lists, whose entries carry the same TDemoKey values.
TEST(DemoEventTimer, ExpiresOnceTheExpiryUnitIsBehind)
{
    struct Case {
        int setMs;
        std::uint32_t waitMs;
        bool expired;
    } const cases[] = {
        {-1, 0, true},          // negative: at once
        {0, 0, false},          // expiry is the current unit, not behind it yet
        {0, 55, true},
        {700, 700, false},      // 12 units: behind from the 13th on
        {700, 714, false},
        {700, 715, true},
        {54, 54, false},        // 54 ms is 0 units
        {54, 55, true},
        {INT_MAX, 20u * 24 * 3600 * 1000, false}, // capped at half the counter's range
    };
    for (const Case &c : cases) {
        // A new clock for each case, so that the waits do not add up; it is made before the timer,
        // which reads it.
        TClockScope clock;
        TEventTimer t;
        EXPECT_TRUE(t.Expired()) << "a new timer has expired";
        t.Set(c.setMs);
        clock.advance(c.waitMs);
        EXPECT_EQ(t.Expired(), c.expired) << c.setMs << " ms, after " << c.waitMs << " ms";
    }
}

TEST(DemoEventTimer, SurvivesTheTickCounterWrapping)
{
    TClockScope clock;
    clock.advance(0xFFFFFFFFu - 1000); // a second before the tick wraps
    TEventTimer t;
    t.Set(2000);
    clock.advance(1000);
    EXPECT_FALSE(t.Expired());
    clock.advance(600); // past the wrap, not yet 2 s
    EXPECT_FALSE(t.Expired());
    // 1000 + 600 + 500 is 2100 ms since Set. 2000 ms is 36 whole units and the 37th has to begin,
    // at most 2035 ms on.
    clock.advance(500);
    EXPECT_TRUE(t.Expired());
}

TEST(DemoKeyNames, ParseAndPrint)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
    } const cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"PgUp", Qt::Key_PageUp, Qt::NoModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Shift+PgDn", Qt::Key_PageDown, Qt::ShiftModifier},
        {"Ctrl+Shift+PageUp", Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier},
        {"Ctrl+3", Qt::Key_3, Qt::ControlModifier},
        {"Shift+#", Qt::Key_3, Qt::ShiftModifier}, // what a US keyboard reports for Shift+3
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier},
        {"o", Qt::Key_O, Qt::NoModifier},
        {" G ", Qt::Key_G, Qt::NoModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Clear", Qt::Key_Clear, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        const auto k = parseDemoKey(c.name);
        ASSERT_TRUE(k.has_value()) << c.name;
        EXPECT_EQ(k->key, c.key) << c.name;
        EXPECT_EQ(k->modifiers, c.mods) << c.name;
        // One key can have several names (PgDn and PageDown), so the printed name is parsed again
        // and the keys are compared, not the texts.
        EXPECT_EQ(parseDemoKey(demoKeyName(*k)), k) << c.name << " -> " << demoKeyName(*k).toStdString();
    }
    for (const char *bad : {"", "Nope", "Up+Down", "Ctrl+"}) EXPECT_FALSE(parseDemoKey(bad).has_value()) << bad;
}

TEST(DemoKeyNames, TimedKeyLists)
{
    // Entries come back ordered by tick, not as written: 35, 20, 20 gives 20, 20, 35, and the two
    // at 20 keep their written order. Spaces are dropped and the empty entry between the two
    // commas is skipped.
    const auto keys = parseDemoKeySchedule(" 35:O, 20:Up,,20:Shift+PgUp ");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].tick, 20);
    EXPECT_EQ(keys[0].key, (TDemoKey{Qt::Key_Up}));
    EXPECT_EQ(keys[1].tick, 20);
    EXPECT_EQ(keys[1].key, (TDemoKey{Qt::Key_PageUp, Qt::ShiftModifier}));
    EXPECT_EQ(keys[2].tick, 35);
    EXPECT_TRUE(parseDemoKeySchedule("").empty());

    for (const char *bad : {"Up", "x:Up", "-1:Up", "20:Nope", "20:"}) {
        try {
            parseDemoKeySchedule(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().startsWith("Bad key entry \"")) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace zp
