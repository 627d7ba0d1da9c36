#pragma once
// Live data as the elements receive it: numbered 16-byte messages (a 32-bit
// number, an 8-byte payload, a 32-bit result) broadcast through the master
// panel, the typed views of their payloads, and the live-data type set.
#include "storage/livedatarecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace zp {

// ---- The live inputs a design uses: a 16-bit set ------------------------------

using TLiveDataType = std::uint16_t;

inline constexpr TLiveDataType ldtTraffic = 0x001;     // a message display embeds traffic data
inline constexpr TLiveDataType ldtStock = 0x002;       // a stock-ticker display exists
inline constexpr TLiveDataType ldtForced = 0x004;      // traffic or stock was added by the last computation
inline constexpr TLiveDataType ldtDestination = 0x008; // a destination display exists
inline constexpr TLiveDataType ldtDestForced = 0x010;  // destination added by the last computation
inline constexpr TLiveDataType ldtEms = 0x020;
inline constexpr TLiveDataType ldtMultiCar = 0x040;
inline constexpr TLiveDataType ldtGenericCar = 0x080;
inline constexpr TLiveDataType ldtMultiLarge = 0x100;  // some element serves a car above 8
inline constexpr TLiveDataType ldtIntercom = 0x200;

// ---- Message numbers ----------------------------------------------------------

inline constexpr std::uint32_t wmTemperature = 0x4C8;     // Temperature_record
inline constexpr std::uint32_t wmCarPacket = 0x4C9;       // TWMLPacket
inline constexpr std::uint32_t wmTimeDate = 0x4CA;        // TimeDate_record
inline constexpr std::uint32_t wmDynamicText = 0x4CB;     // TDynamicText_record + Data
inline constexpr std::uint32_t wmTrafficHook = 0x4CC;     // TrafficDataCheck attached
inline constexpr std::uint32_t wmDestination = 0x4CD;     // TDestination_record
inline constexpr std::uint32_t wmStockTicker = 0x4CF;     // TStockTicker_record + Data
inline constexpr std::uint32_t wmElementsChanged = 0x4D0; // only runs the layer-mask pass

// Car packet flag bits (Flags) and secondary bits (Flags2).
inline constexpr std::uint8_t pfTravelDown = 0x04;
inline constexpr std::uint8_t pfTravelUp = 0x08;
inline constexpr std::uint8_t pfDoorOpen = 0x20;
inline constexpr std::uint8_t pfArrivalDown = 0x40;
inline constexpr std::uint8_t pfArrivalUp = 0x80;
inline constexpr std::uint8_t pf2FireMain = 0x01;
inline constexpr std::uint8_t pf2FireAlternate = 0x02;
inline constexpr std::uint8_t pf2MessageBlock = 0x20;
inline constexpr std::uint8_t pf2MessageFlash = 0x40;

// ---- The 16-byte record ---------------------------------------------------------

// Byte offsets used by the handlers count from the start of the record: the
// payload is bytes 4-11, "the message word" bytes 4-7 and "the long
// parameter" bytes 8-11.
struct TMessage {
    std::uint32_t Msg = 0;
    std::uint8_t Payload[8] = {};
    std::int32_t Result = 0;

    std::uint8_t Byte(int offset) const { return Payload[offset - 4]; }
    void SetByte(int offset, std::uint8_t value) { Payload[offset - 4] = value; }
    std::uint32_t WParam() const { std::uint32_t v; std::memcpy(&v, Payload, 4); return v; }
    std::uint32_t LParam() const { std::uint32_t v; std::memcpy(&v, Payload + 4, 4); return v; }
    void SetWParam(std::uint32_t v) { std::memcpy(Payload, &v, 4); }
    void SetLParam(std::uint32_t v) { std::memcpy(Payload + 4, &v, 4); }
};
static_assert(sizeof(TMessage) == 16 && std::is_trivially_copyable_v<TMessage>);

// FAscii_record (bytes 4-7: Flags2 and the three floor characters) and
// LPacket_record (bytes 8-11: Scan, MessNum, Flags, CarNumber) come from the
// live-data settings records, which fill car packets too.

// 0x4C9: one car's position, direction, door, message and floor text.
struct TWMLPacket {
    std::uint32_t Msg = wmCarPacket;
    FAscii_record DAscii;
    LPacket_record Data;
    std::int32_t Result = 0;
};

