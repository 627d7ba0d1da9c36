/*
 * Drives a TStockTickerDisplay on a manual clock and checks its scrolling, packet handling,
 * fallback to the caption, speed control and saved layout. Caption lines and live packets fill
 * numbered slots, whose text is drawn into a ring image ahead of the visible window; timer passes
 * then move the window along the ring. Most of the tests share Rig, which must set up the ticker
 * before it enters view state, because that is when the ring is started afresh.
 */
#include "surface/stocktickerdisplay.h"

#include "elementtestutil.h"
#include "surface/livedata.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

// A ticker 300 x 40 at the panel's top left, in view mode on a manual clock.
struct Rig {
    // Members are built in this order and destroyed in reverse, so the clock is there before the
    // panel and outlives it. The panel must also come before t, whose initialiser uses it.
    TClockScope clock{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};
    TMasterPanel panel;
    TStockTickerDisplay *t;

    explicit Rig(const QString &caption, int offset = 0)
        : t(addElement(panel, std::make_unique<TStockTickerDisplay>()))
    {
        t->SetBounds(0, 0, 300, 40);
        t->SetText(caption);
        t->SetOffset(offset);
        panel.AddToTimerList(t);
        panel.SetDisplayState(kLayoutState);
        panel.SetDisplayState(kViewState); // entering view mode resets the ring
    }

    // The number travels in WParam. Besides a slot it can carry 0x80, which asks for continuous
    // mode, and 25 is not a slot but sets MaxPackets from the first data byte.
    void packet(std::uint32_t number, const QByteArray &data)
    {
        TLiveDataMessage m(wmStockTicker);
        m.SetWParam(number);
        m.Data = data;
        panel.Broadcast(m);
    }
    // One pass moves the clock on by 100 ms, so at the default delay of 20 ms it normally owes
    // five frames.
    void passes(int n)
    {
        for (int i = 0; i < n; ++i)
            timerPass(panel, clock.clock());
    }
};

// The threshold of 128 separates light text from a dark background and passes over the faint edges
// of smoothed glyphs.
bool columnHasText(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) > 128)
            return true;
    return false;
}

// Scans row by row from the top, so the first hit is the highest text row in columns x0 up to but
// not including x1. Returns -1 if there is none, which callers must rule out before subtracting
// rows.
int topTextRow(const QImage &image, int x0, int x1)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(image.pixel(x, y)) > 128)
                return y;
    return -1;
}

TEST(StockTicker, NewTickerIsOpaqueWhiteOnBlackWithSampleData)
{
    TStockTickerDisplay t;
    EXPECT_EQ(t.Text(), QStringLiteral("SAMPLE DATA  34.56 "));
    EXPECT_FALSE(t.GetTransparent());
    EXPECT_EQ(t.BackgroundColour(), 0u);
    EXPECT_EQ(t.GetFont().colour, 0x00FFFFFFu);
    EXPECT_EQ(t.ScrollDelay(), 20);
    EXPECT_EQ(t.ScrollStep(), 2);
}

TEST(StockTicker, CaptionLinesAreDrawnAheadAndScrollTwoPixelsEveryTwentyMs)
{
    Rig rig(QStringLiteral("AAAA\r\nBBBB"));
    EXPECT_EQ(rig.t->Packet(0), QStringLiteral("AAAA"));
    EXPECT_EQ(rig.t->Packet(1), QStringLiteral("BBBB"));
    const int wa = rig.t->TextWidth(QStringLiteral("AAAA"));
    const int wb = rig.t->TextWidth(QStringLiteral("BBBB"));
    ASSERT_GT(wa, 0);
    // Drawn from one element width on, A then B then A ..., until more than
    // two element widths lie ahead of the window.
    EXPECT_GT(rig.t->ToFill(), 600);
    // Filling stops once 600, twice the width of 300, is passed, so it can overshoot by one
    // caption line at most.
    EXPECT_LE(rig.t->ToFill(), 600 + std::max(wa, wb));
    const QImage &ring = rig.t->Ring();
    // The first 300 columns stay blank, so the text enters from the right edge.
    EXPECT_FALSE(columnHasText(ring, 150));
    int textColumns = 0;
    for (int x = 300; x < 300 + wa; ++x)
        textColumns += columnHasText(ring, x);
    // Gaps between and inside letters leave some columns empty, so only more than half of them
    // must hold text.
    EXPECT_GT(textColumns, wa / 2);
    // The same text after A and B again.
    EXPECT_EQ(ring.copy(300, 0, wa + wb, 40), ring.copy(300 + wa + wb, 0, wa + wb, 40));

    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(rig.t->RunDueFrames(rig.clock.clock().tickCount()), 1);
        EXPECT_EQ(rig.t->ShownAt(), 2 * frame);
        // QImage equality also compares the pixel format, hence the conversion before the
        // comparison with the ring.
        const QImage shown = rig.panel.RenderImage().copy(0, 0, 300, 40).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, ring.copy(2 * frame, 0, 300, 40)) << "frame " << frame;
        rig.clock.clock().advance(20);
    }
    // A timer pass runs the frames the clock owes: at 200 ms (due already)
    // up to 300 ms, six of them.
    ASSERT_EQ(rig.t->ShownAt(), 18);
    rig.passes(1);
    EXPECT_EQ(rig.t->ShownAt(), 18 + 6 * 2);
}

