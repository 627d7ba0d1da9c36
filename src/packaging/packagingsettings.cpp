/*
 * Reads the packaging settings afresh on each call and falls back to built-in values where a
 * setting is empty or out of range.
 */
#include "packaging/packagingsettings.h"

#include "platform/settings.h"

#include <QtGlobal>

// Resources of a static library must be pulled in by name.
static void initPackagingResources() { Q_INIT_RESOURCE(packaging); }

namespace zp {

QString InstallerPassword()
{
    const QString pw = settings().readString(kInstallerSection, kInstallerPasswordKey);
    return pw.isEmpty() ? QString::fromLatin1(kDefaultInstallerPassword) : pw;
}

QString StandInInstallerProgramArchive()
{
    // The resource has to be registered before the returned path can be opened. The macro does not
    // work inside a namespace, hence the helper outside it.
    initPackagingResources();
    return QStringLiteral(":/packaging/USBInstallerExe-standin.zip");
}

TZipLimits ExtractionLimits()
{
    TZipLimits limits;
    int mb = settings().readInteger(kCollectionSection, kMaxExtractedKey, kDefaultMaxExtractedMB);
    if (mb < 1)
        mb = kDefaultMaxExtractedMB;
    // Widened before the shift, since 2048 << 20 is 2147483648 and does not fit an int.
    limits.maxTotalSize = quint64(mb) << 20;
    // The limit for one entry is lowered to the total when needed, but not raised.
    limits.maxEntrySize = qMin(limits.maxEntrySize, limits.maxTotalSize);
    return limits;
}

QString InstallerProgramArchive()
{
    // A setting of blanks counts as empty.
    const QString path = settings().readString(kInstallerSection, kInstallerProgramKey).trimmed();
    return path.isEmpty() ? StandInInstallerProgramArchive() : path;
}

} // namespace zp
