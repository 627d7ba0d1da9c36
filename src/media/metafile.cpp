#include "media/metafile.h"

#include "media/picturelimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <emf2svg.h>

#include <climits>
#include <cstdlib>

namespace zp {

namespace {

// Larger metafiles than this are not drawings a display shows.
constexpr qint64 kMaxMetafileBytes = 64 * 1024 * 1024;
constexpr int kMaxSide = 16384;
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kWmfHeaderSize = 18;

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

void checkSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide || size.height() > kMaxSide)
        throw EInvalidGraphic(QStringLiteral("the metafile has no usable picture size"));
    const QString tooLarge = PicturePixelsProblem(size.width(), size.height());
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(tooLarge);
}

quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 i32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// The size a bitmap's header declares, at `at` inside [.., end): a DIB's
// BITMAPCOREHEADER or BITMAPINFOHEADER. The converters allocate it before
// they look at the pixel data, which compression lets be tiny.
QSize dibSize(const QByteArray &b, qint64 at, qint64 end)
{
    if (at < 0 || at + 12 > end)
        return QSize();
    const quint32 headerSize = u32(b, at);
    if (headerSize == 12)
        return QSize(u16(b, at + 4), u16(b, at + 6));
    if (headerSize < 16 || at + 12 > end)
        return QSize();
    // A negative width is no bitmap, and libwmf reads it as a huge one; a
    // negative height is a top-down bitmap.
    return QSize(int(std::min<qint64>(u32(b, at + 4), INT_MAX)),
                 int(std::min<qint64>(std::abs(qint64(i32(b, at + 8))), INT_MAX)));
}

// Whether a bitmap's header is one of the known kinds and its colour table,
// as the header declares it, lies inside [at, end): libwmf allocates the
// declared table before reading it (a count of 0xFFFFFFFF asked for 12 GB)
// and spins on a header of size 0.
bool dibSound(const QByteArray &b, qint64 at, qint64 end)
{
    if (at < 0 || at + 16 > end)
        return true; // no header to go by: dibSize gave no size either
    const quint32 headerSize = u32(b, at);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return false;
    const bool core = headerSize == 12;
    const quint32 bits = core ? u16(b, at + 10) : u16(b, at + 14);
    quint64 entries = bits <= 8 ? (quint64(1) << bits) : 0;
    if (!core && headerSize >= 36 && at + 36 <= end && u32(b, at + 32) != 0)
        entries = u32(b, at + 32);
    return qint64(headerSize) <= end - at && entries * (core ? 3 : 4) <= quint64(end - at - headerSize);
}

// Keeps the bitmap of the most pixels, and adds its pixels to the work.
void noteBitmap(QSize &largest, qint64 &pixels, QSize size)
{
    if (!size.isValid())
        return;
    const qint64 n = qint64(size.width()) * size.height();
    if (n > qint64(largest.width()) * largest.height())
        largest = size;
    pixels = std::min<qint64>(pixels + n, qint64(1) << 60);
}

// The drawing work of a metafile in records: each record and each polygon
// counts as one, and so do every four points and every 256 bitmap pixels
// (libwmf spends about 15 us a point and 0.25 us a pixel, about what a record
// costs in all).
qint64 metafileWork(qint64 records, qint64 points, qint64 pixels) { return records + points / 4 + pixels / 256; }

QString bitmapProblem(QSize largest)
{
    const QString problem = PicturePixelsProblem(largest.width(), largest.height());
    return problem.isEmpty() ? problem : QStringLiteral("a bitmap in the metafile: ") + problem;
}

// What the WMF's records say before anything draws them: how many there are
// (each costs a drawing node), the largest bitmap they carry and the first
// window origin and extent.
struct TWmfRecords {
    qint64 count = 0; // the drawing work, in records (metafileWork)
    quint32 largestWords = 3; // the largest record, in 16-bit words
    QSize largestBitmap{0, 0};
    bool brokenBitmap = false;
    bool hasOrg = false, hasExt = false;
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
};

