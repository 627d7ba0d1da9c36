/*
 * Connects the clipboard, order and visibility commands to the document and the selection. Menu
 * and button actions run through RunGuarded, while the selection controller gets plain callbacks
 * for front, back and hide. The commands read the selected elements or the panel's children and
 * pass the change on to the document; those that delete or hide elements clear the selection
 * first. The Elements menu is rebuilt by ElementsClick from the current children, whose last index
 * is the frontmost element.
 */
#include "editor/arrangecontroller.h"

#include "editor/commandguard.h"
#include "editor/designdocument.h"
#include "editor/dialogs/orderdialog.h"
#include "editor/modaldialog.h"
#include "editor/selectioncontroller.h"
#include "platform/userinterface.h"
#include "surface/basedisplay.h"
#include "surface/elementclipboard.h"
#include "surface/masterpanel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

namespace zp {

namespace {

// Qt takes a single ampersand in an action's text as the mark of a shortcut letter; doubled, it
// shows as one, so "A&B" is passed as "A&&B".
QString EscapeAmpersands(QString text) { return text.replace('&', QStringLiteral("&&")); }

} // namespace

TArrangeController::TArrangeController(TDesignDocument &document, TSelectionController &selection, QWidget *window)
    : QObject(window), fDocument(document), fSelection(selection), fWindow(window)
{
    // The member function pointer lets the three clipboard actions share one set-up. The guard
    // sits inside the slot because an exception must not travel out into Qt's event loop.
    auto make = [this](const QString &text, const char *name, const char *icon, QKeySequence::StandardKey key,
                       void (TArrangeController::*run)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setIcon(QIcon(QStringLiteral(":/editor/icons/%1.png").arg(QLatin1String(icon))));
        a->setToolTip(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, run]() { RunGuarded([this, run]() { (this->*run)(); }); });
        return a;
    };
    fCutAct = make(QStringLiteral("Cut"), "CutBtn", "cut", QKeySequence::Cut, &TArrangeController::CutBtnClick);
    fCopyAct = make(QStringLiteral("Copy"), "CopyBtn", "copy", QKeySequence::Copy, &TArrangeController::CopyBtnClick);
    fPasteAct =
        make(QStringLiteral("Paste"), "PasteBtn", "paste", QKeySequence::Paste, &TArrangeController::PasteBtnClick);

    fShowAllAct = new QAction(QStringLiteral("&Show All"), this);
    fShowAllAct->setObjectName(QStringLiteral("ShowAll"));
    connect(fShowAllAct, &QAction::triggered, this, [this]() { RunGuarded([this]() { ShowAllClick(); }); });
    fChangeOrderAct = new QAction(QStringLiteral("&Change Order"), this);
    fChangeOrderAct->setObjectName(QStringLiteral("ChangeOrder"));
    connect(fChangeOrderAct, &QAction::triggered, this, [this]() { RunGuarded([this]() { ChangeOrderClick(); }); });

    // These callbacks capture this, so the selection controller must not call them once this
    // object is gone.
    fSelection.BringToFront = [this]() { BringToFront1Click(); };
    fSelection.SendToBack = [this]() { SendToBack1Click(); };
    fSelection.Hide = [this]() { Hide1Click(); };
}

void TArrangeController::Changed()
{
    // The window may leave the callback unset, and calling an empty std::function would throw.
    if (ButtonsChanged)
        ButtonsChanged();
}

// ---- Clipboard -------------------------------------------------------------------------

void TArrangeController::CopyBtnClick()
{
    // With nothing selected, Copy asks the document for a snapshot and puts no element text on the
    // clipboard.
    if (!fSelection.Frame().Attached()) {
        fDocument.SaveSnapshot();
        return;
    }
    QGuiApplication::clipboard()->setText(ElementsToClipboardText(fSelection.Selected()));
}

void TArrangeController::CutBtnClick()
{
    if (!fDocument.EditingAllowed())
        return;
    if (!fSelection.Frame().Attached()) {
        showMessage(QStringLiteral("Error no elements to Cut"), TMsgKind::mkError);
        return;
    }
    // Copying comes first because it reads the selection that is cleared below. The check above
    // ensures that it takes the element path and not the snapshot one. The list is fetched before
    // the clearing too, and the selection lets go of the elements before the document deletes
    // them.
    CopyBtnClick();
    const std::vector<TBaseDisplay *> selected = fSelection.Selected();
    fSelection.SetCurrentControl(nullptr);
    fDocument.DeleteElements(QStringLiteral("Cut"), selected);
    Changed();
}

void TArrangeController::PasteBtnClick()
{
    fDocument.PasteElements(QGuiApplication::clipboard()->text()); // the pasted elements end up selected
    Changed();
}

// ---- Order and visibility ----------------------------------------------------------------

