// A 640 x 480 MP42 movie playing endlessly in an element of a 1920 x 1080
// view: each pass moves the simulated clock on by one movie frame and paints
// the whole view (background, then the element, which decodes the frame due
// at that time and draws it fitted into its rectangle). The floor is FFmpeg
// alone producing the same frames of the same clip in the same run.
#include "media/moviedecoder.h"
#include "media/movieplayer.h"
#include "platform/clock.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace zp;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrameMs = 40; // 25 frames a second
constexpr qint64 kClipMs = 4000;

// The clip, made once for the run by ffmpeg: moving test bars, so every
// frame differs from the one before.
const QString &clipFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("clip.avi"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=size=640x480:rate=25:duration=%1").arg(kClipMs / 1000),
                      QStringLiteral("-c:v"), QStringLiteral("msmpeg4v2"), QStringLiteral("-q:v"), QStringLiteral("4"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), file});
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
            std::fprintf(stderr, "bench_movie: ffmpeg could not make the clip: %s\n",
                         ffmpeg.readAllStandardError().constData());
            std::exit(1);
        }
        return file;
    }();
    return path;
}

struct TMovieView {
    TManualClock clock;
    TMasterPanel panel;
    TBaseDisplay *element = nullptr;

    TMovieView()
    {
        setClock(&clock);
        SetMoviePlayback(TMoviePlayback::mpSimulatedClock);
        panel.SetBounds(0, 0, kWidth, kHeight);
        element = panel.AppendChild(std::make_unique<TBaseDisplay>());
        element->SetBounds(640, 300, 640, 480);
        panel.SetDisplayState(dsLayout | dsInclude);
        panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
        element->SetText(QStringLiteral("~") + clipFile() + QStringLiteral("\r\n0")); // endless
    }
    ~TMovieView() { setClock(nullptr); }
};

void BM_MovieFrameInViewFrame(benchmark::State &state)
{
    TMovieView v;
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        v.clock.advance(kFrameMs);
        QPainter p(&frame);
        v.panel.Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Proof that the element painted the movie and not its caption.
    if (frame.pixel(960, 540) == frame.pixel(5, 5))
        state.SkipWithError("the movie was not painted");
}
BENCHMARK(BM_MovieFrameInViewFrame)->Unit(benchmark::kMicrosecond);

// Floor: FFmpeg decoding the same frames, looping at the clip's end as the
// endless element does.
void BM_FloorDecodeMovieFrames(benchmark::State &state)
{
    TMovieDecoder decoder(clipFile());
    qint64 t = 0;
    for (auto _ : state) {
        t += kFrameMs;
        if (t >= kClipMs)
            t = 0;
        const QImage f = decoder.FrameAt(t);
        benchmark::DoNotOptimize(f.constBits());
    }
}
BENCHMARK(BM_FloorDecodeMovieFrames)->Unit(benchmark::kMicrosecond);

} // namespace

#include "qtbenchmain.h"
