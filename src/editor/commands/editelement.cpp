/*
 * Swaps one element for a new one made from its record, the earlier or the later, and returns its
 * place for the selection.
 */
#include "editor/commands/editelement.h"

namespace zp {

TEditElement::TEditElement(TUndoHistory &history, const QString &text, TElementRecord before, TElementRecord after)
    : TDesignCommand(history, text), fBefore(std::move(before)), fAfter(std::move(after))
{
}

std::vector<int> TEditElement::Undo()
{
    ReplaceElement(Panel(), fBefore);
    return {fBefore.Index};
}

std::vector<int> TEditElement::Redo()
{
    ReplaceElement(Panel(), fAfter);
    return {fAfter.Index};
}

} // namespace zp