void TArrangeController::BringToFront1Click()
{
    if (TBaseDisplay *e = fSelection.CurrentControl())
        fDocument.BringToFront(e);
}

void TArrangeController::SendToBack1Click()
{
    if (TBaseDisplay *e = fSelection.CurrentControl())
        fDocument.SendToBack(e);
}

void TArrangeController::Hide1Click()
{
    if (TBaseDisplay *e = fSelection.CurrentControl()) {
        // Asked before the selection is cleared, so a refused edit leaves the element selected.
        if (!fDocument.EditingAllowed(TDesignDocument::TEditScope::esContent))
            return;
        fSelection.SetCurrentControl(nullptr);
        fDocument.SetElementsHidden(QStringLiteral("Hide"), {e}, true);
    }
}

void TArrangeController::ShowAllClick() { fDocument.ShowAllElements(); }

QString TArrangeController::ElementListLine(const TBaseDisplay *element)
{
    return element->ElementName() + QStringLiteral("  L = ") + QString::number(element->Layer()) +
           QStringLiteral(" ML = ") + element->HideLayers() + QStringLiteral(" F = ") +
           element->ControlFlagsText();
}

void TArrangeController::ElementsClick(QMenu &menu)
{
    const bool layout = fDocument.InLayoutState();
    fShowAllAct->setEnabled(layout);
    fChangeOrderAct->setEnabled(layout);
    // menu.actions() returns a list of its own, so taking entries out of the menu does not disturb
    // the loop. The two fixed actions belong to this controller and must survive; the others were
    // made for an earlier opening and are deleted later, from the event loop.
    for (QAction *a : menu.actions())
        if (a != fShowAllAct && a != fChangeOrderAct) {
            menu.removeAction(a);
            a->deleteLater();
        }
    TMasterPanel &panel = *fDocument.Panel();
    if (panel.ChildCount() == 0) {
        // This placeholder has no element and no connected slot, so choosing it changes nothing.
        menu.addAction(new TBaseDMenuItem(QStringLiteral("NO Elements"), nullptr, &menu));
        return;
    }
    for (int i = panel.ChildCount() - 1; i >= 0; --i) {
        TBaseDisplay *e = panel.Child(i);
        auto *item = new TBaseDMenuItem(EscapeAmpersands(ElementListLine(e)), e, &menu);
        item->setCheckable(true);
        item->setChecked(e->Visible());
        item->setEnabled(layout);
        connect(item, &QAction::triggered, this, [this, e]() {
            RunGuarded([this, e]() {
                // The captured pointer dates from the filling of the menu, so the element is
                // looked up in the panel before anything is read from it.
                if (fDocument.Panel()->IndexOf(e) < 0 ||
                    !fDocument.EditingAllowed(TDesignDocument::TEditScope::esContent))
                    return;
                // The one value gives both the step's name and the new state: a visible element
                // yields "Hide" and hidden = true, a hidden one "Show" and false.
                const bool visible = e->Visible();
                fSelection.SetCurrentControl(nullptr);
                fDocument.SetElementsHidden(visible ? QStringLiteral("Hide") : QStringLiteral("Show"), {e}, visible);
            });
        });
        menu.addAction(item);
    }
}

void TArrangeController::ChangeOrderClick()
{
    if (!fDocument.EditingAllowed(TDesignDocument::TEditScope::esContent))
        return;
    TMasterPanel &panel = *fDocument.Panel();
    std::vector<TBaseDisplay *> frontToBack;
    QStringList lines;
    // Line numbers start at 1 from the front: children A, B, C at 0 to 2 are listed as 1 C, 2 B, 3
    // A, and frontToBack[n - 1] finds the element of line n again.
    for (int i = panel.ChildCount() - 1; i >= 0; --i) {
        frontToBack.push_back(panel.Child(i));
        lines << TOrderDialog::OrderLine(static_cast<int>(frontToBack.size()), frontToBack.back()->ElementName());
    }
    TOrderDialog dialog(fWindow);
    dialog.SetElements(lines);
    if (!DialogAccepted(dialog))
        return;
    // Each line in turn goes to the back: the first line ends up in front.
    std::vector<TBaseDisplay *> order;
    for (int i = 0; i < panel.ChildCount(); ++i)
        order.push_back(panel.Child(i));
    for (const QString &line : dialog.GetElements()) {
        const int n = TOrderDialog::LineNumber(line);
        // A line whose number names no element is skipped. An element that no line names keeps its
        // order among the others like it and ends up in front of those that were moved.
        if (n < 1 || n > static_cast<int>(frontToBack.size()))
            continue;
        TBaseDisplay *e = frontToBack[std::size_t(n - 1)];
        order.erase(std::find(order.begin(), order.end(), e));
        order.insert(order.begin(), e);
    }
    fDocument.ReorderElements(QStringLiteral("Change Order"), order);
}

} // namespace zp
