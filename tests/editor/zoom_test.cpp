// The zoomed design view on the real main window: the mouse reaches the
// element, grip and band it points at on screen at every zoom, and the file
// keeps 100 % geometry whatever the zoom.
#include "editortestutil.h"

#include "editor/designsurface.h"
#include "editor/zoom.h"
#include "surface/designfile.h"

#include <QComboBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QWheelEvent>

#include <cmath>

namespace zp::test {
namespace {

class ZoomTest : public EditorFixture {
protected:
    void SetZoom(int percent)
    {
        form->Zoom()->SetPercent(percent);
        ASSERT_EQ(form->Surface()->Zoom(), percent);
    }
    // The screen point (surface widget coordinates) of a design point.
    QPoint OnScreen(QPoint design, int percent) const { return design * percent / 100; }
};

TEST_F(ZoomTest, AClickAtTheScreenPointOfAnElementSelectsIt)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    for (int percent : {200, 400, 50, 25}) {
        SetZoom(percent);
        EXPECT_EQ(Surface()->size(), QSize(640, 480) * percent / 100) << percent;
        Click(OnScreen(QPoint(300, 200), percent)); // inside the floor position
        EXPECT_EQ(form->CurrentControl(), Element(1)) << percent;
        Click(OnScreen(QPoint(60, 60), percent)); // inside the direction display
        EXPECT_EQ(form->CurrentControl(), Element(0)) << percent;
    }
    // Unmapped, (300, 200) on screen at 200 % is (150, 100) in the design:
    // nothing lies there.
    SetZoom(200);
    Click(QPoint(300, 200));
    EXPECT_EQ(form->CurrentControl(), nullptr);
}

TEST_F(ZoomTest, PlacingAtHalfSizeWritesHundredPercentCoordinates)
{
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    OpenForEditing(path);
    ASSERT_TRUE(form->FileSave());
    const QByteArray atFull = ReadBytes(path);
    SetZoom(50);
    form->ClickPlacement(plFloor);
    Drag(QPoint(225, 150), QPoint(245, 170), 300); // 20 x 20 on screen
    ASSERT_EQ(Panel().ChildCount(), 3);
    EXPECT_EQ(Element(2)->BoundsRect(), QRect(450, 300, 40, 40));
    ASSERT_TRUE(form->FileSave());
    const QByteArray saved = ReadBytes(path);
    EXPECT_TRUE(saved.contains("\r\nLocation=450,300,40,40,")) << saved.toStdString();
    // The elements that were there are written as at 100 %.
    EXPECT_TRUE(saved.startsWith(atFull.left(atFull.indexOf("[2]")))) << saved.toStdString();
    SetZoom(200);
    EXPECT_FALSE(form->Document().IsDesignModified()) << "zooming changes no file";
}

TEST_F(ZoomTest, GripsAndBandWorkAtEveryZoom)
{
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    for (int percent : {200, 50, 25}) {
        OpenForEditing(path);
        SetZoom(percent);
        Click(OnScreen(QPoint(300, 200), percent));
        ASSERT_EQ(form->CurrentControl(), Element(1));
        // The bottom-right grip of the frame (198, 148, 205, 105) is drawn
        // 5 x 5 on screen around the grip's centre (399.5, 249.5); pressed at
        // its outer corner, which at 25 % lies outside the frame itself.
        const QPointF centre(399.5 * percent / 100, 249.5 * percent / 100);
        const QPoint grip(int(std::floor(centre.x() - 2.5)) + 4, int(std::floor(centre.y() - 2.5)) + 4);
        const QPoint by = QPoint(20, 12) * percent / 100; // 20 x 12 in the design
        Press(grip);
        Move(grip + by / 2);
        Move(grip + by);
        fClock.advance(300);
        Release(grip + by);
        EXPECT_EQ(Element(1)->BoundsRect(), QRect(200, 150, 220, 112)) << percent;

        // A band round both elements selects both.
        Click(OnScreen(QPoint(600, 450), percent));
        ASSERT_EQ(form->CurrentControl(), nullptr);
        Drag(OnScreen(QPoint(8, 8), percent), OnScreen(QPoint(440, 280), percent), 300);
        EXPECT_EQ(form->StretchHandle().ChildCount(), 2) << percent;
    }
}

TEST_F(ZoomTest, KeysWheelAndTheStatusBoxChangeTheZoom)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    auto *box = form->statusBar()->findChild<QComboBox *>(QStringLiteral("ZoomBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("100 %"));
    struct Step {
        int key;
        int expected;
    } steps[] = {{Qt::Key_Plus, 125}, {Qt::Key_Equal, 150}, {Qt::Key_Minus, 125}, {Qt::Key_Minus, 100},
                 {Qt::Key_Minus, 75}, {Qt::Key_0, 100}};
    for (const Step &s : steps) {
        QTest::keyClick(Surface(), Qt::Key(s.key), Qt::ControlModifier);
        EXPECT_EQ(form->Surface()->Zoom(), s.expected) << s.key;
        EXPECT_EQ(box->currentText(), QStringLiteral("%1 %").arg(s.expected));
    }
    for (int i = 0; i < 10; ++i)
        form->Zoom()->ZoomIn();
    EXPECT_EQ(form->Surface()->Zoom(), 400) << "400 % at most";
    for (int i = 0; i < 10; ++i)
        form->Zoom()->ZoomOut();
    EXPECT_EQ(form->Surface()->Zoom(), 25) << "25 % at least";

    // Ctrl+wheel zooms; the wheel alone scrolls.
    auto wheel = [&](Qt::KeyboardModifiers mods) {
        const QPoint at(40, 30);
        QWheelEvent e(QPointF(at), QPointF(Surface()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(), &e);
    };
    wheel(Qt::ControlModifier);
    EXPECT_EQ(form->Surface()->Zoom(), 50);
    wheel(Qt::NoModifier);
    EXPECT_EQ(form->Surface()->Zoom(), 50);

    // Fit: the whole design in the view.
    box->activated(box->findText(QStringLiteral("Fit")));
    EXPECT_EQ(box->currentText(), QStringLiteral("Fit"));
    const QSize view = form->ScrollBox()->viewport()->size();
    EXPECT_EQ(form->Surface()->Zoom(), TZoomControl::FitPercent(QSize(640, 480), view));
    EXPECT_LE(Surface()->width(), std::max(view.width(), 640 / 4));
    EXPECT_LE(Surface()->height(), std::max(view.height(), 480 / 4));
    box->activated(box->findText(QStringLiteral("300 %")));
    EXPECT_EQ(form->Surface()->Zoom(), 300);
}

TEST(ZoomSteps, FitAndStepsStayWithinTheLimits)
{
    struct Case {
        QSize design, view;
        int fit;
    } cases[] = {{{640, 480}, {1280, 960}, 200}, {{640, 480}, {320, 480}, 50}, {{640, 480}, {100, 100}, 25},
                 {{640, 480}, {5000, 5000}, 400}, {{640, 480}, {700, 500}, 104}, {{0, 0}, {700, 500}, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(TZoomControl::FitPercent(c.design, c.view), c.fit) << c.view.width() << "x" << c.view.height();
    EXPECT_EQ(TZoomControl::NextStep(104, +1), 125);
    EXPECT_EQ(TZoomControl::NextStep(104, -1), 100);
    EXPECT_EQ(TZoomControl::NextStep(400, +1), 400);
    EXPECT_EQ(TZoomControl::NextStep(25, -1), 25);
}

} // namespace
} // namespace zp::test
