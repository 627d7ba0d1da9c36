/*
 * Draws a panel at a chosen magnification and turns mouse input on it into calls in unscaled
 * design coordinates. Positions go through PointerPos and are then handed on according to
 * fCapture, which the two overlays change by calling back CaptureMouse, ReleaseMouse and the Pass
 * methods, possibly while a mouse handler is still running. The overlays are painted after the
 * panel in screen pixels, so their lines do not thicken with the zoom. Overlays, event receiver
 * and panel are used here but not owned.
 */
#include "editor/designsurface.h"

#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zp {

// Mouse tracking delivers moves with no button down, which hovering needs. The opaque attribute
// stops Qt from clearing the background, so paintEvent must fill it even without a panel.
TDesignSurface::TDesignSurface(TStretchHandle &handle, TBandingBox &band, ISurfaceEvents &events, QWidget *parent)
    : QWidget(parent), fHandle(handle), fBand(band), fEvents(events)
{
    setObjectName(QStringLiteral("DisplayPanel"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fHandle.SetHost(this);
    fBand.SetHost(this);
}

// Both overlays are held by reference and detached here, so they must outlive this widget.
TDesignSurface::~TDesignSurface()
{
    fHandle.SetHost(nullptr);
    fBand.SetHost(nullptr);
}

void TDesignSurface::SetPanel(TMasterPanel *panel)
{
    fPanel = panel;
    // The hovered element may be a child of the previous panel, so the pointer is dropped without
    // a SurfaceHover call.
    fHovered = nullptr;
    fCapture = TCapture::None;
    if (fPanel)
        fPanel->SetRepaintHandler([this](const QRect &r) { update(ToWidget(r).adjusted(-1, -1, 1, 1)); });
    UpdateSize();
    update();
}

// Partial pixels round up: a 133 x 65 panel at 50 % gives 66.5 x 32.5 and so a 67 x 33 widget.
// Without a panel the last size stays.
void TDesignSurface::UpdateSize()
{
    if (fPanel)
        setFixedSize(ToWidget(QRect(0, 0, fPanel->Width(), fPanel->Height())).size());
}

void TDesignSurface::SetZoom(int percent)
{
    percent = std::clamp(percent, 25, 400);
    // Compared after clamping, so asking for 1000 while at 400 neither repaints nor emits
    // zoomChanged.
    if (percent == fZoom)
        return;
    fZoom = percent;
    UpdateSize();
    update();
    emit zoomChanged(fZoom);
}

QPoint TDesignSurface::ToDesign(QPointF widgetPos) const
{
    return QPoint(int(std::floor(widgetPos.x() / Scale())), int(std::floor(widgetPos.y() / Scale())));
}

QPoint TDesignSurface::ToWidget(QPoint designPos) const
{
    return QPoint(int(std::floor(designPos.x() * Scale())), int(std::floor(designPos.y() * Scale())));
}

// Grows outwards to whole pixels so nothing is cut off: (3, 3, 5, 5) at 150 % spans 4.5 to 12 and
// becomes (4, 4, 8, 8).
QRect TDesignSurface::ToWidget(const QRect &designRect) const
{
    if (fZoom == 100)
        return designRect;
    const qreal k = Scale();
    return QRectF(designRect.x() * k, designRect.y() * k, designRect.width() * k, designRect.height() * k)
        .toAlignedRect();
}

// Scales only the centre and keeps the size fixed. A 5 x 5 grip at (10, 10) has its centre at
// 12.5; at 200 % that is 25, so it is drawn from 22 to 26.
QRect TDesignSurface::GripOnScreen(const QRect &grip) const
{
    const QPointF c((grip.left() + grip.width() / 2.0) * Scale(), (grip.top() + grip.height() / 2.0) * Scale());
    return QRect(int(std::floor(c.x() - 2.5)), int(std::floor(c.y() - 2.5)), 5, 5);
}

// At 50 % a 5 x 5 grip at (10, 10) is drawn from 3 to 7. A press at (3, 3) is design (6, 6),
// returned as the centre (12, 12) with correction (6, 6); a drag to (5, 5) then gives (10, 10) +
// (6, 6) = (16, 16). Where drawn grips overlap, the first in the list wins.
QPoint TDesignSurface::PointerPos(QPointF widgetPos, bool starting)
{
    const QPoint pos = ToDesign(widgetPos);
    if (!starting)
        return fCapture == TCapture::Frame ? pos + fGripCorrection : pos;
    fGripCorrection = QPoint();
    if (fZoom == 100 || fCapture == TCapture::Band)
        return pos;
    for (const QRect &g : fHandle.GripRects())
        if (GripOnScreen(g).contains(widgetPos.toPoint())) {
            const QPoint centre = g.topLeft() + QPoint(g.width() / 2, g.height() / 2);
            fGripCorrection = centre - pos;
            return centre;
        }
    return pos;
}

TBaseDisplay *TDesignSurface::ElementAt(QPoint pos) const
{
    if (!fPanel)
        return nullptr;
    // Walks the children from last to first, so where elements overlap the later child wins.
    for (int i = fPanel->ChildCount() - 1; i >= 0; --i) {
        TBaseDisplay *e = fPanel->Child(i);
        if (e && e->Visible() && e->BoundsRect().contains(pos))
            return e;
    }
    return nullptr;
}

// ---- Painting --------------------------------------------------------------------------

void TDesignSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!fPanel) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // The scale applies to the panel alone; the overlays below convert their own coordinates and
    // would otherwise be scaled twice.
    p.save();
    if (fZoom != 100)
        p.scale(Scale(), Scale());
    fPanel->Paint(p);
    p.restore();

    // Inverting keeps the grips and outlines visible on any background.
    const bool canInvert = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect &grip : fHandle.GripRects()) {
        const QRect g = GripOnScreen(grip);
        if (canInvert) {
            // XOR with white flips every colour bit, so (10, 20, 30) becomes (245, 235, 225).
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(g, Qt::white);
        } else {
            p.fillRect(g, Qt::white);
            p.setPen(Qt::black);
            // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the
            // shrink by one.
            p.drawRect(g.adjusted(0, 0, -1, -1));
        }
    }
    auto dotted = [&](const QRect &r) {
        if (r.isNull())
            return;
        p.setBrush(Qt::NoBrush);
        if (canInvert) {
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        } else {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        }
        const QRect w = ToWidget(r);
        p.drawRect(w.adjusted(0, 0, -1, -1));
    };
    dotted(fHandle.DragOutline());
    if (fBand.Visible())
        dotted(fBand.DragOutline());
    // The painter is closed before the signal, so slots run after drawing has ended. The early
    // return without a panel emits nothing.
    p.end();
    emit painted();
}

