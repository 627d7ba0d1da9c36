#pragma once
// The text label every display element descends from: draws its caption with
// a shadow copy, a highlight copy and the face on top.
#include "render/effecttypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

namespace zp {

// Step of one pixel of depth in each direction; a direction number outside
// the enumeration (a damaged layout) has no offset, like edNone.
QPoint effectStep(TEffectDirection direction);

// Composed texts are shared between labels that compose the same text with
// the same font, size and effects (a floor display cycling through its floor
// names, the same display repeated for every car). Registering or removing a
// font changes what a name draws: the shared compositions are dropped then.
void ForgetComposedLabels();

class TLabelEffect
{
public:
    TLabelEffect();
    virtual ~TLabelEffect();

    TLabelEffect(const TLabelEffect &) = default;
    TLabelEffect &operator=(const TLabelEffect &) = default;

    // Ordinary label properties. Every setter does nothing when the value is
    // unchanged; otherwise it stores it and calls Invalidate().
    QString GetCaption() const { return fCaption; }
    void SetCaption(const QString &value);
    TItemFont GetFont() const { return fFont; }
    void SetFont(const TItemFont &value);
    TAlignment GetAlignment() const { return fAlignment; }
    void SetAlignment(TAlignment value);
    // Kept for the elements; the effect text always breaks at words.
    bool GetWordWrap() const { return fWordWrap; }
    void SetWordWrap(bool value);
    // The label never paints a background of its own; kept for the elements.
    bool GetTransparent() const { return fTransparent; }
    void SetTransparent(bool value);

    int GetLeft() const { return fLeft; }
    int GetTop() const { return fTop; }
    int GetWidth() const { return fWidth; }
    int GetHeight() const { return fHeight; }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const { return QRect(fLeft, fTop, fWidth, fHeight); }
    QRect ClientRect() const { return QRect(0, 0, fWidth, fHeight); }

    // Effect properties.
    TEffectDepth GetDepthHighlight() const { return fDepthHighlight; }
    void SetDepthHighlight(TEffectDepth value);
    TEffectDepth GetDepthShadow() const { return fDepthShadow; }
    void SetDepthShadow(TEffectDepth value);
    TEffectDirection GetDirectionHighlight() const { return fDirectionHighlight; }
    void SetDirectionHighlight(TEffectDirection value);
    TEffectDirection GetDirectionShadow() const { return fDirectionShadow; }
    void SetDirectionShadow(TEffectDirection value);
    TColor GetColourHighlight() const { return fColourHighlight; }
    void SetColourHighlight(TColor value);
    TColor GetColourShadow() const { return fColourShadow; }
    void SetColourShadow(TColor value);
    TEffectOption GetStyleHighlight() const { return fStyleHighlight; }
    void SetStyleHighlight(TEffectOption value);
    TEffectOption GetStyleShadow() const { return fStyleShadow; }
    void SetStyleShadow(TEffectOption value);

    // Paints the label at (Left, Top) in the painter's coordinates: the
    // caption with its effects over whatever the device already holds there.
    // Draws nothing for an empty caption. Elements override it to paint
    // their picture first and call DrawEffectText (or this) for the text.
    virtual void Paint(QPainter &p);

    // Draws the effect text at (Left, Top) over what lies beneath; nothing
    // for an empty caption or an empty area. A painter that magnifies (the
    // editor's zoom) gets the text composed at that scale, so it stays sharp.
    void DrawEffectText(QPainter &p);

    // The label's area painted over a copy of `background` (label-sized;
    // missing parts count as black) or over a solid colour. Format RGB32.
    QImage RenderToImage(const QImage &background);
    QImage RenderToImage(TColor background);

    // The composed text: a premultiplied ARGB image placed at
    // ComposedOffset() inside the client area. Opaque pixels cover what lies
    // beneath; the translucent styles are semi-transparent black (alpha 128,
    // halves the background) or white (alpha 127, brightens it halfway to
    // white). Composed on first use after a change, then reused.
    const QImage &ComposedImage();
    QPoint ComposedOffset();

    // How many times the label needed its text composed after a change (for
    // tests and benchmarks); a composition shared with an identical label
    // counts too.
    std::uint64_t GetCompositionCount() const { return fCompositionCount; }

    // Offsets of the current effects: the smallest and largest of the four
    // depth-by-step products and 0, and the shift that alignment applies.
    int MinOffset() const;
    int MaxOffset() const;
    int AlignmentShift() const;

protected:
    // Called after a property changed (the composed text is already dropped).
    // Elements override it to ask their surface for a repaint.
    virtual void Invalidate() {}

    // Drops the composed text; for derived classes whose drawing depends on
    // state of their own.
    void InvalidateComposition();

private:
    void Changed(bool recompose);
    void Compose();
    // The composed text at `scale` device pixels per unit: image and its
    // offset in device pixels from the label's top left.
    void ComposeAt(qreal scale, QImage &image, QPoint &offset);
    void ComposeFresh(qreal scale, QImage &image, QPoint &offset);

    QString fCaption;
    TItemFont fFont;
    TAlignment fAlignment = taCenter;
    bool fWordWrap = true;
    bool fTransparent = true;
    int fLeft = 0;
    int fTop = 0;
    int fWidth = 100;
    int fHeight = 50;

    TEffectDepth fDepthHighlight = 1;
    TEffectDepth fDepthShadow = 0;
    TEffectDirection fDirectionHighlight = edDownRight;
    TEffectDirection fDirectionShadow = edNone;
    TColor fColourHighlight = 0;
    TColor fColourShadow = 0;
    TEffectOption fStyleHighlight = eoNormal;
    TEffectOption fStyleShadow = eoNormal;

    bool fComposed = false;
    QImage fComposedImage;
    QPoint fComposedOffset;
    qreal fZoomedScale = 0; // 0: none composed
    QImage fZoomedImage;
    QPoint fZoomedOffset;
    std::uint64_t fCompositionCount = 0;
};

} // namespace zp
