/*
 * Turns elements into small layout texts and back, so that a command can bring one back after its
 * object is gone. Capturing writes the element into a store without a file name; inserting reads
 * that text into a newly created element.
 */
#include "editor/commands/elementrecord.h"

#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/masterpanel.h"

namespace zp {

namespace {
// Shared by writing and reading: a text is read from the section it was written to.
const QString kSection = QStringLiteral("0");
}

TElementRecord CaptureElementAt(TBaseDisplay &element, int index)
{
    TLargeIniFile store{QString()};
    store.SetCurSubKey(kSection);
    store.WriteString(TElementClasses::Instance().FramingKey(element.ClassName()), element.ClassName());
    element.SaveConfigData(store);
    return TElementRecord{index, element.ClassName(), store.Text()};
}

TElementRecord CaptureElement(TMasterPanel &panel, TBaseDisplay *element)
{
    return CaptureElementAt(*element, panel.IndexOf(element));
}

std::vector<TElementRecord> CaptureElements(TMasterPanel &panel, const std::vector<TBaseDisplay *> &elements)
{
    // Elements the panel does not hold (index below 0) are left out, so the result can be shorter
    // than the input.
    std::vector<TElementRecord> records;
    for (TBaseDisplay *e : elements)
        if (panel.IndexOf(e) >= 0)
            records.push_back(CaptureElement(panel, e));
    return records;
}

TBaseDisplay *InsertElement(TMasterPanel &panel, const TElementRecord &record)
{
    const TElementClasses &classes = TElementClasses::Instance();
    TLargeIniFile store{QString()};
    store.SetText(record.Text);
    store.SetCurSubKey(kSection);
    // In the order loading takes: on the panel first, so a timed kind can join its timer list.
    TBaseDisplay *element = panel.InsertChild(record.Index, classes.Create(record.ClassName));
    element->LoadConfigData(store);
    // Taken from the panel as it is now, not from the time of capture.
    element->SetMagnifier(panel.Magnifier());
    element->SetDisplayState(TDisplayState(panel.DisplayState() | dsInclude));
    const TElementClass *kind = classes.Find(record.ClassName);
    if (kind && kind->Timed && !panel.InTimerList(element))
        panel.AddToTimerList(element);
    return element;
}

TBaseDisplay *ReplaceElement(TMasterPanel &panel, const TElementRecord &record)
{
    // Removed first, so that the new element can take over the same index.
    RemoveElementAt(panel, record.Index);
    return InsertElement(panel, record);
}

void RemoveElementAt(TMasterPanel &panel, int index)
{
    if (TBaseDisplay *e = panel.Child(index))
        panel.DeleteChild(e);
}

} // namespace zp
