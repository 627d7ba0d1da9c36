#pragma once
// What plays a movie for a movie element: frames in memory that the element
// paints inside its own rectangle, and a completion call on the UI thread
// each time the movie reaches its end.
//
// Two players: libvlc plays in real time (the designer's view state); the
// simulated-clock player decodes, through FFmpeg, the frame at the time the
// program's clock gives, so zephra-cli and the tests see the same frames on
// every run.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace zp {

class TMoviePlayer {
public:
    virtual ~TMoviePlayer() = default;

    // Opens the movie showing its first frame; throws EUserError when it
    // cannot be played. The simulated-clock player's time starts here, the
    // real-time player starts at Run.
    virtual void Open(const QString &fileName) = 0;
    virtual QSize VideoSize() const = 0;
    virtual void Run() = 0;
    // Back to the start; a movie that reached its end plays again.
    virtual void Rewind() = 0;
    // The frame to show now (the last one once the movie ended).
    virtual QImage CurrentFrame() = 0;
    // Delivers the completions that are due (the simulated clock has no
    // thread to tell it).
    virtual void Poll() {}

    std::function<void()> OnComplete; // the movie reached its end
    std::function<void()> OnFailed;   // it stopped with an error while playing
    std::function<void()> OnNewFrame; // a new frame is ready to paint
};

enum class TMoviePlayback {
    mpSimulatedClock, // FFmpeg, frame at the clock's time (default: headless, repeatable)
    mpRealTime,       // libvlc (the designer)
};

void SetMoviePlayback(TMoviePlayback playback);
TMoviePlayback MoviePlayback();

// A player of the kind set above; real time falls back to the simulated clock
// when libvlc cannot start.
std::unique_ptr<TMoviePlayer> CreateMoviePlayer();
std::unique_ptr<TMoviePlayer> CreateSimulatedClockPlayer();
// Null when libvlc cannot start here.
std::unique_ptr<TMoviePlayer> CreateRealTimePlayer();

} // namespace zp
