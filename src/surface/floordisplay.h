#pragma once
// The floor position display: shows one message item per scan slot of its
// car; item 0 is the fallback and, with ASCII floors on, shows the floor
// text the car packet carries in item 0's style.
#include "surface/basedisplay.h"

#include <QByteArray>

#include <memory>

namespace zp {

class TDispDataList;

class TFloorDisplay : public TBaseDisplay {
public:
    static constexpr int FloorListCapacity = 250;

    TFloorDisplay();
    ~TFloorDisplay() override;

    QString ClassName() const override { return QStringLiteral("TFloorDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void SetMagnifier(int Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    const TDispDataList &FloorList() const { return *fFloorList; }
    // From the item editor: copies the list, forgets the shown item and
    // shows item 0.
    void SetFloorList(const TDispDataList &Value);
    // Chooses and applies the item for scan slot s (slots without an item
    // fall back to item 0).
    void ChooseFloorItem(int s, bool live = false);

    int ActiveFloor() const { return fActiveFloor; }
    QByteArray AsciiFloor() const { return fAsciifloor; }

private:
    std::unique_ptr<TDispDataList> fFloorList;
    int fActiveFloor = -1;
    QByteArray fAsciifloor;
    QByteArray fLastAsciifloor;
};

} // namespace zp
