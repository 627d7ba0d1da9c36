/*
 * Removes recorded elements on Redo and inserts them again on Undo, relying on records sorted by
 * ascending index.
 */
#include "editor/commands/deleteelements.h"

#include <algorithm>

namespace zp {

TDeleteElements::TDeleteElements(TUndoHistory &history, const QString &text, std::vector<TElementRecord> records)
    : TDesignCommand(history, text), fRecords(std::move(records))
{
    // Put back from the back, each then lands on its old place.
    std::sort(fRecords.begin(), fRecords.end(),
              [](const TElementRecord &a, const TElementRecord &b) { return a.Index < b.Index; });
}

std::vector<int> TDeleteElements::Undo()
{
    std::vector<int> restored;
    for (const TElementRecord &r : fRecords) {
        InsertElement(Panel(), r);
        restored.push_back(r.Index);
    }
    return restored;
}

std::vector<int> TDeleteElements::Redo()
{
    // Runs backwards because each removal moves later elements down: with 2 and 5, removing 2
    // first would leave the other at 4.
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        RemoveElementAt(Panel(), it->Index);
    return {};
}

} // namespace zp
