/*
 * Opens a movie through the loaded module and forwards size, length and frame requests to the
 * object it returns. The length query and the first-frame pictures each open a decoder of their
 * own for one request. Registration connects those pictures to the picture loader by extension.
 */
#include "media/moviedecoder.h"

#include "media/moviebackend.h"
#include "media/moviecodec.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace zp {

TMovieDecoder::TMovieDecoder(const QString &fileName)
{
    QString why;
    const TMovieBackendApi *backend = MovieBackend(&why);
    if (!backend)
        throw EUserError(QStringLiteral("Cannot decode the movie \"%1\": %2").arg(fileName, why));
    d = backend->OpenMovie(fileName);
}

// Defaulted here because the header knows TMovieFrames by name alone, and unique_ptr needs the
// full type to delete it.
TMovieDecoder::~TMovieDecoder() = default;

QSize TMovieDecoder::VideoSize() const { return d->VideoSize(); }

qint64 TMovieDecoder::DurationMs() const { return d->DurationMs(); }

QImage TMovieDecoder::FrameAt(qint64 ms) { return d->FrameAt(ms); }

qint32 GetMovieDuration(const QString &fileName)
{
    if (!IsMovieFile(fileName) || !QFileInfo(fileName).isFile())
        return -1;
    try {
        TMovieDecoder decoder(fileName);
        const qint64 ms = decoder.DurationMs();
        // An unknown length (0) and anything above 2147483647 ms, about 24.8 days, become -1, so
        // the cast cannot overflow.
        return ms > 0 && ms <= std::numeric_limits<qint32>::max() ? qint32(ms) : -1;
    } catch (const EUserError &) {
        return -1;
    }
}

// ---------------------------------------------------------------------------

namespace {
QImage movieFirstFrame(const QString &fileName) { return TMovieDecoder(fileName).FrameAt(0); }
} // namespace

TMediaImage::TMediaImage() : TFirstFrameImage(QStringLiteral("TMediaImage"), &movieFirstFrame) {}

TMediaGraphic::TMediaGraphic()
    : TFirstFrameGraphic(QStringLiteral("TMediaGraphic"), QStringLiteral("TMediaImage"), &movieFirstFrame)
{
}

void RegisterMediaGraphic()
{
    // The static initialiser runs once, so repeated calls do not add the formats again.
    static const bool once = [] {
        auto media = [] { return std::unique_ptr<TGraphic>(new TMediaGraphic); };
        TPicture::RegisterFileFormat(QStringLiteral("AVI"), QStringLiteral("AVI File Format"), media);
        TPicture::RegisterFileFormat(QStringLiteral("MPG"), QStringLiteral("MPeg File Format"), media);
        TPicture::RegisterFileFormat(QStringLiteral("WMV"), QStringLiteral("WMV File Format"), media);
        return true;
    }();
    (void)once;
}

} // namespace zp
