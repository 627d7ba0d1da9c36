// The order dialog, the first dialog of the editor, photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/orderdialog.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, OrderDialog)
{
    TOrderDialog dialog;
    dialog.SetElements({QStringLiteral("Floor  L = 1 ML =  F = D"), QStringLiteral("Arrow  L = 1 ML =  F = D")});
    screenshotDialog(dialog, QStringLiteral("orderdialog"));
}

} // namespace
} // namespace zp::test
