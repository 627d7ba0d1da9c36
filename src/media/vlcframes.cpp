/*
 * Gives libvlc a pixel buffer to draw into and hands finished frames to the UI thread as copies.
 * For a frame libvlc calls lock, writes, and calls unlock; display then marks it and queues a
 * notice, and CurrentFrame fetches it. fMutex is held from lock to unlock, so a copy never catches
 * a half-written frame. libvlc keeps a raw pointer to the sink, which must outlive its callbacks.
 */
#include "media/vlcframes.h"

#include <cstring>

namespace zp {

namespace {
// A video announcing more than this is refused rather than allocated.
constexpr unsigned kMaxSide = 8192;
} // namespace

// The receiver belongs to the thread that creates the sink, and Post runs its calls there.
TVlcFrameSink::TVlcFrameSink() : fReceiver(std::make_unique<QObject>()) {}

TVlcFrameSink::~TVlcFrameSink() = default;

void TVlcFrameSink::AttachFixed(libvlc_media_player_t *player, QSize size)
{
    {
        // The buffer is sized before libvlc gets the callbacks, since a fixed format has no later
        // step that would do it.
        std::lock_guard<std::mutex> guard(fMutex);
        fSize = size;
        fPixels.assign(size_t(size.width()) * size_t(size.height()), 0);
    }
    libvlc_video_set_callbacks(player, &TVlcFrameSink::lock, &TVlcFrameSink::unlock, &TVlcFrameSink::display, this);
    libvlc_video_set_format(player, "RV32", unsigned(size.width()), unsigned(size.height()),
                            unsigned(size.width() * 4));
}

void TVlcFrameSink::AttachNative(libvlc_media_player_t *player)
{
    libvlc_video_set_callbacks(player, &TVlcFrameSink::lock, &TVlcFrameSink::unlock, &TVlcFrameSink::display, this);
    libvlc_video_set_format_callbacks(player, &TVlcFrameSink::format, &TVlcFrameSink::cleanup);
}

QImage TVlcFrameSink::CurrentFrame()
{
    // The flag is cleared before copying, so a frame arriving meanwhile is fetched by the next
    // call.
    if (fHasFrame.exchange(false)) {
        std::lock_guard<std::mutex> guard(fMutex);
        // After cleanup the size is empty, and the previous frame stays on show.
        if (!fSize.isEmpty() && fPixels.size() >= size_t(fSize.width()) * size_t(fSize.height()))
            fShown = QImage(reinterpret_cast<const uchar *>(fPixels.data()), fSize.width(), fSize.height(),
                            fSize.width() * 4, QImage::Format_RGB32)
                         .copy();
    }
    return fShown;
}

void TVlcFrameSink::Clear()
{
    fHasFrame = false;
    fShown = QImage();
}

void TVlcFrameSink::Post(std::function<void()> call)
{
    // Qt drops queued calls when their receiver is destroyed.
    QMetaObject::invokeMethod(fReceiver.get(), std::move(call), Qt::QueuedConnection);
}

void *TVlcFrameSink::lock(void *opaque, void **planes)
{
    auto *self = static_cast<TVlcFrameSink *>(opaque);
    // Released in unlock, a separate callback, so a scoped guard cannot be used.
    self->fMutex.lock();
    planes[0] = self->fPixels.data();
    return nullptr;
}

void TVlcFrameSink::unlock(void *opaque, void *, void *const *)
{
    static_cast<TVlcFrameSink *>(opaque)->fMutex.unlock();
}

void TVlcFrameSink::display(void *opaque, void *)
{
    auto *self = static_cast<TVlcFrameSink *>(opaque);
    self->fHasFrame = true;
    // However many frames arrive while the UI is busy, one notice waits in the queue.
    if (!self->fNotifyPending.exchange(true))
        self->Post([self] {
            // Cleared first, so a frame displayed during OnNewFrame queues a new notice.
            self->fNotifyPending = false;
            if (self->OnNewFrame)
                self->OnNewFrame();
        });
}

unsigned TVlcFrameSink::format(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                               unsigned *lines)
{
    auto *self = static_cast<TVlcFrameSink *>(*opaque);
    // Returning 0 tells libvlc that setup failed; the limit caps the buffer at 8192 * 8192 * 4
    // bytes, or 256 MiB.
    if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide)
        return 0;
    std::memcpy(chroma, "RV32", 4);
    pitches[0] = *width * 4;
    lines[0] = *height;
    std::lock_guard<std::mutex> guard(self->fMutex);
    self->fSize = QSize(int(*width), int(*height));
    self->fPixels.assign(size_t(*width) * size_t(*height), 0);
    return 1;
}

void TVlcFrameSink::cleanup(void *opaque)
{
    auto *self = static_cast<TVlcFrameSink *>(opaque);
    std::lock_guard<std::mutex> guard(self->fMutex);
    self->fSize = QSize();
}

} // namespace zp
