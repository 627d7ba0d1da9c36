/*
 * Turns destination messages into a status per floor, the statuses into an ordered list of cells,
 * and a window of that list into a painted grid. HandleMessage changes fDestStatus, and BuildCells
 * derives fCellsData from it afresh, so a status change shows only after a rebuild. OnTimer moves
 * the window start and the flash phase, and Paint maps grid positions to cells through
 * CellAtPosition and PositionRect. Changing the grid, the valid floors or a list clears the
 * statuses, while a new magnification keeps them.
 */
#include "surface/destinationdisplay.h"

#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "platform/ansicodec.h"
#include "render/effectlabel.h"
#include "render/textpaint.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QPainter>

#include <algorithm>

namespace zp {

namespace {

const QString kDestInfo = QStringLiteral("DestInfo");
const QString kValidFloors = QStringLiteral("ValidFloors");
const QString kSelectedList = QStringLiteral("FSelDest");
const QString kNotSelectedList = QStringLiteral("FNSDest");

// Kept apart from the lists' own pictures; a handful is plenty for a sign.
constexpr std::size_t kMaxCellPictures = 64;

// Strips leading spaces only; trailing ones stay and count when byIndex compares texts.
QString withoutLeadingBlanks(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

// A picture named by a cell's text, owned by the element.
class TDestinationDisplay::TCellPicture : public IQVPictureOwner {
public:
    // The picture reports back through this object, which forwards to the element, so a
    // TCellPicture must not outlive its owner.
    explicit TCellPicture(TDestinationDisplay *owner) : fOwner(owner), fPicture(this) {}
    QRect PictureOwnerBounds() const override { return fOwner->BoundsRect(); }
    void PictureOwnerRepaint() override { fOwner->Invalidate(); }
    QString PictureOwnerFolder() const override { return fOwner->PictureOwnerFolder(); }
    TQVPicture &Picture() { return fPicture; }
    QString Caption;

private:
    TDestinationDisplay *fOwner;
    TQVPicture fPicture;
};

TDestinationDisplay::TDestinationDisplay()
    : TBaseDisplay(QStringLiteral("Destination Display")),
      fSDestList(std::make_unique<TDispDataList>(ListCapacity)),
      fNSDestList(std::make_unique<TDispDataList>(ListCapacity))
{
    fCarNumber = -1;
    // Also builds the first cells: the default 3 x 1 grid with dfFixed starts with floors 1 to 3.
    SetValidFloors(QStringLiteral("1 - 3"));
}

TDestinationDisplay::~TDestinationDisplay()
{
    // LoadConfigData put this element on the panel's timer list, which must not keep a pointer to
    // a destroyed element.
    if (Panel())
        Panel()->RemoveFromTimerList(this);
    // The pictures hold a plain pointer to this element, so they go while it is still whole.
    fCellPictures.clear();
}

// ---- Settings ---------------------------------------------------------------------

bool TDestinationDisplay::boundGrid(int &cells, int &rows, int &cols)
{
    // The sides are bounded first, because the cell check below uses their product. Rows 40,
    // columns 1 and cells 40 become 32, 1 and 32, whereas 5 x 8 with 40 cells passes unchanged.
    bool changed = false;
    for (int *side : {&rows, &cols}) {
        if (*side > MaxGridSide) {
            *side = MaxGridSide;
            changed = true;
        }
    }
    // Cells that are not rows x columns make one row or column of that many.
    if (cells > MaxGridSide && cells != std::max(rows, 1) * std::max(cols, 1)) {
        cells = MaxGridSide;
        changed = true;
    }
    return changed;
}

void TDestinationDisplay::SetDestInfo(int cells, TDestFlags flags, int scrollDelay, int offset, int rows, int cols,
                                      int flashRate)
{
    // The arguments are local copies, so a caller that wants to report the bounding has to call
    // boundGrid itself, as LoadConfigData does.
    boundGrid(cells, rows, cols);
    fDestFlags = flags;
    fScrollDelay = scrollDelay;
    fOffset = offset;
    fFlashRate = flashRate;
    fNumRows = std::max(rows, 1);
    fNumCols = std::max(cols, 1);
    fNumCells = cells > 0 ? cells : fNumRows * fNumCols;
    // The cell count wins over the sides: 5 cells in a 2 x 2 grid become 5 rows of one column with
    // dfVertical, else one row of 5.
    if (fNumRows * fNumCols != fNumCells) {
        if (fDestFlags & dfVertical) {
            fNumRows = fNumCells;
            fNumCols = 1;
        } else {
            fNumRows = 1;
            fNumCols = fNumCells;
        }
    }
    // The window restarts at the first cell with a full delay, since the old start may make no
    // sense in the new grid.
    fLocalTimerCount = fScrollDelay;
    fcurrentstartcell = 1;
    // Passing the current text skips the conversion but still clears the statuses and recomputes
    // fMaxFloors, which depends on the new grid and flags.
    SetValidFloors(ValidFloors());
}

void TDestinationDisplay::SetValidFloors(const QString &text)
{
    if (text != fFloorToNum.GetTransString()) {
        fFloorToNum.ClearError();
        fFloorToNum.SetTransString(text);
    }
    ClearCells();
    // With dfFixed the floors are limited to what the grid holds, so 3 x 1 covers floors 1 to 3.
    // Otherwise all 250 floors are candidates, as only selected ones take a cell.
    fMaxFloors = (fDestFlags & dfFixed) ? std::min(fNumRows * fNumCols, int(MaxFloor)) : MaxFloor;
    BuildCells();
}

void TDestinationDisplay::SetSelectedList(const TDispDataList &Value)
{
    fSDestList->Clear();
    fSDestList->Assign(Value);
    // The statuses are dropped with the old items, so no destination is selected until new
    // messages arrive.
    ClearCells();
    BuildCells();
}

void TDestinationDisplay::SetNotSelectedList(const TDispDataList &Value)
{
    fNSDestList->Clear();
    fNSDestList->Assign(Value);
    ClearCells();
    BuildCells();
}

void TDestinationDisplay::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    TBaseDisplay::SetMagnifier(Value);
    // Cells are copies of list items, so resizing the lists' fonts changes nothing on screen until
    // the rebuild below. The statuses survive it.
    fSDestList->ResizeFonts(Value);
    fNSDestList->ResizeFonts(Value);
    BuildCells();
}

// ---- State ---------------------------------------------------------------------------

const OrderAsc_Record &TDestinationDisplay::DestStatus(int floor) const
{
    // An out-of-range floor gets a shared blank record, so the returned reference is valid for
    // every argument.
    static const OrderAsc_Record none;
    return floor >= 0 && floor <= MaxFloor ? fDestStatus[std::size_t(floor)] : none;
}

const TDispDataItem *TDestinationDisplay::Cell(int i) const
{
    // A number outside the list and a cell without an item both give null, which lets Paint pass
    // the 0 of an empty position straight in.
    if (i < 1 || i > int(fCellsData.size()) || !fCellsData[std::size_t(i - 1)])
        return nullptr;
    return &*fCellsData[std::size_t(i - 1)];
}

bool TDestinationDisplay::CellFlashes(int i) const
{
    const TDispDataItem *cell = Cell(i);
    return cell && cell->GetStyleHighlight() == eoReal;
}

void TDestinationDisplay::ClearCells()
{
    // Status texts are left behind, which is harmless because mode 0 does not read them.
    // fMaxFloors stays as it is, and the callers here follow with BuildCells, which also requests
    // the repaint.
    fCellsData.clear();
    fUsedCells = 0;
    for (auto &s : fDestStatus) {
        s.Mode = 0;
        s.Redirect = 0;
    }
    fOrderConvert.fill(0);
    fItemsToFlash = false;
    fFlashOn = true;
}

void TDestinationDisplay::BuildCells()
{
    // Walks the floors upwards from 1, so cells come out in floor order and status 0 never shows.
    // A floor whose list has no item still adds an empty cell, which holds its place and counts in
    // fUsedCells.
    fCellsData.clear();
    int last = 0;
    const int top = std::min(fMaxFloors, int(MaxFloor));
    for (int n = 1; n <= top; ++n) {
        const OrderAsc_Record &s = fDestStatus[std::size_t(n)];
        std::optional<TDispDataItem> cell;
        switch (s.Mode) {
        case 1:
            if (const TDispDataItem *item = fSDestList->GetDataItem(n))
                cell = *item;
            break;
        case 2:
        case 3: {
            // With a redirect, the item of that floor appears with its own text. Without one, item
            // 1 only lends its style and the message text replaces its text.
            const TDispDataItem *item = fSDestList->GetDataItem(s.Redirect != 0 ? s.Redirect : 1);
            if (item) {
                cell = *item;
                if (s.Redirect == 0)
                    cell->SetText(s.Text);
                // The flash mark travels in the highlight-style byte.
                cell->SetStyleHighlight(s.Mode == 3 ? eoReal : eoNormal);
            }
            break;
        }
        case 0:
            // Without dfFixed an unselected floor takes no cell and the later ones close up.
            if (!(fDestFlags & dfFixed))
                continue;
            if (const TDispDataItem *item = fNSDestList->GetDataItem(n))
                cell = *item;
            break;
        default:
            continue;
        }
        fCellsData.push_back(std::move(cell));
        last = n;
    }
    // Later rebuilds stop at the last floor that got a cell. With floors 2 and 7 selected this
    // becomes 7, so a message for floor 9 must call raiseMaxFloors before rebuilding or it would
    // not be reached.
    if (last > 0)
        fMaxFloors = last;
    fUsedCells = int(fCellsData.size());
    Invalidate();
}

void TDestinationDisplay::raiseMaxFloors(int floor)
{
    if (floor > fMaxFloors)
        fMaxFloors = std::min(floor, int(MaxFloor));
}

// ---- Live data ------------------------------------------------------------------------

void TDestinationDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmDestination) {
        // A source 3 message ends here and does not reach the base class either. Source 1 names
        // its floor by text; the remaining sources go by slot number.
        const TDestination_record r = Message.As<TDestination_record>();
        // Secondary I/O messages belong to the generic display.
        if (r.Source == 3)
            return;
        // The floor text is a fixed field of three bytes, so unused zero bytes are turned into
        // blanks before any lookup.
        QString text = decodeAnsi(QByteArrayView(r.Floor, 3));
        text.replace(QChar(0), QLatin1Char(' '));
        if (r.Source == 1)
            byFloorText(r.Command, text);
        else
            byIndex(r.Command, text, r.Slot);
    }
    TBaseDisplay::HandleMessage(Message);
}

