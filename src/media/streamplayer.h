#pragma once
// What plays a network video stream for a stream element, and the small pure
// pieces around it: the settings a stream reference carries, the player's
// argument list, the URL actually played, and the watchdog that restarts a
// stream that stalls or slows down.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zp {

// The player's counts since its media was created.
struct TStreamStats {
    qint64 DisplayedPictures = 0;
    qint64 DecodedVideo = 0;
    double InputBitrate = 0; // as the library reports it
};

// A stream player: one media at a time, frames in memory.
class TStreamPlayer {
public:
    virtual ~TStreamPlayer() = default;

    // Plays nothing for a blank address. Ignored while a stop is under way.
    virtual void VLC_PlayMedia(const QString &mediaURL) = 0;
    // Stops and forgets the media; returns once the library's threads ended.
    virtual void VLC_StopMedia() = 0;
    virtual bool VLC_IsPlaying() = 0;
    // Refreshed only while playing; the last record otherwise.
    virtual TStreamStats VLC_GetStats() = 0;
    // The latest frame; null while none arrived since the media was started.
    virtual QImage CurrentFrame() = 0;

    std::function<void()> OnNewFrame; // on the UI thread
};

// The libvlc player (TLibVLC) created with these arguments; null when libvlc
// cannot be created here, or when movies play on the simulated clock (the
// command line and the tests: no real time, so streams show their placeholder).
std::unique_ptr<TStreamPlayer> CreateStreamPlayer(const QStringList &params);

// Settings of a stream reference: line 2 is the URL, later "key=value" lines
// give "rotate" and "vclip" (left, top, right, bottom).
struct TStreamSettings {
    QString URL;
    int Rotation = 0;
    int CropLeft = 0, CropRight = 0, CropTop = 0, CropBottom = 0;
};
TStreamSettings ReadStreamSettings(const QString &reference);

// The player's arguments for these settings, with the rotation and crop
// filter text.
QStringList StreamPlayerArguments(const TStreamSettings &settings);

// The URL played for the one written: the word "autofindother" (any case)
// removed.
QString StreamPlayURL(const QString &orgURL);

// The shape of the picture a frame of this size shows: libvlc hands the
// picture over turned (90, 270) and cropped but stretched back to the
// stream's own size, so it is turned and cropped here.
QSize StreamPictureSize(QSize frame, const TStreamSettings &settings);

// The address starts with "scheme://"; anything else is taken as a file path.
bool StreamAddressHasScheme(const QString &url);

// The watchdog's decisions, fed with one tick every 300 ms.
class TStreamWatchdog {
public:
    static constexpr int kIntervalMs = 300;

    enum TStatus { wsStarting, wsCheckEncoder };

    // A play request was sent.
    void PlayRequested();
    // The player stopped: flags and counters cleared.
    void Reset();
    // One tick. playing: the player reports playing now; stats: read when a
    // measurement is due; restart: stops the media and requests it again.
    void Tick(bool playing, const std::function<TStreamStats()> &stats, const std::function<void()> &restart);

    TStatus Status() const { return fStatus; }
    bool TryingToPlay() const { return fTryingToPlay; }
    bool WasPlaying() const { return fWasPlaying; }
    int LowRateCount() const { return fLowRateCount; }

private:
    bool fTryingToPlay = false;
    bool fWasPlaying = false;
    int fStartPlayingCount = 0;
    int fWaitingForPlayCount = 0;
    int fTimerCounts = 0;
    int fLowRateCount = 0;
    qint64 fLastDecVidCnt = 0, fLastDisPicCnt = 0;
    TStatus fStatus = wsStarting;
};

// The status text shown in the video area's lower right corner.
QString StreamStatusText(TStreamWatchdog::TStatus status, const QString &url);

} // namespace zp
