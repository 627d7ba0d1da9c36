#pragma once
// The demo settings changed: the simulator's timings, stop floors and priority
// messages. Redo sets the new ones, undo the old ones; the simulator is built
// on them again.
#include "editor/commands/designcommand.h"
#include "surface/demosettings.h"

namespace zp {

class TSetDemoSettings : public TDesignCommand {
public:
    TSetDemoSettings(TUndoHistory &history, TDemoSettings before, TDemoSettings after);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    void Set(const TDemoSettings &settings);
    TDemoSettings fBefore;
    TDemoSettings fAfter;
};

} // namespace zp
