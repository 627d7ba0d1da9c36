#pragma once
// Elements that came onto the design: placed with a tool button or pasted.
#include "editor/commands/designcommand.h"
#include "editor/commands/elementrecord.h"

namespace zp {

class TAddElements : public TDesignCommand {
public:
    // records: the new elements as they were made, in drawing order.
    TAddElements(TUndoHistory &history, const QString &text, std::vector<TElementRecord> records);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    std::vector<TElementRecord> fRecords;
};

} // namespace zp
