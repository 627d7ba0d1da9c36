/*
 * Tracks the selected elements on the design surface, turns mouse events into a move or resize of
 * them, and runs the rubber band. Attaching elements builds a frame around them; a press picks a
 * grip, moves update only an outline, and the release applies the final bounds to the elements.
 * Until then the elements keep their places, so a drag can be dropped at no cost. Mouse positions
 * arrive relative to the frame or band origin and are converted to surface coordinates by adding
 * it. Capture, cursor and redrawing go through an optional host, and callbacks run after the
 * object's own handling.
 */
#include "editor/stretchhandle.h"

#include "platform/clock.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zp {

// Gives 14 for 14.5 but 16 for 15.5, so halves do not drift in one direction.
int RoundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // default rounding mode: to nearest, ties to even
}

namespace {

QRect ElementRect(const TBaseDisplay *e) { return QRect(e->GetLeft(), e->GetTop(), e->GetWidth(), e->GetHeight()); }

// Integer division cuts toward zero: with a grid of 8, 13 becomes 8 and -13 becomes -8. A grid of
// 1 leaves the value alone.
int Snap(int v, int grid) { return grid > 1 ? (v / grid) * grid : v; }

Qt::CursorShape CursorFor(TDragStyle style)
{
    switch (style) {
    case TDragStyle::dsSizeTopLeft:
    case TDragStyle::dsSizeBottomRight: return Qt::SizeFDiagCursor;
    case TDragStyle::dsSizeTopRight:
    case TDragStyle::dsSizeBottomLeft: return Qt::SizeBDiagCursor;
    case TDragStyle::dsSizeTop:
    case TDragStyle::dsSizeBottom: return Qt::SizeVerCursor;
    case TDragStyle::dsSizeLeft:
    case TDragStyle::dsSizeRight: return Qt::SizeHorCursor;
    case TDragStyle::dsMove: break;
    }
    return Qt::ArrowCursor;
}

// The comparison is strict, so a press held for exactly the delay still counts as a click.
bool ElapsedBeyondDelay(std::uint32_t start)
{
    // Unsigned arithmetic keeps this right across the 32-bit tick wrap.
    return clock().tickCount() - start > TStretchHandle::DragDelayMs;
}

} // namespace

// ---- TStretchHandle ------------------------------------------------------------------

TStretchHandle::TStretchHandle() = default;

void TStretchHandle::Changed()
{
    if (fHost)
        fHost->OverlayChanged();
}

void TStretchHandle::SetCursor(Qt::CursorShape shape)
{
    fCursor = shape;
    if (fHost)
        fHost->SetOverlayCursor(shape);
}

void TStretchHandle::SetFrameBounds(const QRect &r)
{
    fLeft = r.left();
    fTop = r.top();
    fWidth = r.width();
    fHeight = r.height();
    Changed();
}

void TStretchHandle::Attach(TBaseDisplay *control)
{
    // Runs before the early return, so attaching an element that is already in the frame also ends
    // a drag.
    fDragging = false;
    if (!control || IndexOf(control) >= 0)
        return;
    // One frame serves a single panel. Detach empties the list, so the new element then takes the
    // first-element branch below; it also clears the lock.
    if (Attached() && control->Panel() != fParent)
        Detach();
    if (fChildList.empty()) {
        fParent = control->Panel();
        fDragRect = QRect();
        fEnabled = true;
        fVisible = true;
        const QRect e = ElementRect(control);
        // The margin is 2 before the element and 3 after it: an element at 10, 20 of 100 x 40 gets
        // a frame at 8, 18 of 105 x 45. SetBounds, NewBounds and DragOutline rely on these
        // numbers.
        SetFrameBounds(QRect(e.left() - 2, e.top() - 2, e.width() + 5, e.height() + 5));
        fHint = control->ElementName();
    } else {
        const QRect e = ElementRect(control);
        const int left = std::min(fLeft, e.left() - 2);
        const int top = std::min(fTop, e.top() - 2);
        // Taking off the trailing margin of 3 gives the elements' right edge back: 8 + 105 - 3 =
        // 110, which is 10 + 100. Comparing the frame's outer edge instead would widen the frame
        // with each element added.
        const int right = std::max(fLeft + fWidth - 3, e.left() + e.width());
        const int bottom = std::max(fTop + fHeight - 3, e.top() + e.height());
        SetFrameBounds(QRect(left, top, right - left + 3, bottom - top + 3));
        fHint.clear();
    }
    fChildList.push_back(control);
    fDragStyle = TDragStyle::dsMove;
    if (fHost) {
        // With the capture, the moves that follow the selecting press come here, and MouseMove can
        // go on with them as a drag.
        fHost->CaptureMouse(this);
        fHost->FocusOverlay();
    }
}

