// The real-time movie player: libvlc decodes on its own threads into a frame
// buffer in memory; frames and the end of the movie reach the element through
// queued calls on the UI thread. libvlc is never called from its callbacks.
#include "media/moviedecoder.h"
#include "media/movieplayer.h"
#include "media/vlcframes.h"
#include "platform/errors.h"

#include <QFile>

namespace zp {

namespace {

libvlc_instance_t *vlcInstance()
{
    // One per process, kept to the end: starting libvlc loads its plug-ins.
    static libvlc_instance_t *instance = [] {
        const char *const args[] = {"--no-xlib", "--aout=dummy", "--quiet", "--no-video-title-show",
                                    "--no-snapshot-preview", "--no-osd"};
        return libvlc_new(int(std::size(args)), args);
    }();
    return instance;
}

class TVlcMoviePlayer : public TMoviePlayer {
public:
    ~TVlcMoviePlayer() override { close(); }

    void Open(const QString &fileName) override
    {
        close();
        // FFmpeg gives the size the frames are asked in and the first frame
        // shown until libvlc delivers its own; a file it cannot read is
        // refused here, at once, rather than later on libvlc's thread.
        TMovieDecoder decoder(fileName);
        fSize = decoder.VideoSize();
        fFirstFrame = decoder.FrameAt(0);

        libvlc_media_t *media = libvlc_media_new_path(vlcInstance(), QFile::encodeName(fileName).constData());
        if (!media)
            throw EUserError(QStringLiteral("libvlc cannot open \"%1\"").arg(fileName));
        fPlayer = libvlc_media_player_new_from_media(media);
        libvlc_media_release(media);
        if (!fPlayer)
            throw EUserError(QStringLiteral("libvlc cannot play \"%1\"").arg(fileName));
        fSink = std::make_unique<TVlcFrameSink>();
        fSink->OnNewFrame = [this] {
            if (OnNewFrame)
                OnNewFrame();
        };
        fSink->AttachFixed(fPlayer, fSize);
        libvlc_event_manager_t *events = libvlc_media_player_event_manager(fPlayer);
        libvlc_event_attach(events, libvlc_MediaPlayerEndReached, &TVlcMoviePlayer::event, this);
        libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, &TVlcMoviePlayer::event, this);
    }

    QSize VideoSize() const override { return fSize; }

    void Run() override
    {
        if (!fPlayer)
            return;
        if (fEnded)
            Rewind();
        else
            libvlc_media_player_play(fPlayer);
    }

    void Rewind() override
    {
        if (!fPlayer)
            return;
        if (fEnded || libvlc_media_player_get_state(fPlayer) == libvlc_Stopped) {
            // An ended player does not seek: stop it and play again.
            fEnded = false;
            libvlc_media_player_stop(fPlayer);
            libvlc_media_player_play(fPlayer);
        } else {
            libvlc_media_player_set_time(fPlayer, 0);
        }
    }

    QImage CurrentFrame() override
    {
        const QImage frame = fSink ? fSink->CurrentFrame() : QImage();
        return frame.isNull() ? fFirstFrame : frame;
    }

private:
    void close()
    {
        if (fPlayer) {
            libvlc_event_manager_t *events = libvlc_media_player_event_manager(fPlayer);
            libvlc_event_detach(events, libvlc_MediaPlayerEndReached, &TVlcMoviePlayer::event, this);
            libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError, &TVlcMoviePlayer::event, this);
            libvlc_media_player_stop(fPlayer); // waits for its threads
            libvlc_media_player_release(fPlayer);
            fPlayer = nullptr;
        }
        fSink.reset(); // drops the queued calls not yet delivered
        fEnded = false;
    }

    static void event(const libvlc_event_t *e, void *opaque)
    {
        auto *self = static_cast<TVlcMoviePlayer *>(opaque);
        const bool failed = e->type == libvlc_MediaPlayerEncounteredError;
        self->fSink->Post([self, failed] {
            self->fEnded = true;
            if (failed) {
                if (self->OnFailed)
                    self->OnFailed();
            } else if (self->OnComplete) {
                self->OnComplete();
            }
        });
    }

    libvlc_media_player_t *fPlayer = nullptr;
    std::unique_ptr<TVlcFrameSink> fSink;
    QSize fSize;
    QImage fFirstFrame;
    bool fEnded = false;
};

} // namespace

std::unique_ptr<TMoviePlayer> CreateRealTimePlayer()
{
    if (!vlcInstance())
        return nullptr;
    return std::make_unique<TVlcMoviePlayer>();
}

} // namespace zp
