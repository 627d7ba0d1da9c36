#include "flash/flashgraphic.h"

#include "flash/flash.h"
#include "media/flashpictobj.h"
#include "media/swfheader.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace zp {

namespace {

// The player's size when the header gives none, and the largest frame made.
constexpr int kDefaultWidth = 550, kDefaultHeight = 400;
constexpr int kMaxSide = 4096;

} // namespace

void TFlashImage::LoadFromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw EInvalidGraphic(QStringLiteral("Invalid File"));
    TSwfHeader header;
    QSize size(kDefaultWidth, kDefaultHeight);
    if (ReadSwfHeader(fileName, header) && !header.PixelSize().isEmpty())
        size = header.PixelSize().boundedTo(QSize(kMaxSide, kMaxSide));
    FBm = QImage(size, QImage::Format_RGB888);
    FBm.fill(Qt::white);
    FWidth = size.width();
    FHeight = size.height();
    if (kFlashPlayerMajorVersion < header.Version) {
        QPainter painter(&FBm);
        painter.setPen(Qt::black);
        painter.drawText(QRect(5, 5, std::max(1, FWidth - 5), std::max(1, FHeight - 5)),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Unsupported Flashfile version - ") + fileName);
        return;
    }
    QString why;
    const QImage frame = RenderFlashFrame(fileName, size, &why);
    if (frame.isNull())
        throw EInvalidGraphic(why);
    FBm = frame.convertToFormat(QImage::Format_RGB888);
}

void TFlashImage::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TFlashImage to a file"));
}

void TFlashImage::Draw(QPainter &canvas, const QRect &rect) const
{
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(rect, FBm);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TFlashGraphic::Assign(const TGraphic &source)
{
    if (auto *flash = dynamic_cast<const TFlashGraphic *>(&source)) {
        fImage = flash->fImage;
        return;
    }
    TGraphic::Assign(source);
}

void TFlashGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (fImage)
        fImage->Draw(canvas, rect);
}

void TFlashGraphic::SetWidth(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set width on a TFlashGraphic"));
}

void TFlashGraphic::SetHeight(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set height on a TFlashGraphic"));
}

void TFlashGraphic::LoadFromFile(const QString &fileName)
{
    auto image = std::make_shared<TFlashImage>();
    image->LoadFromFile(fileName);
    fImage = std::move(image);
}

void TFlashGraphic::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TFlashGraphic to a File"));
}

void TFlashGraphic::LoadFromStream(QIODevice &)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TFlashGraphic from a Stream"));
}

void TFlashGraphic::SaveToStream(QIODevice &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TFlashGraphic to a Stream"));
}

void TFlashGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a TFlashGraphic from the Clipboard"));
}

void TFlashGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a TFlashGraphic to the Clipboard"));
}

} // namespace zp
