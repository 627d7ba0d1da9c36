#pragma once
// Flash movies' first frames kept on disk, so a second render or an editor's
// preview of the same movie starts no web view (nor loads WebEngine). Keyed
// by the movie's bytes, the size asked for, the variables given and the
// player's files; kept under the user's cache folder
// (~/.cache/zephra-designer/flash-frames), bounded in size, oldest used
// dropped first. Deleting the folder at any time only costs a slower start.
#include "media/flashpictobj.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace zp {

// The movie's frame at moment 0 of a run on the program's clock with these
// variables: the kept one, or make()'s, kept when it is not null. (The still
// the picture loader shows is that frame of a run without variables.)
QImage CachedFlashFrame(const QString &fileName, QSize size, const TFlashVars &vars,
                        const std::function<QImage()> &make);

// The folder; and the bound on what it holds.
QString FlashFrameCacheFolder();
inline constexpr qint64 kFlashFrameCacheBytes = 64LL << 20;

} // namespace zp
