// Effect label drawing: placement of shadow, highlight and face, the four
// styles, graduated colours, translucent tints, ampersands, line breaks and
// the composed-text cache. Relies on the installed Liberation fonts.
#include "render/effectlabel.h"
#include "render/textpaint.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace zp;

namespace {

const QString kBlock = QString(QChar(0x2588)); // full block: a solid, crisp glyph

struct TEffects {
    TEffectDepth dh = 0, ds = 0;
    TEffectDirection dirh = edNone, dirs = edNone;
    TColor ch = 0, cs = 0;
    TEffectOption sh = eoNormal, ss = eoNormal;
};

TLabelEffect makeLabel(const QString &caption, TAlignment a, const TEffects &e, TColor face = 0xFFFFFF,
                       int w = 100, int h = 64, int points = 24)
{
    TLabelEffect l;
    l.SetBounds(0, 0, w, h);
    TItemFont f;
    f.size = points;
    f.colour = face;
    l.SetFont(f);
    l.SetAlignment(a);
    l.SetCaption(caption);
    l.SetDepthHighlight(e.dh);
    l.SetDepthShadow(e.ds);
    l.SetDirectionHighlight(e.dirh);
    l.SetDirectionShadow(e.dirs);
    l.SetColourHighlight(e.ch);
    l.SetColourShadow(e.cs);
    l.SetStyleHighlight(e.sh);
    l.SetStyleShadow(e.ss);
    return l;
}

// Coverage of the face alone, drawn white on black without offsets, at the
// same alignment: the red channel is the glyph coverage 0..255.
QImage faceCoverage(const TLabelEffect &like)
{
    TLabelEffect l = like;
    l.SetDepthHighlight(0);
    l.SetDepthShadow(0);
    l.SetStyleHighlight(eoNormal);
    l.SetStyleShadow(eoNormal);
    l.SetColourHighlight(0);
    l.SetColourShadow(0);
    TItemFont f = l.GetFont();
    f.colour = 0xFFFFFF;
    l.SetFont(f);
    return l.RenderToImage(TColor(0));
}

int rgbOf(TColor c, int i) { return int((c >> (8 * i)) & 0xFF); }
int channel(QRgb px, int i) { return i == 0 ? qRed(px) : i == 1 ? qGreen(px) : qBlue(px); }

QPoint stepOf(int direction)
{
    static const QPoint steps[9] = {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    return direction >= 0 && direction <= 8 ? steps[direction] : QPoint(0, 0);
}

// The drawing rules written out independently of the label: where every copy
// goes, what colour it has, and what each pixel becomes over a uniform
// background. `pure` marks pixels that no copy or face covers only partly,
// where anti-aliasing plays no part and the result must match exactly.
struct TModel;
TModel model(const TLabelEffect &l, TColor bg);

struct TModel {
    std::vector<int> value; // 3 per pixel
    std::vector<bool> pure;
};

// Pixels where the effects change the picture compared with the face alone:
// clearly (by more than anti-aliased edges could), or at all on pure pixels.
int visibleEffectPixels(const TLabelEffect &l, const TModel &m, TColor bg, bool pureOnly = false)
{
    TLabelEffect plain = l;
    plain.SetDepthHighlight(0);
    plain.SetDepthShadow(0);
    plain.SetStyleHighlight(eoNormal);
    plain.SetStyleShadow(eoNormal);
    const TModel faceOnly = model(plain, bg);
    int n = 0;
    for (size_t p = 0; p < m.pure.size(); ++p)
        for (int i = 0; i < 3; ++i)
            if (pureOnly ? m.pure[p] && m.value[p * 3 + i] != faceOnly.value[p * 3 + i]
                         : std::abs(m.value[p * 3 + i] - faceOnly.value[p * 3 + i]) > 40) {
                ++n;
                break;
            }
    return n;
}

TModel model(const TLabelEffect &l, TColor bg)
{
    const QImage cov = faceCoverage(l);
    const int w = l.GetWidth(), h = l.GetHeight();
    const QPoint hs = stepOf(l.GetDirectionHighlight()) * int(l.GetDepthHighlight());
    const QPoint ss = stepOf(l.GetDirectionShadow()) * int(l.GetDepthShadow());
    const int mn = std::min({0, hs.x(), hs.y(), ss.x(), ss.y()});
    const int mx = std::max({0, hs.x(), hs.y(), ss.x(), ss.y()});
    const int shift = l.GetAlignment() == taRightJustify ? mx - mn : l.GetAlignment() == taCenter ? (mx - mn) / 2 : 0;
    const TColor face = l.GetFont().colour;
    auto origin = [&](int k, QPoint step) { return QPoint(k * step.x() - mn - shift, k * step.y() - mn); };
    auto coverageAt = [&](QPoint p) { return cov.rect().contains(p) ? qRed(cov.pixel(p)) : 0; };

    TModel m;
    m.value.resize(size_t(w) * h * 3);
    m.pure.assign(size_t(w) * h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 3; ++i)
                m.value[(size_t(y) * w + x) * 3 + i] = rgbOf(bg, i);

    auto paintCopy = [&](QPoint o, const int rgb[3]) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int a = coverageAt(QPoint(x, y) - o);
                if (a != 0 && a != 255)
                    m.pure[size_t(y) * w + x] = false;
                for (int i = 0; i < 3; ++i) {
                    int &v = m.value[(size_t(y) * w + x) * 3 + i];
                    v = (rgb[i] * a + v * (255 - a) + 127) / 255;
                }
            }
    };
    auto pass = [&](int depth, int direction, TColor c, int style, bool highlight) {
        const QPoint step = stepOf(direction);
        if (style == eoReal) {
            const QPoint o = origin(depth, step);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (coverageAt(QPoint(x, y) - o) > 0)
                        for (int i = 0; i < 3; ++i) {
                            int &v = m.value[(size_t(y) * w + x) * 3 + i];
                            v = highlight ? (v + 255) / 2 : v / 2;
                        }
            return;
        }
        const bool several = style != eoNormal && depth > 1;
        const int last = several ? 1 : depth;
        for (int k = depth; k >= last; --k) {
            int rgb[3];
            for (int i = 0; i < 3; ++i) {
                long double s = 0;
                if (style == eoGraduated && depth > 1)
                    s = (long double)(rgbOf(face, i) - rgbOf(c, i)) / (depth - 1);
                rgb[i] = rgbOf(c, i) + int(std::nearbyint((long double)(depth - k) * s));
            }
            paintCopy(origin(k, step), rgb);
        }
    };
    pass(l.GetDepthShadow(), l.GetDirectionShadow(), l.GetColourShadow(), l.GetStyleShadow(), false);
    pass(l.GetDepthHighlight(), l.GetDirectionHighlight(), l.GetColourHighlight(), l.GetStyleHighlight(), true);
    const int faceRgb[3] = {rgbOf(face, 0), rgbOf(face, 1), rgbOf(face, 2)};
    paintCopy(origin(0, {}), faceRgb);

