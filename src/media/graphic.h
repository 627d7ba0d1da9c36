#pragma once
// The picture loader: graphic classes registered by file extension, the way a
// picture file on disk becomes something that can be drawn into a rectangle.
#include "platform/errors.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class QPainter;

namespace zp {

// "The file is not a picture we can decode" (unknown extension, unsupported
// variant, undecodable data). Still-picture objects show the file name then.
class EInvalidGraphic : public EUserError {
public:
    using EUserError::EUserError;
};

// A refused graphic operation (stream, clipboard, size setting).
class EInvalidGraphicOperation : public EUserError {
public:
    using EUserError::EUserError;
};

// A picture file that ends before its data does.
class EReadError : public EUserError {
public:
    using EUserError::EUserError;
};

// Base of every graphic class the picture loader can create.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual QString ClassName() const = 0;

    // Default assignment refuses every source: "Cannot assign a X to a Y".
    virtual void Assign(const TGraphic &source);
    // Stretches the graphic onto rect (nearest sampling).
    virtual void Draw(QPainter &canvas, const QRect &rect) const = 0;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual void LoadFromFile(const QString &fileName) = 0;
    virtual void SaveToFile(const QString &fileName) const = 0;
    virtual void LoadFromStream(QIODevice &stream) = 0;
    virtual void SaveToStream(QIODevice &stream) const = 0;
    virtual void LoadFromClipboardFormat() = 0;
    virtual void SaveToClipboardFormat() const = 0;

    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool value) { fTransparent = value; }

protected:
    bool fTransparent = false;
};

// Still pictures decoded by Qt's image readers (BMP, ICO, JPEG, PNG, TIFF, ...).
class TRasterGraphic : public TGraphic {
public:
    QString ClassName() const override { return QStringLiteral("TRasterGraphic"); }
    void Assign(const TGraphic &source) override;
    void Draw(QPainter &canvas, const QRect &rect) const override;
    bool Empty() const override { return fImage.isNull(); }
    int Width() const override { return fImage.width(); }
    int Height() const override { return fImage.height(); }
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    // Throws EInvalidGraphic naming the file when Qt cannot decode it.
    void LoadFromFile(const QString &fileName) override;
    void SaveToFile(const QString &fileName) const override;
    void LoadFromStream(QIODevice &stream) override;
    void SaveToStream(QIODevice &stream) const override;
    void LoadFromClipboardFormat() override;
    void SaveToClipboardFormat() const override;

    const QImage &Image() const { return fImage; }

private:
    QImage fImage;
};

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

// A picture that picks its graphic class by the file's extension.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;

    // Throws EInvalidGraphic "Unknown picture file extension (.ext)" for an
    // extension no graphic class is registered for; otherwise whatever the
    // graphic's LoadFromFile throws.
    void LoadFromFile(const QString &fileName);
    void Clear();

    TGraphic *Graphic() const { return fGraphic.get(); }
    int Width() const;
    int Height() const;
    void Draw(QPainter &canvas, const QRect &rect) const;

    // The loader's format table: registration order, later entries override
    // earlier ones for the same extension. Starts with the built-in formats
    // tiff, tif, wmf, emf, ico, bmp, jpeg, jpg, tga, png.
    static void RegisterFileFormat(const QString &extension, const QString &description,
                                   TGraphicFactory factory);
    static void UnregisterFileFormat(const QString &extension);
    // "*.tiff;*.tif;..." in registration order.
    static QString GraphicFileMask();
    static bool IsRegistered(const QString &extension);

private:
    std::unique_ptr<TGraphic> fGraphic;
};

} // namespace zp
