// The designer on a 2000-element design, driven as a user drives it: the real
// main window (offscreen), synthesized mouse events on the design surface and
// a forced repaint after each step, so the paint is counted. The design is the
// dense design of the paint benchmark (gradient background, labels with deep
// and translucent effects) at 2000 elements, saved as a layout file.
// Floors in the same run: reading and writing the layout file's bytes, and a
// bare window painting the finished frame of the same design.
#include "densedesign.h"
#include "editor/designdocument.h"
#include "editor/mainform.h"
#include "editor/undohistory.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/settings.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/designsetup.h"
#include "surface/masterpanel.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

using namespace zp;

namespace {

constexpr int kElements = 2000;
QRect place(int i) { return bench::denseCell(i); }

struct TDesignFile {
    QTemporaryDir dir;
    std::unique_ptr<TSettings> settings;
    QString path;

    TDesignFile()
    {
        settings = std::make_unique<TSettings>(dir.filePath(QStringLiteral("ZephrapiDesigner18.ini")));
        setSettings(settings.get());
        path = bench::writeDenseLayout(dir.path(), kElements, QStringLiteral("dense2000.zyn"));
    }
    ~TDesignFile() { setSettings(nullptr); }
};

// The window with the design open and unlocked, on a clock the drag delay
// follows.
struct TEditor {
    TDesignFile file;
    TManualClock clock;
    TMainForm form;
    int paints = 0;

    TEditor()
    {
        setClock(&clock);
        QObject::connect(form.Surface(), &TDesignSurface::painted, [this] { ++paints; });
        form.show();
        form.Document().OpenDocument(file.path, false);
        form.SetLock(false);
        Frame();
    }
    ~TEditor() { setClock(nullptr); }
    QWidget *Surface() { return form.Surface(); }
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(Surface()->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &e);
    }
    void Press(QPoint p) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    // What the user sees after the step: the surface painted now.
    void Frame()
    {
        Surface()->repaint();
        QCoreApplication::processEvents();
    }
    // A band from the design's empty top-left corner over every element.
    void SelectAll()
    {
        Press(QPoint(1, 1));
        Move(QPoint(960, 540));
        Move(QPoint(1919, 1079));
        clock.advance(300);
        Release(QPoint(1919, 1079));
        Frame();
    }
    // Press on the first element of the selection, ready to drag it.
    QPoint Grab()
    {
        const QPoint at = place(0).center();
        Press(at);
        clock.advance(300);
        return at;
    }
    // The whole selection dragged 10 px right and dropped.
    void DragAllBy10()
    {
        const QPoint at = Grab();
        for (int dx = 1; dx <= 10; ++dx)
            Move(at + QPoint(dx, 0));
        Release(at + QPoint(10, 0));
        Frame();
    }
};

bool selectedAll(benchmark::State &state, TEditor &ed)
{
    if (ed.form.Selection().Frame().ChildCount() != kElements) {
        state.SkipWithError("the band did not select every element");
        return false;
    }
    return true;
}

void BM_EditorOpen2000ToFirstFrame(benchmark::State &state)
{
    TEditor ed;
    for (auto _ : state) {
        ed.form.Document().OpenDocument(ed.file.path, false);
        ed.Frame();
    }
    state.counters["elements"] = ed.form.DisplayPanel()->ChildCount();
}
BENCHMARK(BM_EditorOpen2000ToFirstFrame)->Unit(benchmark::kMillisecond);

// One mouse move of a drag of every element, to its repaint.
void BM_EditorDragAll2000PerMove(benchmark::State &state)
{
    TEditor ed;
    ed.SelectAll();
    if (!selectedAll(state, ed))
        return;
    const QPoint at = ed.Grab();
    int dx = 0;
    for (auto _ : state) {
        dx = dx % 10 + 1;
        ed.Move(at + QPoint(dx, 0));
        ed.Frame();
    }
    ed.Release(at);
}
BENCHMARK(BM_EditorDragAll2000PerMove)->Unit(benchmark::kMillisecond);

// Undo (or redo) of that drag, to the repaint.
// Times the undo (or redo) of the one step on the stack, to the repaint;
// the step is put back (or taken back) untimed each round.
void timeUndoOrRedo(benchmark::State &state, TEditor &ed, QUndoStack &stack, bool undo)
{
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            stack.undo();
            ed.Frame();
            state.ResumeTiming();
        }
        undo ? stack.undo() : stack.redo();
        ed.Frame();
        if (undo) {
            state.PauseTiming();
            stack.redo();
            ed.Frame();
            state.ResumeTiming();
        }
    }
}