// ---- Mouse routing ---------------------------------------------------------------------

bool TDesignSurface::OnFrame(QPoint pos) const
{
    return fHandle.Visible() && fHandle.Enabled() && fHandle.Bounds().contains(pos);
}

void TDesignSurface::RouteBeneath(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (TBaseDisplay *e = ElementAt(pos))
        fEvents.ElementMouseDown(e, button, shift, pos);
    else
        fEvents.SurfaceMouseDown(button, shift, pos);
}

void TDesignSurface::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = PointerPos(event->position(), true);
    const Qt::KeyboardModifiers shift = event->modifiers();
    setFocus(Qt::MouseFocusReason);
    // A further press while the band has the mouse, such as a second button, finishes the band
    // instead of starting something new.
    if (fCapture == TCapture::Band) {
        fBand.MouseUp(event->button(), shift, pos.x() - fBand.Bounds().left(), pos.y() - fBand.Bounds().top());
        return;
    }
    if (fCapture == TCapture::Frame || OnFrame(pos)) {
        // Set before the call, because the frame may answer with PassMouseDown, which clears the
        // capture; setting it afterwards would undo that.
        fCapture = TCapture::Frame;
        fHandle.MouseDown(event->button(), shift, pos.x() - fHandle.Left(), pos.y() - fHandle.Top());
        return;
    }
    RouteBeneath(event->button(), shift, pos);
}

void TDesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    // Without a capture the grip correction is worked out afresh on each move, so hovering over an
    // enlarged grip also counts as being on the frame.
    const QPoint pos = PointerPos(event->position(), fCapture == TCapture::None);
    const Qt::KeyboardModifiers shift = event->modifiers();
    switch (fCapture) {
    case TCapture::Band:
        fBand.MouseMove(event->buttons(), shift, pos.x() - fBand.Bounds().left(), pos.y() - fBand.Bounds().top());
        return;
    case TCapture::Frame:
        fHandle.MouseMove(event->buttons(), shift, pos.x() - fHandle.Left(), pos.y() - fHandle.Top());
        return;
    case TCapture::None: break;
    }
    if (OnFrame(pos)) {
        fHandle.MouseMove(event->buttons(), shift, pos.x() - fHandle.Left(), pos.y() - fHandle.Top());
    } else {
        setCursor(fSurfaceCursor);
    }
    TBaseDisplay *hovered = ElementAt(pos);
    // Reports changes only, with null when the pointer moves off an element. While an overlay has
    // the capture this point is not reached.
    if (hovered != fHovered) {
        fHovered = hovered;
        fEvents.SurfaceHover(hovered);
    }
}

// Leaves fCapture alone; the overlay ends its capture through ReleaseMouse or PassMouseUp. A
// release off the frame with no capture is dropped.
void TDesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = PointerPos(event->position(), fCapture == TCapture::None);
    const Qt::KeyboardModifiers shift = event->modifiers();
    switch (fCapture) {
    case TCapture::Band:
        fBand.MouseUp(event->button(), shift, pos.x() - fBand.Bounds().left(), pos.y() - fBand.Bounds().top());
        return;
    case TCapture::Frame:
        fHandle.MouseUp(event->button(), shift, pos.x() - fHandle.Left(), pos.y() - fHandle.Top());
        return;
    case TCapture::None: break;
    }
    if (OnFrame(pos))
        fHandle.MouseUp(event->button(), shift, pos.x() - fHandle.Left(), pos.y() - fHandle.Top());
}

void TDesignSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = PointerPos(event->position(), true);
    if (event->button() == Qt::LeftButton && OnFrame(pos)) {
        fEvents.FrameDoubleClick();
        return;
    }
    // Qt sends a double click in place of the second press.
    mousePressEvent(event);
}

void TDesignSurface::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys move the selection through the window's events (the document).
    if (fEvents.SurfaceKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // The base class ignores the key, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

void TDesignSurface::leaveEvent(QEvent *event)
{
    if (fHovered) {
        fHovered = nullptr;
        fEvents.SurfaceHover(nullptr);
    }
    QWidget::leaveEvent(event);
}

// ---- IOverlayHost ----------------------------------------------------------------------

void TDesignSurface::CaptureMouse(const void *owner)
{
    // Owners are recognised by address; an unknown pointer changes nothing, and a new capture
    // replaces the other overlay's.
    if (owner == &fHandle)
        fCapture = TCapture::Frame;
    else if (owner == &fBand)
        fCapture = TCapture::Band;
}

void TDesignSurface::ReleaseMouse(const void *owner)
{
    // Only the current holder can let go, so a late release from the frame cannot end the band's
    // capture.
    if ((owner == &fHandle && fCapture == TCapture::Frame) || (owner == &fBand && fCapture == TCapture::Band))
        fCapture = TCapture::None;
}

// The shape is not remembered: the next uncaptured move off the frame puts fSurfaceCursor back.
void TDesignSurface::SetOverlayCursor(Qt::CursorShape shape) { setCursor(shape); }

void TDesignSurface::SetSurfaceCursor(Qt::CursorShape shape)
{
    fSurfaceCursor = shape;
    setCursor(shape);
}

void TDesignSurface::OverlayChanged() { update(); }

void TDesignSurface::FocusOverlay()
{
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void TDesignSurface::PassMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    // The frame let the press go: it is no longer the capture owner.
    if (fCapture == TCapture::Frame)
        fCapture = TCapture::None;
    // Routed after the capture is cleared, so a capture that the receiver starts for the band
    // during this call survives.
    RouteBeneath(button, shift, pos);
}

void TDesignSurface::PassMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    // Nothing beneath acts on a release; the press that started it is over.
    if (fCapture == TCapture::Frame)
        fCapture = TCapture::None;
}

} // namespace zp
