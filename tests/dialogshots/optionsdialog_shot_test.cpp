// Design Setup photographed page by page, the timeout page switched on.
#include "dialogshot.h"
#include "editor/dialogs/optionsdialog.h"
#include "surface/masterpanel.h"

#include <QCheckBox>
#include <QTabWidget>

namespace zp::test {
namespace {

// Fills the setup dialog from a panel with three kinds of live data, then photographs pages 0 to
// 3, after ticking the box that the timeout page depends on.
TEST(DialogScreenshot, OptionsDialog)
{
    TMasterPanel panel;
    panel.SetLiveDataType(ldtTraffic | ldtStock | ldtIntercom);
    TOptionsDialog dialog;
    dialog.LoadFromPanel(panel);
    dialog.MCTimeoutBox()->setChecked(true);
    // The page number picks the name, so these must stay in tab order.
    const char *names[] = {"optionsdialog-floors", "optionsdialog-advanced", "optionsdialog-resolution",
                           "optionsdialog-timeout"};
    for (int page = 0; page < 4; ++page) {
        dialog.show();
        dialog.Pages()->setCurrentIndex(page);
        ASSERT_TRUE(dialog.Pages()->isTabVisible(page));
        screenshotDialog(dialog, QString::fromLatin1(names[page]));
    }
}

} // namespace
} // namespace zp::test