    return m;
}

// Compares a rendering with the model: exact on pure pixels, within one level
// (blending rounds in a different order) where anti-aliased edges mix. Returns the number of
// mismatching pixels and reports the first.
int compareWithModel(TLabelEffect &l, TColor bg, const TModel &m, int tolerance = 1)
{
    const QImage img = l.RenderToImage(bg);
    int bad = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const size_t p = size_t(y) * img.width() + x;
            const int allowed = m.pure[p] ? 0 : tolerance;
            for (int i = 0; i < 3; ++i) {
                const int got = channel(img.pixel(x, y), i), want = m.value[p * 3 + i];
                if (std::abs(got - want) > allowed) {
                    if (bad == 0)
                        ADD_FAILURE() << "pixel (" << x << "," << y << ") channel " << i << ": got " << got
                                      << ", want " << want << (m.pure[p] ? " (pure)" : " (edge)");
                    ++bad;
                    break;
                }
            }
        }
    return bad;
}

struct TExtent {
    int left = -1, right = -1, top = -1, bottom = -1;
};

// Bounding box of the pixels whose channel `i` is not 0.
TExtent inkExtent(const QImage &img, int i)
{
    TExtent e;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (channel(img.pixel(x, y), i) != 0) {
                if (e.left < 0 || x < e.left) e.left = x;
                if (x > e.right) e.right = x;
                if (e.top < 0) e.top = y;
                e.bottom = y;
            }
    return e;
}

