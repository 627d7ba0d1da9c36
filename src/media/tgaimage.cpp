/*
 * Converts between uncompressed TGA bytes and QImage pixels, and paints the result. Loading parses
 * the 18-byte header, checks type, depth, size and length against it, then turns the bottom-up
 * rows into a top-down FBm; saving walks the same path backwards. TTgaGraphic holds a TTgaImage
 * through a shared pointer, and loading or assigning a bitmap builds a new image and swaps it in
 * last, so graphics sharing the old one keep it. FTGAHeader, FBitDepth and FBm have to agree:
 * SaveToData compares the header with the pixels, and Draw chooses its path by FBitDepth.
 */
#include "media/tgaimage.h"

#include "media/picturelimits.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>

namespace zp {

namespace {

QString tgaNativePath(const QString &path) { return QDir::toNativeSeparators(path); }

std::uint16_t readU16(const char *p)
{
    // Each char goes through uint8_t first, because a signed char of 0x80 or more would spread its
    // sign over the high byte. Bytes 0x80 0x02 give 0x0280, which is 640.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      (static_cast<std::uint8_t>(p[1]) << 8));
}

void writeU16(QByteArray &out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

// Offset of the first pixel row: header, image ID and colour map skipped.
qint64 pixelOffset(const TTGAHeader &h)
{
    // The entry size is in bits and is rounded up to whole bytes: 256 entries of 15 bits after a
    // 10-byte ID put the pixels at 18 + 10 + 256 * 2 = 540.
    return TTGAHeader::Size + qint64(h.tgIDLength) +
           qint64(h.tgColorMapLength) * ((h.tgColorMapEntrySize + 7) / 8);
}

QString sourceName(const QString &fileName)
{
    // LoadFromData may be called without a file name, and its messages still need a subject.
    return fileName.isEmpty() ? QStringLiteral("the TGA data") : QStringLiteral("\"%1\"").arg(tgaNativePath(fileName));
}

// Nearest sample of the 32-bit picture for every pixel of a work area
// rect.size() big; visible is the part of it (in work coordinates) to compute.
// Steps and positions in 16.16 fixed point, 64-bit so wide pictures cannot overflow.
template <typename Fn>
void forEachSample(const TTgaImage &img, const QSize &work, const QRect &visible, Fn &&fn)
{
    // The steps stretch first-to-last pixel over first-to-last pixel: 4 source columns over 7 give
    // 3 * 65536 / 6 = 32768, so x = 0..6 samples columns 0, 0, 1, 1, 2, 2, 3. Rounding down keeps
    // the index within the picture as long as visible lies inside work. A side of one pixel takes
    // step 0, which avoids dividing by zero.
    const qint64 xStep = work.width() > 1 ? qint64(img.FWidth - 1) * 65536 / (work.width() - 1) : 0;
    const qint64 yStep = work.height() > 1 ? qint64(img.FHeight - 1) * 65536 / (work.height() - 1) : 0;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int sy = static_cast<int>((qint64(y) * yStep) >> 16);
        // Reading rows as QRgb needs 32-bit pixels, so a BGR888 picture must not be passed here.
        const QRgb *src = reinterpret_cast<const QRgb *>(img.FBm.constScanLine(sy));
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const int sx = static_cast<int>((qint64(x) * xStep) >> 16);
            fn(x, y, src[sx]);
        }
    }
}

} // namespace

// Fields are picked out at their file offsets instead of copying the bytes over the struct, whose
// 16-bit members are aligned with padding that the file does not have. The caller must supply all
// 18 bytes; both callers check the length first.
TTGAHeader TTGAHeader::FromBytes(const char *b)
{
    TTGAHeader h;
    h.tgIDLength = static_cast<std::uint8_t>(b[0]);
    h.tgColorMapType = static_cast<std::uint8_t>(b[1]);
    h.tgImageType = static_cast<std::uint8_t>(b[2]);
    h.tgColorMapFirstEntryIndex = readU16(b + 3);
    h.tgColorMapLength = readU16(b + 5);
    h.tgColorMapEntrySize = static_cast<std::uint8_t>(b[7]);
    h.tgXOrigin = readU16(b + 8);
    h.tgYOrigin = readU16(b + 10);
    h.tgWidth = readU16(b + 12);
    h.tgHeight = readU16(b + 14);
    h.tgPixelDepth = static_cast<std::uint8_t>(b[16]);
    h.tgImageDescriptor = static_cast<std::uint8_t>(b[17]);
    return h;
}

