#pragma once
// Frames of a simulated run written as a movie through FFmpeg's libraries:
// H.264 in MP4 for sharing a preview, or a looping GIF. Frames come at a fixed
// rate; the same frames give the same decoded pictures on every run.
#include <QImage>
#include <QString>

#include <memory>

namespace zp::cli {

enum class TVideoKind { vkMp4, vkGif };

class TVideoWriter {
public:
    // Throws EUserError naming path when the file or the encoder cannot be set up.
    TVideoWriter(const QString &path, TVideoKind kind, QSize size, int framesPerSecond);
    ~TVideoWriter();
    TVideoWriter(const TVideoWriter &) = delete;
    TVideoWriter &operator=(const TVideoWriter &) = delete;

    // The picture is fitted to the movie's size (odd design sizes are padded
    // with black to the even size H.264 needs).
    void AddFrame(const QImage &frame);
    // Flushes the encoder and writes the trailer; the file is complete only
    // after this. Throws EUserError naming the path.
    void Finish();

    QSize MovieSize() const;

private:
    struct TState;
    std::unique_ptr<TState> d;
};

} // namespace zp::cli