// Bounding box of the pixels exactly equal to `colour`.
TExtent extentOf(const QImage &img, TColor colour)
{
    TExtent e;
    const QRgb want = toQColor(colour).rgb();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) {
                if (e.left < 0 || x < e.left) e.left = x;
                if (x > e.right) e.right = x;
                if (e.top < 0) e.top = y;
                e.bottom = y;
            }
    return e;
}

} // namespace

TEST(EffectLabelFont, PointsMapToPixelsAt96DpiAndTheLayoutNameIsKept)
{
    const struct { int points, pixels; } table[] = {
        {12, 16}, {15, 20}, {9, 12}, {10, 13}, {11, 15}, {8, 11}, {7, 9}, {36, 48}, {1, 1}, {0, 1}, {-12, 16},
    };
    for (const auto &t : table)
        EXPECT_EQ(fontPixelSize(t.points), t.pixels) << t.points << " pt";

    TItemFont f;
    f.name = QStringLiteral("Arial");
    f.size = 15;
    f.style = fsBold | fsItalic;
    const QFont q = toQFont(f);
    EXPECT_EQ(q.family(), QStringLiteral("Arial"));
    EXPECT_EQ(q.pixelSize(), 20);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_FALSE(q.underline());
    EXPECT_EQ(QFontInfo(q).family(), QStringLiteral("Liberation Sans"));
}

TEST(EffectLabelPlacement, HighlightUpLeftAndShadowDownRightFrameTheFace)
{
    // Highlight one pixel up-left, shadow one pixel down-right: highlight at
    // x 0, face at x 1, shadow at x 2 (and the same in y) when left aligned;
    // right aligned, the shadow's right edge lies on the label's right edge
    // and the face ends one pixel left of it. Red highlight, white face and
    // blue shadow on black: the green channel holds the face alone, red the
    // highlight and face, blue the shadow and face.
    TEffects e;
    e.dh = 1; e.dirh = edUpLeft; e.ch = 0x0000FF;
    e.ds = 1; e.dirs = edDownRight; e.cs = 0xFF0000;
    for (TAlignment a : {taLeftJustify, taRightJustify}) {
        SCOPED_TRACE(a == taLeftJustify ? "left" : "right");
        TLabelEffect l = makeLabel(kBlock, a, e);
        const TExtent plain = inkExtent(faceCoverage(l), 1);
        ASSERT_GE(plain.left, 0);
        const QImage img = l.RenderToImage(TColor(0));
        const TExtent face = inkExtent(img, 1), hiAndFace = inkExtent(img, 0), shAndFace = inkExtent(img, 2);
        const int dx = a == taLeftJustify ? 0 : -2;
        EXPECT_EQ(hiAndFace.left, plain.left + dx);
        EXPECT_EQ(hiAndFace.top, plain.top);
        EXPECT_EQ(face.left, plain.left + 1 + dx);
        EXPECT_EQ(face.right, plain.right + 1 + dx);
        EXPECT_EQ(face.top, plain.top + 1);
        EXPECT_EQ(face.bottom, plain.bottom + 1);
        EXPECT_EQ(shAndFace.right, plain.right + 2 + dx);
        EXPECT_EQ(shAndFace.bottom, plain.bottom + 2);
        if (a == taRightJustify) {
            EXPECT_EQ(shAndFace.right, l.GetWidth() - 1);
            EXPECT_EQ(face.right, l.GetWidth() - 2);
        }
    }
}

TEST(EffectLabelPlacement, OffsetsAndAlignmentShift)
{
    const struct {
        TEffectDepth dh, ds;
        TEffectDirection dirh, dirs;
        int mn, mx, shiftLeft, shiftRight, shiftCentre;
    } table[] = {
        {1, 1, edUpLeft, edDownRight, -1, 1, 0, 2, 1},
        {3, 0, edUp, edNone, -3, 0, 0, 3, 1},
        {0, 5, edUp, edDownLeft, -5, 5, 0, 10, 5},
        {2, 7, edRight, edDown, 0, 7, 0, 7, 3},
        {10, 10, edNone, edNone, 0, 0, 0, 0, 0},
        {4, 4, TEffectDirection(12), edLeft, -4, 0, 0, 4, 2}, // unknown direction: no offset
    };
    for (const auto &t : table) {
        TLabelEffect l;
        l.SetDepthHighlight(t.dh);
        l.SetDepthShadow(t.ds);
        l.SetDirectionHighlight(t.dirh);
        l.SetDirectionShadow(t.dirs);
        EXPECT_EQ(l.MinOffset(), t.mn);
        EXPECT_EQ(l.MaxOffset(), t.mx);
        l.SetAlignment(taLeftJustify);
        EXPECT_EQ(l.AlignmentShift(), t.shiftLeft);
        l.SetAlignment(taRightJustify);
        EXPECT_EQ(l.AlignmentShift(), t.shiftRight);
        l.SetAlignment(taCenter);
        EXPECT_EQ(l.AlignmentShift(), t.shiftCentre);
    }
}

