// The properties dialog with every tab shown, photographed in a real X server
// on its Position and Settings tabs.
#include "dialogshot.h"
#include "editor/dialogs/propdialog.h"
#include "surface/basedisplay.h"

#include <QTabWidget>

namespace zp::test {
namespace {

TEST(DialogScreenshot, PropDialog)
{
    TBaseDisplay element(QStringLiteral("Destinations"));
    element.SetBounds(120, 80, 300, 90);
    TPropDialog dialog;
    dialog.SetSelectedControl(&element);
    dialog.SetElementName(element.DefaultName());
    dialog.SetControlFlags(0x2000);
    dialog.SetShowDoorTab(true);
    dialog.SetShowSettingsTab(true);
    dialog.SetValidFloors(QStringLiteral("B, L, 1 - 31"));
    screenshotDialog(dialog, QStringLiteral("propdialog"));
    auto *tabs = dialog.findChild<QTabWidget *>();
    tabs->setCurrentIndex(tabs->count() - 1);
    screenshotDialog(dialog, QStringLiteral("propdialog-settings"));
}

} // namespace
} // namespace zp::test
