#include "media/metafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <emf2svg.h>

#include <cstdlib>

namespace zp {

namespace {

// Larger metafiles than this are not drawings a display shows.
constexpr qint64 kMaxMetafileBytes = 64 * 1024 * 1024;
constexpr int kMaxSide = 16384;

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

void checkSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide || size.height() > kMaxSide)
        throw EInvalidGraphic(QStringLiteral("the metafile has no usable picture size"));
}

} // namespace

QByteArray WmfToSvg(const QByteArray &wmf, QSize &size)
{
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
    QByteArray bytes = wmf; // libwmf reads from a writable buffer
    wmf_svg_t *device = WMF_SVG_GetData(api);
    wmfD_Rect box{};
    unsigned int width = 0, height = 0;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) != wmf_E_None)
        failure = QStringLiteral("not a Windows metafile");
    else if (wmf_scan(api, 0, &box) != wmf_E_None || wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None)
        failure = QStringLiteral("the metafile cannot be read");
    if (failure.isEmpty()) {
        size = QSize(int(std::min<unsigned>(width, kMaxSide + 1)), int(std::min<unsigned>(height, kMaxSide + 1)));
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
    checkSize(size);
    return svg;
}

QByteArray EmfToSvg(const QByteArray &emf, QSize &size)
{
    // The header's bounds (inclusive device pixels) give the picture's size.
    if (emf.size() < 88 || qFromLittleEndian<quint32>(emf.constData()) != 1 ||
        qFromLittleEndian<quint32>(emf.constData() + 40) != 0x464D4520)
        throw EInvalidGraphic(QStringLiteral("not an enhanced metafile"));
    const auto at = [&](int offset) { return qFromLittleEndian<qint32>(emf.constData() + offset); };
    const qint64 w = qint64(at(16)) - at(8) + 1;
    const qint64 h = qint64(at(20)) - at(12) + 1;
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
