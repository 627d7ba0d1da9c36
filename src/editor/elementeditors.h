#pragma once
// The edit command: picks the editor of an element by its class and the
// command chosen (the element popup's "&Edit", or one of the message and
// destination lists), hands it the picture of the design under the element,
// and runs it. Each editor is an entry function with one line in the case
// list of elementeditors.cpp.
#include <QImage>
#include <QRect>
#include <QString>

class QDialog;
class QWidget;

namespace zp {

class TBaseDisplay;
class TMainForm;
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
    TMainForm &Form;
    TBaseDisplay *Element;
    TEditCommand Command;
    // The design under the whole element (an editor of one cell grabs its own).
    QImage Background;

    TMasterPanel &Panel() const;
    // The window the editor belongs to.
    QWidget *Parent() const;
    // Runs the dialog modally through the main window's hook: true for OK.
    bool Exec(QDialog &dialog) const;
};

// Returns true when the editor closed with OK (and so changed the element).
using TElementEditorFn = bool (*)(TEditRequest &request);

// The entry function for the class and command; none when the element has no
// such editor (yet).
TElementEditorFn FindElementEditor(const QString &className, TEditCommand command);

// Runs the element's editor; false when it has none or it was cancelled.
bool EditElement(TMainForm &form, TBaseDisplay *element, TEditCommand command = TEditCommand::ecEdit);

} // namespace zp
