#pragma once
// The document's history of changes, for undo and redo: the undo stack, the
// Undo and Redo actions, runs of moves that merge into one step, and the
// hooks the window puts around a step. Only the document pushes commands.
// A design that is opened, made new or read again starts a fresh history.
#include <QObject>
#include <QUndoStack>

#include <exception>
#include <functional>
#include <vector>

class QAction;
class QEvent;

namespace zp {

class TBaseDisplay;
class TDesignDocument;
class TMasterPanel;

// Thrown by a step that failed part way: what it did stays done (Places are
// selected as usual) and Cause is shown.
struct EPartialChange {
    std::vector<int> Places;
    std::exception_ptr Cause;
};

class TUndoHistory : public QObject {
    Q_OBJECT
public:
    // Steps kept: a Design Setup step holds the layout text of before.
    static constexpr int StepLimit = 200;

    explicit TUndoHistory(TDesignDocument &document, QObject *parent = nullptr);
    ~TUndoHistory() override;

    QUndoStack &Stack() { return fStack; }
    TMasterPanel &Panel() const;
    // "&Undo" Ctrl+Z and "&Redo" Ctrl+Y / Ctrl+Shift+Z, named after what they undo.
    QAction *UndoAction() const { return fUndoAct; }
    QAction *RedoAction() const { return fRedoAct; }
    void Undo();
    void Redo();
    void UpdateActions();

    // ---- The window's side ----
    // Before a step is done, undone or redone: nothing may point at an element then.
    std::function<void()> BeforeChange;
    // After: the elements the step touched (to select), the window updates.
    std::function<void(const std::vector<TBaseDisplay *> &)> AfterChange;
    // Undo and redo are offered only while this holds (layout state).
    std::function<bool()> Allowed;

    // ---- Runs of moves ----
    int NewRun() { return ++fLastRun; }
    // The run of arrow keys going on (a new one when none is).
    int NudgeRun();
    // The run of arrow keys going on, 0 when none is.
    int CurrentNudgeRun() const { return fNudgeRun; }
    // The next arrow key starts a new step.
    void EndRun() { fNudgeRun = 0; }
    // An event on the design: a click or a key other than an arrow ends a run.
    void NoteSurfaceInput(const QEvent &event);

    // ---- For the document and the commands ----
    // Pushes a command: its redo makes the change (nudge: a step of the arrow
    // keys' run, which does not end it). False when its redo changed nothing
    // (the stack then drops it), whatever the number of steps kept.
    bool Push(QUndoCommand *command, bool nudge = false);
    // A command's redo tells whether it changed nothing.
    void NoteRedone(bool changedNothing) { fRedoChangedNothing = changedNothing; }
    // Runs a step between the window's two hooks; errors are shown.
    void Apply(const std::function<std::vector<int>()> &change);
    // The design read again from its layout text, keeping the history.
    void RestoreDesign(const QByteArray &layout);

signals:
    // The demo settings changed: the simulator is built on them again.
    void demoSettingsChanged();

private:
    TDesignDocument &fDocument;
    QUndoStack fStack;
    QAction *fUndoAct = nullptr;
    QAction *fRedoAct = nullptr;
    bool fRestoring = false;
    bool fRedoChangedNothing = false;
    int fLastRun = 0;
    int fNudgeRun = 0;
};

} // namespace zp
