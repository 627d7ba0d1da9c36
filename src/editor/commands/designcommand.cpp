/*
 * Both directions hand the subclass's Undo() or Redo() to fHistory.Apply() as a callback.
 */
#include "editor/commands/designcommand.h"

#include "editor/undohistory.h"

namespace zp {

TDesignCommand::TDesignCommand(TUndoHistory &history, const QString &text) : fHistory(history) { setText(text); }

void TDesignCommand::undo()
{
    fHistory.Apply([this]() { return Undo(); });
}

void TDesignCommand::redo()
{
    fHistory.Apply([this]() { return Redo(); });
    // Read after Redo(), which may have set the obsolete flag.
    fHistory.NoteRedone(isObsolete());
}

TMasterPanel &TDesignCommand::Panel() const { return fHistory.Panel(); }

} // namespace zp
