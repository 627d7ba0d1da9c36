// Loading a large layout into a store and reading every key the way the
// element readers do, against the floor: reading the same file and splitting
// it into lines.
#include "platform/ansicodec.h"
#include "platform/atomicfile.h"
#include "platform/memory.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "storage/timeperiods.h"
#include "largelayout.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

using namespace zp;

namespace {

using namespace zp::bench;

const TLayoutFile &layout()
{
    static TLayoutFile f;
    return f;
}

// What the master panel and the elements read, in their order.
std::size_t readLayout(const QString &path)
{
    std::size_t seen = 0;
    TLargeIniFile s(path);
    s.SetCurSubKey("Master");
    for (const char *k : {"BackgroundFileName", "DesignWidth", "DesignHeight", "MinScanSlot", "MaxScanSlot",
                          "MultiCar", "UseAscii", "LiveDataType", "Magnifier", "MinFloorRun", "FloorRunTime",
                          "FloorStopTime", "FloorAcDcTime", "PriorityOnTime", "PriorityOffTime", "ValidFloors",
                          "ValidMessages", "DesignerVersion"})
        seen += std::size_t(s.ReadString(k, QString()).size());
    TFloorNames names;
    names.LoadFromConfigIni(s, "FloorNames", s.ReadInteger("MaxScanSlot", 119), s.ReadInteger("MinScanSlot", 1));
    TTrafficData traffic;
    traffic.LoadFromConfigIni(s, "TrafficData");
    TMCRedirectData redirect;
    redirect.LoadFromConfigIni(s, "MCRedirect");
    seen += std::size_t(names.GetFloorStr(23).size() + traffic.GetText(18).size() + redirect.Count());

    s.SetCurSubKey(QString());
    const QStringList sections = s.GetSubKeys();
    for (const QString &name : sections) {
        s.SetCurSubKey(name);
        QString type = s.ReadString("type", QString());
        if (type.isEmpty()) type = s.ReadString("advtype", QString());
        if (type.isEmpty()) type = s.ReadString("emstype", QString());
        if (type.isEmpty()) continue;
        for (const QString &k : kCommonKeys) seen += std::size_t(s.ReadString(k, QString()).size());
        TDispDataItem own;
        own.LoadFromConfigIni(s, QString());
        seen += std::size_t(own.fText.size());
        if (type == QLatin1String("TFloorDisplay")) {
            TDispDataList floors(250);
            floors.LoadFromConfigIni(s, "FloorList");
            seen += std::size_t(floors.GetShortStr(249).size());
        } else {
            for (const char *k : {"IgnoreDoorSignal", "InvertDoorSignal", "FollowIDSSignal", "UseEmsDir",
                                  "UseEmsCycling"})
                seen += s.ReadBoolean(k, false) ? 1 : 0;
            TDispDataList fmess(250), pmess(250), tmess(151);
            fmess.LoadFromConfigIni(s, "FMessage");
            pmess.LoadFromConfigIni(s, "PMessage");
            tmess.LoadFromConfigIni(s, "TMessage");
            TTimePeriodCollection periods(604);
            seen += std::size_t(periods.LoadFromConfigIni(s, "TPeriods"));
            seen += std::size_t(fmess.GetShortStr(1).size() + pmess.GetShortStr(2).size() +
                                tmess.GetShortStr(3).size());
        }
    }
    return seen;
}

void setCounters(benchmark::State &state)
{
    state.counters["lines"] = layout().lines;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * layout().bytes);
}

void BM_StoreLoadAndReadEveryKey(benchmark::State &state)
{
    const QString path = layout().path;
    for (auto _ : state) benchmark::DoNotOptimize(readLayout(path));
    setCounters(state);
}
BENCHMARK(BM_StoreLoadAndReadEveryKey)->Unit(benchmark::kMillisecond);

// The store alone, without building elements: the same file loaded and every
// key of every section read by its name.
std::size_t readEveryKeyByName(const QString &path)
{
    std::size_t seen = 0;
    TLargeIniFile s(path);
    s.SetCurSubKey(QString());
    const QStringList sections = s.GetSubKeys();
    QStringList keys;
    for (const QString &name : sections) {
        s.SetCurSubKey(name);
        s.GetSubKeys(keys);
        for (const QString &k : keys)
            if (!k.isEmpty()) seen += std::size_t(s.ReadString(k, QString()).size());
    }
    return seen;
}

