#pragma once
// Uncompressed true-colour TGA pictures (24 and 32 bits per pixel): decoder,
// encoder, and the painter that blends a 32-bit picture over what lies beneath.
#include "media/graphic.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

namespace zp {

// The 18-byte little-endian file header.
struct TTGAHeader {
    std::uint8_t tgIDLength = 0;
    std::uint8_t tgColorMapType = 0;
    std::uint8_t tgImageType = 0;
    std::uint16_t tgColorMapFirstEntryIndex = 0;
    std::uint16_t tgColorMapLength = 0;
    std::uint8_t tgColorMapEntrySize = 0;
    std::uint16_t tgXOrigin = 0;
    std::uint16_t tgYOrigin = 0;
    std::uint16_t tgWidth = 0;
    std::uint16_t tgHeight = 0;
    std::uint8_t tgPixelDepth = 0;
    std::uint8_t tgImageDescriptor = 0;

    static constexpr int Size = 18;
    static TTGAHeader FromBytes(const char *bytes); // reads Size bytes
    QByteArray ToBytes() const;
    bool operator==(const TTGAHeader &) const = default;
};

// The refusal of compressed, colour-mapped, grey and odd-depth files.
inline constexpr const char *TgaUnsupportedText =
    "Sorry only uncompressed 24 and 32 bit TGA files are supported.";

// One decoded TGA picture. FBm holds the pixels top row first:
// QImage::Format_BGR888 for 24 bits, QImage::Format_ARGB32 (not premultiplied)
// for 32 bits.
class TTgaImage {
public:
    TTGAHeader FTGAHeader;
    int FBitDepth = 0;
    int FBytesPerPixel = 0;
    int FColorType = 0;
    int FHeight = 0;
    int FWidth = 0;
    QImage FBm;

    // Throws EInvalidGraphic (TgaUnsupportedText) for unsupported files,
    // EReadError naming the file when it ends early or holds no pixels,
    // EUserError when it cannot be opened.
    void LoadFromFile(const QString &fileName);
    // Same decoder over bytes in memory; fileName only names the source in errors.
    void LoadFromData(const QByteArray &data, const QString &fileName = QString());
    // Written atomically: a refusal or a failed write leaves any old file untouched.
    void SaveToFile(const QString &fileName) const;
    QByteArray SaveToData() const;

    // 24 bits: stretched onto rect. 32 bits: nearest-sampled in 16.16 fixed point
    // and blended channel by channel over what the canvas already shows in rect.
    void Draw(QPainter &canvas, const QRect &rect) const;
};

// The loader's graphic class for ".tga"; images are shared between graphics.
class TTgaGraphic : public TGraphic {
public:
    TTgaGraphic() { fTransparent = true; }
    QString ClassName() const override { return QStringLiteral("TTgaGraphic"); }

    // From another TTgaGraphic: share its image.
    void Assign(const TGraphic &source) override;
    // From a bitmap: depth 32 gives a 32-bit picture (descriptor 8), depth 24 a
    // 24-bit one (descriptor 0); any other depth is refused.
    void AssignImage(const QImage &bitmap);

    void Draw(QPainter &canvas, const QRect &rect) const override;
    bool Empty() const override { return !Image; }
    int Width() const override { return Image ? Image->FWidth : 0; }
    int Height() const override { return Image ? Image->FHeight : 0; }
    void SetWidth(int value) override;   // refused
    void SetHeight(int value) override;  // refused
    void LoadFromFile(const QString &fileName) override;
    void SaveToFile(const QString &fileName) const override; // nothing without an image
    void LoadFromStream(QIODevice &stream) override;          // refused
    void SaveToStream(QIODevice &stream) const override;      // refused
    void LoadFromClipboardFormat() override;                  // refused
    void SaveToClipboardFormat() const override;              // refused

    std::shared_ptr<TTgaImage> Image;
};

// Writes image as a TGA file: 32 bits with its alpha channel when the image
// has one, 24 bits otherwise. Atomic; throws EUserError naming the file.
void SaveImageAsTga(const QImage &image, const QString &fileName);

// Decodes a TGA file into a QImage (ARGB32 for 32-bit files, RGB32 for 24-bit).
QImage LoadTgaAsImage(const QString &fileName);

} // namespace zp