void TStretchHandle::Detach()
{
    // Read before the state is cleared; a detach that had nothing to take away then causes no
    // redraw.
    const bool had = Attached() || fVisible;
    fChildList.clear();
    // The lock does not outlive the selection; it must be set again for the next elements
    // attached.
    fLocked = false;
    fDragging = false;
    fLeft = fTop = 0;
    fWidth = fHeight = 24;
    fEnabled = false;
    fVisible = false;
    fParent = nullptr;
    fDragRect = QRect();
    if (fHost)
        fHost->ReleaseMouse(this);
    if (had)
        Changed();
}

// Builds the frame from scratch, because the merging in Attach can only grow it and a removed
// element may have to shrink it. Elements spanning 10 to 110 and 50 to 200 give left 8 and width
// 195.
void TStretchHandle::RecomputeBounds()
{
    if (fChildList.empty())
        return;
    int minLeft = INT32_MAX, minTop = INT32_MAX, maxRight = INT32_MIN, maxBottom = INT32_MIN;
    for (const TBaseDisplay *e : fChildList) {
        minLeft = std::min(minLeft, e->GetLeft());
        minTop = std::min(minTop, e->GetTop());
        maxRight = std::max(maxRight, e->GetLeft() + e->GetWidth());
        maxBottom = std::max(maxBottom, e->GetTop() + e->GetHeight());
    }
    SetFrameBounds(QRect(minLeft - 2, minTop - 2, maxRight - minLeft + 5, maxBottom - minTop + 5));
}

void TStretchHandle::ReleaseChild(TBaseDisplay *control)
{
    const int i = IndexOf(control);
    if (i < 0)
        return;
    fChildList.erase(fChildList.begin() + i);
    // The last element leaves by way of Detach, which also hides the frame and gives up the mouse.
    if (fChildList.empty())
        Detach();
    else
        RecomputeBounds();
}

int TStretchHandle::IndexOf(const TBaseDisplay *control) const
{
    const auto it = std::find(fChildList.begin(), fChildList.end(), control);
    return it == fChildList.end() ? -1 : static_cast<int>(it - fChildList.begin());
}

TBaseDisplay *TStretchHandle::GetChildControl(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return fChildList[std::size_t(index)];
}

void TStretchHandle::SetBounds(int left, int top, int width, int height)
{
    if (fLocked)
        return;
    // Each element gets the frame's change, not its bounds: moving the frame from 8 to 16 takes an
    // element from 10 to 18. The frame's own fields must still hold the old values here, so they
    // are set last.
    for (TBaseDisplay *e : fChildList)
        e->SetBounds(e->GetLeft() + left - fLeft, e->GetTop() + top - fTop, e->GetWidth() + width - fWidth,
                     e->GetHeight() + height - fHeight);
    SetFrameBounds(QRect(left, top, width, height));
}

void TStretchHandle::SetColors(std::uint32_t primary, std::uint32_t secondary)
{
    fPrimaryColor = primary;
    fSecondaryColor = secondary;
    Changed();
}

void TStretchHandle::SetSnapToGrid(bool value)
{
    fGridX = fGridY = value ? 8 : 1;
}

