#pragma once
// The sample texts "{1}".."{9}" changed, broadcast at once to the elements.
#include "editor/commands/designcommand.h"
#include <QStringList>

namespace zp {

class TSetSampleData : public TDesignCommand {
public:
    TSetSampleData(TUndoHistory &history, QStringList before, QStringList after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    void Set(const QStringList &texts);
    QStringList fBefore;
    QStringList fAfter;
};

} // namespace zp
