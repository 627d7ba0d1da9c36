// Movies decoded through FFmpeg, as a module the programs load with their
// first movie: linked into them, FFmpeg's libraries were most of the
// designer's start. Reached through media/moviebackend.h.
#include "media/moviebackend.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cstdarg>
#include <limits>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace zp {

namespace {

// More packets than any movie the display plays holds; a file claiming more
// is not read to its end.
constexpr qint64 kMaxPackets = 10'000'000;

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// 100 ns units to milliseconds, the nearest, ties to the even one.
qint64 nearestMs(qint64 units)
{
    // A tie goes to the even neighbour: 25,000 units give q 2 with 5,000 over and stay 2, while
    // 35,000 give q 3 with 5,000 over and become 4. The remainder takes the sign of units, so the
    // tests suit values from zero up, and measure() passes nothing below.
    qint64 q = units / 10000;
    const qint64 r = units % 10000;
    if (r > 5000 || (r == 5000 && (q & 1)))
        ++q;
    return q;
}

// These deleters let unique_ptr free FFmpeg's objects on every way out, exceptions included. The
// calls that take a pointer's address set just the deleter's own copy to null.
struct TFormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct TCodecCloser {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct TPacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct TSwsFree {
    void operator()(SwsContext *c) const { sws_freeContext(c); }
};
using TFramePtr = std::unique_ptr<AVFrame, TFrameFree>;

// FFmpeg's own error lines ("ac-tex damaged at 3 4") go to whoever asked
// for them, naming the movie being read on this thread; never to stderr.
TMovieNoteSink gNoteSink = nullptr;
thread_local const QString *tReading = nullptr; // the movie this thread reads
thread_local QByteArray tPartLine;              // a line FFmpeg gave in pieces

// Lower levels are more severe, so whatever lies above AV_LOG_ERROR is dropped. The rest gathers
// in tPartLine until a newline ends it and then goes to gNoteSink. tReading is thread_local, so a
// line logged on a thread that has no TReadingScope of its own is dropped too.
void logLine(void *avcl, int level, const char *format, va_list args)
{
    if (level > AV_LOG_ERROR || !tReading)
        return; // notes, and lines of no movie read here: nowhere
    char text[1024] = {};
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    tPartLine += text;
    if (!tPartLine.endsWith('\n'))
        return;
    QString line = QString::fromUtf8(tPartLine).trimmed();
    tPartLine.clear();
    if (line.isEmpty() || !gNoteSink)
        return;
    // By FFmpeg's convention an object handed to its log starts with a pointer to its AVClass,
    // hence the reading through two pointers.
    const AVClass *cls = avcl ? *static_cast<const AVClass *const *>(avcl) : nullptr;
    if (cls && cls->item_name)
        line = QString::fromUtf8(cls->item_name(avcl)) + QStringLiteral(": ") + line;
    gNoteSink(*tReading, line);
}

// While it lives, FFmpeg's lines on this thread are about fileName.
class TReadingScope {
public:
    // Keeps the name in force before, so that scopes can nest. The address alone is stored: the
    // string must outlive the scope.
    explicit TReadingScope(const QString &fileName) : fPrevious(tReading) { tReading = &fileName; }
    ~TReadingScope()
    {
        tReading = fPrevious;
        // An unfinished line goes with the scope; otherwise its text would run into the first line
        // about the next movie.
        tPartLine.clear();
    }
    TReadingScope(const TReadingScope &) = delete;
    TReadingScope &operator=(const TReadingScope &) = delete;

private:
    const QString *fPrevious;
};

void setNoteSink(TMovieNoteSink sink) { gNoteSink = sink; }

} // namespace

namespace {

// One open movie whose decoding position moves forwards. Two decoded frames are held: shown, the
// last one due, and pending, the one after it, whose time tells when shown is over. The
// constructor, FrameAt() and the destructor set up the TReadingScope; open() and the decoding
// helpers rely on that.
class TFfmpegMovie : public TMovieFrames {
public:
    QString fileName;
    std::unique_ptr<AVFormatContext, TFormatCloser> format;
    std::unique_ptr<AVCodecContext, TCodecCloser> codec;
    std::unique_ptr<SwsContext, TSwsFree> sws;
    int stream = -1;
    AVRational timeBase{1, 1};
    QSize size;
    qint64 durationMs = 0;
    qint64 origin = AV_NOPTS_VALUE; // time stamp of the first frame
    bool draining = false;
    bool ended = false;
    TFramePtr shown, pending;
    qint64 shownMs = -1, pendingMs = -1;
    QImage shownImage;

    [[noreturn]] void fail(const QString &why) const
    {
        throw EUserError(QStringLiteral("Cannot decode the movie \"%1\": %2").arg(fileName, why));
    }

