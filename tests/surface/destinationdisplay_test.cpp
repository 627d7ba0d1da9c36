/*
 * Drives a destination display through a real panel: destination records are broadcast to it as
 * live data, and timer passes are run by hand, so scrolling and blinking are counted in passes
 * instead of waited for. Most tests start from Rig, which sets up floors 1 to 10 with a different
 * text for the selected and the not selected state. Results are read either as the cell texts at
 * the grid positions or as coloured pixels in the rendered panel. The layout tests load the
 * display from configuration text instead and check how its grid is corrected, reported and saved.
 */
#include "surface/destinationdisplay.h"

#include "common/scripteduserinterface.h"
#include "elementtestutil.h"
#include "surface/livedata.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zp;
using namespace zp::test;

namespace {

// TColor holds red in the lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation. pixelsOf unpacks it in the same order.
constexpr TColor kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kWhite = 0x00FFFFFF;

std::unique_ptr<TDispDataItem> colouredItem(const QString &text, TColor colour)
{
    auto item = textItem(text);
    // The font is changed in a local variable and has to be set back on the item. The size of 20
    // from textItem stays.
    TItemFont f = item->GetFont();
    f.colour = colour;
    item->SetFont(f);
    item->SetAlignment(taCenter);
    return item;
}

// A destination display of 120 x 90 at the panel's top left, for floors 1-10.
struct Rig {
    // Must stay declared before d: members are initialised in this order, and the initialiser of d
    // appends the display to the panel. The panel owns the display, d only points to it.
    TMasterPanel panel;
    TDestinationDisplay *d;
    TDispDataList selected{TDestinationDisplay::ListCapacity};
    TDispDataList notSelected{TDestinationDisplay::ListCapacity};

    Rig(int cells, TDestFlags flags, int rows, int cols)
        : d(addElement(panel, std::make_unique<TDestinationDisplay>()))
    {
        d->SetBounds(0, 0, 120, 90);
        for (int n = 1; n <= 10; ++n) {
            // "S" marks the text for a selected floor and "N" the one for a floor not selected, so
            // a cell text tells both the floor and the list it came from.
            selected.SetDataItem(n, colouredItem(QStringLiteral("S%1").arg(n), kWhite));
            notSelected.SetDataItem(n, colouredItem(QStringLiteral("N%1").arg(n), kWhite));
        }
        d->SetSelectedList(selected);
        d->SetNotSelectedList(notSelected);
        // 40 is the scroll delay and 7 the flash rate, both in timer passes. The passes counted in
        // the tests below depend on these two numbers.
        d->SetDestInfo(cells, flags, 40, 0, rows, cols, 7);
        d->SetValidFloors(QStringLiteral("1 - 10"));
        panel.AddToTimerList(d);
    }

    // The floor text is copied as exactly three bytes without an ending NUL, so the argument must
    // have at least three characters, padded on the left like "  5". With kind 2 the slot names
    // the floor by index, with kind 1 the text does, and kind 3 is a secondary message.
    void send(int code, const char *floor, int slot, int kind)
    {
        TDestination_record r;
        r.Command = std::uint8_t(code);
        std::memcpy(r.Floor, floor, 3);
        r.Slot = std::uint8_t(slot);
        r.Source = std::uint8_t(kind);
        panel.Broadcast(r);
    }
    // Selects floor n by index, as the simulator's D key does.
    void select(int n) { send(1, QString::number(n).rightJustified(3).toLatin1().constData(), n, 2); }

