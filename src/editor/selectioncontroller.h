#pragma once
// What the mouse and the layout-state keys do on the design: the placement
// buttons, the rubber band, the selection frame and its grips, the element
// and group popups, and the dialogs they open (the element editors,
// Properties, Position, Alignment). Every change goes to the document as an
// operation; this class only chooses what and shows the result.
#include "editor/commands/moveelements.h"
#include "editor/elementeditors.h"
#include "editor/stretchhandle.h"
#include "media/displaystate.h"
#include "surface/livedata.h"

#include <QAction>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <vector>

class QActionGroup;
class QMenu;
class QWidget;

namespace zp {

class TBaseDisplay;
class TDesignDocument;
class TDesignSurface;

// The placement buttons, Pointer first, then in the order GetEditorControl tests them.
enum TPlacement {
    plPointer,
    plTime,
    plTemperature,
    plFloor,
    plDirection,
    plMessages,
    plStockTicker,
    plDestination,
    plGeneric,
    plRealTime,
    plCount
};

// A menu item that stands for an element (none for an informational item).
class TBaseDMenuItem : public QAction {
    Q_OBJECT
public:
    TBaseDMenuItem(const QString &text, TBaseDisplay *element, QObject *parent)
        : QAction(text, parent), FBaseDisplay(element) {}
    TBaseDisplay *BaseDisplay() const { return FBaseDisplay; }

private:
    TBaseDisplay *FBaseDisplay;
};

class TSelectionController : public QObject {
    Q_OBJECT
public:
    // window: the parent of popups and dialogs.
    TSelectionController(TDesignDocument &document, QWidget *window);
    ~TSelectionController() override;

    // The surface the frame and band are shown on (made after this).
    void SetSurface(TDesignSurface *surface) { fSurface = surface; }

    // ---- The window's side ----
    // How a popup menu is shown and answered: the chosen action or none.
    // Tests replace it; the program shows the menu at the cursor.
    std::function<QAction *(QMenu &, QPoint)> PopupExec;
    std::function<void(const QString &)> ShowStatus;
    // After a change of selection or buttons the window updates its own.
    std::function<void()> ButtonsChanged;

    TStretchHandle &Frame() { return fFrame; }
    TBandingBox &Band() { return fBand; }

    // ---- Placement buttons ----
    QAction *PlacementAction(TPlacement placement) const { return fPlacement[placement]; }
    // Class name of the placement button that is down; empty for the Pointer.
    QString GetEditorControl() const;
    TPlacement CheckedPlacement() const;
    // A click on a placement button (it goes down first).
    void ClickPlacement(TPlacement placement);
    void PlacementClick(TPlacement placement);
    void PointerBtnClick();
    // The buttons the design's live-data type offers, enabled when editing.
    void UpdatePlacementButtons(TLiveDataType type, bool editing);
    // The hint of the element under the mouse.
    static QString HoverHint(const TBaseDisplay *element);

    // ---- Selection ----
    TBaseDisplay *CurrentControl() const;
    void SetCurrentControl(TBaseDisplay *control);
    // The elements selected together, in the order given.
    void SelectElements(const std::vector<TBaseDisplay *> &elements);
    std::vector<TBaseDisplay *> Selected() const { return fFrame.Children(); }
    // The frame is locked while the design is locked or in view state.
    void FrameLockFollows();
    // "Left 20  Top 30  Width 100  Height 40" of the elements together.
    static QString BoundsText(const std::vector<TBaseDisplay *> &elements);

    // ---- The design's events ----
    void SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void BandMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void FrameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    // A layout-state key on the design: Delete, Ctrl+D and the arrow keys.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // ---- Commands on the selection ----
    void DeleteCurrentControl();
    // The editor of the one selected element ("&Edit", double click on the frame).
    void EditCurrentControl();
    void EditCurrentControlWith(TEditCommand command);
    TBaseDisplay *ShowSelectControlPopup(QPoint pos);
    void ShowElementPopup(TBaseDisplay *element);
    // The properties of the one selected element; a group's position and alignment.
    void PropertiesClick();
    void Position1Click();
    void Alignment1Click();
    // The caption of an element in the select popup.
    static QString SelectPopupCaption(const TBaseDisplay *element);

    // Run by the element popup's arrange entries (the arrange controller's).
    std::function<void()> BringToFront;
    std::function<void()> SendToBack;
    std::function<void()> Hide;

private:
    void SelectElementState(TBaseDisplay *element, TDisplayState state);
    void Repaint();

    TDesignDocument &fDocument;
    QWidget *fWindow;
    TDesignSurface *fSurface = nullptr;
    TStretchHandle fFrame;
    TBandingBox fBand;
    std::array<QAction *, plCount> fPlacement{};
    QActionGroup *fPlacementGroup = nullptr;
    // The drag going on: where its elements were, and its run of moves.
    std::vector<TElementBounds> fDragStart;
    int fDragRun = 0;
};

} // namespace zp
