// Still pictures as the designer meets them: the image-size check and the
// picture loader of every still format. The first byte picks the file's
// extension, the rest is its content. Any bytes give a picture, or a refusal
// with an error, never a crash; a loaded picture has a size and draws.
#include "media/graphic.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"
#include "platform/userinterface.h"
#include "surface/imagesizecheck.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

namespace {

class TSilentUserInterface : public zp::TConsoleUserInterface {
public:
    zp::TMsgResult messageBox(const QString &, zp::TMsgKind, zp::TMsgButtons, const QString &) override
    {
        return zp::TMsgResult::mrOK;
    }
};

const char *const kExtensions[] = {"bmp", "png", "jpg", "jpeg", "ico", "tif", "tiff", "tga", "wmf", "emf", "swf"};

} // namespace

// Fontconfig keeps its caches for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static TSilentUserInterface ui;
    zp::setUserInterface(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QString folder = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-picture-"));
    const char *ext = kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
    const QString path = folder + QStringLiteral("/input.") + QLatin1String(ext);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }

    const QSize checked = zp::CheckedPictureSize(path);
    if (checked.isValid() && (checked.width() < 0 || checked.height() < 0))
        std::abort();
    zp::CheckImageSize(path, 640, 480, true);

    zp::TPicture picture;
    try {
        picture.LoadFromFile(path);
    } catch (const zp::EUserError &) {
        return 0;
    }
    if (!picture.Graphic() || picture.Width() <= 0 || picture.Height() <= 0)
        std::abort();
    QImage canvas(32, 24, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    picture.Draw(p, QRect(2, 2, 28, 20));
    return 0;
}