void TDestinationDisplay::byFloorText(int code, QString text)
{
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    const int n = fFloorToNum.Convert(TAsciiToScan::FloorKey(text), 0, 0);
    // Code 2 deselects every floor, whatever the text says. Any other code becomes the mode of the
    // named floor directly, so 0 deselects it and 1 selects it.
    if (code == 2) {
        for (auto &s : fDestStatus)
            s.Mode = 0;
        // Restores the full run of floors for the fixed layout, as far as the valid floors go.
        if (fDestFlags & dfFixed)
            fMaxFloors = std::min(fFloorToNum.GetCount(), int(MaxFloor));
    } else if (n >= 0 && n <= MaxFloor) {
        if (fDestStatus[std::size_t(n)].Mode != code)
            fDestStatus[std::size_t(n)].Mode = std::uint8_t(code);
        raiseMaxFloors(n);
    }
    BuildCells();
}

void TDestinationDisplay::byIndex(int code, QString text, int index)
{
    // The replacements come before both the lookup and the storing, so the floor is found by the
    // same characters that are shown.
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    text.replace(QLatin1Char(':'), QLatin1Char('*'));
    text.replace(QLatin1Char('='), QLatin1Char('-'));
    text.replace(QLatin1Char('@'), QLatin1Char('*'));
    text.replace(QLatin1Char('['), QLatin1Char(' '));
    // A blank text gives -1 to keep it apart from a lookup result of 0: in a fixed layout code 1
    // accepts the blank and ignores the 0.
    const int a = text.trimmed().isEmpty() ? -1 : fFloorToNum.Convert(TAsciiToScan::FloorKey(text), 0, 0);
    // In a fixed layout the slot only identifies the call, and the status belongs to the floor. If
    // slot 4 comes with a text that converts to 7, status 7 is used and the pair is remembered. A
    // later message for slot 4 with blank text then reaches floor 7 again.
    if ((fDestFlags & dfFixed) && index < int(fOrderConvert.size())) {
        if (a > 0) {
            fOrderConvert[std::size_t(index)] = a;
            index = a;
        } else {
            index = fOrderConvert[std::size_t(index)];
        }
    }
    text = withoutLeadingBlanks(text);
    // Checked after the slot has been mapped, because the mapped number is what indexes
    // fDestStatus.
    if (code > 6 || index < 0 || index > MaxFloor)
        return;
    OrderAsc_Record &s = fDestStatus[std::size_t(index)];
    switch (code) {
    case 1:
        // A repeat of what is already shown returns early and saves the rebuild. A flashing floor
        // does not match, so code 1 makes it steady again.
        if ((s.Mode == 2 && s.Text == text) || ((fDestFlags & dfFixed) && a == 0))
            return;
        s.Mode = 2;
        // A blank or unknown floor text shows selected item 1 with the text.
        s.Redirect = std::uint8_t(a > 0 ? a : 0);
        s.Text = text;
        raiseMaxFloors(index);
        break;
    case 3:
        if (s.Mode == 3)
            return;
        // A text starts the flashing whatever the mode was. Without one, only a floor already in
        // mode 2 can flash, since there would be nothing to show for the others.
        if (!text.isEmpty()) {
            s.Mode = 3;
            s.Text = text;
        } else if (s.Mode == 2) {
            s.Mode = 3;
        }
        raiseMaxFloors(index);
        break;
    case 4:
        // The remembered slots go with the destinations, so a later blank message cannot reach a
        // floor from before the clearing.
        for (auto &st : fDestStatus)
            st.Mode = 0;
        fOrderConvert.fill(0);
        break;
    case 5:
        // Codes 5 and 6 switch all floors between steady and flashing. Mode 1 floors are left
        // alone, as they carry no message text.
        for (auto &st : fDestStatus)
            if (st.Mode == 2)
                st.Mode = 3;
        break;
    case 6:
        for (auto &st : fDestStatus)
            if (st.Mode == 3)
                st.Mode = 2;
        break;
    default: // 0 and 2
        if (s.Mode == 0)
            return;
        s.Mode = 0;
        s.Text.clear();
        break;
    }
    BuildCells();
}

