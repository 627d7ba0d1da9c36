#include "platform/tempfolder.h"

#include "platform/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zp {

QString systemTempFolder()
{
    QString t = QDir::tempPath();
    while (t.size() > 1 && t.endsWith('/'))
        t.chop(1);
    return t;
}

QString makePrivateFolder(const QString &prefix)
{
    // QTemporaryDir creates the folder with mkdtemp semantics: a random name,
    // mode 0700, and it fails rather than reuse an existing path.
    QTemporaryDir dir(systemTempFolder() + '/' + prefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        throw EUserError(QStringLiteral("Cannot create a working folder in \"%1\": %2")
                             .arg(QDir::toNativeSeparators(systemTempFolder()), dir.errorString()));
    dir.setAutoRemove(false);
    return dir.path();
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
    return removeTree(info.absoluteFilePath());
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
