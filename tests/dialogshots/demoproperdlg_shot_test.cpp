// The single-car demo properties photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/demoproperdlg.h"
#include "surface/masterpanel.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, DemoProperDlg)
{
    TMasterPanel panel;
    TDemoSettings s = panel.DemoSettings();
    s.ValidFloors = QStringLiteral("L, 1 - 12");
    s.ValidMessages = QStringLiteral("1-5");
    panel.SetDemoSettings(s);
    TDemoProperDlg dialog(panel);
    screenshotDialog(dialog, QStringLiteral("demoproperdlg"));
}

} // namespace
} // namespace zp::test
