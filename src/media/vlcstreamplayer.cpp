// The stream player, TLibVLC: one libvlc instance with the element's own
// arguments (its video filters), decoding on libvlc's threads into memory
// frames; the element paints them. Only the UI thread calls libvlc.
#include "media/moviebackend.h"
#include "media/movieplayer.h"
#include "media/streamplayer.h"
#include "media/vlcframes.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace zp {

namespace {

class TLibVLC : public TStreamPlayer {
public:
    TLibVLC(libvlc_instance_t *lib, const QString &instName) : FName(instName), FLib(lib)
    {
        FVersion = QString::fromUtf8(libvlc_get_version()).left(5);
        fSink.OnNewFrame = [this] {
            if (OnNewFrame)
                OnNewFrame();
        };
    }
    ~TLibVLC() override
    {
        VLC_StopMedia();
        libvlc_release(FLib);
    }

    void VLC_PlayMedia(const QString &mediaURL) override
    {
        // Called again while a stop is under way (from something the stop
        // let run): the watchdog asks again once it is over.
        if (fStopping)
            return;
        FMediaURL = mediaURL;
        if (!FMedia) {
            const QString url = mediaURL.trimmed();
            // libvlc's input thread crashes when a player made of an empty or
            // scheme-less location is stopped: a blank address plays nothing,
            // and anything that is no "scheme://" address is taken as a file.
            if (url.isEmpty())
                return;
            if (StreamAddressHasScheme(url))
                FMedia = libvlc_media_new_location(FLib, url.toUtf8().constData());
            else
                FMedia = libvlc_media_new_path(FLib, QFile::encodeName(url).constData());
        }
        if (!FMedia)
            return; // nothing plays; the watchdog asks again
        if (!FPlayer) {
            FPlayer = libvlc_media_player_new_from_media(FMedia);
            if (!FPlayer)
                return;
            fSink.AttachNative(FPlayer);
        }
        libvlc_media_player_play(FPlayer);
    }

    void VLC_StopMedia() override
    {
        if (fStopping)
            return;
        fStopping = true;
        if (FPlayer) {
            // Synchronous in libvlc 3: it returns once the input thread has
            // ended, also when that thread is still opening the address.
            libvlc_media_player_stop(FPlayer);
            libvlc_media_player_release(FPlayer);
            FPlayer = nullptr;
        }
        if (FMedia) {
            libvlc_media_release(FMedia);
            FMedia = nullptr;
        }
        FStats = TStreamStats();
        fSink.Clear();
        fStopping = false;
    }

    bool VLC_IsPlaying() override { return FPlayer && libvlc_media_player_is_playing(FPlayer) == 1; }

    TStreamStats VLC_GetStats() override
    {
        if (FPlayer && FMedia && VLC_IsPlaying()) {
            libvlc_media_stats_t s{};
            if (libvlc_media_get_stats(FMedia, &s)) {
                FStats.DisplayedPictures = s.i_displayed_pictures;
                FStats.DecodedVideo = s.i_decoded_video;
                FStats.InputBitrate = s.f_input_bitrate;
            }
        }
        return FStats;
    }

    QImage CurrentFrame() override
    {
        QImage frame = fSink.CurrentFrame();
        if (frame.isNull() || !FPlayer)
            return QImage();
        // Frames arrive in the decoder's buffer size (1080 lines come as
        // 1088, 48 as 64); only the visible part is shown. The first frames
        // can come before libvlc knows that part: none is shown until it does.
        unsigned w = 0, h = 0;
        if (libvlc_video_get_size(FPlayer, 0, &w, &h) != 0 || w == 0 || h == 0)
            return QImage();
        if (int(w) <= frame.width() && int(h) <= frame.height() && (int(w) != frame.width() || int(h) != frame.height()))
            frame = frame.copy(0, 0, int(w), int(h));
        return frame;
    }

private:
    QString FName;
    QString FVersion;
    libvlc_instance_t *FLib;
    libvlc_media_player_t *FPlayer = nullptr;
    libvlc_media_t *FMedia = nullptr;
    QString FMediaURL;
    TStreamStats FStats;
    TVlcFrameSink fSink;
    bool fStopping = false;
};

} // namespace

std::unique_ptr<TStreamPlayer> CreateStreamPlayer(const QStringList &params)
{
    if (MoviePlayback() != TMoviePlayback::mpRealTime)
        return nullptr;
    // Headless: video only into memory, sound nowhere.
    QByteArrayList texts{"--no-xlib", "--aout=dummy"};
    for (const QString &p : params)
        texts << p.toLocal8Bit();
    std::vector<const char *> argv;
    for (const QByteArray &t : texts)
        argv.push_back(t.constData());
    // libvlc's codec plug-ins use FFmpeg. Held by the movie module, it stays
    // loaded when a stream's libvlc is released, instead of being unloaded
    // (leaving behind what it allocated as it started) and loaded again on
    // every restart.
    MovieBackend();
    libvlc_instance_t *lib = libvlc_new(int(argv.size()), argv.data());
    if (!lib)
        return nullptr;
    return std::make_unique<TLibVLC>(lib, QStringLiteral("vlc_play"));
}

} // namespace zp
