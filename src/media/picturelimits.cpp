/*
 * Reads the picture limits from the settings at each call and words the refusal when a picture or
 * metafile exceeds them.
 */
#include "media/picturelimits.h"

#include "platform/settings.h"

namespace zp {

qint64 MaxPicturePixels()
{
    int mp = settings().readInteger(QLatin1String(kPictureSection), QLatin1String(kMaxMegapixelsKey), kDefaultMaxMegapixels);
    // Zero or a negative number selects the default; it does not switch the limit off.
    if (mp < 1)
        mp = kDefaultMaxMegapixels;
    // Widened before multiplying, because from 2148 megapixels on the product no longer fits an
    // int.
    return qint64(mp) * 1000 * 1000;
}

int MaxMetafileRecords()
{
    const int n = settings().readInteger(QLatin1String(kPictureSection), QLatin1String(kMaxMetafileRecordsKey),
                                         kDefaultMaxMetafileRecords);
    return n < 1 ? kDefaultMaxMetafileRecords : n;
}

QString PicturePixelsProblem(qint64 width, qint64 height)
{
    const qint64 limit = MaxPicturePixels();
    // Sizes of zero or less are not reported here. By default 7680 x 4320 = 33177600 passes, and
    // 8000 x 5001 = 40008000 is refused.
    if (width <= 0 || height <= 0 || width * height <= limit)
        return QString();
    return QStringLiteral("the picture is %1 x %2 pixels, more than the %3 megapixels a picture may have "
                          "([%4] %5 in the settings)")
        .arg(width)
        .arg(height)
        .arg(limit / 1000000)
        .arg(QLatin1String(kPictureSection), QLatin1String(kMaxMegapixelsKey));
}

QString MetafileRecordsProblem(qint64 records)
{
    const int limit = MaxMetafileRecords();
    // The limit itself is allowed: by default 50000 passes and 50001 does not.
    if (records <= limit)
        return QString();
    return QStringLiteral("the metafile has more than %1 records' worth of drawing (a record, a polygon, four points "
                          "or 256 bitmap pixels count as one; [%2] %3 in the settings)")
        .arg(limit)
        .arg(QLatin1String(kPictureSection), QLatin1String(kMaxMetafileRecordsKey));
}

} // namespace zp
