// Metafiles as the picture loader meets them: WMF through libwmf and EMF
// through libemf2svg, each turned into SVG and drawn. An input starting with
// an EMF header record (type 1) is saved as ".emf", any other as ".wmf".
// Any bytes give a picture of a bounded, usable size or a refusal with an
// error, never a crash or an out-of-bounds access.
#include "media/graphic.h"
#include "media/picturelimits.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/tempfolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

// Fontconfig keeps its caches for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The default limits, whatever the machine's settings file says.
    static zp::TSettings defaults(QStringLiteral("/nonexistent/zephra-fuzz-metafile.ini"));
    zp::setSettings(&defaults);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString folder = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-metafile-"));
    const bool enhanced = size >= 4 && qFromLittleEndian<quint32>(data) == 1;
    const QString path = folder + (enhanced ? QStringLiteral("/input.emf") : QStringLiteral("/input.wmf"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    zp::TPicture picture;
    try {
        picture.LoadFromFile(path);
    } catch (const zp::EUserError &) {
        return 0;
    }
    // Accepted: a size the rest of the program can lay out and allocate.
    const int w = picture.Width(), h = picture.Height();
    if (!picture.Graphic() || w <= 0 || h <= 0 || w > 16384 || h > 16384 || qint64(w) * h > zp::MaxPicturePixels())
        std::abort();
    QImage canvas(32, 24, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    picture.Draw(p, QRect(2, 2, 28, 20));
    return 0;
}
