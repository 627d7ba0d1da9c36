/*
 * Reaches a drawing order by bringing elements to the front one after another, redo in the
 * sequence of fOrder and undo in its inverse.
 */
#include "editor/commands/reorderelements.h"

#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

namespace zp {

namespace {

// Brings each element to the front in turn: the first ends up at the back.
void PutInOrder(TMasterPanel &panel, const std::vector<TBaseDisplay *> &order)
{
    for (TBaseDisplay *e : order)
        if (e)
            panel.BringToFront(e);
}

} // namespace

TReorderElements::TReorderElements(TUndoHistory &history, const QString &text, std::vector<int> order)
    : TDesignCommand(history, text), fOrder(std::move(order))
{
}

std::vector<int> TReorderElements::Undo()
{
    // fOrder {2, 0, 1} gives old[2] = child 0, old[0] = child 1, old[1] = child 2.
    std::vector<TBaseDisplay *> old(fOrder.size(), nullptr);
    for (std::size_t i = 0; i < fOrder.size(); ++i)
        if (fOrder[i] >= 0 && std::size_t(fOrder[i]) < old.size())
            old[std::size_t(fOrder[i])] = Panel().Child(int(i));
    PutInOrder(Panel(), old);
    return {};
}

std::vector<int> TReorderElements::Redo()
{
    // Every pointer is looked up before the first move, since moving shifts the places.
    std::vector<TBaseDisplay *> now;
    for (int from : fOrder)
        now.push_back(Panel().Child(from));
    PutInOrder(Panel(), now);
    return {};
}

} // namespace zp
