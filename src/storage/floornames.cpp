/*
 * Turns comma-separated floor texts into an ordered table of three-character keys with scan
 * numbers, keeps one such text per car, and reads and writes lists of small numbers.
 * SetTransString does the parsing: it hands out the scans and passes each designation to AddFloor,
 * which checks and stores it. TFloorNames holds only texts and builds a temporary TAsciiToScan
 * whenever it needs errors, a floor list or the highest scan. Zero-start decides the first scan,
 * so it must be set before the text is parsed.
 */
#include "storage/floornames.h"

#include "storage/configstore.h"

#include <algorithm>
#include <limits>

namespace zp {

namespace {

bool isDigitText(const QString &t)
{
    // Without this test an empty text would pass the loop and count as a number.
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A whole decimal number written exactly as its value prints: digits only,
// no sign, no leading zero, within 32 bits.
bool plainNumber(const QString &t, qint64 &value)
{
    // The length limit comes before the conversion: ten digits fit in 64 bits, so toLongLong can't
    // overflow and the 32-bit limit is tested on the true value. "0" passes, "007" does not.
    if (!isDigitText(t) || (t.size() > 1 && t[0] == u'0') || t.size() > 10) return false;
    value = t.toLongLong();
    return value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

TAsciiToScan::TAsciiToScan() { SetTransString(QStringLiteral("1,2")); }

QString TAsciiToScan::FloorKey(const QString &designation)
{
    // "b" becomes "  B" and "12" becomes " 12". Text longer than three characters comes back
    // whole; AddFloor turns it away before it asks for a key.
    const QString t = AsciiUpper(designation.trimmed());
    return t.size() >= 3 ? t : QString(3 - t.size(), u' ') + t;
}

// Adds one designation or records why not. A refused floor leaves the table as it was, but
// SetTransString still counts its scan.
void TAsciiToScan::AddFloor(const QString &designation, int scan)
{
    const QString quoted = u'"' + designation + u'"';
    if (designation.trimmed().size() >= 4) {
        fLastError += QStringLiteral("Invalid Floor specified: ") + quoted + u'\n' +
                      QStringLiteral("Floor must be 3 characters or less");
        return;
    }
    if (scan >= 250) {
        // Replaces the error text where the other two errors append. SetTransString relies on this
        // when it skips the floors past the last scan.
        fLastError = QStringLiteral("Invalid Scan:  Floor: ") + quoted + QStringLiteral(" = Scan: ") +
                     QString::number(scan) + u'\n' + QStringLiteral("Scan can not be greater then ") +
                     QString::number(MaxScanAllowed);
        return;
    }
    const QString key = FloorKey(designation);
    // Compares keys, not the text as typed, so "b" and " B" are the same floor.
    if (!fAllowRepeats && fKeys.contains(key)) {
        fLastError += QStringLiteral("Floor Name can only be used once. Floor: ") + quoted;
        return;
    }
    fKeys.insert(key);
    fEntries.push_back({key, scan});
}

// Rebuilds the table in text order. "B, L, 1 - 31" without zero-start gives B scan 1, L scan 2 and
// floors 1 to 31 scans 3 to 33.
void TAsciiToScan::SetTransString(const QString &Value)
{
    fTransString = Value;
    fEntries.clear();
    fKeys.clear();
    // Scans only count up; keep them far from overflow on absurd ranges.
    constexpr qint64 kScanCeiling = 1 << 30;
    qint64 s = fZeroStart ? 0 : 1;
    const QStringList entries = SplitFields(AsciiUpper(Value), u',');
    for (const QString &entry : entries) {
        const QStringList parts = SplitFields(entry, u'-');
        if (parts.size() < 2) {
            // One floor, maybe under several designations.
            for (const QString &d : entry.trimmed().split(u'|')) AddFloor(d, int(s));
            // Counts once per entry, so designations joined by "|" share a scan: "L|G,2" gives L
            // and G scan 1 and floor 2 scan 2.
            s = std::min(s + 1, kScanCeiling);
            continue;
        }
        qint64 a, b;
        // A range must have exactly two plain numbers in rising order. "5-3" or "A-C" is reported
        // and uses up no scan, so the next entry continues from the same number.
        if (parts.size() != 2 || !plainNumber(parts[0].trimmed(), a) || !plainNumber(parts[1].trimmed(), b) ||
            a >= b) {
            fLastError += QStringLiteral("Invalid range specified: ") + entry;
            continue;
        }
        // Designations of four digits or more all fail alike: report the
        // first of them once instead of once per number.
        const qint64 lastShort = std::min<qint64>(b, 999);
        // Does not run at all when the range starts at 1000 or above.
        for (qint64 v = a; v <= lastShort; ++v) {
            if (s >= 250) {
                // Past the last scan every floor only replaces the error
                // text: only the last one shows.
                s = std::min(s + (lastShort - v), kScanCeiling);
                v = lastShort;
            }
            AddFloor(QString::number(v), int(s));
            s = std::min(s + 1, kScanCeiling);
        }
        if (b >= 1000) {
            // For "998-1002" the loop has handled 998 and 999; 1000 is reported here and the scan
            // moves on by three for 1000 to 1002.
            const qint64 first = std::max<qint64>(a, 1000);
            AddFloor(QString::number(first), int(s));
            s = std::min(s + (b - first + 1), kScanCeiling);
        }
    }
    // A table with fewer than two entries has both limits at 1, whatever zero-start says.
    if (fEntries.size() < 2) {
        fMinScan = 1;
        fMaxScan = 1;
    } else {
        fMinScan = fEntries.front().Scan;
        fMaxScan = int(fEntries.size());
    }
}

QString TAsciiToScan::ConvertString() const
{
    QString out;
    // Four characters per entry. The code wraps at 256: scan 1 gives 129, scan 128 gives 0.
    for (const TEntry &e : fEntries) out += e.Floor + QChar(e.RawByte());
    return out;
}

// Answers from the entry's position, not its stored Scan; the two drift apart after "|"
// alternatives or refused floors. With repeated floors the first one wins.
int TAsciiToScan::Convert(const QString &floor, int lastscan, int newscan) const
{
    if (fEntries.empty()) return newscan & 0xFF;
    for (std::size_t k = 0; k < fEntries.size(); ++k)
        if (fEntries[k].Floor == floor) return int(k) + (fZeroStart ? 0 : 1);
    return lastscan;
}

// Looks up by position as Convert does, so the two undo each other in a table without repeats.
QString TAsciiToScan::ScanToAscii(int scan) const
{
    const int k = fZeroStart ? scan : scan - 1;
    if (k == -1) return QStringLiteral("@!#");
    if (k < 0 || k >= int(fEntries.size())) return QString();
    return fEntries[std::size_t(k)].Floor;
}

QString TAsciiToScan::FloorList() const
{
    QString out;
    for (const TEntry &e : fEntries) out += e.Floor + u'\n';
    return out;
}

void TAsciiToScan::Assign(const TAsciiToScan &Source)
{
    // Must come before the parse, which reads it for the first scan. The repeats setting is not
    // copied: the target's own decides whether repeated floors are taken.
    fZeroStart = Source.fZeroStart;
    SetTransString(Source.fTransString);
}

// ---- TFloorNames --------------------------------------------------------------

TFloorNames::TFloorNames() { ResetToDefaults(); }

QString TFloorNames::GetFloorStr(int Index) const
{
    return Index >= 0 && Index < CarCount ? fData[Index] : QString();
}

// The translator is new for each call, so LastError speaks of this Value alone.
void TFloorNames::SetFloorStr(int Index, const QString &Value)
{
    if (Index < 0 || Index >= CarCount) return;
    TAsciiToScan t;
    t.SetZeroStart(fZeroStart);
    t.SetTransString(Value);
    fLastError = t.LastError();
    fData[Index] = Value;
}

// Not const because it records the parse errors. A car out of range returns early and leaves
// LastError as it was.
QString TFloorNames::FloorList(int CarNumber)
{
    if (CarNumber < 0 || CarNumber >= CarCount) return QString();
    TAsciiToScan t;
    t.SetZeroStart(fZeroStart);
    t.SetTransString(fData[CarNumber]);
    fLastError = t.LastError();
    return t.FloorList();
}

int TFloorNames::MinScan(int) const { return fZeroStart ? 0 : 1; }

int TFloorNames::MaxScan(int CarNumber)
{
    if (CarNumber < 0 || CarNumber >= CarCount) return 1;
    TAsciiToScan t;
    t.SetZeroStart(fZeroStart);
    t.SetTransString(fData[CarNumber]);
    fLastError = t.LastError();
    return t.MaxScan();
}

// Leaves zero-start alone, as ResetToDefaults does.
void TFloorNames::Clear()
{
    for (QString &s : fData) s.clear();
    fLastError.clear();
}

void TFloorNames::ResetToDefaults()
{
    for (QString &s : fData) s = DefaultFloorStr;
    fLastError.clear();
}

void TFloorNames::Assign(const TFloorNames &Source)
{
    fZeroStart = Source.fZeroStart;
    fData = Source.fData;
}

void TFloorNames::SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const
{
    ConfigIni.WriteBoolean(QStringLiteral("ZeroStart"), fZeroStart);
    // Empty texts are skipped; on loading, a car without a key gets the plain range from Minscan
    // to Maxscan.
    for (int i = 0; i < CarCount; ++i)
        if (!fData[i].isEmpty()) ConfigIni.WriteString(BaseName + QString::number(i), u'"' + fData[i] + u'"');
}

void TFloorNames::LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName, int Maxscan, int Minscan)
{
    Clear();
    fZeroStart = ConfigIni.ReadBoolean(QStringLiteral("ZeroStart"), false);
    // The subtraction is done in 64 bits so extreme limits can't overflow. 1 to 251 keeps the
    // stored setting, 1 to 252 forces zero-start.
    if (Minscan == 0 || qint64(Maxscan) - Minscan > 250) fZeroStart = true;
    for (int i = 0; i < CarCount; ++i) {
        QString v = ConfigIni.ReadString(BaseName + QString::number(i), QString());
        if (v.isEmpty()) v = QString::number(Minscan) + QStringLiteral(" - ") + QString::number(Maxscan);
        // Stored unparsed: errors in the text show up only when FloorList or MaxScan reads it.
        fData[i] = v;
    }
}

QString TFloorNames::StoredToEdit(const QString &stored)
{
    QString s = stored;
    // A text that already has "*" keeps its "@", since both would look alike afterwards.
    if (!s.contains(u'*')) s.replace(u'@', u'*');
    s.replace(u'=', u'-');
    return s;
}

QString TFloorNames::EditToStored(const QString &edit)
{
    QString s = edit;
    if (!s.contains(u'@')) s.replace(u'*', u'@');
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A dash after an ASCII digit, spaces skipped, is a range and stays; any other belongs to
        // a designation. "1 - 31" is unchanged, "P-1" becomes "P=1".
        if (s[i] != u'-') continue;
        qsizetype j = i - 1;
        while (j >= 0 && s[j] == u' ') --j;
        if (j < 0 || !s[j].isDigit() || s[j].unicode() > 0x7F) s[i] = u'=';
    }
    return s;
}

// The cap of 256 keeps member indexes inside the four 64-bit words.
TNumberSet::TNumberSet(int MaxMember) : fMax(MaxMember < 0 ? 0 : MaxMember > 256 ? 256 : MaxMember) {}
// The range test must come first, as it guards the array index and the shift. Member 65 is bit 0
// of word 1.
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
    // Add ignores members above MaxMember, so with 16 the upper half of the word is dropped.
    for (int n = 1; n <= 32; ++n)
        if (word >> (n - 1) & 1) s.Add(n);
    return s;
}
bool ReadNumberList(const QString &text, TNumberSet &set)
{
    set.Clear();
    bool valid = true;
    const int max = set.MaxMember();
    for (const QString &entry : SplitFields(text, u',')) {
        const QStringList parts = SplitFields(entry, u'-');
        // -1 stands for a missing or unreadable number and fails the range test below.
        const int n = parts.size() > 0 ? StrToIntDef(parts[0].trimmed(), -1) : -1;
        const int m = parts.size() > 1 ? StrToIntDef(parts[1].trimmed(), -1) : -1;
        if (n < 1 || n > max) {
            valid = false;
            continue;
        }
        if (n < m && m <= max) {
            for (int k = n; k <= m; ++k) set.Add(k);
        } else {
            // A range that doesn't rise or ends above the maximum keeps only its start: "9-5" adds
            // 9 and makes the result false.
            set.Add(n);
            if (parts.size() > 1) valid = false;
        }
    }
    return valid;
}

QString WriteNumberList(const TNumberSet &set)
{
    QString out;
    const std::vector<int> members = set.Members();
    // Members come in ascending order, so one pass finds the runs: j moves to the last consecutive
    // member and i restarts behind it.
    for (std::size_t i = 0; i < members.size();) {
        std::size_t j = i;
        while (j + 1 < members.size() && members[j + 1] == members[j] + 1) ++j;
        out += QString::number(members[i]);
        if (j > i) out += u'-' + QString::number(members[j]);
        out += u',';
        i = j + 1;
    }
    return out;
}

// Compares keys from two parsed texts. Only the floors matter here, so the scans and parse errors
// of both translators are dropped.
QStringList FloorsNotIn(const QString &floorText, const TFloorNames &names, int Car)
{
    TAsciiToScan design;
    design.SetZeroStart(names.GetZeroStart());
    design.SetTransString(names.GetFloorStr(Car));
    QSet<QString> known;
    for (const TAsciiToScan::TEntry &e : design.Entries())
        known.insert(e.Floor);
    TAsciiToScan named;
    // Must be set before the text, or a second stop at a floor would be refused as a repeat.
    named.SetAllowRepeats(true);
    named.SetTransString(floorText);
    QStringList missing;
    for (const TAsciiToScan::TEntry &e : named.Entries())
        if (!known.contains(e.Floor) && !missing.contains(e.Floor.trimmed()))
            missing << e.Floor.trimmed();
    return missing;
}

} // namespace zp
