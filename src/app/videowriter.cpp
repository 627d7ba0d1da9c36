/*
 * Encodes a series of pictures as an H.264 MP4 or a GIF through FFmpeg. The constructor sets up
 * encoder and container and writes the header, each AddFrame converts one picture and passes the
 * resulting packets on, and Finish flushes the encoder, writes the trailer and moves the staged
 * file to its target. The calls must come in that order, and without Finish the target is not
 * replaced. Failures are thrown as EUserError with the target's path in the text.
 */
#include "app/videowriter.h"

#include "platform/atomicfile.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace zp::cli {

namespace {

QString avText(int rc)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, buffer, sizeof buffer);
    return QString::fromLocal8Bit(buffer);
}

} // namespace

// Owns the FFmpeg objects. The pointers start as null so that the destructor can run after any
// failed step: when the constructor of TVideoWriter throws, its own destructor does not run, but
// this already built member is still destroyed.
struct TVideoWriter::TState {
    QString path, partial;
    std::unique_ptr<TStagingFolder> staging;
    TVideoKind kind = TVideoKind::vkMp4;
    QSize size;
    AVFormatContext *format = nullptr;
    AVCodecContext *encoder = nullptr;
    // Belongs to format and is freed with it.
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scaler = nullptr;
    // The number of the next frame, which is also its time, since one encoder tick is one frame.
    int64_t pts = 0;
    bool headerWritten = false;
    bool finished = false;

    [[noreturn]] void fail(const QString &what, int rc = 0) const
    {
        throw EUserError(rc ? QStringLiteral("%1: %2 (%3)").arg(path, what, avText(rc))
                            : QStringLiteral("%1: %2").arg(path, what));
    }

    // Passes on the packets the encoder has ready. EAGAIN means it wants more frames and EOF that
    // it is fully flushed; both are normal ends of the loop.
    void drain()
    {
        int rc;
        while ((rc = avcodec_receive_packet(encoder, packet)) >= 0) {
            // Every frame lasts one tick; without it the movie's length (and
            // with it the last frame) is cut short.
            if (packet->duration <= 0)
                packet->duration = 1;
            // Converts from frame ticks to the stream's units, which the muxer may have changed
            // while writing the header. At 25 frames per second and a stream base of 1/100, tick 3
            // becomes 12. The duration is converted too, so it has to be set before this.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so it can be reused
            // without an unref.
            if ((rc = av_interleaved_write_frame(format, packet)) < 0)
                fail(QStringLiteral("cannot write the movie"), rc);
        }
        if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF)
            fail(QStringLiteral("the encoder failed"), rc);
    }

    ~TState()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        // Finish leaves pb null, so the file is not closed twice. Members are destroyed after this
        // body, which means the file is closed before the staging folder goes.
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
        // An unfinished movie never takes the target's name: it goes with its staging folder.
    }
};

TVideoWriter::TVideoWriter(const QString &path, TVideoKind kind, QSize size, int framesPerSecond)
    : d(std::make_unique<TState>())
{
    av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not for our users
    d->path = path;
    d->kind = kind;
    // H.264 in 4:2:0 needs even sizes; GIF takes any.
    d->size = kind == TVideoKind::vkMp4 ? QSize((size.width() + 1) & ~1, (size.height() + 1) & ~1) : size;
    // Rounding up turns 101 into 102 and leaves 100 alone. A zero side stays zero and is refused
    // here.
    if (d->size.isEmpty())
        d->fail(QStringLiteral("the design has no area to film"));
    // Written in a staging folder beside the target and renamed when complete.
    d->staging = std::make_unique<TStagingFolder>(path);
    if (!d->staging->isValid())
        d->fail(d->staging->errorText());
    d->partial = d->staging->stagedPath();

    const char *muxer = kind == TVideoKind::vkMp4 ? "mp4" : "gif";
    const QByteArray partialName = QFile::encodeName(d->partial);
    int rc = avformat_alloc_output_context2(&d->format, nullptr, muxer, partialName.constData());
    if (rc < 0 || !d->format)
        d->fail(QStringLiteral("FFmpeg has no %1 writer").arg(QLatin1String(muxer)), rc);

    const AVCodec *codec = nullptr;
    if (kind == TVideoKind::vkMp4) {
        codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    } else {
        codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    }
    if (!codec)
        d->fail(kind == TVideoKind::vkMp4 ? QStringLiteral("FFmpeg has no H.264 encoder")
                                          : QStringLiteral("FFmpeg has no GIF encoder"));
    d->encoder = avcodec_alloc_context3(codec);
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->encoder || !d->frame || !d->packet)
        d->fail(QStringLiteral("out of memory"));
    d->encoder->width = d->size.width();
    d->encoder->height = d->size.height();
    // One tick per frame, which lets pts simply count frames.
    d->encoder->time_base = AVRational{1, framesPerSecond};
    d->encoder->framerate = AVRational{framesPerSecond, 1};
    d->encoder->pix_fmt = kind == TVideoKind::vkMp4 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_PAL8;
    if (kind == TVideoKind::vkMp4) {
        d->encoder->gop_size = framesPerSecond * 2;
        // An encoder other than libx264 may not know these options; that is not treated as an
        // error.
        av_opt_set(d->encoder->priv_data, "preset", "veryfast", 0);
        av_opt_set(d->encoder->priv_data, "crf", "18", 0);
    }
    // Such containers keep the codec's headers in one place instead of in the packets. The flag
    // has to be set before the encoder is opened.
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER)
        d->encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(d->encoder, codec, nullptr)) < 0)
        d->fail(QStringLiteral("cannot start the encoder"), rc);

    d->stream = avformat_new_stream(d->format, nullptr);
    if (!d->stream)
        d->fail(QStringLiteral("out of memory"));
    d->stream->time_base = d->encoder->time_base;
    // Must follow avcodec_open2, because the headers made on opening are copied along.
    if ((rc = avcodec_parameters_from_context(d->stream->codecpar, d->encoder)) < 0)
        d->fail(QStringLiteral("cannot set up the movie"), rc);

    d->frame->format = d->encoder->pix_fmt;
    d->frame->width = d->size.width();
    d->frame->height = d->size.height();
    // Allocates by the format and size set just above, so those have to come first.
    if ((rc = av_frame_get_buffer(d->frame, 0)) < 0)
        d->fail(QStringLiteral("out of memory"), rc);
    if (kind == TVideoKind::vkMp4) {
        // Source and target sizes are equal, so only the colour format changes. GIF needs no
        // scaler and leaves it null.
        d->scaler = sws_getContext(d->size.width(), d->size.height(), AV_PIX_FMT_BGRA, d->size.width(),
                                   d->size.height(), AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!d->scaler)
            d->fail(QStringLiteral("cannot convert the frames"));
    }

    if ((rc = avio_open(&d->format->pb, partialName.constData(), AVIO_FLAG_WRITE)) < 0)
        d->fail(QStringLiteral("cannot write the file"), rc);
    if ((rc = avformat_write_header(d->format, nullptr)) < 0)
        d->fail(QStringLiteral("cannot write the movie header"), rc);
    d->headerWritten = true;
}

