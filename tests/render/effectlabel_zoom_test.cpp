// The effect label under a magnifying painter (the editor's zoom): the text
// is composed at that scale, so glyph edges fall between the 100 % pixels,
// the effects keep their place, and the scaled composition is reused.
#include "render/effectlabel.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zp;

namespace {

QImage paintAt(TLabelEffect &l, qreal scale)
{
    QImage out(int(l.GetWidth() * scale), int(l.GetHeight() * scale), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.scale(scale, scale);
    l.Paint(p);
    return out;
}

// 2 x 2 blocks on the 100 % grid that are not of one colour.
int mixedBlocks(const QImage &image)
{
    int n = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            n += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
        }
    return n;
}

int litPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGreen(image.pixel(x, y)) > 128;
    return n;
}

TEST(EffectLabelZoom, TextUnderADoublingPainterIsComposedAtTwiceTheSize)
{
    TLabelEffect l;
    l.SetBounds(10, 6, 120, 50);
    TItemFont f;
    f.size = 20;
    f.colour = 0x00FF00;
    l.SetFont(f);
    l.SetAlignment(taLeftJustify);
    l.SetCaption(QStringLiteral("Sky 12"));
    l.SetDepthShadow(2);
    l.SetDirectionShadow(edDownRight);
    l.SetColourShadow(0x0000FF);

    const QImage normal = paintAt(l, 1);
    const QImage enlarged = normal.scaled(normal.size() * 2);
    const std::uint64_t before = l.GetCompositionCount();
    const QImage zoomed = paintAt(l, 2);
    paintAt(l, 2);
    EXPECT_EQ(l.GetCompositionCount(), before + 1) << "composed once at the new scale, then reused";

    EXPECT_EQ(mixedBlocks(enlarged), 0);
    EXPECT_GT(mixedBlocks(zoomed), 40) << "glyph edges finer than the 100 % pixels";
    // The same text: about four times the lit pixels, in the same place.
    const double ratio = double(litPixels(zoomed)) / litPixels(normal);
    EXPECT_GT(ratio, 3.4);
    EXPECT_LT(ratio, 4.6);
    // Face (green), shadow (red) or background at each pixel: the same as
    // the enlarged picture but for glyph edges.
    auto kind = [](QRgb c) { return (qGreen(c) > 128 ? 1 : 0) + (qRed(c) > 128 ? 2 : 0); };
    int same = 0, total = 0;
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x) {
            ++total;
            same += kind(zoomed.pixel(x, y)) == kind(enlarged.pixel(x, y));
        }
    EXPECT_GT(same, total * 93 / 100) << "face and shadow where the enlarged picture has them";

    // Back at 100 % the label paints exactly as before.
    EXPECT_EQ(paintAt(l, 1), normal);
}

} // namespace