// ---- Timer ---------------------------------------------------------------------------------

std::uint32_t TDestinationDisplay::OnTimer()
{
    // The result is fHideLayersWord on a tick that changes the picture and 0 on the others.
    std::uint32_t result = 0;
    --fLocalFlashTimer;
    // With a flash rate of 7 the phase turns on every seventh tick. The counter keeps falling
    // while nothing flashes, so the first flashing cell need not wait a full period.
    if (fLocalFlashTimer < 1 && fItemsToFlash) {
        fLocalFlashTimer = fFlashRate;
        fFlashOn = !fFlashOn;
        Invalidate();
        result = fHideLayersWord;
    }
    --fLocalTimerCount;
    if (fLocalTimerCount > 0)
        return result;
    // One scroll or page step is taken per fScrollDelay ticks, 40 by default.
    fLocalTimerCount = fScrollDelay;
    if (fUsedCells <= fNumCells) {
        if (fcurrentstartcell == 1)
            return result;
        // The cells fit again after a longer list had moved the window, so it returns to the start
        // once.
        fcurrentstartcell = 1;
    } else if (fNumRows == 1 || fNumCols == 1) {
        // A scrolling strip; its window may start at the empty position
        // after the last cell.
        if (++fcurrentstartcell > fUsedCells + 1)
            fcurrentstartcell = 1;
    } else {
        // Paging: each page starts with the flash phase on.
        fLocalFlashTimer = fFlashRate;
        fFlashOn = true;
        // With 6 positions and 14 cells the pages start at 1, 7 and 13; 19 is past the end and
        // goes back to 1.
        fcurrentstartcell += fNumCells;
        if (fcurrentstartcell > fUsedCells)
            fcurrentstartcell = 1;
    }
    Invalidate();
    return fHideLayersWord;
}

