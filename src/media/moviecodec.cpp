/*
 * Recognises movies by extension, asks the module for their codec and looks names up in the
 * display's list.
 */
#include "media/moviecodec.h"

#include "media/moviebackend.h"

#include <QFile>
#include <QFileInfo>

namespace zp {

bool IsMovieFile(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == QLatin1String("avi") || ext == QLatin1String("mpg") || ext == QLatin1String("wmv");
}

TMovieCodec ProbeMovieCodec(const QString &fileName)
{
    TMovieCodec result;
    if (!IsMovieFile(fileName))
        return result;
    // MovieBackend writes its reason straight into result.error.
    const TMovieBackendApi *backend = MovieBackend(&result.error);
    return backend ? backend->ProbeCodec(fileName) : result;
}

// contains() is true for an empty string, hence the first test.
bool IsDisplayCodec(const QString &codec) { return !codec.isEmpty() && kDisplayCodecs.contains(codec); }

} // namespace zp