QByteArray TTGAHeader::ToBytes() const
{
    // The file offsets come purely from the order of these appends, so it must match the offsets
    // in FromBytes.
    QByteArray out;
    out.reserve(Size);
    out.append(static_cast<char>(tgIDLength));
    out.append(static_cast<char>(tgColorMapType));
    out.append(static_cast<char>(tgImageType));
    writeU16(out, tgColorMapFirstEntryIndex);
    writeU16(out, tgColorMapLength);
    out.append(static_cast<char>(tgColorMapEntrySize));
    writeU16(out, tgXOrigin);
    writeU16(out, tgYOrigin);
    writeU16(out, tgWidth);
    writeU16(out, tgHeight);
    out.append(static_cast<char>(tgPixelDepth));
    out.append(static_cast<char>(tgImageDescriptor));
    return out;
}

// ---------------------------------------------------------------------------

void TTgaImage::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EUserError(QStringLiteral("Cannot open \"%1\": %2").arg(tgaNativePath(fileName), file.errorString()));
    // The header comes first because it tells how much more to read. If fewer than 18 bytes
    // arrive, LoadFromData reports the read error.
    QByteArray data = file.read(TTGAHeader::Size);
    if (data.size() == TTGAHeader::Size) {
        // Read only what the header asks for, and never more than the file holds,
        // so a hostile header cannot make us allocate beyond the file's size.
        const TTGAHeader h = TTGAHeader::FromBytes(data.constData());
        // Any other depth is counted as 3 bytes just to get a length; LoadFromData refuses it
        // before touching pixels. A 640 x 480 picture of 24 bits without ID or colour map needs 18
        // + 921600 bytes.
        const int bpp = h.tgPixelDepth == 32 ? 4 : 3;
        const qint64 need = pixelOffset(h) + qint64(h.tgWidth) * h.tgHeight * bpp;
        // Nor beyond the picture limit: the decoder refuses that from the
        // header alone (a short file as short, a long one as too large).
        const QString tooLarge = PicturePixelsProblem(h.tgWidth, h.tgHeight);
        if (!tooLarge.isEmpty()) {
            // This repeats the order of the checks in LoadFromData: type, depth, length, then
            // pixel limit. When one of the earlier ones fails, the bare header passed on below is
            // enough for LoadFromData to throw the matching error, so no pixels are read either
            // way.
            if (file.size() >= need && h.tgImageType == 2 && (h.tgPixelDepth == 24 || h.tgPixelDepth == 32))
                throw EInvalidGraphic(QStringLiteral("Cannot decode the picture %1: %2").arg(sourceName(fileName), tooLarge));
            return LoadFromData(data, fileName);
        }
        // The header is already in data, so it is taken off. Bytes after the last row stay unread,
        // and a file that is too short is left for LoadFromData to report.
        const qint64 rest = std::min(need, file.size()) - TTGAHeader::Size;
        if (rest > 0)
            data.append(file.read(rest));
    }
    LoadFromData(data, fileName);
}

