// zephra-cli render (view state) of a design with one and with three Flash
// items, with the kept first frames cold (an empty cache folder each run)
// and warm (a run before filled it), against the floor measured in the same
// run: render of the same design with the items as PNG stills of the same
// size. Each render is a fresh process; its wall time is what is counted.
#include "../tests/common/swfwriter.h"
#include "benchprocess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

const QColor kColours[] = {Qt::red, Qt::green, Qt::yellow};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A design of count items, 200 x 160 each, showing "<stem>N.<ext>".
QString design(const QString &name, int count, const QString &ext)
{
    QByteArray text = "[Master]\r\nUseAscii=FALSE\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("[%1]\r\ntype=TFloorDisplay\r\nLocation=%2,%3,200,160,0,V,U,Movie %1\r\n")
                    .arg(i)
                    .arg(i * 210)
                    .arg(i * 100)
                    .toLatin1();
        for (int scan = 0; scan <= 1; ++scan)
            text += QStringLiteral("FScan%1-Text0=\"~movie%2.%3\"\r\n").arg(scan).arg(i).arg(ext).toLatin1();
        text += "\r\n";
    }
    const QString path = work().filePath(name);
    writeFile(path, text);
    return path;
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int i = 0; i < 3; ++i) {
        zp::test::TSwfMovie m;
        m.width = 200;
        m.height = 160;
        m.shapeRect = QRect(0, 0, 100, 160);
        m.shape = kColours[i];
        m.compressed = true;
        writeFile(work().filePath(QStringLiteral("movie%1.swf").arg(i)), zp::test::swfMovie(m));
        QImage still(200, 160, QImage::Format_RGB32);
        still.fill(Qt::blue);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 100; ++x)
                still.setPixelColor(x, y, m.shape);
        still.save(work().filePath(QStringLiteral("movie%1.png").arg(i)));
    }
}

// Seconds one render takes, as a process; < 0 when it failed.
double render(const QString &layout, const QString &cache)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    return zp::bench::timedProcess(zp::bench::cliProgram(),
                                   {QStringLiteral("render"), layout, QStringLiteral("-o"),
                                    work().filePath(QStringLiteral("out.png")), QStringLiteral("--state"),
                                    QStringLiteral("view"), QStringLiteral("--at"), QStringLiteral("2026-01-01 12:00")},
                                   {0}, env, true);
}

void run(benchmark::State &state, int count, const QString &ext, bool warm)
{
    prepare();
    const QString layout = design(QStringLiteral("d%1%2.zyn").arg(count).arg(ext), count, ext);
    const QString cache = work().filePath(QStringLiteral("cache-%1-%2").arg(count).arg(ext));
    if (warm && render(layout, cache) < 0) {
        state.SkipWithError("zephra-cli render failed");
        return;
    }
    for (auto _ : state) {
        if (!warm)
            QDir(cache).removeRecursively();
        const double s = render(layout, cache);
        if (s < 0) {
            state.SkipWithError("zephra-cli render failed");
            break;
        }
        state.SetIterationTime(s);
    }
}

void BM_RenderOneFlashItemCold(benchmark::State &state) { run(state, 1, QStringLiteral("swf"), false); }
void BM_RenderOneFlashItemWarm(benchmark::State &state) { run(state, 1, QStringLiteral("swf"), true); }
void BM_RenderThreeFlashItemsCold(benchmark::State &state) { run(state, 3, QStringLiteral("swf"), false); }
void BM_RenderThreeFlashItemsWarm(benchmark::State &state) { run(state, 3, QStringLiteral("swf"), true); }
void BM_FloorRenderOnePngItem(benchmark::State &state) { run(state, 1, QStringLiteral("png"), false); }
void BM_FloorRenderThreePngItems(benchmark::State &state) { run(state, 3, QStringLiteral("png"), false); }

// One render per repetition; the median of the repetitions is the figure.
constexpr int kRuns = 5;
#define ZP_RENDER_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(kRuns)
ZP_RENDER_BENCH(BM_RenderOneFlashItemCold);
ZP_RENDER_BENCH(BM_RenderOneFlashItemWarm);
ZP_RENDER_BENCH(BM_FloorRenderOnePngItem);
ZP_RENDER_BENCH(BM_RenderThreeFlashItemsCold);
ZP_RENDER_BENCH(BM_RenderThreeFlashItemsWarm);
ZP_RENDER_BENCH(BM_FloorRenderThreePngItems);

} // namespace

int main(int argc, char **argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The commands' runs alternate instead of running in blocks.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
