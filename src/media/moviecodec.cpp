#include "media/moviecodec.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <memory>

namespace zp {

namespace {

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

struct TInputCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};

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

} // namespace

bool IsMovieFile(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == QLatin1String("avi") || ext == QLatin1String("mpg") || ext == QLatin1String("wmv");
}

TMovieCodec ProbeMovieCodec(const QString &fileName)
{
    TMovieCodec result;
    if (!IsMovieFile(fileName))
        return result;
    // The finding tells what is wrong with the file; the library's own notes are noise.
    if (av_log_get_level() > AV_LOG_ERROR)
        av_log_set_level(AV_LOG_ERROR);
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

bool IsDisplayCodec(const QString &codec) { return !codec.isEmpty() && kDisplayCodecs.contains(codec); }

} // namespace zp
