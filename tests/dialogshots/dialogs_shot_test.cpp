// Every editor dialog on real data, shown in a real X server and
// photographed: one row a dialog, each view of it a picture.
#include "common/scripteduserinterface.h"
#include "common/testsupport.h"
#include "demo/demodataprocess.h"
#include "dialogshot.h"
#include "editor/dialogs/alignmentdialog.h"
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/demoprmultidlg.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/dialogs/edtzdlg.h"
#include "editor/dialogs/genericeditdialog.h"
#include "editor/dialogs/itemeditdialog.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/orderdialog.h"
#include "editor/dialogs/propdialog.h"
#include "editor/dialogs/rangedialog.h"
#include "editor/dialogs/sampdialog.h"
#include "editor/dialogs/simtdtdialog.h"
#include "editor/dialogs/stocktickereditdialog.h"
#include "editor/dialogs/temperaturedspdialog.h"
#include "editor/dialogs/timedspdialog.h"
#include "editor/dialogs/timeeditdialog.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "lobbydesign.h"
#include "storage/dispdataitem.h"
#include "storage/livedatarecords.h"
#include "storage/timeperiods.h"
#include "surface/arrowdisplay.h"
#include "surface/stocktickerdisplay.h"
#include "surface/tempdisplay.h"
#include "surface/timedatedisplay.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

