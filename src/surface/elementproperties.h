#pragma once
// What "Properties" edits of one element, as one value: place and size,
// name, layers, car, control flags, and the door-signal (message displays)
// and grid settings (destination displays) of the kinds that have them.
#include <QRect>
#include <QString>

#include <cstdint>

namespace zp {

class TBaseDisplay;

struct TElementProperties {
    QRect Bounds;
    int CarNumber = 0;
    QString Name;
    int Layer = 0;
    QString HideLayers;
    std::uint32_t ControlFlags = 0;
    // Message displays.
    bool IgnoreDoorSignal = false;
    bool InvertDoorSignal = false;
    // Destination displays.
    std::uint8_t DestFlags = 0;
    int NumRows = 1;
    int NumCols = 1;
    int ScrollDelay = 0;
    int FlashRate = 0;
    QString ValidFloors;
};

TElementProperties ReadElementProperties(const TBaseDisplay &element);
// The element takes every value its kind has.
void ApplyElementProperties(TBaseDisplay &element, const TElementProperties &properties);

} // namespace zp
