#pragma once
// The direction display: one of four pictures by the car's travelling (or
// arrival) direction, hidden in view state at chosen scan slots.
#include "surface/basedisplay.h"

#include <array>
#include <bitset>

namespace zp {

class TArrowDisplay : public TBaseDisplay {
public:
    // Picture indexes: 0 stationary, 1 down, 2 up, 3 both directions.
    static constexpr int ImageCount = 4;
    static constexpr int MaxSlot = 250;
    using TImageNames = std::array<QString, ImageCount>;

    TArrowDisplay();

    QString ClassName() const override { return QStringLiteral("TArrowDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void SetDisplayState(TDisplayState Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    int Direction() const { return fDirection; }
    // 0..3 and different from the current one: shows picture d.
    void SetDirection(int d);
    int ActiveFloor() const { return fActiveFloor; }
    void SetActiveFloor(int s);

    const TImageNames &ImageNames() const { return fImageNames; }
    void SetImageNames(const TImageNames &names) { fImageNames = names; }
    bool FollowTraveling() const { return fFollowTraveling; }
    void SetFollowTraveling(bool v) { fFollowTraveling = v; }

    // The hidden slots as range text: "3-5,7," (slot 0 never written).
    QString NoDisplayText() const;
    void SetNoDisplayText(const QString &text);
    bool SlotHidden(int s) const { return s >= 0 && s <= MaxSlot && fInVisibleArray.test(std::size_t(s)); }

private:
    void UpdateVisibility();

    TImageNames fImageNames;
    int fDirection = 0;
    bool fFollowTraveling = true;
    std::bitset<MaxSlot + 1> fInVisibleArray;
    int fActiveFloor = -1;
};

} // namespace zp