void TStretchHandle::SetLocked(bool value)
{
    fLocked = value;
    // Locking during a drag drops it; only the outline is lost, as the elements have not been
    // moved yet.
    if (fLocked && fDragging) {
        fDragging = false;
        fDragRect = QRect();
        Changed();
    }
    if (fVisible)
        SetCursor(fLocked ? Qt::ForbiddenCursor : CursorFor(fDragStyle));
}

std::vector<QRect> TStretchHandle::GripRects() const
{
    std::vector<QRect> grips;
    if (!fVisible)
        return grips;
    const bool single = fChildList.size() == 1;
    for (const TBaseDisplay *e : fChildList) {
        // R as left, top, right, bottom (exclusive), the element grown by 2.
        const int l = e->GetLeft() - 2, t = e->GetTop() - 2;
        const int r = e->GetLeft() + e->GetWidth() + 2, b = e->GetTop() + e->GetHeight() + 2;
        grips.emplace_back(l, t, 5, 5);
        grips.emplace_back(r - 5, t, 5, 5);
        grips.emplace_back(r - 5, b - 5, 5, 5);
        grips.emplace_back(l, b - 5, 5, 5);
        // Edge grips appear for a single element only, matching HitTest, which offers no sizing
        // for a group.
        if (single) {
            // For the element at 10 of width 100, l is 8 and r is 112, so h is 52 and the grip
            // covers 58 to 62, centred on the element's middle at 60.
            const int h = RoundHalfEven((r - l) / 2.0);
            const int v = RoundHalfEven((b - t) / 2.0);
            grips.emplace_back(l + h - 2, t, 5, 5);
            grips.emplace_back(l + h - 2, b - 5, 5, 5);
            grips.emplace_back(l, t + v - 2, 5, 5);
            grips.emplace_back(r - 5, t + v - 2, 5, 5);
        }
    }
    return grips;
}

// Both corners of this QRect constructor are inclusive, hence the extra 1 taken off: a drag
// rectangle at 8 of width 105 gives 10 to 109, the 100 pixels of the element.
QRect TStretchHandle::DragOutline() const
{
    if (!fDragging || fDragRect.isNull())
        return QRect();
    // The rectangle the elements would take, inside the frame's margins.
    return QRect(QPoint(fDragRect.left() + 2, fDragRect.top() + 2),
                 QPoint(fDragRect.left() + fDragRect.width() - 3 - 1, fDragRect.top() + fDragRect.height() - 3 - 1));
}

// Top and bottom are tested before the sides, so corners win over edges, and top wins over bottom
// where their bands overlap in a low frame. The bands reach 9 pixels, but the plain left and right
// edges only 4. In a 105 x 45 frame, (3, 5) is the top left corner, (3, 20) the left edge and (50,
// 20) a move.
TDragStyle TStretchHandle::HitTest(int X, int Y) const
{
    if (fChildList.size() != 1)
        return TDragStyle::dsMove;
    const int left = 0, top = 0, right = fWidth, bottom = fHeight;
    if (std::abs(Y - top) <= 9) {
        if (std::abs(X - left) <= 9)
            return TDragStyle::dsSizeTopLeft;
        if (std::abs(X - right) <= 9)
            return TDragStyle::dsSizeTopRight;
        return TDragStyle::dsSizeTop;
    }
    if (std::abs(Y - bottom) <= 9) {
        if (std::abs(X - left) <= 9)
            return TDragStyle::dsSizeBottomLeft;
        if (std::abs(X - right) <= 9)
            return TDragStyle::dsSizeBottomRight;
        return TDragStyle::dsSizeBottom;
    }
    if (std::abs(X - left) <= 4)
        return TDragStyle::dsSizeLeft;
    if (std::abs(X - right) <= 4)
        return TDragStyle::dsSizeRight;
    return TDragStyle::dsMove;
}

// Limits the pointer, not the frame, to the panel. With the frame at 8, an X of -20 is -12 on the
// panel, is held at 0 and comes back as -8.
QPoint TStretchHandle::ClampToParent(int X, int Y) const
{
    if (!fParent)
        return QPoint(X, Y);
    const int px = std::clamp(fLeft + X, 0, fParent->Width());
    const int py = std::clamp(fTop + Y, 0, fParent->Height());
    return QPoint(px - fLeft, py - fTop);
}

