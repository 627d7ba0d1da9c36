/*
 * Scrolls text through a window by drawing packets into a ring image and copying a moving part of
 * it to the screen. Messages fill numbered slots, DrawNextPacket() draws a slot at the fill
 * position, AnimateFrame() moves the show position after it, and WindowImage() cuts out what is
 * visible. The distance between the two positions steers both sides: drawing stops when enough
 * text lies ahead, and scrolling pauses when too little does. In continuous mode a slot is emptied
 * once drawn and the step follows the backlog; otherwise the slots repeat.
 */
#include "surface/stocktickerdisplay.h"

#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "render/textpaint.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "surface/masterpanel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace zp {

namespace {

const QString kScrollInfo = QStringLiteral("ScrollInfo");
const QString kEightBlanks = QStringLiteral("        ");
const QString kFourBlanks = QStringLiteral("    ");

// Frames a stalled clock may owe; the rest are dropped rather than run in
// one burst.
constexpr int kMaxCatchUpFrames = 50;
// Packets drawn in one go at a reset, at most.
constexpr int kMaxResetDraws = 1000;

// Letters and ";" to "@" sit at one height, everything else at another.
bool raisedCharacter(QChar c) { return c.unicode() >= 59 && c.unicode() <= 90; }

} // namespace

TStockTickerDisplay::TStockTickerDisplay() : TBaseDisplay(QStringLiteral("Stock Ticker Display"))
{
    SetTransparent(false);
    SetText(DefaultCaption);
    fFrameTimer = std::make_unique<QTimer>();
    fFrameTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(fFrameTimer.get(), &QTimer::timeout, [this]() { RunDueFrames(clock().tickCount()); });
    Reset();
}

TStockTickerDisplay::~TStockTickerDisplay()
{
    if (fFrameTimer)
        fFrameTimer->stop();
    if (Panel())
        Panel()->RemoveFromTimerList(this);
}

void TStockTickerDisplay::SetScrollStep(int pixels)
{
    fOldStep = pixels;
    fScrollStep = pixels;
}

// ---- Packets and the ring ------------------------------------------------------

QString TStockTickerDisplay::captionPacket() const
{
    QString caption = normaliseLineBreaks(Text());
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption.isEmpty() ? kEightBlanks : caption;
}

int TStockTickerDisplay::TextWidth(const QString &text) const
{
    const QFontMetrics fm(toQFont(GetFont()));
    int w = 0;
    // Adds up single-character advances, as drawTextAt() does; measuring the whole string could
    // differ through kerning and leave gaps or overlaps.
    for (const QChar c : text)
        w += fm.horizontalAdvance(c);
    return w;
}

// Rebuilds everything from the caption. The ring holds finished pixels, so text already in it
// keeps its old height, font and background until this runs.
void TStockTickerDisplay::Reset()
{
    const int h = std::max(GetHeight(), 1);
    const QFont font = toQFont(GetFont());
    fScrollBmp = QImage(RingWidth, h, QImage::Format_RGB32);
    fScrollBmp.fill(toQColor(fBackgroundColour));
    fYTextOut = (GetHeight() - QFontMetrics(font).height()) / 2;
    // The fill position starts one window width ahead of the show position, so the window opens
    // blank and the text enters from the right.
    fToFill = GetWidth();
    fToShow = 0;
    fShownAt = 0;
    fMaxFilled = RingWidth;
    for (int i = 0; i < DataPackets; ++i)
        fDataArray[std::size_t(i)].clear();
    fMaxPackets = 19;
    fContinuous = false;
    fCurrentPacket = 0;
    fPacketsAval = 0;

    const QString caption = Text();
    if (caption.isEmpty()) {
        fDataArray[0] = kEightBlanks;
    } else {
        const QStringList lines = caption.split(QLatin1Char('\r'));
        for (int k = 0; k < std::min<int>(int(lines.size()), 21); ++k) {
            QString line = lines[k];
            // Splitting at the carriage return leaves a line feed in front of the next line:
            // "A\r\nB" gives "A" and "\nB", which becomes "B".
            while (line.startsWith(QLatin1Char('\n')))
                line.remove(0, 1);
            fDataArray[std::size_t(k)] = line;
        }
    }
    for (int i = 0; i < kMaxResetDraws && DrawNextPacket(); ++i) {
    }
    Invalidate();
}

