#pragma once
// One element changed as a whole: an editor closed with OK, the properties
// dialog. The element is made again from its layout section.
#include "editor/commands/designcommand.h"
#include "editor/commands/elementrecord.h"

namespace zp {

class TEditElement : public TDesignCommand {
public:
    TEditElement(TUndoHistory &history, const QString &text, TElementRecord before, TElementRecord after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    TElementRecord fBefore;
    TElementRecord fAfter;
};

} // namespace zp
