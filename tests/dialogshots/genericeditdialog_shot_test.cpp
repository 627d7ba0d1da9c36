// The generic-message editor with its conditions shown, the preview showing
// the item over the element's background piece, photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/genericeditdialog.h"
#include "storage/dispdataitem.h"

#include <QLinearGradient>
#include <QPainter>

namespace zp::test {
namespace {

// Photographs the generic message editor with one item in its list. The item is built and given
// its floor condition first, then moved into the list, and the dialog gets its sizes, background,
// item range and floors before the list itself.
TEST(DialogScreenshot, GenericEditDialog)
{
    QImage background(300, 90, QImage::Format_RGB32);
    QPainter p(&background);
    QLinearGradient gradient(0, 0, 300, 90);
    gradient.setColorAt(0, QColor(90, 20, 20));
    gradient.setColorAt(1, QColor(20, 20, 90));
    p.fillRect(background.rect(), gradient);
    // The painter would otherwise stay active on the image until the test ends, past the point
    // where the dialog is given it.
    p.end();

    TDispDataList list(250);
    auto item = std::make_unique<TDispDataItem>();
    TItemFont font;
    font.size = 26;
    font.colour = 0x0000FFFF;
    item->SetFont(font);
    item->SetAlignment(taCenter);
    item->SetText(QStringLiteral("Doors Opening"));
    item->SetFlagsR({0x20, 0x20});
    DataMaskRecord floor;
    // Two leading spaces, as in the "  L" line of the floor list below.
    SetDataMaskText(floor, QStringLiteral("  L"));
    item->SetFloorR(floor);
    list.SetDataItem(1, std::move(item));

    TGenericEditDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Generic Messages Edit"));
    dialog.SetEditWidth(300);
    dialog.SetEditHeight(90);
    dialog.SetImageBkgnd(background);
    dialog.SetMinItem(1);
    dialog.SetMaxItem(33);
    dialog.SetFloorList(QStringLiteral("  B\n  L\n  1\n  2\n"));
    dialog.SetDataList(list);
    screenshotDialog(dialog, QStringLiteral("genericeditdialog"));
}

} // namespace
} // namespace zp::test
