// The Flash header reader: any bytes give a header or "invalid", never a read
// past the data; the file reader agrees with the bytes reader, and a valid
// header's frame is what its signed fields say.
#include "media/swfheader.h"
#include "platform/tempfolder.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An exact-size copy, so reading one byte too far is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    zp::TSwfHeader h;
    const bool valid = zp::ReadSwfHeaderData(QByteArrayView(data, qsizetype(size)), h);
    if (valid && h.Signature != "FWS" && h.Signature != "CWS")
        std::abort();
    if (valid) {
        const QSize px = h.PixelSize();
        const qint64 w = (qint64(h.Xmax) - h.Xmin) / 20, hh = (qint64(h.Ymax) - h.Ymin) / 20;
        if (qAbs(px.width() - w) > 1 || qAbs(px.height() - hh) > 1 || h.FrameCount > 0xFFFF)
            std::abort();
    }

    static const QString folder = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-swf-"));
    const QString path = folder + QStringLiteral("/input.swf");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes);
    }
    zp::TSwfHeader fromFile;
    if (zp::ReadSwfHeader(path, fromFile) != valid || fromFile.Xmax != h.Xmax || fromFile.Version != h.Version)
        std::abort();
    return 0;
}
