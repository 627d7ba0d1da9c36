// Undo in the designer on a 2000-element design: a step of the whole design
// (Design Setup) is undone by reading the design again from its layout text,
// measured against the floor of opening the same layout file in the document.
// Element steps (a move of every element) are undone in place.
#include "editor/designdocument.h"
#include "editor/undohistory.h"
#include "platform/settings.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/designsetup.h"
#include "surface/masterpanel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zp;

namespace {

constexpr int kElements = 2000;

// The kinds a lobby screen holds, laid out in a grid on a 1920 x 1080 design.
const char *const kKinds[] = {"TFloorDisplay", "TArrowDisplay", "TTimeDateDisplay", "TFMTDisplay", "TTempDisplay"};

struct TDesign2000 {
    QTemporaryDir dir;
    std::unique_ptr<TSettings> settings;
    QString path;
    TDesignDocument doc;

    TDesign2000()
    {
        settings = std::make_unique<TSettings>(dir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
        setSettings(settings.get());
        TMasterPanel panel;
        panel.SetBounds(0, 0, 1920, 1080);
        for (int i = 0; i < kElements; ++i)
            panel.PlaceElement(QLatin1String(kKinds[i % 5]), QRect((i % 50) * 38, (i / 50) * 27, 36, 25));
        path = dir.filePath(QStringLiteral("dense.zyn"));
        SaveLayoutFile(panel, path);
        doc.OpenDocument(path, false);
    }
    ~TDesign2000() { setSettings(nullptr); }
};

void BM_UndoDesignSetup2000Elements(benchmark::State &state)
{
    TDesign2000 d;
    TDesignSetup setup = ReadDesignSetup(*d.doc.Panel());
    setup.FloorNames.SetFloorStr(0, QStringLiteral("B, L, 1 - 20"));
    d.doc.ChangeDesignSetup(setup);
    QUndoStack &stack = d.doc.History().Stack();
    if (stack.count() != 1 || d.doc.Panel()->ChildCount() != kElements) {
        state.SkipWithError("the design setup step was not made");
        return;
    }
    for (auto _ : state) {
        stack.undo();
        state.PauseTiming();
        stack.redo();
        state.ResumeTiming();
    }
    state.counters["elements"] = d.doc.Panel()->ChildCount();
}
BENCHMARK(BM_UndoDesignSetup2000Elements)->Unit(benchmark::kMillisecond);

// A move of every element, undone in place.
void BM_UndoMoveAll2000Elements(benchmark::State &state)
{
    TDesign2000 d;
    TMasterPanel &panel = *d.doc.Panel();
    std::vector<TBaseDisplay *> all;
    for (int i = 0; i < panel.ChildCount(); ++i)
        all.push_back(panel.Child(i));
    d.doc.NudgeElements(all, 10, 0);
    QUndoStack &stack = d.doc.History().Stack();
    for (auto _ : state) {
        stack.undo();
        state.PauseTiming();
        stack.redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoMoveAll2000Elements)->Unit(benchmark::kMillisecond);

// Floor: the same layout file opened in the document.
void BM_FloorOpenLayout2000Elements(benchmark::State &state)
{
    TDesign2000 d;
    for (auto _ : state)
        d.doc.OpenDocument(d.path, false);
}
BENCHMARK(BM_FloorOpenLayout2000Elements)->Unit(benchmark::kMillisecond);

} // namespace

#include "qtbenchmain.h"
