/*
 * Follows one car's packets and shows the list item whose index equals the packet's scan slot.
 * HandleMessage stores the floor characters before it calls ChooseFloorItem, which needs them both
 * to detect a change and to show the text. The active slot is remembered so that repeated packets
 * do not apply the same item again.
 */
#include "surface/floordisplay.h"

#include "platform/ansicodec.h"
#include "storage/dispdataitem.h"
#include "surface/masterpanel.h"

namespace zp {

namespace {

const QString kFloorListName = QStringLiteral("FScan");

// Leading and trailing blanks and control characters removed.
QString trimFloor(const QString &text)
{
    int b = 0, e = int(text.size());
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

} // namespace

TFloorDisplay::TFloorDisplay()
    : TBaseDisplay(QStringLiteral("Floor Position")),
      fFloorList(std::make_unique<TDispDataList>(FloorListCapacity))
{
    // Set only for a new element; LoadConfigData clears it before reading the saved flags.
    fControlFlags |= cfFloorListUnedited;
}

TFloorDisplay::~TFloorDisplay() = default;

void TFloorDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmCarPacket) {
        const TWMLPacket packet = Message.As<TWMLPacket>();
        if (packet.Data.CarNumber == fCarNumber) {
            const char floor[3] = {char(packet.DAscii.MSChar), char(packet.DAscii.MDChar),
                                   char(packet.DAscii.LSChar)};
            // The explicit length keeps all three bytes, even if one is zero.
            fAsciifloor = QByteArray(floor, 3);
            ChooseFloorItem(packet.Data.Scan, true);
        }
    }
    TBaseDisplay::HandleMessage(Message);
}

void TFloorDisplay::ChooseFloorItem(int s, bool live)
{
    // Slot 0 is let through again when the floor characters differ, since its text can change
    // while the slot stays the same.
    if (s == fActiveFloor && !(s == 0 && fAsciifloor != fLastAsciifloor))
        return;
    // With 10 items, slot 12 becomes 0.
    if (s >= fFloorList->Count())
        s = 0;
    fLastAsciifloor = fAsciifloor;
    // Catches negative slots and an empty list, where even 0 is out of range; the active slot is
    // left as it was.
    if (s < 0 || s >= fFloorList->Count())
        return;
    fActiveFloor = s;
    if (const TDispDataItem *item = fFloorList->GetDataItem(s)) {
        if (live)
            ShowLiveItem(item);
        else
            SetDispData(item);
        // Must come after the item is applied, so that the floor text has the last word.
        if (s == 0 && Panel() && Panel()->DemoSettings().UseAscii)
            SetText(trimFloor(decodeAnsi(fAsciifloor)));
    } else {
        SetText(QString());
    }
}

void TFloorDisplay::SetFloorList(const TDispDataList &Value)
{
    fFloorList->Clear();
    fFloorList->Assign(Value);
    // No valid slot equals -1, so the next call applies item 0 even if slot 0 was active before.
    fActiveFloor = -1;
    ChooseFloorItem(0);
}

void TFloorDisplay::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    TBaseDisplay::SetMagnifier(Value);
    fFloorList->ResizeFonts(Value);
}

void TFloorDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    // The unedited mark belongs to a newly placed element. A saved element
    // stores it in its Location flags when it still has it; without this a
    // floor display saved with flags 0 would come back marked unedited.
    fControlFlags &= ~cfFloorListUnedited;
    TBaseDisplay::LoadConfigData(ConfigIni);
    fFloorList->LoadFromConfigIni(ConfigIni, kFloorListName);
}

void TFloorDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    fFloorList->SaveToConfigIni(ConfigIni, kFloorListName);
}

} // namespace zp
