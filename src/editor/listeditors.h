#pragma once
// The main window's uses of the item editor: floor items, floor and priority
// messages, active and non-active destinations and the real-time display's
// item. Each fills the editor from the element, runs it and, on OK, gives
// the element what was edited. background is the design behind the element
// (element-sized; the destination editors take one cell of its bottom row).
#include <QImage>
#include <QString>

#include <functional>

namespace zp {

class TDestinationDisplay;
class TFloorDisplay;
class TFMTDisplay;
class TItemEditDialog;
class TMasterPanel;
class TRealTimeDisplay;

// How the item editor is run: true for OK. Tests replace it.
extern std::function<bool(TItemEditDialog &)> ItemEditDialogExec;

// The logical car (0..23) of an element's car slot (0-7, 9-16, 18-25).
int LogicalCar(int carSlot);
// Selector labels: the car's floor designations as the user writes them, one a line.
QString CarFloorLabels(const TMasterPanel &panel, int carSlot);

// Each returns true when the editor closed with OK and the element took the result.
bool EditFloorPosition(TMasterPanel &panel, TFloorDisplay &element, const QImage &background,
                       const QString &collectionDir);
bool EditFloorMessages(TMasterPanel &panel, TFMTDisplay &element, const QImage &background,
                       const QString &collectionDir);
bool EditPriorityMessages(TMasterPanel &panel, TFMTDisplay &element, const QImage &background,
                          const QString &collectionDir);
// active: "Active Destinations Edit", else "NON-Active Destinations Edit".
bool EditDestinations(TMasterPanel &panel, TDestinationDisplay &element, bool active, const QImage &background,
                      const QString &collectionDir);
bool EditRealTime(TMasterPanel &panel, TRealTimeDisplay &element, const QImage &background,
                  const QString &collectionDir);

} // namespace zp
