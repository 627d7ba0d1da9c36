#include "render/textpaint.h"

#include <QPainter>
#include <cstdlib>

namespace zp {

int fontPixelSize(int points)
{
    // MulDiv(points, 96, 72): exact product, rounded half away from zero.
    // A zero or negative size still gives a drawable font.
    const int p = std::abs(points);
    const int px = (p * 96 + 36) / 72;
    return px < 1 ? 1 : px;
}

QFont toQFont(const TItemFont &font)
{
    QFont f(font.name);
    f.setPixelSize(fontPixelSize(font.size));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    // Glyphs on whole pixels with whole-pixel advances and no kerning, as the
    // displays' own text drawing does: crisp edges, and every copy of the
    // text is the face moved by whole pixels.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int labelTextFlags(TAlignment alignment)
{
    int h = Qt::AlignLeft;
    if (alignment == taRightJustify)
        h = Qt::AlignRight;
    else if (alignment == taCenter)
        h = Qt::AlignHCenter;
    return h | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic;
}

QString normaliseLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void drawLabelText(QPainter &p, const QRect &rect, TAlignment alignment, const QString &text)
{
    p.drawText(rect, labelTextFlags(alignment), text);
}

} // namespace zp
