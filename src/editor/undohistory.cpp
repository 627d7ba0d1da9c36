#include "editor/undohistory.h"

#include "editor/commands/addelements.h"
#include "editor/commands/deleteelements.h"
#include "editor/commands/editdesign.h"
#include "editor/commands/editelement.h"
#include "editor/commands/reorderelements.h"
#include "editor/commands/setelementshidden.h"
#include "editor/designdocument.h"
#include "editor/stretchhandle.h"
#include "media/displaystate.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QIcon>
#include <QMap>

#include <algorithm>

namespace zp {

namespace {

// The sections of a layout text by header line.
QMap<QByteArray, QByteArray> Sections(const QByteArray &layout)
{
    QMap<QByteArray, QByteArray> sections;
    QByteArray header;
    for (const QByteArray &line : layout.split('\n')) {
        if (line.startsWith('['))
            header = line.trimmed();
        sections[header] += line + '\n';
    }
    return sections;
}

// Only the element's section differs (the [Master] section follows the
// elements in places, so an element change can reach it).
bool OnlySectionDiffers(const QByteArray &before, const QByteArray &after, int index)
{
    const QMap<QByteArray, QByteArray> a = Sections(before), b = Sections(after);
    if (a.keys() != b.keys())
        return false;
    const QByteArray own = '[' + QByteArray::number(index) + ']';
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it.key() != own && it.value() != b.value(it.key()))
            return false;
    return true;
}

} // namespace

TUndoHistory::TUndoHistory(TDesignDocument &document, QObject *parent) : QObject(parent), fDocument(document)
{
    fStack.setUndoLimit(StepLimit);
    fUndoAct = new QAction(QStringLiteral("&Undo"), this);
    fUndoAct->setObjectName(QStringLiteral("UndoItem"));
    fUndoAct->setIcon(QIcon(QStringLiteral(":/editor/icons/undo.png")));
    fUndoAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    fRedoAct = new QAction(QStringLiteral("&Redo"), this);
    fRedoAct->setObjectName(QStringLiteral("RedoItem"));
    fRedoAct->setIcon(QIcon(QStringLiteral(":/editor/icons/redo.png")));
    fRedoAct->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(fUndoAct, &QAction::triggered, this, [this]() { Undo(); });
    connect(fRedoAct, &QAction::triggered, this, [this]() { Redo(); });
    connect(&fStack, &QUndoStack::indexChanged, this, [this]() { UpdateActions(); });
    connect(&fStack, &QUndoStack::cleanChanged, this, [this]() { UpdateActions(); });
    // Commands name elements by place in this panel: another design, or the
    // same one read again, starts afresh.
    connect(&fDocument, &TDesignDocument::panelAboutToChange, this, [this]() {
        if (!fRestoring) {
            fStack.clear();
            EndRun();
        }
    });
    UpdateActions();
}

TUndoHistory::~TUndoHistory() = default;

TMasterPanel &TUndoHistory::Panel() const { return *fDocument.Panel(); }

void TUndoHistory::UpdateActions()
{
    const bool allowed = !Allowed || Allowed();
    auto name = [](const QString &verb, const QString &what) {
        return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
    };
    fUndoAct->setText(name(QStringLiteral("&Undo"), fStack.undoText()));
    fRedoAct->setText(name(QStringLiteral("&Redo"), fStack.redoText()));
    fUndoAct->setToolTip(name(QStringLiteral("Undo"), fStack.undoText()));
    fRedoAct->setToolTip(name(QStringLiteral("Redo"), fStack.redoText()));
    fUndoAct->setEnabled(allowed && fStack.canUndo());
    fRedoAct->setEnabled(allowed && fStack.canRedo());
}

void TUndoHistory::Undo()
{
    EndRun();
    if ((!Allowed || Allowed()) && fStack.canUndo())
        fStack.undo();
}

void TUndoHistory::Redo()
{
    EndRun();
    if ((!Allowed || Allowed()) && fStack.canRedo())
        fStack.redo();
}

void TUndoHistory::Push(QUndoCommand *command, bool nudge)
{
    if (!nudge)
        EndRun();
    fStack.push(command);
}

// ---- Recording ---------------------------------------------------------------------------

void TUndoHistory::RecordChange(const QString &text, const std::function<void()> &change, TBaseDisplay *element)
{
    TMasterPanel *panel = &Panel();
    const QByteArray before = LayoutBytes(*panel);
    const int index = element ? panel->IndexOf(element) : -1;
    const TElementRecord elementBefore = index >= 0 ? CaptureElement(*panel, element) : TElementRecord();
    auto record = [&]() {
        if (&Panel() != panel)
            return; // a design replaced meanwhile has a history of its own
        const QByteArray after = LayoutBytes(*panel);
        if (after == before)
            return;
        if (index >= 0 && panel->Child(index) == element && OnlySectionDiffers(before, after, index))
            Push(new TEditElement(*this, text, elementBefore, CaptureElement(*panel, element)));
        else
            Push(new TEditDesign(*this, text, before, after));
    };
    try {
        change();
    } catch (...) {
        record(); // what was done before the error stays done, and undoable
        throw;
    }
    record();
}

std::vector<TElementBounds> TUndoHistory::Bounds(const std::vector<TBaseDisplay *> &elements) const
{
    std::vector<TElementBounds> bounds;
    for (TBaseDisplay *e : elements) {
        const int i = Panel().IndexOf(e);
        if (i >= 0)
            bounds.push_back(TElementBounds{i, QRect(e->GetLeft(), e->GetTop(), e->GetWidth(), e->GetHeight())});
    }
    return bounds;
}