    QString cellText(int i) const { return d->Cell(i) ? d->Cell(i)->GetText() : QString(); }
    // The cell texts at every position, "-" for an empty one.
    QStringList window() const
    {
        QStringList out;
        for (int p = 0; p < d->PositionCount(); ++p) {
            // Cell numbers start at 1, so 0 is free to mean that nothing is shown at this
            // position.
            const int c = d->CellAtPosition(p);
            out << (c ? cellText(c) : QStringLiteral("-"));
        }
        return out;
    }
    void passes(int n)
    {
        for (int i = 0; i < n; ++i)
            panel.OnTimer();
    }
};

// Pixels of the image within rect that are close to the colour.
int pixelsOf(const QImage &image, const QRect &rect, TColor colour)
{
    // Each channel may differ by up to 39, so pure white counts from 216 upwards. Smoothed letter
    // edges mostly fall outside, which is why the tests ask for more than a few pixels or for
    // none, not for an exact number.
    const QColor want(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                ++n;
        }
    return n;
}

TEST(DestinationDisplay, FixedColumnFillsBottomUpAndSelectionReplacesTheCell)
{
    Rig rig(3, dfFixed | dfVertical, 3, 1);
    rig.notSelected.SetDataItem(1, colouredItem(QStringLiteral("MMM"), kRed));
    rig.notSelected.SetDataItem(2, colouredItem(QStringLiteral("MMM"), kGreen));
    rig.notSelected.SetDataItem(3, colouredItem(QStringLiteral("MMM"), kBlue));
    rig.selected.SetDataItem(2, colouredItem(QStringLiteral("MMM"), kWhite));
    rig.d->SetNotSelectedList(rig.notSelected);
    rig.d->SetSelectedList(rig.selected);
    // With dfFixed the cells are in use before anything is selected, each showing its floor from
    // the not selected list.
    ASSERT_EQ(rig.d->UsedCells(), 3);
    // Three rows share the height of 90, so each is 30 high and the bottom one starts at 60.
    EXPECT_EQ(rig.d->PositionRect(0), QRect(0, 60, 120, 30)); // cell 1 in the bottom row

    const QRect bottom(0, 60, 120, 30), middle(0, 30, 120, 30), top(0, 0, 120, 30);
    QImage image = rig.panel.RenderImage();
    EXPECT_GT(pixelsOf(image, bottom, kRed), 20);
    EXPECT_EQ(pixelsOf(image, bottom, kGreen) + pixelsOf(image, bottom, kBlue), 0);
    EXPECT_GT(pixelsOf(image, middle, kGreen), 20);
    EXPECT_GT(pixelsOf(image, top, kBlue), 20);

    rig.select(2);
    EXPECT_EQ(rig.d->DestStatus(2).Mode, 2);
    image = rig.panel.RenderImage();
    // Both checks are needed: the selected item has to replace the green one, not be drawn over
    // it, and the row below must not change.
    EXPECT_EQ(pixelsOf(image, middle, kGreen), 0);
    EXPECT_GT(pixelsOf(image, middle, kWhite), 20);
    EXPECT_GT(pixelsOf(image, bottom, kRed), 20);
}

TEST(DestinationDisplay, WithoutFixedTheSelectedFloorsCloseUp)
{
    Rig rig(3, dfVertical, 3, 1);
    EXPECT_EQ(rig.d->UsedCells(), 0);
    // Floor 7 is selected before floor 4, yet the window lists 4 first: cells are ordered by
    // floor, not by arrival.
    rig.select(7);
    rig.select(4);
    ASSERT_EQ(rig.d->UsedCells(), 2);
    EXPECT_EQ(rig.window(), (QStringList{"S4", "S7", "-"}));
    EXPECT_EQ(rig.d->MaxFloors(), 7);
    // Position 0 is the bottom row: floor 4 below floor 7.
    EXPECT_LT(rig.d->PositionRect(1).top(), rig.d->PositionRect(0).top());

    // A floor text the floors do not name shows item 1's style with the text.
    rig.send(1, "XY ", 9, 2);
    // Index 9 places the cell after floor 7, but the text of the message is shown instead of the
    // "S9" of that floor's item.
    EXPECT_EQ(rig.window(), (QStringList{"S4", "S7", "XY "}));
    // Codes 0 and 2 clear one destination, 4 all of them.
    rig.send(0, "  7", 7, 2);
    // Clearing floor 7 leaves no gap: the cell behind it moves down and the last position becomes
    // empty.
    EXPECT_EQ(rig.window(), (QStringList{"S4", "XY ", "-"}));
    rig.send(4, "   ", 0, 2);
    EXPECT_EQ(rig.d->UsedCells(), 0);
}

TEST(DestinationDisplay, GridPagesOneToFourThenFiveToSeven)
{
    Rig rig(4, 0, 2, 2);
    for (int n = 1; n <= 7; ++n)
        rig.select(n);
    ASSERT_EQ(rig.d->UsedCells(), 7);
    EXPECT_EQ(rig.window(), (QStringList{"S1", "S2", "S3", "S4"}));
    // One pass short of the scroll delay of 40, so the page must not have turned yet. The next
    // single pass turns it.
    rig.passes(39);
    EXPECT_EQ(rig.window(), (QStringList{"S1", "S2", "S3", "S4"}));
    rig.passes(1); // four seconds of 100 ms passes
    // A grid turns by whole pages of four. Seven floors leave three for the second page, and its
    // last position stays empty instead of being filled from the start.
    EXPECT_EQ(rig.window(), (QStringList{"S5", "S6", "S7", "-"}));
    rig.passes(40);
    EXPECT_EQ(rig.window(), (QStringList{"S1", "S2", "S3", "S4"}));
    // Bottom row first, left to right.
    EXPECT_EQ(rig.d->PositionRect(0), QRect(0, 45, 60, 45));
    EXPECT_EQ(rig.d->PositionRect(1), QRect(60, 45, 60, 45));
    EXPECT_EQ(rig.d->PositionRect(2), QRect(0, 0, 60, 45));
}

TEST(DestinationDisplay, StripOfThreeScrollsFiveFloorsWithOneEmptyPosition)
{
    Rig rig(3, 0, 1, 3);
    for (int n : {2, 4, 6, 8, 10})
        rig.select(n);
    ASSERT_EQ(rig.d->UsedCells(), 5);
    // A strip moves by one cell per delay through a ring of six: the five floors and one empty
    // place. After k steps position p shows place (k + p) mod 6, so at step 4 the window is places
    // 4, 5 and 0, that is S10, the gap and S2. Step 6 is the start again.
    const std::vector<QStringList> expected{
        {"S2", "S4", "S6"}, {"S4", "S6", "S8"}, {"S6", "S8", "S10"}, {"S8", "S10", "-"},
        {"S10", "-", "S2"}, {"-", "S2", "S4"},  {"S2", "S4", "S6"}};
    for (const QStringList &w : expected) {
        EXPECT_EQ(rig.window(), w);
        rig.passes(40);
    }
}

TEST(DestinationDisplay, ReversedStripRunsRightToLeftAndReversedGridTopDown)
{
    Rig strip(3, dfReversed, 1, 3);
    // Three columns of 120 / 3 = 40 each, so position 0 at the right edge starts at x = 80.
    EXPECT_EQ(strip.d->PositionRect(0), QRect(80, 0, 40, 90));
    EXPECT_EQ(strip.d->PositionRect(2), QRect(0, 0, 40, 90));
    Rig grid(4, dfReversed, 2, 2);
    EXPECT_EQ(grid.d->PositionRect(0), QRect(0, 0, 60, 45));
    // Only the order of the rows is turned round in a grid: the last position is at the bottom
    // right, so columns still run left to right.
    EXPECT_EQ(grid.d->PositionRect(3), QRect(60, 45, 60, 45));
}

TEST(DestinationDisplay, FlashingCellBlinksWithAPeriodOfTwoFlashPhases)
{
    Rig rig(3, dfVertical, 3, 1);
    rig.selected.SetDataItem(5, colouredItem(QStringLiteral("MMM"), kRed));
    rig.selected.SetDataItem(6, colouredItem(QStringLiteral("MMM"), kGreen));
    rig.d->SetSelectedList(rig.selected);
    rig.select(5);
    rig.select(6);
    // Code 3 makes the already selected floor 5 flash. It is the lower of the two floors, so it is
    // cell 1.
    rig.send(3, "  5", 5, 2);
    EXPECT_TRUE(rig.d->CellFlashes(1));
    EXPECT_FALSE(rig.d->CellFlashes(2));
    const QRect cell1 = rig.d->PositionRect(0), cell2 = rig.d->PositionRect(1);

    // Blinking starts once a flashing cell has been drawn.
    rig.passes(10);
    // Ten passes are more than the flash rate of 7, so the phase would have changed by now if
    // blinking ran without a drawing.
    EXPECT_TRUE(rig.d->FlashOn());
    // This drawing starts the blinking, so the count of passes below begins here.
    rig.panel.RenderImage();
    std::vector<bool> phases;
    for (int i = 0; i < 28; ++i) {
        rig.passes(1);
        phases.push_back(rig.d->FlashOn());
        const QImage image = rig.panel.RenderImage();
        EXPECT_EQ(pixelsOf(image, cell1, kRed) > 0, rig.d->FlashOn()) << "pass " << i;
        EXPECT_GT(pixelsOf(image, cell2, kGreen), 0); // the steady cell stays
    }
    std::vector<bool> expected;
    // The first pass after the drawing switches the cell off. With a rate of 7 it is off for
    // passes 0 to 6, on for 7 to 13, and so on, so 28 passes cover two full periods of 14.
    for (int i = 0; i < 28; ++i)
        expected.push_back((i / 7) % 2 == 1);
    EXPECT_EQ(phases, expected);

    // Code 6 makes every blinking cell steady.
    rig.send(6, "   ", 0, 2);
    EXPECT_FALSE(rig.d->CellFlashes(1));
}

TEST(DestinationDisplay, FloorTextMessagesAndSecondaryMessages)
{
    Rig rig(3, dfVertical, 3, 1);
    rig.send(1, "  5", 0, 1);
    rig.send(1, "  9", 0, 1);
    EXPECT_EQ(rig.window(), (QStringList{"S5", "S9", "-"}));
    // A secondary I/O message is not a destination.
    rig.send(4, "   ", 0, 3);
    EXPECT_EQ(rig.d->UsedCells(), 2);
    // Code 2 by floor text clears them all.
    rig.send(2, "  5", 0, 1);
    // The message named only floor 5, but floor 9 has gone too. By index, as in the close-up test,
    // the same kind of message takes away a single destination.
    EXPECT_EQ(rig.d->UsedCells(), 0);
}

TEST(DestinationDisplay, LayoutKeysNormaliseTheGridAndRoundTrip)
{
    TMasterPanel panel;
    auto ini = storeFromText(QStringLiteral(
        "[0]\r\nadvtype=TDestinationDisplay\r\nLocation=0,0,120,90,-1,V,U,Dest\r\n"
        "DestInfo=5,2,30,4,0,0,9\r\nValidFloors=\"B, L, 1 - 8\"\r\n"
        "FSelDest3-Font=Arial,20,$00FFFFFF,0\r\nFSelDest3-Effects=2,$00000000,$00000000,0,0,0,0,0,0\r\n"
        "FSelDest3-Text0=\"One\"\r\n"));
    panel.LoadConfigData(*ini);
    auto *d = dynamic_cast<TDestinationDisplay *>(panel.Child(0));
    ASSERT_NE(d, nullptr);
    // Rows and columns of 0 become 1; five cells do not fit one, and the
    // grid is vertical: one column of five.
    EXPECT_EQ(d->NumRows(), 5);
    EXPECT_EQ(d->NumCols(), 1);
    EXPECT_EQ(d->NumCells(), 5);
    EXPECT_EQ(d->DestFlags(), dfVertical);
    EXPECT_EQ(d->ScrollDelay(), 30);
    EXPECT_EQ(d->FlashRate(), 9);
    // Loading enters the display in the timer list by itself, which Rig does by hand.
    EXPECT_TRUE(panel.InTimerList(d));
    EXPECT_TRUE(panel.GetLiveDataType() & ldtDestination);

    // "1" is the third floor of "B, L, 1 - 8".
    TDestination_record r;
    r.Command = 1;
    std::memcpy(r.Floor, "  1", 3);
    r.Slot = 3;
    r.Source = 2;
    panel.Broadcast(r);
    ASSERT_EQ(d->UsedCells(), 1);
    // The valid floors are counted from 1 in the order listed: B is 1, L is 2 and "1" is 3. The
    // item is therefore FSelDest3, whose text is "One".
    EXPECT_EQ(d->Cell(1)->GetText(), QStringLiteral("One"));

    const QStringList keys = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("advtype=TDestinationDisplay")));
    // The corrected grid of 5 rows and 1 column is saved in place of the two zeros, while the
    // other fields keep their loaded values.
    EXPECT_TRUE(keys.contains(QStringLiteral("DestInfo=5,2,30,4,5,1,9")));
    EXPECT_TRUE(keys.contains(QStringLiteral("ValidFloors=\"B, L, 1 - 8\"")));
    EXPECT_TRUE(keys.contains(QStringLiteral("FSelDest3-Text0=\"One\"")));
}

