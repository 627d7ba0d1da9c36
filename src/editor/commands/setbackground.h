#pragma once
// The background picture changed. An unreadable picture leaves the design as
// it was, and no step.
#include "editor/commands/designcommand.h"
#include <QString>

namespace zp {

class TSetBackground : public TDesignCommand {
public:
    TSetBackground(TUndoHistory &history, QString before, QString after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    QString fBefore;
    QString fAfter;
};

} // namespace zp
