/*
 * Turns clicks, drags, keys and popup choices on the design into selection changes and document
 * commands. The selection lives in fFrame: one attached child is the current control, several form
 * a group. The placement buttons decide what a press does: with an element kind down, the rubber
 * band fBand gives the bounds of a new element; with the pointer down, it selects what lies
 * inside. Edits such as placing, moving and deleting go through fDocument. The frame's lock is set
 * again when elements are attached, so that it follows the document's lock and state.
 */
#include "editor/selectioncontroller.h"

#include "editor/commandguard.h"
#include "editor/designdocument.h"
#include "editor/designsurface.h"
#include "editor/dialogs/alignmentdialog.h"
#include "editor/dialogs/propdialog.h"
#include "editor/modaldialog.h"
#include "editor/undohistory.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/elementclasses.h"
#include "surface/masterpanel.h"

#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace zp {

namespace {

// The element buttons take their hint and icon from the element kind.
struct TPlacementInfo {
    const char *objectName;
    // Blank means the button shows the kind's hint; otherwise it shows the trimmed text, so " DS"
    // appears as DS.
    const char *caption;
    const char *className;
};

// Indexed by TPlacement, so the rows must stand in the order of that enum; a row out of place
// would give a button the wrong class.
const TPlacementInfo kPlacements[plCount] = {
    {"PointerBtn", "", ""},
    {"TimeBtn", "", "TTimeDateDisplay"},
    {"TempBtn", "", "TTempDisplay"},
    {"FloorBtn", "", "TFloorDisplay"},
    {"DirectionBtn", "", "TArrowDisplay"},
    {"MessagesBtn", "", "TFMTDisplay"},
    {"StockTickerBtn", "", "TStockTickerDisplay"},
    {"DestinationBtn", " DS", "TDestinationDisplay"},
    {"GenericBtn", "GM", "TGenericDisplay"},
    {"RealTimeBtn", "RTM", "TRealTimeDisplay"},
};

// The Pointer button has no element kind.
const TElementClass kPointerButton{QString(), QString(), nullptr, QStringLiteral("Pointer"), QStringLiteral("pointer")};

// An unregistered class name gets the pointer's hint and icon as well, so the caller needs no null
// check.
const TElementClass &placementKind(const TPlacementInfo &info)
{
    const TElementClass *kind = TElementClasses::Instance().Find(QLatin1String(info.className));
    return kind ? *kind : kPointerButton;
}

// Qt menus take a single & as the mark of a shortcut letter, so "A & B" must be passed as "A &&
// B".
QString EscapeAmpersands(QString text) { return text.replace('&', QStringLiteral("&&")); }

} // namespace

