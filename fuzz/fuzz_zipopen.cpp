// Opening and extracting archives from outside: any bytes must be opened or
// refused with an error; whatever is extracted stays inside the target folder
// and within the size bound, and nothing crashes.
#include "packaging/collectionopener.h"
#include "packaging/archive.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

// One private sandbox per process: the archive file, and a target folder inside "box".
const QString &sandbox()
{
    static const QString path = zp::makePrivateFolder(QStringLiteral("zephra-fuzz-zip-"));
    return path;
}

qint64 bytesUnder(const QString &dir, bool *escaped)
{
    qint64 total = 0;
    const QString base = QFileInfo(dir).canonicalFilePath() + '/';
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink() || !fi.canonicalFilePath().startsWith(base))
            *escaped = true;
        if (fi.isFile())
            total += fi.size();
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString archive = sandbox() + QStringLiteral("/input.zip");
    const QString box = sandbox() + QStringLiteral("/box");
    const QString target = box + QStringLiteral("/target");
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    zp::deleteFolderTree(box);
    QDir().mkpath(target);

    try {
        zp::FindCollectionLayout(archive);
    } catch (const zp::EUserError &) {
    }

    zp::TZipArchive zip;
    try {
        zip.openForReading(archive);
    } catch (const zp::EUserError &) {
        return 0;
    }
    zip.tagMatching(QStringLiteral("*.clt"));
    zip.taggedNames();
    zip.setPassword(QStringLiteral("GLOMBERT"));
    zp::TZipLimits limits;
    limits.maxEntrySize = 1 << 20;
    limits.maxTotalSize = 4 << 20;
    try {
        zip.extract(target, false, limits);
    } catch (const zp::EUserError &) {
    }
    bool escaped = false;
    const qint64 inside = bytesUnder(target, &escaped);
    // Nothing beside the target folder, nothing through links, nothing past the bound.
    if (escaped || QDir(box).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 1 ||
        inside > qint64(limits.maxTotalSize))
        std::abort();
    return 0;
}
