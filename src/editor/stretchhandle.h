#pragma once
// The selection frame (eight grips around one element, corner grips around
// each element of a group) and the rubber band. Neither is a widget: they
// keep their bounds in design-surface coordinates, take the mouse events the
// surface routes to them, and the surface draws them over the design.
#include "platform/errors.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <vector>

namespace zp {

class TBaseDisplay;
class TMasterPanel;

// Scoped: the names would otherwise meet the display states (dsLayout ...).
enum class TDragStyle {
    dsMove,
    dsSizeTopLeft,
    dsSizeTopRight,
    dsSizeBottomLeft,
    dsSizeBottomRight,
    dsSizeTop,
    dsSizeLeft,
    dsSizeBottom,
    dsSizeRight
};

class EBadChild : public EUserError {
public:
    EBadChild() : EUserError(QStringLiteral("Handles can not be attached to a Form!")) {}
};

// What the frame and the band need from the widget that shows them.
class IOverlayHost {
public:
    virtual ~IOverlayHost() = default;
    // Mouse capture: every move and release goes to owner until released.
    virtual void CaptureMouse(const void *owner) = 0;
    virtual void ReleaseMouse(const void *owner) = 0;
    virtual void SetOverlayCursor(Qt::CursorShape shape) = 0;
    virtual void OverlayChanged() = 0; // draw the overlays again
    virtual void FocusOverlay() = 0;
    // A press or release the frame does not want goes to what lies beneath
    // it (surface coordinates).
    virtual void PassMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) = 0;
    virtual void PassMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) = 0;
};

// Rounding of the frame arithmetic: halves go to the even neighbour.
int RoundHalfEven(double v);

class TStretchHandle {
public:
    static constexpr std::uint32_t DragDelayMs = 200;
    static constexpr int MinSize = 5; // smallest element a drag leaves

    TStretchHandle();

    void SetHost(IOverlayHost *host) { fHost = host; }

    // ---- The attached elements ----
    // Adds an element (nothing for none or one already attached). An element
    // of another surface first detaches the others.
    void Attach(TBaseDisplay *control);
    void Detach();
    void ReleaseChild(TBaseDisplay *control);
    int IndexOf(const TBaseDisplay *control) const;
    int ChildCount() const { return static_cast<int>(fChildList.size()); }
    TBaseDisplay *GetChildControl(int index) const;
    bool Attached() const { return !fChildList.empty(); }
    const std::vector<TBaseDisplay *> &Children() const { return fChildList; }

    // Moves and sizes every attached element by the change of the frame's
    // bounds; ignored while locked. Only what a drag or a dialog's preview
    // shows: the document's operation makes the step.
    void SetBounds(int left, int top, int width, int height);
    void SetColors(std::uint32_t primary, std::uint32_t secondary);
    std::uint32_t Color() const { return fPrimaryColor; }
    std::uint32_t SecondaryColor() const { return fSecondaryColor; }
    bool SnapToGrid() const { return fGridX > 1 || fGridY > 1; }
    void SetSnapToGrid(bool value);
    bool Locked() const { return fLocked; }
    void SetLocked(bool value);

    // ---- Geometry and look ----
    QRect Bounds() const { return QRect(fLeft, fTop, fWidth, fHeight); }
    int Left() const { return fLeft; }
    int Top() const { return fTop; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    bool Visible() const { return fVisible; }
    bool Enabled() const { return fEnabled; }
    TMasterPanel *Parent() const { return fParent; }
    QString Hint() const { return fHint; }
    // The 5 x 5 grip squares in surface coordinates.
    std::vector<QRect> GripRects() const;
    // The outline shown during a drag (surface coordinates); empty when none.
    QRect DragOutline() const;
    TDragStyle DragStyle() const { return fDragStyle; }
    bool Dragging() const { return fDragging; }
    Qt::CursorShape Cursor() const { return fCursor; }

    // ---- Mouse and keys (frame coordinates) ----
    // The grip or edge under a point, as a move would pick it.
    TDragStyle HitTest(int X, int Y) const;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    // The frame bounds a drag to (X, Y) would give.
    QRect NewBounds(int X, int Y) const;

    // The frame's own events, after its own handling.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
    // A drag starts: the elements are still where they were.
    std::function<void()> OnDragStart;

private:
    void SetFrameBounds(const QRect &r);
    void RecomputeBounds();
    QPoint ClampToParent(int X, int Y) const;
    void StartDrag(int X, int Y);
    void StopDrag();
    void SetCursor(Qt::CursorShape shape);
    void Changed();

    IOverlayHost *fHost = nullptr;
    TMasterPanel *fParent = nullptr;
    std::vector<TBaseDisplay *> fChildList;
    TDragStyle fDragStyle = TDragStyle::dsMove;
    bool fDragging = false;
    QPoint fDragOffset;
    QRect fDragRect;
    bool fLocked = false;
    std::uint32_t fPrimaryColor = 0;
    std::uint32_t fSecondaryColor = 8421504;
    int fGridX = 1;
    int fGridY = 1;
    Qt::KeyboardModifiers fLastShift = Qt::NoModifier;
    std::uint32_t fStartTickCount = 0;
    int fLeft = 0, fTop = 0, fWidth = 24, fHeight = 24;
    bool fVisible = false;
    bool fEnabled = false;
    QString fHint;
    Qt::CursorShape fCursor = Qt::ArrowCursor;
};

class TBandingBox {
public:
    TBandingBox();

    void SetHost(IOverlayHost *host) { fHost = host; }
    // Starts a band at (x, y) on the surface and captures the mouse.
    void StartBandingBox(TMasterPanel *parent, int x, int y);

    QRect Bounds() const { return QRect(fLeft, fTop, fWidth, fHeight); }
    bool Visible() const { return fVisible; }
    bool Dragging() const { return fDragging; }
    TDragStyle DragStyle() const { return fDragStyle; }
    QRect DragOutline() const { return fDragging ? fDragRect : QRect(); }
    TMasterPanel *Parent() const { return fParent; }

    // Band coordinates (relative to the start point).
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);

    // Fires with the band's final bounds still set; the band goes away after.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers)> OnMouseUp;

private:
    QRect BandRect(int X, int Y) const;
    QPoint ClampToParent(int X, int Y) const;

    IOverlayHost *fHost = nullptr;
    TMasterPanel *fParent = nullptr;
    QPoint fDragOffset;
    TDragStyle fDragStyle = TDragStyle::dsSizeBottomRight;
    bool fDragging = false;
    QRect fDragRect;
    std::uint32_t fStartTickCount = 0;
    int fLeft = 0, fTop = 0, fWidth = 24, fHeight = 24;
    bool fVisible = false;
    bool fEnabled = false;
};

} // namespace zp
