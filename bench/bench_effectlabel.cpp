// Effect text: composing one label after a change, and painting a 1920x1080
// frame of 40 cached labels over a background, against the floor of copying
// the finished frame's background alone.
#include "densedesign.h"
#include "render/effectlabel.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace zp;

namespace {

QImage background() { return bench::denseBackground(); }

// The index picks the style and the caption, which counts from 1: index 0 reads "Floor 1".
void styleLabel(TLabelEffect &l, int i)
{
    bench::styleDenseLabel(l, i);
    l.SetCaption(QStringLiteral("Floor %1").arg(i + 1));
}

// The captions run from "Floor 0" to "Floor 99" and start over. The label starts out as "Floor 1",
// so even the first pass sets a different text.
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

// The same loop as the benchmark above with the style of index 1, so the two times differ by the
// style alone.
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
    // Held through pointers, so a growing vector never moves a label.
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
        // Ends painting before the pixels are handed to DoNotOptimize, so the whole frame is drawn
        // within the timed pass.
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Summed over the 40 labels after the loop. A total that grows with the number of frames would
    // show that labels are composed again while painting instead of reused.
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
    // The same steps as the loop over cached labels, painter setup included, so the difference
    // between the two times is the cost of the labels.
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
