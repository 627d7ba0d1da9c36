// zephra-cli check of the large layout (about 98 000 lines, bench/largelayout.h)
// as a designer runs it, a fresh process timed whole, against the floor in
// the same run: a bare Qt program reading every key of every group of the
// same file through QSettings. Check does more (it builds every element,
// decodes their lists and looks for their pictures); it should still not take
// longer.
#include "benchprocess.h"
#include "largelayout.h"

#include <benchmark/benchmark.h>


namespace {

const zp::bench::TLayoutFile &layout()
{
    static zp::bench::TLayoutFile f;
    return f;
}

void run(benchmark::State &state, const QString &program, const QStringList &args, std::initializer_list<int> ok)
{
    for (auto _ : state) {
        const double s = zp::bench::timedProcess(program, args, ok);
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
    run(state, zp::bench::cliProgram(), {QStringLiteral("check"), layout().path}, {0, 2});
}
BENCHMARK(BM_CheckLargeLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FloorQSettingsReadLargeLayout(benchmark::State &state)
{
    run(state, QStringLiteral(ZP_QSETTINGS_FLOOR_PROGRAM), {layout().path}, {0});
}
BENCHMARK(BM_FloorQSettingsReadLargeLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

#include "qtbenchmain.h"