// Every direction with every style, for the shadow and for the highlight,
// at every alignment, plus the corner cases of depth, style and direction.
TEST(EffectLabelDrawing, EveryDirectionAndStyleMatchesTheDrawingRules)
{
    struct TCase {
        TEffects e;
        TAlignment a;
        bool effectVisible;
    };
    std::vector<TCase> cases;
    const TColor shadowColour = 0x2040C0, highlightColour = 0x00E0FF;
    int n = 0;
    for (int role = 0; role < 2; ++role)
        for (int dir = edUp; dir <= edUpLeft; ++dir)
            for (int style = eoNormal; style <= eoGraduated; ++style) {
                TEffects e;
                if (role == 0) {
                    e.ds = 3; e.dirs = TEffectDirection(dir); e.cs = shadowColour; e.ss = TEffectOption(style);
                } else {
                    e.dh = 3; e.dirh = TEffectDirection(dir); e.ch = highlightColour; e.sh = TEffectOption(style);
                }
                cases.push_back({e, TAlignment(n++ % 3), true});
            }
    auto add = [&](TEffects e, TAlignment a, bool visible) { cases.push_back({e, a, visible}); };
    {   // both at once, overlapping, translucent highlight over a graduated shadow
        TEffects e; e.dh = 2; e.dirh = edUpLeft; e.ch = 0xFFFFFF; e.sh = eoReal;
        e.ds = 4; e.dirs = edLeft; e.cs = shadowColour; e.ss = eoGraduated;
        add(e, taRightJustify, true);
    }
    {   // both translucent and overlapping
        TEffects e; e.dh = 2; e.dirh = edDown; e.sh = eoReal; e.ds = 3; e.dirs = edDownRight; e.ss = eoReal;
        add(e, taCenter, true);
    }
    {   // depth 0 and direction edNone: copies lie under the face, showing
        // at most through its anti-aliased edges
        TEffects e; e.ds = 0; e.dirs = edDown; e.cs = shadowColour; e.ss = eoExtrude;
        e.dh = 5; e.dirh = edNone; e.ch = highlightColour; e.sh = eoGraduated;
        add(e, taLeftJustify, false);
    }
    {   // extruded and graduated at depth 1 draw one copy, like normal
        TEffects e; e.ds = 1; e.dirs = edRight; e.cs = shadowColour; e.ss = eoGraduated;
        e.dh = 1; e.dirh = edUp; e.ch = highlightColour; e.sh = eoExtrude;
        add(e, taLeftJustify, true);
    }
    {   // a style number beyond the enumeration draws extruded; depth above 10
        TEffects e; e.ds = 12; e.dirs = edDownLeft; e.cs = shadowColour; e.ss = TEffectOption(7);
        add(e, taCenter, true);
    }
    {   // a direction number beyond the enumeration has no offset
        TEffects e; e.ds = 4; e.dirs = TEffectDirection(9); e.cs = shadowColour; e.ss = eoNormal;
        e.dh = 2; e.dirh = edRight; e.ch = highlightColour;
        add(e, taLeftJustify, true);
    }

    const TColor bg = 0x705030;
    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ": highlight d" + std::to_string(c.e.dh) + " dir" +
                     std::to_string(c.e.dirh) + " style" + std::to_string(c.e.sh) + ", shadow d" +
                     std::to_string(c.e.ds) + " dir" + std::to_string(c.e.dirs) + " style" +
                     std::to_string(c.e.ss) + ", align " + std::to_string(c.a));
        TLabelEffect l = makeLabel(QStringLiteral("H") + kBlock, c.a, c.e);
        const TModel m = model(l, bg);
        if (c.effectVisible)
            EXPECT_GT(visibleEffectPixels(l, m, bg), 20);
        else
            EXPECT_EQ(visibleEffectPixels(l, m, bg, true), 0);
        EXPECT_EQ(compareWithModel(l, bg, m), 0);
    }
}

