/*
 * Turns a panel into a layout file, layout bytes or an image file, and also adapts stored picture
 * paths to another folder and sends a panel its opening data. Both layout writers stamp the
 * designer version and then let the panel save itself into a store. Images are painted by the
 * panel, encoded completely in memory and only then handed to writeFileAtomically, so a painting
 * or encoding error is thrown before the target file is touched.
 */
#include "surface/designfile.h"

#include "platform/atomicfile.h"
#include "media/picturereference.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace zp {

namespace {

// An opaque frame as an 8-bit RGB PNG, rows filtered by their left
// neighbour and deflated at zlib's fast level. Qt's writer tries every row
// filter and deflates at the default level: three quarters of a render of a
// full-HD design went there. Empty when zlib fails.
QByteArray encodeOpaquePng(const QImage &image)
{
    // The scan lines are read as 32-bit QRgb values and alpha is dropped, so the caller must pass
    // a non-null image in such a format; WriteImageFile checks for Format_RGB32.
    const int w = image.width(), h = image.height();
    // One filter byte leads each row, followed by three bytes per pixel: a width of 1920 gives
    // 5761 bytes.
    const qsizetype stride = qsizetype(w) * 3 + 1;
    QByteArray raw(stride * h, Qt::Uninitialized);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = reinterpret_cast<uchar *>(raw.data()) + y * stride;
        *out++ = 1; // Sub
        // The left neighbour starts at zero on every row, so the first pixel is stored as it is.
        // Differences wrap modulo 256: 4 after 250 is stored as 10, and a decoder gets 250 + 10 =
        // 260, which is 4 again.
        int pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < w; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            *out++ = uchar(r - pr);
            *out++ = uchar(g - pg);
            *out++ = uchar(b - pb);
            pr = r;
            pg = g;
            pb = b;
        }
    }
    // compressBound gives the worst case for the buffer; compress2 then overwrites packedSize with
    // the real length, which the truncate below relies on.
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.truncate(qsizetype(packedSize));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Appends one PNG chunk: length, type, data, checksum. The length counts the data alone while
    // the checksum covers type and data, so start is taken after the length. It is an offset, not
    // a pointer, because appending can move the buffer.
    auto chunk = [&png](const char *type, const QByteArray &data) {
        char be[4];
        qToBigEndian<quint32>(quint32(data.size()), be);
        png.append(be, 4);
        const qsizetype start = png.size();
        png.append(type, 4);
        png.append(data);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(png.constData() + start), uInt(png.size() - start));
        qToBigEndian<quint32>(quint32(crc), be);
        png.append(be, 4);
    };
    // The last three header bytes stay zero: deflate compression, the standard filter set and no
    // interlacing.
    QByteArray header(13, 0);
    qToBigEndian<quint32>(quint32(w), header.data());
    qToBigEndian<quint32>(quint32(h), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", QByteArray());
    return png;
}

// Changes the panel itself, so the new version stays on it after the save.
void PrepareForSaving(TMasterPanel &panel) { panel.SetDesignerVersion(TMasterPanel::ProgramVersionText()); }

} // namespace

bool HoldsLayout(const TLargeIniFile &store) { return store.FindSectionHeader(QStringLiteral("Master")) >= 0; }

QString NotALayoutReason() { return QStringLiteral("no [Master] section: not a layout written by this system"); }

TLayoutSaveResult SaveLayoutFile(TMasterPanel &panel, const QString &path)
{
    std::unique_ptr<TLargeIniFile> store = TLargeIniFile::CreateFresh(path);
    PrepareForSaving(panel);
    panel.SaveConfigData(*store);
    // The lost-character result describes the last write, so it can be read only after the flush.
    store->Flush();
    return TLayoutSaveResult{store->LastWriteLostCharacters()};
}

QByteArray LayoutBytes(TMasterPanel &panel)
{
    TLargeIniFile store{QString()};
    PrepareForSaving(panel);
    panel.SaveConfigData(store);
    // The bytes come straight from the store in memory, without a flush to disk.
    QByteArray bytes = store.EncodedBytes();
    // Saving drops the empty lines before the first section.
    while (bytes.startsWith("\r\n"))
        bytes.remove(0, 2);
    return bytes;
}

QString LostCharactersText(const QString &path)
{
    return QStringLiteral("%1: some characters are not in the Windows-1252 code page and were written as 0x1A")
        .arg(path);
}