// ---- Painting ---------------------------------------------------------------------------------

int TDestinationDisplay::PositionCount() const { return std::min(fNumCells, fNumRows * fNumCols); }

int TDestinationDisplay::CellAtPosition(int position) const
{
    if (position < 0 || position >= PositionCount())
        return 0;
    // When everything fits, the window start is ignored, so the cells are right even before
    // OnTimer has reset it.
    if (fUsedCells <= fNumCells)
        return position + 1 <= fUsedCells ? position + 1 : 0;
    if (fNumRows == 1 || fNumCols == 1) {
        // Past the last cell one position stays empty, then cell 1 follows.
        const int k = (fcurrentstartcell - 1 + position) % (fUsedCells + 1) + 1;
        // With 5 cells and the window at 5, positions 0, 1 and 2 give 5, 6 and 1, and the 6 is the
        // empty place.
        return k <= fUsedCells ? k : 0;
    }
    // Pages do not wrap, so the last one may end in empty positions.
    const int k = fcurrentstartcell + position;
    return k <= fUsedCells ? k : 0;
}

QRect TDestinationDisplay::PositionRect(int position) const
{
    // Whole-pixel division: a width of 100 with 3 columns gives cells of 33 and leaves one pixel
    // over at the right edge.
    const int w = GetWidth() / fNumCols;
    const int h = GetHeight() / fNumRows;
    const int r = position / fNumCols;
    int c = position % fNumCols;
    const bool reversed = fDestFlags & dfReversed;
    if (fNumRows == 1 && reversed)
        c = fNumCols - 1 - c;
    // In a grid of 3 rows and 2 columns, position 0 lies at the bottom left and position 3 in the
    // middle row on the right.
    const int row = reversed ? r : fNumRows - 1 - r; // bottom row first unless reversed
    return QRect(c * w, row * h, w, h);
}