void TStretchHandle::StartDrag(int X, int Y)
{
    // The grab point is the zero of the drag: NewBounds works with the distance from it, so the
    // frame does not jump to the pointer.
    fDragOffset = QPoint(X, Y);
    fStartTickCount = clock().tickCount();
    fDragging = true;
    fDragRect = Bounds();
    Changed();
    if (OnDragStart)
        OnDragStart();
}

void TStretchHandle::StopDrag()
{
    fDragging = false;
    // MouseMove calls this on each move without the left button, so a redraw is asked for only if
    // there was an outline to remove.
    if (!fDragRect.isNull()) {
        fDragRect = QRect();
        Changed();
    }
}

// Computes without changing anything, so MouseMove can use it for the outline and MouseUp for the
// result. All distances count from the frame as it was at the start of the drag, not from the
// previous move.
QRect TStretchHandle::NewBounds(int X, int Y) const
{
    int left = fLeft, top = fTop, width = fWidth, height = fHeight;
    const int right = fLeft + fWidth, bottom = fTop + fHeight;
    // The frame is the element plus a margin of 5; keep the element at least MinSize.
    const int minW = fChildList.size() == 1 ? MinSize + 5 : MinSize;
    const int minH = minW;

    // With Shift held, both sides change by one factor in thousandths. The corner cases pass dx
    // and dy so that positive means smaller; the larger factor therefore shrinks most or grows
    // least. For a 105 x 45 frame, -21 and -3 give -200 and -67; -67 wins, and the changes become
    // -7 and -3.
    auto proportion = [&](int &dx, int &dy) {
        if (!(fLastShift & Qt::ShiftModifier) || fWidth == 0 || fHeight == 0)
            return;
        const int kx = RoundHalfEven(dx * 1000.0 / fWidth);
        const int ky = RoundHalfEven(dy * 1000.0 / fHeight);
        const int k = std::max(kx, ky);
        dx = RoundHalfEven(fWidth * k / 1000.0);
        dy = RoundHalfEven(fHeight * k / 1000.0);
    };
    // Moving the left edge must leave the right one in place. With right at 113 and a minimum of
    // 10, a left of 110 would leave 3, so the width becomes 10 and left goes back to 103.
    auto keepRight = [&]() {
        width = right - left;
        if (width < minW) {
            width = minW;
            left = right - minW;
        }
    };
    auto keepBottom = [&]() {
        height = bottom - top;
        if (height < minH) {
            height = minH;
            top = bottom - minH;
        }
    };

    switch (fDragStyle) {
    case TDragStyle::dsMove:
        // The frame's edge is snapped, not the element's: on a grid of 8, a frame left of 21
        // becomes 16 and a single element lands at 18.
        left = Snap(fLeft + X - fDragOffset.x(), fGridX);
        top = Snap(fTop + Y - fDragOffset.y(), fGridY);
        break;
    case TDragStyle::dsSizeTopLeft: {
        int dx = X - fDragOffset.x(), dy = Y - fDragOffset.y();
        proportion(dx, dy);
        left = Snap(fLeft + dx, fGridX);
        top = Snap(fTop + dy, fGridY);
        keepRight();
        keepBottom();
        break;
    }
    case TDragStyle::dsSizeTopRight: {
        int dx = fDragOffset.x() - X, dy = Y - fDragOffset.y();
        proportion(dx, dy);
        top = Snap(fTop + dy, fGridY);
        // The left edge stays, so the width itself is snapped rather than the position of the
        // right edge.
        width = Snap(fWidth - dx, fGridX);
        keepBottom();
        break;
    }
    case TDragStyle::dsSizeBottomLeft: {
        int dx = X - fDragOffset.x(), dy = fDragOffset.y() - Y;
        proportion(dx, dy);
        left = Snap(fLeft + dx, fGridX);
        height = Snap(fHeight - dy, fGridY);
        keepRight();
        break;
    }
    case TDragStyle::dsSizeBottomRight: {
        int dx = fDragOffset.x() - X, dy = fDragOffset.y() - Y;
        proportion(dx, dy);
        width = Snap(fWidth - dx, fGridX);
        height = Snap(fHeight - dy, fGridY);
        break;
    }
    case TDragStyle::dsSizeTop:
        top = Snap(fTop + Y - fDragOffset.y(), fGridY);
        keepBottom();
        break;
    case TDragStyle::dsSizeLeft:
        left = Snap(fLeft + X - fDragOffset.x(), fGridX);
        keepRight();
        break;
    case TDragStyle::dsSizeBottom: height = Snap(Y + fHeight - fDragOffset.y(), fGridY); break;
    case TDragStyle::dsSizeRight: width = Snap(X + fWidth - fDragOffset.x(), fGridX); break;
    }
    // Covers the cases that set a size directly without keepRight or keepBottom; snapping can cut
    // a small size down to 0.
    width = std::max(width, minW);
    height = std::max(height, minH);
    return QRect(left, top, width, height);
}