// Rewrites relative picture references so that they reach the same files from toFolder, and
// returns how many changed. Moving from /designs/a to /designs/b turns "~pics/x.bmp" into
// "~../a/pics/x.bmp". Only the store in memory changes, and its current section is left at the
// last one visited.
int RebaseRelativePictures(TLargeIniFile &store, const QString &fromFolder, const QString &toFolder)
{
    const QDir from(fromFolder), to(toFolder);
    if (QDir::cleanPath(from.absolutePath()) == QDir::cleanPath(to.absolutePath()))
        return 0;
    int rewritten = 0;
    store.SetCurSubKey(QString());
    const QStringList sections = store.GetSubKeys();
    for (const QString &section : sections) {
        store.SetCurSubKey(section);
        // The keys are gathered before any value is written, so the walk over the store's lines
        // does not run while WriteString changes them.
        QStringList keys;
        const int header = store.FindSectionHeader(section);
        // A header that is not found is negative, which makes i start below 1 and skips the loop.
        for (int i = header + 1; i >= 1 && i < store.LineCount(); ++i) {
            const QString &line = store.Lines()[i];
            if (line.startsWith(QLatin1Char('[')))
                break;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                keys << line.left(eq);
        }
        for (const QString &key : keys) {
            const QString value = store.ReadString(key, QString());
            if (!PictureReference::IsReference(value))
                continue;
            const QString written = PictureReference::Path(value);
            // A single backslash in the old path is enough to have the new one written with
            // backslashes; the work in between uses forward slashes, as QDir expects.
            const bool backslashes = written.contains(QLatin1Char('\\'));
            const QString path = QString(written).replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Absolute paths do not depend on the design's folder and stay as they are. The colon
            // test also catches drive forms such as "C:x.bmp", which QDir may count as relative.
            if (path.isEmpty() || !QDir::isRelativePath(path) || (path.size() > 1 && path[1] == QLatin1Char(':')))
                continue;
            QString moved = to.relativeFilePath(from.absoluteFilePath(path));
            if (backslashes)
                moved.replace(QLatin1Char('/'), QLatin1Char('\\'));
            if (moved == written)
                continue;
            // Just the first line of the value is the path. Whatever follows from the first line
            // break on is carried over unchanged.
            const qsizetype end = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
            store.WriteString(key, QLatin1Char('~') + moved + (end < 0 ? QString() : value.mid(end)));
            ++rewritten;
        }
    }
    return rewritten;
}

void SendOpeningPreset(TMasterPanel &panel, const QDateTime &now)
{
    // The higher slot goes first, so the data for the minimum slot is what the panel receives
    // last.
    SendOpeningPreset(panel, now, panel.MinScanSlot() + 1);
    SendOpeningPreset(panel, now, panel.MinScanSlot());
}

void SendOpeningPreset(TMasterPanel &panel, const QDateTime &now, int scan)
{
    TMasterPanel::SendPresetData(&panel, scan, 0, now, TOpeningPreset::DoorOpen, TOpeningPreset::ArrivalUp,
                                 TOpeningPreset::TravelUp, TOpeningPreset::Temperature);
}

QImage PaintDesign(TMasterPanel &panel)
{
    QImage image = panel.RenderImage();
    // A null image means the picture could not be created, so the error names the size that was
    // asked for.
    if (image.isNull())
        throw EUserError(QStringLiteral("the design (%1 x %2) is too large to paint").arg(panel.Width()).arg(panel.Height()));
    return image;
}

void WriteImageFile(const QImage &image, const QString &path, TImageFileFormat format)
{
    // Format_RGB32 has no alpha to lose. A PNG from any other format goes through Qt's writer
    // below, as does one whose fast encoding came back empty.
    if (format == TImageFileFormat::ifPng && image.format() == QImage::Format_RGB32 && !image.isNull()) {
        const QByteArray png = encodeOpaquePng(image);
        if (!png.isEmpty()) {
            writeFileAtomically(path, png);
            return;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const char *name = format == TImageFileFormat::ifBmp ? "bmp" : format == TImageFileFormat::ifJpg ? "jpg" : "png";
    QImageWriter writer(&buffer, name);
    if (format == TImageFileFormat::ifJpg)
        writer.setQuality(90);
    // A bitmap of 24 bits, as painting programs expect.
    const QImage out = format == TImageFileFormat::ifPng ? image : image.convertToFormat(QImage::Format_RGB888);
    if (!writer.write(out))
        throw EUserError(QStringLiteral("cannot encode the picture %1: %2").arg(path, writer.errorString()));
    writeFileAtomically(path, bytes);
}

void WriteDesignImage(TMasterPanel &panel, const QString &path, TImageFileFormat format)
{
    WriteImageFile(PaintDesign(panel), path, format);
}

} // namespace zp