    // Serves the first opening and every return to the start alike, so it must reset all that
    // describes the decoding position: a new field of that kind belongs in here too. durationMs is
    // left alone, and so is sws, which toImage() uses again.
    void open()
    {
        codec.reset();
        format.reset();
        AVFormatContext *raw = nullptr;
        int rc = avformat_open_input(&raw, QFile::encodeName(fileName).constData(), nullptr, nullptr);
        if (rc < 0)
            fail(avError(rc));
        format.reset(raw);
        rc = avformat_find_stream_info(format.get(), nullptr);
        if (rc < 0)
            fail(avError(rc));
        const AVCodec *decoder = nullptr;
        stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            fail(stream == AVERROR_DECODER_NOT_FOUND ? QStringLiteral("no decoder for its video")
                                                     : QStringLiteral("no video stream"));
        const AVStream *st = format->streams[stream];
        timeBase = st->time_base;
        codec.reset(avcodec_alloc_context3(decoder));
        if (!codec)
            fail(QStringLiteral("out of memory"));
        rc = avcodec_parameters_to_context(codec.get(), st->codecpar);
        if (rc >= 0)
            rc = avcodec_open2(codec.get(), decoder, nullptr);
        if (rc < 0)
            fail(avError(rc));
        if (st->codecpar->width <= 0 || st->codecpar->height <= 0 || st->codecpar->width > 16384 ||
            st->codecpar->height > 16384)
            fail(QStringLiteral("no usable picture size"));
        size = QSize(st->codecpar->width, st->codecpar->height);
        draining = ended = false;
        origin = AV_NOPTS_VALUE;
        shown.reset();
        pending.reset();
        shownMs = pendingMs = -1;
        shownImage = QImage();
    }

    // Program streams only estimate their length; their packets tell it.
    qint64 scanDuration()
    {
        // The length in timeBase ticks, from the earliest packet time to the latest packet end. At
        // 1/90000 and 25 frames a second a frame lasts 3,600 ticks, so ten packets stamped 0 to
        // 32,400 give 36,000, the last frame's own time included.
        const AVStream *st = format->streams[stream];
        const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        const qint64 frameTicks = rate.num > 0 ? av_rescale_q(1, av_inv_q(rate), timeBase) : 0;
        std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
        qint64 first = AV_NOPTS_VALUE, last = AV_NOPTS_VALUE;
        for (qint64 n = 0; n < kMaxPackets && av_read_frame(format.get(), packet.get()) >= 0; ++n) {
            if (packet->stream_index == stream) {
                // Decoding times run evenly where presentation times are sparse.
                const qint64 t = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
                if (t != AV_NOPTS_VALUE) {
                    const qint64 end = t + (packet->duration > 0 ? packet->duration : frameTicks);
                    first = first == AV_NOPTS_VALUE ? t : std::min(first, t);
                    last = last == AV_NOPTS_VALUE ? end : std::max(last, end);
                }
            }
            av_packet_unref(packet.get());
        }
        return first == AV_NOPTS_VALUE ? 0 : last - first;
    }

    // A stored length counts only where FFmpeg took it from a stream; otherwise the packets are
    // scanned, which leaves the file at its end. 36,000 ticks of 1/90000 become 4,000,000 units of
    // 100 ns and then 400 ms. No usable length gives 0.
    void measure()
    {
        const AVStream *st = format->streams[stream];
        qint64 ticks = 0;
        if (format->duration_estimation_method == AVFMT_DURATION_FROM_STREAM && st->duration != AV_NOPTS_VALUE &&
            st->duration > 0) {
            ticks = st->duration;
        } else {
            ticks = scanDuration();
            open(); // back to the start for decoding
        }
        durationMs = ticks > 0 ? nearestMs(av_rescale_q(ticks, timeBase, AVRational{1, 10'000'000})) : 0;
    }

    // The next decoded frame, or null at the end.
    TFramePtr decodeNext()
    {
        // Asks the decoder for a frame first and feeds it a packet only when it wants more
        // (EAGAIN), so it has room for each packet sent. When reading fails, at the end of the
        // file or on an error, a null packet starts the draining, which brings out the frames the
        // decoder still holds.
        TFramePtr frame(av_frame_alloc());
        std::unique_ptr<AVPacket, TPacketFree> packet(av_packet_alloc());
        for (qint64 n = 0; n < kMaxPackets && !ended; ++n) {
            const int got = avcodec_receive_frame(codec.get(), frame.get());
            if (got >= 0)
                return frame;
            if (got == AVERROR_EOF) {
                ended = true;
                break;
            }
            if (got != AVERROR(EAGAIN))
                fail(avError(got));
            if (draining) {
                ended = true;
                break;
            }
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                draining = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec.get(), packet.get());
                // A damaged packet is passed over and decoding goes on with the next one; other
                // errors throw.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                    fail(avError(sent));
            }
            av_packet_unref(packet.get());
        }
        return nullptr;
    }

