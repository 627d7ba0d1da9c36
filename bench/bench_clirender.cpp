// zephra-cli render of the dense design at 2000 elements, as a process, from
// start to the PNG written; floor in the same run: the same program rendering
// the same design with only its background.
#include "densedesign.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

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
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = std::chrono::steady_clock::now();
    p.start(QStringLiteral(ZP_CLI_PROGRAM),
            {QStringLiteral("render"), path, QStringLiteral("-o"), work().filePath(QStringLiteral("out.png"))});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? s : -1;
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
