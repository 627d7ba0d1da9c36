#include "render/textpaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

#include <algorithm>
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

QString normaliseLineBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

// Removes the '&' marks: "&&" stays one '&', "&x" becomes an underlined x, a
// lone '&' at the end is dropped.
QString stripMnemonics(const QString &text, QList<QTextLayout::FormatRange> &underlines)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (++i >= text.size())
                break;
            c = text.at(i);
            if (c != QLatin1Char('&')) {
                QTextLayout::FormatRange r;
                r.start = int(out.size());
                r.length = 1;
                r.format.setFontUnderline(true);
                underlines.append(r);
            }
        }
        out.append(c == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : c);
    }
    return out;
}

} // namespace

TLabelText::TLabelText(const QString &caption, const QFont &font, TAlignment alignment, QSize size)
    : fSize(size)
{
    QList<QTextLayout::FormatRange> underlines;
    fLayout.setText(stripMnemonics(normaliseLineBreaks(caption), underlines));
    fLayout.setFont(font);
    fLayout.setFormats(underlines);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTabStopDistance(8 * QFontMetrics(font).averageCharWidth());
    fLayout.setTextOption(option);
    fLayout.setCacheEnabled(true);

    const int width = std::max(size.width(), 0);
    qreal y = 0;
    int widest = 0;
    fLayout.beginLayout();
    for (QTextLine line = fLayout.createLine(); line.isValid(); line = fLayout.createLine()) {
        line.setLineWidth(width);
        // Whole-pixel lines and line starts, so that every copy of the text
        // is the same picture moved by whole pixels.
        const int advance = qCeil(line.horizontalAdvance());
        int x = 0;
        if (alignment == taRightJustify)
            x = width - advance;
        else if (alignment == taCenter)
            x = (width - advance) / 2;
        y = qCeil(y);
        line.setPosition(QPointF(x, y));
        y += line.height();
        widest = std::max(widest, advance);
    }
    fLayout.endLayout();
    fExtent = QSize(widest, qCeil(y));
}

void TLabelText::draw(QPainter &p, QPoint topLeft) const
{
    p.save();
    p.setClipRect(QRect(topLeft, fSize), Qt::IntersectClip);
    fLayout.draw(&p, topLeft);
    p.restore();
}

void drawLabelText(QPainter &p, const QRect &rect, TAlignment alignment, const QString &text)
{
    TLabelText(text, p.font(), alignment, rect.size()).draw(p, rect.topLeft());
}

} // namespace zp
