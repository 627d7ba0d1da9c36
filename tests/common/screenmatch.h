#pragma once
// Where a picture stands on a screenshot: the programs run in a real X server
// without a window manager, so a test finds the design by its background.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cmath>
#include <limits>

namespace zp::test {

// Mean difference per channel between the screenshot at offset and the
// picture, sampled every 16 pixels.
inline double MeanDifference(const QImage &shot, const QImage &picture, QPoint offset)
{
    double sum = 0;
    int n = 0;
    for (int y = 8; y < picture.height(); y += 16)
        for (int x = 8; x < picture.width(); x += 16) {
            const QPoint s = offset + QPoint(x, y);
            if (!shot.rect().contains(s))
                return std::numeric_limits<double>::max();
            const QRgb a = shot.pixel(s), b = picture.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            n += 3;
        }
    return n ? sum / n : std::numeric_limits<double>::max();
}

struct TPictureMatch {
    QPoint At;                                              // the picture's top left on the screen
    double Difference = std::numeric_limits<double>::max(); // MeanDifference there
};

// The place among the top-left corners in `corners` where picture matches best.
inline TPictureMatch FindPicture(const QImage &shot, const QImage &picture, const QRect &corners)
{
    TPictureMatch best;
    for (int y = corners.top(); y <= corners.bottom(); ++y)
        for (int x = corners.left(); x <= corners.right(); ++x) {
            const double d = MeanDifference(shot, picture, QPoint(x, y));
            if (d < best.Difference)
                best = {QPoint(x, y), d};
        }
    return best;
}

} // namespace zp::test
