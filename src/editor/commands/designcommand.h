#pragma once
// The base of every undoable change of the design. A command is pushed after
// its change was made, so its first redo does nothing; later ones make the
// change again. Commands name elements by their place in the drawing order,
// never by pointer: an undone delete makes a new element object.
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
    bool fDone = true; // the change was made before the push
};

} // namespace zp
