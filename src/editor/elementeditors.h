#pragma once
// The edit command: picks the editor of an element by its class and the
// command chosen (the element popup's "&Edit", or one of the message and
// destination lists), hands it a copy of the element and the picture of the
// design under it, and runs it. The editor changes only the copy; on OK the
// copy's section goes to the document as one step. Each editor is an entry
// function with one line in the case list of elementeditors.cpp.
#include <QImage>
#include <QRect>
#include <QString>

class QDialog;
class QWidget;

namespace zp {

class TBaseDisplay;
class TDesignDocument;
class TMasterPanel;

enum class TEditCommand {
    ecEdit,                   // "&Edit", double click
    ecPriorityMessages,       // "Edit &Priority Messages"
    ecFloorMessages,          // "Edit &Floor Messages"
    ecScheduledMessages,      // "Edit &Scheduled Messages"
    ecActiveDestinations,     // "Edit Active &Destinations"
    ecNonActiveDestinations,  // "Edit &NonActive Destinations"
};

// The design under the element without the element: the element is hidden,
// the design drawn, its area (or part, in element coordinates) copied, and the
// element shown again. An RGB32 image of the area's size.
QImage GrabElementBackground(TMasterPanel &panel, TBaseDisplay *element, const QRect &part = QRect());

// What an editor's entry function is given.
struct TEditRequest {
    TDesignDocument &Document;
    // The window the editor belongs to.
    QWidget *ParentWidget;
    // The element on the design: only for the picture of what lies under it.
    TBaseDisplay *Live;
    // The copy the editor reads and changes.
    TBaseDisplay *Element;
    TEditCommand Command;
    // The design under the whole element (an editor of one cell grabs its own).
    QImage Background;

    TMasterPanel &Panel() const;
    QWidget *Parent() const { return ParentWidget; }
    // Runs the dialog modally: true for OK.
    bool Exec(QDialog &dialog) const;
};

// The format dialogs' way: the dialog reads the element and shows it over the
// design under it; only OK writes it back.
template <class Dialog, class Element>
bool EditWithFormatDialog(TEditRequest &request)
{
    auto *element = dynamic_cast<Element *>(request.Element);
    if (!element)
        return false;
    Dialog dialog(request.Parent());
    dialog.ReadElement(*element);
    dialog.SetImageBkgnd(request.Background);
    if (!request.Exec(dialog))
        return false;
    dialog.WriteElement(*element);
    return true;
}

// Returns true when the editor closed with OK (and so changed the element).
using TElementEditorFn = bool (*)(TEditRequest &request);

// The entry function for the class and command; none when the element has no
// such editor (yet).
TElementEditorFn FindElementEditor(const QString &className, TEditCommand command);

// What undo calls an editor's change: the popup entry without its "&".
QString EditCommandText(TEditCommand command);

// Runs the element's editor (background: the design under it, taken
// without the selection frame); false when editing is not allowed, the
// element has no such editor, or the editor changed nothing.
bool EditElement(TDesignDocument &document, QWidget *parent, TBaseDisplay *element, TEditCommand command,
                 const QImage &background);

} // namespace zp