namespace zp::test {
namespace {

// Photographs the editor dialogs one after another from a table of rows. A row's make fills a
// dialog from the shared TShotData and returns it; its views are then shown and photographed in
// order on that same dialog, so a view starts from what the one before it left. The data is shared
// between rows too: what one make changes in plain or lobby is still there for the rows after it,
// so their order matters. The clock starts at this fixed time, so that dates and times in the
// pictures do not depend on the day of the run.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 5, 9));

// A background piece: a diagonal gradient.
QImage Gradient(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // The end point is the far corner, so the colours run from corner to corner whatever the size.
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(image.rect(), gradient);
    return image;
}

// One display item of the given text, font size and colour, centred.
std::unique_ptr<TDispDataItem> Item(const QString &text, int size, TColor colour)
{
    auto item = std::make_unique<TDispDataItem>();
    TItemFont font;
    font.size = size;
    // A TColor keeps blue above green and red: 0x0000FFFF is yellow, where the 0xRRGGBB order
    // would make it cyan.
    font.colour = colour;
    item->SetFont(font);
    item->SetAlignment(taCenter);
    item->SetText(text);
    return item;
}

// What the dialogs are shown on; it outlives every dialog of the run.
struct TShotData {
    // Members are made from top to bottom and destroyed in reverse, so the clock already stands at
    // kNow when the lobby design is loaded, and it is put back only after the panels and displays
    // are gone.
    TScriptedUserInterface ui;
    TClockScope clock{kNow};
    std::unique_ptr<TMasterPanel> lobby = lobbyDesign();
    TMasterPanel plain;
    TDemoDataProcess demo;
    TBaseDisplay destinations{QStringLiteral("Destinations")};
    TTimeDateDisplay time;
};

// The picture name is also the file name, to which screenshotDialog adds ".png", so two views with
// one name would overwrite each other.
struct TView {
    const char *picture;
    std::function<void(QDialog &)> show; // what to show first (none: as made)
};

// make runs once for a row, however many views it has. The dialog name serves only to mark
// failures.
struct TShot {
    const char *dialog;
    std::function<std::unique_ptr<QDialog>(TShotData &)> make;
    std::vector<TView> views;
};

// A page of Design Setup, shown as the user sees it (some pages show only
// once the dialog is up).
std::function<void(QDialog &)> OptionsPage(int page)
{
    // page is captured by value because the function is called long after OptionsPage has
    // returned.
    return [page](QDialog &d) {
        // The cast is unchecked, so these views may stand only in the TOptionsDialog row.
        auto &options = static_cast<TOptionsDialog &>(d);
        // screenshotDialog hides the dialog after each picture, so it has to be shown again here
        // before the page is chosen.
        options.show();
        options.Pages()->setCurrentIndex(page);
        EXPECT_TRUE(options.Pages()->isTabVisible(page)) << page;
    };
}

const std::vector<TShot> &Shots()
{
    // Built at the first call and kept to the end of the program, so the returned reference stays
    // valid. The functions in it get TShotData as an argument and hold none of it, which leaves
    // the table free of any one run's data.
    static const std::vector<TShot> shots = {
        {"TAlignmentDialog",
         [](TShotData &) {
             auto d = std::make_unique<TAlignmentDialog>();
             d->SetHorzChoice(haRightSides);
             return d;
         },
         {{"alignmentdialog", {}}}},
        {"TDemoPrMultiDlg",
         [](TShotData &data) {
             // The settings are read, changed and written back whole, so the fields not named here
             // keep the panel's values. This comes before the dialog is made on the panel.
             TDemoSettings s = data.plain.DemoSettings();
             s.MultiCar = true;
             s.ValidFloors = QStringLiteral("L    A5    10    T");
             s.ValidMessages = QStringLiteral("4,9");
             data.plain.SetDemoSettings(s);
             return std::make_unique<TDemoPrMultiDlg>(data.plain);
         },
         {{"demoprmultidlg", {}}}},
        {"TDemoProperDlg",
         [](TShotData &data) {
             TDemoSettings s = data.plain.DemoSettings();
             // Set explicitly because the multi-car row before this one left it true in the same
             // panel.
             s.MultiCar = false;
             s.ValidFloors = QStringLiteral("L, 1 - 12");
             s.ValidMessages = QStringLiteral("1-5");
             data.plain.SetDemoSettings(s);
             return std::make_unique<TDemoProperDlg>(data.plain);
         },
         {{"demoproperdlg", {}}}},
        {"TGenericEditDialog",
         [](TShotData &) {
             TDispDataList list(250);
             auto item = Item(QStringLiteral("Doors Opening"), 26, 0x0000FFFF);
             item->SetFlagsR({0x20, 0x20});
             DataMaskRecord floor;
             // The floor is written with the same two leading spaces as its line in the floor list
             // given to the dialog below.
             SetDataMaskText(floor, QStringLiteral("  L"));
             item->SetFloorR(floor);
             list.SetDataItem(1, std::move(item));
             auto d = std::make_unique<TGenericEditDialog>();
             d->setWindowTitle(QStringLiteral("Generic Messages Edit"));
             d->SetEditWidth(300);
             d->SetEditHeight(90);
             // The piece has the size of the edit area set just above, 300 x 90; change them
             // together.
             d->SetImageBkgnd(Gradient({300, 90}, QColor(90, 20, 20), QColor(20, 20, 90)));
             d->SetMinItem(1);
             d->SetMaxItem(33);
             d->SetFloorList(QStringLiteral("  B\n  L\n  1\n  2\n"));
             d->SetDataList(list);
             return d;
         },
         {{"genericeditdialog", {}}}},
        {"TItemEditDialog",
         [](TShotData &) {
             TDispDataList list(252);
             auto item = Item(QStringLiteral("Lobby"), 48, 0x0000FFFF); // yellow
             // SetFont takes a whole font, so the present one is fetched first; a new TItemFont
             // would lose the size and colour that Item gave it.
             TItemFont font = item->GetFont();
             font.style = 1;
             item->SetFont(font);
             list.SetDataItem(2, std::move(item));
             auto d = std::make_unique<TItemEditDialog>();
             d->setWindowTitle(QStringLiteral("Floor Position Edit"));
             d->SetEditWidth(300);
             d->SetEditHeight(120);
             d->SetImageBkgnd(Gradient({300, 120}, QColor(20, 40, 120), QColor(120, 20, 60)));
             d->SetMinItem(1);
             d->SetMaxItem(33);
             d->SetFloorList(QStringLiteral("  B\n  L\n  1\n  2\n  3\n"));
             d->SetLinkVisible(true);
             d->SetDataList(list);
             // The item filled above is number 2, so the dialog opens on "Lobby" and not on an
             // item without text.
             d->SetActiveItem(2);
             return d;
         },
         {{"itemeditdialog", {}}}},
        {"TRangeDialog",
         [](TShotData &) {
             auto d = std::make_unique<TRangeDialog>();
             d->SetRangeList(QStringLiteral("Lobby,"));
             return d;
         },
         {{"rangedialog", {}}}},
        {"TOptionsDialog",
         [](TShotData &data) {
             // The kinds of live data are combined with | and must be on the panel before
             // LoadFromPanel reads it.
             data.plain.SetLiveDataType(ldtTraffic | ldtStock | ldtIntercom);
             auto d = std::make_unique<TOptionsDialog>();
             d->LoadFromPanel(data.plain);
             // Ticked after loading, so that the panel's own value does not replace it.
             d->MCTimeoutBox()->setChecked(true);
             return d;
         },
         {{"optionsdialog-floors", OptionsPage(0)},
          {"optionsdialog-advanced", OptionsPage(1)},
          {"optionsdialog-resolution", OptionsPage(2)},
          {"optionsdialog-timeout", OptionsPage(3)}}},
        {"TOrderDialog",
         [](TShotData &) {
             auto d = std::make_unique<TOrderDialog>();
             d->SetElements(
                 {QStringLiteral("Floor  L = 1 ML =  F = D"), QStringLiteral("Arrow  L = 1 ML =  F = D")});
             return d;
         },
         {{"orderdialog", {}}}},
        {"TPropDialog",
         [](TShotData &data) {
             data.destinations.SetBounds(120, 80, 300, 90);
             auto d = std::make_unique<TPropDialog>();
             // The dialog gets a pointer, so the element has to be a member of TShotData; a local
             // one would be gone when make returns.
             d->SetSelectedControl(&data.destinations);
             d->SetElementName(data.destinations.DefaultName());
             d->SetControlFlags(0x2000);
             d->SetShowDoorTab(true);
             d->SetShowSettingsTab(true);
             d->SetValidFloors(QStringLiteral("B, L, 1 - 31"));
             return d;
         },
         {{"propdialog", {}},
          {"propdialog-settings", [](QDialog &d) {
               auto *tabs = d.findChild<QTabWidget *>();
               // The settings page is taken to be the last one. A page added behind it would end
               // up in this picture instead.
               tabs->setCurrentIndex(tabs->count() - 1);
           }}}},
        {"TSampDialog",
         [](TShotData &data) {
             // These texts go into the shared panel before the dialog is made on it.
             data.plain.TrafficData().SetText(1, QStringLiteral("Sky lobby"));
             data.plain.TrafficData().SetText(2, QStringLiteral("Car 3 to floor 12"));
             return std::make_unique<TSampDialog>(data.plain);
         },
         {{"sampdialog", {}}}},
        {"TSimTDTDialog", [](TShotData &data) { return std::make_unique<TSimTDTDialog>(data.demo); },
         {{"simtdtdialog", {}}}},
        {"TStockTickerEditDialog",
         [](TShotData &data) {
             // The ticker goes on the lobby panel itself, so there is a real background to grab
             // for it. It ends at 620 across and 470 down, inside the 640 x 480 design, and it
             // stays there for the later rows that use the lobby.
             auto *ticker = dynamic_cast<TStockTickerDisplay *>(
                 data.lobby->PlaceElement(QStringLiteral("TStockTickerDisplay"), QRect(20, 420, 600, 50)));
             // gtest's ASSERT macros return without a value, so a function that returns a dialog
             // can use only the EXPECT ones.
             EXPECT_NE(ticker, nullptr);
             TItemFont font = ticker->GetFont();
             font.size = 24;
             font.colour = 0x0000FFFF;
             ticker->SetFont(font);
             ticker->SetText(QStringLiteral("ZEPH 12.50 +0.25\r\nACME 3.10 -0.05"));
             auto d = std::make_unique<TStockTickerEditDialog>();
             d->ReadElement(*ticker);
             d->SetImageBkgnd(GrabElementBackground(*data.lobby, ticker));
             return d;
         },
         {{"stocktickereditdialog", {}}}},
        {"TTemperatureDspDialog",
         [](TShotData &data) {
             // The element belongs to the lobby panel in TShotData, so the pointer is good for
             // longer than the dialog.
             TTempDisplay *temp = firstOf<TTempDisplay>(*data.lobby);
             EXPECT_NE(temp, nullptr);
             auto d = std::make_unique<TTemperatureDspDialog>();
             d->ReadElement(*temp);
             d->SetImageBkgnd(GrabElementBackground(*data.lobby, temp));
             return d;
         },
         {{"temperaturedspdialog", {}}}},
        {"TTimeDspDialog",
         [](TShotData &data) {
             TTimeDateDisplay &element = data.time;
             element.SetBounds(100, 100, 260, 90);
             TItemFont font;
             font.name = QStringLiteral("Arial");
             font.size = 28;
             font.colour = 0x0000FFFF; // yellow
             element.SetFont(font);
             element.SetDirectionShadow(edDownRight);
             element.SetDepthShadow(2);
             // In these formats nn is minutes and mm is months: for kNow the two lines read
             // 14:05:09 and 02/03/2026.
             element.SetFirstLineFormat(QStringLiteral("hh:nn:ss"));
             element.SetSecondLineFormat(QStringLiteral("dd/mm/yyyy"));
             auto d = std::make_unique<TTimeDspDialog>();
             d->ReadElement(element);
             // This display is on no design, so a gradient of its own size, 260 x 90, stands in
             // for the background.
             d->SetImageBkgnd(Gradient({260, 90}, QColor(0, 0, 128), QColor(0, 96, 160)));
             return d;
         },
         {{"timedspdialog", {}}}},
        {"TCustLineDlg",
         [](TShotData &) {
             auto d = std::make_unique<TCustLineDlg>();
             d->SetMask(QStringLiteral("hh:nn:ss dd-mmm-yyyy"));
             return d;
         },
         {{"custlinedlg", {}}}},
        {"TEdTzDlg",
         [](TShotData &) {
             auto d = std::make_unique<TEdTzDlg>();
             EXPECT_TRUE(d->ChooseZone("Europe/Berlin"));
             return d;
         },
         {{"edtzdlg", {}}}},
        {"TTimeEditDialog",
         [](TShotData &) {
             TDispDataList messages(151);
             auto item = Item(QStringLiteral("Good Morning"), 28, 0x0000D7FF);
             item->SetDirectionShadow(edDownRight);
             item->SetDepthShadow(2);
             messages.SetDataItem(1, std::move(item));
             TTimePeriodCollection periods(604);
             TimePeriodRecord r;
             r.StartDate = DateToDayNumber(QDate(2026, 1, 1));
             // Times are seconds from midnight: 7 * 3600 is 25200, or 07:00, and the end at 11:00
             // is 39600.
             r.StartTime = 7 * 3600;
             r.EndDate = DateToDayNumber(QDate(2026, 12, 31));
             r.EndTime = 11 * 3600;
             r.ActiveDays = 62;
             r.DisplayFor = 10;
             // The same number as the item put into messages above and made active below.
             r.TimeMessNum = 1;
             r.ValidDirection = 3;
             periods.SetTimePeriod(4, r);
             auto d = std::make_unique<TTimeEditDialog>();
             d->SetEditWidth(320);
             d->SetEditHeight(100);
             d->SetImageBkgnd(Gradient({320, 100}, QColor(10, 60, 30), QColor(20, 20, 110)));
             d->SetDataList(messages);
             d->SetTPList(periods);
             d->SetActiveItem(1);
             return d;
         },
         {{"timeeditdialog", {}}}},
        {"TTravelGraphicDialog",
         [](TShotData &data) {
             TArrowDisplay *arrow = firstOf<TArrowDisplay>(*data.lobby);
             EXPECT_NE(arrow, nullptr);
             auto d = std::make_unique<TTravelGraphicDialog>();
             d->ReadElement(*arrow, data.lobby.get());
             d->ClearSlot(0);
             // There is no such file, on purpose: the picture shows the slot as it looks when its
             // file cannot be read. The slots are changed after ReadElement so that reading the
             // element does not undo it.
             d->LoadSlot(3, QStringLiteral("/no/such/folder/both-ways.png"));
             d->NoDisplayEdit()->setText(QStringLiteral("1-3,7"));
             return d;
         },
         {{"travelgraphicdialog", {}}}},
    };
    return shots;
}

TEST(DialogScreenshot, EveryDialogOnRealData)
{
    // Declared outside the loop, so it is destroyed after the last dialog made on it.
    TShotData data;
    for (const TShot &shot : Shots()) {
        SCOPED_TRACE(shot.dialog);
        // Each dialog is destroyed at the end of its round, before the next make changes the
        // shared data.
        std::unique_ptr<QDialog> dialog = shot.make(data);
        ASSERT_NE(dialog, nullptr);
        for (const TView &view : shot.views) {
            // Calling an empty std::function throws, so a view without one goes straight to the
            // picture.
            if (view.show)
                view.show(*dialog);
            screenshotDialog(*dialog, QString::fromLatin1(view.picture));
        }
    }
}

} // namespace
} // namespace zp::test
