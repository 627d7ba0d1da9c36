// The operations that change the design: each asks EditingAllowed, then
// pushes the command whose redo makes the change.
#include "editor/designdocument.h"

#include "editor/commands/addelements.h"
#include "editor/commands/changedesignsetup.h"
#include "editor/commands/deleteelements.h"
#include "editor/commands/editelement.h"
#include "editor/commands/reorderelements.h"
#include "editor/commands/setbackground.h"
#include "editor/commands/setdemosettings.h"
#include "editor/commands/setelementshidden.h"
#include "editor/commands/setsampledata.h"
#include "editor/undohistory.h"
#include "media/displaystate.h"
#include "platform/userinterface.h"
#include "storage/livedatarecords.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/designsetup.h"
#include "surface/elementclipboard.h"
#include "surface/elementproperties.h"
#include "surface/masterpanel.h"

#include <algorithm>

namespace zp {

// The two tests run one after the other without an early return, so a locked design in view state
// gives both warnings in turn for an esLayout change. Every call may show messages, so an
// operation asks once per change.
bool TDesignDocument::EditingAllowed(TEditScope scope)
{
    // Settings pass before either state is looked at, so no warning appears for them.
    if (scope == TEditScope::esSettings)
        return true;
    bool allowed = true;
    // The lock refuses esLayout alone. An esContent change on a locked design passes here but
    // still has to pass the layout state test below.
    if (fLocked && scope == TEditScope::esLayout) {
        showMessage(QStringLiteral("Operation not allowed on a locked design"), TMsgKind::mkWarning);
        allowed = false;
    }
    if (!fLayoutState) {
        showMessage(QStringLiteral("Must be in Layout mode to perform this operation"), TMsgKind::mkWarning);
        allowed = false;
    }
    return allowed;
}

// Elements that are not on the panel are dropped, so the result can be shorter than the input and
// must be matched by Index, not by position in the list. The order is that of the input.
std::vector<TElementBounds> TDesignDocument::BoundsOf(const std::vector<TBaseDisplay *> &elements) const
{
    std::vector<TElementBounds> bounds;
    for (TBaseDisplay *e : elements) {
        const int i = fPanel->IndexOf(e);
        if (i >= 0)
            bounds.push_back(TElementBounds{i, e->BoundsRect()});
    }
    return bounds;
}

// ---- Elements in and out -------------------------------------------------------------

TBaseDisplay *TDesignDocument::PlaceElement(const QString &className, const QRect &band)
{
    if (className.isEmpty() || !EditingAllowed())
        return nullptr;
    // Push runs the command's redo at once, so comparing the count before and after shows whether
    // an element was made. With 4 children before and 5 after, the new one is child 4.
    const int count = fPanel->ChildCount();
    // The lambda captures className and band by value because the command stays in the history
    // after this call returns.
    fHistory->Push(new TAddElements(*fHistory, QStringLiteral("Place"), [className, band](TMasterPanel &panel) {
        panel.PlaceElement(className, band);
    }));
    return fPanel->ChildCount() > count ? fPanel->Child(fPanel->ChildCount() - 1) : nullptr;
}

std::vector<TBaseDisplay *> TDesignDocument::PasteElements(const QString &clipboardText)
{
    if (!EditingAllowed())
        return {};
    // Checked before the push so that text without elements does not leave an empty step in the
    // history.
    if (!ClipboardTextHoldsElements(clipboardText)) {
        showMessage(QStringLiteral("Warning no elements to Paste"), TMsgKind::mkWarning);
        return {};
    }
    // Pasted elements go in at the end of the child list, so those from this index on are the new
    // ones. With 5 children before and two pasted, children 5 and 6 are returned.
    const int first = fPanel->ChildCount();
    fHistory->Push(new TAddElements(*fHistory, QStringLiteral("Paste"), [clipboardText](TMasterPanel &panel) {
        PasteClipboardElements(panel, clipboardText, [](TBaseDisplay *) {});
    }));
    std::vector<TBaseDisplay *> pasted;
    for (int i = first; i < fPanel->ChildCount(); ++i)
        pasted.push_back(fPanel->Child(i));
    return pasted;
}

bool TDesignDocument::DeleteElements(const QString &text, const std::vector<TBaseDisplay *> &elements)
{
    if (!EditingAllowed())
        return false;
    // The records must be taken while the elements are still on the panel. They are moved into the
    // command.
    std::vector<TElementRecord> records = CaptureElements(*fPanel, elements);
    if (records.empty())
        return false;
    fHistory->Push(new TDeleteElements(*fHistory, text, std::move(records)));
    return true;
}

// ---- Places and sizes ------------------------------------------------------------------

bool TDesignDocument::MoveElements(const QString &text, const std::vector<TElementBounds> &after, int run)
{
    if (!EditingAllowed())
        return false;
    std::vector<TElementBounds> before;
    bool moved = false;
    for (const TElementBounds &b : after) {
        // One index without an element refuses the whole move. Nothing has been pushed by then, so
        // a move is never applied in part.
        const TBaseDisplay *e = fPanel->Child(b.Index);
        if (!e)
            return false;
        before.push_back(TElementBounds{b.Index, e->BoundsRect()});
        moved = moved || e->BoundsRect() != b.Bounds;
    }
    // A move that leaves every element where it is makes no step.
    if (!moved)
        return false;
    // Run 0 marks a move that stands alone, and the first test keeps it from joining a run
    // whatever the history reports. A non-zero run continues the step before it when the history
    // is still in that same run.
    const bool nudge = run != 0 && run == fHistory->CurrentNudgeRun();
    fHistory->Push(new TMoveElements(*fHistory, text, std::move(before), after, run), nudge);
    return true;
}

// Editing is checked last, inside MoveElements. By then the elements are back where the drag found
// them, so a refused drag leaves them at their old places.
bool TDesignDocument::FinishDrag(const QString &text, const std::vector<TElementBounds> &before, int run)
{
    std::vector<TElementBounds> after;
    bool moved = false;
    for (const TElementBounds &b : before) {
        const TBaseDisplay *e = fPanel->Child(b.Index);
        // An element no longer there counts as not moved.
        const QRect now = e ? e->BoundsRect() : b.Bounds;
        after.push_back(TElementBounds{b.Index, now});
        moved = moved || now != b.Bounds;
    }
    if (!moved)
        return false;
    // The drag only showed the new places: the step puts the elements there.
    for (const TElementBounds &b : before)
        if (TBaseDisplay *e = fPanel->Child(b.Index))
            e->SetBounds(b.Bounds.left(), b.Bounds.top(), b.Bounds.width(), b.Bounds.height());
    // MoveElements reads the old bounds from the elements themselves. Without the reset above it
    // would find them equal to after and return false without making a step.
    return MoveElements(text, after, run);
}

bool TDesignDocument::NudgeElements(const std::vector<TBaseDisplay *> &elements, int dx, int dy)
{
    std::vector<TElementBounds> after = BoundsOf(elements);
    for (TElementBounds &b : after)
        b.Bounds.translate(dx, dy);
    // Keys pressed within one run pass the same number, which lets MoveElements join them into one
    // step. Translating a rectangle shifts both edges, so sizes stay as they were.
    return MoveElements(QStringLiteral("Move"), after, fHistory->NudgeRun());
}

bool TDesignDocument::MoveGroup(const std::vector<TBaseDisplay *> &elements, QPoint offset)
{
    std::vector<TElementBounds> after = BoundsOf(elements);
    for (TElementBounds &b : after)
        b.Bounds.translate(offset);
    // No run is given, so each use of the dialog is a step of its own.
    return MoveElements(QStringLiteral("Position"), after);
}

bool TDesignDocument::AlignElements(const std::vector<TBaseDisplay *> &elements, THorzAlign horz, TVertAlign vert)
{
    std::vector<TElementBounds> after = BoundsOf(elements);
    std::vector<QRect> rects;
    for (const TElementBounds &b : after)
        rects.push_back(b.Bounds);
    // The loop below pairs rects with after by position, so it relies on AlignRects returning one
    // rectangle for each it was given, in the same order. Only copies are altered until
    // MoveElements pushes the step.
    rects = AlignRects(std::move(rects), horz, vert, fPanel->Size());
    for (std::size_t i = 0; i < after.size(); ++i)
        after[i].Bounds = rects[i];
    return MoveElements(QStringLiteral("Alignment"), after);
}

// ---- Order and visibility --------------------------------------------------------------

bool TDesignDocument::ReorderElements(const QString &text, const std::vector<TBaseDisplay *> &backToFront)
{
    if (!EditingAllowed(TEditScope::esContent))
        return false;
    // order[k] is the present index of the element that is to stand at place k. For children A, B,
    // C and the wanted order C, A, B it becomes 2, 0, 1.
    std::vector<int> order;
    bool changed = false;
    for (TBaseDisplay *e : backToFront) {
        const int from = fPanel->IndexOf(e);
        if (from < 0)
            return false;
        // The size of order is the place about to be filled. An element that already stands there
        // is no change, so 0, 1, 2 leaves changed false.
        changed = changed || from != int(order.size());
        order.push_back(from);
    }
    // A list of only some elements is refused, because the command needs a place for each child.
    if (int(order.size()) != fPanel->ChildCount() || !changed)
        return false;
    fHistory->Push(new TReorderElements(*fHistory, text, std::move(order)));
    return true;
}

namespace {

// Child 0 is at the back and the last child in front. The list is a copy that callers may
// rearrange without touching the panel.
std::vector<TBaseDisplay *> OrderOf(const TMasterPanel &panel)
{
    std::vector<TBaseDisplay *> order;
    for (int i = 0; i < panel.ChildCount(); ++i)
        order.push_back(panel.Child(i));
    return order;
}

} // namespace

bool TDesignDocument::BringToFront(TBaseDisplay *element)
{
    std::vector<TBaseDisplay *> order = OrderOf(*fPanel);
    const auto it = std::find(order.begin(), order.end(), element);
    if (it == order.end())
        return false;
    // Moves the element to the end and keeps the others in order: A, B, C, D with B chosen becomes
    // A, C, D, B. An element already in front leaves the list as it was, and ReorderElements then
    // returns false.
    std::rotate(it, it + 1, order.end());
    return ReorderElements(QStringLiteral("Bring To Front"), order);
}

bool TDesignDocument::SendToBack(TBaseDisplay *element)
{
    std::vector<TBaseDisplay *> order = OrderOf(*fPanel);
    const auto it = std::find(order.begin(), order.end(), element);
    if (it == order.end())
        return false;
    // The mirror case: A, B, C, D with C chosen becomes C, A, B, D.
    std::rotate(order.begin(), it, it + 1);
    return ReorderElements(QStringLiteral("Send To Back"), order);
}

bool TDesignDocument::SetElementsHidden(const QString &text, const std::vector<TBaseDisplay *> &elements, bool hidden)
{
    if (!EditingAllowed(TEditScope::esContent))
        return false;
    std::vector<TElementHidden> changes;
    for (TBaseDisplay *e : elements) {
        const int i = fPanel->IndexOf(e);
        // The index is tested first so that a pointer the panel does not know is not dereferenced.
        const bool was = i >= 0 && (e->DisplayState() & dsHidden) != 0;
        // Elements already in the wanted state are left out. Hiding A, which is shown, together
        // with B, which is hidden, records A alone, so undoing the step has no reason to touch B.
        if (i >= 0 && was != hidden)
            changes.push_back(TElementHidden{i, was, hidden});
    }
    if (changes.empty())
        return false;
    fHistory->Push(new TSetElementsHidden(*fHistory, text, std::move(changes)));
    return true;
}

bool TDesignDocument::ShowAllElements()
{
    return SetElementsHidden(QStringLiteral("Show All"), OrderOf(*fPanel), false);
}

// ---- Element contents ------------------------------------------------------------------

bool TDesignDocument::EditElement(const QString &text, const TElementRecord &after)
{
    return EditElementIn(TEditScope::esContent, text, after);
}

// The scope is a parameter because two kinds of change end in the same command: an element's
// editor is open on a locked design, Properties is not.
bool TDesignDocument::EditElementIn(TEditScope scope, const QString &text, const TElementRecord &after)
{
    if (!EditingAllowed(scope))
        return false;
    TBaseDisplay *element = fPanel->Child(after.Index);
    // The record names its element by index, and the class must agree, so that the text is not put
    // into a different kind of element now at that place.
    if (!element || element->ClassName() != after.ClassName)
        return false;
    TElementRecord before = CaptureElement(*fPanel, element);
    if (before.Text == after.Text)
        return false;
    fHistory->Push(new TEditElement(*fHistory, text, std::move(before), after));
    return true;
}

bool TDesignDocument::SetElementProperties(TBaseDisplay *element, const TElementProperties &properties)
{
    const int index = fPanel->IndexOf(element);
    if (index < 0)
        return false;
    // The properties are applied to a copy off the panel, which yields the section text they would
    // produce. The real element stays untouched until the command's redo, so a refused or empty
    // change leaves no trace.
    std::unique_ptr<TBaseDisplay> copy = fPanel->DetachedCopy(*element);
    ApplyElementProperties(*copy, properties);
    return EditElementIn(TEditScope::esLayout, QStringLiteral("Properties"), CaptureElementAt(*copy, index));
}

// ---- The design as a whole -------------------------------------------------------------

bool TDesignDocument::ChangeDesignSetup(const TDesignSetup &setup)
{
    if (!EditingAllowed())
        return false;
    bool scale = false;
    // The question appears only when the setup changes the size. Otherwise scale stays false.
    if (DesignSetupResizes(*fPanel, setup))
        scale = showMessage(QStringLiteral("Do you want to rezise the controls also?"), TMsgKind::mkConfirmation,
                            TMsgButtons::mbYesNo) == TMsgResult::mrYes;
    // Asked before the push, while the panel still has its old setup. The message itself waits
    // until the change has been made.
    const bool realTimeLeft = LeavesRealTimeElements(*fPanel, setup);
    // The layout text of the whole design is taken before the change and handed to the command.
    // Whether anything changed is Push's answer here, not a comparison made beforehand.
    const bool changed = fHistory->Push(new TChangeDesignSetup(*fHistory, LayoutBytes(*fPanel), setup, scale));
    if (realTimeLeft)
        showMessage(QStringLiteral("Design is set for no 2 Way but still has control so please remove the control"),
                    TMsgKind::mkInformation);
    return changed;
}

bool TDesignDocument::SetDemoSettings(const TDemoSettings &settings)
{
    if (!EditingAllowed(TEditScope::esSettings))
        return false;
    if (settings == fPanel->DemoSettings())
        return false;
    fHistory->Push(new TSetDemoSettings(*fHistory, fPanel->DemoSettings(), settings));
    return true;
}

bool TDesignDocument::SetSampleData(const QStringList &texts)
{
    if (!EditingAllowed(TEditScope::esSettings))
        return false;
    QStringList before;
    // The sample texts count from 1 and the list from 0, so texts[0] is compared with text 1. As
    // many old texts are read as new ones given: a list of three concerns texts 1 to 3, and an
    // empty list changes nothing.
    for (int i = 1; i <= texts.size(); ++i)
        before << fPanel->TrafficData().GetText(i);
    if (before == texts)
        return false;
    fHistory->Push(new TSetSampleData(*fHistory, before, texts));
    return true;
}

bool TDesignDocument::SetBackground(const QString &path)
{
    // Editing is asked first, so a refused state gives its warning even when the path is the one
    // already in use.
    if (!EditingAllowed() || path == fPanel->BackgroundFileName())
        return false;
    fHistory->Push(new TSetBackground(*fHistory, fPanel->BackgroundFileName(), path));
    return true;
}

} // namespace zp
