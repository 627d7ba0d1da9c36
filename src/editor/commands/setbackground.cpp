#include "editor/commands/setbackground.h"

#include "surface/masterpanel.h"

namespace zp {

TSetBackground::TSetBackground(TUndoHistory &history, QString before, QString after)
    : TDesignCommand(history, QStringLiteral("Background")), fBefore(std::move(before)), fAfter(std::move(after))
{
}

std::vector<int> TSetBackground::Undo()
{
    Panel().SetBackgroundFileName(fBefore, true);
    return {};
}

std::vector<int> TSetBackground::Redo()
{
    try {
        Panel().SetBackgroundFileName(fAfter, true);
    } catch (...) {
        // An unreadable picture leaves the design as it was, and no step.
        Panel().SetBackgroundFileName(fBefore, true);
        setObsolete(true);
        throw;
    }
    return {};
}

} // namespace zp
