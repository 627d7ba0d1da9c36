#pragma once
// The generic display ("Generic Messages"): picks one item of its list by
// matching the car's live data against the masks each item carries, and by
// the secondary inputs switched on for the car (or its group's hall slot).
#include "surface/basedisplay.h"

#include <cstdint>
#include <memory>

namespace zp {

class TDispDataList;

// The car's last live data as the items' masks test it.
struct GenericDataMaskRecord {
    std::uint32_t BinMCFlags = 0; // Flags + 256 x Flags2
    std::uint32_t MCFloor = 0;    // MSChar, MDChar, LSChar, Scan (byte 0 to 3)
    std::uint32_t MCMess = 0;     // three blanks, then MessNum in byte 3
    bool operator==(const GenericDataMaskRecord &) const = default;

    static GenericDataMaskRecord FromPacket(const TWMLPacket &packet);
};

class TGenericDisplay : public TBaseDisplay {
public:
    static constexpr int ListCapacity = 250;

    TGenericDisplay();
    ~TGenericDisplay() override;

    QString ClassName() const override { return QStringLiteral("TGenericDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void SetMagnifier(int Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    const TDispDataList &GenericList() const { return *fGenericList; }
    // From the editor: copies the list and previews item 0.
    void SetGenericList(const TDispDataList &Value);
    // Shows item index (within the list) when it is not the one previewed.
    void PreviewItem(int index);

    // The secondary I/O slot the items test: the car, or with the Hall IO
    // flag its group's hall slot.
    int SecondarySlot() const;
    // The first item from 1 on whose secondary and mask tests pass, or null.
    const TDispDataItem *ChooseItem() const;

    const GenericDataMaskRecord &McWordPak() const { return fMcWordPak; }
    bool MCEmpty() const { return fMCEmpty; }
    bool SecondaryEmpty() const { return fSecondaryEmpty; }
    const TDispDataItem *LastDispData() const { return fLastDispData; }

private:
    void applyChoice(const TDispDataItem *item);
    void listChanged();

    std::unique_ptr<TDispDataList> fGenericList;
    GenericDataMaskRecord fMcWordPak;
    bool fMCEmpty = true;
    bool fSecondaryEmpty = true;
    const TDispDataItem *fLastDispData = nullptr;
    int fActiveFloor = -1;
};

} // namespace zp
