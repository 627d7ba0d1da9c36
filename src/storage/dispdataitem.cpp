#include "storage/dispdataitem.h"

#include "storage/configstore.h"

namespace zp {

QString DataMaskText(const DataMaskRecord &) { return {}; }
void SetDataMaskText(DataMaskRecord &, const QString &) {}
int DataMaskByte3(const DataMaskRecord &) { return -1; }
void SetDataMaskByte3(DataMaskRecord &, int) {}

void TDispDataItem::Assign(const TDispDataItem &Source)
{
    const auto ems = fEMSNum;
    *this = Source;
    fEMSNum = ems;
}
void TDispDataItem::LoadFromStrings(const QString &, const QString &, const QString &TextStr) { fText = TextStr; }
void TDispDataItem::SaveToConfigIni(TLargeIniFile &, const QString &) const {}
void TDispDataItem::LoadFromConfigIni(TLargeIniFile &, const QString &) {}
QString TDispDataItem::FontString() const { return {}; }
QString TDispDataItem::EffectsString() const { return {}; }
QStringList TDispDataItem::TextLines() const { return {}; }
bool TDispDataItem::Empty() const { return fText.isEmpty() && EmptyGeneric(); }
bool TDispDataItem::EmptyGeneric() const { return EmptyMc() && fextraFlags == 0 && EmptySecondary(); }
bool TDispDataItem::EmptyMc() const { return fFlagsR.Mask == 0 && fFloorR.Mask == 0 && fMessR.Mask == 0; }
bool TDispDataItem::EmptySecondary() const { return fSecondary.Word() == 0; }

TDispDataList::TDispDataList(int Elements) : fCount(Elements < 0 ? 0 : Elements > MaxCount ? MaxCount : Elements) {}
TDispDataList::~TDispDataList() = default;
TDispDataItem *TDispDataList::GetDataItem(int Index) const
{
    return Index >= 0 && Index < fCount ? fData[Index].get() : nullptr;
}
void TDispDataList::SetDataItem(int Index, std::unique_ptr<TDispDataItem> Item)
{
    if (Index >= 0 && Index < fCount) fData[Index] = std::move(Item);
}
std::unique_ptr<TDispDataItem> TDispDataList::TakeDataItem(int Index)
{
    if (Index < 0 || Index >= fCount) return {};
    return std::move(fData[Index]);
}
QString TDispDataList::GetShortStr(int Index) const
{
    auto *i = GetDataItem(Index);
    return i ? i->fText : QString();
}
void TDispDataList::SetShortStr(int Index, const QString &Value)
{
    if (Index < 0 || Index >= fCount) return;
    if (!fData[Index]) fData[Index] = std::make_unique<TDispDataItem>();
    fData[Index]->fText = Value;
}
void TDispDataList::Clear() { for (auto &p : fData) p.reset(); }
void TDispDataList::Assign(const TDispDataList &) {}
void TDispDataList::ClearBlank() {}
void TDispDataList::ClearMatchEMSItem(std::int32_t) {}
TDispDataItem *TDispDataList::FindExtraFlagMatch(std::uint32_t) const { return nullptr; }
bool TDispDataList::MCDataEmpty() const { return true; }
bool TDispDataList::SecondaryDataEmpty() const { return true; }
void TDispDataList::ResizeFonts(int) {}
bool TDispDataList::HasTrafficPlaceholder() const { return false; }
void TDispDataList::SaveToConfigIni(TLargeIniFile &, const QString &) const {}
void TDispDataList::LoadFromConfigIni(TLargeIniFile &, const QString &) {}
QString TDispDataList::CopyToClipBoard(int, int) const { return {}; }
QString TDispDataList::CutToClipBoard(int, int) { return {}; }
void TDispDataList::PasteFromClipBoard(int, bool) {}

} // namespace zp
