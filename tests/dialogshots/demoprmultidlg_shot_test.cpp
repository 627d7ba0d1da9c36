// The multi-car demo properties photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/demoprmultidlg.h"
#include "surface/masterpanel.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, DemoPrMultiDlg)
{
    TMasterPanel panel;
    TDemoSettings s = panel.DemoSettings();
    s.MultiCar = true;
    s.ValidFloors = QStringLiteral("L    A5    10    T");
    s.ValidMessages = QStringLiteral("4,9");
    panel.SetDemoSettings(s);
    TDemoPrMultiDlg dialog(panel);
    screenshotDialog(dialog, QStringLiteral("demoprmultidlg"));
}

} // namespace
} // namespace zp::test
