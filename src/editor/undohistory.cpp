/*
 * Keeps a bounded undo stack in step with the Undo and Redo actions and wraps each applied change
 * in the window's hooks. A command enters through Push, which makes the stack run its redo at
 * once; NoteRedone reports back through a shared flag whether that did anything. Arrow-key moves
 * share a run number until a click, another key, an undo, a redo or an ordinary command ends the
 * run. A change of panel empties the stack, except while RestoreDesign is at work.
 */
#include "editor/undohistory.h"

#include "editor/designdocument.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QIcon>


namespace zp {


TUndoHistory::TUndoHistory(TDesignDocument &document, QObject *parent) : QObject(parent), fDocument(document)
{
    // QUndoStack accepts a limit only while it is empty, so this precedes every push.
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
        // RestoreDesign sets fRestoring so that a panel replaced on its behalf does not clear the
        // stack, which would delete the commands in it.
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
    // An unset hook counts as permission, here and in Undo and Redo.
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
    // The run ends even if nothing can be undone, so the next arrow key cannot join a step from
    // before the undo.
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

bool TUndoHistory::Push(QUndoCommand *command, bool nudge)
{
    if (!nudge)
        EndRun();
    // Reset before push, because push calls the command's redo, which may set it through
    // NoteRedone. The answer is read from this member afterwards since the stack may already have
    // deleted the command.
    fRedoChangedNothing = false;
    fStack.push(command);
    return !fRedoChangedNothing;
}

// ---- Runs ------------------------------------------------------------------------------

int TUndoHistory::NudgeRun()
{
    // 0 stands for no run; NewRun increments first, so real runs start at 1.
    if (fNudgeRun == 0)
        fNudgeRun = NewRun();
    return fNudgeRun;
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

// ---- Undo and redo -------------------------------------------------------------------------

void TUndoHistory::Apply(const std::function<std::vector<int>()> &change)
{
    if (BeforeChange)
        BeforeChange();
    std::vector<int> places;
    std::exception_ptr failure;
    // A failure is held back rather than thrown on, so that AfterChange still runs and matches
    // BeforeChange. A partial change also hands over the places it did reach.
    try {
        places = change();
    } catch (const EPartialChange &partial) {
        places = partial.Places;
        failure = partial.Cause;
    } catch (...) {
        failure = std::current_exception();
    }
    std::vector<TBaseDisplay *> touched;
    // A place without an element is skipped, so the hook gets no null pointers.
    for (int i : places)
        if (TBaseDisplay *e = Panel().Child(i))
            touched.push_back(e);
    if (AfterChange)
        AfterChange(touched);
    if (!failure)
        return;
    // Rethrown only to sort it by type; the message appears after the window has been updated.
    try {
        std::rethrow_exception(failure);
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkError);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()), TMsgKind::mkError);
    }
}

void TUndoHistory::RestoreDesign(const QByteArray &layout)
{
    // The destructor lowers the flag even if reading the layout throws; left raised, it would keep
    // the old history alive across the next change of design.
    struct TFlag {
        bool &flag;
        ~TFlag() { flag = false; }
    } restoring{fRestoring};
    fRestoring = true;
    fDocument.RestoreLayoutBytes(layout);
}

} // namespace zp
