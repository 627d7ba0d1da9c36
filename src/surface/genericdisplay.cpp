/*
 * Chooses a message from a list by testing its items against the car's last packet and the
 * secondary inputs that are on. Car packets refresh the stored words and choose again; secondary
 * I/O messages choose again with the words already stored. ChooseItem only decides, and
 * applyChoice changes the display when the decision differs from the last one. The last item is
 * held as a bare pointer into the list, so listChanged must follow each replacement or reload of
 * the list.
 */
#include "surface/genericdisplay.h"

#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "surface/masterpanel.h"
#include "surface/secondaryio.h"

namespace zp {

namespace {
const QString kGenericList = QStringLiteral("GMess");
}

GenericDataMaskRecord GenericDataMaskRecord::FromPacket(const TWMLPacket &packet)
{
    GenericDataMaskRecord r;
    // Flags2 lands in the second byte: Flags 0x20 with Flags2 0x01 gives 0x0120.
    r.BinMCFlags = std::uint32_t(packet.Data.Flags) + 256u * packet.DAscii.Flags2;
    r.MCFloor = std::uint32_t(packet.DAscii.MSChar) | (std::uint32_t(packet.DAscii.MDChar) << 8) |
                (std::uint32_t(packet.DAscii.LSChar) << 16) | (std::uint32_t(packet.Data.Scan) << 24);
    // MessNum 5 gives 0x05202020, the low three bytes being blanks.
    r.MCMess = (std::uint32_t(packet.Data.MessNum) << 24) + 0x202020u;
    return r;
}

TGenericDisplay::TGenericDisplay()
    : TBaseDisplay(QStringLiteral("Generic Messages")), fGenericList(std::make_unique<TDispDataList>(ListCapacity))
{
    fControlFlags |= cfHallIOAvailable;
}

TGenericDisplay::~TGenericDisplay() = default;

void TGenericDisplay::listChanged()
{
    fMCEmpty = fGenericList->MCDataEmpty();
    fSecondaryEmpty = fGenericList->SecondaryDataEmpty();
    // The old items are gone: never compare with them again.
    fLastDispData = nullptr;
}

void TGenericDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmCarPacket) {
        Message.Result = 0;
        const TWMLPacket packet = Message.As<TWMLPacket>();
        // When the list has no car data to match, packets are not stored and cannot change the
        // choice.
        if (int(packet.Data.CarNumber) == fCarNumber && !fMCEmpty) {
            fMcWordPak = GenericDataMaskRecord::FromPacket(packet);
            applyChoice(ChooseItem());
        }
    } else if (Message.Msg == wmDestination) {
        const TDestination_record r = Message.As<TDestination_record>();
        // Only the secondary inputs have changed here, so the car words from the last packet are
        // used again.
        if (r.Source == 3 && !fSecondaryEmpty)
            applyChoice(ChooseItem());
    }
    TBaseDisplay::HandleMessage(Message);
}

int TGenericDisplay::SecondarySlot() const
{
    return (fControlFlags & cfHallIOChosen) ? TSecondaryIOSets::HallSlot(fCarNumber) : fCarNumber;
}

const TDispDataItem *TGenericDisplay::ChooseItem() const
{
    const int slot = SecondarySlot();
    // Works on a copy, so the scan adjustment below does not build up from one call to the next.
    GenericDataMaskRecord data = fMcWordPak;
    if (Panel() && Panel()->FloorNames().GetZeroStart()) {
        // With zero-start floor names, scan 5 is tested as 4, and scan 0 wraps to 255. The three
        // floor characters below it stay untouched.
        const std::uint8_t scan = std::uint8_t((data.MCFloor >> 24) - 1);
        data.MCFloor = (data.MCFloor & 0x00FFFFFFu) | (std::uint32_t(scan) << 24);
    }
    // Off the panel every secondary input is off.
    static const TSecondaryIOSets noInputs;
    const TSecondaryIOSets &sets = Panel() ? Panel()->SecondaryIOSets() : noInputs;
    // Item 0 is never a candidate, and list order is priority: the first item that passes wins.
    for (int i = 1; i < fGenericList->Count(); ++i) {
        const TDispDataItem *item = fGenericList->GetDataItem(i);
        if (!item)
            continue;
        // Every secondary number 1-64 has a switch of its own.
        const int number = item->GetSecondaryRecd().num;
        // Number 0 means the item has no secondary condition.
        if (number != 0 && !sets.Contains(slot, number))
            continue;
        // Flags, floor and message masks must all match; without car data in the list, the
        // secondary test alone decides.
        if (!fMCEmpty && !(item->GetFlagsR().Matches(data.BinMCFlags) && item->GetFloorR().Matches(data.MCFloor) &&
                           item->GetMessR().Matches(data.MCMess)))
            continue;
        return item;
    }
    return nullptr;
}

void TGenericDisplay::applyChoice(const TDispDataItem *item)
{
    // The same choice again does no work, except that text left by a preview is cleared when
    // nothing matches.
    if (item == fLastDispData) {
        if (!item && !Text().isEmpty())
            SetText(QString());
        return;
    }
    SetVisible(true);
    fLastDispData = item;
    if (item)
        ShowLiveItem(item);
    else
        SetText(QString());
}

void TGenericDisplay::SetGenericList(const TDispDataList &Value)
{
    // The old items go first, so Value must not be this display's own list.
    fGenericList->Clear();
    fGenericList->Assign(Value);
    listChanged();
    // Lets a following PreviewItem(0) through instead of being taken for a repeat.
    fActiveFloor = -1;
    if (const TDispDataItem *first = fGenericList->GetDataItem(0))
        SetDispData(first);
    else
        SetText(QString());
}

void TGenericDisplay::PreviewItem(int index)
{
    if (index == fActiveFloor || index < 0 || index >= fGenericList->Count())
        return;
    fActiveFloor = index;
    if (const TDispDataItem *item = fGenericList->GetDataItem(index))
        SetDispData(item);
    else
        SetText(QString());
}

void TGenericDisplay::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    TBaseDisplay::SetMagnifier(Value);
    fGenericList->ResizeFonts(Value);
}

void TGenericDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    fGenericList->LoadFromConfigIni(ConfigIni, kGenericList);
    // Set again after the base load, so the flag is on whatever the saved flags held.
    fControlFlags |= cfHallIOAvailable;
    // The load replaced the items, so the empty marks and the last choice must be renewed.
    listChanged();
}

void TGenericDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    fGenericList->SaveToConfigIni(ConfigIni, kGenericList);
}

} // namespace zp