// Where a WMF record's bitmap starts (bytes from the record's start) and
// whether it is an old device-dependent bitmap; 0 when it carries none.
int wmfBitmapAt(quint16 function, qint64 recordBytes, bool &oldBitmap)
{
    oldBitmap = false;
    // The blits carry a bitmap only when the record is longer than their parameters.
    const bool withBitmap = recordBytes != ((function >> 8) + 3) * 2;
    switch (function) {
    case 0x0940: return withBitmap ? 22 : 0; // DIBBITBLT
    case 0x0B41: return withBitmap ? 26 : 0; // DIBSTRETCHBLT
    case 0x0F43: return 28;                  // STRETCHDIB
    case 0x0D33: return 24;                  // SETDIBTODEV
    case 0x0142: return 10;                  // DIBCREATEPATTERNBRUSH
    case 0x01F9: oldBitmap = true; return 6; // CREATEPATTERNBRUSH
    case 0x0922: oldBitmap = withBitmap; return withBitmap ? 22 : 0; // BITBLT
    case 0x0B23: oldBitmap = withBitmap; return withBitmap ? 26 : 0; // STRETCHBLT
    default: return 0;
    }
}

TWmfRecords scanWmf(const QByteArray &wmf, qsizetype header)
{
    TWmfRecords r;
    const qint64 limit = MaxMetafileRecords();
    qint64 points = 0, pixels = 0;
    qsizetype p = header + kWmfHeaderSize;
    while (p + 6 <= wmf.size()) {
        const qint64 bytes = qint64(u32(wmf, p)) * 2;
        const quint16 function = u16(wmf, p + 4);
        r.largestWords = quint32(std::max<qint64>(r.largestWords, std::min<qint64>(bytes, wmf.size() - p) / 2));
        if (bytes < 6 || bytes > wmf.size() - p)
            break; // the converter reports what is wrong with it
        const qint64 room = (bytes - 6) / 4; // points the record can hold
        if ((function == 0x0324 || function == 0x0325) && bytes >= 8) { // Polygon, Polyline
            points += std::min<qint64>(u16(wmf, p + 6), room);
        } else if (function == 0x0538 && bytes >= 8) { // PolyPolygon: count, counts, points
            const qint64 polygons = std::min<qint64>(u16(wmf, p + 6), (bytes - 8) / 2);
            qint64 inRecord = 0;
            for (qint64 i = 0; i < polygons; ++i)
                inRecord += u16(wmf, p + 8 + 2 * i);
            r.count += polygons;
            points += std::min(inRecord, room);
        }
        bool oldBitmap = false;
        if (const int at = wmfBitmapAt(function, bytes, oldBitmap)) {
            if (!oldBitmap) {
                noteBitmap(r.largestBitmap, pixels, dibSize(wmf, p + at, p + bytes));
                r.brokenBitmap = r.brokenBitmap || !dibSound(wmf, p + at, p + bytes);
            }
            else if (p + at + 6 <= p + bytes) // Bitmap16: type, width, height
                noteBitmap(r.largestBitmap, pixels,
                           QSize(qAbs(int(qint16(u16(wmf, p + at + 2)))), qAbs(int(qint16(u16(wmf, p + at + 4))))));
        }
        if (metafileWork(++r.count, points, pixels) > limit || function == 0) // 0: end of file
            break;
        const auto param = [&](int i) { return int(qint16(u16(wmf, p + 6 + 2 * i))); };
        if (bytes >= 10 && function == 0x020B && !r.hasOrg) { // SetWindowOrg: y, x
            r.hasOrg = true;
            r.orgY = param(0);
            r.orgX = param(1);
        } else if (bytes >= 10 && function == 0x020C && !r.hasExt) { // SetWindowExt: y, x
            r.hasExt = true;
            r.extY = param(0);
            r.extX = param(1);
        }
        p += qsizetype(bytes);
    }
    r.count = metafileWork(r.count, points, pixels);
    return r;
}

