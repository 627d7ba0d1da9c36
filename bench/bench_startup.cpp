// The designer's start with the example design, up to its first painted
// frame, against the floor measured in the same run: a bare Qt Widgets window
// started the same way up to its first frame. Both run as fresh processes on
// the same display (QT_QPA_PLATFORM as given, offscreen when unset; under
// xvfb-run for a real X server) and print the monotonic clock at their first
// paint; the time counted is from just before the process is started to that
// moment. Runs alternate between the two so a busy machine slows both alike.
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QString kExample = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                         QStringLiteral("/../examples/lobby/lobby.zyn");

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds from start to the first frame the program reports; < 0 on failure.
double startToFirstFrame(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long t0 = nowNs();
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const QByteArray out = p.readAllStandardOutput();
    const QByteArray key = "first-frame-monotonic-ns: ";
    const qsizetype at = out.indexOf(key);
    if (at < 0) return -1;
    const qsizetype end = out.indexOf('\n', at);
    const long long t1 = out.mid(at + key.size(), end - at - key.size()).trimmed().toLongLong();
    return double(t1 - t0) / 1e9;
}

void run(benchmark::State &state, const QString &program, const QStringList &args)
{
    for (auto _ : state) {
        const double s = startToFirstFrame(program, args);
        if (s < 0) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 printed no first frame").arg(program)));
            break;
        }
        state.SetIterationTime(s);
    }
}

void BM_DesignerStartToFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(ZP_DESIGNER_PROGRAM), {QStringLiteral("--measure-startup"), kExample});
}

void BM_FloorBareWindowStartToFirstFrame(benchmark::State &state)
{
    run(state, QStringLiteral(ZP_FLOOR_WINDOW_PROGRAM), {});
}

// One start per repetition; the median of the repetitions is the figure.
constexpr int kRuns = 15;
BENCHMARK(BM_DesignerStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns);
BENCHMARK(BM_FloorBareWindowStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns);

} // namespace

int main(int argc, char **argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The two programs' starts alternate instead of running in two blocks.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
