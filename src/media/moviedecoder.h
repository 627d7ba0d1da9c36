#pragma once
// Movie files decoded through FFmpeg: the first frame (what layout state and
// the editors' previews show), the length, and the frame at a given moment
// (what zephra-cli paints at a simulated time, so runs repeat exactly).
#include "media/firstframe.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace zp {

class TMovieFrames;

class TMovieDecoder {
public:
    // Throws EUserError naming the file and FFmpeg's reason when the file
    // has no video stream FFmpeg can decode.
    explicit TMovieDecoder(const QString &fileName);
    ~TMovieDecoder();
    TMovieDecoder(const TMovieDecoder &) = delete;
    TMovieDecoder &operator=(const TMovieDecoder &) = delete;

    QSize VideoSize() const;
    // Length in milliseconds (nearest, ties to even); 0 when not known.
    qint64 DurationMs() const;
    // The frame on screen ms after the start (the last one from its time on);
    // Format_RGB32. Moving forward decodes on; going back starts again.
    QImage FrameAt(qint64 ms);

private:
    std::unique_ptr<TMovieFrames> d;
};

// The movie's length in milliseconds, or -1 unless the file exists, is an
// ".avi", ".mpg" or ".wmv" and FFmpeg can read it.
qint32 GetMovieDuration(const QString &fileName);

// The first frame of a movie, 24 bits per pixel. Loading it throws
// "Invalid File" (EInvalidGraphic) when the file does not exist and an
// EUserError when FFmpeg cannot give a frame.
class TMediaImage : public TFirstFrameImage {
public:
    TMediaImage();
};

// The picture-loader face of TMediaImage, registered for AVI, MPG and WMV.
// Copies share one image.
class TMediaGraphic : public TFirstFrameGraphic {
public:
    TMediaGraphic();
};

// Teaches the picture loader "AVI", "MPG" and "WMV" (once).
void RegisterMediaGraphic();

} // namespace zp
