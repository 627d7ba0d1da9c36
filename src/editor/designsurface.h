#pragma once
// The widget that shows the design: the master panel paints itself into it,
// then the selection grips, the drag outline and the rubber band are drawn on
// top by inverting what lies beneath. Mouse events are routed the way the
// frame, the band and the elements expect them: to whoever holds the capture,
// else to the frame when the point is on it, else to the topmost visible
// element under the point, else to the surface itself. Keys go to the main
// window first (its commands, the simulator in view state), then move the
// selection.
#include "editor/stretchhandle.h"

#include <QWidget>

namespace zp {

class TBaseDisplay;
class TMasterPanel;

// What the main window does with presses the overlays do not take.
class ISurfaceEvents {
public:
    virtual ~ISurfaceEvents() = default;
    virtual void SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) = 0;
    virtual void ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                  QPoint pos) = 0;
    virtual void FrameDoubleClick() = 0;
    virtual void SurfaceHover(TBaseDisplay *element) = 0;
    // A key pressed on the design, offered before the selection frame
    // moves with it; true when it was used (every key in view state).
    virtual bool SurfaceKeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
};

class TDesignSurface : public QWidget, public IOverlayHost {
    Q_OBJECT
public:
    TDesignSurface(TStretchHandle &handle, TBandingBox &band, ISurfaceEvents &events, QWidget *parent = nullptr);
    ~TDesignSurface() override;

    void SetPanel(TMasterPanel *panel);
    TMasterPanel *Panel() const { return fPanel; }
    // Topmost visible element containing pos, or none.
    TBaseDisplay *ElementAt(QPoint pos) const;
    // Follows the panel's size (times the zoom).
    void UpdateSize();

    // The view's magnification in percent: the design is painted at that
    // scale (not enlarged from a bitmap); every mouse position is taken back
    // to design coordinates before the frame, the band or the main window
    // see it, so files keep 100 % geometry.
    void SetZoom(int percent);
    int Zoom() const { return fZoom; }
    QPoint ToDesign(QPointF widgetPos) const;
    QPoint ToWidget(QPoint designPos) const;
    QRect ToWidget(const QRect &designRect) const;

    // IOverlayHost
    void CaptureMouse(const void *owner) override;
    void ReleaseMouse(const void *owner) override;
    void SetOverlayCursor(Qt::CursorShape shape) override;
    void OverlayChanged() override;
    void FocusOverlay() override;
    void PassMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void PassMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;

    // The cursor of the surface itself (hand while a placement button is down).
    void SetSurfaceCursor(Qt::CursorShape shape);

signals:
    // After each paint of the design.
    void painted();
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class TCapture { None, Frame, Band };
    bool OnFrame(QPoint pos) const;
    qreal Scale() const { return fZoom / 100.0; }
    // The frame's grips as drawn: 5 x 5 pixels on screen at every zoom.
    QRect GripOnScreen(const QRect &grip) const;
    // Design position of a press or move; a point on a drawn grip counts as
    // the grip's centre (at a small zoom the grips are drawn larger than the
    // frame they belong to), and that correction holds while the frame has
    // the mouse, so the drag moves exactly as the pointer does.
    QPoint PointerPos(QPointF widgetPos, bool starting);
    void RouteBeneath(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

    TStretchHandle &fHandle;
    TBandingBox &fBand;
    ISurfaceEvents &fEvents;
    TMasterPanel *fPanel = nullptr;
    TCapture fCapture = TCapture::None;
    Qt::CursorShape fSurfaceCursor = Qt::ArrowCursor;
    TBaseDisplay *fHovered = nullptr;
    int fZoom = 100;
    QPoint fGripCorrection;
};

} // namespace zp
