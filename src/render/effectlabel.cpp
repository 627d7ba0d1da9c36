/*
 * Draws a label's text with a highlight and a shadow made of displaced copies. Setters record a
 * change and drop the composed images only when the change affects them; the next paint composes
 * again. ComposeAt first asks a cache shared by all labels, and on a miss ComposeFresh draws
 * shadow, highlight and face into a transparent image and crops it to the visible pixels.
 * DrawEffectText then only blits the result, from an image at scale 1 or from a second one made
 * for the painter's current zoom.
 */
#include "render/effectlabel.h"

#include "render/textpaint.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <cmath>
#include <algorithm>
#include <list>

namespace zp {

namespace {

// The result tells the setters whether anything changed, so setting the same value again causes
// neither a repaint nor a new composition.
template <class T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// n / d rounded to the nearest integer, halves to the even one (d > 0).
int divRoundHalfEven(int n, int d)
{
    int q = n / d;
    int r = n % d;
    // C++ division truncates towards zero, so a negative remainder is shifted to turn q into the
    // floor. For -3 / 2, q = -1 and r = -1 become -2 and 1; that is a tie with q even, so the
    // result is -2.
    if (r < 0) {
        --q;
        r += d;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

// Red is in the lowest byte: shifts 0, 8 and 16 give red, green and blue.
int component(TColor c, int shift) { return int((c >> shift) & 0xFF); }

// x / 255 rounded to nearest (no ties: 255 is odd).
inline int div255(int x) { return (x + 127) / 255; }

// Translucent copy over one premultiplied pixel of the composed text. On an
// opaque pixel this is exactly "halve each component" (shadow) or "halfway to
// white" (highlight); on a clear pixel it leaves black at alpha 128 or white
// at alpha 127, which source-over blending turns into the same result on
// whatever lies beneath.
inline QRgb tint(QRgb px, bool highlight)
{
    const int a = qAlpha(px);
    int r = qRed(px), g = qGreen(px), b = qBlue(px);
    if (a == 255) {
        if (highlight)
            return qRgba((r + 255) / 2, (g + 255) / 2, (b + 255) / 2, 255);
        return qRgba(r / 2, g / 2, b / 2, 255);
    }
    // The pixel keeps 128/255 of its premultiplied value under the white. With r = 100 and a =
    // 128, red becomes 127 + 50 = 177 and alpha 127 + 64 = 191, so no colour exceeds its alpha.
    if (highlight) // white at alpha 127 over (r, g, b, a), premultiplied
        return qRgba(127 + div255(r * 128), 127 + div255(g * 128), 127 + div255(b * 128),
                     127 + div255(a * 128));
    return qRgba(div255(r * 127), div255(g * 127), div255(b * 127), 128 + div255(a * 127));
}

struct TPassGeometry {
    qreal scale; // device pixels per unit of the work image
    int minOffset;
    int shift;
    const TLabelText *text; // laid out once, drawn for every copy

    // Top-left of the client rectangle moved for a copy k pixels along `step`.
    QPoint originFor(int k, QPoint step) const
    {
        // Subtracting minOffset, which is zero or negative, moves the copy reaching furthest up or
        // left to 0. With a highlight 1 up-left and a shadow 3 down-right, minOffset is -1:
        // left-aligned, the highlight lies at (0, 0), the face at (1, 1) and the shadow at (4, 4).
        return QPoint(k * step.x() - minOffset - shift, k * step.y() - minOffset);
    }
};

// Draws one effect, shadow or highlight, into work. Called for the shadow first, so the highlight
// pass draws over or tints what the shadow left. The highlight flag matters only for eoReal; the
// other styles paint with colour.
void effectPass(QImage &work, const TPassGeometry &g, int depth, TEffectDirection direction,
                TColor colour, TColor fontColour, TEffectOption style, bool highlight)
{
    const QPoint step = effectStep(direction);

    if (style == eoReal) {
        // The mask marks every pixel the copy touches at all, so a partly
        // covered edge pixel is tinted too.
        QImage mask(work.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            // The painter's scope ends before the mask's pixels are read.
            QPainter mp(&mask);
            if (g.scale != 1)
                mp.scale(g.scale, g.scale);
            mp.setPen(Qt::black);
            g.text->draw(mp, g.originFor(depth, step));
        }
        for (int y = 0; y < work.height(); ++y) {
            const QRgb *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            QRgb *w = reinterpret_cast<QRgb *>(work.scanLine(y));
            for (int x = 0; x < work.width(); ++x)
                if (qAlpha(m[x]) != 0)
                    w[x] = tint(w[x], highlight);
        }
        return;
    }

    // A style number beyond the enumeration draws as extruded.
    const bool several = style != eoNormal && depth > 1;
    const bool graduated = style == eoGraduated && depth > 1;
    const int last = several ? 1 : depth;

    QPainter p(&work);
    if (g.scale != 1)
        p.scale(g.scale, g.scale);
    // Furthest copy first, so that nearer ones lie on top.
    for (int k = depth; k >= last; --k) {
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            const int c = component(colour, 8 * i);
            rgb[i] = c;
            // Blends from the effect's colour at the furthest copy to the font's colour at the
            // nearest. For depth 4, a component going from 0 to 200 takes the values 0, 67, 133
            // and 200. depth - 1 is at least 1 here, since graduated needs a depth above 1.
            if (graduated)
                rgb[i] += divRoundHalfEven((depth - k) * (component(fontColour, 8 * i) - c), depth - 1);
        }
        p.setPen(QColor(rgb[0], rgb[1], rgb[2]));
        g.text->draw(p, g.originFor(k, step));
    }
}

// Everything a composition depends on.
struct TComposeKey {
    // A new property that alters the composed pixels must be added here and in qHash; left out
    // here, labels differing only in it would share one image. The label's position is absent
    // because it matters only when the image is drawn.
    QString caption;
    TItemFont font;
    int alignment, width, height;
    int depthHighlight, depthShadow, directionHighlight, directionShadow;
    TColor colourHighlight, colourShadow;
    int styleHighlight, styleShadow;
    qreal scale;
    bool operator==(const TComposeKey &) const = default;
};

size_t qHash(const TComposeKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.caption, k.font.name, k.font.size, k.font.colour, k.font.style, k.alignment, k.width,
                      k.height, k.depthHighlight, k.depthShadow, k.directionHighlight, k.directionShadow,
                      k.colourHighlight, k.colourShadow, k.styleHighlight, k.styleShadow, k.scale);
}

// The shared compositions, least recently used dropped first, bounded by
// their pixels.
class TComposedLabels {
public:
    bool find(const TComposeKey &key, QImage &image, QPoint &offset)
    {
        QMutexLocker lock(&fMutex);
        const auto it = fIndex.find(key);
        if (it == fIndex.end())
            return false;
        // Moves the entry to the front as most recently used. splice relinks the node without
        // copying it, so the iterators held in fIndex remain valid.
        fOrder.splice(fOrder.begin(), fOrder, it.value());
        image = it.value()->image;
        offset = it.value()->offset;
        return true;
    }
    void add(const TComposeKey &key, const QImage &image, QPoint offset)
    {
        const qint64 bytes = image.sizeInBytes();
        // An image above 8 MB is not kept, so a single huge label cannot push out most of the
        // others.
        if (bytes > kMaxBytes / 8)
            return;
        QMutexLocker lock(&fMutex);
        // The lock is not held while a label is being composed, so another thread may have added
        // the same key since find missed; the first entry stays.
        if (fIndex.contains(key))
            return;
        fOrder.push_front({key, image, offset});
        fIndex.insert(key, fOrder.begin());
        fBytes += bytes;
        // Drops entries from the old end until both bounds hold. The entry count matters for small
        // or empty images, which hardly add to the bytes. The new entry survives, being at the
        // front and at most an eighth of the byte limit.
        while ((fBytes > kMaxBytes || fOrder.size() > kMaxEntries) && !fOrder.empty()) {
            fBytes -= fOrder.back().image.sizeInBytes();
            // The index entry goes first, as its key is read from the list node that pop_back
            // destroys.
            fIndex.remove(fOrder.back().key);
            fOrder.pop_back();
        }
    }
    void clear()
    {
        QMutexLocker lock(&fMutex);
        fIndex.clear();
        fOrder.clear();
        fBytes = 0;
    }

private:
    static constexpr qint64 kMaxBytes = 64ll << 20;
    static constexpr std::size_t kMaxEntries = 4096;
    struct TEntry {
        TComposeKey key;
        QImage image;
        QPoint offset;
    };
    QMutex fMutex;
    // Most recently used first; fIndex points into this list, so the two must change together
    // under fMutex.
    std::list<TEntry> fOrder;
    QHash<TComposeKey, std::list<TEntry>::iterator> fIndex;
    qint64 fBytes = 0;
};

TComposedLabels &composedLabels()
{
    static TComposedLabels labels;
    return labels;
}

} // namespace

// Empties only the shared cache; a label that already holds a composed image goes on drawing it
// until it is invalidated.
void ForgetComposedLabels() { composedLabels().clear(); }

QPoint effectStep(TEffectDirection direction)
{
    switch (direction) {
    case edUp: return {0, -1};
    case edUpRight: return {1, -1};
    case edRight: return {1, 0};
    case edDownRight: return {1, 1};
    case edDown: return {0, 1};
    case edDownLeft: return {-1, 1};
    case edLeft: return {-1, 0};
    case edUpLeft: return {-1, -1};
    default: return {0, 0};
    }
}

TLabelEffect::TLabelEffect()
{
    fFont.size = 15;
}

TLabelEffect::~TLabelEffect() = default;

void TLabelEffect::SetCaption(const QString &value) { if (assign(fCaption, value)) Changed(true); }
void TLabelEffect::SetFont(const TItemFont &value) { if (assign(fFont, value)) Changed(true); }
void TLabelEffect::SetAlignment(TAlignment value) { if (assign(fAlignment, value)) Changed(true); }
// Composition does not read this value, so the image is kept and only a repaint is asked for; the
// same goes for transparency and position.
void TLabelEffect::SetWordWrap(bool value) { if (assign(fWordWrap, value)) Changed(false); }
void TLabelEffect::SetTransparent(bool value) { if (assign(fTransparent, value)) Changed(false); }
void TLabelEffect::SetLeft(int value) { if (assign(fLeft, value)) Changed(false); }
void TLabelEffect::SetTop(int value) { if (assign(fTop, value)) Changed(false); }
void TLabelEffect::SetWidth(int value) { if (assign(fWidth, value)) Changed(true); }
void TLabelEffect::SetHeight(int value) { if (assign(fHeight, value)) Changed(true); }

// Sets all four values before a single Changed call, so a move with a resize gives one repaint; a
// move alone keeps the composed image.
void TLabelEffect::SetBounds(int left, int top, int width, int height)
{
    const bool resized = width != fWidth || height != fHeight;
    if (!resized && left == fLeft && top == fTop)
        return;
    fLeft = left;
    fTop = top;
    fWidth = width;
    fHeight = height;
    Changed(resized);
}

void TLabelEffect::SetDepthHighlight(TEffectDepth value) { if (assign(fDepthHighlight, value)) Changed(true); }
void TLabelEffect::SetDepthShadow(TEffectDepth value) { if (assign(fDepthShadow, value)) Changed(true); }
void TLabelEffect::SetDirectionHighlight(TEffectDirection value) { if (assign(fDirectionHighlight, value)) Changed(true); }
void TLabelEffect::SetDirectionShadow(TEffectDirection value) { if (assign(fDirectionShadow, value)) Changed(true); }
void TLabelEffect::SetColourHighlight(TColor value) { if (assign(fColourHighlight, value)) Changed(true); }
void TLabelEffect::SetColourShadow(TColor value) { if (assign(fColourShadow, value)) Changed(true); }
void TLabelEffect::SetStyleHighlight(TEffectOption value) { if (assign(fStyleHighlight, value)) Changed(true); }
void TLabelEffect::SetStyleShadow(TEffectOption value) { if (assign(fStyleShadow, value)) Changed(true); }

void TLabelEffect::Changed(bool recompose)
{
    if (recompose)
        InvalidateComposition();
    Invalidate();
}

// Only drops the images; composing waits until one is needed, so several setters in a row cost one
// composition. A zoomed scale of 0 never equals a painter's scale, which is above 0 where it is
// compared, so the zoomed image is made again too.
void TLabelEffect::InvalidateComposition()
{
    fComposed = false;
    fComposedImage = QImage();
    fComposedOffset = QPoint();
    fZoomedScale = 0;
    fZoomedImage = QImage();
}

int TLabelEffect::MinOffset() const
{
    const QPoint h = effectStep(fDirectionHighlight) * int(fDepthHighlight);
    const QPoint s = effectStep(fDirectionShadow) * int(fDepthShadow);
    // One value serves both axes, and the 0 stands for the face itself, so the result is never
    // positive.
    return std::min({0, h.x(), h.y(), s.x(), s.y()});
}

int TLabelEffect::MaxOffset() const
{
    const QPoint h = effectStep(fDirectionHighlight) * int(fDepthHighlight);
    const QPoint s = effectStep(fDirectionShadow) * int(fDepthShadow);
    return std::max({0, h.x(), h.y(), s.x(), s.y()});
}

int TLabelEffect::AlignmentShift() const
{
    // The span is the room the displaced copies need beyond the face. With offsets from -1 to 3 it
    // is 4: right-aligned text moves 4 left, so the copy furthest right ends at the edge instead
    // of beyond it, and centred text moves 2.
    const int span = MaxOffset() - MinOffset();
    if (fAlignment == taRightJustify)
        return span;
    if (fAlignment == taCenter)
        return span / 2;
    return 0;
}

void TLabelEffect::Compose()
{
    // Set even if the result is a null image, so a label with nothing to show is not composed
    // again at every paint.
    fComposed = true;
    ComposeAt(1, fComposedImage, fComposedOffset);
}

void TLabelEffect::ComposeAt(qreal scale, QImage &image, QPoint &offset)
{
    image = QImage();
    offset = QPoint();
    // Counts requests to compose, including those answered by the cache or ended by an empty
    // caption or size.
    ++fCompositionCount;
    if (fCaption.isEmpty() || fWidth <= 0 || fHeight <= 0)
        return;
    const TComposeKey key{fCaption, fFont, int(fAlignment), fWidth, fHeight,
                          int(fDepthHighlight), int(fDepthShadow), int(fDirectionHighlight), int(fDirectionShadow),
                          fColourHighlight, fColourShadow, int(fStyleHighlight), int(fStyleShadow), scale};
    if (composedLabels().find(key, image, offset))
        return;
    ComposeFresh(scale, image, offset);
    composedLabels().add(key, image, offset);
}

void TLabelEffect::ComposeFresh(qreal scale, QImage &image, QPoint &offset)
{

    const TLabelText text(fCaption, toQFont(fFont), fAlignment, QSize(fWidth, fHeight));
    const TPassGeometry g{scale, MinOffset(), AlignmentShift(), &text};

    // Rounded up so a fractional last pixel still has room: width 101 at scale 1.25 is 126.25,
    // giving 127.
    const int width = int(std::ceil(fWidth * scale)), height = int(std::ceil(fHeight * scale));
    QImage work(width, height, QImage::Format_ARGB32_Premultiplied);
    if (work.isNull())
        return;
    work.fill(Qt::transparent);

    // Shadow first, then the highlight over it, then the face on top.
    effectPass(work, g, fDepthShadow, fDirectionShadow, fColourShadow, fFont.colour, fStyleShadow, false);
    effectPass(work, g, fDepthHighlight, fDirectionHighlight, fColourHighlight, fFont.colour,
               fStyleHighlight, true);
    {
        QPainter p(&work);
        if (scale != 1)
            p.scale(scale, scale);
        p.setPen(toQColor(fFont.colour));
        text.draw(p, g.originFor(0, QPoint()));
    }

    // Keep only the part that holds text: most of a label's area is clear,
    // and blending clear pixels every frame is wasted work.
    int top = height, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(work.constScanLine(y));
        int first = -1, lastX = -1;
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) != 0) {
                if (first < 0)
                    first = x;
                lastX = x;
            }
        if (first < 0)
            continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, lastX);
    }
    if (bottom < 0)
        return;
    const QRect used(QPoint(left, top), QPoint(right, bottom));
    // The offset puts the cropped part back in its place when drawn. It counts pixels of the work
    // image, which are device pixels for a zoomed composition.
    image = used == work.rect() ? work : work.copy(used);
    offset = used.topLeft();
}

