#pragma once
// Elements hidden or shown: "&Hide", the Elements menu, "&Show All".
#include "editor/commands/designcommand.h"

namespace zp {

struct TElementHidden {
    int Index = -1;
    bool Before = false;
    bool After = false;
};

class TSetElementsHidden : public TDesignCommand {
public:
    TSetElementsHidden(TUndoHistory &history, const QString &text, std::vector<TElementHidden> changes);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    void Apply(bool after);

    std::vector<TElementHidden> fChanges;
};

} // namespace zp
