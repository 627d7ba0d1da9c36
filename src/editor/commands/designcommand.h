#pragma once
// The base of every undoable change of the design. The document pushes a
// command and its redo() makes the change; undo() takes it back. Commands
// name elements by their place in the drawing order, never by pointer: an
// undone delete makes a new element object. A command whose first redo
// changed nothing marks itself obsolete, and the stack drops it.
#include <QUndoCommand>

#include <vector>

namespace zp {

class TMasterPanel;
class TUndoHistory;

class TDesignCommand : public QUndoCommand {
public:
    TDesignCommand(TUndoHistory &history, const QString &text);

    void undo() final;
    void redo() final;

protected:
    // Each returns the places of the elements to select afterwards.
    virtual std::vector<int> Undo() = 0;
    virtual std::vector<int> Redo() = 0;
    TMasterPanel &Panel() const;
    TUndoHistory &History() const { return fHistory; }

private:
    TUndoHistory &fHistory;
};

} // namespace zp
