#pragma once
// Conversions between the layout's colour/font values and Qt's painting types,
// and the one text-drawing call every label copy goes through.
#include "render/effecttypes.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace zp {

// 0x00BBGGRR -> QColor (the top byte is ignored).
inline QColor toQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor fromQColor(const QColor &c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Layout fonts are given in points for a 96 DPI screen: the character (em)
// height in pixels is points * 96 / 72, rounded half away from zero as the
// platform's integer MulDiv does. Qt's pixel size is that same em height.
int fontPixelSize(int points);

// The Qt font for a layout font: family as the layout names it (fontconfig
// maps "Arial" and friends to a metric-compatible face), pixel size as above,
// the style bits applied.
QFont toQFont(const TItemFont &font);

// Line breaks of stored texts (CR LF, lone CR, lone LF) as Qt's '\n'.
QString normaliseLineBreaks(const QString &text);

// A caption laid out the way labels draw text in a rectangle: from the top,
// each line aligned left, right or centred, broken at word boundaries to fit
// the width (a word longer than the width stays whole), tabs expanded every
// eight average character widths from the line's start whatever the
// alignment, '&' underlining the next character and "&&" drawing one '&'.
// Laid out once, drawn at any position in the painter's pen colour.
class TLabelText
{
public:
    TLabelText(const QString &caption, const QFont &font, TAlignment alignment, QSize size);
    TLabelText(const TLabelText &) = delete;
    TLabelText &operator=(const TLabelText &) = delete;

    // Draws into the rectangle of the layout's size at `topLeft`, clipped to it.
    void draw(QPainter &p, QPoint topLeft) const;

    // Width and height the lines take (before clipping).
    QSize extent() const { return fExtent; }

private:
    QTextLayout fLayout;
    QSize fSize;
    QSize fExtent;
};

// One-off drawing of `text` into `rect` with the painter's font and pen.
void drawLabelText(QPainter &p, const QRect &rect, TAlignment alignment, const QString &text);

} // namespace zp