TEST(EffectLabelDrawing, GraduatedShadowRunsFromShadowColourToFaceColour)
{
    // Depth 5, black to white: the copies k = 5..1 are grey 0, 64, 128, 191,
    // 255 (127.5 rounds to the even 128). Each copy shows alone in the row
    // just below the nearer one.
    TEffects e;
    e.ds = 5; e.dirs = edDown; e.cs = 0x000000; e.ss = eoGraduated;
    const TColor bg = 0xFF0000;
    TLabelEffect l = makeLabel(kBlock, taLeftJustify, e, 0xFFFFFF);
    const TExtent plain = extentOf(faceCoverage(l), 0xFFFFFF);
    const QImage img = l.RenderToImage(bg);
    const int x = (plain.left + plain.right) / 2;
    const int grey[] = {255, 191, 128, 64, 0}; // k = 1..5
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(img.pixel(x, plain.bottom + k) & 0xFFFFFF, qRgb(grey[k - 1], grey[k - 1], grey[k - 1]) & 0xFFFFFF)
            << "copy " << k;
    EXPECT_EQ(img.pixel(x, plain.bottom + 6) & 0xFFFFFF, toQColor(bg).rgb() & 0xFFFFFF);
    EXPECT_EQ(img.pixel(x, plain.bottom) & 0xFFFFFF, 0xFFFFFFu);

    // Each component steps on its own: red 16 -> 0, green 0 -> 2 (steps of
    // 0.5: 0.5 rounds to 0 and 1.5 to 2, halves to even), blue 0 -> 100.
    l.SetColourShadow(0x000010);
    TItemFont f = l.GetFont();
    f.colour = 0x640200;
    l.SetFont(f);
    const QImage img2 = l.RenderToImage(TColor(0));
    const int red[] = {0, 4, 8, 12, 16}, green[] = {2, 2, 1, 0, 0}, blue[] = {100, 75, 50, 25, 0}; // k = 1..5
    for (int k = 1; k <= 5; ++k) {
        const QRgb px = img2.pixel(x, plain.bottom + k);
        EXPECT_EQ(qRed(px), red[k - 1]) << "copy " << k;
        EXPECT_EQ(qGreen(px), green[k - 1]) << "copy " << k;
        EXPECT_EQ(qBlue(px), blue[k - 1]) << "copy " << k;
    }
}

