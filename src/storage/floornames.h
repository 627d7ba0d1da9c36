#pragma once
// Floor designations and scan slots: the per-car floor translation strings
// ("B, L, 1 - 31"), the translator between designations and scan numbers, the
// per-car table a layout stores, and plain number-set lists ("1,3,5-9").
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace zp {

class TLargeIniFile;

class TAsciiToScan {
public:
    static constexpr int MaxScanAllowed = 249;

    // One table entry: the designation right-aligned in three characters,
    // upper case, and its scan number.
    struct TEntry {
        QString Floor;
        int Scan = 0;
        // The raw byte the table keeps for the entry: scan + 128.
        int RawByte() const { return (Scan + 128) & 0xFF; }
        bool operator==(const TEntry &) const = default;
    };

    TAsciiToScan(); // zero-start off, no error, translation string "1,2"

    const QString &GetTransString() const { return fTransString; }
    // Stores the string and rebuilds the table; errors are appended to
    // LastError (which is not cleared first).
    void SetTransString(const QString &Value);

    bool GetZeroStart() const { return fZeroStart; }
    void SetZeroStart(bool Value) { fZeroStart = Value; }
    // A sequence translator (the demo's stop sequence) may name a floor more
    // than once; an ordinary floor table may not.
    bool GetAllowRepeats() const { return fAllowRepeats; }
    void SetAllowRepeats(bool Value) { fAllowRepeats = Value; }

    const QString &LastError() const { return fLastError; }
    void ClearError() { fLastError.clear(); }

    int MinScan() const { return fMinScan; }
    int MaxScan() const { return fMaxScan; }
    int GetCount() const { return static_cast<int>(fEntries.size()); }
    const std::vector<TEntry> &Entries() const { return fEntries; }
    // The table as the original 4-characters-per-entry text: key, then the
    // character with code scan + 128.
    QString ConvertString() const;

    // Scan for a three-character designation (compared as stored: right-
    // aligned, upper case): newscan (low byte) when the table is empty, the
    // entry position + 1 (+ 0 with zero-start) when found, else lastscan.
    int Convert(const QString &floor, int lastscan, int newscan) const;
    // Three-character designation of a scan; "@!#" for scan 0 without
    // zero-start; empty beyond the table.
    QString ScanToAscii(int scan) const;
    // Every key followed by a line feed.
    QString FloorList() const;

    void Assign(const TAsciiToScan &Source);

    // Trimmed, ASCII upper case, right-aligned in three characters.
    static QString FloorKey(const QString &designation);

private:
    void AddFloor(const QString &designation, int scan);

    QString fTransString;
    int fMinScan = 1;
    int fMaxScan = 1;
    bool fZeroStart = false;
    bool fAllowRepeats = false;
    QString fLastError;
    std::vector<TEntry> fEntries;
    QSet<QString> fKeys; // the keys of fEntries
};

class TFloorNames {
public:
    static constexpr int CarCount = 24;
    static inline const QString DefaultFloorStr = QStringLiteral("B, L, 1 - 31");

    TFloorNames(); // every car "B, L, 1 - 31"

    QString GetFloorStr(int Index) const;
    // Validates Value (LastError gets the translator's errors, empty when
    // valid) and stores it either way.
    void SetFloorStr(int Index, const QString &Value);
    QString FloorList(int CarNumber);
    int MinScan(int CarNumber) const;
    int MaxScan(int CarNumber);
    int Count() const { return fCount; }
    bool GetZeroStart() const { return fZeroStart; }
    void SetZeroStart(bool Value) { fZeroStart = Value; }
    const QString &LastError() const { return fLastError; }

    void Clear();
    void ResetToDefaults();
    void Assign(const TFloorNames &Source);

    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;
    void LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName, int Maxscan, int Minscan);

    // Stored form <-> the form shown to the user ("@" for "*", "=" for a dash
    // inside a designation).
    static QString StoredToEdit(const QString &stored);
    static QString EditToStored(const QString &edit);

private:
    std::array<QString, CarCount> fData;
    int fCount = CarCount;
    bool fZeroStart = false;
    QString fLastError;
};

// The floors a floor text (a stop sequence, repeats allowed) names that car
// Car of names does not have, each once, in the order named.
QStringList FloorsNotIn(const QString &floorText, const TFloorNames &names, int Car);

// ---- Number-set lists: "1,3,5-9" -------------------------------------------

// A set of members 1..MaxMember, bit n-1 = member n (MaxMember up to 256).
class TNumberSet {
public:
    explicit TNumberSet(int MaxMember = 16);
    int MaxMember() const { return fMax; }
    bool Contains(int n) const;
    void Add(int n);
    void Remove(int n);
    void Toggle(int n);
    void Clear();
    bool IsEmpty() const;
    std::vector<int> Members() const;
    // The 16-bit word of a layer set (members 1..16 = bits 0..15).
    std::uint32_t LowWord() const;
    static TNumberSet FromWord(std::uint32_t word, int MaxMember = 16);
    bool operator==(const TNumberSet &) const = default;

private:
    int fMax;
    std::array<std::uint64_t, 4> fBits{};
};

// Clears set and adds the members the list names; returns false when any
// entry was invalid (the valid entries are added anyway).
bool ReadNumberList(const QString &text, TNumberSet &set);
// Members in ascending runs, each run followed by a comma: "2,4-6,9,".
QString WriteNumberList(const TNumberSet &set);

} // namespace zp