void TDestinationDisplay::Paint(QPainter &p)
{
    if (!fVisible)
        return;
    // In layout state a masked element is drawn too, so it can still be seen while editing.
    const bool layout = fDisplayState & dsLayout;
    if (layout || !fObjectMasked) {
        p.save();
        p.translate(GetLeft(), GetTop());
        p.setClipRect(ClientRect(), Qt::IntersectClip);
        const int count = PositionCount();
        for (int pos = 0; pos < count; ++pos) {
            const int cell = CellAtPosition(pos);
            if (const TDispDataItem *item = Cell(cell))
                drawCell(p, *item, CellFlashes(cell), PositionRect(pos));
        }
        // Undoes the shift to the element's corner and the clipping before the outline is drawn.
        p.restore();
    }
    if (layout)
        DrawLayoutOutline(p);
}

void TDestinationDisplay::drawCell(QPainter &p, const TDispDataItem &cell, bool flashes, const QRect &rect)
{
    QString text = cell.GetText();
    if (text.isEmpty())
        return;
    if (flashes) {
        // Painting is what tells OnTimer that a phase is needed, so flashing cells outside the
        // window do not start it. The mark is set before the phase check and stays until
        // ClearCells.
        fItemsToFlash = true;
        if (!fFlashOn)
            return;
    }
    if (PictureReference::IsReference(text)) {
        auto it = fCellPictures.find(text);
        if (it == fCellPictures.end()) {
            // A full store is emptied at once instead of tracking which picture was used last;
            // those still shown are loaded again as they are painted.
            if (fCellPictures.size() >= kMaxCellPictures)
                fCellPictures.clear();
            auto picture = std::make_unique<TCellPicture>(this);
            picture->Picture().SetDisplayState(fDisplayState);
            // The caption is returned only by loading, so it is kept with the picture for later
            // paints.
            picture->Caption = picture->Picture().LoadText(text);
            it = fCellPictures.emplace(text, std::move(picture)).first;
        }
        TCellPicture &picture = *it->second;
        // A stored picture may date from another display state, so the current one is set on each
        // paint.
        picture.Picture().SetDisplayState(fDisplayState);
        p.save();
        p.translate(rect.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
        picture.Picture().PaintPict(p, fDisplayState, QRect(QPoint(0, 0), rect.size()));
        p.restore();
        // From here the caption takes the place of the reference and is drawn over the picture;
        // without one the picture stands alone.
        text = picture.Caption;
        if (text.isEmpty())
            return;
    }
    // One line: line breaks do not break it.
    text = normaliseLineBreaks(text);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));

    int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    switch (cell.GetAlignment()) {
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    p.save();
    p.setFont(toQFont(cell.GetFont()));
    // Cells use one plain copy per effect: shadow, highlight, then the face.
    if (cell.GetDirectionShadow() != edNone) {
        p.setPen(toQColor(cell.GetColourShadow()));
        p.drawText(rect.translated(effectStep(cell.GetDirectionShadow()) * cell.GetDepthShadow()), flags, text);
    }
    if (cell.GetDirectionHighlight() != edNone) {
        p.setPen(toQColor(cell.GetColourHighlight()));
        p.drawText(rect.translated(effectStep(cell.GetDirectionHighlight()) * cell.GetDepthHighlight()), flags, text);
    }
    p.setPen(toQColor(cell.GetFont().colour));
    p.drawText(rect, flags, text);
    p.restore();
}