// A placeable header for a WMF that has none: its window at 96 units per
// inch, the units a metafile without one is drawn in on screen.
QByteArray placeableHeaderFor(const TWmfRecords &r)
{
    const int left = std::min(r.orgX, r.orgX + r.extX), right = std::max(r.orgX, r.orgX + r.extX);
    const int top = std::min(r.orgY, r.orgY + r.extY), bottom = std::max(r.orgY, r.orgY + r.extY);
    if (right == left || bottom == top || left < -32768 || top < -32768 || right > 32767 || bottom > 32767)
        throw EInvalidGraphic(QStringLiteral("the metafile has no usable picture size"));
    QByteArray h(kPlaceableSize, '\0');
    char *d = h.data();
    qToLittleEndian<quint32>(kPlaceableKey, d);
    qToLittleEndian<qint16>(qint16(left), d + 6);
    qToLittleEndian<qint16>(qint16(top), d + 8);
    qToLittleEndian<qint16>(qint16(right), d + 10);
    qToLittleEndian<qint16>(qint16(bottom), d + 12);
    qToLittleEndian<quint16>(96, d + 14);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(d + 2 * i);
    qToLittleEndian<quint16>(sum, d + 20);
    return h;
}

struct TEmfRecords {
    qint64 count = 0; // the drawing work, in records (metafileWork)
    QSize largestBitmap{0, 0};
    bool brokenBitmap = false;
};

TEmfRecords scanEmf(const QByteArray &emf)
{
    TEmfRecords r;
    const qint64 limit = MaxMetafileRecords();
    qint64 points = 0, pixels = 0;
    qsizetype p = 0;
    while (p + 8 <= emf.size()) {
        const quint32 type = u32(emf, p);
        const quint32 bytes = u32(emf, p + 4);
        if (bytes < 8 || bytes % 4 != 0 || bytes > quint64(emf.size() - p))
            break; // the converter reports what is wrong with it
        // The poly records (16-bit points from 85 on) give their counts after the bounds.
        const auto pointsIn = [&](int countAt, int pointBytes) {
            return countAt + 4 <= qint64(bytes) ? std::min<qint64>(u32(emf, p + countAt), qint64(bytes) / pointBytes) : 0;
        };
        switch (type) {
        case 2: case 3: case 4: case 5: case 6: case 56: points += pointsIn(24, 8); break;
        case 85: case 86: case 87: case 88: case 89: case 92: points += pointsIn(24, 4); break;
        case 7: case 8: r.count += pointsIn(24, 4), points += pointsIn(28, 8); break;
        case 90: case 91: r.count += pointsIn(24, 4), points += pointsIn(28, 4); break;
        default: break;
        }
        // Where the records with bitmaps keep the offset of each bitmap's header.
        int offsets[2] = {0, 0};
        switch (type) {
        case 76: case 77: case 114: case 116: offsets[0] = 84; break; // blits, alpha and transparent blends
        case 78: offsets[0] = 84, offsets[1] = 112; break;            // MASKBLT
        case 79: offsets[0] = 96, offsets[1] = 124; break;            // PLGBLT
        case 80: case 81: offsets[0] = 48; break;                     // SETDIBITSTODEVICE, STRETCHDIBITS
        case 93: case 94: offsets[0] = 16; break;                     // mono and DIB pattern brushes
        case 95: offsets[0] = 12; break;                              // EXTCREATEPEN
        default: break;
        }
        for (int field : offsets)
            if (field && field + 8 <= qint64(bytes)) {
                const quint32 offset = u32(emf, p + field), length = u32(emf, p + field + 4);
                if (length >= 12 && offset <= bytes && length <= bytes - offset) {
                    noteBitmap(r.largestBitmap, pixels, dibSize(emf, p + offset, p + offset + length));
                    r.brokenBitmap = r.brokenBitmap || !dibSound(emf, p + offset, p + offset + length);
                }
            }
        if (metafileWork(++r.count, points, pixels) > limit || type == 14) // 14: end of file
            break;
        p += qsizetype(bytes);
    }
    r.count = metafileWork(r.count, points, pixels);
    return r;
}

} // namespace