// The translucent styles tint what lies beneath: the shadow halves it, the
// highlight brightens it halfway to white, both rounded down; where both
// cover a pixel the highlight works on the darkened value. Checked for every
// grey level and on colours, on plain and on alpha-carrying targets.
TEST(EffectLabelDrawing, TranslucentCopiesTintEveryBackgroundLevelExactly)
{
    TEffects e;
    e.ds = 10; e.dirs = edDownRight; e.ss = eoReal;
    e.dh = 10; e.dirh = edRight; e.sh = eoReal;
    TLabelEffect l = makeLabel(kBlock, taLeftJustify, e, 0x00FF00, 80, 64);
    const TExtent plain = extentOf(faceCoverage(l), 0xFFFFFF);
    ASSERT_GE(plain.left, 0);
    // All offsets are non-negative, so the face stays where the plain face is;
    // the highlight lies 10 to the right of it, the shadow 10 right and down.
    const QPoint shadowOnly(plain.left + 12, plain.bottom + 5);
    const QPoint highlightOnly(plain.right + 5, plain.top + 2);
    const QPoint both(plain.right + 5, plain.top + 12);
    const QPoint face(plain.left + 3, plain.top + 3);
    const uint64_t composed = l.GetCompositionCount();

    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int level = 0; level < 256; ++level) {
            for (const TColor bg : {TColor(level * 0x010101), TColor(level | ((255 - level) << 8) | ((level * 7 % 256) << 16))}) {
                QImage target(l.GetWidth(), l.GetHeight(), format);
                target.fill(toQColor(bg));
                QPainter p(&target);
                l.Paint(p);
                p.end();
                for (int i = 0; i < 3; ++i) {
                    const int c = rgbOf(bg, i);
                    ASSERT_EQ(channel(target.pixel(shadowOnly), i), c / 2) << "bg " << c;
                    ASSERT_EQ(channel(target.pixel(highlightOnly), i), (c + 255) / 2) << "bg " << c;
                    ASSERT_EQ(channel(target.pixel(both), i), (c / 2 + 255) / 2) << "bg " << c;
                }
                ASSERT_EQ(target.pixel(face) & 0xFFFFFF, 0x00FF00u);
            }
        }
    }
    // One composition served all those paints.
    EXPECT_EQ(l.GetCompositionCount(), composed + 1);

    // The plain statements: shadow over white and highlight over black are 127.
    TEffects s; s.ds = 3; s.dirs = edDownRight; s.ss = eoReal;
    TLabelEffect shadow = makeLabel(kBlock, taLeftJustify, s);
    const QImage onWhite = shadow.RenderToImage(TColor(0xFFFFFF));
    EXPECT_EQ(onWhite.pixel(plain.right + 2, plain.bottom + 2) & 0xFFFFFF, 0x7F7F7Fu);
    TEffects h; h.dh = 3; h.dirh = edUpLeft; h.sh = eoReal;
    TLabelEffect highlight = makeLabel(kBlock, taLeftJustify, h, 0x0000FF);
    const QImage onBlack = highlight.RenderToImage(TColor(0));
    EXPECT_EQ(onBlack.pixel(plain.left + 1, plain.top + 1) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST(EffectLabelDrawing, TranslucentMaskCoversEveryPixelTheCopyTouches)
{
    // An italic, anti-aliased caption has many partly covered pixels; each of
    // them must be tinted in full, none left out or half-done.
    TEffects e;
    e.ds = 6; e.dirs = edDownRight; e.ss = eoReal;
    TLabelEffect l = makeLabel(QStringLiteral("Wavy"), taLeftJustify, e, 0xFFFFFF, 140, 64);
    TItemFont f = l.GetFont();
    f.style = fsItalic;
    l.SetFont(f);
    const QImage cov = faceCoverage(l);
    const QImage img = l.RenderToImage(TColor(0xC8C8C8));
    int partial = 0, checked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int under = cov.rect().contains(x - 6, y - 6) ? qRed(cov.pixel(x - 6, y - 6)) : 0;
            const int faceCov = qRed(cov.pixel(x, y));
            if (faceCov != 0)
                continue;
            ++checked;
            const int want = under > 0 ? 100 : 200;
            partial += under > 0 && under < 255;
            ASSERT_EQ(qRed(img.pixel(x, y)), want) << x << "," << y << " coverage " << under;
        }
    EXPECT_GT(partial, 50);
    EXPECT_GT(checked, 1000);
}

TEST(EffectLabelDrawing, AmpersandUnderlinesTheNextCharacterAndDoubledDrawsOne)
{
    TEffects e;
    e.ds = 2; e.dirs = edDownRight; e.cs = 0x808080;
    auto render = [&](const QString &caption) {
        TLabelEffect l = makeLabel(caption, taLeftJustify, e, 0xFFFFFF, 120, 64);
        return l.RenderToImage(TColor(0));
    };
    const QImage marked = render(QStringLiteral("A&B")), plainAB = render(QStringLiteral("AB"));
    // Only the underline differs, and it lies under the B, below the letters.
    const QFont font = toQFont(makeLabel(QStringLiteral("A"), taLeftJustify, e).GetFont());
    const QFontMetrics fm(font);
    const int aRight = fm.horizontalAdvance(QStringLiteral("A"));
    const int baseline = fm.ascent();
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != plainAB.pixel(x, y)) {
                ++differing;
                EXPECT_GE(x, aRight - 1) << x << "," << y;
                EXPECT_GE(y, baseline - 1) << x << "," << y;
            }
    EXPECT_GT(differing, 5);

    // "&&" draws a single ampersand, the same as drawing the text "A&B" plainly.
    TLabelEffect doubled = makeLabel(QStringLiteral("A&&B"), taLeftJustify, {}, 0xFFFFFF, 120, 64);
    QImage want(120, 64, QImage::Format_RGB32);
    want.fill(Qt::black);
    {
        QPainter p(&want);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 120, 64), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("A&B"));
    }
    EXPECT_EQ(doubled.RenderToImage(TColor(0)), want);
}

