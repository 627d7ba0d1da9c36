/*
 * Applies a design setup on Redo and restores the saved layout bytes on Undo.
 */
#include "editor/commands/changedesignsetup.h"

#include "editor/undohistory.h"
#include "surface/designfile.h"

namespace zp {

TChangeDesignSetup::TChangeDesignSetup(TUndoHistory &history, QByteArray before, TDesignSetup setup,
                                       bool scaleElements)
    : TDesignCommand(history, QStringLiteral("Design Setup")), fBefore(std::move(before)), fSetup(std::move(setup)),
      fScale(scaleElements)
{
}

std::vector<int> TChangeDesignSetup::Undo()
{
    History().RestoreDesign(fBefore);
    return {};
}

std::vector<int> TChangeDesignSetup::Redo()
{
    ApplyDesignSetup(Panel(), fSetup, fScale);
    // Only the first run is compared with the earlier bytes; an obsolete command is dropped by
    // Qt's undo stack instead of becoming a step.
    if (fFirst) {
        fFirst = false;
        setObsolete(LayoutBytes(Panel()) == fBefore);
    }
    emit History().demoSettingsChanged();
    return {};
}

} // namespace zp
