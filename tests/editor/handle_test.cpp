// The selection frame and the rubber band on their own: geometry, grips, hit
// tests, drags with and without Shift, the 200 ms rule, the smallest size,
// arrow keys and locking.
#include "editor/stretchhandle.h"

#include "common/testsupport.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/masterpanel.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Drives the selection frame and the rubber band with hand-made mouse events and compares the
// rectangles that come out. A test adds elements to fPanel, attaches them to fHandle, then
// presses, moves and releases at points that count from the frame's top-left corner. Time comes
// from fClock, which the tests advance by hand between move and release. It is declared first, so
// it is in place before the panel and the frame are built and goes after them.
class HandleTest : public ::testing::Test {
protected:
    TBaseDisplay *Add(int l, int t, int w, int h)
    {
        TBaseDisplay *e = fPanel.AppendChild(TElementClasses::Instance().Create(QStringLiteral("TFloorDisplay")));
        e->SetBounds(l, t, w, h);
        return e;
    }
    // A drag in frame coordinates with the clock moved past the delay. The
    // modifiers are held from the first move on (Shift at the press itself
    // would hand the press to the element beneath).
    void DragFrame(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier, std::uint32_t delay = 250)
    {
        fHandle.MouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
        fHandle.MouseMove(Qt::LeftButton, mods, to.x(), to.y());
        // The clock moves on after the last move and before the release, so the release sees the
        // whole delay. The default of 250 lies past the 200 that still count as too quick.
        fClock.advance(delay);
        fHandle.MouseUp(Qt::LeftButton, mods, to.x(), to.y());
    }

    test::TClockScope fClock{QDateTime(QDate(2026, 1, 1), QTime(12, 0))};
    TMasterPanel fPanel;
    TStretchHandle fHandle;
};

TEST_F(HandleTest, FrameSurroundsOneElementAndGrowsForAGroup)
{
    TBaseDisplay *a = Add(100, 100, 100, 50);
    TBaseDisplay *b = Add(20, 300, 40, 30);
    fHandle.Attach(a);
    // The frame starts 2 to the left of and above the element and is 5 wider and higher: 100 - 2 =
    // 98, 100 + 5 = 105, 50 + 5 = 55.
    EXPECT_EQ(fHandle.Bounds(), QRect(98, 98, 105, 55));
    EXPECT_TRUE(fHandle.Visible());
    EXPECT_EQ(fHandle.Parent(), &fPanel);
    fHandle.Attach(b);
    // left 18, top 98, right 200, bottom 330: (18, 98, 185, 235)
    EXPECT_EQ(fHandle.Bounds(), QRect(18, 98, 185, 235));
    EXPECT_EQ(fHandle.ChildCount(), 2);
    fHandle.Attach(b); // attached already: ignored
    EXPECT_EQ(fHandle.ChildCount(), 2);

    fHandle.ReleaseChild(a);
    EXPECT_EQ(fHandle.Bounds(), QRect(18, 298, 45, 35));
    fHandle.ReleaseChild(b);
    EXPECT_FALSE(fHandle.Attached());
    EXPECT_FALSE(fHandle.Visible());
    // Without elements the frame falls back to 24 x 24 at the origin, and a child index of 0 is
    // then out of range just like -1.
    EXPECT_EQ(fHandle.Bounds(), QRect(0, 0, 24, 24));
    EXPECT_EQ(fHandle.GetChildControl(0), nullptr);
    EXPECT_EQ(fHandle.GetChildControl(-1), nullptr);
}

TEST_F(HandleTest, EightGripsForOneElementFourForEachOfAGroup)
{
    TBaseDisplay *a = Add(100, 100, 100, 50); // R = (98, 98) - (202, 152), 104 x 54
    fHandle.Attach(a);
    const std::vector<QRect> grips = fHandle.GripRects();
    ASSERT_EQ(grips.size(), 8u);
    // The corners come first, clockwise from the top left. Grips lie inside R, so the right ones
    // start at 202 - 5 = 197 and the lower ones at 152 - 5 = 147.
    EXPECT_EQ(grips[0], QRect(98, 98, 5, 5));
    EXPECT_EQ(grips[1], QRect(197, 98, 5, 5));
    EXPECT_EQ(grips[2], QRect(197, 147, 5, 5));
    EXPECT_EQ(grips[3], QRect(98, 147, 5, 5));
    EXPECT_EQ(grips[4], QRect(98 + 52 - 2, 98, 5, 5)); // half of 104
    EXPECT_EQ(grips[6], QRect(98, 98 + 27 - 2, 5, 5)); // half of 54
    fHandle.Attach(Add(300, 300, 21, 21));
    EXPECT_EQ(fHandle.GripRects().size(), 8u); // two elements, corners only
}