// Rows and columns from a layout are bounded to the properties dialog's 32
// (so is a single line that cells make), and the change is reported.
TEST(DestinationDisplay, GridFromALayoutIsBoundedAndReported)
{
    // Raising rows or columns below 1 is silent, cutting them to 32 is reported. 100 cells do not
    // fit 3 x 3, so they become a single row, which is cut to 32 and reported as well. A cell
    // count of 0 or -1 ends up as rows times columns, 1 and 1024 here.
    const struct {
        const char *info;
        int rows, cols, cells;
        bool reported;
    } cases[] = {
        {"1024,0,40,0,32,32,7", 32, 32, 1024, false},
        {"0,0,40,0,-5,0,7", 1, 1, 1, false},
        {"5,2,30,4,40,1,9", 5, 1, 5, true},
        {"100,0,40,0,3,3,7", 1, 32, 32, true},
        {"2000000000,2,40,0,2000000000,2000000000,7", 32, 1, 32, true},
        {"-1,0,40,0,100000,100000,7", 32, 32, 1024, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info);
        TScriptedUserInterface ui;
        TMasterPanel panel;
        auto ini = storeFromText(QStringLiteral("[0]\r\nadvtype=TDestinationDisplay\r\n"
                                                 "Location=0,0,120,90,-1,V,U,Dest\r\nDestInfo=%1\r\n")
                                      .arg(QString::fromLatin1(c.info)));
        panel.LoadConfigData(*ini);
        auto *d = dynamic_cast<TDestinationDisplay *>(panel.Child(0));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->NumRows(), c.rows);
        EXPECT_EQ(d->NumCols(), c.cols);
        EXPECT_EQ(d->NumCells(), c.cells);
        EXPECT_EQ(panel.LoadErrors().size(), c.reported ? 1u : 0u);
        if (c.reported) {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_TRUE(ui.messages[0].text.contains(
                QStringLiteral("In section [0]: DestInfo \"%1\": rows and columns go up to 32; the grid is now rows "
                               "%2, columns %3, cells %4")
                    .arg(QString::fromLatin1(c.info))
                    .arg(c.rows)
                    .arg(c.cols)
                    .arg(c.cells)))
                << ui.messages[0].text.toStdString();
        }
        // Even 32 x 32 cells have to draw in 120 x 90 pixels, where a cell is less than 4 pixels
        // wide and 3 high.
        panel.SetDisplayState(kViewState);
        EXPECT_FALSE(panel.RenderImage().isNull());
    }
}

TEST(DestinationDisplay, IndexesBeyondTheFloorsAreIgnored)
{
    for (TDestFlags flags : {TDestFlags(0), TDestFlags(dfFixed | dfVertical)}) {
        Rig rig(3, flags, 3, 1);
        // One selected floor gives the stray messages something to damage: a wrong clear or flash
        // would show in its mode or in the count.
        rig.select(2);
        const int used = rig.d->UsedCells();
        // These indexes still fit the one-byte slot, so they reach the display unchanged and it
        // has to reject them itself. Code 4 is not in the list because it clears all destinations,
        // floor 2 included.
        for (int index : {251, 252, 255})
            for (int code : {0, 1, 3, 5, 6, 9})
                rig.send(code, "   ", index, 2);
        // A text that names no floor made a cell at index 9 in the close-up test. At 255 it must
        // not.
        rig.send(1, "ZZ9", 255, 2);
        EXPECT_EQ(rig.d->UsedCells(), used) << int(flags);
        EXPECT_EQ(rig.d->DestStatus(2).Mode, 2) << int(flags);
    }
}

} // namespace