void TStretchHandle::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    fLastShift = shift;
    const QPoint p(fLeft + X, fTop + Y);
    bool onElement = false;
    for (const TBaseDisplay *e : fChildList)
        if (ElementRect(e).adjusted(-2, -2, 2, 2).contains(p)) {
            onElement = true;
            break;
        }
    // A group's frame also spans the gaps between its elements. A press there, or one with Shift,
    // belongs to what lies beneath, so it starts no drag and does not reach OnMouseDown.
    if (!onElement || (shift & Qt::ShiftModifier)) {
        SetCursor(Qt::ArrowCursor);
        if (fHost)
            fHost->PassMouseDown(button, shift, p);
        return;
    }
    // A locked frame refuses the drag, but OnMouseDown below still hears of the press.
    if (button == Qt::LeftButton && !fLocked) {
        // The hover that always precedes a press picks the grip.
        fDragStyle = HitTest(X, Y);
        StartDrag(X, Y);
    }
    if (OnMouseDown)
        OnMouseDown(button, shift, X, Y);
}

void TStretchHandle::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y)
{
    fLastShift = shift;
    // A move without the left button means no drag can be going on, even if its release never
    // arrived here. The drag is dropped unapplied and the move counts as hovering.
    if (!(buttons & Qt::LeftButton)) {
        StopDrag();
        if (fHost)
            fHost->ReleaseMouse(this);
        if (fChildList.size() == 1)
            fDragStyle = HitTest(X, Y);
        SetCursor(fLocked ? Qt::ForbiddenCursor : CursorFor(fDragStyle));
        return;
    }
    if (!fDragging) {
        if (fLocked || !Attached())
            return;
        StartDrag(X, Y); // the press that selected the element goes on as a drag
    }
    const QPoint c = ClampToParent(X, Y);
    if (fDragStyle == TDragStyle::dsMove)
        SetCursor(Qt::ArrowCursor);
    // Only the outline follows the pointer; the elements change in MouseUp.
    fDragRect = NewBounds(c.x(), c.y());
    Changed();
}

void TStretchHandle::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    fLastShift = shift;
    if (button != Qt::LeftButton || !fDragging) {
        fDragging = false;
        if (fHost)
            fHost->PassMouseUp(button, shift, QPoint(fLeft + X, fTop + Y));
        return;
    }
    // A shorter press is a click, and any small slip of the mouse during it is ignored.
    if (ElapsedBeyondDelay(fStartTickCount)) {
        const QPoint c = ClampToParent(X, Y);
        // A release at the grab point must change nothing; without this test, snapping alone could
        // shift the elements.
        if (c != fDragOffset) {
            const QRect r = NewBounds(c.x(), c.y());
            SetBounds(r.left(), r.top(), r.width(), r.height());
        }
    }
    StopDrag();
    Changed();
    SetCursor(Qt::ArrowCursor);
    if (fHost) {
        fHost->FocusOverlay();
        fHost->ReleaseMouse(this);
    }
    // Comes after SetBounds, so the handler finds the elements at their final bounds. It also
    // fires after a click that moved nothing.
    if (OnMouseUp)
        OnMouseUp(button, shift, X, Y);
}

