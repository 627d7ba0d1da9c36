#include "media/moviedecoder.h"

#include "media/moviebackend.h"
#include "media/moviecodec.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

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
        return ms > 0 && ms <= std::numeric_limits<qint32>::max() ? qint32(ms) : -1;
    } catch (const EUserError &) {
        return -1;
    }
}

// ---------------------------------------------------------------------------

void TMediaImage::LoadFromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw EInvalidGraphic(QStringLiteral("Invalid File"));
    TMovieDecoder decoder(fileName);
    FBm = decoder.FrameAt(0).convertToFormat(QImage::Format_RGB888);
    FWidth = FBm.width();
    FHeight = FBm.height();
}

void TMediaImage::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMediaImage to a file"));
}

void TMediaImage::Draw(QPainter &canvas, const QRect &rect) const
{
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(rect, FBm);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TMediaGraphic::Assign(const TGraphic &source)
{
    if (auto *media = dynamic_cast<const TMediaGraphic *>(&source)) {
        fImage = media->fImage;
        return;
    }
    TGraphic::Assign(source);
}

void TMediaGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (fImage)
        fImage->Draw(canvas, rect);
}

void TMediaGraphic::SetWidth(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set width on a TMediaGraphic"));
}

void TMediaGraphic::SetHeight(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set height on a TMediaGraphic"));
}

void TMediaGraphic::LoadFromFile(const QString &fileName)
{
    auto image = std::make_shared<TMediaImage>();
    image->LoadFromFile(fileName);
    fImage = std::move(image);
}

void TMediaGraphic::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMediaGraphic to a File"));
}

void TMediaGraphic::LoadFromStream(QIODevice &)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TMediaGraphic from a Stream"));
}

void TMediaGraphic::SaveToStream(QIODevice &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMediaGraphic to a Stream"));
}

void TMediaGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TMediaGraphic from the Clipboard"));
}

void TMediaGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMediaGraphic to the Clipboard"));
}

void RegisterMediaGraphic()
{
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
