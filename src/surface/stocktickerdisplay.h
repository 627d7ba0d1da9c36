#pragma once
// The stock-ticker display: text packets, fed by stock-data messages, drawn
// one after another into a ring image 4000 pixels wide and scrolled through
// the element's window frame by frame.
//
// Frames run on the user-interface thread. A frame is due every scroll delay
// by the program clock's millisecond tick; RunDueFrames() runs the frames
// that are due, called by a UI-thread timer in the editor and by the panel's
// timer pass, so a run on a hand-driven clock gives the same frames.
#include "surface/basedisplay.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QTimer;

namespace zp {

class TStockTickerDisplay : public TBaseDisplay {
public:
    static constexpr int RingWidth = 4000;
    static constexpr int PacketCount = 22; // packets 0 to 21
    static constexpr int DataPackets = 20; // packets a message can fill: 0 to 19
    static constexpr int FallbackTicks = 600;
    static inline const QString DefaultCaption = QStringLiteral("SAMPLE DATA  34.56 ");

    TStockTickerDisplay();
    ~TStockTickerDisplay() override;

    QString ClassName() const override { return QStringLiteral("TStockTickerDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void SetDisplayState(TDisplayState Value) override;
    void SetMagnifier(int Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;
    std::uint32_t OnTimer() override;
    TLiveDataType LiveDataNeeds() const override { return ldtStock; }
    void Paint(QPainter &p) override;

    // ---- Settings ----
    int ScrollDelay() const { return fScrollDelay; }
    void SetScrollDelay(int ms) { fScrollDelay = ms; }
    // The designed step; the step in use follows the backlog in continuous mode.
    int ScrollStep() const { return fOldStep; }
    void SetScrollStep(int pixels);
    int CurrentStep() const { return fScrollStep; }
    TColor BackgroundColour() const { return fBackgroundColour; }
    void SetBackgroundColour(TColor colour) { fBackgroundColour = colour; }
    // Vertical offset between letters and ";" to "@" (raised) and the rest.
    int Offset() const { return fOffset; }
    void SetOffset(int pixels) { fOffset = pixels; }

    // ---- The ring and the packets ----
    const QImage &Ring() const { return fScrollBmp; }
    int ToShow() const { return fToShow; }
    int ToFill() const { return fToFill; }
    int MaxFilled() const { return fMaxFilled; }
    int YTextOut() const { return fYTextOut; }
    // Where the window starts in the frame shown last.
    int ShownAt() const { return fShownAt; }
    QString Packet(int i) const { return i >= 0 && i < PacketCount ? fDataArray[std::size_t(i)] : QString(); }
    int MaxPackets() const { return fMaxPackets; }
    int CurrentPacket() const { return fCurrentPacket; }
    int PacketsAval() const { return fPacketsAval; }
    bool Continuous() const { return fContinuous; }
    int NoSerialCount() const { return fNoSerialCount; }

    // Empties the ring and the packets, splits the caption into packets
    // (one per line) and draws as many as are wanted ahead of the window.
    void Reset();
    // Draws the next waiting packet at the fill position; false when none
    // was drawn (enough text ahead, no room, nothing to draw).
    bool DrawNextPacket();
    // Width in pixels of a text drawn by the ticker's character rule.
    int TextWidth(const QString &text) const;

    // One frame: the window at the current position is what shows; then the
    // position moves on by the step when an element width of drawn text
    // remains ahead, wrapping at the end of the ring.
    void AnimateFrame();
    // Runs every frame due by the tick (one per scroll delay, the first at
    // once after view mode starts); returns how many ran.
    int RunDueFrames(std::uint32_t tick);
    // The element's width of the ring from ShownAt(), continued from the
    // ring's start past the filled part.
    QImage WindowImage() const;

    // The step for the backlog: raised while packets wait, lowered as they
    // go, each test applied in turn.
    static int AdjustedStep(int waiting, int step, int designed);

private:
    QString captionPacket() const;
    void drawTextAt(int x, const QString &text);
    void startFrames();
    void stopFrames();

    int fScrollDelay = 20;
    int fScrollStep = 2;
    int fOldStep = 2;
    TColor fBackgroundColour = 0;
    int fOffset = 0;
    QImage fScrollBmp;
    int fToShow = 0;
    int fShownAt = 0;
    int fToFill = 0;
    int fMaxFilled = 0;
    int fYTextOut = 0;
    std::array<QString, PacketCount> fDataArray;
    int fMaxPackets = 19;
    int fCurrentPacket = 0;
    int fPacketsAval = 0;
    bool fContinuous = false;
    bool fSerialReceived = false;
    int fNoSerialCount = 110;
    bool fReceivingData = false;

    bool fFramesStarted = false;
    std::uint32_t fNextFrameTick = 0;
    std::unique_ptr<QTimer> fFrameTimer;
};

} // namespace zp
