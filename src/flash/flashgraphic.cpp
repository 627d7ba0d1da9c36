/*
 * Makes the still picture of a movie. Both constructors hand flashFirstFrame to their base
 * classes; it picks a size from the movie's header, then either paints a version notice or asks
 * RenderFlashFrame, whose null image becomes an EInvalidGraphic.
 */
#include "flash/flashgraphic.h"

#include "flash/flash.h"
#include "media/flashpictobj.h"
#include "media/swfheader.h"

#include <QPainter>

#include <algorithm>

namespace zp {

namespace {

// The player's size when the header gives none, and the largest frame made.
constexpr int kDefaultWidth = 550, kDefaultHeight = 400;
constexpr int kMaxSide = 4096;

QImage flashFirstFrame(const QString &fileName)
{
    TSwfHeader header;
    QSize size(kDefaultWidth, kDefaultHeight);
    // Each side is capped on its own, so 5000x300 becomes 4096x300; an empty header size leaves
    // 550x400.
    if (ReadSwfHeader(fileName, header) && !header.PixelSize().isEmpty())
        size = header.PixelSize().boundedTo(QSize(kMaxSide, kMaxSide));
    if (kFlashPlayerMajorVersion < header.Version) {
        QImage note(size, QImage::Format_RGB888);
        note.fill(Qt::white);
        QPainter painter(&note);
        painter.setPen(Qt::black);
        // A 3 pixel wide movie would give a width of -2; the floor of 1 keeps the rectangle valid.
        painter.drawText(QRect(5, 5, std::max(1, size.width() - 5), std::max(1, size.height() - 5)),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Unsupported Flashfile version - ") + fileName);
        return note;
    }
    QString why;
    const QImage frame = RenderFlashFrame(fileName, size, &why);
    if (frame.isNull())
        throw EInvalidGraphic(why);
    return frame;
}

} // namespace

TFlashImage::TFlashImage() : TFirstFrameImage(QStringLiteral("TFlashImage"), &flashFirstFrame) {}

TFlashGraphic::TFlashGraphic()
    : TFirstFrameGraphic(QStringLiteral("TFlashGraphic"), QStringLiteral("TFlashImage"), &flashFirstFrame)
{
}

} // namespace zp