TEST(StockTicker, RunsRoundTheRingWithoutPausing)
{
    Rig rig(QStringLiteral("NEWS 1 2 3 "));
    // The first pass also runs the frame that is due at the start, six in all. Taking it before
    // measuring leaves five frames, or 10 pixels, for each later pass.
    rig.passes(1);
    int last = rig.t->ShownAt();
    int wrapped = 0;
    for (int i = 0; i < 500; ++i) { // 50 seconds: 2500 frames, 5000 pixels
        rig.passes(1);
        const int now = rig.t->ShownAt();
        // On a wrap the position drops, so the ring width is added back: from RingWidth - 4 to 6
        // is 6 + 4 = 10 pixels.
        const int moved = now >= last ? now - last : now + TStockTickerDisplay::RingWidth - last;
        wrapped += now < last;
        ASSERT_EQ(moved, 10) << "pass " << i;
        last = now;
    }
    EXPECT_EQ(wrapped, 1);
}

TEST(StockTicker, RaisedCharactersFollowTheOffset)
{
    Rig rig(QStringLiteral("A1"), 5);
    const QImage &ring = rig.t->Ring();
    const int wa = rig.t->TextWidth(QStringLiteral("A"));
    const int w1 = rig.t->TextWidth(QStringLiteral("1"));
    const int topA = topTextRow(ring, 300, 300 + wa);
    const int top1 = topTextRow(ring, 300 + wa, 300 + wa + w1);
    ASSERT_GE(topA, 0);
    ASSERT_GE(top1, 0);
    // "A" moves up by the offset, "1" down by it: about ten rows apart.
    EXPECT_GE(top1 - topA, 8);
    EXPECT_LE(top1 - topA, 12);
}

TEST(StockTicker, PacketsByMessageAndContinuousMode)
{
    Rig rig(QStringLiteral("CAPTION"));
    // The length counts 8 characters, the zero byte and 7 more; without it QByteArray would stop
    // at the zero itself. The slot keeps only what precedes the zero.
    rig.packet(0, QByteArray("IBM 12.3\0ignored", 16));
    rig.packet(1, QByteArray("XOM\x80\x85 45"));
    EXPECT_EQ(rig.t->Packet(0), QStringLiteral("IBM 12.3"));
    EXPECT_EQ(rig.t->Packet(1), QStringLiteral("XOM 45"));
    EXPECT_EQ(rig.t->PacketsAval(), 1); // packet 0 held the caption already
    rig.packet(25, QByteArray("\x03", 1));
    EXPECT_EQ(rig.t->MaxPackets(), 3);

    // The first continuous packet throws out the caption and the earlier packets, so a single one
    // is left waiting.
    rig.packet(0x80 | 2, QByteArray("CONT"));
    EXPECT_TRUE(rig.t->Continuous());
    EXPECT_EQ(rig.t->Packet(0), QString());
    EXPECT_EQ(rig.t->Packet(2), QStringLiteral("CONT"));
    EXPECT_EQ(rig.t->PacketsAval(), 1);
    EXPECT_EQ(rig.t->MaxPackets(), 19);
    // Drawn once, then gone.
    for (int i = 0; i < 200 && !rig.t->Packet(2).isEmpty(); ++i)
        rig.passes(1);
    EXPECT_EQ(rig.t->Packet(2), QString());

    // A packet count without its byte, or a number with every bit set, is harmless.
    rig.packet(25, QByteArray());
    rig.packet(0xFFFFFFFFu, QByteArray("\x63", 1));
    EXPECT_EQ(rig.t->MaxPackets(), TStockTickerDisplay::PacketCount - 1);
    rig.passes(20);

    // A number without 0x80 ends continuous mode and brings the caption back into slot 0.
    rig.packet(3, QByteArray("BACK"));
    EXPECT_FALSE(rig.t->Continuous());
    EXPECT_EQ(rig.t->Packet(0), QStringLiteral("CAPTION"));
    EXPECT_EQ(rig.t->Packet(3), QStringLiteral("BACK"));
}

TEST(StockTicker, AMinuteWithoutDataFallsBackToTheCaption)
{
    Rig rig(QStringLiteral("CAPTION"));
    // The explicit length is needed: from "\x00" alone QByteArray would be empty and carry no
    // count.
    rig.packet(25, QByteArray("\x00", 1));
    rig.packet(0, QByteArray("DATA"));
    rig.passes(300);
    rig.packet(0, QByteArray("DATA2")); // data resets the count
    // 599 passes are 59.9 seconds, one short of the fallback. Had DATA2 not restarted the count,
    // the 300 passes before it would have brought the caption back halfway through.
    rig.passes(599);
    EXPECT_EQ(rig.t->Packet(0), QStringLiteral("DATA2"));
    rig.passes(1);
    EXPECT_EQ(rig.t->Packet(0), QStringLiteral("CAPTION"));
    EXPECT_EQ(rig.t->MaxPackets(), 0);
    EXPECT_FALSE(rig.t->Continuous());
}

