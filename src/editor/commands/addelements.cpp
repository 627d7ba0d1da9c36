#include "editor/commands/addelements.h"

namespace zp {

TAddElements::TAddElements(TUndoHistory &history, const QString &text, std::vector<TElementRecord> records)
    : TDesignCommand(history, text), fRecords(std::move(records))
{
}

std::vector<int> TAddElements::Undo()
{
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        RemoveElementAt(Panel(), it->Index);
    return {};
}

std::vector<int> TAddElements::Redo()
{
    std::vector<int> added;
    for (const TElementRecord &r : fRecords) {
        InsertElement(Panel(), r);
        added.push_back(r.Index);
    }
    return added;
}

} // namespace zp
