// "Direction Display Edit" filled from the lobby design's direction display,
// with one slot empty and one holding a file that could not be loaded.
#include "common/scripteduserinterface.h"
#include "dialogshot.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "lobbydesign.h"
#include "surface/arrowdisplay.h"

#include <QLineEdit>

namespace zp::test {
namespace {

TEST(DialogScreenshot, TravelGraphicDialog)
{
    TScriptedUserInterface ui;
    auto panel = lobbyDesign();
    TArrowDisplay *arrow = firstOf<TArrowDisplay>(*panel);
    ASSERT_NE(arrow, nullptr);
    TTravelGraphicDialog dialog;
    dialog.ReadElement(*arrow, panel.get());
    dialog.ClearSlot(0);
    dialog.LoadSlot(3, QStringLiteral("/no/such/folder/both-ways.png"));
    dialog.NoDisplayEdit()->setText(QStringLiteral("1-3,7"));
    screenshotDialog(dialog, QStringLiteral("travelgraphicdialog"));
}

} // namespace
} // namespace zp::test
