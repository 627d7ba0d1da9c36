#include "media/moviebackend.h"

#include <QCoreApplication>
#include <QLibrary>

#include <utility>

namespace zp {

namespace {

TMovieNoteHandler &noteHandler()
{
    static TMovieNoteHandler handler;
    return handler;
}

void forwardNote(const QString &fileName, const QString &line)
{
    if (noteHandler())
        noteHandler()(fileName, line);
}

} // namespace

TMovieNoteHandler SetMovieNoteHandler(TMovieNoteHandler handler)
{
    return std::exchange(noteHandler(), std::move(handler));
}

QString MovieBackendPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/zephra-designer/libzp_mediacodecs.so");
}

const TMovieBackendApi *MovieBackend(QString *why)
{
    static QString error;
    static const TMovieBackendApi *const api = []() -> const TMovieBackendApi * {
        QLibrary module(MovieBackendPath());
        // Every symbol now: a module that does not fit fails here, not mid-movie.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!module.load()) {
            error = QStringLiteral("the movie decoder cannot be loaded: %1").arg(module.errorString());
            return nullptr;
        }
        using TEntry = const TMovieBackendApi *(*)();
        const auto entry = reinterpret_cast<TEntry>(module.resolve("zp_mediacodecs_api"));
        const TMovieBackendApi *found = entry ? entry() : nullptr;
        if (!found || found->Version != kMovieBackendVersion) {
            error = QStringLiteral("the movie decoder %1 does not belong to this program").arg(MovieBackendPath());
            return nullptr;
        }
        found->SetNoteSink(&forwardNote);
        return found;
    }();
    if (!api && why)
        *why = error;
    return api;
}

} // namespace zp
