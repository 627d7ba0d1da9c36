/*
 * Edits one element through a copy. EditElement finds the element's index on the panel, looks up
 * the entry function by class name and command, and lets that function change only a detached
 * copy. When the function returns true, the copy is captured as a record for that index and handed
 * to the document. GrabElementBackground makes the pictures an editor shows behind its item, by
 * hiding the live element while the panel paints itself into an image.
 */
#include "editor/elementeditors.h"

#include "editor/dialogs/timedspdialog.h"
#include "editor/dialogs/stocktickereditdialog.h"
#include "editor/dialogs/temperaturedspdialog.h"
#include "editor/commands/elementrecord.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "editor/designdocument.h"
#include "editor/listeditors.h"
#include "editor/modaldialog.h"
#include "editor/timegenericeditors.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QDialog>
#include <QPainter>

#include <vector>

namespace zp {

namespace {

// Class name and command together are the key, since one class can have several editors:
// TFMTDisplay is listed for floor, priority and scheduled messages.
struct TEditorCase {
    const char *className;
    TEditCommand command;
    TElementEditorFn edit;
};

// One line per editor.
const std::vector<TEditorCase> &editorCases()
{
    static const std::vector<TEditorCase> cases = {
        {"TTimeDateDisplay", TEditCommand::ecEdit, &EditTimeDisplay},
        {"TArrowDisplay", TEditCommand::ecEdit, EditTravelGraphic},
        {"TTempDisplay", TEditCommand::ecEdit, EditTemperatureDsp},
        {"TStockTickerDisplay", TEditCommand::ecEdit, EditStockTicker},
        {"TFloorDisplay", TEditCommand::ecEdit, EditFloorPosition},
        {"TFMTDisplay", TEditCommand::ecFloorMessages, EditFloorMessages},
        {"TFMTDisplay", TEditCommand::ecPriorityMessages, EditPriorityMessages},
        {"TDestinationDisplay", TEditCommand::ecActiveDestinations, EditActiveDestinations},
        {"TDestinationDisplay", TEditCommand::ecNonActiveDestinations, EditNonActiveDestinations},
        {"TRealTimeDisplay", TEditCommand::ecEdit, EditRealTime},
        {"TChannelingDisplay", TEditCommand::ecEdit, EditChanneling},
        {"TFMTDisplay", TEditCommand::ecScheduledMessages, EditScheduledMessages},
        {"TGenericDisplay", TEditCommand::ecEdit, EditGenericMessages},
    };
    return cases;
}

} // namespace

QString EditCommandText(TEditCommand command)
{
    switch (command) {
    case TEditCommand::ecEdit: return QStringLiteral("Edit");
    case TEditCommand::ecPriorityMessages: return QStringLiteral("Edit Priority Messages");
    case TEditCommand::ecFloorMessages: return QStringLiteral("Edit Floor Messages");
    case TEditCommand::ecScheduledMessages: return QStringLiteral("Edit Scheduled Messages");
    case TEditCommand::ecActiveDestinations: return QStringLiteral("Edit Active Destinations");
    case TEditCommand::ecNonActiveDestinations: return QStringLiteral("Edit NonActive Destinations");
    }
    return QStringLiteral("Edit");
}

QImage GrabElementBackground(TMasterPanel &panel, TBaseDisplay *element, const QRect &part)
{
    QRect area = element->BoundsRect();
    // A part is given relative to the element: for an element at (100, 50), the part (0, 30, 40,
    // 10) becomes the panel area (100, 80, 40, 10).
    if (!part.isNull())
        area = part.translated(area.topLeft());
    if (area.width() <= 0 || area.height() <= 0)
        return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Remembered so that an element that was already hidden stays hidden afterwards.
    const bool visible = element->Visible();
    element->SetVisible(false);
    {
        // The inner block ends the painter before the image is returned. The translation puts the
        // area's top left corner at (0, 0) of the image.
        QPainter p(&image);
        p.translate(-area.topLeft());
        panel.Paint(p);
    }
    element->SetVisible(visible);
    return image;
}

TMasterPanel &TEditRequest::Panel() const { return *Document.Panel(); }

bool TEditRequest::Exec(QDialog &dialog) const { return DialogAccepted(dialog); }

TElementEditorFn FindElementEditor(const QString &className, TEditCommand command)
{
    for (const TEditorCase &c : editorCases())
        if (command == c.command && className == QLatin1String(c.className))
            return c.edit;
    return nullptr;
}

bool EditElement(TDesignDocument &document, QWidget *parent, TBaseDisplay *element, TEditCommand command,
                 const QImage &background)
{
    TMasterPanel &panel = *document.Panel();
    // A negative index means the element is not on this panel, so there is no place the edited
    // copy could go back to.
    const int index = panel.IndexOf(element);
    if (index < 0)
        return false;
    const TElementEditorFn edit = FindElementEditor(element->ClassName(), command);
    if (!edit || !document.EditingAllowed(TDesignDocument::TEditScope::esContent))
        return false;
    // The copy lives only for this call: a cancelled editor leaves nothing behind, and the record
    // has to be captured before returning.
    std::unique_ptr<TBaseDisplay> copy = panel.DetachedCopy(*element);
    TEditRequest request{document, parent, element, copy.get(), command, background};
    if (!edit(request))
        return false;
    return document.EditElement(EditCommandText(command), CaptureElementAt(*copy, index));
}

} // namespace zp