bool TStockTickerDisplay::DrawNextPacket()
{
    if (fReceivingData)
        return false;
    const int width = GetWidth();
    // Ring still to be shown, measured round the end: with the fill position at 100 and the show
    // position at 3950 it is -3850 + 4000 = 150 pixels.
    int ahead = fToFill - fToShow;
    if (ahead < 0)
        ahead += RingWidth;
    if (ahead > 2 * width)
        return false;

    // fMaxPackets is the highest slot in use, not a count: 19 gives 20 slots. The clamp keeps the
    // index inside the array.
    const int packets = std::clamp(fMaxPackets, 0, PacketCount - 1) + 1;
    if (fCurrentPacket >= packets || fCurrentPacket < 0)
        fCurrentPacket = 0;
    int index = -1;
    for (int k = 0; k < packets; ++k) {
        const int i = (fCurrentPacket + k) % packets;
        if (!fDataArray[std::size_t(i)].isEmpty()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        // Nothing to show: blanks keep the text moving.
        if (ahead - width >= 100)
            return false;
        // Counted like a received packet, since continuous mode takes one off the count when the
        // slot is drawn.
        fDataArray[std::size_t(fCurrentPacket)] = kFourBlanks;
        ++fPacketsAval;
        index = fCurrentPacket;
    }

    const QString &text = fDataArray[std::size_t(index)];
    const int w = TextWidth(text);
    // Room from the fill position round to the show position. Equal positions mean an empty ring,
    // so 0 becomes 4000.
    int free = fToShow - fToFill;
    if (free <= 0)
        free += RingWidth;
    if (w <= 0 || w + 10 > RingWidth - width) {
        // A packet that can never be drawn is passed over instead of
        // stopping the ticker for good.
        if (fContinuous) {
            fDataArray[std::size_t(index)].clear();
            fPacketsAval = std::max(fPacketsAval - 1, 0);
        }
        fCurrentPacket = index + 1 >= packets ? 0 : index + 1;
        return false;
    }
    // The 10 spare pixels keep the fill position from catching up with the show position, which
    // would make a full ring look empty.
    if (w + 10 > free)
        return false;

    drawTextAt(fToFill, text);
    // A packet crossing the end of the ring is drawn twice. At fill position 3900 with width 300,
    // the second copy starts at -100, so its last 200 pixels land at 0 to 199, and the fill
    // position becomes 200.
    if (fToFill + w > RingWidth) {
        drawTextAt(fToFill - RingWidth, text);
        fMaxFilled = RingWidth;
    }
    fToFill += w;
    if (fToFill >= RingWidth)
        fToFill -= RingWidth;
    if (fContinuous) {
        fDataArray[std::size_t(index)].clear();
        fPacketsAval = std::max(fPacketsAval - 1, 0);
    }
    fCurrentPacket = index + 1 >= packets ? 0 : index + 1;
    return true;
}

void TStockTickerDisplay::drawTextAt(int x, const QString &text)
{
    const QFont font = toQFont(GetFont());
    const QFontMetrics fm(font);
    QPainter p(&fScrollBmp);
    p.fillRect(QRect(x, 0, TextWidth(text), fScrollBmp.height()), toQColor(fBackgroundColour));
    p.setFont(font);
    p.setPen(toQColor(GetFont().colour));
    int cx = x;
    for (const QChar c : text) {
        // The offset is applied both ways, so an offset of 2 puts the two groups 4 pixels apart.
        // Digits and lower-case letters are in the lowered group.
        const int y = raisedCharacter(c) ? fYTextOut - fOffset : fYTextOut + fOffset;
        p.drawText(QPoint(cx, y + fm.ascent()), QString(c));
        cx += fm.horizontalAdvance(c);
    }
}

// ---- Frames ------------------------------------------------------------------------

void TStockTickerDisplay::AnimateFrame()
{
    fShownAt = fToShow;
    const int next = fToShow + fScrollStep;
    // Measured from the next position, so the move is made while a full window remains. With width
    // 200, fill position 1000 and step 2, 798 moves to 800 and then waits there.
    int ahead = fToFill - next;
    while (ahead < 0)
        ahead += RingWidth;
    // Pause rather than show ring that holds no text yet.
    if (ahead >= GetWidth())
        fToShow = next;
    // Wraps by subtraction to keep the overshoot: 3999 plus a step of 2 becomes 1.
    if (fToShow > fMaxFilled - 1)
        fToShow = fMaxFilled > 0 ? fToShow - fMaxFilled : 0;
    Invalidate();
}

// The UI timer and OnTimer() both call this; the shared next-frame tick keeps one from repeating
// frames the other has run.
int TStockTickerDisplay::RunDueFrames(std::uint32_t tick)
{
    if (fDisplayState & dsLayout)
        return 0;
    const std::uint32_t delay = std::uint32_t(std::max(fScrollDelay, 1));
    if (!fFramesStarted) {
        fFramesStarted = true;
        fNextFrameTick = tick;
    }
    int frames = 0;
    // The signed difference stays right when the 32-bit tick wraps to 0. With a delay of 20, a
    // next tick of 1000 and a tick of 1045, three frames run and the next is due at 1060.
    while (std::int32_t(tick - fNextFrameTick) >= 0 && frames < kMaxCatchUpFrames) {
        AnimateFrame();
        fNextFrameTick += delay;
        ++frames;
    }
    if (std::int32_t(tick - fNextFrameTick) >= 0)
        fNextFrameTick = tick + delay;
    return frames;
}

void TStockTickerDisplay::startFrames()
{
    // Makes the next RunDueFrames() start from its own tick, so time spent in layout owes no
    // frames.
    fFramesStarted = false;
    if (QCoreApplication::instance())
        fFrameTimer->start(std::max(fScrollDelay, 1));
}

void TStockTickerDisplay::stopFrames()
{
    fFrameTimer->stop();
    fFramesStarted = false;
}

QImage TStockTickerDisplay::WindowImage() const
{
    const int w = std::max(GetWidth(), 0), h = std::max(GetHeight(), 0);
    QImage window(w, h, QImage::Format_RGB32);
    window.fill(toQColor(fBackgroundColour));
    if (fScrollBmp.isNull() || w == 0 || h == 0)
        return window;
    // At least 1, because a zero length would copy empty parts and the loop below would not end.
    const int filled = std::clamp(fMaxFilled, 1, RingWidth);
    QPainter p(&window);
    int x = 0, from = fShownAt;
    while (x < w) {
        if (from >= filled)
            from = 0;
        const int part = std::min(w - x, filled - from);
        p.drawImage(QPoint(x, 0), fScrollBmp, QRect(from, 0, part, std::min(h, fScrollBmp.height())));
        x += part;
        from += part;
    }
    return window;
}

// ---- Painting ------------------------------------------------------------------------

void TStockTickerDisplay::Paint(QPainter &p)
{
    if (!fVisible)
        return;
    const QRect bounds = BoundsRect();
    if (fDisplayState & dsLayout) {
        p.save();
        p.setClipRect(bounds, Qt::IntersectClip);
        p.fillRect(bounds, toQColor(fBackgroundColour));
        const QFont font = toQFont(GetFont());
        const QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(toQColor(GetFont().colour));
        const int y0 = (GetHeight() - fm.height()) / 2;
        int cx = GetLeft() + 4;
        for (const QChar c : captionPacket()) {
            const int y = raisedCharacter(c) ? y0 - fOffset : y0 + fOffset;
            p.drawText(QPoint(cx, GetTop() + y + fm.ascent()), QString(c));
            cx += fm.horizontalAdvance(c);
        }
        p.restore();
        DrawLayoutOutline(p);
        return;
    }
    if (fObjectMasked)
        return;
    p.drawImage(bounds.topLeft(), WindowImage());
}

// ---- Live data and timer ---------------------------------------------------------------

void TStockTickerDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmStockTicker) {
        fReceivingData = true;
        fSerialReceived = true;
        std::uint32_t w = Message.WParam();
        // Values above 127 select continuous mode and the low seven bits give the slot: 131 is
        // continuous, slot 3.
        if (w > 127) {
            if (!fContinuous) {
                fPacketsAval = 0;
                fCurrentPacket = 0;
                fMaxPackets = 19;
                for (auto &packet : fDataArray)
                    packet.clear();
                fContinuous = true;
            }
            w &= 0x7F;
        } else if (fContinuous) {
            fContinuous = false;
            fPacketsAval = 0;
            fCurrentPacket = 0;
            fDataArray[0] = captionPacket();
        }
        // Numbers above 19 carry no text; the first data byte sets the highest slot to scan, at
        // most 21.
        if (w > 19) {
            if (!Message.Data.isEmpty())
                fMaxPackets = std::min<int>(std::uint8_t(Message.Data[0]), PacketCount - 1);
        } else {
            QByteArray raw = Message.Data;
            const int end = raw.indexOf('\0');
            if (end >= 0)
                raw.truncate(end);
            raw.removeIf([](char c) { return std::uint8_t(c) >= 0x80 && std::uint8_t(c) <= 0x85; });
            const QString text = decodeAnsi(raw);
            QString &packet = fDataArray[std::size_t(w)];
            if (packet.isEmpty() && !text.isEmpty())
                ++fPacketsAval;
            packet = text;
        }
        fReceivingData = false;
    }
    TBaseDisplay::HandleMessage(Message);
}

