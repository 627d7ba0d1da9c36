// The group alignment dialog, photographed in a real X server.
#include "dialogshot.h"
#include "editor/dialogs/alignmentdialog.h"

namespace zp::test {
namespace {

TEST(DialogScreenshot, AlignmentDialog)
{
    TAlignmentDialog dialog;
    dialog.SetHorzChoice(TAlignmentDialog::haRightSides);
    screenshotDialog(dialog, QStringLiteral("alignmentdialog"));
}

} // namespace
} // namespace zp::test
