/*
 * Keeps added elements as records so that they can be taken off and put back. The first Redo runs
 * the maker and captures the children beyond the old count; later ones insert from the records.
 */
#include "editor/commands/addelements.h"

#include "editor/undohistory.h"
#include "surface/masterpanel.h"

namespace zp {

TAddElements::TAddElements(TUndoHistory &history, const QString &text, TMaker make)
    : TDesignCommand(history, text), fMake(std::move(make))
{
}

std::vector<int> TAddElements::Undo()
{
    // Highest index first, so that a removal does not shift the places still to come.
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        RemoveElementAt(Panel(), it->Index);
    return {};
}

std::vector<int> TAddElements::Redo()
{
    std::vector<int> added;
    if (fMake) {
        TMasterPanel &panel = Panel();
        const int first = panel.ChildCount();
        auto keep = [&]() {
            // Clearing the maker marks the first run as done, even after a failure, so it cannot
            // add twice.
            fMake = nullptr;
            for (int i = first; i < panel.ChildCount(); ++i) {
                fRecords.push_back(CaptureElement(panel, panel.Child(i)));
                added.push_back(i);
            }
            setObsolete(fRecords.empty());
        };
        try {
            fMake(panel);
        } catch (...) {
            keep();
            throw EPartialChange{added, std::current_exception()};
        }
        keep();
        return added;
    }
    for (const TElementRecord &r : fRecords) {
        InsertElement(Panel(), r);
        added.push_back(r.Index);
    }
    return added;
}

} // namespace zp
