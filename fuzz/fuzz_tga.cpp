// TGA decoder: any bytes must either decode into a consistent picture or be
// refused with an error, never crash or read out of bounds. Decoded pictures
// are also blended (both sampling paths), saved and decoded again.
#include "media/tgaimage.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    zp::TTgaImage img;
    try {
        img.LoadFromData(bytes, QStringLiteral("fuzz.tga"));
    } catch (const zp::EUserError &) {
        return 0;
    }
    if (img.FBm.width() != img.FWidth || img.FBm.height() != img.FHeight)
        std::abort();

    QImage canvas(24, 16, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        img.Draw(p, QRect(0, 0, 24, 16));
        img.Draw(p, QRect(-5, 3, 1, 40));
        img.Draw(p, QRect(20, 10, 9, 9));
        p.setTransform(QTransform::fromScale(2, 2)); // the path for devices that cannot be read back
        img.Draw(p, QRect(1, 1, 7, 5));
    }

    zp::TTgaImage again;
    again.LoadFromData(img.SaveToData(), QStringLiteral("fuzz-again.tga"));
    if (again.FBm.convertToFormat(QImage::Format_ARGB32) != img.FBm.convertToFormat(QImage::Format_ARGB32))
        std::abort();
    return 0;
}
