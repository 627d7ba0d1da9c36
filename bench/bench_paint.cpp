// A view-state frame of a dense design through the master panel (1920 x 1080,
// a background picture, 40 elements with graduated depth-10 and translucent
// effects), against the floor of copying a finished frame of that size.
// The panel keeps its last frame, so a steady frame is one copy of it; after a
// change only the changed area is drawn again.
#include "densedesign.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

using namespace zp;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kElements = 40;

QString backgroundFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("background.png"));
    bench::denseBackground().save(path);
    return path;
}

void styleElement(TBaseDisplay &e, int i)
{
    bench::styleDenseLabel(e, i);
    e.SetText(QStringLiteral("Floor %1").arg(i + 1));
}

struct TDenseDesign {
    QTemporaryDir dir;
    TMasterPanel panel;

    TDenseDesign()
    {
        panel.SetBounds(0, 0, kWidth, kHeight);
        panel.SetBackgroundFileName(backgroundFile(dir));
        for (int i = 0; i < kElements; ++i)
            styleElement(*panel.AppendChild(std::make_unique<TBaseDisplay>()), i);
        panel.SetDisplayState(dsLayout | dsInclude);
        panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
    }
    std::uint64_t compositions() const
    {
        std::uint64_t n = 0;
        for (int i = 0; i < panel.ChildCount(); ++i)
            n += panel.Child(i)->GetCompositionCount();
        return n;
    }
};

void BM_ViewFrameDenseDesign(benchmark::State &state)
{
    TDenseDesign d;
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter warm(&frame);
        d.panel.Paint(warm); // composes every element's text once
    }
    const std::uint64_t before = d.compositions();
    for (auto _ : state) {
        QPainter p(&frame);
        d.panel.Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["compositions_per_frame"] =
        benchmark::Counter(double(d.compositions() - before) / double(state.iterations()));
}
BENCHMARK(BM_ViewFrameDenseDesign)->Unit(benchmark::kMicrosecond);

// A frame after one element's text changed: that one text is composed again.
void BM_ViewFrameOneElementChanged(benchmark::State &state)
{
    TDenseDesign d;
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    TBaseDisplay *changing = d.panel.Child(0);
    int n = 0;
    for (auto _ : state) {
        changing->SetText(QStringLiteral("Floor %1").arg(n++ % 100));
        QPainter p(&frame);
        d.panel.Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ViewFrameOneElementChanged)->Unit(benchmark::kMicrosecond);

// The same with a text never shown before on every frame, so no composition
// kept from an earlier frame or another label can serve it.
void BM_ViewFrameOneElementNewText(benchmark::State &state)
{
    TDenseDesign d;
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    TBaseDisplay *changing = d.panel.Child(0);
    int n = 0;
    for (auto _ : state) {
        changing->SetText(QStringLiteral("New %1").arg(n++));
        QPainter p(&frame);
        d.panel.Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ViewFrameOneElementNewText)->Unit(benchmark::kMicrosecond);

// Floor: copying a finished frame of the same size.
void BM_FloorCopyFinishedFrame(benchmark::State &state)
{
    TDenseDesign d;
    const QImage finished = d.panel.RenderImage();
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(0, 0, finished);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FloorCopyFinishedFrame)->Unit(benchmark::kMicrosecond);

} // namespace

#include "qtbenchmain.h"
