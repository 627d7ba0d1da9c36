// The item editor over a floor list, its preview showing the item over the
// element's background piece, and "Fill Range", photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/itemeditdialog.h"
#include "editor/dialogs/rangedialog.h"
#include "storage/dispdataitem.h"

#include <QLinearGradient>
#include <QPainter>

namespace zp::test {
namespace {

TEST(DialogScreenshot, ItemEditDialog)
{
    QImage background(300, 120, QImage::Format_RGB32);
    QPainter p(&background);
    QLinearGradient gradient(0, 0, 300, 120);
    gradient.setColorAt(0, QColor(20, 40, 120));
    gradient.setColorAt(1, QColor(120, 20, 60));
    p.fillRect(background.rect(), gradient);
    p.end();

    TDispDataList list(252);
    auto item = std::make_unique<TDispDataItem>();
    TItemFont font;
    font.size = 48;
    font.colour = 0x0000FFFF; // yellow
    font.style = 1;
    item->SetFont(font);
    item->SetAlignment(taCenter);
    item->SetText(QStringLiteral("Lobby"));
    list.SetDataItem(2, std::move(item));

    TItemEditDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor Position Edit"));
    dialog.SetEditWidth(300);
    dialog.SetEditHeight(120);
    dialog.SetImageBkgnd(background);
    dialog.SetMinItem(1);
    dialog.SetMaxItem(33);
    dialog.SetFloorList(QStringLiteral("  B\n  L\n  1\n  2\n  3\n"));
    dialog.SetLinkVisible(true);
    dialog.SetDataList(list);
    dialog.SetActiveItem(2);
    screenshotDialog(dialog, QStringLiteral("itemeditdialog"));

    TRangeDialog range;
    range.SetRangeList(QStringLiteral("Lobby,"));
    screenshotDialog(range, QStringLiteral("rangedialog"));
}

} // namespace
} // namespace zp::test
