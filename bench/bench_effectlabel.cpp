// Effect text: composing one label after a change, and painting a 1920x1080
// frame of 40 cached labels over a background, against the floor of copying
// the finished frame's background alone.
#include "render/effectlabel.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zp;

namespace {

QImage background()
{
    QImage bg(1920, 1080, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor(10, 20, 90));
    g.setColorAt(1, QColor(200, 120, 40));
    QPainter p(&bg);
    p.fillRect(bg.rect(), g);
    return bg;
}

void styleLabel(TLabelEffect &l, int i)
{
    l.SetBounds(20 + (i % 5) * 380, 20 + (i / 5) * 130, 360, 120);
    TItemFont f;
    f.size = 48;
    f.style = fsBold;
    f.colour = 0x00FFFF;
    l.SetFont(f);
    l.SetAlignment(TAlignment(i % 3));
    l.SetCaption(QStringLiteral("Floor %1").arg(i + 1));
    // Half graduated depth 10, half translucent on both sides.
    if (i % 2 == 0) {
        l.SetDepthShadow(10);
        l.SetDirectionShadow(edDownRight);
        l.SetColourShadow(0x000080);
        l.SetStyleShadow(eoGraduated);
        l.SetDepthHighlight(2);
        l.SetDirectionHighlight(edUpLeft);
        l.SetStyleHighlight(eoReal);
    } else {
        l.SetDepthShadow(6);
        l.SetDirectionShadow(edDown);
        l.SetStyleShadow(eoReal);
        l.SetDepthHighlight(3);
        l.SetDirectionHighlight(edUpLeft);
        l.SetStyleHighlight(eoReal);
    }
}

void BM_ComposeGraduatedDepth10(benchmark::State &state)
{
    TLabelEffect l;
    styleLabel(l, 0);
    int n = 0;
    for (auto _ : state) {
        l.SetCaption(QStringLiteral("Floor %1").arg(n++ % 100)); // a change: composed again
        benchmark::DoNotOptimize(l.ComposedImage().constBits());
    }
}
BENCHMARK(BM_ComposeGraduatedDepth10)->Unit(benchmark::kMicrosecond);

void BM_ComposeTranslucent(benchmark::State &state)
{
    TLabelEffect l;
    styleLabel(l, 1);
    int n = 0;
    for (auto _ : state) {
        l.SetCaption(QStringLiteral("Floor %1").arg(n++ % 100));
        benchmark::DoNotOptimize(l.ComposedImage().constBits());
    }
}
BENCHMARK(BM_ComposeTranslucent)->Unit(benchmark::kMicrosecond);

void BM_Frame40CachedLabels(benchmark::State &state)
{
    const QImage bg = background();
    std::vector<std::unique_ptr<TLabelEffect>> labels;
    for (int i = 0; i < 40; ++i) {
        labels.push_back(std::make_unique<TLabelEffect>());
        styleLabel(*labels.back(), i);
    }
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(0, 0, bg);
        for (auto &l : labels)
            l->Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    std::uint64_t compositions = 0;
    for (auto &l : labels)
        compositions += l->GetCompositionCount();
    state.counters["compositions"] = double(compositions);
}
BENCHMARK(BM_Frame40CachedLabels)->Unit(benchmark::kMicrosecond);

// Floor: copying a finished frame of the same size.
void BM_FloorCopyFrame(benchmark::State &state)
{
    const QImage bg = background();
    QImage frame(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(0, 0, bg);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FloorCopyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

#include "qtbenchmain.h"
