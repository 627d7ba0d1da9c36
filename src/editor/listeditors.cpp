/*
 * Connects the shared item editor dialog with the different item lists an element can hold. Each
 * entry function casts the request's element copy, prepares the dialog, sets the item range,
 * labels and data, runs it, and writes back only after OK. Prepare and Run hold what the uses have
 * in common, including the picture folder that carries over from one dialog to the next.
 * EditDestinations and EditRunTimeText are the shared bodies behind pairs of entry functions that
 * differ in a list or a caption.
 */
#include "editor/listeditors.h"

#include "editor/dialogs/itemeditdialog.h"
#include "editor/elementeditors.h"
#include "editor/designdocument.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/channelingdisplay.h"
#include "surface/destinationdisplay.h"
#include "surface/floordisplay.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"
#include "surface/realtimedisplay.h"

#include <QFileInfo>

#include <memory>

namespace zp {

namespace {

// The picture folder the editors start in, kept for the session.
QString &LastPictureDir()
{
    // One string for the whole program run: Prepare reads it and Run writes it through the
    // returned reference.
    static QString dir;
    return dir;
}

// list copied into a list of the element's own capacity, so the element keeps
// room for items beyond the range edited now.
std::unique_ptr<TDispDataList> WithCapacity(const TDispDataList &list, int capacity)
{
    // Items keep their index and gaps stay gaps. With capacity 10 and a list of 4, indexes 0 to 3
    // are copied and the rest are left unset; with a list of 12, the items at 10 and 11 are
    // dropped.
    auto out = std::make_unique<TDispDataList>(capacity);
    for (int i = 0; i < std::min(capacity, list.Count()); ++i)
        if (const TDispDataItem *item = list.GetDataItem(i))
            out->SetDataItem(i, std::make_unique<TDispDataItem>(*item));
    return out;
}

QString LabelsOf(const TAsciiToScan &translator) { return TFloorNames::StoredToEdit(translator.FloorList()); }

// The folder of the collection the design came from (empty for a plain layout).
QString CollectionDir(TEditRequest &request)
{
    const QString collection = request.Document.DesColFilename();
    return collection.isEmpty() ? QString() : QFileInfo(collection).absolutePath();
}

// What every use sets alike.
void Prepare(TItemEditDialog &dialog, TEditRequest &request, const QString &caption, int width, int height,
             const QImage &background)
{
    // The background is a parameter, not taken from the request, because the destination editors
    // show a single cell and grab a picture of that size.
    dialog.setWindowTitle(caption);
    dialog.SetEditWidth(width);
    dialog.SetEditHeight(height);
    dialog.SetEditFont(request.Element->GetFont());
    dialog.SetImageBkgnd(background);
    dialog.SetCollectionDir(CollectionDir(request));
    dialog.SetInitialDir(LastPictureDir());
}

bool Run(TItemEditDialog &dialog, TEditRequest &request)
{
    const bool ok = request.Exec(dialog);
    // Taken over after Cancel as well, so a folder the user browsed to is offered next time either
    // way.
    LastPictureDir() = dialog.InitialDir();
    return ok;
}

// The car's scan range and labels.
void SetCarRange(TItemEditDialog &dialog, const TMasterPanel &panel, int carSlot)
{
    TFloorNames names;
    names.Assign(panel.FloorNames());
    // The element's car slot has gaps in its numbering, while the floor names are indexed by
    // logical car, so the slot is converted before any lookup.
    const int car = LogicalCar(carSlot);
    dialog.SetMinItem(names.MinScan(car));
    dialog.SetMaxItem(names.MaxScan(car));
    dialog.SetFloorList(TFloorNames::StoredToEdit(names.FloorList(car)));
}

bool EditDestinations(TEditRequest &request, bool active)
{
    // The cast is unchecked. It relies on the case list in elementeditors.cpp, which pairs these
    // entry functions with TDestinationDisplay only.
    auto &element = static_cast<TDestinationDisplay &>(*request.Element);
    // The inner limit prevents a division by zero when there are no columns or rows, the outer one
    // keeps the cell at least one pixel wide. A width of 200 with 3 columns gives 66.
    const int cellWidth = std::max(element.GetWidth() / std::max(element.NumCols(), 1), 1);
    const int cellHeight = std::max(element.GetHeight() / std::max(element.NumRows(), 1), 1);
    // One cell of the bottom row.
    const QImage cell = GrabElementBackground(request.Panel(), request.Live,
                                              QRect(0, element.GetHeight() - cellHeight, cellWidth, cellHeight));
    TItemEditDialog dialog(request.Parent());
    Prepare(dialog, request,
            active ? QStringLiteral("Active Destinations Edit") : QStringLiteral("NON-Active Destinations Edit"),
            cellWidth, cellHeight, cell);
    dialog.SetWordWrap(false);
    TAsciiToScan floors;
    // The floors come from the element's own valid floors, not from a car, so the range and the
    // labels are both taken from this translator.
    floors.SetTransString(element.ValidFloors());
    dialog.SetMinItem(floors.MinScan());
    dialog.SetMaxItem(floors.MaxScan());
    dialog.SetFloorList(LabelsOf(floors));
    dialog.SetFillList(TFloorNames::StoredToEdit(element.ValidFloors()));
    dialog.SetDataList(active ? element.SelectedList() : element.NotSelectedList());
    dialog.SetActiveItem(0);
    if (!Run(dialog, request))
        return false;
    // The dialog's list is widened to the element's full capacity before it replaces the selected
    // or the not selected list; the other list is left as it is.
    const auto list = WithCapacity(dialog.DataList(), TDestinationDisplay::ListCapacity);
    if (active)
        element.SetSelectedList(*list);
    else
        element.SetNotSelectedList(*list);
    return true;
}

} // namespace

// Closes the gaps between the slot groups: 0 to 7 stay, 9 to 16 become 8 to 15, and 18 to 25
// become 16 to 23. Negative slots count as car 0, and large ones stop at the last car.
int LogicalCar(int carSlot)
{
    // The highest group is tested first, since slot 18 would also pass the test for 9 and then
    // lose only one instead of two.
    if (carSlot >= 18)
        return std::min(carSlot - 2, TFloorNames::CarCount - 1);
    if (carSlot >= 9)
        return carSlot - 1;
    return std::max(carSlot, 0);
}

QString CarFloorLabels(const TMasterPanel &panel, int carSlot)
{
    TFloorNames names;
    names.Assign(panel.FloorNames());
    return TFloorNames::StoredToEdit(names.FloorList(LogicalCar(carSlot)));
}

bool EditFloorPosition(TEditRequest &request)
{
    auto &element = static_cast<TFloorDisplay &>(*request.Element);
    const TMasterPanel &panel = request.Panel();
    TItemEditDialog dialog(request.Parent());
    Prepare(dialog, request, QStringLiteral("Floor Position Edit"), element.GetWidth(), element.GetHeight(),
            request.Background);
    SetCarRange(dialog, panel, element.CarNumber());
    dialog.SetLinkVisible(true);
    dialog.SetControlFlags(element.ControlFlags());
    // The fill list uses the same logical car as the range set above, so both describe the floors
    // of one car.
    dialog.SetFillList(TFloorNames::StoredToEdit(panel.FloorNames().GetFloorStr(LogicalCar(element.CarNumber()))));
    dialog.SetDataList(element.FloorList());
    dialog.SetActiveItem(element.ActiveFloor());
    if (!Run(dialog, request))
        return false;
    // The item that was active when the dialog closed is chosen last, once the new list is in the
    // element, so the choice is made from the edited items.
    const int active = dialog.ActiveItem();
    element.SetFloorList(*WithCapacity(dialog.DataList(), TFloorDisplay::FloorListCapacity));
    element.SetControlFlags(dialog.ControlFlags());
    element.ChooseFloorItem(active);
    return true;
}

bool EditFloorMessages(TEditRequest &request)
{
    auto &element = static_cast<TFMTDisplay &>(*request.Element);
    TItemEditDialog dialog(request.Parent());
    Prepare(dialog, request, QStringLiteral("Floor Message Edit"), element.GetWidth(), element.GetHeight(),
            request.Background);
    SetCarRange(dialog, request.Panel(), element.CarNumber());
    dialog.SetDataList(element.FloorMessages());
    dialog.SetActiveItem(element.ActiveFloor());
    if (!Run(dialog, request))
        return false;
    // As with the floor items, the preview follows the new list, so the element shows the edited
    // message of the floor last worked on.
    const int active = dialog.ActiveItem();
    element.SetFloorMessages(*WithCapacity(dialog.DataList(), TFMTDisplay::FloorCapacity));
    element.PreviewFloorMessage(active);
    return true;
}

bool EditPriorityMessages(TEditRequest &request)
{
    auto &element = static_cast<TFMTDisplay &>(*request.Element);
    TItemEditDialog dialog(request.Parent());
    Prepare(dialog, request, QStringLiteral("Priority Message Edit"), element.GetWidth(), element.GetHeight(),
            request.Background);
    dialog.SetSelectorCaption(QStringLiteral("Priority Number:"));
    // Priorities have no floor names. The translator expands "1-63" into the selector labels, and
    // the minimum and maximum below must cover the same range.
    TAsciiToScan numbers;
    numbers.SetTransString(QStringLiteral("1-63"));
    dialog.SetMinItem(1);
    dialog.SetMaxItem(63);
    dialog.SetFloorList(LabelsOf(numbers));
    dialog.SetDataList(element.PriorityMessages());
    dialog.SetActiveItem(element.LocalPriorityMess());
    if (!Run(dialog, request))
        return false;
    // The preview makes the element copy show the priority message that was active in the dialog,
    // after the new messages are in place.
    const int active = dialog.ActiveItem();
    element.SetPriorityMessages(*WithCapacity(dialog.DataList(), TFMTDisplay::PriorityCapacity));
    element.PreviewPriorityMessage(active);
    return true;
}

bool EditActiveDestinations(TEditRequest &request) { return EditDestinations(request, true); }
bool EditNonActiveDestinations(TEditRequest &request) { return EditDestinations(request, false); }

namespace {

// What the real-time and channeling editors share: the element's one item
// with its base text, and the priority numbers at which it shows nothing.
bool EditRunTimeText(TEditRequest &request, const QString &caption, TItemEditDialog &dialog)
{
    // Serves both TRealTimeDisplay and TChannelingDisplay through the type TRunTimeTextDisplay.
    // The caller owns the dialog, so it can set options before this call and read them after it.
    auto &element = static_cast<TRunTimeTextDisplay &>(*request.Element);
    TMasterPanel &panel = request.Panel();
    Prepare(dialog, request, caption, element.GetWidth(), element.GetHeight(), request.Background);
    // The highest member of the element's no-display set is passed as the upper limit for the slot
    // numbers the user may enter.
    dialog.SetNoDisplaySlots(element.NoDisplayText(), element.NoDisplayBits().MaxMember());
    dialog.SetSelectorCaption(QStringLiteral("Create Item"));
    dialog.SetMinItem(1);
    dialog.SetMaxItem(1);
    dialog.SetFloorList(QStringLiteral("RTM\n"));
    dialog.SetTestData(panel.TrafficData().GetLines(1, 8));
    // The single item sits at index 1, matching the range 1 to 1 above, so the list needs a
    // capacity of 2.
    TDispDataList list(2);
    auto item = std::make_unique<TDispDataItem>();
    element.GetDispDataItem(item.get());
    // The item first takes the element's look, then its text is replaced by the base text, which
    // is what the user edits.
    item->SetText(element.BaseText());
    list.SetDataItem(1, std::move(item));
    dialog.SetDataList(list);
    if (!Run(dialog, request))
        return false;
    if (const TDispDataItem *edited = dialog.DataList().GetDataItem(1)) {
        element.SetDispData(edited);
    } else {
        // An emptied text takes the item out of the list; the font and
        // effects chosen with it are still the element's.
        TDispDataItem look;
        dialog.DispLabel().GetDispDataItem(&look);
        look.SetText(QString());
        element.SetDispData(&look);
    }
    element.SetNoDisplayText(dialog.NoDisplaySlots());
    return true;
}

} // namespace

bool EditRealTime(TEditRequest &request)
{
    auto &element = static_cast<TRealTimeDisplay &>(*request.Element);
    TItemEditDialog dialog(request.Parent());
    // Has to happen before the dialog runs. The half-screen choice is read back below only after
    // OK.
    dialog.ShowHalfScreen(element.HalfScreen());
    const bool intercom = request.Panel().LiveDataType() & ldtIntercom;
    if (!EditRunTimeText(request,
                         intercom ? QStringLiteral("Evac/Intercom Display Edit") : QStringLiteral("Deze Display Edit"),
                         dialog))
        return false;
    element.SetHalfScreen(dialog.HalfScreen());
    return true;
}

bool EditChanneling(TEditRequest &request)
{
    TItemEditDialog dialog(request.Parent());
    return EditRunTimeText(request, QStringLiteral("Channeling Display Edit"), dialog);
}

} // namespace zp