void undoRedoOfDrag(benchmark::State &state, bool undo)
{
    TEditor ed;
    ed.SelectAll();
    if (!selectedAll(state, ed))
        return;
    ed.DragAllBy10();
    QUndoStack &stack = ed.form.History().Stack();
    if (stack.count() != 1 || ed.form.DisplayPanel()->Child(0)->GetLeft() != place(0).x() + 10) {
        state.SkipWithError("the drag made no step");
        return;
    }
    timeUndoOrRedo(state, ed, stack, undo);
}
void BM_EditorUndoDragAll2000(benchmark::State &state) { undoRedoOfDrag(state, true); }
void BM_EditorRedoDragAll2000(benchmark::State &state) { undoRedoOfDrag(state, false); }
BENCHMARK(BM_EditorUndoDragAll2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRedoDragAll2000)->Unit(benchmark::kMillisecond);

// Undo (or redo) of a step of the whole design (Design Setup), to the repaint.
void undoRedoOfDesignSetup(benchmark::State &state, bool undo)
{
    TEditor ed;
    TDesignSetup setup = ReadDesignSetup(*ed.form.DisplayPanel());
    setup.FloorNames.SetFloorStr(0, QStringLiteral("B, L, 1 - 20"));
    ed.form.Document().ChangeDesignSetup(setup);
    ed.Frame();
    QUndoStack &stack = ed.form.History().Stack();
    if (stack.count() != 1) {
        state.SkipWithError("the design setup step was not made");
        return;
    }
    timeUndoOrRedo(state, ed, stack, undo);
    state.counters["elements"] = ed.form.DisplayPanel()->ChildCount();
}
void BM_EditorUndoDesignSetup2000(benchmark::State &state) { undoRedoOfDesignSetup(state, true); }
void BM_EditorRedoDesignSetup2000(benchmark::State &state) { undoRedoOfDesignSetup(state, false); }
BENCHMARK(BM_EditorUndoDesignSetup2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRedoDesignSetup2000)->Unit(benchmark::kMillisecond);

// File / Save of the open design after a change.
void BM_EditorSave2000(benchmark::State &state)
{
    TEditor ed;
    for (auto _ : state) {
        state.PauseTiming();
        ed.form.Document().NudgeElements({ed.form.DisplayPanel()->Child(0)}, 1, 0);
        state.ResumeTiming();
        if (!ed.form.FileSave()) {
            state.SkipWithError("the design was not saved");
            break;
        }
    }
}
BENCHMARK(BM_EditorSave2000)->Unit(benchmark::kMillisecond);

// Floor of opening: the layout file's bytes read.
void BM_FloorReadLayout2000(benchmark::State &state)
{
    TDesignFile file;
    for (auto _ : state) {
        QFile f(file.path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll().constData());
    }
}
BENCHMARK(BM_FloorReadLayout2000)->Unit(benchmark::kMillisecond);

// Floor of saving: the same bytes written beside the file and renamed over
// it, as every save is.
void BM_FloorWriteLayout2000(benchmark::State &state)
{
    TDesignFile file;
    QFile in(file.path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state) {
        QSaveFile f(file.path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.commit();
    }
}
BENCHMARK(BM_FloorWriteLayout2000)->Unit(benchmark::kMillisecond);

// Floor of a step's frame: a bare window of the design's size painting the
// finished frame of the same design.
class TFrameWindow : public QWidget {
public:
    explicit TFrameWindow(QImage frame) : fFrame(std::move(frame))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(fFrame.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, fFrame);
    }

private:
    QImage fFrame;
};

void BM_FloorBareWindowFrame2000(benchmark::State &state)
{
    TDesignFile file;
    TMasterPanel panel;
    {
        TLargeIniFile ini(file.path);
        panel.SetPictureFolder(file.dir.path());
        panel.LoadConfigData(ini);
        panel.SetDisplayState(dsLayout);
    }
    TFrameWindow window(panel.RenderImage());
    window.show();
    for (auto _ : state) {
        window.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FloorBareWindowFrame2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    zp::KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
