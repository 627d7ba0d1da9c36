// The review commands as a designer runs them, each a fresh zephra-cli process
// timed whole, against the plain tools on the same files in the same run:
// diff of two versions of the large layout (about 98 000 lines, a few
// elements changed near the end) against cmp -s of the two files, and
// replace of a text across 100 layouts against sed -i over the same files.
#include "benchprocess.h"
#include "largelayout.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>


namespace {

QTemporaryDir &work()
{
    static QTemporaryDir dir;
    return dir;
}

struct TVersions {
    QString older, newer;
    TVersions()
    {
        older = zp::bench::makeLayout(work().filePath(QStringLiteral("older.zyn")));
        // The newer: the last element moved and two of its texts reworded.
        QFile f(older);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        const qsizetype last = bytes.lastIndexOf("Location=");
        bytes.replace(last, 12, "Location=999");
        bytes.replace(bytes.lastIndexOf("Scheduled 150 line 0"), 20, "Scheduled 150 LINE 0");
        bytes.replace(bytes.lastIndexOf("Priority 249 line 0"), 19, "Priority 249 LINE 0");
        newer = work().filePath(QStringLiteral("newer.zyn"));
        QFile out(newer);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
};

const TVersions &versions()
{
    static TVersions v;
    return v;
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
}

void BM_DiffLargeLayouts(benchmark::State &state)
{
    const TVersions &v = versions();
    run(state, zp::bench::cliProgram(), {QStringLiteral("diff"), v.older, v.newer}, {1});
}
BENCHMARK(BM_DiffLargeLayouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: comparing the same two files byte for byte (they differ only
// near the end, so cmp reads nearly all of both).
void BM_FloorCmpLargeLayouts(benchmark::State &state)
{
    const TVersions &v = versions();
    run(state, QStringLiteral("cmp"), {QStringLiteral("-s"), v.older, v.newer}, {1});
}
BENCHMARK(BM_FloorCmpLargeLayouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 100 copies of a small design with a scheduled message to reword; each run
// rewords it one way and the next back, so every run has 100 matches.
QStringList hundredLayouts()
{
    static QStringList paths;
    if (!paths.isEmpty())
        return paths;
    const QString folder = work().filePath(QStringLiteral("hundred"));
    QDir().mkpath(folder);
    for (int i = 0; i < 100; ++i) {
        QByteArray text = "[Master]\r\nBackgroundFileName=\"~\"\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n";
        for (int e = 0; e < 10; ++e)
            text += QStringLiteral("[%1]\r\ntype=TFMTDisplay\r\nLocation=10,%2,600,40,0,V,U,Messages %1\r\n"
                                   "Font=Liberation Sans,20,$00FFFFFF,0\r\nTMessage1-Text0=\"Please hold the handrail\"\r\n"
                                   "TMessage2-Text0=\"Welcome to design %3\"\r\n\r\n")
                        .arg(e)
                        .arg(e * 45)
                        .arg(i)
                        .toLatin1();
        const QString path = QStringLiteral("%1/design%2.zyn").arg(folder).arg(i);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        paths << path;
    }
    return paths;
}

void BM_ReplaceTextInHundredLayouts(benchmark::State &state)
{
    const QStringList layouts = hundredLayouts();
    bool forth = true;
    for (auto _ : state) {
        const QStringList change = forth ? QStringList{QStringLiteral("--text"), QStringLiteral("Please hold"), QStringLiteral("Kindly hold")}
                                         : QStringList{QStringLiteral("--text"), QStringLiteral("Kindly hold"), QStringLiteral("Please hold")};
        forth = !forth;
        const double s = zp::bench::timedProcess(zp::bench::cliProgram(), QStringList{QStringLiteral("replace")} + layouts + change, {0});
        if (s < 0) {
            state.SkipWithError("zephra-cli replace failed");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_ReplaceTextInHundredLayouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The floor: sed rewriting the same text in the same files in place.
void BM_FloorSedHundredLayouts(benchmark::State &state)
{
    const QStringList layouts = hundredLayouts();
    bool forth = true;
    for (auto _ : state) {
        const QString script = forth ? QStringLiteral("s/Please hold/Kindly hold/") : QStringLiteral("s/Kindly hold/Please hold/");
        forth = !forth;
        const double s = zp::bench::timedProcess(QStringLiteral("sed"), QStringList{QStringLiteral("-i"), script} + layouts, {0});
        if (s < 0) {
            state.SkipWithError("sed failed");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_FloorSedHundredLayouts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

#include "qtbenchmain.h"
