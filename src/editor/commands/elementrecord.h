#pragma once
// An element as its layout section keeps it, with its place in the drawing
// order: enough to make the same element again, byte for byte, after it went.
#include <QString>

#include <vector>

namespace zp {

class TBaseDisplay;
class TMasterPanel;

struct TElementRecord {
    int Index = -1;       // place in the drawing order (0 at the back)
    QString ClassName;
    QString Text;         // a one-section layout text
};

TElementRecord CaptureElement(TMasterPanel &panel, TBaseDisplay *element);
// The element's section as the record of place index (an editor's copy).
TElementRecord CaptureElementAt(TBaseDisplay &element, int index);
std::vector<TElementRecord> CaptureElements(TMasterPanel &panel, const std::vector<TBaseDisplay *> &elements);
// Makes the element again at record.Index, as loading a layout would.
TBaseDisplay *InsertElement(TMasterPanel &panel, const TElementRecord &record);
// Puts the record's element in place of the one at record.Index.
TBaseDisplay *ReplaceElement(TMasterPanel &panel, const TElementRecord &record);
void RemoveElementAt(TMasterPanel &panel, int index);

} // namespace zp
