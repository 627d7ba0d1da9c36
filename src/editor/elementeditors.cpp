#include "editor/elementeditors.h"

#include "editor/dialogs/timedspdialog.h"
#include "editor/dialogs/stocktickereditdialog.h"
#include "editor/dialogs/temperaturedspdialog.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "editor/listeditors.h"
#include "editor/mainform.h"
#include "editor/timegenericeditors.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QDialog>
#include <QPainter>

#include <vector>

namespace zp {

namespace {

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
        {"TFMTDisplay", TEditCommand::ecScheduledMessages, EditScheduledMessages},
        {"TGenericDisplay", TEditCommand::ecEdit, EditGenericMessages},
    };
    return cases;
}

} // namespace

QImage GrabElementBackground(TMasterPanel &panel, TBaseDisplay *element, const QRect &part)
{
    QRect area = element->BoundsRect();
    if (!part.isNull())
        area = part.translated(area.topLeft());
    if (area.width() <= 0 || area.height() <= 0)
        return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const bool visible = element->Visible();
    element->SetVisible(false);
    {
        QPainter p(&image);
        p.translate(-area.topLeft());
        panel.Paint(p);
    }
    element->SetVisible(visible);
    return image;
}

TMasterPanel &TEditRequest::Panel() const { return *Form.DisplayPanel(); }

QWidget *TEditRequest::Parent() const { return &Form; }

bool TEditRequest::Exec(QDialog &dialog) const { return Form.EditorDialogExec(dialog); }

TElementEditorFn FindElementEditor(const QString &className, TEditCommand command)
{
    for (const TEditorCase &c : editorCases())
        if (command == c.command && className == QLatin1String(c.className))
            return c.edit;
    return nullptr;
}

bool EditElement(TMainForm &form, TBaseDisplay *element, TEditCommand command)
{
    if (!element)
        return false;
    const TElementEditorFn edit = FindElementEditor(element->ClassName(), command);
    if (!edit)
        return false;
    // The frame must not show in the picture of what lies under the element.
    form.SetCurrentControl(nullptr);
    TEditRequest request{form, element, command, GrabElementBackground(*form.DisplayPanel(), element)};
    form.SetCurrentControl(element);
    const bool ok = edit(request);
    if (form.DisplayPanel()->IndexOf(element) >= 0)
        form.SetCurrentControl(element); // the element may have changed its size
    form.Surface()->update();
    return ok;
}

} // namespace zp
