/*
 * Sets stored bounds on the elements, the old ones for undo and the new ones for redo, and folds
 * later moves of the same run into one step.
 */
#include "editor/commands/moveelements.h"

#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

namespace zp {

TMoveElements::TMoveElements(TUndoHistory &history, const QString &text, std::vector<TElementBounds> before,
                             std::vector<TElementBounds> after, int run)
    : TDesignCommand(history, text), fBefore(std::move(before)), fAfter(std::move(after)), fRun(run)
{
}

bool TMoveElements::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const TMoveElements *>(other);
    // Run 0 stays apart. Otherwise the places must agree in number and in order.
    if (!next || fRun == 0 || next->fRun != fRun || next->fAfter.size() != fAfter.size())
        return false;
    for (std::size_t i = 0; i < fAfter.size(); ++i)
        if (next->fAfter[i].Index != fAfter[i].Index)
            return false;
    // fBefore stays: moves from x 10 to 12, then 14, undo straight to 10.
    fAfter = next->fAfter;
    return true;
}

std::vector<int> TMoveElements::Apply(const std::vector<TElementBounds> &bounds)
{
    std::vector<int> moved;
    // A place without a child is skipped and not returned.
    for (const TElementBounds &b : bounds)
        if (TBaseDisplay *e = Panel().Child(b.Index)) {
            e->SetBounds(b.Bounds.left(), b.Bounds.top(), b.Bounds.width(), b.Bounds.height());
            moved.push_back(b.Index);
        }
    return moved;
}

std::vector<int> TMoveElements::Undo() { return Apply(fBefore); }

std::vector<int> TMoveElements::Redo() { return Apply(fAfter); }

} // namespace zp