// Steps up at more than 5, 9, 13 and 15 waiting packets and down at lower limits, so the speed
// does not flicker around one limit. The tests feed each other: 10 waiting with step and design
// both 2 gives 3, then 4. With 2 waiting, step 6 drops to 5 and then 4 in one call.
int TStockTickerDisplay::AdjustedStep(int waiting, int step, int designed)
{
    if (waiting > 5 && step == designed)
        ++step;
    if (waiting > 9 && step == designed + 1)
        ++step;
    if (waiting > 13 && step == designed + 2)
        ++step;
    if (waiting > 15 && step == designed + 3)
        ++step;
    if (waiting < 3 && step > designed)
        --step;
    if (waiting < 7 && step == designed + 2)
        --step;
    if (waiting < 11 && step == designed + 3)
        --step;
    if (waiting < 13 && step == designed + 4)
        --step;
    return step;
}

std::uint32_t TStockTickerDisplay::OnTimer()
{
    if (fSerialReceived) {
        fNoSerialCount = 0;
        fSerialReceived = false;
    }
    // The count stops at 602, past the fallback value, so the fallback runs once per silence.
    if (fNoSerialCount < FallbackTicks + 2)
        ++fNoSerialCount;
    if (fNoSerialCount == FallbackTicks) {
        // A minute without data: back to the caption.
        fMaxPackets = 0;
        fContinuous = false;
        // With fMaxPackets at 0 this is the one slot scanned, so older packets stay unseen and the
        // caption repeats.
        fDataArray[0] = captionPacket();
    }
    DrawNextPacket();
    if (fContinuous)
        fScrollStep = AdjustedStep(fPacketsAval, fScrollStep, fOldStep);
    RunDueFrames(clock().tickCount());
    return fHideLayersWord;
}

