#pragma once
// The history of changes to the design, for undo and redo: the undo stack,
// the window's Undo and Redo actions, and the helpers with which the window
// records each change it makes (the change is made first, then recorded).
// A design that is opened, made new or read again starts a fresh history.
#include "editor/commands/elementrecord.h"
#include "editor/commands/moveelements.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <vector>

class QAction;

namespace zp {

class TBaseDisplay;
class TDesignDocument;
class TMasterPanel;
class TStretchHandle;

class TUndoHistory : public QObject {
    Q_OBJECT
public:
    // Steps kept: a step of the whole design holds its layout text twice.
    static constexpr int StepLimit = 200;

    TUndoHistory(TDesignDocument &document, QObject *parent = nullptr);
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
    // Before a step is undone or redone: nothing may point at an element then.
    std::function<void()> BeforeChange;
    // After: the elements the step touched (to select), the window updates.
    std::function<void(const std::vector<TBaseDisplay *> &)> AfterChange;
    // Undo and redo are offered only while this holds (layout state).
    std::function<bool()> Allowed;

    // ---- Recording ----
    // Runs change and records what it did to the saved layout: only element's
    // section changed, or the design as a whole. Nothing when nothing changed.
    void RecordChange(const QString &text, const std::function<void()> &change, TBaseDisplay *element = nullptr);
    std::vector<TElementBounds> Bounds(const std::vector<TBaseDisplay *> &elements) const;
    // The elements of before have moved since; moves of one non-zero run merge.
    // True when something moved.
    bool RecordMove(const QString &text, const std::vector<TElementBounds> &before, int run = 0);
    int NewRun() { return ++fLastRun; }
    // The next arrow key starts a new step.
    void EndRun() { fNudgeRun = 0; }
    // An event on the design: a click or a key other than an arrow ends a run.
    void NoteSurfaceInput(const QEvent &event);
    // A drag of the frame: its elements as it starts, recorded as one step as it ends.
    void BeginDrag(const std::vector<TBaseDisplay *> &elements);
    // True when the elements moved.
    bool EndDrag(const QString &text);
    // The elements at places [first, end) are new.
    void RecordAdded(const QString &text, int first, int end);
    void RecordDeleted(const QString &text, std::vector<TElementRecord> records);
    std::vector<TBaseDisplay *> Order() const;
    void RecordReorder(const QString &text, const std::vector<TBaseDisplay *> &before);
    std::vector<bool> HiddenFlags() const;
    void RecordHidden(const QString &text, const std::vector<bool> &before);
    // An arrow key on the selection: 1 pixel, 10 with Shift, one step per
    // run of keys. status gets the selection's place and size. False when the
    // key is not for the selection.
    bool Nudge(TStretchHandle &frame, int key, Qt::KeyboardModifiers modifiers, QString &status);
    // "Left 20  Top 30  Width 100  Height 40" of the elements together.
    static QString BoundsText(const std::vector<TBaseDisplay *> &elements);

    // ---- For the commands ----
    // Runs an undo or redo between the window's two hooks; errors are shown.
    void Apply(const std::function<std::vector<int>()> &change);
    // The design read again from its layout text, keeping the history.
    void RestoreDesign(const QByteArray &layout);

private:
    void Push(QUndoCommand *command, bool nudge = false);

    TDesignDocument &fDocument;
    QUndoStack fStack;
    QAction *fUndoAct = nullptr;
    QAction *fRedoAct = nullptr;
    bool fRestoring = false;
    int fLastRun = 0;
    int fNudgeRun = 0;
    std::vector<TElementBounds> fDragStart;
    int fDragRun = 0;
};

} // namespace zp
