/*
 * Implements three independent records: numbered text lines with placeholder filling, redirect
 * rules that patch car packets, and one floor text per demo car. The first two load and save
 * themselves under a base name plus a number; both clear themselves before loading so that absent
 * keys leave no old values. The demo floors instead pack all cars into a single marked text and
 * unpack it again. Reads by an index out of range give an empty or cleared value, and such writes
 * are ignored.
 */
#include "storage/livedatarecords.h"

#include "storage/configstore.h"

#include <algorithm>

namespace zp {

TTrafficData::TTrafficData(TTrafficBroadcast value) : fBroadcastTo(std::move(value)) {}
void TTrafficData::Clear() { for (auto &s : fText) s.clear(); }
QString TTrafficData::GetText(int Index) const { return Index >= 1 && Index <= LineCount ? fText[Index - 1] : QString(); }
void TTrafficData::SetText(int Index, const QString &Value)
{
    if (Index >= 1 && Index <= LineCount) fText[Index - 1] = Value;
}
QString TTrafficData::GetLines(int startIndex, int endIndex) const
{
    QString out;
    for (int n = std::max(startIndex, 1); n <= std::min(endIndex, LineCount); ++n) out += fText[n - 1] + u'\r';
    return out;
}

QString TTrafficData::TrafficDataCheck(const QString &value) const
{
    if (!value.contains(u'{')) return value;
    QString out = value;
    for (int n = 1; n <= LineCount; ++n) {
        const QString placeholder = u'{' + QString::number(n) + u'}';
        const qsizetype at = out.indexOf(placeholder);
        if (at >= 0) out.replace(at, placeholder.size(), fText[n - 1]);
    }
    return out;
}
void TTrafficData::BroadcastNow(bool value) const
{
    // Hands out this object's address, so a receiver that keeps it must be unhooked with false
    // before the object goes away. The test is needed because calling an empty std::function
    // throws.
    if (fBroadcastTo) fBroadcastTo(value ? this : nullptr);
}
void TTrafficData::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName)
{
    Clear();
    for (int n = 1; n <= LineCount; ++n) fText[n - 1] = ConfigIni.ReadString(BaseName + QString::number(n), QString());
}

void TTrafficData::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    for (int n = 1; n <= LineCount; ++n)
        if (!fText[n - 1].isEmpty()) ConfigIni.WriteString(BaseName + QString::number(n), u'"' + fText[n - 1] + u'"');
}

// The record's own default has OutCar 0; Clear gives rule i OutCar i, the form SaveToConfigIni
// recognises as unused.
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
// Changes the rules as it counts: a rule with a car out of range gets InCar -1 and keeps its other
// fields.
int TMCRedirectData::Count()
{
    auto inRange = [](std::int32_t c) { return c >= 0 && c < RedirectCarCount; };
    int n = 0;
    for (KRedirect_record &r : fRedirectData) {
        if (!inRange(r.InCar) || !inRange(r.OutCar)) r.InCar = -1;
        else ++n;
    }
    return n;
}
KRedirect_record TMCRedirectData::GetRule(int i) const
{
    return i >= 0 && i < RedirectCarCount ? fRedirectData[i] : KRedirect_record::Cleared(i);
}
void TMCRedirectData::SetRule(int i, const KRedirect_record &Value)
{
    if (i >= 0 && i < RedirectCarCount) fRedirectData[i] = Value;
}
// Applies all rules watching carnum in array order, so a later rule overwrites what an earlier one
// set for the same OutCar. The result is true once a rule matched, even if its fields are all -1.
// The enabled flag and the timeout are not read here.
bool TMCRedirectData::MCTimedOut(int carnum, TPacketArray &KPacketData) const
{
    bool matched = false;
    for (const KRedirect_record &r : fRedirectData) {
        // carnum must be a real car number, because unused rules hold InCar -1 and would match -1.
        // OutCar is tested here because SetRule stores it unchecked and it indexes the packets.
        if (r.InCar != carnum || r.OutCar < 0 || r.OutCar >= RedirectCarCount) continue;
        LPacket_record &p = KPacketData[std::size_t(r.OutCar)].LPacket;
        if (r.Scan != -1) p.Scan = std::uint8_t(r.Scan);
        if (r.MessNum != -1) p.MessNum = std::uint8_t(r.MessNum);
        if (r.Flags != -1) p.Flags = std::uint8_t(r.Flags);
        matched = true;
    }
    return matched;
}

void TMCRedirectData::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName)
{
    Clear();
    for (int i = 0; i < RedirectCarCount; ++i) {
        const QString v = ConfigIni.ReadString(BaseName + QString::number(i), QString());
        // The rule stays as Clear left it.
        if (v.isEmpty()) continue;
        const QStringList f = v.split(u',');
        auto field = [&f](int k, int def) { return k < f.size() ? StrToIntDef(f[k].trimmed(), def) : def; };
        // Stored order: InCar, OutCar, Scan, Flags, MessNum.
        fRedirectData[i] = {field(0, -1), field(1, i), field(2, -1), field(4, -1), field(3, -1)};
    }
    // Called for its effect, not its result: it disables loaded rules whose cars are out of range.
    Count();
    fTimeout = ConfigIni.ReadInteger(BaseName + QStringLiteral("Timeout"), 30);
    fEnabled = ConfigIni.ReadBoolean(BaseName + QStringLiteral("Enabled"), false);
}

