#pragma once
// libvlc video into memory: libvlc's threads write RV32 frames into a buffer
// here; the UI thread takes a copy of the latest one. New frames are announced
// by a queued call on the UI thread, never from libvlc's own thread, so the
// receiver may call libvlc again.
#include <QImage>
#include <QObject>
#include <QSize>

#include <vlc/vlc.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zp {

class TVlcFrameSink {
public:
    TVlcFrameSink();
    ~TVlcFrameSink();
    TVlcFrameSink(const TVlcFrameSink &) = delete;
    TVlcFrameSink &operator=(const TVlcFrameSink &) = delete;

    // Frames of the given size (the movie's, known beforehand).
    void AttachFixed(libvlc_media_player_t *player, QSize size);
    // Frames at the size the video arrives in (a stream's, known only once it
    // plays; rotation and crop filters change it).
    void AttachNative(libvlc_media_player_t *player);

    // The latest frame; null until one arrived since the last Clear.
    QImage CurrentFrame();
    // Forgets the frame shown; call only when libvlc no longer writes here.
    void Clear();

    // Runs a call on the UI thread, unless this sink is gone by then.
    void Post(std::function<void()> call);

    std::function<void()> OnNewFrame; // on the UI thread

private:
    static void *lock(void *opaque, void **planes);
    static void unlock(void *opaque, void *, void *const *);
    static void display(void *opaque, void *);
    static unsigned format(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                           unsigned *lines);
    static void cleanup(void *opaque);

    std::unique_ptr<QObject> fReceiver;
    std::mutex fMutex;
    QSize fSize;                 // guarded by fMutex
    std::vector<quint32> fPixels; // guarded by fMutex
    QImage fShown;
    std::atomic<bool> fHasFrame{false};
    std::atomic<bool> fNotifyPending{false};
};

} // namespace zp
