/*
 * Loads, draws and saves still pictures, picking the class that handles a file by its extension. A
 * picture holder looks the extension up in a program-wide table, has the entry's factory make an
 * empty graphic, loads the file into it and keeps it; drawing and size queries then go to that
 * graphic. Raster formats go through Qt's image reader and writer, with a size check before
 * decoding. Other modules extend the table by registration, so the lookups that need the full set
 * first ask for the start-up registrations.
 */
#include "media/graphic.h"

#include "media/metafile.h"
#include "media/picturelimits.h"
#include "media/qvpicture.h"
#include "media/tgaimage.h"
#include "platform/atomicfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <vector>

namespace zp {

namespace {

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

// A reader bounded by the picture limit: a declared size beyond it is
// refused before anything is allocated, and Qt's own allocation bound (for
// readers that declare no size) is the same limit at eight bytes a pixel, the
// most a still's format takes (16 bits a channel).
QString boundedReaderProblem(QImageReader &reader)
{
    // The limit is given to Qt in whole megabytes, rounded up: 1048577 bytes become 2, not 1.
    // Rounding up also keeps a small bound from becoming 0, which Qt takes as no limit, and the
    // cap keeps the value within int. The setting is static, so it applies to image readers
    // throughout the program.
    const qint64 bytes = MaxPicturePixels() * 8;
    QImageReader::setAllocationLimit(int(std::min<qint64>((bytes + (1 << 20) - 1) >> 20, 1 << 30)));
    // Reading the size needs only the header. When the format can't tell it, the result is empty
    // and the allocation limit alone guards the read.
    const QSize declared = reader.size();
    return declared.isValid() ? PicturePixelsProblem(declared.width(), declared.height()) : QString();
}

// Stretch without filtering, whatever the caller's render hints are.
void drawNearest(QPainter &canvas, const QRect &rect, const QImage &image)
{
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(rect, image);
    if (smooth)
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

struct TFileFormat {
    QString extension; // lower case, no dot
    QString description;
    TGraphicFactory factory;
};

std::vector<TFileFormat> &fileFormats()
{
    // Built on first use, so registrations from other modules find the built-in entries already
    // present whatever the start-up order.
    static std::vector<TFileFormat> formats = [] {
        auto raster = [] { return std::unique_ptr<TGraphic>(new TRasterGraphic); };
        auto tga = [] { return std::unique_ptr<TGraphic>(new TTgaGraphic); };
        auto metafile = [] { return std::unique_ptr<TGraphic>(new TMetafileGraphic); };
        return std::vector<TFileFormat>{
            {QStringLiteral("tiff"), QStringLiteral("TIFF Image"), raster},
            {QStringLiteral("tif"), QStringLiteral("TIFF Image"), raster},
            {QStringLiteral("wmf"), QStringLiteral("Metafiles"), metafile},
            {QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles"), metafile},
            {QStringLiteral("ico"), QStringLiteral("Icons"), raster},
            {QStringLiteral("bmp"), QStringLiteral("Bitmaps"), raster},
            {QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), raster},
            {QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), raster},
            {QStringLiteral("tga"), QStringLiteral("TrueVision Targa Graphics"), tga},
            {QStringLiteral("png"), QStringLiteral("Portable Network Graphics"), raster},
        };
    }();
    return formats;
}

const TFileFormat *findFormat(const QString &extension)
{
    const QString ext = extension.toLower();
    const auto &formats = fileFormats();
    // Searched from the end, so a later registration overrides an earlier one or a built-in. The
    // pointer refers into the vector and may dangle once a format is added or removed; use it at
    // once.
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (it->extension == ext)
            return &*it;
    return nullptr;
}

// The extension of the file-name part, without the dot; folders may be
// separated by "/" or "\".
QString extensionOf(const QString &fileName)
{
    // A dot in a folder name doesn't count: in "v1.2/photo" the dot is at 2 and the slash at 4, so
    // the extension is empty.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return QString();
    return fileName.mid(dot + 1);
}

} // namespace

void TGraphic::Assign(const TGraphic &source)
{
    // Reached when an override doesn't recognise the source's type, so an unsupported pairing ends
    // in an error, not a silent no-op.
    throw EInvalidGraphicOperation(
        QStringLiteral("Cannot assign a %1 to a %2").arg(source.ClassName(), ClassName()));
}

// ---------------------------------------------------------------------------

void TRasterGraphic::Assign(const TGraphic &source)
{
    if (auto *raster = dynamic_cast<const TRasterGraphic *>(&source)) {
        // QImage shares its pixels until one side changes them, so this is cheap and the two
        // graphics still behave as separate pictures.
        fImage = raster->fImage;
        return;
    }
    TGraphic::Assign(source);
}

void TRasterGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (!fImage.isNull())
        drawNearest(canvas, rect, fImage);
}

