// zephra-cli render of the dense design at 2000 elements, as a process, from
// start to the PNG written; floor in the same run: the same program rendering
// the same design with only its background.
#include "benchprocess.h"
#include "densedesign.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


using namespace zp;

namespace {

QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

QString layout(int count)
{
    const QString name = QStringLiteral("dense%1.zyn").arg(count);
    if (!QFileInfo::exists(work().filePath(name)))
        bench::writeDenseLayout(work().path(), count, name);
    return work().filePath(name);
}

// Seconds one render takes; < 0 when it failed.
double render(const QString &path)
{
    return bench::timedProcess(bench::cliProgram(),
                               {QStringLiteral("render"), path, QStringLiteral("-o"),
                                work().filePath(QStringLiteral("out.png"))},
                               {0}, QProcessEnvironment::systemEnvironment(), true);
}

void run(benchmark::State &state, int count)
{
    const QString path = layout(count);
    for (auto _ : state) {
        const double s = render(path);
        if (s < 0) {
            state.SkipWithError("zephra-cli render failed");
            break;
        }
        state.SetIterationTime(s);
    }
}

void BM_CliRender2000Elements(benchmark::State &state) { run(state, 2000); }
void BM_FloorCliRenderBackgroundOnly(benchmark::State &state) { run(state, 0); }

BENCHMARK(BM_CliRender2000Elements)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FloorCliRenderBackgroundOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

#include "qtbenchmain.h"
