// The header readers that look inside collected files: the TrueType "name"
// table of a font and the transparency kind of a PNG. Any bytes give an
// answer or a clean error.
#include "packaging/collectionbuilder.h"
#include "packaging/userfonts.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString folder = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-font-"));
    const QString path = folder + QStringLiteral("/input.ttf");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    for (auto platform : {zp::TTrueTypePlatform::ttpMicrosoft, zp::TTrueTypePlatform::ttpMacintosh}) {
        const auto name = zp::ReadTrueTypeFullName(path, platform);
        if (name && name->size() > 256)
            std::abort();
    }
    try {
        zp::PngTransparencyOf(path);
    } catch (const zp::EUserError &) {
    }
    return 0;
}
