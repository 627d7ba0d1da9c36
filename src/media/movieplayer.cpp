#include "media/movieplayer.h"

#include "media/moviedecoder.h"
#include "platform/clock.h"

namespace zp {

namespace {

TMoviePlayback gPlayback = TMoviePlayback::mpSimulatedClock;

// Completions delivered in one poll at most: a clock moved by days over a
// one-frame endless movie must not keep the UI thread for long.
constexpr int kMaxCompletionsPerPoll = 100000;

class TSimulatedClockPlayer : public TMoviePlayer {
public:
    void Open(const QString &fileName) override
    {
        fDecoder = std::make_unique<TMovieDecoder>(fileName);
        // A movie without a known length shows its first frame for one tick.
        fDuration = std::max<qint64>(fDecoder->DurationMs(), 1);
        fStart = clock().tickCount();
        fEnded = false;
    }
    QSize VideoSize() const override { return fDecoder ? fDecoder->VideoSize() : QSize(); }
    void Run() override {}
    void Rewind() override
    {
        // Inside the completion the next play starts where the last one
        // ended, so the frames do not depend on when anybody looked.
        fStart = fInCompletion ? fEndTick : clock().tickCount();
        fEnded = false;
    }
    QImage CurrentFrame() override
    {
        if (!fDecoder)
            return QImage();
        Poll();
        const qint64 at = fEnded ? fDuration : std::min<qint64>(elapsed(), fDuration);
        return fDecoder->FrameAt(at);
    }
    void Poll() override
    {
        if (!fDecoder)
            return;
        for (int n = 0; n < kMaxCompletionsPerPoll && !fEnded && elapsed() >= fDuration; ++n) {
            fEnded = true;
            fEndTick = fStart + std::uint32_t(fDuration);
            fInCompletion = true;
            if (OnComplete)
                OnComplete();
            fInCompletion = false;
        }
    }

private:
    qint64 elapsed() const { return std::uint32_t(clock().tickCount() - fStart); }

    std::unique_ptr<TMovieDecoder> fDecoder;
    qint64 fDuration = 1;
    std::uint32_t fStart = 0;
    std::uint32_t fEndTick = 0;
    bool fEnded = false;
    bool fInCompletion = false;
};

} // namespace

void SetMoviePlayback(TMoviePlayback playback) { gPlayback = playback; }

TMoviePlayback MoviePlayback() { return gPlayback; }

std::unique_ptr<TMoviePlayer> CreateSimulatedClockPlayer() { return std::make_unique<TSimulatedClockPlayer>(); }

std::unique_ptr<TMoviePlayer> CreateMoviePlayer()
{
    if (gPlayback == TMoviePlayback::mpRealTime)
        if (std::unique_ptr<TMoviePlayer> player = CreateRealTimePlayer())
            return player;
    return CreateSimulatedClockPlayer();
}

} // namespace zp
