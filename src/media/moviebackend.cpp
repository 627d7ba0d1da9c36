/*
 * Loads the movie module at the first request, hands the same function table to later callers, and
 * relays the module's error lines to one replaceable handler.
 */
#include "media/moviebackend.h"

#include "platform/module.h"

#include <QCoreApplication>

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
    // Runs once, so a failed load is not retried; error is static too, because later callers still
    // get its text.
    static const TMovieBackendApi *const api = [] {
        const TMovieBackendApi *found = ModuleApi<TMovieBackendApi>(
            MovieBackendPath(), "zp_mediacodecs_api", kMovieBackendVersion, QStringLiteral("the movie decoder"), &error);
        // Set before any caller receives the table.
        if (found)
            found->SetNoteSink(&forwardNote);
        return found;
    }();
    if (!api && why)
        *why = error;
    return api;
}

} // namespace zp
