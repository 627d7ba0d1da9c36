/*
 * Sorts a picture into fitting, oversize or too large for an area, and optionally tells the user.
 * CheckImageSize gets the size from CheckedPictureSize, classes it with ImageFitFor and turns the
 * class into yes or no. A picture whose size cannot be determined is accepted.
 */
#include "surface/imagesizecheck.h"

#include "platform/userinterface.h"

#include <QFileInfo>
#include <QImageReader>

namespace zp {

TImageFit ImageFitFor(const QSize &picture, int width, int height)
{
    if (picture.width() <= width && picture.height() <= height)
        return TImageFit::ifFits;
    // Both directions must stay within the limit: for a 100 x 80 area, 125 x 100 is oversize,
    // while 126 x 80 is too large.
    if (picture.width() <= width * 1.25 && picture.height() <= height * 1.25)
        return TImageFit::ifOversize;
    return TImageFit::ifTooLarge;
}

QSize CheckedPictureSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString ext = info.suffix().toLower();
    // The suffix was lowercased above, so "LOGO.WMF" is caught too.
    if (!info.isFile() || ext == QLatin1String("wmf") || ext == QLatin1String("emf") || ext == QLatin1String("swf"))
        return QSize();
    // Asks the reader for the size only, without loading the picture; an unreadable one gives an
    // invalid size.
    return QImageReader(fileName).size();
}

bool CheckImageSize(const QString &fileName, int width, int height, bool showMessages)
{
    const QSize size = CheckedPictureSize(fileName);
    if (!size.isValid())
        return true;
    const TImageFit fit = ImageFitFor(size, width, height);
    // With messages off, an oversize picture passes silently and a too large one is still refused.
    if (fit == TImageFit::ifFits || !showMessages)
        return fit != TImageFit::ifTooLarge;
    const QString sizes = QStringLiteral("Image Size: W= ") + QString::number(size.width()) + QStringLiteral(" H= ") +
                          QString::number(size.height()) + QStringLiteral("\rControl Size: W= ") +
                          QString::number(width) + QStringLiteral(" H= ") + QString::number(height) + '\r';
    if (fit == TImageFit::ifOversize) {
        showMessage(QStringLiteral("This image or movie is too large for this control. Please resize the item: \r") +
                        fileName + '\r' + sizes + QStringLiteral("Otherwise Quality of Display image or performance may suffer"),
                    TMsgKind::mkWarning);
        return true;
    }
    showMessage(QStringLiteral("This image or movie is too large for this control and will not be used!!\r") + fileName +
                    '\r' + sizes,
                TMsgKind::mkError);
    return false;
}

} // namespace zp
