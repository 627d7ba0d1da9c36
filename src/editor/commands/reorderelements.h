#pragma once
// The drawing order changed: bring to front, send to back, change order.
#include "editor/commands/designcommand.h"

namespace zp {

class TReorderElements : public TDesignCommand {
public:
    // order[i]: the old place of the element that is now at place i.
    TReorderElements(TUndoHistory &history, const QString &text, std::vector<int> order);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    std::vector<int> fOrder;
};

} // namespace zp
