// A view-state frame of a dense design through the master panel (1920 x 1080,
// a background picture, 40 elements with graduated depth-10 and translucent
// effects), against the floor of copying a finished frame of that size.
// The elements' effect text is composed once per change, so a steady frame
// only stretches the background and draws 40 cached images.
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
    QImage bg(kWidth, kHeight, QImage::Format_RGB32);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, QColor(10, 20, 90));
    g.setColorAt(1, QColor(200, 120, 40));
    QPainter p(&bg);
    p.fillRect(bg.rect(), g);
    p.end();
    const QString path = dir.filePath(QStringLiteral("background.png"));
    bg.save(path);
    return path;
}

void styleElement(TBaseDisplay &e, int i)
{
    e.SetBounds(20 + (i % 5) * 380, 20 + (i / 5) * 130, 360, 120);
    TItemFont f;
    f.size = 48;
    f.style = fsBold;
    f.colour = 0x0000FFFF;
    e.SetFont(f);
    e.SetAlignment(TAlignment(i % 3));
    // Half graduated depth 10, half translucent on both sides.
    if (i % 2 == 0) {
        e.SetDepthShadow(10);
        e.SetDirectionShadow(edDownRight);
        e.SetColourShadow(0x000080);
        e.SetStyleShadow(eoGraduated);
        e.SetDepthHighlight(2);
        e.SetDirectionHighlight(edUpLeft);
        e.SetStyleHighlight(eoReal);
    } else {
        e.SetDepthShadow(6);
        e.SetDirectionShadow(edDown);
        e.SetStyleShadow(eoReal);
        e.SetDepthHighlight(3);
        e.SetDirectionHighlight(edUpLeft);
        e.SetStyleHighlight(eoReal);
    }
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
