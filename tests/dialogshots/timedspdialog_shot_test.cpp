// Time Display Edit with its two sub-dialogs, photographed in a real X server:
// the sample over a piece of a design, the pattern lists, the zone rules.
#include "common/testsupport.h"
#include "dialogshot.h"
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/edtzdlg.h"
#include "editor/dialogs/timedspdialog.h"
#include "surface/timedatedisplay.h"

#include <QLinearGradient>
#include <QPainter>

namespace zp::test {
namespace {

// Photographs the time display editor and its two sub-dialogs at one fixed moment, 14:05:09 on 2
// March 2026. Each test puts this moment in a TClockScope before it builds its dialog, and the
// scope lasts until the dialog is gone. The first dialog is filled from a real element and a
// painted background, the other two from a mask and a zone name.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5, 9));

TEST(DialogScreenshot, TimeDspDialog)
{
    TClockScope clock(kNow);
    TTimeDateDisplay element;
    element.SetBounds(100, 100, 260, 90);
    TItemFont font;
    font.name = QStringLiteral("Arial");
    font.size = 28;
    font.colour = 0x0000FFFF; // yellow
    element.SetFont(font);
    element.SetDirectionShadow(edDownRight);
    element.SetDepthShadow(2);
    element.SetFirstLineFormat(QStringLiteral("hh:nn:ss"));
    element.SetSecondLineFormat(QStringLiteral("dd/mm/yyyy"));

    // The same 260 x 90 as the element's bounds.
    QImage piece(260, 90, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is handed to the dialog.
        QPainter p(&piece);
        QLinearGradient g(0, 0, 260, 90);
        g.setColorAt(0, QColor(0, 0, 128));
        g.setColorAt(1, QColor(0, 96, 160));
        p.fillRect(piece.rect(), g);
    }
    TTimeDspDialog dialog;
    dialog.ReadElement(element);
    dialog.SetImageBkgnd(piece);
    screenshotDialog(dialog, QStringLiteral("timedspdialog"));
}

TEST(DialogScreenshot, CustLineDlg)
{
    TClockScope clock(kNow);
    TCustLineDlg dialog;
    dialog.SetMask(QStringLiteral("hh:nn:ss dd-mmm-yyyy"));
    screenshotDialog(dialog, QStringLiteral("custlinedlg"));
}

TEST(DialogScreenshot, EdTzDlg)
{
    TClockScope clock(kNow);
    TEdTzDlg dialog;
    ASSERT_TRUE(dialog.ChooseZone("Europe/Berlin"));
    screenshotDialog(dialog, QStringLiteral("edtzdlg"));
}

} // namespace
} // namespace zp::test
