#pragma once
// Conversions between the layout's colour/font values and Qt's painting types,
// and the one text-drawing call every label copy goes through.
#include "render/effecttypes.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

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

// Flags of the label's text drawing: top-aligned, horizontally as given, word
// breaking and tab expansion on, '&' marks the next character underlined and
// "&&" draws one '&'.
int labelTextFlags(TAlignment alignment);

// Line breaks of stored texts (CR LF, lone CR, lone LF) as Qt's '\n'.
QString normaliseLineBreaks(const QString &text);

// Draws `text` into `rect` with the painter's current font and pen, using
// labelTextFlags(alignment). Text that does not fit is clipped to `rect`.
void drawLabelText(QPainter &p, const QRect &rect, TAlignment alignment, const QString &text);

} // namespace zp
