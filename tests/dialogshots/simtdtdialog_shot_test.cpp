// The simulated clock and temperature photographed in a real X server.
#include "demo/demodataprocess.h"
#include "dialogshot.h"
#include "editor/dialogs/simtdtdialog.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, SimTDTDialog)
{
    TDemoDataProcess demo;
    TSimTDTDialog dialog(demo);
    screenshotDialog(dialog, QStringLiteral("simtdtdialog"));
}

} // namespace
} // namespace zp::test
