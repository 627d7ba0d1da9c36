/*
 * Runs a list editor over one display element and copies the result back only on OK. Both entry
 * points cast the request's element and return false when it is of another type, then go through
 * Prepare, set their own item range and data, and call Run. Prepare and Run share the session's
 * picture folder, so the folder one editor ends in is where the next one starts. Edited lists pass
 * through WithCapacity before the element gets them.
 */
#include "editor/timegenericeditors.h"

#include "editor/dialogs/genericeditdialog.h"
#include "editor/dialogs/timeeditdialog.h"
#include "editor/elementeditors.h"
#include "editor/listeditors.h"
#include "editor/designdocument.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/timeperiods.h"
#include "surface/genericdisplay.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace zp {

namespace {

// The picture folder these editors start in, kept for the session.
QString &LastPictureDir()
{
    static QString dir;
    return dir;
}

// list in a list of the element's own capacity.
std::unique_ptr<TDispDataList> WithCapacity(const TDispDataList &list, int capacity)
{
    // Slots keep their numbers: an empty one stays empty, and items at or past capacity are
    // dropped. With capacity 5 and a list of 3, slots 3 and 4 are left unset.
    auto out = std::make_unique<TDispDataList>(capacity);
    for (int i = 0; i < std::min(capacity, list.Count()); ++i)
        if (const TDispDataItem *item = list.GetDataItem(i)) out->SetDataItem(i, std::make_unique<TDispDataItem>(*item));
    return out;
}

// The highest item number present in list, or -1.
int HighestItem(const TDispDataList &list)
{
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.GetDataItem(i)) return i;
    return -1;
}

void Prepare(TListEditDialog &dialog, const TEditRequest &request)
{
    const TBaseDisplay &element = *request.Element;
    dialog.SetEditWidth(element.GetWidth());
    dialog.SetEditHeight(element.GetHeight());
    dialog.SetEditFont(element.GetFont());
    dialog.SetImageBkgnd(request.Background);
    const QString design = request.Document.DesignFilename();
    // A design with no file name yet has no folder to offer, so the collection folder is left as
    // it was.
    if (!design.isEmpty()) dialog.SetCollectionDir(QFileInfo(design).absolutePath());
    dialog.SetInitialDir(LastPictureDir());
}

bool Run(TListEditDialog &dialog, const TEditRequest &request)
{
    const bool ok = request.Exec(dialog);
    // Stored on Cancel as well, so a change of folder outlives edits that are discarded.
    LastPictureDir() = dialog.InitialDir();
    return ok;
}

} // namespace

bool EditScheduledMessages(TEditRequest &request)
{
    auto *element = dynamic_cast<TFMTDisplay *>(request.Element);
    if (!element) return false;
    TTimeEditDialog dialog(request.Parent());
    Prepare(dialog, request);
    dialog.SetMinItem(1);
    dialog.SetMaxItem(TTimeEditDialog::ItemLimit);
    dialog.SetDataList(element->TimeMessages());
    dialog.SetTPList(element->TimePeriods());
    // Items start at 1 here, so a current number below that opens the editor on item 1.
    dialog.SetActiveItem(std::max(element->CurrentTimeMessageNumber(), 1));
    if (!Run(dialog, request)) return false;
    const TDispDataList &messages = dialog.DataList();
    const TTimePeriodCollection &periods = dialog.TPList();
    const int active = dialog.ActiveItem();
    element->SetTimeMessages(*WithCapacity(messages, TFMTDisplay::TimeCapacity));
    element->SetTimePeriods(periods);
    // Comes last, because the number refers to the messages just stored.
    element->PreviewTimeMessage(active);
    return true;
}

bool EditGenericMessages(TEditRequest &request)
{
    auto *element = dynamic_cast<TGenericDisplay *>(request.Element);
    if (!element) return false;
    TMasterPanel &panel = request.Panel();
    TGenericEditDialog dialog(request.Parent());
    dialog.setWindowTitle(QStringLiteral("Generic Messages Edit"));
    Prepare(dialog, request);
    TFloorNames names;
    names.Assign(panel.FloorNames());
    const int car = LogicalCar(element->CarNumber());
    dialog.SetMinItem(names.MinScan(car));
    // Items numbered past the car's floors stay reachable.
    dialog.SetMaxItem(std::max(names.MaxScan(car), HighestItem(element->GenericList()) + 1));
    dialog.SetFloorList(CarFloorLabels(panel, element->CarNumber()));
    dialog.SetDataList(element->GenericList());
    if (!Run(dialog, request)) return false;
    const int active = dialog.ActiveItem();
    element->SetGenericList(*WithCapacity(dialog.DataList(), TGenericDisplay::ListCapacity));
    element->PreviewItem(active);
    return true;
}

} // namespace zp
