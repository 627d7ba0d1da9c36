#pragma once
// Elements on the clipboard: the text of a layout with one section per
// element, named by its place in the selection ("0", "1", ...), each starting
// with the element's class name under "type".
#include <QString>

#include <functional>
#include <vector>

namespace zp {

class TBaseDisplay;
class TMasterPanel;

QString ElementsToClipboardText(const std::vector<TBaseDisplay *> &elements);
// Text counts as elements when it holds "type=" anywhere.
bool ClipboardTextHoldsElements(const QString &text);
// Makes the elements the text describes on panel, in section order, each 10
// pixels right of and below where it was copied, with the panel's magnifier
// and display state; placed gets each one as it is made. An unknown class
// throws, and the elements made before it stay.
void PasteClipboardElements(TMasterPanel &panel, const QString &text,
                            const std::function<void(TBaseDisplay *)> &placed);

} // namespace zp