TSelectionController::TSelectionController(TDesignDocument &document, QWidget *window)
    : QObject(window), fDocument(document), fWindow(window)
{
    // The popups of this class open through PopupExec; replacing it lets a caller pick an action
    // without showing the menu.
    PopupExec = [](QMenu &menu, QPoint at) { return menu.exec(at); };

    fPlacementGroup = new QActionGroup(this);
    fPlacementGroup->setExclusive(true);
    for (int i = 0; i < plCount; ++i) {
        const TPlacementInfo &info = kPlacements[i];
        const TElementClass &kind = placementKind(info);
        const QString caption = QString::fromLatin1(info.caption).trimmed();
        auto *a = new QAction(caption.isEmpty() ? kind.Hint : caption, this);
        a->setObjectName(QLatin1String(info.objectName));
        a->setIcon(QIcon(QStringLiteral(":/editor/icons/%1.png").arg(kind.Icon)));
        // The hint may hold two texts parted by a bar: "Clock|Adds a clock" gives the tool tip
        // "Clock" and the status tip "Adds a clock". Without a bar both get the whole hint.
        const qsizetype bar = kind.Hint.indexOf('|');
        a->setToolTip(bar < 0 ? kind.Hint : kind.Hint.left(bar));
        a->setStatusTip(bar < 0 ? kind.Hint : kind.Hint.mid(bar + 1));
        a->setCheckable(true);
        fPlacementGroup->addAction(a);
        fPlacement[i] = a;
        const auto p = static_cast<TPlacement>(i);
        // The triggered signal comes from a click or trigger(), not from setChecked(), so the
        // handlers can set buttons themselves without being called again.
        if (p == plPointer)
            connect(a, &QAction::triggered, this, [this]() { RunGuarded([this]() { PointerBtnClick(); }); });
        else if (p != plRealTime) // the Real Time button only goes down
            connect(a, &QAction::triggered, this, [this, p]() { RunGuarded([this, p]() { PlacementClick(p); }); });
    }
    fPlacement[plPointer]->setChecked(true);
    fPlacement[plTemperature]->setVisible(false);

    fFrame.OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        RunGuarded([&]() { FrameMouseDown(b, s, x, y); });
    };
    fBand.OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s) { RunGuarded([&]() { BandMouseUp(b, s); }); };
    // The bounds at the start of the drag are kept for FinishDrag(), which gets them on release
    // together with the run number drawn here.
    fFrame.OnDragStart = [this]() {
        fDragStart = fDocument.BoundsOf(fFrame.Children());
        fDragRun = fDocument.History().NewRun();
    };
    fFrame.OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        if (fDragStart.empty())
            return;
        // Emptied before the document is called: if FinishDrag() throws, the next plain click must
        // not finish the same drag again.
        const std::vector<TElementBounds> start = std::move(fDragStart);
        fDragStart.clear();
        const QString text =
            fFrame.DragStyle() == TDragStyle::dsMove ? QStringLiteral("Move") : QStringLiteral("Resize");
        RunGuarded([&]() {
            if (fDocument.FinishDrag(text, start, fDragRun) && ShowStatus)
                ShowStatus(BoundsText(fFrame.Children()));
        });
    };
}

TSelectionController::~TSelectionController()
{
    // The callback goes first, so that nothing reported while the frame detaches can run
    // FinishDrag() for a controller being destroyed.
    fFrame.OnMouseUp = nullptr;
    fFrame.Detach();
}

void TSelectionController::Repaint()
{
    if (fSurface)
        fSurface->update();
}

// ---- Placement buttons -------------------------------------------------------------------

TPlacement TSelectionController::CheckedPlacement() const
{
    for (int i = 0; i < plCount; ++i)
        if (fPlacement[i]->isChecked())
            return static_cast<TPlacement>(i);
    return plPointer;
}

QString TSelectionController::GetEditorControl() const
{
    // Starts after the pointer, so an empty result means that a press selects instead of placing.
    for (int i = plTime; i < plCount; ++i)
        if (fPlacement[i]->isChecked())
            return QString::fromLatin1(kPlacements[i].className);
    return QString();
}

void TSelectionController::ClickPlacement(TPlacement placement) { fPlacement[placement]->trigger(); }

// The click has already checked the button by the time this runs. In a locked design or outside
// the layout state, the pointer is put down again so that no later press can start a placement.
void TSelectionController::PlacementClick(TPlacement placement)
{
    fSurface->SetSurfaceCursor(Qt::PointingHandCursor);
    if (!fDocument.Locked() && fDocument.InLayoutState()) {
        SetCurrentControl(nullptr);
        fPlacement[placement]->setChecked(true);
    } else {
        fPlacement[plPointer]->setChecked(true);
        fSurface->SetSurfaceCursor(Qt::ArrowCursor);
        fDocument.EditingAllowed();
    }
}

void TSelectionController::PointerBtnClick()
{
    if (fSurface)
        fSurface->SetSurfaceCursor(Qt::ArrowCursor);
    fPlacement[plPointer]->setChecked(true);
}

void TSelectionController::UpdatePlacementButtons(TLiveDataType ldt, bool editing)
{
    for (TPlacement p : {plDirection, plTemperature, plFloor, plMessages, plTime, plGeneric})
        fPlacement[p]->setEnabled(editing);
    auto visibleWhen = [&](TPlacement p, bool visible) {
        fPlacement[p]->setVisible(visible);
        fPlacement[p]->setEnabled(visible && editing);
    };
    // ldt is a set of flags: with ldtStock alone, the stock ticker button shows and the other
    // three below are hidden.
    visibleWhen(plStockTicker, ldt & ldtStock);
    visibleWhen(plDestination, ldt & ldtDestination);
    visibleWhen(plGeneric, ldt & ldtGenericCar);
    visibleWhen(plRealTime, ldt & (ldtIntercom | ldtEms));
    // A hidden or disabled button cannot stay down.
    QAction *down = fPlacementGroup->checkedAction();
    if (!down || !down->isEnabled() || !down->isVisible())
        fPlacement[plPointer]->setChecked(true);
}

