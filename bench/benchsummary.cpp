// bench-summary FILE.json...: one table of every benchmark that has a floor,
// from Google Benchmark's JSON output (--benchmark_out=FILE.json): its time,
// its floor's time in the same run and the ratio. With repetitions the median
// counts. The CPU ratio is left out where the time is not this process's own
// (programs started, or real time asked for).
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// What a row must show: its time over its floor's at most `ratio`, or its own
// time at most `ns` (for goals a user counts in milliseconds, whatever the floor).
struct TGoal {
    double ratio = 0, ns = 0;
};
TGoal ratio(double r) { return {r, 0}; }
TGoal within(double ns) { return {0, ns}; }

// Each benchmark, the floor it is measured against and the goal it is held
// to: a ratio to the floor, a time of its own, or none. A benchmark may have
// more than one floor: a row each.
struct TRow {
    QString benchmark, floor;
    TGoal goal;
};
const std::vector<TRow> kRows = {
    {"BM_StoreLoadAndReadEveryKey", "BM_FloorReadAndSplitLines", ratio(3.0)},
    {"BM_StoreSaveLayout", "BM_FloorWriteBytes", ratio(5.0)},
    {"BM_StoreSaveLayout", "BM_FloorWriteBytesDurably", {}},
    {"BM_StoreLoadAndReadEveryKeyByName", "BM_FloorReadAndSplitLines", ratio(3.0)},
    {"BM_StoreSaveKeysOfLayout", "BM_FloorWriteBytes", ratio(5.0)},
    {"BM_StoreSaveKeysOfLayout", "BM_FloorWriteBytesDurably", {}},
    {"BM_DesignerStartToFirstFrame", "BM_FloorBareWindowStartToFirstFrame", ratio(1.1)},
    {"BM_ViewFrameDenseDesign", "BM_FloorCopyFinishedFrame", ratio(1.2)},
    {"BM_ViewFrameOneElementChanged", "BM_FloorCopyFinishedFrame", ratio(1.5)},
    {"BM_ViewFrameOneElementNewText", "BM_FloorCopyFinishedFrame", {}},
    {"BM_CollectDesign", "BM_ZipFloor", {}},
    {"BM_FullSend24Cars", "BM_FloorBroadcast26Messages", {}},
    {"BM_SimulatorTick24Cars", "BM_FloorBroadcast26Messages", {}},
    {"BM_ViewFrame24Cars", "BM_FloorBackgroundBlit", {}},
    {"BM_TickAndFrame24Cars", "BM_FloorBackgroundBlit", within(1e6)},
    {"BM_MovieFrameInViewFrame", "BM_FloorDecodeMovieFrames", {}},
    {"BM_UndoDesignSetup2000Elements", "BM_FloorOpenLayout2000Elements", ratio(1.0)},
    {"BM_UndoMoveAll2000Elements", "BM_FloorOpenLayout2000Elements", within(16e6)},
    {"BM_RenderOneFlashItemCold", "BM_FloorRenderOnePngItem", within(1.5e9)},
    {"BM_RenderOneFlashItemWarm", "BM_FloorRenderOnePngItem", ratio(1.5)},
    {"BM_RenderThreeFlashItemsCold", "BM_FloorRenderThreePngItems", {}},
    {"BM_RenderThreeFlashItemsWarm", "BM_FloorRenderThreePngItems", ratio(1.5)},
    {"BM_EditorOpen2000ToFirstFrame", "BM_FloorReadLayout2000", within(1e9)},
    {"BM_EditorDragAll2000PerMove", "BM_FloorBareWindowFrame2000", within(16e6)},
    {"BM_EditorUndoDragAll2000", "BM_FloorBareWindowFrame2000", within(16e6)},
    {"BM_EditorRedoDragAll2000", "BM_FloorBareWindowFrame2000", within(16e6)},
    {"BM_EditorUndoDesignSetup2000", "BM_EditorOpen2000ToFirstFrame", ratio(1.0)},
    {"BM_EditorRedoDesignSetup2000", "BM_EditorOpen2000ToFirstFrame", ratio(1.0)},
    {"BM_EditorSave2000", "BM_FloorWriteLayout2000", {}},
    {"BM_EditorSave2000", "BM_FloorReadLayout2000", {}},
    {"BM_CliRender2000Elements", "BM_FloorCliRenderBackgroundOnly", within(2.5e8)},
    {"BM_DiffLargeLayouts", "BM_FloorCmpLargeLayouts", {}},
    {"BM_ReplaceTextInHundredLayouts", "BM_FloorSedHundredLayouts", {}},
    {"BM_CheckLargeLayout", "BM_FloorQSettingsReadLargeLayout", ratio(1.0)},
};