QByteArray WmfToSvg(const QByteArray &wmf, QSize &size)
{
    const bool placeable = wmf.size() >= 4 && u32(wmf, 0) == kPlaceableKey;
    const qsizetype header = placeable ? kPlaceableSize : 0;
    if (wmf.size() < header + kWmfHeaderSize || (u16(wmf, header) != 1 && u16(wmf, header) != 2) ||
        u16(wmf, header + 2) != 9)
        throw EInvalidGraphic(QStringLiteral("not a Windows metafile"));
    const TWmfRecords records = scanWmf(wmf, header);
    const QString tooLarge = bitmapProblem(records.largestBitmap);
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(tooLarge);
    if (records.brokenBitmap)
        throw EInvalidGraphic(QStringLiteral("a bitmap in the metafile is damaged (its header or colour table does not fit)"));
    const QString tooMany = MetafileRecordsProblem(records.count);
    if (!tooMany.isEmpty())
        throw EInvalidGraphic(tooMany);
    // libwmf reads from a writable buffer; without a placeable header it
    // guesses a square from the drawing, so the window records give the frame.
    QByteArray bytes;
    if (placeable)
        bytes = wmf;
    else if (records.hasExt)
        bytes = placeableHeaderFor(records) + wmf;
    else
        throw EInvalidGraphic(QStringLiteral("the metafile has neither a placeable header nor a window extent"));
    // libwmf allocates the header's largest-record size up front, whatever the
    // file holds: it gets the largest record there is.
    qToLittleEndian<quint32>(records.largestWords, bytes.data() + (bytes.size() - wmf.size()) + header + 12);

    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    // Quiet: a file that is no metafile is reported to the caller, not on stderr.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None || !api) {
        if (api)
            wmf_api_destroy(api);
        throw EInvalidGraphic(QStringLiteral("libwmf cannot start"));
    }
    QByteArray svg;
    QString failure;
    wmf_svg_t *device = WMF_SVG_GetData(api);
    wmfD_Rect box{};
    unsigned int width = 0, height = 0;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) != wmf_E_None)
        failure = QStringLiteral("not a Windows metafile");
    else if (wmf_scan(api, 0, &box) != wmf_E_None || wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None)
        failure = QStringLiteral("the metafile cannot be read");
    if (failure.isEmpty()) {
        size = QSize(int(std::min<unsigned>(width, kMaxSide + 1)), int(std::min<unsigned>(height, kMaxSide + 1)));
        try {
            checkSize(size);
        } catch (const EInvalidGraphic &e) {
            failure = e.message();
        }
    }
    if (failure.isEmpty()) {
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = box;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        if (!device->out || wmf_play(api, 0, &box) != wmf_E_None) {
            failure = QStringLiteral("the metafile cannot be drawn");
        }
        if (device->out) {
            char *text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            device->out = nullptr;
            if (text && failure.isEmpty())
                svg = QByteArray(text, qsizetype(length));
        }
    }
    wmf_api_destroy(api); // frees what libwmf allocated, the SVG text included
    if (!failure.isEmpty())
        throw EInvalidGraphic(failure);
    // libwmf's SVG device gives every fill half opacity; the file's brushes are opaque.
    svg.replace("fill-opacity:0.5; ", "");
    return svg;
}

