#include "packaging/fileops.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zp {

QString ReferenceFilePath(const QString &referencePath, const QString &baseFolder)
{
    if (referencePath.isEmpty())
        return {};
    QString p = referencePath;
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
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const QDateTime mtime = QFileInfo(from).lastModified();
    QSaveFile out(to);
    // A read-only target is replaced like any other: the new file takes its place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(why);
        }
    }
    // Flushed first: a later write would stamp the file with the time of the copy.
    if (!out.flush()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return fail(why);
    }
    out.setFileTime(mtime, QFileDevice::FileModificationTime);
    if (!out.commit())
        return fail(out.errorString());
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
        if (ca.isEmpty())
            return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError && fa.atEnd() && fb.atEnd();
    }
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype sep = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const qsizetype dot = path.lastIndexOf('.');
    if (dot > sep)
        return path.left(dot + 1) + ext;
    return path + '.' + ext;
}

} // namespace zp