void TTgaImage::LoadFromData(const QByteArray &data, const QString &fileName)
{
    if (data.size() < TTGAHeader::Size)
        throw EReadError(QStringLiteral("Read error in %1: the file ends inside the TGA header").arg(sourceName(fileName)));
    const TTGAHeader h = TTGAHeader::FromBytes(data.constData());
    // Type 2 is uncompressed true-colour.
    if (h.tgImageType != 2)
        throw EInvalidGraphic(QString::fromLatin1(TgaUnsupportedText));
    const qint64 offset = pixelOffset(h);
    int bytesPerPixel = 0;
    QImage::Format format = QImage::Format_Invalid;
    if (h.tgPixelDepth == 24) {
        bytesPerPixel = 3;
        format = QImage::Format_BGR888;
    } else if (h.tgPixelDepth == 32) {
        bytesPerPixel = 4;
        format = QImage::Format_ARGB32;
    } else {
        throw EInvalidGraphic(QString::fromLatin1(TgaUnsupportedText));
    }
    const int width = h.tgWidth;
    const int height = h.tgHeight;
    // This has to come before the length check: an empty picture needs no pixel bytes, would pass
    // it, and would then be reported as a lack of memory because QImage is null for an empty size.
    if (width == 0 || height == 0)
        throw EReadError(QStringLiteral("Read error in %1: the TGA picture is %2 x %3 pixels")
                             .arg(sourceName(fileName)).arg(width).arg(height));
    const qint64 rowBytes = qint64(width) * bytesPerPixel;
    // The sum is done in 64 bits, since 65535 x 65535 pixels of 4 bytes come to about 17 GB.
    // Passing this check is what keeps src inside data in the copy loop.
    if (qint64(data.size()) < offset + rowBytes * height)
        throw EReadError(QStringLiteral("Read error in %1: the file ends before its last pixel row").arg(sourceName(fileName)));
    const QString tooLarge = PicturePixelsProblem(width, height);
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture %1: %2").arg(sourceName(fileName), tooLarge));

    QImage bm(width, height, format);
    if (bm.isNull())
        throw EUserError(QStringLiteral("Not enough memory for the %1 x %2 picture in %3")
                             .arg(width).arg(height).arg(sourceName(fileName)));
    // Rows are copied one by one because QImage pads its lines to 4 bytes while the file does not:
    // 5 pixels of 24 bits are 15 bytes in the file and 16 in memory.
    const auto *src = reinterpret_cast<const std::uint8_t *>(data.constData() + offset);
    for (int i = 0; i < height; ++i, src += rowBytes) {
        // The first stored row is the bottom row.
        uchar *dst = bm.scanLine(height - 1 - i);
        // The file stores blue, green, red, the same byte order as BGR888, so a row needs no
        // rearranging.
        if (bytesPerPixel == 3) {
            std::copy(src, src + rowBytes, dst);
        } else {
            // Pixels are built as QRgb values, which gives the right result whatever the machine's
            // byte order: file bytes 10 20 30 FF (hex) become 0xFF302010.
            auto *px = reinterpret_cast<QRgb *>(dst);
            for (int x = 0; x < width; ++x)
                px[x] = qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], src[4 * x + 3]);
        }
    }

    // The members change only here, after the last check that can throw, so a failed load leaves
    // the object as it was.
    FTGAHeader = h;
    FBitDepth = h.tgPixelDepth;
    FBytesPerPixel = bytesPerPixel;
    FColorType = 0;
    FHeight = height;
    FWidth = width;
    FBm = std::move(bm);
}

QByteArray TTgaImage::SaveToData() const
{
    // A default-constructed image has type 0 and is refused here.
    if (FTGAHeader.tgImageType != 2)
        throw EInvalidGraphic(QString::fromLatin1(TgaUnsupportedText));
    // The ID and colour map were skipped on loading and are not kept, so their fields are zeroed
    // and the pixels start right after the header. Origin and descriptor are written as loaded.
    TTGAHeader h = FTGAHeader;
    h.tgIDLength = 0;
    h.tgColorMapType = 0;
    h.tgColorMapFirstEntryIndex = 0;
    h.tgColorMapLength = 0;
    h.tgColorMapEntrySize = 0;
    int bytesPerPixel = 0;
    QImage bm;
    if (h.tgPixelDepth == 24) {
        bytesPerPixel = 3;
        // FBm is public and may hold another format by now; the loops below rely on the layout
        // that matches the header's depth.
        bm = FBm.convertToFormat(QImage::Format_BGR888);
    } else if (h.tgPixelDepth == 32) {
        bytesPerPixel = 4;
        bm = FBm.convertToFormat(QImage::Format_ARGB32);
    } else {
        throw EInvalidGraphic(QString::fromLatin1(TgaUnsupportedText));
    }
    // Readers find the rows by the header's size, so it has to match what is written. The null
    // test also catches a failed conversion and an empty image whose header says 0 x 0.
    if (bm.width() != h.tgWidth || bm.height() != h.tgHeight || bm.isNull())
        throw EUserError(QStringLiteral("The TGA picture is %1 x %2 pixels but its header says %3 x %4")
                             .arg(bm.width()).arg(bm.height()).arg(h.tgWidth).arg(h.tgHeight));
    QByteArray out = h.ToBytes();
    const qint64 rowBytes = qint64(bm.width()) * bytesPerPixel;
    out.reserve(TTGAHeader::Size + rowBytes * bm.height());
    // The bottom row goes out first, mirroring LoadFromData.
    for (int y = bm.height() - 1; y >= 0; --y) {
        if (bytesPerPixel == 3) {
            // rowBytes rather than the line length of the QImage, so its padding stays out of the
            // file.
            out.append(reinterpret_cast<const char *>(bm.constScanLine(y)), rowBytes);
        } else {
            const auto *px = reinterpret_cast<const QRgb *>(bm.constScanLine(y));
            for (int x = 0; x < bm.width(); ++x) {
                const char bgra[4] = {char(qBlue(px[x])), char(qGreen(px[x])), char(qRed(px[x])), char(qAlpha(px[x]))};
                out.append(bgra, 4);
            }
        }
    }
    return out;
}