void TMCRedirectData::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    bool any = false;
    for (int i = 0; i < RedirectCarCount; ++i) {
        const KRedirect_record &r = fRedirectData[i];
        // Compares the whole record, so a disabled rule that still holds a scan or another car is
        // written too.
        if (r == KRedirect_record::Cleared(i)) continue;
        any = true;
        ConfigIni.WriteString(BaseName + QString::number(i), QStringLiteral("%1,%2,%3,%4,%5")
                                                                 .arg(r.InCar)
                                                                 .arg(r.OutCar)
                                                                 .arg(r.Scan)
                                                                 .arg(r.Flags)
                                                                 .arg(r.MessNum));
    }
    // With everything at its default no key is written; LoadFromConfigIni falls back to the same
    // 30 and false.
    if (!any && fTimeout == 30 && !fEnabled) return;
    ConfigIni.WriteInteger(BaseName + QStringLiteral("Timeout"), fTimeout);
    ConfigIni.WriteBoolean(BaseName + QStringLiteral("Enabled"), fEnabled);
}

TDemoFloors::TDemoFloors() = default;
void TDemoFloors::Clear() { for (auto &s : fData) s.clear(); }
void TDemoFloors::ResetToDefaults() { Clear(); }
// Copies by way of the combined text, so the strings pass through the same splitting as a stored
// text.
void TDemoFloors::Assign(const TDemoFloors &Source) { SetTransString(Source.GetTransString()); }
QString TDemoFloors::GetDemoFloorStr(int Index) const { return Index >= 0 && Index < CarCount ? fData[Index] : QString(); }
void TDemoFloors::SetDemoFloorStr(int Index, const QString &Value)
{
    if (Index >= 0 && Index < CarCount) fData[Index] = Value;
}
// Car 0 has no mark and comes first even when empty. With "1,5" for car 0 and "B" for index 2 the
// text is "1,5DCAR03B".
QString TDemoFloors::GetTransString() const
{
    QString out = fData[0];
    for (int i = 1; i < CarCount; ++i)
        if (!fData[i].isEmpty()) out += QStringLiteral("DCAR%1").arg(i + 1, 2, 10, QLatin1Char('0')) + fData[i];
    return out;
}

// Reads "1,5DCAR03B" as "1,5" for index 0, then takes 03 as the next car and stores "B" at index
// 2.
void TDemoFloors::SetTransString(const QString &Value)
{
    // The text stands for every car: cars it does not name are emptied.
    Clear();
    const QLatin1String mark("DCAR");
    if (!Value.contains(mark)) {
        // A text without marks belongs to the first car and is stored as it stands.
        fData[0] = Value;
        return;
    }
    QString rest = Value;
    int c = 0;
    // c comes from the text, so a car number outside 1 to 24 ends the loop before it can index the
    // array.
    while (!rest.isEmpty() && c >= 0 && c < CarCount) {
        const qsizetype at = rest.indexOf(mark);
        if (at < 0) {
            while (!rest.isEmpty() && rest.back() == u' ') rest.chop(1);
            fData[c] = rest;
            break;
        }
        fData[c] = rest.left(at);
        rest = rest.mid(at + mark.size());
        // If the two characters are no number, the text goes to the next car: c + 2 is its number
        // counted from one. The two characters are dropped either way.
        const int n = StrToIntDef(QStringView(rest).left(2), c + 2);
        rest = rest.mid(2);
        c = n - 1;
    }
}

// Four spaces are the line break that SetMemoString stores. A string without them is wrapped at
// commas instead.
QString TDemoFloors::GetMemoString(int Carnumber) const
{
    const QString s = GetDemoFloorStr(Carnumber);
    const QLatin1String gap("    ");
    QString out;
    if (s.contains(gap)) {
        QStringView rest(s);
        for (qsizetype at; (at = rest.indexOf(gap)) >= 0; rest = rest.mid(at + gap.size()))
            out += rest.left(at).toString() + u'\n';
        // The rest after the last gap is added without a line feed, and left out if blank.
        if (!rest.trimmed().isEmpty()) out += rest.toString();
        return out;
    }
    QString line;
    for (const QString &entry : SplitFields(s, u',')) {
        line += entry + u',';
        // Tested after a whole entry is added, so a line may run past 46 characters but an entry
        // is not cut.
        if (line.size() > 46) {
            out += line + u'\n';
            line.clear();
        }
    }
    if (!line.isEmpty()) out += line + u'\n';
    return out;
}

void TDemoFloors::SetMemoString(int Carnumber, const QStringList &Lines)
{
    SetDemoFloorStr(Carnumber, Lines.join(QLatin1String("    ")));
}

} // namespace zp