TEST(EffectLabelDrawing, LineBreaksAndWordBreaking)
{
    auto render = [](const QString &caption, int w) {
        TLabelEffect l = makeLabel(caption, taCenter, {}, 0xFFFFFF, w, 80, 15);
        l.SetWordWrap(false); // the effect text breaks at words whatever this says
        return l.RenderToImage(TColor(0));
    };
    const QImage lf = render(QStringLiteral("Up\nDown"), 120);
    EXPECT_EQ(render(QStringLiteral("Up\r\nDown"), 120), lf);
    EXPECT_EQ(render(QStringLiteral("Up\rDown"), 120), lf);
    EXPECT_NE(render(QStringLiteral("Up Down"), 120), lf);
    // Too narrow for both words on one line: broken at the blank.
    EXPECT_EQ(render(QStringLiteral("Up Down"), 60), render(QStringLiteral("Up\nDown"), 60));
}

TEST(EffectLabelDrawing, TabsExpandFromTheLineStartAtEveryAlignment)
{
    auto render = [](const QString &caption, TAlignment a) {
        return makeLabel(caption, a, {}, 0xFFFFFF, 300, 40, 15).RenderToImage(TColor(0));
    };
    const TExtent leftTab = inkExtent(render(QStringLiteral("A\tB"), taLeftJustify), 0);
    const int tabWidth = leftTab.right - leftTab.left;
    for (TAlignment a : {taLeftJustify, taCenter, taRightJustify}) {
        SCOPED_TRACE(int(a));
        const TExtent tab = inkExtent(render(QStringLiteral("A\tB"), a), 0);
        const TExtent blank = inkExtent(render(QStringLiteral("A B"), a), 0);
        EXPECT_EQ(tab.right - tab.left, tabWidth);
        EXPECT_GT(tab.right - tab.left, blank.right - blank.left + 20);
        if (a == taRightJustify) {
            EXPECT_EQ(tab.right, blank.right);
        }
    }
}

TEST(EffectLabelDrawing, EachCopyIsClippedToItsOwnRectangle)
{
    // Centred text wider than the label, shadow 4 to the right: the shift is
    // 2, so the shadow's rectangle starts 2 pixels into the label and nothing
    // of it shows left of that, although its text runs further left.
    TEffects e;
    e.ds = 4; e.dirs = edRight; e.cs = 0x0000FF;
    TLabelEffect l = makeLabel(QStringLiteral("WWWWWWWWWW"), taCenter, e, 0x000000, 60, 40, 15);
    EXPECT_EQ(inkExtent(l.RenderToImage(TColor(0)), 0).left, 2);
}

TEST(EffectLabelDrawing, NothingIsDrawnForAnEmptyCaptionOrArea)
{
    TEffects e;
    e.ds = 3; e.dirs = edDown; e.ss = eoReal;
    for (auto [caption, w, h] : {std::tuple{QString(), 100, 50}, std::tuple{QStringLiteral("X"), 0, 50},
                                 std::tuple{QStringLiteral("X"), 100, -4}}) {
        TLabelEffect l = makeLabel(caption, taCenter, e, 0xFFFFFF, w, h);
        l.SetBounds(10, 10, w, h);
        QImage target(140, 80, QImage::Format_RGB32);
        target.fill(Qt::gray);
        const QImage before = target;
        QPainter p(&target);
        l.Paint(p);
        p.end();
        EXPECT_EQ(target, before);
    }
}

TEST(EffectLabelDrawing, PaintsAtItsOwnPositionOverWhatIsBeneath)
{
    TEffects e;
    e.ds = 2; e.dirs = edDownRight; e.cs = 0x0000FF; e.ss = eoReal;
    TLabelEffect l = makeLabel(QStringLiteral("Go"), taCenter, e, 0xFFFFFF, 80, 40, 18);
    const QImage alone = l.RenderToImage(TColor(0x336699));
    l.SetBounds(37, 21, 80, 40);
    QImage canvas(160, 90, QImage::Format_RGB32);
    canvas.fill(toQColor(0x336699));
    QPainter p(&canvas);
    l.Paint(p);
    p.end();
    EXPECT_EQ(canvas.copy(37, 21, 80, 40), alone);
    // Nothing outside the label's rectangle changed.
    QImage outside = canvas;
    { QPainter q(&outside); q.fillRect(37, 21, 80, 40, toQColor(0x336699)); }
    QImage blank(160, 90, QImage::Format_RGB32);
    blank.fill(toQColor(0x336699));
    EXPECT_EQ(outside, blank);
}

