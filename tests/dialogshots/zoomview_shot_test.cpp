// The design view at 200 % in a real X server: what reaches the screen is the
// design painted at that scale (the same as painting it into a picture with a
// doubled painter), and its text is drawn at the new size: an enlarged
// 100 % picture would show every pixel as a 2 x 2 block.
#include "dialogshot.h"

#include "common/scripteduserinterface.h"
#include "editor/designsurface.h"
#include "editor/mainform.h"
#include "editor/zoom.h"
#include "platform/settings.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <memory>

namespace zp::test {
namespace {

TEST(ZoomViewShot, TwoHundredPercentIsPaintedSharply)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSettings settings(dir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
    setSettings(&settings);
    TScriptedUserInterface ui;
    {
        TMainForm form;
        form.Document().OpenDocument(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn"), false);
        form.move(0, 0);
        form.resize(1200, 900);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Zoom()->SetPercent(200);
        // The time display (30, 32, 220, 104) in the view's top left corner.
        form.ScrollBox()->horizontalScrollBar()->setValue(0);
        form.ScrollBox()->verticalScrollBar()->setValue(0);
        QTest::qWait(300); // let the X server draw what the window sent

        TDesignSurface *surface = form.Surface();
        const QRect element(60, 64, 440, 208); // the time display at 200 %
        const QPoint at = surface->mapToGlobal(element.topLeft());
        QScreen *screen = QGuiApplication::primaryScreen();
        const QImage shot =
            screen->grabWindow(0, at.x(), at.y(), element.width(), element.height()).toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(QDir(shotFolder()).filePath(QStringLiteral("zoom-200.png")));
        ASSERT_EQ(shot.size(), element.size());

        // The design painted with a doubled painter, and the 100 % picture enlarged.
        TMasterPanel &panel = *form.DisplayPanel();
        QImage doubled(panel.Width() * 2, panel.Height() * 2, QImage::Format_RGB32);
        doubled.fill(Qt::black);
        {
            QPainter p(&doubled);
            p.scale(2, 2);
            panel.Paint(p);
        }
        const QImage enlarged = panel.RenderImage().scaled(panel.Width() * 2, panel.Height() * 2);
        doubled.copy(element).save(QDir(shotFolder()).filePath(QStringLiteral("zoom-200-painted.png")));
        enlarged.copy(element).save(QDir(shotFolder()).filePath(QStringLiteral("zoom-200-enlarged.png")));

        auto differing = [&](const QImage &picture) {
            int n = 0;
            for (int y = 0; y < element.height(); ++y)
                for (int x = 0; x < element.width(); ++x) {
                    const QRgb a = shot.pixel(x, y), b = picture.pixel(element.x() + x, element.y() + y);
                    if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                        ++n;
                }
            return n;
        };
        // 2 x 2 blocks of the design's pixels that are not of one colour:
        // none in an enlarged picture, the glyph edges in sharp text.
        int mixedBlocks = 0;
        for (int y = 0; y + 1 < element.height(); y += 2)
            for (int x = 0; x + 1 < element.width(); x += 2) {
                const QRgb c = shot.pixel(x, y);
                if (shot.pixel(x + 1, y) != c || shot.pixel(x, y + 1) != c || shot.pixel(x + 1, y + 1) != c)
                    ++mixedBlocks;
            }
        const int area = element.width() * element.height();
        EXPECT_LT(differing(doubled), area / 100) << "the screen shows the design painted at 200 %";
        EXPECT_GT(differing(enlarged), 50) << "not the 100 % picture enlarged";
        EXPECT_GT(mixedBlocks, 100) << "text drawn at 200 % has edges finer than the design's pixels";
    }
    setSettings(nullptr);
}

} // namespace
} // namespace zp::test