    // Milliseconds since the first frame, whose stamp becomes origin: with a first stamp of 9,000
    // at 1/90000, a frame stamped 12,600 is at 40 ms. Without stamps the time counts on from
    // shownMs, which starts at -1 so that the first frame gets 0.
    qint64 msOf(const AVFrame *frame)
    {
        qint64 t = frame->best_effort_timestamp;
        if (t == AV_NOPTS_VALUE)
            t = frame->pts;
        if (t == AV_NOPTS_VALUE)
            return shownMs + 1; // no time stamps: one frame after the other
        if (origin == AV_NOPTS_VALUE)
            origin = t;
        return av_rescale_q(t - origin, timeBase, AVRational{1, 1000});
    }

    QImage toImage(const AVFrame *frame)
    {
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        // sws_getCachedContext() either returns the old context, if size and format are unchanged,
        // or frees it and makes a new one. release() gives up ownership first, so the old one is
        // not freed twice.
        sws.reset(sws_getCachedContext(sws.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                       frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr,
                                       nullptr));
        if (!sws)
            fail(QStringLiteral("cannot convert its pixels"));
        uint8_t *dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int stride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, dst, stride);
        return image;
    }
    explicit TFfmpegMovie(const QString &name)
    {
        fileName = name;
        TReadingScope reading(fileName);
        open();
        measure();
    }
    ~TFfmpegMovie() override
    {
        TReadingScope reading(fileName);
        sws.reset();
        codec.reset();
        format.reset();
    }

    QSize VideoSize() const override { return size; }
    qint64 DurationMs() const override { return durationMs; }

    // Shows the last frame whose time is not after ms. With frames at 0, 40 and 80 ms, FrameAt(50)
    // moves 40 into shown and keeps 80 pending; FrameAt(70) then decodes nothing and returns the
    // same image; FrameAt(30) lies before 40 and starts over. Past the end the last frame stays.
    QImage FrameAt(qint64 ms) override
    {
        TReadingScope reading(fileName);
        if (!shown || ms < shownMs) {
            if (shown)
                open(); // going back: from the start again
            shown = decodeNext();
            if (!shown)
                fail(QStringLiteral("no frame"));
            shownMs = msOf(shown.get()); // the origin: 0
            shownImage = QImage();
        }
        for (;;) {
            if (!pending) {
                pending = decodeNext();
                if (!pending)
                    break;
                pendingMs = msOf(pending.get());
            }
            if (pendingMs > ms)
                break;
            shown = std::move(pending);
            shownMs = pendingMs;
            shownImage = QImage();
        }
        // Converted only here, so frames passed over on the way to ms cost decoding but no
        // conversion.
        if (shownImage.isNull())
            shownImage = toImage(shown.get());
        return shownImage;
    }
};

struct TInputCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};

// Reads the tag from its lowest byte up: 0x44495658 gives 58 56 49 44, "XVID". One unprintable
// byte, as in a tag of 0, makes the result empty, and probeCodec() then takes FFmpeg's name for
// the codec.
QString fourcc(uint32_t tag)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return QString();
        text += QLatin1Char(c);
    }
    return text.trimmed().toUpper();
}

// Describes the first video stream. Failures come back in result.error and not as exceptions,
// unlike in TFfmpegMovie.
TMovieCodec probeCodec(const QString &fileName)
{
    // Only movie files come here (see ProbeMovieCodec).
    TMovieCodec result;
    TReadingScope reading(fileName);
    AVFormatContext *raw = nullptr;
    const int opened = avformat_open_input(&raw, QFile::encodeName(fileName).constData(), nullptr, nullptr);
    if (opened < 0) {
        result.error = avError(opened);
        return result;
    }
    std::unique_ptr<AVFormatContext, TInputCloser> input(raw);
    // Program streams name their codec only once a packet has been looked at.
    const int found = avformat_find_stream_info(input.get(), nullptr);
    if (found < 0) {
        result.error = avError(found);
        return result;
    }
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters *par = input->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        result.read = true;
        result.description = QString::fromLatin1(avcodec_get_name(par->codec_id));
        if (par->codec_id == AV_CODEC_ID_MPEG1VIDEO || par->codec_id == AV_CODEC_ID_MPEG2VIDEO)
            result.codec = QStringLiteral("MPEG");
        else
            result.codec = fourcc(par->codec_tag);
        if (result.codec.isEmpty())
            result.codec = result.description.toUpper();
        return result;
    }
    result.error = QStringLiteral("no video stream");
    return result;
}

std::unique_ptr<TMovieFrames> openMovie(const QString &fileName) { return std::make_unique<TFfmpegMovie>(fileName); }

const TMovieBackendApi kApi{kMovieBackendVersion, openMovie, probeCodec, setNoteSink};

} // namespace

} // namespace zp

// C linkage keeps the exported name plain, so it can be looked up by that name. The static
// initialiser runs once, at the first call, even with several threads calling.
extern "C" Q_DECL_EXPORT const zp::TMovieBackendApi *zp_mediacodecs_api()
{
    // From the first movie on, FFmpeg's lines go through logLine, not to stderr.
    static const bool quiet = [] {
        av_log_set_callback(&zp::logLine);
        return true;
    }();
    (void)quiet;
    return &zp::kApi;
}
