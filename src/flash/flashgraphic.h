#pragma once
// A Flash movie's first frame as a still picture: what layout state, the
// editors' previews and zephra-cli render show for ".swf" files.
#include "media/graphic.h"

#include <QImage>

#include <memory>

namespace zp {

class TFlashImage {
public:
    // "Invalid File" (EInvalidGraphic) when the file does not exist or no
    // frame can be rendered. A movie that needs a newer player gets a
    // bitmap that says so instead of its frame.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    void Draw(QPainter &canvas, const QRect &rect) const;

    int FWidth = 0;
    int FHeight = 0;
    QImage FBm; // Format_RGB888
};

// The picture-loader face of TFlashImage, registered for "SWF". Copies share one image.
class TFlashGraphic : public TGraphic {
public:
    TFlashGraphic() { SetTransparent(true); }
    QString ClassName() const override { return QStringLiteral("TFlashGraphic"); }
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

    const TFlashImage *Image() const { return fImage.get(); }

private:
    std::shared_ptr<TFlashImage> fImage;
};

} // namespace zp
