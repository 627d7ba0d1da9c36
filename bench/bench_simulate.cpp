// The simulator on a 24-car design made of the example's elements repeated
// for every car: one 100 ms timer call (the panel's timer pass, the cars'
// steps and the broadcasts), the full send after a key, and a view-state
// frame of that design. Floors in the same run: delivering the same car
// packets straight through the panel, and one stretched background blit.
#include "demo/demodataprocess.h"
#include "media/picturereference.h"
#include "platform/clock.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zp;

namespace {

// The build passes this file by its absolute path; the example sits beside bench/.
const QString kExampleDir = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../examples/lobby");

// The example's [Master] made multi-car, and each element section once per
// car slot (0-7, 9-16, 18-25) with that car number.
QByteArray multiCarLayout()
{
    QFile f(kExampleDir + QStringLiteral("/lobby.zyn"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    QStringList master;
    QList<QStringList> elements;
    QStringList *current = &master;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line != QLatin1String("[Master]")) {
            elements.append(QStringList());
            current = &elements.last();
            continue;
        }
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1String("MultiCar="))) current->append(QStringLiteral("MultiCar=TRUE"));
        else if (line.startsWith(QLatin1String("LiveDataType="))) current->append(QStringLiteral("LiveDataType=64"));
        else if (line.startsWith(QLatin1String("ValidFloors="))) current->append(QStringLiteral("ValidFloors="));
        else current->append(line);
    }
    QStringList out = master;
    out.append(QString());
    int section = 0;
    for (int slot = 0; slot < 26; ++slot) {
        if (slot == 8 || slot == 17) continue;
        for (const QStringList &element : elements) {
            out.append(QStringLiteral("[%1]").arg(section++));
            for (QString line : element) {
                if (line.startsWith(QLatin1String("Location="))) {
                    QStringList fields = line.mid(9).split(QLatin1Char(','));
                    if (fields.size() > 4) fields[4] = QString::number(slot);
                    line = QStringLiteral("Location=") + fields.join(QLatin1Char(','));
                }
                out.append(line);
            }
            out.append(QString());
        }
    }
    return out.join(QStringLiteral("\r\n")).toLatin1();
}

struct TMultiCarDesign {
    QTemporaryDir dir;
    TManualClock clock{QDateTime(QDate(2026, 1, 1), QTime(12, 0))};
    std::unique_ptr<TMasterPanel> panel;
    TDemoDataProcess process;
    std::uint64_t sent = 0;

    TMultiCarDesign()
    {
        setClock(&clock);
        const QString path = dir.filePath(QStringLiteral("multicar.zyn"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(multiCarLayout());
        f.close();
        TLargeIniFile ini(path);
        panel = std::make_unique<TMasterPanel>();
        panel->SetPictureFolder(kExampleDir);
        panel->LoadConfigData(ini);
        panel->SetDisplayState(dsLayout | dsInclude);
        panel->SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
        process.SetSentHook([this](const TLiveDataMessage &) { ++sent; });
        process.SetDisplayPanel(panel.get());
    }
    ~TMultiCarDesign() { setClock(nullptr); }
};

void BM_SimulatorTick24Cars(benchmark::State &state)
{
    TMultiCarDesign d;
    if (!d.process.MultiCarDesign() || d.panel->ChildCount() < 48) {
        state.SkipWithError("the example design did not load as a 24-car design");
        return;
    }
    for (auto _ : state) {
        d.process.OnTimer();
        d.clock.advance(100);
    }
    state.counters["elements"] = d.panel->ChildCount();
    state.counters["messages_per_tick"] = benchmark::Counter(double(d.sent) / double(state.iterations()));
}
BENCHMARK(BM_SimulatorTick24Cars)->Unit(benchmark::kMicrosecond);

// The heaviest call: a key's full send (24 car packets, time, temperature).
void BM_FullSend24Cars(benchmark::State &state)
{
    TMultiCarDesign d;
    for (auto _ : state) d.process.SendCurrentPosition();
    state.counters["messages_per_call"] = benchmark::Counter(double(d.sent) / double(state.iterations()));
}
BENCHMARK(BM_FullSend24Cars)->Unit(benchmark::kMicrosecond);

// Floor of the full send: the same 26 messages built by hand and broadcast.
void BM_FloorBroadcast26Messages(benchmark::State &state)
{
    TMultiCarDesign d;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int slot = 0; slot < 26; ++slot) {
            if (slot == 8 || slot == 17) continue;
            d.panel->Broadcast(MakeCarPacket(slot, 3 + (n + slot) % 20, 0, pfTravelUp, 0, QByteArray(" 12")));
        }
        d.panel->Broadcast(MakeTimeDate(d.clock.now(), 0));
        d.panel->Broadcast(MakeTemperature(70, 1));
    }
}
BENCHMARK(BM_FloorBroadcast26Messages)->Unit(benchmark::kMicrosecond);

void BM_ViewFrame24Cars(benchmark::State &state)
{
    TMultiCarDesign d;
    for (int i = 0; i < 30; ++i) { // a few seconds of traffic first
        d.process.OnTimer();
        d.clock.advance(100);
    }
    QImage frame(d.panel->Width(), d.panel->Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        d.panel->Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ViewFrame24Cars)->Unit(benchmark::kMicrosecond);

// A frame while the simulator runs: one timer call and one frame.
void BM_TickAndFrame24Cars(benchmark::State &state)
{
    TMultiCarDesign d;
    QImage frame(d.panel->Width(), d.panel->Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        d.process.OnTimer();
        d.clock.advance(100);
        QPainter p(&frame);
        d.panel->Paint(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TickAndFrame24Cars)->Unit(benchmark::kMicrosecond);

// Floor of a frame: the background stretched over the design once.
void BM_FloorBackgroundBlit(benchmark::State &state)
{
    TMultiCarDesign d;
    const QImage background(kExampleDir + QStringLiteral("/background.jpg"));
    QImage frame(d.panel->Width(), d.panel->Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(frame.rect(), background);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FloorBackgroundBlit)->Unit(benchmark::kMicrosecond);

} // namespace

#include "qtbenchmain.h"