void TTgaImage::SaveToFile(const QString &fileName) const
{
    // SaveToData finishes before the write begins, so a refusal throws without touching the file.
    writeFileAtomically(fileName, SaveToData());
}

void TTgaImage::Draw(QPainter &canvas, const QRect &rect) const
{
    if (FBm.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // The caller's hint is put back on both ways out below. With smoothing off, stretching picks
    // single source pixels instead of mixing neighbours.
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (FBitDepth != 32) {
        canvas.drawImage(rect, FBm);
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }

    const QSize work = rect.size();
    QPaintDevice *device = canvas.device();
    const QTransform toDevice = canvas.deviceTransform();
    // With nothing beyond a shift, one canvas unit is one image pixel, so the pixels under rect
    // can be addressed directly. The device type test is what makes the cast to QImage valid.
    if (device && device->devType() == QInternal::Image && toDevice.type() <= QTransform::TxTranslate) {
        // Blend exactly over the pixels the image already holds under rect.
        const auto *target = static_cast<const QImage *>(device);
        const QPoint shift(qRound(toDevice.dx()), qRound(toDevice.dy()));
        const QRect deviceRect = rect.translated(shift);
        const QRect visible = deviceRect.intersected(target->rect());
        if (!visible.isEmpty()) {
            // The blend happens in an opaque copy that the painter then draws, so the canvas's own
            // clipping still applies.
            QImage under = target->copy(visible).convertToFormat(QImage::Format_RGB32);
            // Samples are counted from the corner of the whole rect, not of the visible part, so
            // clipping does not change the scale. A rect starting at device x = -10 has its first
            // visible pixel at work column 10.
            const QPoint origin = visible.topLeft() - deviceRect.topLeft();
            forEachSample(*this, work, QRect(origin, visible.size()), [&](int x, int y, QRgb s) {
                const int a = qAlpha(s);
                if (a == 0)
                    return;
                // x and y are work coordinates, while under begins at origin.
                QRgb &w = reinterpret_cast<QRgb *>(under.scanLine(y - origin.y()))[x - origin.x()];
                if (a == 255) {
                    w = qRgb(qRed(s), qGreen(s), qBlue(s));
                    return;
                }
                const int b = 255 - a;
                // With alpha 128, source 200 over 100 gives (128 * 200 + 127 * 100) / 255 = 150,
                // rounded down.
                w = qRgb((a * qRed(s) + b * qRed(w)) / 255, (a * qGreen(s) + b * qGreen(w)) / 255,
                         (a * qBlue(s) + b * qBlue(w)) / 255);
            });
            // Back in canvas coordinates, because the painter adds the shift itself.
            canvas.drawImage(rect.topLeft() + origin, under);
        }
    } else {
        // A device we cannot read back: let the painter blend the same samples.
        QImage sampled(work, QImage::Format_ARGB32);
        // The whole work area is filled, which is necessary because a new QImage starts with
        // undefined pixels.
        forEachSample(*this, work, QRect(QPoint(0, 0), work), [&](int x, int y, QRgb s) {
            reinterpret_cast<QRgb *>(sampled.scanLine(y))[x] = s;
        });
        canvas.drawImage(rect.topLeft(), sampled);
    }
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// ---------------------------------------------------------------------------

void TTgaGraphic::Assign(const TGraphic &source)
{
    // Only the pointer is copied, so both graphics then refer to one TTgaImage.
    if (auto *tga = dynamic_cast<const TTgaGraphic *>(&source)) {
        Image = tga->Image;
        return;
    }
    if (auto *raster = dynamic_cast<const TRasterGraphic *>(&source)) {
        AssignImage(raster->Image());
        return;
    }
    TGraphic::Assign(source);
}

void TTgaGraphic::AssignImage(const QImage &bitmap)
{
    // A null bitmap counts as depth 0 and so is refused along with 1, 8 and 16 bits.
    const int depth = bitmap.isNull() ? 0 : bitmap.depth();
    if (depth != 32 && depth != 24)
        throw EInvalidGraphicOperation(
            QStringLiteral("Cannot assign a %1-bit bitmap to a TTgaGraphic").arg(depth));
    // The header has 16 bits for each side; a width of 65536 would be stored as 0.
    if (bitmap.width() > 0xFFFF || bitmap.height() > 0xFFFF)
        throw EInvalidGraphicOperation(
            QStringLiteral("A %1 x %2 bitmap is too large for a TGA picture").arg(bitmap.width()).arg(bitmap.height()));
    // A new image every time: an image shared with another graphic stays as it was.
    auto image = std::make_shared<TTgaImage>();
    TTGAHeader h;
    h.tgImageType = 2;
    h.tgWidth = static_cast<std::uint16_t>(bitmap.width());
    h.tgHeight = static_cast<std::uint16_t>(bitmap.height());
    if (depth == 32) {
        h.tgPixelDepth = 32;
        // The low four bits of the descriptor give the number of alpha bits. The origin bits stay
        // clear, meaning bottom-left, which is the row order SaveToData writes.
        h.tgImageDescriptor = 8;
        // RGB32 also has depth 32 and ends up here with every alpha at 255.
        image->FBm = bitmap.convertToFormat(QImage::Format_ARGB32);
    } else {
        h.tgPixelDepth = 24;
        h.tgImageDescriptor = 0;
        image->FBm = bitmap.convertToFormat(QImage::Format_BGR888);
    }
    image->FTGAHeader = h;
    image->FBitDepth = h.tgPixelDepth;
    image->FBytesPerPixel = h.tgPixelDepth / 8;
    image->FColorType = 0;
    image->FHeight = h.tgHeight;
    image->FWidth = h.tgWidth;
    Image = std::move(image);
}

void TTgaGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (Image)
        Image->Draw(canvas, rect);
}

void TTgaGraphic::SetWidth(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set width on a TTgaGraphic"));
}

void TTgaGraphic::SetHeight(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set height on a TTgaGraphic"));
}

void TTgaGraphic::LoadFromFile(const QString &fileName)
{
    // Decode into a fresh image so a failure leaves the current one (and any
    // graphic sharing it) untouched.
    auto image = std::make_shared<TTgaImage>();
    image->LoadFromFile(fileName);
    Image = std::move(image);
}

void TTgaGraphic::SaveToFile(const QString &fileName) const
{
    if (Image)
        Image->SaveToFile(fileName);
}

void TTgaGraphic::LoadFromStream(QIODevice &)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TTgaGraphic from a Stream"));
}

void TTgaGraphic::SaveToStream(QIODevice &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TTgaGraphic to a Stream"));
}

void TTgaGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TTgaGraphic from the Clipboard"));
}

void TTgaGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TTgaGraphic to the Clipboard"));
}

// ---------------------------------------------------------------------------

void SaveImageAsTga(const QImage &image, const QString &fileName)
{
    // Without this test AssignImage would complain about a 0-bit bitmap instead.
    if (image.isNull())
        throw EUserError(QStringLiteral("Cannot write \"%1\": there is no picture to save").arg(tgaNativePath(fileName)));
    TTgaGraphic graphic;
    try {
        // Converting first lets any depth through, since AssignImage takes only 32 and 24 bits: an
        // 8-bit grey image is written as 24 bits. A side above 65535 is still refused, and the
        // handler adds the file name to that message.
        graphic.AssignImage(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                    : image.convertToFormat(QImage::Format_BGR888));
    } catch (const EUserError &e) {
        throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(tgaNativePath(fileName), e.message()));
    }
    graphic.SaveToFile(fileName);
}

QImage LoadTgaAsImage(const QString &fileName)
{
    TTgaImage image;
    image.LoadFromFile(fileName);
    return image.FBm.convertToFormat(image.FBitDepth == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace zp
