// Flash movies in zephra-cli's pictures: render and simulate show the
// movie's first frame, fitted into the element.
#include "clitestutil.h"
#include "common/scheduledsupport.h"
#include "common/swfwriter.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_TEST_ASAN 1
#endif
#endif

bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 24 && qAbs(qGreen(pixel) - expected.green()) <= 24 &&
           qAbs(qBlue(pixel) - expected.blue()) <= 24;
}

TEST(CliFlash, RenderAndSimulateShowTheMoviesFirstFrame)
{
#ifdef ZP_TEST_ASAN
    GTEST_SKIP() << "Chromium's own leaks would fail the sanitizer run of zephra-cli";
#endif
    QTemporaryDir dir;
    // A compressed 200 x 160 movie, red on the left half and blue on the
    // right, in a scheduled message of 100 x 80 at (100, 100): half size.
    TSwfMovie m;
    m.width = 200;
    m.height = 160;
    m.shapeRect = QRect(0, 0, 100, 160);
    m.compressed = true;
    const QString movie = dir.filePath(QStringLiteral("flash.swf"));
    writeBytes(movie, swfMovie(m));
    TMasterPanel panel;
    auto element = std::make_unique<TFMTDisplay>();
    element->SetBounds(100, 100, 100, 80);
    const QByteArray text = ("~" + movie).toLatin1();
    setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
    panel.AppendChild(std::move(element));
    const QString layout = dir.filePath(QStringLiteral("flash.zyn"));
    SaveLayoutFile(panel, layout);

    for (const char *state : {"view", "layout"}) {
        const QString png = dir.filePath(QStringLiteral("render-%1.png").arg(QLatin1String(state)));
        const TProgramRun render = runCliProgram({"render", layout, "-o", png, "--state", state, "--at", "2026-01-01 12:00"},
                                                 dir.filePath("box"));
        ASSERT_EQ(render.code, 0) << render.err.toStdString();
        const QImage shot(png);
        EXPECT_TRUE(near(shot.pixel(125, 140), Qt::red)) << state;
        EXPECT_TRUE(near(shot.pixel(175, 140), Qt::blue)) << state;
        EXPECT_FALSE(near(shot.pixel(90, 140), Qt::red)) << state; // nothing outside the element
    }

    const QString frames = dir.filePath(QStringLiteral("frames"));
    const TProgramRun run = runCliProgram({"simulate", layout, "-o", frames, "--seconds", "1", "--every", "5"},
                                          dir.filePath("box"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QImage frame(QDir(frames).filePath(QStringLiteral("frame-05.png")));
    EXPECT_TRUE(near(frame.pixel(125, 140), Qt::red));
    EXPECT_TRUE(near(frame.pixel(175, 140), Qt::blue));
}

} // namespace
