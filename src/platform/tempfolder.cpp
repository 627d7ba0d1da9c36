#include "platform/tempfolder.h"

#include "platform/errors.h"
#include "platform/folderlock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zp {

QString systemTempFolder()
{
    QString t = QDir::tempPath();
    while (t.size() > 1 && t.endsWith('/'))
        t.chop(1);
    return t;
}

namespace {

// The locks on the folders this process made, by path; a folder's lock goes
// when the folder is deleted or the process ends.
QMutex gLocksMutex;
QHash<QString, int> gLocks;

// What is left of prefix once the process id in it is gone ("ZYN1234-" is
// "ZYN-"), so folders of every process of one kind are found.
QRegularExpression familyOf(const QString &prefix)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString pattern = QRegularExpression::escape(prefix);
    pattern.replace(digits, QStringLiteral("\\d+"));
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("[A-Za-z0-9]{6}$"));
}

} // namespace

QString makePrivateFolder(const QString &prefix)
{
    const QString temp = systemTempFolder();
    // Folders of processes that died (killed mid-work) go first; a running
    // process holds the lock on its own.
    const QRegularExpression family = familyOf(prefix);
    removeAbandonedFolders(temp, [&](const QString &name) { return family.match(name).hasMatch(); });
    // mkdtemp: a random name, mode 0700, and never an existing path.
    QByteArray templ = QFile::encodeName(temp + '/' + prefix + QStringLiteral("XXXXXX"));
    const int fd = makeLockedFolder(templ);
    if (fd < 0)
        throw EUserError(QStringLiteral("Cannot create a working folder in \"%1\": %2")
                             .arg(QDir::toNativeSeparators(temp), QString::fromLocal8Bit(std::strerror(errno))));
    const QString path = QFile::decodeName(templ);
    QMutexLocker lock(&gLocksMutex);
    gLocks.insert(path, fd);
    return path;
}

namespace {

void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner |
                                    QFileDevice::ExeOwner);
}

bool removeTree(const QString &folder)
{
    bool ok = true;
    makeWritable(folder);
    QDir dir(folder);
    const QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : items) {
        if (item.isSymLink()) {
            // The link itself goes; what it points at is none of our business.
            ok = QFile::remove(item.absoluteFilePath()) && ok;
        } else if (item.isDir()) {
            ok = removeTree(item.absoluteFilePath()) && ok;
        } else {
            if (!item.isWritable())
                QFile::setPermissions(item.absoluteFilePath(), item.permissions() | QFileDevice::WriteOwner);
            ok = QFile::remove(item.absoluteFilePath()) && ok;
        }
    }
    // The folder itself is removed even after an error on the way (it then fails if not empty).
    ok = QDir().rmdir(folder) && ok;
    return ok;
}

} // namespace

bool deleteFolderTree(const QString &folder)
{
    if (folder.isEmpty())
        return true;
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    const bool removed = removeTree(info.absoluteFilePath());
    QMutexLocker lock(&gLocksMutex);
    if (const auto it = gLocks.find(folder); it != gLocks.end()) {
        ::close(*it);
        gLocks.erase(it);
    }
    return removed;
}

TPrivateFolder::TPrivateFolder(const QString &prefix) : fPath(makePrivateFolder(prefix)) {}

TPrivateFolder::~TPrivateFolder() { deleteFolderTree(fPath); }

QString TPrivateFolder::newSubfolder()
{
    const QString sub = fPath + QStringLiteral("/%1").arg(++fSubfolders);
    if (!QDir().mkpath(sub))
        throw EUserError(QStringLiteral("Cannot create folder \"%1\"").arg(QDir::toNativeSeparators(sub)));
    return sub;
}

} // namespace zp