const QImage &TLabelEffect::ComposedImage()
{
    if (!fComposed)
        Compose();
    return fComposedImage;
}

QPoint TLabelEffect::ComposedOffset()
{
    if (!fComposed)
        Compose();
    return fComposedOffset;
}

void TLabelEffect::Paint(QPainter &p)
{
    DrawEffectText(p);
}

void TLabelEffect::DrawEffectText(QPainter &p)
{
    if (fCaption.isEmpty())
        return;
    const QTransform t = p.transform();
    // Only a uniform, positive scale other than 1 comes this way, reductions included. Rotated or
    // unevenly scaled painters use the scale 1 image below and transform it themselves.
    if (t.type() == QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0 && t.m11() != 1) {
        // Magnified: composed at the painter's scale and drawn unscaled, in
        // device pixels, so glyphs are rendered at that size, not enlarged.
        if (fZoomedScale != t.m11()) {
            fZoomedScale = t.m11();
            ComposeAt(fZoomedScale, fZoomedImage, fZoomedOffset);
        }
        if (fZoomedImage.isNull())
            return;
        // Mapped before the transform is reset, as the label's position is in the painter's units
        // while fZoomedOffset is already in device pixels.
        const QPointF origin = t.map(QPointF(fLeft, fTop));
        p.save();
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPoint(qRound(origin.x()), qRound(origin.y())) + fZoomedOffset, fZoomedImage);
        p.restore();
        return;
    }
    const QImage &img = ComposedImage();
    if (img.isNull())
        return;
    const QPoint at = QPoint(fLeft, fTop) + fComposedOffset;
    if (p.compositionMode() == QPainter::CompositionMode_SourceOver) {
        p.drawImage(at, img);
        return;
    }
    // The image holds translucent pixels made for source-over blending, so another mode is set
    // aside for this draw and restored afterwards.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(at, img);
    p.restore();
}

QImage TLabelEffect::RenderToImage(const QImage &background)
{
    // Negative sizes are clamped to 0, which gives a null image that is returned as it is.
    QImage out(std::max(fWidth, 0), std::max(fHeight, 0), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, background);
    // Brings the label's own top-left corner to (0, 0) of the image, while the background was
    // drawn before this shift and starts at (0, 0) itself.
    p.translate(-fLeft, -fTop);
    DrawEffectText(p);
    p.end();
    return out;
}

QImage TLabelEffect::RenderToImage(TColor background)
{
    QImage bg(std::max(fWidth, 0), std::max(fHeight, 0), QImage::Format_RGB32);
    bg.fill(toQColor(background));
    return RenderToImage(bg);
}

} // namespace zp
