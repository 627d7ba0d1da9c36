#include "flash/flashframecache.h"

#include "flash/flash.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

#include <utime.h>

namespace zp {

namespace {

// Movies larger than a display's are not worth keeping a still of by hash.
constexpr qint64 kMaxMovieBytes = 64LL << 20;

// The name a frame is kept under; empty when the movie cannot be read.
QString keyOf(const QString &fileName, QSize size, const TFlashVars &vars)
{
    QFile movie(fileName);
    if (!movie.open(QIODevice::ReadOnly) || movie.size() > kMaxMovieBytes)
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&movie))
        return QString();
    // A different player (another Ruffle) may draw it differently.
    const QFileInfo player(RuffleFolder() + QStringLiteral("/ruffle.js"));
    QByteArray rest = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + '|' +
                      QByteArray::number(player.size()) + '|' +
                      QByteArray::number(player.lastModified().toMSecsSinceEpoch());
    for (const auto &[name, value] : vars)
        rest += '|' + name.toUtf8() + '=' + value.toUtf8();
    hash.addData(rest);
    return QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".png");
}

// Drops the least recently used frames until the folder holds at most the bound.
void trim(const QDir &folder)
{
    QFileInfoList files = folder.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &f : files)
        total += f.size();
    for (const QFileInfo &f : files) {
        if (total <= kFlashFrameCacheBytes)
            break;
        if (QFile::remove(f.filePath()))
            total -= f.size();
    }
}

} // namespace

QString FlashFrameCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/zephra-designer/flash-frames");
}

QImage CachedFlashFrame(const QString &fileName, QSize size, const TFlashVars &vars,
                        const std::function<QImage()> &make)
{
    const QString key = keyOf(fileName, size, vars);
    const QDir folder(FlashFrameCacheFolder());
    if (!key.isEmpty()) {
        const QString kept = folder.filePath(key);
        QImageReader reader(kept, "png");
        const QImage image = reader.canRead() && reader.size() == size ? reader.read() : QImage();
        if (!image.isNull()) {
            // Used now: the last to go.
            ::utime(QFile::encodeName(kept).constData(), nullptr);
            return image;
        }
    }
    const QImage made = make();
    if (made.isNull() || key.isEmpty() || !folder.mkpath(QStringLiteral(".")))
        return made;
    // Written whole or not at all: a reader never sees half a picture.
    QSaveFile out(folder.filePath(key));
    if (out.open(QIODevice::WriteOnly) && made.save(&out, "PNG") && out.commit())
        trim(folder);
    return made;
}

} // namespace zp