TEST_F(HandleTest, HitTestDistancesPickTheGrip)
{
    fHandle.Attach(Add(100, 100, 100, 50)); // frame 105 x 55
    // A corner takes 10 pixels each way: x = 9 is still the corner, x = 10 the top side. The strip
    // along the top is 10 deep, but those at the left and right are narrower: (50, 9) sizes and
    // (50, 10) moves, while (4, 30) sizes and (5, 30) moves.
    struct Case {
        int x, y;
        TDragStyle style;
    } cases[] = {
        {0, 0, TDragStyle::dsSizeTopLeft},      {9, 9, TDragStyle::dsSizeTopLeft},     {10, 9, TDragStyle::dsSizeTop},
        {96, 0, TDragStyle::dsSizeTopRight},    {95, 0, TDragStyle::dsSizeTop},        {50, 9, TDragStyle::dsSizeTop},
        {50, 10, TDragStyle::dsMove},           {4, 30, TDragStyle::dsSizeLeft},       {5, 30, TDragStyle::dsMove},
        {101, 30, TDragStyle::dsSizeRight},     {100, 30, TDragStyle::dsMove},         {0, 55, TDragStyle::dsSizeBottomLeft},
        {105, 46, TDragStyle::dsSizeBottomRight}, {50, 50, TDragStyle::dsSizeBottom},  {9, 46, TDragStyle::dsSizeBottomLeft},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fHandle.HitTest(c.x, c.y), c.style) << c.x << "," << c.y;
    fHandle.Attach(Add(300, 300, 50, 50));
    EXPECT_EQ(fHandle.HitTest(0, 0), TDragStyle::dsMove); // a group is only ever moved
}

TEST_F(HandleTest, DragsMoveAndSizeTheElement)
{
    // The travel is to minus from. For the move it is (30, -20), so 100, 100 becomes 130, 80. With
    // Shift the travel (20, 2) gives height 52, and the 2 : 1 shape then makes the width 104
    // instead of 120.
    struct Case {
        QPoint from, to;
        Qt::KeyboardModifiers mods;
        QRect element;
    } cases[] = {
        {{50, 30}, {80, 10}, Qt::NoModifier, {130, 80, 100, 50}},      // move
        {{102, 52}, {122, 54}, Qt::ShiftModifier, {100, 100, 104, 52}}, // bottom-right in proportion
        {{102, 52}, {122, 54}, Qt::NoModifier, {100, 100, 120, 52}},    // bottom-right freely
        {{1, 1}, {11, 21}, Qt::NoModifier, {110, 120, 90, 30}},         // top-left keeps right and bottom
        {{102, 30}, {-300, 30}, Qt::NoModifier, {100, 100, 5, 50}},     // never below 5 wide
        {{50, 52}, {50, -500}, Qt::NoModifier, {100, 100, 100, 5}},     // never below 5 high
        {{1, 30}, {400, 30}, Qt::NoModifier, {195, 100, 5, 50}},        // left edge stops 5 short of the right
    };
    for (const Case &c : cases) {
        fPanel.ClearChildren();
        fHandle.Detach();
        TBaseDisplay *e = Add(100, 100, 100, 50);
        fHandle.Attach(e);
        DragFrame(c.from, c.to, c.mods);
        EXPECT_EQ(e->BoundsRect(), c.element) << c.to.x() << "," << c.to.y();
        // QRect::adjusted shifts the two corners, so -2 and 3 add up to the 5 by which the frame
        // is larger.
        EXPECT_EQ(fHandle.Bounds(), c.element.adjusted(-2, -2, 3, 3));
        EXPECT_FALSE(fHandle.Dragging());
    }
}

TEST_F(HandleTest, ReleaseWithin200MsLeavesTheElementWhereItWas)
{
    // Exactly 200 still counts as too quick, so the travel of (40, 30) must have no effect there
    // either.
    for (std::uint32_t delay : {0u, 150u, 200u}) {
        fHandle.Detach();
        fPanel.ClearChildren();
        TBaseDisplay *e = Add(100, 100, 100, 50);
        fHandle.Attach(e);
        DragFrame({50, 30}, {90, 60}, Qt::NoModifier, delay);
        EXPECT_EQ(e->BoundsRect(), QRect(100, 100, 100, 50)) << delay;
    }
}

TEST_F(HandleTest, DragPointStaysInsideTheSurface)
{
    TBaseDisplay *e = Add(100, 100, 100, 50);
    fHandle.Attach(e);
    // The pointer is held back, not the element: from (50, 30) to (-98, -98) it travels (-148,
    // -128), which puts the element at (-48, -28), partly outside the panel.
    DragFrame({50, 30}, {-1000, -1000});
    // The pointer stops at the surface's corner (frame coordinates -98, -98).
    EXPECT_EQ(e->BoundsRect(), QRect(100 - 148, 100 - 128, 100, 50));
}

// (Arrow keys move the selection through the document: the window tests.)
TEST_F(HandleTest, GroupMovesTogetherAndALockedFrameMovesNothing)
{
    TBaseDisplay *a = Add(100, 100, 100, 50);
    TBaseDisplay *b = Add(300, 200, 40, 40);
    fHandle.Attach(a);
    fHandle.Attach(b);
    // On a single element (5, 5) would be the top-left grip. For a group it is a move, and both
    // elements get the same travel of (10, 20).
    DragFrame({5, 5}, {15, 25});
    EXPECT_EQ(a->BoundsRect(), QRect(110, 120, 100, 50));
    EXPECT_EQ(b->BoundsRect(), QRect(310, 220, 40, 40));

    fHandle.SetLocked(true);
    DragFrame({5, 5}, {55, 55});
    fHandle.SetBounds(0, 0, 10, 10);
    EXPECT_EQ(a->BoundsRect(), QRect(110, 120, 100, 50));
    EXPECT_EQ(fHandle.Cursor(), Qt::ForbiddenCursor);
}

