#pragma once
// Movie files decoded through FFmpeg: the first frame (what layout state and
// the editors' previews show), the length, and the frame at a given moment
// (what zephra-cli paints at a simulated time, so runs repeat exactly).
#include "media/graphic.h"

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

// The first frame of a movie, 24 bits per pixel.
class TMediaImage {
public:
    // "Invalid File" (EInvalidGraphic) when the file does not exist; an
    // EUserError when FFmpeg cannot give a frame.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    void Draw(QPainter &canvas, const QRect &rect) const;

    int FWidth = 0;
    int FHeight = 0;
    QImage FBm; // Format_RGB888
};

// The picture-loader face of TMediaImage, registered for AVI, MPG and WMV.
// Copies share one image.
class TMediaGraphic : public TGraphic {
public:
    TMediaGraphic() { SetTransparent(true); }
    QString ClassName() const override { return QStringLiteral("TMediaGraphic"); }
    void Assign(const TGraphic &source) override;
    void Draw(QPainter &canvas, const QRect &rect) const override;
    bool Empty() const override { return !fImage; }
    int Width() const override { return fImage ? fImage->FWidth : 0; }
    int Height() const override { return fImage ? fImage->FHeight : 0; }
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    void LoadFromFile(const QString &fileName) override;
    void SaveToFile(const QString &fileName) const override;
    void LoadFromStream(QIODevice &stream) override;
    void SaveToStream(QIODevice &stream) const override;
    void LoadFromClipboardFormat() override;
    void SaveToClipboardFormat() const override;

    const TMediaImage *Image() const { return fImage.get(); }

private:
    std::shared_ptr<TMediaImage> fImage;
};

// Teaches the picture loader "AVI", "MPG" and "WMV" (once).
void RegisterMediaGraphic();

} // namespace zp
