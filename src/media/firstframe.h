#pragma once
// A movie's first frame as a still picture: what layout state, the editors'
// previews and zephra-cli render show for movies (".avi", ".mpg", ".wmv")
// and Flash movies (".swf"). One class; what differs is the function that
// grabs the frame, and the class names the system gives each face.
#include "media/graphic.h"

#include <QImage>
#include <QString>

#include <memory>

namespace zp {

// The still for a file that exists; throws (EUserError, EInvalidGraphic)
// when there is none.
using TFrameGrabber = QImage (*)(const QString &fileName);

class TFirstFrameImage {
public:
    TFirstFrameImage(QString className, TFrameGrabber grab) : fClassName(std::move(className)), fGrab(grab) {}
    virtual ~TFirstFrameImage() = default;

    // "Invalid File" (EInvalidGraphic) when the file does not exist.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    void Draw(QPainter &canvas, const QRect &rect) const;

    int FWidth = 0;
    int FHeight = 0;
    QImage FBm; // Format_RGB888

private:
    QString fClassName;
    TFrameGrabber fGrab;
};

// The picture-loader face of TFirstFrameImage. Copies share one image.
class TFirstFrameGraphic : public TGraphic {
public:
    TFirstFrameGraphic(QString className, QString imageClassName, TFrameGrabber grab);
    QString ClassName() const override { return fClassName; }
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

    const TFirstFrameImage *Image() const { return fImage.get(); }

private:
    QString fClassName, fImageClassName;
    TFrameGrabber fGrab;
    std::shared_ptr<TFirstFrameImage> fImage;
};

} // namespace zp
