#pragma once
// The main window's uses of the item editor: floor items, floor and priority
// messages, active and non-active destinations and the item of the
// real-time and channeling displays. Each fills the editor from the element, runs it and, on OK, gives
// the element what was edited.
#include <QString>

namespace zp {

struct TEditRequest;
class TMasterPanel;

// The logical car (0..23) of an element's car slot (0-7, 9-16, 18-25).
int LogicalCar(int carSlot);
// Selector labels: the car's floor designations as the user writes them, one a line.
QString CarFloorLabels(const TMasterPanel &panel, int carSlot);

// Each returns true when the editor closed with OK and the element took the result.
bool EditFloorPosition(TEditRequest &request);
bool EditFloorMessages(TEditRequest &request);
bool EditPriorityMessages(TEditRequest &request);
bool EditActiveDestinations(TEditRequest &request);
bool EditNonActiveDestinations(TEditRequest &request);
bool EditRealTime(TEditRequest &request);
// The channeling display's item, edited as the real-time display's is.
bool EditChanneling(TEditRequest &request);

} // namespace zp
