#pragma once
// Movie decoding lives in a module (FFmpeg and its libraries) that the
// programs load with their first movie instead of at every start. This is
// what it offers, and the loader.
#include "media/moviecodec.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace zp {

// One open movie.
class TMovieFrames {
public:
    virtual ~TMovieFrames() = default;
    virtual QSize VideoSize() const = 0;
    virtual qint64 DurationMs() const = 0;
    virtual QImage FrameAt(qint64 ms) = 0;
};

// Raised whenever the table changes, so a stale module is refused.
constexpr int kMovieBackendVersion = 2;

// Told each error line FFmpeg gives while it reads a movie (fileName as opened).
using TMovieNoteSink = void (*)(const QString &fileName, const QString &line);

struct TMovieBackendApi {
    int Version;
    // Throws EUserError naming the file and the reason.
    std::unique_ptr<TMovieFrames> (*OpenMovie)(const QString &fileName);
    TMovieCodec (*ProbeCodec)(const QString &fileName);
    void (*SetNoteSink)(TMovieNoteSink sink);
};

// Loaded once, kept until the program ends; null (why says why) when the
// module is missing or does not belong to this program.
const TMovieBackendApi *MovieBackend(QString *why = nullptr);
QString MovieBackendPath();

// Who hears FFmpeg's error lines about a movie (a damaged clip); none (the
// default) drops them. Returns the handler it replaces. UI thread.
using TMovieNoteHandler = std::function<void(const QString &fileName, const QString &line)>;
TMovieNoteHandler SetMovieNoteHandler(TMovieNoteHandler handler);

} // namespace zp
