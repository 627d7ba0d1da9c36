#pragma once
// A design's table of 27 secondary I/O sets (numbers 1 to 64), one per car
// slot; slots 8, 17 and 26 are the three groups' hall slots. The master panel
// owns it; the simulator switches numbers, the generic display tests them.
#include "storage/floornames.h"

#include <array>

namespace zp {

class TSecondaryIOSets {
public:
    static constexpr int SlotCount = 27;
    static constexpr int MaxNumber = 64;

    TSecondaryIOSets() { fSets.fill(TNumberSet(MaxNumber)); }

    bool Contains(int slot, int number) const { return valid(slot) && fSets[slot].Contains(number); }
    // Numbers outside 1..64 are ignored.
    void Toggle(int slot, int number)
    {
        if (valid(slot) && number >= 1 && number <= MaxNumber) fSets[slot].Toggle(number);
    }
    void Clear(int slot)
    {
        if (valid(slot)) fSets[slot].Clear();
    }
    void ClearAll()
    {
        for (auto &s : fSets) s.Clear();
    }
    const TNumberSet &Set(int slot) const { return fSets[valid(slot) ? slot : 0]; }

    // The hall slot of a car slot's group: 8 for slots below 8, 17 for 9-16,
    // 26 above.
    static int HallSlot(int slot) { return slot < 8 ? 8 : slot <= 16 ? 17 : 26; }

private:
    static bool valid(int slot) { return slot >= 0 && slot < SlotCount; }
    std::array<TNumberSet, SlotCount> fSets;
};

} // namespace zp
