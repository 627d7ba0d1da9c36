/*
 * Writes a list of sample texts into the panel's traffic data, the old list for undo or the new
 * one for redo, and broadcasts them.
 */
#include "editor/commands/setsampledata.h"

#include "storage/livedatarecords.h"
#include "surface/masterpanel.h"

namespace zp {

TSetSampleData::TSetSampleData(TUndoHistory &history, QStringList before, QStringList after)
    : TDesignCommand(history, QStringLiteral("Sample Data")), fBefore(std::move(before)), fAfter(std::move(after))
{
}

void TSetSampleData::Set(const QStringList &texts)
{
    TTrafficData &traffic = Panel().TrafficData();
    // texts[0] becomes text 1; texts beyond the list's end keep their value.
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

} // namespace zp
