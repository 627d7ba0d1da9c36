/*
 * Resolves the paths written in layouts, copies files and compares them for the packaging
 * commands. A copy goes to a staged file first, gets the source's time, is flushed to disk and
 * takes the target's place as the last step, so a failure before that leaves the target as it was.
 * Because the copy keeps the time, SameSizeAndTime() can later recognise it without reading it,
 * while SameContents() reads both files when the bytes themselves must decide.
 */
#include "packaging/fileops.h"

#include "platform/atomicfile.h"
#include "platform/folderlock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

QString ReferenceFilePath(const QString &referencePath, const QString &baseFolder)
{
    if (referencePath.isEmpty())
        return {};
    QString p = referencePath;
    // Must come before the absolute test, because Qt splits paths at "/" here. With the base
    // "/d/set", "..\pics\a.png" becomes "/d/pics/a.png".
    p.replace('\\', '/');
    if (QDir::isAbsolutePath(p))
        return QDir::cleanPath(p);
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(p));
}

bool CopyFileKeepingTime(const QString &from, const QString &to, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A FIFO or a device would never end or hang the copy.
    if (const QString why = inputPathProblem(from); !why.isEmpty())
        return fail(QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(from), why));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Taken before the first read: if the source changes during the copy, the copy carries the
    // older time, not that of the newer content.
    const QDateTime mtime = QFileInfo(from).lastModified();
    // Built beside the target and renamed over it: a read-only target is
    // replaced like any other, and a killed copy leaves what the next one clears.
    TStagingFolder staging(to);
    if (!staging.isValid())
        return fail(QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(to), staging.errorText()));
    // Written with the system's own calls, so a full disk is named as such.
    const int fd = ::open(QFile::encodeName(staging.stagedPath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto failClosing = [&](int e) {
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    };
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            ::close(fd);
            return fail(in.errorString());
        }
        if (n == 0)
            break;
        // A short write (full disk) is retried until the system says why it stops.
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return failClosing(w < 0 ? errno : ENOSPC);
            done += w;
        }
    }
    const qint64 ms = mtime.toMSecsSinceEpoch();
    // 1500 ms becomes 1 s and 500000000 ns; the access time is left alone.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000L}};
    // The time is set after the last write, which would itself change it, and fsync runs before
    // the rename so that the target's name does not come to stand for data not yet on disk.
    if (::futimens(fd, times) != 0 || ::fsync(fd) != 0)
        return failClosing(errno);
    // close() can still report a failed write. The descriptor is given up even then, so
    // failClosing() would close it twice.
    if (::close(fd) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (const int e = staging.moveIntoPlace())
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    return true;
}

bool SameSizeAndTime(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.size() == fb.size() &&
           fa.lastModified().toSecsSinceEpoch() == fb.lastModified().toSecsSinceEpoch();
}

bool SameContents(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray ca = fa.read(kChunk), cb = fb.read(kChunk);
        if (ca != cb)
            return false;
        // An empty read means the end or an error, so two empty chunks count as equality only when
        // both files ended without an error.
        if (ca.isEmpty())
            return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError && fa.atEnd() && fb.atEnd();
    }
}

// "a.b/c" with "zip" gives "a.b/c.zip", since that dot belongs to the folder; "x.tar.gz" gives
// "x.tar.zip".
QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype sep = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const qsizetype dot = path.lastIndexOf('.');
    if (dot > sep)
        return path.left(dot + 1) + ext;
    return path + '.' + ext;
}

} // namespace zp
