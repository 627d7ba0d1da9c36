// The traffic sample texts photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/sampdialog.h"
#include "storage/livedatarecords.h"
#include "surface/masterpanel.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, SampDialog)
{
    TMasterPanel panel;
    panel.TrafficData().SetText(1, QStringLiteral("Sky lobby"));
    panel.TrafficData().SetText(2, QStringLiteral("Car 3 to floor 12"));
    TSampDialog dialog(panel);
    screenshotDialog(dialog, QStringLiteral("sampdialog"));
}

} // namespace
} // namespace zp::test