TEST(StockTicker, PlacedTickerFallsBackOnThePanelsTimerWithoutReloading)
{
    TClockScope clock{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};
    TMasterPanel panel;
    // Nothing here calls AddToTimerList, so the fallback below depends on PlaceElement having
    // registered the ticker.
    auto *t = static_cast<TStockTickerDisplay *>(
        panel.PlaceElement(QStringLiteral("TStockTickerDisplay"), QRect(0, 0, 300, 40)));
    panel.SetDisplayState(kLayoutState);
    panel.SetDisplayState(kViewState);
    TLiveDataMessage m(wmStockTicker);
    m.SetWParam(0);
    m.Data = QByteArray("DATA");
    panel.Broadcast(m);
    ASSERT_EQ(t->Packet(0), QStringLiteral("DATA"));
    for (int i = 0; i < TStockTickerDisplay::FallbackTicks; ++i)
        timerPass(panel, clock.clock());
    EXPECT_EQ(t->Packet(0), TStockTickerDisplay::DefaultCaption);
    EXPECT_EQ(t->MaxPackets(), 0);
}

TEST(StockTicker, StepFollowsTheBacklogInTurn)
{
    // A rise goes straight to its level: 16 waiting takes step 2 to 6. A fall is gradual: with
    // none waiting, 6 goes to 4 and not to 2. In between the step holds, as 8 waiting leaves 4
    // alone while 5 lowers it to 3.
    const struct {
        int waiting, step, after;
    } cases[] = {
        {6, 2, 3}, {5, 2, 2}, {10, 2, 4}, {14, 2, 5}, {16, 2, 6}, {16, 6, 6}, {2, 4, 3},
        {5, 4, 3}, {12, 6, 5}, {0, 6, 4}, {8, 4, 4},  {2, 2, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TStockTickerDisplay::AdjustedStep(c.waiting, c.step, 2), c.after)
            << "waiting " << c.waiting << " step " << c.step;

    // In continuous mode a backlog speeds the ticker up.
    Rig rig(QStringLiteral("CAPTION"));
    for (int i = 0; i < 12; ++i)
        rig.packet(0x80 | std::uint32_t(i), QByteArray("PACKET ") + QByteArray::number(i));
    ASSERT_GE(rig.t->PacketsAval(), 10);
    rig.passes(1);
    EXPECT_EQ(rig.t->CurrentStep(), 4);
    // Only the current step follows the backlog; the configured one, which the layout saves, stays
    // at 2.
    EXPECT_EQ(rig.t->ScrollStep(), 2);
}

TEST(StockTicker, LayoutKeysAndLiveDataType)
{
    Rig rig(QStringLiteral("TICK\r\nTOCK"));
    rig.t->SetScrollDelay(30);
    rig.t->SetScrollStep(3);
    rig.t->SetBackgroundColour(0x00102030);
    rig.t->SetOffset(2);
    const QStringList keys = savedSection(rig.panel, QStringLiteral("0"));
    EXPECT_TRUE(keys.contains(QStringLiteral("advtype=TStockTickerDisplay")));
    // The fields are delay, step, background colour and offset, in that order.
    EXPECT_TRUE(keys.contains(QStringLiteral("ScrollInfo=30,3,$00102030,2")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Text0=\"TICK\"")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Text1=\"TOCK\"")));
    const QStringList master = savedSection(rig.panel, QStringLiteral("Master"));
    EXPECT_TRUE(master.contains(QStringLiteral("LiveDataType=6")));

    const auto again = savedAndReloaded(rig.panel);
    auto *back = dynamic_cast<TStockTickerDisplay *>(again->Child(0));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(again->InTimerList(back));
    EXPECT_EQ(back->ScrollDelay(), 30);
    EXPECT_EQ(back->ScrollStep(), 3);
    EXPECT_EQ(back->BackgroundColour(), 0x00102030u);
    EXPECT_EQ(back->Offset(), 2);
    EXPECT_EQ(back->Packet(1), QStringLiteral("TOCK"));

    // Layout mode draws the caption on the background, from x 4.
    again->SetDisplayState(kLayoutState);
    const QImage image = again->RenderImage();
    EXPECT_EQ(image.pixel(2, 20) & 0xFFFFFF, 0x302010u); // 0x00BBGGRR as RGB
    bool text = false;
    // The background has a grey value of about 35, well under the threshold, so only the caption
    // can count as text here.
    for (int x = 4; x < 40; ++x)
        text = text || columnHasText(image.copy(0, 2, 300, 36), x);
    EXPECT_TRUE(text);
}

} // namespace
