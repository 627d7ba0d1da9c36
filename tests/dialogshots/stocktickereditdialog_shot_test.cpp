// "Stock Ticker Edit" for a ticker placed along the bottom of the lobby design.
#include "dialogshot.h"
#include "editor/dialogs/stocktickereditdialog.h"
#include "lobbydesign.h"
#include "surface/elementclasses.h"
#include "surface/stocktickerdisplay.h"

namespace zp::test {
namespace {

// Places a ticker on the lobby panel, gives it a font and two lines of quotes, and photographs the
// edit dialog filled from it.
TEST(DialogScreenshot, StockTickerEditDialog)
{
    auto panel = lobbyDesign();
    auto *ticker = dynamic_cast<TStockTickerDisplay *>(
        panel->PlaceElement(QStringLiteral("TStockTickerDisplay"), QRect(20, 420, 600, 50)));
    ASSERT_NE(ticker, nullptr);
    TItemFont font = ticker->GetFont();
    font.size = 24;
    // The low byte is red: 0x0000FFFF is red 255, green 255, blue 0, which is yellow.
    font.colour = 0x0000FFFF;
    ticker->SetFont(font);
    ticker->SetText(QStringLiteral("ZEPH 12.50 +0.25\r\nACME 3.10 -0.05"));
    TStockTickerEditDialog dialog;
    dialog.ReadElement(*ticker);
    dialog.SetImageBkgnd(GrabElementBackground(*panel, ticker));
    screenshotDialog(dialog, QStringLiteral("stocktickereditdialog"));
}

} // namespace
} // namespace zp::test