QByteArray EmfToSvg(const QByteArray &emf, QSize &size)
{
    if (emf.size() < 88 || u32(emf, 0) != 1 || u32(emf, 40) != 0x464D4520)
        throw EInvalidGraphic(QStringLiteral("not an enhanced metafile"));
    const TEmfRecords records = scanEmf(emf);
    const QString tooLarge = bitmapProblem(records.largestBitmap);
    if (!tooLarge.isEmpty())
        throw EInvalidGraphic(tooLarge);
    if (records.brokenBitmap)
        throw EInvalidGraphic(QStringLiteral("a bitmap in the metafile is damaged (its header or colour table does not fit)"));
    const QString tooMany = MetafileRecordsProblem(records.count);
    if (!tooMany.isEmpty())
        throw EInvalidGraphic(tooMany);
    // The picture's size is its frame (0.01 mm) at 96 pixels per inch, whatever
    // the resolution it was recorded at; a writer that leaves the frame empty
    // gets its bounds (inclusive device pixels).
    const auto toPixels = [](qint64 hundredthsMm) { return (hundredthsMm * 96 + 1270) / 2540; };
    qint64 w = toPixels(qint64(i32(emf, 32)) - i32(emf, 24));
    qint64 h = toPixels(qint64(i32(emf, 36)) - i32(emf, 28));
    if (w <= 0 || h <= 0) {
        w = qint64(i32(emf, 16)) - i32(emf, 8) + 1;
        h = qint64(i32(emf, 20)) - i32(emf, 12) + 1;
    }
    size = QSize(int(std::clamp<qint64>(w, 0, kMaxSide + 1)), int(std::clamp<qint64>(h, 0, kMaxSide + 1)));
    checkSize(size);

    generatorOptions options{};
    options.nameSpace = const_cast<char *>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    QByteArray bytes = emf;
    // libemf2svg reads the header's description where the header says and up
    // to a terminator it does not bound, even past the file's end; nothing
    // drawn needs it, so it is dropped. A pixel format descriptor that does not
    // lie inside the header is dropped too.
    qToLittleEndian<quint32>(0, bytes.data() + 60); // nDescription
    qToLittleEndian<quint32>(0, bytes.data() + 64); // offDescription
    const qint64 headerSize = std::min<qint64>(u32(emf, 4), emf.size());
    if (headerSize >= 100) {
        const qint64 length = u32(emf, 88), offset = u32(emf, 92);
        if (length != 0 && (offset < 100 || offset > headerSize || length > headerSize - offset)) {
            qToLittleEndian<quint32>(0, bytes.data() + 88);
            qToLittleEndian<quint32>(0, bytes.data() + 92);
        }
    }
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &out, &length, &options);
    QByteArray svg = out ? QByteArray(out, qsizetype(length)) : QByteArray();
    std::free(out);
    if (!ok || svg.isEmpty())
        throw EInvalidGraphic(QStringLiteral("the enhanced metafile cannot be drawn"));
    return svg;
}

// ---------------------------------------------------------------------------

TMetafileGraphic::TMetafileGraphic() { SetTransparent(true); }
TMetafileGraphic::~TMetafileGraphic() = default;

void TMetafileGraphic::Assign(const TGraphic &source)
{
    if (auto *meta = dynamic_cast<const TMetafileGraphic *>(&source)) {
        fSvg = meta->fSvg;
        fSize = meta->fSize;
        fRenderer = meta->fRenderer;
        return;
    }
    TGraphic::Assign(source);
}

void TMetafileGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (fRenderer)
        fRenderer->render(&canvas, QRectF(rect));
}

void TMetafileGraphic::SetWidth(int value)
{
    if (value > 0 && value <= kMaxSide)
        fSize.setWidth(value);
}

void TMetafileGraphic::SetHeight(int value)
{
    if (value > 0 && value <= kMaxSide)
        fSize.setHeight(value);
}

void TMetafileGraphic::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture \"%1\": %2").arg(nativePath(fileName), file.errorString()));
    if (file.size() > kMaxMetafileBytes)
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture \"%1\": the metafile is larger than 64 MB")
                                  .arg(nativePath(fileName)));
    const QByteArray bytes = file.readAll();
    QSize size;
    try {
        const bool enhanced = QFileInfo(fileName).suffix().compare(QLatin1String("emf"), Qt::CaseInsensitive) == 0;
        const QByteArray svg = enhanced ? EmfToSvg(bytes, size) : WmfToSvg(bytes, size);
        setSvg(svg, size, fileName);
    } catch (const EInvalidGraphic &e) {
        throw EInvalidGraphic(QStringLiteral("Cannot decode the picture \"%1\": %2").arg(nativePath(fileName), e.message()));
    }
}

void TMetafileGraphic::setSvg(const QByteArray &svg, QSize size, const QString &fileName)
{
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid())
        throw EInvalidGraphic(QStringLiteral("the drawing of \"%1\" cannot be shown").arg(nativePath(fileName)));
    fSvg = svg;
    fSize = size;
    fRenderer = std::move(renderer);
}

void TMetafileGraphic::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMetafileGraphic to a File"));
}

void TMetafileGraphic::LoadFromStream(QIODevice &)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TMetafileGraphic from a Stream"));
}

void TMetafileGraphic::SaveToStream(QIODevice &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMetafileGraphic to a Stream"));
}

void TMetafileGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TMetafileGraphic from the Clipboard"));
}

void TMetafileGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TMetafileGraphic to the Clipboard"));
}

} // namespace zp