// ---- State, scale and layout -------------------------------------------------------------

void TStockTickerDisplay::SetDisplayState(TDisplayState Value)
{
    const bool wasLayout = fDisplayState & dsLayout;
    TBaseDisplay::SetDisplayState(Value);
    const bool layout = fDisplayState & dsLayout;
    if (wasLayout && !layout) {
        Reset();
        startFrames();
    } else if (!wasLayout && layout) {
        stopFrames();
    }
}

void TStockTickerDisplay::SetMagnifier(int Value)
{
    if (Value == fMagnifier)
        return;
    TBaseDisplay::SetMagnifier(Value);
    Reset();
}

void TStockTickerDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    TDispDataItem item;
    item.LoadFromConfigIni(ConfigIni, QString());
    SetText(item.GetText());
    const QStringList f = ConfigIni.ReadString(kScrollInfo, QString()).split(QLatin1Char(','), Qt::KeepEmptyParts);
    int v = 0;
    if (f.size() > 0 && TryStrToInt(f[0].trimmed(), v))
        fScrollDelay = v;
    if (f.size() > 1 && TryStrToInt(f[1].trimmed(), v))
        SetScrollStep(v);
    if (f.size() > 2 && TryStrToInt(f[2].trimmed(), v))
        fBackgroundColour = TColor(v);
    if (f.size() > 3 && TryStrToInt(f[3].trimmed(), v))
        fOffset = v;
    Reset();
    if (TMasterPanel *panel = Panel())
        panel->AddToTimerList(this);
}

void TStockTickerDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    TDispDataItem item;
    GetDispDataItem(&item);
    item.SaveToConfigIni(ConfigIni, QString()); // the caption in place of "Base"
    if (Text().isEmpty())
        ConfigIni.WriteString(QStringLiteral("Text0"), QStringLiteral("\"\""));
    // Saves the designed step, so a speed raised by the backlog does not reach the file.
    ConfigIni.WriteString(kScrollInfo, QStringLiteral("%1,%2,%3,%4")
                                           .arg(fScrollDelay)
                                           .arg(fOldStep)
                                           .arg(HexWord(fBackgroundColour))
                                           .arg(fOffset));
}

} // namespace zp