TEST_F(HandleTest, PressOutsideTheElementsOrWithShiftIsPassedOn)
{
    struct Host : IOverlayHost {
        void CaptureMouse(const void *) override {}
        void ReleaseMouse(const void *) override {}
        void SetOverlayCursor(Qt::CursorShape) override {}
        void OverlayChanged() override {}
        void FocusOverlay() override {}
        void PassMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) override { passed.push_back(pos); }
        void PassMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) override {}
        std::vector<QPoint> passed;
    } host;
    fHandle.SetHost(&host);
    int ownEvents = 0;
    fHandle.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ownEvents; };
    fHandle.Attach(Add(100, 100, 100, 50));
    fHandle.Attach(Add(300, 100, 100, 50));
    // Between the two elements: inside the group frame but on no element.
    fHandle.MouseDown(Qt::LeftButton, Qt::NoModifier, 250 - 98, 120 - 98);
    fHandle.MouseDown(Qt::LeftButton, Qt::ShiftModifier, 150 - 98, 120 - 98);
    ASSERT_EQ(host.passed.size(), 2u);
    // Positions arrive in panel coordinates: the press at (152, 22) in the frame plus the frame's
    // corner at (98, 98) is (250, 120).
    EXPECT_EQ(host.passed[0], QPoint(250, 120));
    EXPECT_EQ(host.passed[1], QPoint(150, 120));
    EXPECT_EQ(ownEvents, 0);
    fHandle.MouseDown(Qt::LeftButton, Qt::NoModifier, 150 - 98, 120 - 98);
    EXPECT_EQ(ownEvents, 1);
    EXPECT_TRUE(fHandle.Dragging());
    // The host is a local and goes before the fixture's frame does, so the frame must let go of it
    // here.
    fHandle.SetHost(nullptr);
}

TEST_F(HandleTest, BandFollowsThePointerInEveryQuadrant)
{
    TBandingBox band;
    QRect last;
    // The bounds are taken inside the event, as the band is hidden once MouseUp has returned.
    band.OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers) { last = band.Bounds(); };
    // The travel (25, -2) is 2 high and is stretched upwards to 5, from 200 to 195. The clamped
    // case ends at 300 + 340 = 640 and 200 + 280 = 480. A release that comes too soon still raises
    // the event, with a 1 x 1 rectangle.
    struct Case {
        QPoint to; // relative to the start (300, 200)
        std::uint32_t delay;
        TDragStyle style;
        QRect bounds;
    } cases[] = {
        {{10, 40}, 250, TDragStyle::dsSizeBottomRight, {300, 200, 10, 40}},
        {{-40, -30}, 250, TDragStyle::dsSizeTopLeft, {260, 170, 40, 30}},
        {{25, -2}, 250, TDragStyle::dsSizeTopRight, {300, 195, 25, 5}}, // at least 5 x 5
        {{-20, 20}, 250, TDragStyle::dsSizeBottomLeft, {280, 200, 20, 20}},
        {{500, 500}, 250, TDragStyle::dsSizeBottomRight, {300, 200, 340, 280}}, // clamped to the surface
        {{10, 40}, 200, TDragStyle::dsSizeBottomRight, {300, 200, 1, 1}},       // too quick: no band
        {{0, 0}, 250, TDragStyle::dsSizeBottomRight, {300, 200, 1, 1}},         // not moved
    };
    for (const Case &c : cases) {
        band.StartBandingBox(&fPanel, 300, 200);
        band.MouseMove(Qt::LeftButton, Qt::NoModifier, c.to.x(), c.to.y());
        EXPECT_EQ(band.DragStyle(), c.style);
        fClock.advance(c.delay);
        band.MouseUp(Qt::LeftButton, Qt::NoModifier, c.to.x(), c.to.y());
        EXPECT_EQ(last, c.bounds) << c.to.x() << "," << c.to.y() << " after " << c.delay;
        EXPECT_FALSE(band.Visible());
    }
    // Another button: no event.
    last = QRect();
    band.StartBandingBox(&fPanel, 10, 10);
    band.MouseUp(Qt::RightButton, Qt::NoModifier, 20, 20);
    EXPECT_TRUE(last.isNull());
}

TEST(HandleRounding, HalvesGoToTheEvenNeighbour)
{
    // Rounding halves away from zero would give 3 here. The negative values rule out two other
    // ways: cutting off would turn -3.78 into -3, and rounding down would turn -36.36 into -37.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-36.36), -36);
    EXPECT_EQ(RoundHalfEven(-3.78), -4);
}

} // namespace
} // namespace zp