namespace {
class TCountingLabel : public TLabelEffect
{
public:
    int invalidations = 0;

protected:
    void Invalidate() override { ++invalidations; }
};
} // namespace

TEST(EffectLabelCache, ComposedOnceAndAgainOnlyAfterAChange)
{
    TCountingLabel l;
    l.SetCaption(QStringLiteral("12"));
    QImage target(200, 100, QImage::Format_RGB32);
    auto paint = [&] {
        target.fill(Qt::black);
        QPainter p(&target);
        l.Paint(p);
    };
    paint();
    const uint64_t first = l.GetCompositionCount();
    paint();
    paint();
    EXPECT_EQ(l.GetCompositionCount(), first);

    struct TChange {
        const char *name;
        std::function<void()> set;
        bool recompose;
    };
    const TChange changes[] = {
        {"caption", [&] { l.SetCaption(QStringLiteral("13")); }, true},
        {"font", [&] { TItemFont f = l.GetFont(); f.colour = 0x00FF00; l.SetFont(f); }, true},
        {"alignment", [&] { l.SetAlignment(taRightJustify); }, true},
        {"width", [&] { l.SetWidth(120); }, true},
        {"height", [&] { l.SetHeight(60); }, true},
        {"bounds size", [&] { l.SetBounds(0, 0, 130, 60); }, true},
        {"depth highlight", [&] { l.SetDepthHighlight(4); }, true},
        {"depth shadow", [&] { l.SetDepthShadow(2); }, true},
        {"direction highlight", [&] { l.SetDirectionHighlight(edUp); }, true},
        {"direction shadow", [&] { l.SetDirectionShadow(edLeft); }, true},
        {"colour highlight", [&] { l.SetColourHighlight(0x123456); }, true},
        {"colour shadow", [&] { l.SetColourShadow(0x654321); }, true},
        {"style highlight", [&] { l.SetStyleHighlight(eoGraduated); }, true},
        {"style shadow", [&] { l.SetStyleShadow(eoReal); }, true},
        {"left", [&] { l.SetLeft(30); }, false},
        {"top", [&] { l.SetTop(20); }, false},
        {"bounds position", [&] { l.SetBounds(31, 21, 130, 60); }, false},
        {"word wrap", [&] { l.SetWordWrap(false); }, false},
    };
    for (const TChange &c : changes) {
        SCOPED_TRACE(c.name);
        const uint64_t before = l.GetCompositionCount();
        const int invalidations = l.invalidations;
        c.set();
        EXPECT_EQ(l.invalidations, invalidations + 1);
        paint();
        paint();
        EXPECT_EQ(l.GetCompositionCount(), before + (c.recompose ? 1 : 0));
        // The same value again changes nothing and asks for no repaint.
        c.set();
        EXPECT_EQ(l.invalidations, invalidations + 1);
        paint();
        EXPECT_EQ(l.GetCompositionCount(), before + (c.recompose ? 1 : 0));
    }

    // What a cached paint draws is what a fresh label with the same
    // properties draws.
    TLabelEffect fresh = l;
    const QImage cached = l.RenderToImage(TColor(0x202020));
    TCountingLabel other;
    other.SetBounds(l.GetLeft(), l.GetTop(), l.GetWidth(), l.GetHeight());
    other.SetCaption(l.GetCaption());
    other.SetFont(l.GetFont());
    other.SetAlignment(l.GetAlignment());
    other.SetDepthHighlight(l.GetDepthHighlight());
    other.SetDepthShadow(l.GetDepthShadow());
    other.SetDirectionHighlight(l.GetDirectionHighlight());
    other.SetDirectionShadow(l.GetDirectionShadow());
    other.SetColourHighlight(l.GetColourHighlight());
    other.SetColourShadow(l.GetColourShadow());
    other.SetStyleHighlight(l.GetStyleHighlight());
    other.SetStyleShadow(l.GetStyleShadow());
    EXPECT_EQ(other.RenderToImage(TColor(0x202020)), cached);
}
