#pragma once
// The small records the master panel keeps in [Master]: traffic sample lines,
// multi-car redirect rules and the demo cars' stop floors.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace zp {

class TLargeIniFile;

// ---- Traffic sample data ----------------------------------------------------

class TTrafficData;
// Where BroadcastNow sends its hook-up: the master panel passes the record (or
// nullptr to unhook) to every element.
using TTrafficBroadcast = std::function<void(const TTrafficData *check)>;

using TTrafficDataArray = std::array<QString, 18>; // lines 1..18 at [0]..[17]

class TTrafficData {
public:
    static constexpr int LineCount = 18;

    explicit TTrafficData(TTrafficBroadcast value = {});

    void Clear();
    QString GetText(int Index) const;            // 1..18, else empty
    void SetText(int Index, const QString &Value); // 1..18, else nothing
    TTrafficDataArray GetAllText() const { return fText; }
    void SetAllText(const TTrafficDataArray &Value) { fText = Value; }
    // Lines startIndex..endIndex (only 1..18), each followed by CR.
    QString GetLines(int startIndex, int endIndex) const;
    // Replaces the first "{n}" by line n, for n = 1..18 in order.
    QString TrafficDataCheck(const QString &value) const;
    void BroadcastNow(bool value) const;
    const TTrafficBroadcast &BroadcastTo() const { return fBroadcastTo; }
    void SetBroadcastTo(TTrafficBroadcast value) { fBroadcastTo = std::move(value); }

    void LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName);
    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;

private:
    TTrafficDataArray fText;
    TTrafficBroadcast fBroadcastTo;
};

// ---- Car packets as the redirect rules write them ---------------------------

struct FAscii_record {
    std::uint8_t Flags2 = 0;
    std::uint8_t MSChar = 0;
    std::uint8_t MDChar = 0;
    std::uint8_t LSChar = 0;
    bool operator==(const FAscii_record &) const = default;
};

struct LPacket_record {
    std::uint8_t Scan = 0;
    std::uint8_t MessNum = 0;
    std::uint8_t Flags = 0;
    std::uint8_t CarNumber = 0;
    bool operator==(const LPacket_record &) const = default;
};

struct FAsciiLpacket_record {
    FAscii_record Ascii;
    LPacket_record LPacket;
    bool operator==(const FAsciiLpacket_record &) const = default;
};

// ---- Multi-car redirect ------------------------------------------------------

struct KRedirect_record {
    std::int32_t InCar = -1;  // car watched; -1 = rule unused
    std::int32_t OutCar = 0;  // car whose packet is filled in
    std::int32_t Scan = -1;   // -1 = leave as is
    std::int32_t MessNum = -1;
    std::int32_t Flags = -1;
    bool operator==(const KRedirect_record &) const = default;
    static KRedirect_record Cleared(int i) { return {-1, i, -1, -1, -1}; }
};

constexpr int RedirectCarCount = 27;
using TRedirectDataArray = std::array<KRedirect_record, RedirectCarCount>;
using TPacketArray = std::array<FAsciiLpacket_record, RedirectCarCount>;

class TMCRedirectData {
public:
    TMCRedirectData();

    void Clear();
    void Assign(const TMCRedirectData &Source);
    // Disables rules whose cars lie outside 0..26 and counts the others.
    int Count();

    const TRedirectDataArray &GetRedirectData() const { return fRedirectData; }
    void SetRedirectData(const TRedirectDataArray &Value) { fRedirectData = Value; }
    KRedirect_record GetRule(int i) const;
    void SetRule(int i, const KRedirect_record &Value);
    std::int32_t GetTimeout() const { return fTimeout; }
    void SetTimeout(std::int32_t Value) { fTimeout = Value; }
    bool GetEnabled() const { return fEnabled; }
    void SetEnabled(bool Value) { fEnabled = Value; }

    bool MCTimedOut(int carnum, TPacketArray &KPacketData) const;

    void LoadFromConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName);
    void SaveToConfigIni(TLargeIniFile &ConfigIni, const QString &BaseName) const;

private:
    TRedirectDataArray fRedirectData;
    std::int32_t fTimeout = 30;
    bool fEnabled = false;
};

// ---- Demo stop floors ----------------------------------------------------------

class TDemoFloors {
public:
    static constexpr int CarCount = 24;

    TDemoFloors();
    void Clear();
    void ResetToDefaults();
    void Assign(const TDemoFloors &Source);
    int Count() const { return fCount; }

    QString GetDemoFloorStr(int Index) const;
    void SetDemoFloorStr(int Index, const QString &Value);

    // Car 0's string, then "DCAR" + two-digit car number + string for every
    // further car with a string.
    QString GetTransString() const;
    void SetTransString(const QString &Value);

    // The car's string as editor lines (each ended by a line feed).
    QString GetMemoString(int Carnumber) const;
    void SetMemoString(int Carnumber, const QStringList &Lines);

private:
    std::array<QString, CarCount> fData;
    int fCount = CarCount;
};

} // namespace zp