// Defined here because TState must be a complete type where the unique_ptr deletes it.
TVideoWriter::~TVideoWriter() = default;

QSize TVideoWriter::MovieSize() const { return d->size; }

// A picture smaller than the movie leaves black at the right and bottom, a larger one is cut off,
// and transparent parts show black.
void TVideoWriter::AddFrame(const QImage &picture)
{
    QImage canvas(d->size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, picture);
    }
    // The encoder may still hold the previous frame's buffer; this makes a fresh one in that case,
    // so that queued frames are not painted over.
    int rc = av_frame_make_writable(d->frame);
    if (rc < 0)
        d->fail(QStringLiteral("out of memory"), rc);
    if (d->kind == TVideoKind::vkMp4) {
        const uint8_t *source[1] = {canvas.constBits()};
        const int sourceStride[1] = {static_cast<int>(canvas.bytesPerLine())};
        sws_scale(d->scaler, source, sourceStride, 0, canvas.height(), d->frame->data, d->frame->linesize);
    } else {
        // Each frame gets its own palette; Qt's reduction is deterministic.
        const QImage indexed = canvas.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
        // Copied row by row because Qt and FFmpeg may pad their rows to different lengths.
        for (int y = 0; y < indexed.height(); ++y)
            memcpy(d->frame->data[0] + y * d->frame->linesize[0], indexed.constScanLine(y),
                   static_cast<size_t>(indexed.width()));
        // The palette sits in the second plane as 256 ARGB entries. Unused ones are set as well,
        // since the buffer may still hold the previous frame's colours.
        auto *palette = reinterpret_cast<uint32_t *>(d->frame->data[1]);
        const QList<QRgb> table = indexed.colorTable();
        for (int i = 0; i < 256; ++i)
            palette[i] = i < table.size() ? (table[i] | 0xFF000000u) : 0xFF000000u;
    }
    d->frame->pts = d->pts++;
    if ((rc = avcodec_send_frame(d->encoder, d->frame)) < 0)
        d->fail(QStringLiteral("the encoder failed"), rc);
    d->drain();
}

void TVideoWriter::Finish()
{
    // A null frame tells the encoder that no more will come, and the drain below then collects
    // what it held back.
    int rc = avcodec_send_frame(d->encoder, nullptr);
    if (rc < 0 && rc != AVERROR_EOF)
        d->fail(QStringLiteral("the encoder failed"), rc);
    d->drain();
    if ((rc = av_write_trailer(d->format)) < 0)
        d->fail(QStringLiteral("cannot finish the movie"), rc);
    // Closing writes out what is still buffered, so a full disk may show only here. It has to
    // succeed before the file takes the target's name.
    if ((rc = avio_closep(&d->format->pb)) < 0)
        d->fail(QStringLiteral("cannot write the file"), rc);
    if (const int e = d->staging->moveIntoPlace())
        d->fail(QStringLiteral("cannot replace the file: %1").arg(QString::fromLocal8Bit(std::strerror(e))));
    d->finished = true;
}

} // namespace zp::cli