void TRasterGraphic::SetWidth(int value)
{
    // Crops or pads at the right edge and doesn't scale: a 100-pixel-wide picture set to 40 keeps
    // its left 40 columns. Negative values count as 0.
    fImage = fImage.copy(0, 0, std::max(0, value), fImage.height());
}

void TRasterGraphic::SetHeight(int value)
{
    fImage = fImage.copy(0, 0, fImage.width(), std::max(0, value));
}

void TRasterGraphic::LoadFromFile(const QString &fileName)
{
    QImageReader reader(fileName);
    // Must precede read(), which is where the pixels get allocated.
    const QString tooLarge = boundedReaderProblem(reader);
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture \"%1\": %2").arg(nativePath(fileName), tooLarge));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture \"%1\": %2")
                                  .arg(nativePath(fileName), reader.errorString()));
    // Replaced only after a successful decode, so a failed load leaves the previous picture in
    // place.
    fImage = std::move(image);
}

void TRasterGraphic::SaveToFile(const QString &fileName) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format follows the target's extension. Encoding goes to memory first, so an unsupported
    // format or a failed write throws before the file on disk is touched.
    QImageWriter writer(&buffer, extensionOf(fileName).toLower().toLatin1());
    if (!writer.write(fImage))
        throw EUserError(QStringLiteral("Cannot write the picture \"%1\": %2")
                             .arg(nativePath(fileName), writer.errorString()));
    writeFileAtomically(fileName, bytes);
}

void TRasterGraphic::LoadFromStream(QIODevice &stream)
{
    // A stream has no name to go by, so the reader recognises the format from the content.
    QImageReader reader(&stream);
    const QString tooLarge = boundedReaderProblem(reader);
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture: %1").arg(tooLarge));
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture: %1").arg(reader.errorString()));
    fImage = std::move(image);
}

void TRasterGraphic::SaveToStream(QIODevice &stream) const
{
    // PNG whatever the picture was loaded from; it is lossless, and LoadFromStream recognises it.
    QImageWriter writer(&stream, "png");
    if (!writer.write(fImage))
        throw EUserError(QStringLiteral("Cannot write the picture: %1").arg(writer.errorString()));
}

void TRasterGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TRasterGraphic from the Clipboard"));
}

void TRasterGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TRasterGraphic to the Clipboard"));
}

// ---------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const QString &fileName)
{
    GetPictObjFormats(); // the start-up registrations, movies among them
    const QString ext = extensionOf(fileName);
    const TFileFormat *format = findFormat(ext);
    if (!format)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
    std::unique_ptr<TGraphic> graphic = format->factory();
    // Loaded before it replaces fGraphic: if this throws, the holder keeps its old picture.
    graphic->LoadFromFile(fileName);
    fGraphic = std::move(graphic);
}

void TPicture::Clear() { fGraphic.reset(); }

int TPicture::Width() const { return fGraphic ? fGraphic->Width() : 0; }

int TPicture::Height() const { return fGraphic ? fGraphic->Height() : 0; }

void TPicture::Draw(QPainter &canvas, const QRect &rect) const
{
    if (fGraphic && !fGraphic->Empty())
        fGraphic->Draw(canvas, rect);
}

void TPicture::RegisterFileFormat(const QString &extension, const QString &description,
                                  TGraphicFactory factory)
{
    // Stored in lower case because findFormat lowers what it looks for. Added at the end, the
    // entry takes precedence over existing ones for the same extension.
    fileFormats().push_back({extension.toLower(), description, std::move(factory)});
}

void TPicture::UnregisterFileFormat(const QString &extension)
{
    const QString ext = extension.toLower();
    auto &formats = fileFormats();
    // Removes every entry for the extension, built-in ones included, so an overridden format
    // doesn't come back.
    std::erase_if(formats, [&](const TFileFormat &f) { return f.extension == ext; });
}

QString TPicture::GraphicFileMask()
{
    GetPictObjFormats();
    QStringList items;
    for (const TFileFormat &f : fileFormats()) {
        const QString item = QStringLiteral("*.") + f.extension;
        // An extension registered twice appears once in the mask, at its first position.
        if (!items.contains(item))
            items.append(item);
    }
    return items.join(u';');
}

bool TPicture::IsRegistered(const QString &extension)
{
    // Without this, an extension added by the start-up registrations could be reported as unknown.
    GetPictObjFormats();
    return findFormat(extension) != nullptr;
}

} // namespace zp
