/*
 * Makes and clears working folders owned by a process, and judges whether a path can serve as an
 * output or input file. makeLockedFolder keeps an exclusive flock through the descriptor it
 * returns, and removeAbandonedFolders deletes a folder only if it gets that lock at once. Both
 * then call sameFile, because the path may have been removed or replaced between open and lock.
 */
#include "platform/folderlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

namespace {

// Device and inode together identify a file; lstat makes a link put at the path count as
// different.
bool sameFile(int fd, const QByteArray &path)
{
    struct stat byFd, byPath;
    return ::fstat(fd, &byFd) == 0 && ::lstat(path.constData(), &byPath) == 0 && byFd.st_dev == byPath.st_dev &&
           byFd.st_ino == byPath.st_ino;
}

QString kindOf(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return {};
}

} // namespace

int makeLockedFolder(QByteArray &templ)
{
    const QByteArray pattern = templ;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // mkdtemp overwrites the XXXXXX, so each retry needs the untouched pattern again.
        templ = pattern;
        if (!::mkdtemp(templ.data()))
            return -1;
        const int fd = ::open(templ.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            // rmdir may change errno, which the caller reads after -1.
            const int e = errno;
            ::rmdir(templ.constData());
            errno = e;
            return -1;
        }
        // Another process may have taken it for abandoned before our lock was held.
        if (::flock(fd, LOCK_EX) == 0 && sameFile(fd, templ))
            return fd;
        ::close(fd);
    }
    errno = EBUSY;
    return -1;
}

void removeAbandonedFolders(const QString &dir, const std::function<bool(const QString &name)> &wanted)
{
    // Hidden entries are listed because working folder names may start with a dot.
    const QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!wanted(name))
            continue;
        const QString path = dir + QLatin1Char('/') + name;
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // LOCK_NB skips a folder in use instead of waiting for it. Removal happens under the lock,
        // so a maker waiting in makeLockedFolder then finds its path gone and tries another name.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            sameFile(fd, native))
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

QString outputPathProblem(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return {}; // nothing there yet
    if (S_ISLNK(st.st_mode)) {
        if (::stat(native.constData(), &st) != 0) {
            if (errno == ELOOP)
                return QStringLiteral("it is a symbolic link that leads round in a loop");
            if (errno == ENOENT)
                return QStringLiteral("it is a symbolic link to \"%1\", which does not exist")
                    .arg(QDir::toNativeSeparators(QFile::symLinkTarget(path)));
            return {}; // the save itself names what stands in the way
        }
    }
    // For a link, st now describes its target, so a link to a folder is refused as well.
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder");
    return kindOf(st.st_mode);
}

QString inputPathProblem(const QString &path)
{
    struct stat st;
    // A path that stat cannot reach gives an empty answer, and so does a folder.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

} // namespace zp
