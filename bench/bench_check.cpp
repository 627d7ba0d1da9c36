// zephra-cli check of the large layout (about 98 000 lines, bench/largelayout.h)
// as a designer runs it, a fresh process timed whole, against the floor in
// the same run: a bare Qt program reading every key of every group of the
// same file through QSettings. Check does more (it builds every element,
// decodes their lists and looks for their pictures); it should still not take
// longer.
#include "largelayout.h"

#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const zp::bench::TLayoutFile &layout()
{
    static zp::bench::TLayoutFile f;
    return f;
}

// The built zephra-cli, or another build named by ZP_BENCH_CLI (to compare).
QString cli()
{
    const QString other = qEnvironmentVariable("ZP_BENCH_CLI");
    return other.isEmpty() ? QStringLiteral(ZP_CLI_PROGRAM) : other;
}

// Seconds the program takes as a process; < 0 when it did not end with one of okCodes.
double timed(const QString &program, const QStringList &args, std::initializer_list<int> okCodes)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto t0 = std::chrono::steady_clock::now();
    p.start(program, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    for (int code : okCodes)
        if (p.exitCode() == code)
            return s;
    return -1;
}

void run(benchmark::State &state, const QString &program, const QStringList &args, std::initializer_list<int> ok)
{
    for (auto _ : state) {
        const double s = timed(program, args, ok);
        if (s < 0) {
            state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
            return;
        }
        state.SetIterationTime(s);
    }
    state.counters["lines"] = layout().lines;
}

// Check lists the layout's elements and reports its problems: 0 when there
// are none, 2 when there are.
void BM_CheckLargeLayout(benchmark::State &state)
{
    run(state, cli(), {QStringLiteral("check"), layout().path}, {0, 2});
}
BENCHMARK(BM_CheckLargeLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FloorQSettingsReadLargeLayout(benchmark::State &state)
{
    run(state, QStringLiteral(ZP_QSETTINGS_FLOOR_PROGRAM), {layout().path}, {0});
}
BENCHMARK(BM_FloorQSettingsReadLargeLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

#include "qtbenchmain.h"
