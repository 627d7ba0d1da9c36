// Movies in zephra-cli's pictures: render shows the first frame; simulate
// shows, in each picture, the frame of that simulated moment.
#include "clitestutil.h"
#include "common/scheduledsupport.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 24 && qAbs(qGreen(pixel) - expected.green()) <= 24 &&
           qAbs(qBlue(pixel) - expected.blue()) <= 24;
}

// A design whose scheduled message at (100, 100) shows an endless 400 ms clip:
// five red frames, then five blue ones.
QString movieDesign(const QTemporaryDir &dir)
{
    const QString clip = dir.filePath(QStringLiteral("redblue.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  "color=c=red:s=64x48:r=25:d=0.2[a];color=c=blue:s=64x48:r=25:d=0.2[b];[a][b]concat=n=2:v=1:a=0[out0]",
                  "-c:v", "msmpeg4v2", "-pix_fmt", "yuv420p", clip});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    TMasterPanel panel;
    auto element = std::make_unique<TFMTDisplay>();
    element->SetBounds(100, 100, 64, 48);
    const QByteArray text = ("~" + clip + "\r\n0").toLatin1();
    setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
    panel.AppendChild(std::move(element));
    const QString layout = dir.filePath(QStringLiteral("movie.zyn"));
    SaveLayoutFile(panel, layout);
    return layout;
}

TEST(CliMovie, RenderShowsTheFirstFrameAndSimulateTheFrameOfEachMoment)
{
    QTemporaryDir dir;
    const QString layout = movieDesign(dir);

    for (const char *state : {"view", "layout"}) {
        const QString png = dir.filePath(QStringLiteral("render-%1.png").arg(QLatin1String(state)));
        const TProgramRun render = runCliProgram({"render", layout, "-o", png, "--state", state, "--at", "2026-01-01 12:00"},
                                                 dir.filePath("box"));
        ASSERT_EQ(render.code, 0) << render.err.toStdString();
        EXPECT_TRUE(near(QImage(png).pixel(132, 124), Qt::red)) << state;
    }

    // Ticks of 100 ms from the moment view state opened the movie: red until
    // 200 ms, blue until 400 ms, then again from the start.
    const QString frames = dir.filePath(QStringLiteral("frames"));
    const TProgramRun run = runCliProgram({"simulate", layout, "-o", frames, "--seconds", "1", "--every", "1"},
                                          dir.filePath("box"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::pair<const char *, QColor> expected[] = {
        {"frame-00.png", Qt::red},  {"frame-01.png", Qt::red},  {"frame-02.png", Qt::blue},
        {"frame-03.png", Qt::blue}, {"frame-04.png", Qt::red},  {"frame-07.png", Qt::blue},
    };
    for (const auto &[name, colour] : expected)
        EXPECT_TRUE(near(QImage(QDir(frames).filePath(name)).pixel(132, 124), colour)) << name;

    // The same arguments, the same pictures.
    const QString again = dir.filePath(QStringLiteral("again"));
    ASSERT_EQ(runCliProgram({"simulate", layout, "-o", again, "--seconds", "1", "--every", "1"}, dir.filePath("box")).code, 0);
    for (const QString &name : QDir(frames).entryList({"*.png"}))
        EXPECT_EQ(readBytes(QDir(frames).filePath(name)), readBytes(QDir(again).filePath(name))) << name.toStdString();
}

} // namespace

// A clip damaged after ffmpeg made it: FFmpeg's own error lines ("illegal
// dc vlc", "ac-tex damaged ...") never reach stderr raw; each command that
// paints the movie names the file once among its problems and exits 2.
TEST(CliMovie, ADamagedClipIsAProblemNamedOnceNotFFmpegNoise)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("damaged.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=160x120:r=10:d=3", "-c:v",
                                            "msmpeg4v2", "-g", "100", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(-1));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    QByteArray bytes = readBytes(clip);
    const qsizetype movi = bytes.indexOf("movi");
    ASSERT_GT(movi, 0);
    for (qsizetype at = movi + 40; at + 2000 < bytes.size(); at += 997) // every frame's data, the first one's too
        for (int k = 0; k < 12; ++k)
            bytes[at + k] = char(bytes[at + k] ^ 0x5A);
    writeBytes(clip, bytes);

    // Two elements show it: still one line.
    TMasterPanel panel;
    for (int left : {0, 200}) {
        auto element = std::make_unique<TFMTDisplay>();
        element->SetBounds(left, 0, 160, 120);
        const QByteArray text = ("~" + clip + "\r\n0").toLatin1();
        setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
        panel.AppendChild(std::move(element));
    }
    const QString layout = dir.filePath(QStringLiteral("damaged.zyn"));
    SaveLayoutFile(panel, layout);

    const QStringList runs[] = {
        {"render", layout, "-o", dir.filePath("view.png"), "--state", "view", "--at", "2026-01-01 12:00"},
        {"render", layout, "-o", dir.filePath("layout.png"), "--state", "layout", "--at", "2026-01-01 12:00"},
        {"simulate", layout, "-o", dir.filePath("frames"), "--seconds", "2", "--every", "5"},
    };
    const QString named = QStringLiteral("%1: Movie \"%2\" is damaged: msmpeg4v2: ").arg(layout, clip);
    for (const QStringList &args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TProgramRun r = runCliProgram(args, dir.filePath("box"));
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.filter(named).size(), 1) << r.err.toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("@ 0x")).size(), 0) << r.err.toStdString(); // "[msmpeg4v2 @ 0x...]"
        EXPECT_EQ(lines.size(), 1) << r.err.toStdString();
    }
}
