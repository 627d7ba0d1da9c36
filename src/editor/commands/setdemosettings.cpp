/*
 * Puts one of two stored settings on the panel, the old for undo or the new for redo, and then
 * signals the change through the history.
 */
#include "editor/commands/setdemosettings.h"

#include "editor/undohistory.h"
#include "surface/masterpanel.h"

namespace zp {

TSetDemoSettings::TSetDemoSettings(TUndoHistory &history, TDemoSettings before, TDemoSettings after)
    : TDesignCommand(history, QStringLiteral("Demo Properties")), fBefore(std::move(before)), fAfter(std::move(after))
{
}

void TSetDemoSettings::Set(const TDemoSettings &settings)
{
    // Set before the signal, so that a listener finds the new settings on the panel.
    Panel().SetDemoSettings(settings);
    emit History().demoSettingsChanged(); // the simulator is rebuilt on them
}

std::vector<int> TSetDemoSettings::Undo()
{
    Set(fBefore);
    return {};
}

std::vector<int> TSetDemoSettings::Redo()
{
    Set(fAfter);
    return {};
}

} // namespace zp