void BM_StoreLoadAndReadEveryKeyByName(benchmark::State &state)
{
    const QString path = layout().path;
    for (auto _ : state) benchmark::DoNotOptimize(readEveryKeyByName(path));
    setCounters(state);
}
BENCHMARK(BM_StoreLoadAndReadEveryKeyByName)->Unit(benchmark::kMillisecond);

// The floor: the same file read into memory and cut into lines.
void BM_FloorReadAndSplitLines(benchmark::State &state)
{
    const QString path = layout().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        std::vector<QByteArrayView> lines;
        lines.reserve(std::size_t(layout().lines));
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                lines.emplace_back(bytes.constData() + start, i - start - (i > start && bytes[i - 1] == '\r'));
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(BM_FloorReadAndSplitLines)->Unit(benchmark::kMillisecond);

// The same floor with the text decoded into one string per line, which any
// reader that keeps the lines as text pays.
void BM_FloorReadDecodeAndSplitLines(benchmark::State &state)
{
    const QString path = layout().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QStringList lines = decodeAnsi(f.readAll()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines.size());
    }
    setCounters(state);
}
BENCHMARK(BM_FloorReadDecodeAndSplitLines)->Unit(benchmark::kMillisecond);

// Saving the same layout through a fresh store, against writing its bytes.
void BM_StoreSaveLayout(benchmark::State &state)
{
    QTemporaryDir dir;
    design();
    layout(); // made before timing: its counters need it
    for (auto _ : state) makeLayout(dir.filePath("save.zyn"));
    setCounters(state);
}
BENCHMARK(BM_StoreSaveLayout)->Unit(benchmark::kMillisecond);

// The store alone: the layout's keys and values, taken from its file
// beforehand, written section by section into a fresh store and saved.
struct TLayoutKeys {
    struct TSection {
        QString name;
        std::vector<std::pair<QString, QString>> keys;
    };
    std::vector<TSection> sections;
    TLayoutKeys()
    {
        TLargeIniFile s(layout().path);
        for (int i = 0; i < s.LineCount(); ++i) {
            const QStringView l = s.Line(i);
            if (l.startsWith(u'[')) {
                sections.push_back({l.mid(1, l.size() - 2).toString(), {}});
            } else if (const qsizetype eq = l.indexOf(u'='); eq >= 0 && !sections.empty()) {
                sections.back().keys.emplace_back(l.left(eq).toString(), l.mid(eq + 1).toString());
            }
        }
    }
};

[[gnu::noinline]] void saveKeysOfLayout(const QString &path, const TLayoutKeys &keys)
{
    auto s = TLargeIniFile::CreateFresh(path);
    for (const auto &section : keys.sections) {
        s->SetCurSubKey(section.name);
        for (const auto &[key, value] : section.keys) s->WriteStringView(key, value);
    }
    s->Flush();
}

void BM_StoreSaveKeysOfLayout(benchmark::State &state)
{
    static const TLayoutKeys keys;
    QTemporaryDir dir;
    for (auto _ : state) saveKeysOfLayout(dir.filePath("keys.zyn"), keys);
    setCounters(state);
}
BENCHMARK(BM_StoreSaveKeysOfLayout)->Unit(benchmark::kMillisecond);

void BM_FloorWriteBytes(benchmark::State &state)
{
    QFile in(layout().path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile f(dir.filePath("raw.zyn"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    setCounters(state);
}
BENCHMARK(BM_FloorWriteBytes)->Unit(benchmark::kMillisecond);

// A save must survive a crash: the same bytes written to a staged file, put
// on disk and renamed over the old one, the way every save of the program
// writes a file.
void BM_FloorWriteBytesDurably(benchmark::State &state)
{
    QFile in(layout().path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    QTemporaryDir dir;
    for (auto _ : state) writeFileAtomically(dir.filePath("raw.zyn"), bytes);
    setCounters(state);
}
BENCHMARK(BM_FloorWriteBytesDurably)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // As the designer and zephra-cli do before any layout is read.
    zp::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