struct TResult {
    double real = 0, cpu = 0; // nanoseconds
    bool ownCpu = true;
    bool median = false;
};

double toNs(double v, const QString &unit)
{
    if (unit == "s") return v * 1e9;
    if (unit == "ms") return v * 1e6;
    if (unit == "us") return v * 1e3;
    return v;
}

QString shown(double ns)
{
    if (ns >= 1e9) return QString::number(ns / 1e9, 'f', 2) + " s";
    if (ns >= 1e6) return QString::number(ns / 1e6, 'f', 2) + " ms";
    if (ns >= 1e3) return QString::number(ns / 1e3, 'f', 1) + " us";
    return QString::number(ns, 'f', 0) + " ns";
}

} // namespace

int main(int argc, char **argv)
{
    QMap<QString, TResult> results;
    QStringList order;
    for (int i = 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench-summary: cannot read %s\n", argv[i]);
            return 1;
        }
        // Google Benchmark writes NaN for a counter's spread when it is 0/0,
        // which is no JSON: such values are read as null.
        QByteArray text = f.readAll();
        text.replace(": NaN", ": null").replace(": -nan", ": null").replace(": nan", ": null");
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (doc.isNull()) {
            std::fprintf(stderr, "bench-summary: %s is not JSON: %s\n", argv[i], qPrintable(error.errorString()));
            return 1;
        }
        const QJsonArray runs = doc.object().value("benchmarks").toArray();
        for (const QJsonValue &v : runs) {
            const QJsonObject o = v.toObject();
            if (o.contains("error_occurred") && o.value("error_occurred").toBool()) continue;
            const bool aggregate = o.value("run_type").toString() == "aggregate";
            if (aggregate && o.value("aggregate_name").toString() != "median") continue;
            QString name = o.value("run_name").toString();
            if (name.isEmpty()) name = o.value("name").toString();
            TResult r;
            r.ownCpu = !name.contains("/manual_time") && !name.contains("/real_time");
            name = name.section('/', 0, 0);
            const QString unit = o.value("time_unit").toString();
            r.real = toNs(o.value("real_time").toDouble(), unit);
            r.cpu = toNs(o.value("cpu_time").toDouble(), unit);
            r.median = aggregate;
            auto it = results.find(name);
            if (it == results.end()) order << name;
            if (it == results.end() || !it->median) results[name] = r;
        }
    }
    std::printf("\n%-34s %11s  %-36s %11s %8s %8s  %-12s\n", "benchmark", "time", "floor", "floor time",
                "ratio", "cpu", "goal");
    for (const QString &name : order) {
        for (const TRow &row : kRows) {
            if (row.benchmark != name || !results.contains(row.floor)) continue;
            const TResult &r = results[name];
            const TResult &fl = results[row.floor];
            const double ratioToFloor = fl.real > 0 ? r.real / fl.real : 0.0;
            const QString cpu = r.ownCpu && fl.ownCpu && fl.cpu > 0
                                    ? QString::number(r.cpu / fl.cpu, 'f', 1) + "x"
                                    : QStringLiteral("-");
            QString goal;
            if (row.goal.ratio > 0)
                goal = QString("<= %1x %2").arg(row.goal.ratio, 0, 'f', 1)
                           .arg(ratioToFloor <= row.goal.ratio ? "met" : "SHORT");
            else if (row.goal.ns > 0)
                goal = QString("<= %1 %2").arg(shown(row.goal.ns))
                           .arg(r.real <= row.goal.ns ? "met" : "SHORT");
            std::printf("%-34s %11s  %-36s %11s %7.1fx %8s  %s\n", qPrintable(name), qPrintable(shown(r.real)),
                        qPrintable(row.floor), qPrintable(shown(fl.real)), ratioToFloor, qPrintable(cpu),
                        qPrintable(goal));
        }
    }
    return 0;
}
