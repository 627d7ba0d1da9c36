/*
 * Replaces a file by building the new one in a locked folder beside the target and renaming it
 * into place. writeFileAtomically checks the path, has TStagingFolder prepare the folder, writes
 * and syncs the staged file, then calls moveIntoPlace. The constructor records a problem text or
 * an errno, so isValid() must be checked before stagedPath() is used. When a later step throws,
 * the staging destructor clears the folder.
 */
#include "platform/atomicfile.h"

#include "platform/errors.h"
#include "platform/folderlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

namespace {

QString reason(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

TStagingFolder::TStagingFolder(const QString &target)
{
    QFileInfo info(target);
    fProblem = outputPathProblem(info.absoluteFilePath());
    if (!fProblem.isEmpty()) {
        // Gives error() a nonzero value for a refused path too; errorText() prefers the fuller
        // problem text.
        fError = EINVAL;
        return;
    }
    // A link is saved through: the file it points to is replaced, the link stays.
    if (info.isSymLink())
        info = QFileInfo(info.canonicalFilePath());
    fTarget = info.absoluteFilePath();
    // Taken after links are resolved, so staging happens beside the real file and the rename stays
    // within one folder tree.
    const QString dir = info.absolutePath();
    const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(".zpsave-");
    removeAbandonedFolders(dir, [&](const QString &name) { return name.startsWith(prefix); });
    QByteArray templ = QFile::encodeName(dir + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    fFd = makeLockedFolder(templ);
    if (fFd < 0) {
        fError = errno;
        return;
    }
    fPath = QFile::decodeName(templ);
    fStaged = fPath + QLatin1Char('/') + info.fileName();
}

QString TStagingFolder::errorText() const
{
    if (!fProblem.isEmpty())
        return fProblem;
    return fError ? reason(fError) : QString();
}

TStagingFolder::~TStagingFolder()
{
    if (fFd < 0)
        return;
    // The folder goes while its lock is still held; closing the descriptor is what frees the lock.
    QDir(fPath).removeRecursively();
    ::close(fFd);
}

int TStagingFolder::moveIntoPlace(bool keepPermissions) const
{
    const QByteArray from = QFile::encodeName(fStaged);
    const QByteArray to = QFile::encodeName(fTarget);
    struct stat old;
    // The mode is copied before the rename, so the target never shows up with the wrong
    // permissions. With no old file, stat fails and the staged mode stands. The mask 07777 drops
    // the file type bits.
    if (keepPermissions && ::stat(to.constData(), &old) == 0 && ::chmod(from.constData(), old.st_mode & 07777) != 0)
        return errno;
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

void writeFileAtomically(const QString &path, const QByteArray &data, TFileAccess access)
{
    const bool ownerOnly = access == TFileAccess::taOwnerOnly;
    const QFileInfo existing(path);
    if (existing.isDir())
        fail(path, QStringLiteral("it is a folder"));
    // A rename needs write access to the folder, not to the file, so without this check a
    // read-only file would be replaced.
    if (existing.exists() && !existing.isWritable())
        fail(path, QStringLiteral("the existing file is not writable"));

    TStagingFolder staging(path);
    if (!staging.isValid())
        fail(path, staging.errorText());
    const QByteArray staged = QFile::encodeName(staging.stagedPath());
    // The owner-only mode applies from creation, while 0666 is narrowed by the umask.
    const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0)
        fail(path, reason(errno));
    // A short write (full disk) is retried until the system says why it stops.
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported. The code is saved
            // first because close may change errno.
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            fail(path, reason(e));
        }
        p += n;
        left -= n;
    }
    // On disk before it replaces the old file, so a power cut cannot leave an empty one.
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        fail(path, reason(e));
    }
    if (::close(fd) != 0)
        fail(path, reason(errno));
    if (const int e = staging.moveIntoPlace(!ownerOnly))
        fail(path, reason(e));
}

} // namespace zp
