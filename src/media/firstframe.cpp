/*
 * Turns a movie file into a still picture: a grabber function handed in at construction fetches
 * the frame, the image object keeps it as RGB888, and the graphic wrapper offers it through the
 * picture-loader interface. Loading has to come first, since an unloaded graphic draws nothing.
 * Resizing, saving, streams and the clipboard are refused with an exception that names the class.
 */
#include "media/firstframe.h"

#include <QFileInfo>
#include <QPainter>

namespace zp {

void TFirstFrameImage::LoadFromFile(const QString &fileName)
{
    // Checked before grabbing because the grabber expects a file that exists.
    if (!QFileInfo(fileName).isFile())
        throw EInvalidGraphic(QStringLiteral("Invalid File"));
    FBm = fGrab(fileName).convertToFormat(QImage::Format_RGB888);
    FWidth = FBm.width();
    FHeight = FBm.height();
}

void TFirstFrameImage::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a %1 to a file").arg(fClassName));
}

void TFirstFrameImage::Draw(QPainter &canvas, const QRect &rect) const
{
    // The still is stretched without smoothing, then the caller's hint is put back so later
    // drawing on this canvas is unaffected.
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(rect, FBm);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

TFirstFrameGraphic::TFirstFrameGraphic(QString className, QString imageClassName, TFrameGrabber grab)
    : fClassName(std::move(className)), fImageClassName(std::move(imageClassName)), fGrab(grab)
{
    SetTransparent(true);
}

void TFirstFrameGraphic::Assign(const TGraphic &source)
{
    // The class name is compared as well as the C++ type, because one type serves several faces; a
    // source of another face falls through to the base class, which throws.
    if (auto *same = dynamic_cast<const TFirstFrameGraphic *>(&source); same && same->fClassName == fClassName) {
        fImage = same->fImage;
        return;
    }
    TGraphic::Assign(source);
}

void TFirstFrameGraphic::Draw(QPainter &canvas, const QRect &rect) const
{
    if (fImage)
        fImage->Draw(canvas, rect);
}

void TFirstFrameGraphic::SetWidth(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set width on a %1").arg(fClassName));
}

void TFirstFrameGraphic::SetHeight(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot set height on a %1").arg(fClassName));
}

void TFirstFrameGraphic::LoadFromFile(const QString &fileName)
{
    // Loads into a fresh image and swaps it in last: a failed load keeps the old picture, and
    // graphics sharing the old image don't change.
    auto image = std::make_shared<TFirstFrameImage>(fImageClassName, fGrab);
    image->LoadFromFile(fileName);
    fImage = std::move(image);
}

void TFirstFrameGraphic::SaveToFile(const QString &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a %1 to a File").arg(fClassName));
}

void TFirstFrameGraphic::LoadFromStream(QIODevice &)
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a %1 from a Stream").arg(fClassName));
}

void TFirstFrameGraphic::SaveToStream(QIODevice &) const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a %1 to a Stream").arg(fClassName));
}

void TFirstFrameGraphic::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot load a %1 from the Clipboard").arg(fClassName));
}

void TFirstFrameGraphic::SaveToClipboardFormat() const
{
    throw EInvalidGraphicOperation(QStringLiteral("Cannot save a %1 to the Clipboard").arg(fClassName));
}

} // namespace zp