bool TUndoHistory::RecordMove(const QString &text, const std::vector<TElementBounds> &before, int run)
{
    std::vector<TElementBounds> after;
    bool moved = false;
    for (const TElementBounds &b : before) {
        const TBaseDisplay *e = Panel().Child(b.Index);
        const QRect now = e ? QRect(e->GetLeft(), e->GetTop(), e->GetWidth(), e->GetHeight()) : b.Bounds;
        after.push_back(TElementBounds{b.Index, now});
        moved = moved || now != b.Bounds;
    }
    if (moved)
        Push(new TMoveElements(*this, text, before, after, run), run != 0 && run == fNudgeRun);
    return moved;
}

void TUndoHistory::BeginDrag(const std::vector<TBaseDisplay *> &elements)
{
    fDragStart = Bounds(elements);
    fDragRun = NewRun();
}

bool TUndoHistory::EndDrag(const QString &text)
{
    const bool moved = RecordMove(text, fDragStart, fDragRun);
    fDragStart.clear();
    return moved;
}

void TUndoHistory::RecordAdded(const QString &text, int first, int end)
{
    std::vector<TElementRecord> records;
    for (int i = first; i < end; ++i)
        if (TBaseDisplay *e = Panel().Child(i))
            records.push_back(CaptureElement(Panel(), e));
    if (!records.empty())
        Push(new TAddElements(*this, text, std::move(records)));
}

void TUndoHistory::RecordDeleted(const QString &text, std::vector<TElementRecord> records)
{
    if (!records.empty())
        Push(new TDeleteElements(*this, text, std::move(records)));
}

std::vector<TBaseDisplay *> TUndoHistory::Order() const
{
    std::vector<TBaseDisplay *> order;
    for (int i = 0; i < Panel().ChildCount(); ++i)
        order.push_back(Panel().Child(i));
    return order;
}

void TUndoHistory::RecordReorder(const QString &text, const std::vector<TBaseDisplay *> &before)
{
    const std::vector<TBaseDisplay *> after = Order();
    if (after == before)
        return;
    std::vector<int> order;
    for (TBaseDisplay *e : after) {
        const auto it = std::find(before.begin(), before.end(), e);
        if (it == before.end())
            return; // not a reordering
        order.push_back(int(it - before.begin()));
    }
    Push(new TReorderElements(*this, text, std::move(order)));
}

std::vector<bool> TUndoHistory::HiddenFlags() const
{
    std::vector<bool> hidden;
    for (int i = 0; i < Panel().ChildCount(); ++i)
        hidden.push_back((Panel().Child(i)->DisplayState() & dsHidden) != 0);
    return hidden;
}

void TUndoHistory::RecordHidden(const QString &text, const std::vector<bool> &before)
{
    const std::vector<bool> after = HiddenFlags();
    if (after.size() != before.size())
        return;
    std::vector<TElementHidden> changes;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changes.push_back(TElementHidden{int(i), before[i], after[i]});
    if (!changes.empty())
        Push(new TSetElementsHidden(*this, text, std::move(changes)));
}

void TUndoHistory::NoteSurfaceInput(const QEvent &event)
{
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        EndRun();
    } else if (event.type() == QEvent::KeyPress) {
        switch (static_cast<const QKeyEvent &>(event).key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta: break; // Shift may go down in the middle of a run
        default: EndRun();
        }
    }
}

QString TUndoHistory::BoundsText(const std::vector<TBaseDisplay *> &elements)
{
    QRect r;
    for (const TBaseDisplay *e : elements)
        r = r.united(QRect(e->GetLeft(), e->GetTop(), e->GetWidth(), e->GetHeight()));
    return QStringLiteral("Left %1  Top %2  Width %3  Height %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

bool TUndoHistory::Nudge(TStretchHandle &frame, int key, Qt::KeyboardModifiers modifiers, QString &status)
{
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return false;
    }
    if (!frame.Attached())
        return false;
    if (frame.Locked())
        return true; // a locked frame swallows the key, as before
    const std::vector<TElementBounds> before = Bounds(frame.Children());
    frame.SetBounds(frame.Left() + dx, frame.Top() + dy, frame.Width(), frame.Height());
    if (fNudgeRun == 0)
        fNudgeRun = NewRun();
    RecordMove(QStringLiteral("Move"), before, fNudgeRun);
    status = BoundsText(frame.Children());
    return true;
}

// ---- Undo and redo -------------------------------------------------------------------------

void TUndoHistory::Apply(const std::function<std::vector<int>()> &change)
{
    if (BeforeChange)
        BeforeChange();
    std::vector<int> places;
    try {
        places = change();
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkError);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()), TMsgKind::mkError);
    }
    std::vector<TBaseDisplay *> touched;
    for (int i : places)
        if (TBaseDisplay *e = Panel().Child(i))
            touched.push_back(e);
    if (AfterChange)
        AfterChange(touched);
}

void TUndoHistory::RestoreDesign(const QByteArray &layout)
{
    struct TFlag {
        bool &flag;
        ~TFlag() { flag = false; }
    } restoring{fRestoring};
    fRestoring = true;
    fDocument.RestoreLayoutBytes(layout);
}

} // namespace zp
