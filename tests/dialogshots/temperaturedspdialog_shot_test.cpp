// "Temperature Display Edit" on the lobby design's temperature display, the
// sample over the piece of the design beneath it.
#include "dialogshot.h"
#include "editor/dialogs/temperaturedspdialog.h"
#include "lobbydesign.h"
#include "surface/tempdisplay.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, TemperatureDspDialog)
{
    auto panel = lobbyDesign();
    TTempDisplay *temp = firstOf<TTempDisplay>(*panel);
    ASSERT_NE(temp, nullptr);
    TTemperatureDspDialog dialog;
    dialog.ReadElement(*temp);
    dialog.SetImageBkgnd(GrabElementBackground(*panel, temp));
    screenshotDialog(dialog, QStringLiteral("temperaturedspdialog"));
}

} // namespace
} // namespace zp::test