// ---- Layout -----------------------------------------------------------------------------------

void TDestinationDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    // The current settings stand in for a missing key. The flags are the exception: they start at
    // 0 and take the current value only in the else branch.
    int cells = fNumCells, flags = 0, delay = fScrollDelay, offset = fOffset, rows = fNumRows, cols = fNumCols,
        flash = fFlashRate;
    const QString info = ConfigIni.ReadString(kDestInfo, QString());
    if (!info.isEmpty()) {
        const QStringList f = info.split(QLatin1Char(','), Qt::KeepEmptyParts);
        TryFieldToInt(f, 0, cells);
        TryFieldToInt(f, 1, flags);
        TryFieldToInt(f, 2, delay);
        TryFieldToInt(f, 3, offset);
        TryFieldToInt(f, 4, rows);
        TryFieldToInt(f, 5, cols);
        TryFieldToInt(f, 6, flash);
    } else {
        flags = fDestFlags;
    }
    const QString floors = ConfigIni.ReadString(kValidFloors, ValidFloors());
    // The lists are filled directly and not through their setters, because SetDestInfo below
    // clears and rebuilds once for everything.
    fSDestList->LoadFromConfigIni(ConfigIni, kSelectedList);
    fNSDestList->LoadFromConfigIni(ConfigIni, kNotSelectedList);
    // Has to come before SetDestInfo, which reuses whatever floor text is then in force.
    if (floors != fFloorToNum.GetTransString()) {
        fFloorToNum.ClearError();
        fFloorToNum.SetTransString(floors);
    }
    const bool bounded = boundGrid(cells, rows, cols);
    // Sets the grid, clears the destinations and builds the cells.
    SetDestInfo(cells, TDestFlags(flags), delay, offset, rows, cols, flash);
    if (bounded)
        ConfigIni.NoteReadProblem(QStringLiteral("%1 \"%2\": rows and columns go up to %3; the grid is now rows %4, "
                                                 "columns %5, cells %6")
                                      .arg(kDestInfo, info)
                                      .arg(MaxGridSide)
                                      .arg(fNumRows)
                                      .arg(fNumCols)
                                      .arg(fNumCells));
    // Scrolling and flashing depend on these ticks; the destructor takes the element off the list
    // again.
    if (TMasterPanel *panel = Panel())
        panel->AddToTimerList(this);
}

void TDestinationDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    // The order must match the field numbers in LoadConfigData. The default settings give
    // "3,3,40,0,3,1,7", where the second 3 is dfFixed plus dfVertical.
    ConfigIni.WriteString(kDestInfo, QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                                         .arg(fNumCells)
                                         .arg(int(fDestFlags))
                                         .arg(fScrollDelay)
                                         .arg(fOffset)
                                         .arg(fNumRows)
                                         .arg(fNumCols)
                                         .arg(fFlashRate));
    ConfigIni.WriteString(kValidFloors, QLatin1Char('"') + ValidFloors() + QLatin1Char('"'));
    fSDestList->SaveToConfigIni(ConfigIni, kSelectedList);
    fNSDestList->SaveToConfigIni(ConfigIni, kNotSelectedList);
}

} // namespace zp
