/*
 * Either direction gives RestoreDesign() a whole stored layout text, fBefore or fAfter.
 */
#include "editor/commands/editdesign.h"

#include "editor/undohistory.h"

namespace zp {

TEditDesign::TEditDesign(TUndoHistory &history, const QString &text, QByteArray before, QByteArray after)
    : TDesignCommand(history, text), fBefore(std::move(before)), fAfter(std::move(after))
{
}

std::vector<int> TEditDesign::Undo()
{
    History().RestoreDesign(fBefore);
    // No places: nothing is selected afterwards.
    return {};
}

std::vector<int> TEditDesign::Redo()
{
    History().RestoreDesign(fAfter);
    return {};
}

} // namespace zp
