#include "storage/livedatarecords.h"

#include "storage/configstore.h"

namespace zp {

TTrafficData::TTrafficData(TTrafficBroadcast value) : fBroadcastTo(std::move(value)) {}
void TTrafficData::Clear() { for (auto &s : fText) s.clear(); }
QString TTrafficData::GetText(int Index) const { return Index >= 1 && Index <= LineCount ? fText[Index - 1] : QString(); }
void TTrafficData::SetText(int Index, const QString &Value)
{
    if (Index >= 1 && Index <= LineCount) fText[Index - 1] = Value;
}
QString TTrafficData::GetLines(int, int) const { return {}; }
QString TTrafficData::TrafficDataCheck(const QString &value) const { return value; }
void TTrafficData::BroadcastNow(bool value) const
{
    if (fBroadcastTo) fBroadcastTo(value ? this : nullptr);
}
void TTrafficData::LoadFromConfigIni(TLargeIniFile &, const QString &) {}
void TTrafficData::SaveToConfigIni(TLargeIniFile &, const QString &) const {}

TMCRedirectData::TMCRedirectData() { Clear(); }
void TMCRedirectData::Clear()
{
    for (int i = 0; i < RedirectCarCount; ++i) fRedirectData[i] = KRedirect_record::Cleared(i);
    fTimeout = 30;
    fEnabled = false;
}
void TMCRedirectData::Assign(const TMCRedirectData &Source)
{
    fRedirectData = Source.fRedirectData;
    fTimeout = Source.fTimeout;
    fEnabled = Source.fEnabled;
}
int TMCRedirectData::Count() { return 0; }
KRedirect_record TMCRedirectData::GetRule(int i) const
{
    return i >= 0 && i < RedirectCarCount ? fRedirectData[i] : KRedirect_record::Cleared(i);
}
void TMCRedirectData::SetRule(int i, const KRedirect_record &Value)
{
    if (i >= 0 && i < RedirectCarCount) fRedirectData[i] = Value;
}
bool TMCRedirectData::MCTimedOut(int, TPacketArray &) const { return false; }
void TMCRedirectData::LoadFromConfigIni(TLargeIniFile &, const QString &) {}
void TMCRedirectData::SaveToConfigIni(TLargeIniFile &, const QString &) const {}

TDemoFloors::TDemoFloors() = default;
void TDemoFloors::Clear() { for (auto &s : fData) s.clear(); }
void TDemoFloors::ResetToDefaults() { Clear(); }
void TDemoFloors::Assign(const TDemoFloors &Source) { SetTransString(Source.GetTransString()); }
QString TDemoFloors::GetDemoFloorStr(int Index) const { return Index >= 0 && Index < CarCount ? fData[Index] : QString(); }
void TDemoFloors::SetDemoFloorStr(int Index, const QString &Value)
{
    if (Index >= 0 && Index < CarCount) fData[Index] = Value;
}
QString TDemoFloors::GetTransString() const { return fData[0]; }
void TDemoFloors::SetTransString(const QString &Value) { fData[0] = Value; }
QString TDemoFloors::GetMemoString(int) const { return {}; }
void TDemoFloors::SetMemoString(int, const QStringList &) {}

} // namespace zp
