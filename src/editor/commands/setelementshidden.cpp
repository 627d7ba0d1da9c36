/*
 * Sets or clears the hidden state of listed elements, each with its own earlier and later value.
 * An element with Before and After both true thus stays hidden through undo and redo.
 */
#include "editor/commands/setelementshidden.h"

#include "media/displaystate.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

namespace zp {

TSetElementsHidden::TSetElementsHidden(TUndoHistory &history, const QString &text, std::vector<TElementHidden> changes)
    : TDesignCommand(history, text), fChanges(std::move(changes))
{
}

void TSetElementsHidden::Apply(bool after)
{
    // A place without a child is skipped.
    for (const TElementHidden &c : fChanges)
        if (TBaseDisplay *e = Panel().Child(c.Index))
            e->SetDisplayState((after ? c.After : c.Before) ? IncludeStates(dsHidden) : ExcludeStates(dsHidden));
}

std::vector<int> TSetElementsHidden::Undo()
{
    Apply(false);
    return {};
}

std::vector<int> TSetElementsHidden::Redo()
{
    Apply(true);
    return {};
}

} // namespace zp
