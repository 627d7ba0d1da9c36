#pragma once
// Elements that went from the design: deleted or cut.
#include "editor/commands/designcommand.h"
#include "editor/commands/elementrecord.h"

namespace zp {

class TDeleteElements : public TDesignCommand {
public:
    // records: the elements as they were before they went.
    TDeleteElements(TUndoHistory &history, const QString &text, std::vector<TElementRecord> records);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    std::vector<TElementRecord> fRecords; // by place, back to front
};

} // namespace zp