// Only the kinds from plTime to plStockTicker answer with their registered hint; other elements
// answer with their own name.
QString TSelectionController::HoverHint(const TBaseDisplay *element)
{
    QString hint = element->ElementName();
    for (int i = plTime; i <= plStockTicker; ++i)
        if (element->ClassName() == QLatin1String(kPlacements[i].className))
            hint = placementKind(kPlacements[i]).Hint;
    return hint;
}

// ---- Selection ---------------------------------------------------------------------------

TBaseDisplay *TSelectionController::CurrentControl() const
{
    // A group has no current control, so callers that work on one element get null for two or more
    // as well as for none.
    return fFrame.ChildCount() == 1 ? fFrame.GetChildControl(0) : nullptr;
}

void TSelectionController::SelectElementState(TBaseDisplay *element, TDisplayState state)
{
    // The element's own lock mark is part of the layout: selecting must not drop it.
    element->SetDisplayState(TDisplayState(state | (element->DisplayState() & dsLocked)));
}

void TSelectionController::SetCurrentControl(TBaseDisplay *control)
{
    if (!control) {
        fFrame.Detach();
        return;
    }
    // Must come before Detach(), since CurrentControl() reads the frame. The element losing the
    // selection gets back the panel's display state.
    if (TBaseDisplay *previous = CurrentControl())
        previous->SetDisplayState(fDocument.Panel()->DisplayState());
    fFrame.Detach();
    fFrame.Attach(control);
    FrameLockFollows();
    SelectElementState(control, dsLayout);
}

void TSelectionController::SelectElements(const std::vector<TBaseDisplay *> &elements)
{
    // A single element takes the full route, which also gives it the layout display state; a group
    // is only framed.
    if (elements.size() == 1) {
        SetCurrentControl(elements.front());
        return;
    }
    fFrame.Detach();
    for (TBaseDisplay *e : elements)
        fFrame.Attach(e);
    FrameLockFollows();
}

// A locked frame makes KeyDown() ignore the arrow keys, so the view state must lock it just as the
// document's own lock does.
void TSelectionController::FrameLockFollows() { fFrame.SetLocked(fDocument.Locked() || !fDocument.InLayoutState()); }

QString TSelectionController::BoundsText(const std::vector<TBaseDisplay *> &elements)
{
    // A null QRect adds nothing to a union, so the first element sets the start. 30 x 40 at (10,
    // 20) with 20 x 20 at (50, 10) gives Left 10, Top 10, Width 60, Height 50; an empty list gives
    // zeros.
    QRect r;
    for (const TBaseDisplay *e : elements)
        r = r.united(e->BoundsRect());
    return QStringLiteral("Left %1  Top %2  Width %3  Height %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// ---- The design's events -----------------------------------------------------------------

void TSelectionController::SurfaceMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    // View state has no selection: the band is a layout tool.
    if (button != Qt::LeftButton || !fDocument.InLayoutState())
        return;
    // Shift keeps the selection, so that BandMouseUp() can add to it or take from it.
    if (!(shift & Qt::ShiftModifier))
        SetCurrentControl(nullptr);
    fBand.StartBandingBox(fDocument.Panel(), pos.x(), pos.y());
}

void TSelectionController::BandMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift)
{
    const QRect band = fBand.Bounds();
    // Read before PointerBtnClick() below, which raises the button this depends on.
    const QString className = GetEditorControl();
    TMasterPanel &panel = *fDocument.Panel();
    if (!className.isEmpty()) {
        PointerBtnClick();
        // The button has gone up already, so one press places one element; a null result leaves
        // the selection as it was.
        if (TBaseDisplay *element = fDocument.PlaceElement(className, band))
            SetCurrentControl(element);
        if (ButtonsChanged)
            ButtonsChanged();
        return;
    }
    if (!(shift & Qt::ShiftModifier))
        SetCurrentControl(nullptr);
    for (int i = 0; i < panel.ChildCount(); ++i) {
        TBaseDisplay *e = panel.Child(i);
        // Only elements wholly inside count, with touching edges allowed: for a band at left 10
        // and width 100, an element at left 60 fits with width 50 (110 <= 110) but not with 51.
        const bool inside = e->GetLeft() >= band.left() && e->GetTop() >= band.top() &&
                            e->GetLeft() + e->GetWidth() <= band.left() + band.width() &&
                            e->GetTop() + e->GetHeight() <= band.top() + band.height();
        if (!inside)
            continue;
        // With Shift the band works as a toggle: elements already framed drop out, new ones join.
        if ((shift & Qt::ShiftModifier) && fFrame.IndexOf(e) >= 0)
            fFrame.ReleaseChild(e);
        else
            fFrame.Attach(e);
    }
    FrameLockFollows();
    Repaint();
}