// 0x4C8
struct Temperature_record {
    std::uint32_t Msg = wmTemperature;
    std::int16_t Temperature = 0;
    std::int16_t Format = 0;
    std::uint32_t Unused = 0;
    std::int32_t Result = 0;
};

// 0x4CA. MonthOption: low 4 bits the month, high 4 bits the time option
// (0 none, 1 next valid scheduled message, 2 next, 3 previous).
struct TimeDate_record {
    std::uint32_t Msg = wmTimeDate;
    std::uint8_t Hour = 0;
    std::uint8_t Minutes = 0;
    std::uint8_t MonthOption = 0;
    std::uint8_t Day = 0;
    std::uint32_t Year = 0;
    std::int32_t Result = 0;

    int Month() const { return MonthOption & 0x0F; }
    int TimeOption() const { return MonthOption >> 4; }
};

// 0x4CB: kind, then number and slot as the handlers use them; the 8-bit text
// travels in TLiveDataMessage::Data.
struct TDynamicText_record {
    std::uint32_t Msg = wmDynamicText;
    std::uint8_t Kind = 0;
    std::uint8_t Number = 0;
    std::uint8_t Slot = 0;
    std::uint8_t Unused1 = 0;
    std::uint32_t Unused2 = 0;
    std::int32_t Result = 0;
};

// 0x4CD. Source 1: the floor text designates the floor; 2: slot given;
// 3: secondary I/O message (message number in Slot).
struct TDestination_record {
    std::uint32_t Msg = wmDestination;
    std::uint8_t Command = 0;
    char Floor[3] = {0, 0, 0};
    std::uint8_t Slot = 0;
    std::uint8_t Source = 0;
    std::uint8_t Unused[2] = {0, 0};
    std::int32_t Result = 0;
};

// 0x4CF: packet number (bit 7 continuous mode); the text, or for numbers
// above 19 the packet-count byte, travels in TLiveDataMessage::Data.
struct TStockTicker_record {
    std::uint32_t Msg = wmStockTicker;
    std::uint32_t PacketNumber = 0;
    std::uint32_t Unused = 0;
    std::int32_t Result = 0;
};

static_assert(sizeof(TWMLPacket) == 16 && sizeof(Temperature_record) == 16 &&
              sizeof(TimeDate_record) == 16 && sizeof(TDynamicText_record) == 16 &&
              sizeof(TDestination_record) == 16 && sizeof(TStockTicker_record) == 16);

// The text-substitution operation a traffic-data hook-up hands to the
// message displays; empty to unhook.
using TTrafficDataCheck = std::function<QString(const QString &)>;

// A message as it is broadcast. The long parameter of some messages addresses
// data in memory (a zero-terminated 8-bit text, a packet-count byte, pairs of
// bytes); that data travels beside the record, in Data, instead of as an
// address. The traffic-data hook-up carries its operation the same way.
struct TLiveDataMessage : TMessage {
    QByteArray Data;
    TTrafficDataCheck TrafficDataCheck;

    TLiveDataMessage() = default;
    explicit TLiveDataMessage(std::uint32_t msg) { Msg = msg; }

    // Typed views of the record; the number and result come along.
    template <class R>
    R As() const
    {
        static_assert(sizeof(R) == sizeof(TMessage) && std::is_trivially_copyable_v<R>);
        R r;
        std::memcpy(static_cast<void *>(&r), static_cast<const TMessage *>(this), sizeof(R));
        return r;
    }
    template <class R>
    static TLiveDataMessage From(const R &record)
    {
        static_assert(sizeof(R) == sizeof(TMessage) && std::is_trivially_copyable_v<R>);
        TLiveDataMessage m;
        std::memcpy(static_cast<void *>(static_cast<TMessage *>(&m)), &record, sizeof(R));
        return m;
    }
};

// Builders for the messages the preset data and the simulator send.
TWMLPacket MakeCarPacket(int carNumber, int scan, int messNum, std::uint8_t flags,
                         std::uint8_t flags2 = 0, const QByteArray &floor3 = QByteArray());
// Time option 0..3 goes into the high four bits of the month byte.
TimeDate_record MakeTimeDate(const QDateTime &dateTime, int timeOption = 0);
Temperature_record MakeTemperature(int temperature, int format);
// A run-time text of the given kind; slot goes into the third byte.
TLiveDataMessage MakeDynamicText(int kind, const QByteArray &text, int slot = 0);

} // namespace zp
