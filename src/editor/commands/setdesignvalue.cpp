/*
 * Changes one value of the whole design in place: demo settings, sample texts or the background
 * picture. Each command keeps the old and the new value, and its Undo() and Redo() differ only in
 * which one they set, except that the background's redo also handles a failure. None of them
 * returns places to select.
 */
#include "editor/commands/setdesignvalue.h"

#include "editor/undohistory.h"
#include "storage/livedatarecords.h"
#include "surface/masterpanel.h"

namespace zp {

TSetDemoSettings::TSetDemoSettings(TUndoHistory &history, TDemoSettings before, TDemoSettings after)
    : TDesignCommand(history, QStringLiteral("Demo Properties")), fBefore(std::move(before)), fAfter(std::move(after))
{
}

void TSetDemoSettings::Set(const TDemoSettings &settings)
{
    Panel().SetDemoSettings(settings);
    // Sent after the panel has the settings, so that a listener finds them there.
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

TSetSampleData::TSetSampleData(TUndoHistory &history, QStringList before, QStringList after)
    : TDesignCommand(history, QStringLiteral("Sample Data")), fBefore(std::move(before)), fAfter(std::move(after))
{
}

void TSetSampleData::Set(const QStringList &texts)
{
    TTrafficData &traffic = Panel().TrafficData();
    // List positions start at 0 and text numbers at 1: texts[0] becomes text 1. A shorter list
    // leaves the later texts untouched.
    for (int i = 0; i < texts.size(); ++i)
        traffic.SetText(i + 1, texts[i]);
    traffic.BroadcastNow(true);
}

std::vector<int> TSetSampleData::Undo()
{
    Set(fBefore);
    return {};
}

std::vector<int> TSetSampleData::Redo()
{
    Set(fAfter);
    return {};
}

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
        // The error goes on to the caller once the old picture is back.
        throw;
    }
    return {};
}

} // namespace zp