void TSelectionController::ElementMouseDown(TBaseDisplay *element, Qt::MouseButton button,
                                            Qt::KeyboardModifiers shift, QPoint pos)
{
    if (!GetEditorControl().isEmpty()) {
        SurfaceMouseDown(button, shift, pos); // a band can start over an element
        return;
    }
    if (!fDocument.InLayoutState() || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    RunGuarded([&]() {
        if (shift & Qt::ShiftModifier) {
            if (fFrame.IndexOf(element) >= 0)
                fFrame.ReleaseChild(element);
            else
                fFrame.Attach(element);
            // The layout state was checked above, so only the document's lock is left to follow.
            fFrame.SetLocked(fDocument.Locked());
        } else if ((shift & Qt::ControlModifier) && button == Qt::LeftButton) {
            if (TBaseDisplay *choice = ShowSelectControlPopup(pos))
                SetCurrentControl(choice);
        } else {
            SetCurrentControl(element);
        }
    });
}

void TSelectionController::FrameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    // X and Y count from the frame's corner, while the surface and popup code want design
    // coordinates: (5, 6) in a frame at (40, 30) becomes (45, 36).
    const QPoint pos(fFrame.Left() + X, fFrame.Top() + Y);
    if (!GetEditorControl().isEmpty()) {
        SurfaceMouseDown(button, shift, pos);
        return;
    }
    // Ctrl+click opens the list of elements only where a drag would move the frame, not on a
    // sizing edge. With a locked frame any spot will do.
    const bool plainCursor = fFrame.Locked() || fFrame.HitTest(X, Y) == TDragStyle::dsMove;
    if (button == Qt::LeftButton && (shift & Qt::ControlModifier) && plainCursor) {
        TBaseDisplay *choice = ShowSelectControlPopup(pos);
        // Choosing an element already framed changes nothing, so a group is not broken up by
        // picking one of its members.
        if (choice && choice != CurrentControl() && fFrame.IndexOf(choice) < 0)
            SetCurrentControl(choice);
    } else if (button == Qt::RightButton) {
        if (fFrame.ChildCount() == 1) {
            ShowElementPopup(CurrentControl());
        } else if (fFrame.ChildCount() > 1) {
            QMenu popup(fWindow);
            QAction *alignment = popup.addAction(QStringLiteral("Alignment"));
            QAction *position = popup.addAction(QStringLiteral("Position"));
            QAction *chosen = PopupExec(popup, QCursor::pos());
            if (chosen == alignment)
                Alignment1Click();
            else if (chosen == position)
                Position1Click();
        }
    }
}

// Returns true when the key is used up and false when it is left to the caller, as with arrows
// while nothing is selected. Delete is used up even if editing is refused or the user cancels. The
// arrows move by 1, with Shift by 10, so Shift+Left gives dx = -10.
bool TSelectionController::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Delete) {
        if (fDocument.EditingAllowed())
            DeleteCurrentControl();
        return true;
    }
    if ((modifiers & Qt::ControlModifier) && key == Qt::Key_D) {
        SetCurrentControl(nullptr);
        return true;
    }
    const int step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return false;
    }
    if (!fFrame.Attached())
        return false;
    if (fFrame.Locked())
        return true; // a locked frame ignores the arrow keys
    if (fDocument.NudgeElements(fFrame.Children(), dx, dy) && ShowStatus)
        ShowStatus(BoundsText(fFrame.Children()));
    return true;
}

