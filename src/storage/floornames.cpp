#include "storage/floornames.h"

#include "storage/configstore.h"

namespace zp {

TAsciiToScan::TAsciiToScan() { SetTransString(QStringLiteral("1,2")); }
void TAsciiToScan::SetTransString(const QString &Value) { fTransString = Value; }
QString TAsciiToScan::ConvertString() const { return {}; }
int TAsciiToScan::Convert(const QString &, int lastscan, int) const { return lastscan; }
QString TAsciiToScan::ScanToAscii(int) const { return {}; }
QString TAsciiToScan::FloorList() const { return {}; }
void TAsciiToScan::Assign(const TAsciiToScan &Source)
{
    fZeroStart = Source.fZeroStart;
    SetTransString(Source.fTransString);
}
QString TAsciiToScan::FloorKey(const QString &designation) { return designation; }
void TAsciiToScan::AddFloor(const QString &, int) {}

TFloorNames::TFloorNames() { ResetToDefaults(); }
QString TFloorNames::GetFloorStr(int Index) const { return Index >= 0 && Index < CarCount ? fData[Index] : QString(); }
void TFloorNames::SetFloorStr(int Index, const QString &Value)
{
    if (Index >= 0 && Index < CarCount) fData[Index] = Value;
}
QString TFloorNames::FloorList(int) { return {}; }
int TFloorNames::MinScan(int) const { return fZeroStart ? 0 : 1; }
int TFloorNames::MaxScan(int) { return 1; }
void TFloorNames::Clear()
{
    for (auto &s : fData) s.clear();
    fLastError.clear();
}
void TFloorNames::ResetToDefaults()
{
    for (auto &s : fData) s = DefaultFloorStr;
    fLastError.clear();
}
void TFloorNames::Assign(const TFloorNames &Source)
{
    fZeroStart = Source.fZeroStart;
    fData = Source.fData;
}
void TFloorNames::SaveToConfigIni(TLargeIniFile &, const QString &) const {}
void TFloorNames::LoadFromConfigIni(TLargeIniFile &, const QString &, int, int) {}
QString TFloorNames::StoredToEdit(const QString &stored) { return stored; }
QString TFloorNames::EditToStored(const QString &edit) { return edit; }

TNumberSet::TNumberSet(int MaxMember) : fMax(MaxMember < 0 ? 0 : MaxMember > 256 ? 256 : MaxMember) {}
bool TNumberSet::Contains(int n) const { return n >= 1 && n <= fMax && (fBits[(n - 1) / 64] >> ((n - 1) % 64) & 1); }
void TNumberSet::Add(int n)
{
    if (n >= 1 && n <= fMax) fBits[(n - 1) / 64] |= std::uint64_t(1) << ((n - 1) % 64);
}
void TNumberSet::Remove(int n)
{
    if (n >= 1 && n <= fMax) fBits[(n - 1) / 64] &= ~(std::uint64_t(1) << ((n - 1) % 64));
}
void TNumberSet::Toggle(int n)
{
    if (Contains(n)) Remove(n); else Add(n);
}
void TNumberSet::Clear() { fBits = {}; }
bool TNumberSet::IsEmpty() const { return fBits == std::array<std::uint64_t, 4>{}; }
std::vector<int> TNumberSet::Members() const
{
    std::vector<int> out;
    for (int n = 1; n <= fMax; ++n)
        if (Contains(n)) out.push_back(n);
    return out;
}
std::uint32_t TNumberSet::LowWord() const { return std::uint32_t(fBits[0] & 0xFFFF); }
TNumberSet TNumberSet::FromWord(std::uint32_t word, int MaxMember)
{
    TNumberSet s(MaxMember);
    for (int n = 1; n <= 32; ++n)
        if (word >> (n - 1) & 1) s.Add(n);
    return s;
}
bool ReadNumberList(const QString &, TNumberSet &set) { set.Clear(); return true; }
QString WriteNumberList(const TNumberSet &) { return {}; }

} // namespace zp