// ---- TBandingBox ---------------------------------------------------------------------

TBandingBox::TBandingBox() = default;

void TBandingBox::StartBandingBox(TMasterPanel *parent, int x, int y)
{
    fParent = parent;
    fLeft = x;
    fTop = y;
    fWidth = fHeight = 1;
    fEnabled = true;
    fVisible = true;
    // Band coordinates count from the start point, so the offset is zero and the sign of X or Y
    // tells the direction of the pull.
    fDragOffset = QPoint(0, 0);
    fDragStyle = TDragStyle::dsSizeBottomRight;
    fStartTickCount = clock().tickCount();
    fDragging = true;
    // No outline shows until the first move sets one.
    fDragRect = QRect();
    if (fHost) {
        fHost->CaptureMouse(this);
        fHost->OverlayChanged();
    }
}

QPoint TBandingBox::ClampToParent(int X, int Y) const
{
    if (!fParent)
        return QPoint(X, Y);
    const int px = std::clamp(fLeft + X, 0, fParent->Width());
    const int py = std::clamp(fTop + Y, 0, fParent->Height());
    return QPoint(px - fLeft, py - fTop);
}

// The start point stays a corner whichever way the band is pulled. From 50, an X of -20 gives left
// 30 and width 20; an X of -2 is widened to the minimum of 5 and gives left 45.
QRect TBandingBox::BandRect(int X, int Y) const
{
    const int w = std::max(std::abs(X), 5);
    const int h = std::max(std::abs(Y), 5);
    const int left = X < 0 ? fLeft - w : fLeft;
    const int top = Y < 0 ? fTop - h : fTop;
    return QRect(left, top, w, h);
}

void TBandingBox::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int X, int Y)
{
    if (!fDragging || !(buttons & Qt::LeftButton))
        return;
    const QPoint c = ClampToParent(X, Y);
    // Records the direction for DragStyle; BandRect works from the signs of the coordinates
    // instead.
    if (c.x() < 0 && c.y() < 0)
        fDragStyle = TDragStyle::dsSizeTopLeft;
    else if (c.y() < 0)
        fDragStyle = TDragStyle::dsSizeTopRight;
    else if (c.x() < 0)
        fDragStyle = TDragStyle::dsSizeBottomLeft;
    else
        fDragStyle = TDragStyle::dsSizeBottomRight;
    fDragRect = BandRect(c.x(), c.y());
    if (fHost)
        fHost->OverlayChanged();
}

void TBandingBox::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    // Another button's release is passed on and leaves the band running.
    if (button != Qt::LeftButton) {
        if (fHost)
            fHost->PassMouseUp(button, shift, QPoint(fLeft + X, fTop + Y));
        return;
    }
    // After a quick click, or a release at the start point, the bounds stay the 1 x 1 set at the
    // start.
    if (fDragging && ElapsedBeyondDelay(fStartTickCount)) {
        const QPoint c = ClampToParent(X, Y);
        if (c != QPoint(0, 0)) {
            const QRect r = BandRect(c.x(), c.y());
            fLeft = r.left();
            fTop = r.top();
            fWidth = r.width();
            fHeight = r.height();
        }
    }
    fDragging = false;
    fDragRect = QRect();
    if (fHost) {
        fHost->ReleaseMouse(this);
        fHost->OverlayChanged();
    }
    // Must run before the lines below: the handler can still read the bounds and the parent panel,
    // which is cleared next.
    if (OnMouseUp)
        OnMouseUp(button, shift);
    fEnabled = false;
    fVisible = false;
    fParent = nullptr;
    if (fHost)
        fHost->OverlayChanged();
}

} // namespace zp