// ---- Commands on the selection -----------------------------------------------------------

void TSelectionController::DeleteCurrentControl()
{
    // Groups are not deleted: two or more framed elements leave everything as it is.
    if (fFrame.ChildCount() != 1)
        return;
    if (showMessage(QStringLiteral("Delete this item?"), TMsgKind::mkConfirmation, TMsgButtons::mbOKCancel) !=
        TMsgResult::mrOK)
        return;
    // Kept in a local first, because the next line empties the frame, and the frame must not hold
    // a pointer to an element that is being deleted.
    TBaseDisplay *element = CurrentControl();
    SetCurrentControl(nullptr);
    fDocument.DeleteElements(QStringLiteral("Delete"), {element});
    if (ButtonsChanged)
        ButtonsChanged();
}

void TSelectionController::EditCurrentControl() { EditCurrentControlWith(TEditCommand::ecEdit); }

void TSelectionController::EditCurrentControlWith(TEditCommand command)
{
    TBaseDisplay *element = CurrentControl();
    if (fFrame.ChildCount() != 1 || !element)
        return;
    RunGuarded([&]() {
        // The frame must not show in the picture of what lies under the element.
        SetCurrentControl(nullptr);
        const QImage background = GrabElementBackground(*fDocument.Panel(), element);
        SetCurrentControl(element);
        ::zp::EditElement(fDocument, fWindow, element, command, background);
    });
    Repaint();
}

QString TSelectionController::SelectPopupCaption(const TBaseDisplay *element)
{
    return element->ElementName() + QStringLiteral("  L = ") + QString::number(element->Layer()) +
           QStringLiteral(" ML = ") + element->HideLayers() + QStringLiteral(" ");
}

// Lists the visible elements under pos, last child first. A single hit is returned without a menu;
// no hit or a cancelled menu gives null.
TBaseDisplay *TSelectionController::ShowSelectControlPopup(QPoint pos)
{
    QMenu popup(fWindow);
    std::vector<TBaseDisplay *> found;
    TMasterPanel &panel = *fDocument.Panel();
    for (int i = panel.ChildCount() - 1; i >= 0; --i) {
        TBaseDisplay *e = panel.Child(i);
        if (e->Visible() && e->BoundsRect().contains(pos)) {
            // The popup owns the items, so the chosen one must be read before popup goes out of
            // scope.
            popup.addAction(new TBaseDMenuItem(EscapeAmpersands(SelectPopupCaption(e)), e, &popup));
            found.push_back(e);
        }
    }
    if (found.empty())
        return nullptr;
    if (found.size() == 1)
        return found.front();
    auto *chosen = qobject_cast<TBaseDMenuItem *>(PopupExec(popup, fSurface->mapToGlobal(fSurface->ToWidget(pos))));
    return chosen ? chosen->BaseDisplay() : nullptr;
}

