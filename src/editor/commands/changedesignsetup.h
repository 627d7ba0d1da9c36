#pragma once
// "Design Setup" applied: it can scale every element, so undo reads the
// design of before again from its layout text; redo applies the settings.
// A setup that leaves the saved layout as it was is no step.
#include "editor/commands/designcommand.h"
#include "surface/designsetup.h"

#include <QByteArray>

namespace zp {

class TChangeDesignSetup : public TDesignCommand {
public:
    TChangeDesignSetup(TUndoHistory &history, QByteArray before, TDesignSetup setup, bool scaleElements);

protected:
    std::vector<int> Undo() override;
    std::vector<int> Redo() override;

private:
    QByteArray fBefore;
    TDesignSetup fSetup;
    bool fScale;
    bool fFirst = true;
};

} // namespace zp
