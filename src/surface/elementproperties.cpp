/*
 * Moves an element's editable settings into a plain value and back, so they can be changed apart
 * from the element. The common settings go through the base class, and a dynamic_cast decides
 * whether the message or destination settings apply as well. A field added to one function needs
 * its counterpart in the other, or an edit of it is lost.
 */
#include "surface/elementproperties.h"

#include "surface/basedisplay.h"
#include "surface/destinationdisplay.h"
#include "surface/messagedisplay.h"

namespace zp {

TElementProperties ReadElementProperties(const TBaseDisplay &element)
{
    TElementProperties p;
    p.Bounds = element.BoundsRect();
    p.CarNumber = element.CarNumber();
    p.Name = element.ElementName();
    p.Layer = element.Layer();
    p.HideLayers = element.HideLayers();
    p.ControlFlags = element.ControlFlags();
    // For other kinds the door-signal fields keep their defaults, and applying the value ignores
    // them.
    if (const auto *message = dynamic_cast<const TFMTDisplay *>(&element)) {
        p.IgnoreDoorSignal = message->IgnoreDoorSignal();
        p.InvertDoorSignal = message->InvertDoorSignal();
    }
    if (const auto *dest = dynamic_cast<const TDestinationDisplay *>(&element)) {
        p.DestFlags = dest->DestFlags();
        p.NumRows = dest->NumRows();
        p.NumCols = dest->NumCols();
        p.ScrollDelay = dest->ScrollDelay();
        p.FlashRate = dest->FlashRate();
        p.ValidFloors = dest->ValidFloors();
    }
    return p;
}

void ApplyElementProperties(TBaseDisplay &element, const TElementProperties &p)
{
    element.SetBounds(p.Bounds.left(), p.Bounds.top(), p.Bounds.width(), p.Bounds.height());
    element.SetCarNumber(p.CarNumber);
    element.SetElementName(p.Name);
    element.SetLayer(p.Layer);
    element.SetHideLayers(p.HideLayers);
    element.SetControlFlags(p.ControlFlags);
    if (auto *message = dynamic_cast<TFMTDisplay *>(&element)) {
        message->SetIgnoreDoorSignal(p.IgnoreDoorSignal);
        message->SetInvertDoorSignal(p.InvertDoorSignal);
    }
    if (auto *dest = dynamic_cast<TDestinationDisplay *>(&element)) {
        // The first argument is the number of grid cells: 3 rows of 4 columns give 12. The offset
        // is not among the properties, so the element's current one is handed back unchanged.
        dest->SetDestInfo(p.NumRows * p.NumCols, p.DestFlags, p.ScrollDelay, dest->Offset(), p.NumRows, p.NumCols,
                          p.FlashRate);
        dest->SetValidFloors(p.ValidFloors);
    }
}

} // namespace zp