void TSelectionController::ShowElementPopup(TBaseDisplay *element)
{
    if (!element)
        return;
    const TElementClass *kind = TElementClasses::Instance().Find(element->ClassName());
    const TElementPopup menu = kind ? kind->Popup : TElementPopup::epElement;
    const bool messages = menu == TElementPopup::epMessages;
    const bool destinations = menu == TElementPopup::epDestinations;
    QMenu popup(fWindow);
    // The editors this kind offers, each with the command it runs.
    std::vector<std::pair<QAction *, TEditCommand>> edits;
    auto addEdit = [&](const QString &text, TEditCommand command) {
        edits.emplace_back(popup.addAction(text), command);
    };
    if (messages) {
        addEdit(QStringLiteral("Edit &Priority Messages"), TEditCommand::ecPriorityMessages);
        addEdit(QStringLiteral("Edit &Floor Messages"), TEditCommand::ecFloorMessages);
        addEdit(QStringLiteral("Edit &Scheduled Messages"), TEditCommand::ecScheduledMessages);
    } else if (destinations) {
        addEdit(QStringLiteral("Edit Active &Destinations"), TEditCommand::ecActiveDestinations);
        addEdit(QStringLiteral("Edit &NonActive Destinations"), TEditCommand::ecNonActiveDestinations);
    } else {
        addEdit(QStringLiteral("&Edit"), TEditCommand::ecEdit);
    }
    QAction *del = popup.addAction(QStringLiteral("Delete"));
    del->setEnabled(!fDocument.Locked());
    QAction *properties = popup.addAction(QStringLiteral("&Properties"));
    QAction *front = nullptr, *back = nullptr, *hide = nullptr;
    if (messages || destinations) {
        back = popup.addAction(QStringLiteral("Send To &Back"));
        front = popup.addAction(QStringLiteral("Bring To &Front"));
        if (messages)
            hide = popup.addAction(QStringLiteral("&Hide"));
    } else {
        front = popup.addAction(QStringLiteral("Bring To &Front"));
        back = popup.addAction(QStringLiteral("Send To &Back"));
        hide = popup.addAction(QStringLiteral("&Hide"));
    }
    QAction *chosen = PopupExec(popup, QCursor::pos());
    // Must return here: hide stays null in the destinations menu, and a cancelled menu would
    // otherwise match it below and run Hide.
    if (!chosen)
        return;
    for (const auto &[action, command] : edits)
        if (chosen == action) {
            EditCurrentControlWith(command);
            return;
        }
    if (chosen == properties)
        PropertiesClick();
    else if (chosen == del)
        DeleteCurrentControl();
    else if (chosen == front && BringToFront)
        BringToFront();
    else if (chosen == back && SendToBack)
        SendToBack();
    else if (chosen == hide && Hide)
        Hide();
}

void TSelectionController::PropertiesClick()
{
    TBaseDisplay *element = CurrentControl();
    if (!element || fFrame.ChildCount() != 1 || !fDocument.EditingAllowed())
        return;
    TPropDialog dialog(fWindow);
    dialog.ReadElement(*fDocument.Panel(), element);
    connect(&dialog, &TPropDialog::controlMoved, this, [this]() { Repaint(); });
    const bool ok = DialogAccepted(dialog);
    // Runs for OK and Cancel alike, and before the result goes to the document, so that the
    // command does not start from previewed values.
    dialog.EndPreview();
    SetCurrentControl(element); // the frame follows a preview's bounds back
    if (ok)
        fDocument.SetElementProperties(element, dialog.Result());
    Repaint();
}

void TSelectionController::Position1Click()
{
    if (fFrame.ChildCount() < 2 || !fDocument.EditingAllowed())
        return;
    TPropDialog dialog(fWindow);
    dialog.SetSizeable(false);
    dialog.SetCarNumber(-1);
    dialog.SetDesignSize(fDocument.Panel()->Size());
    dialog.SetSelectedFrame(&fFrame);
    connect(&dialog, &TPropDialog::controlMoved, this, [this]() { Repaint(); });
    // Taken before the dialog opens, because a preview can move the frame. If it starts at (20,
    // 30) and the result says (25, 40), the group moves by (5, 10).
    const QRect start = fFrame.Bounds();
    const bool ok = DialogAccepted(dialog);
    dialog.EndPreview();
    if (ok)
        fDocument.MoveGroup(fFrame.Children(), dialog.Result().Bounds.topLeft() - start.topLeft());
    Repaint();
}

void TSelectionController::Alignment1Click()
{
    if (fFrame.ChildCount() < 2 || !fDocument.EditingAllowed())
        return;
    // A copy, since SelectElements() detaches the frame and so empties its own list while the
    // preview runs.
    const std::vector<TBaseDisplay *> group = fFrame.Children();
    TAlignmentDialog dialog(fWindow);
    dialog.SetElements(group, fDocument.Panel()->Size());
    // The frame follows a preview.
    connect(&dialog, &TAlignmentDialog::elementsMoved, this, [this, group]() {
        SelectElements(group);
        Repaint();
    });
    const bool ok = DialogAccepted(dialog);
    dialog.EndPreview();
    if (ok)
        fDocument.AlignElements(group, THorzAlign(dialog.HorzChoice()), TVertAlign(dialog.VertChoice()));
    Repaint();
}

} // namespace zp
