#pragma once
// The dense design the painting benchmarks share: a 1920 x 1080 gradient
// background and labels laid out five to a row, half with graduated depth-10
// shadows, half translucent on both sides.
#include "render/effectlabel.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace zp::bench {

inline QImage denseBackground()
{
    QImage bg(1920, 1080, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor(10, 20, 90));
    g.setColorAt(1, QColor(200, 120, 40));
    QPainter p(&bg);
    p.fillRect(bg.rect(), g);
    return bg;
}

// Everything but the caption of label i.
inline void styleDenseLabel(TLabelEffect &l, int i)
{
    l.SetBounds(20 + (i % 5) * 380, 20 + (i / 5) * 130, 360, 120);
    TItemFont f;
    f.size = 48;
    f.style = fsBold;
    f.colour = 0x0000FFFF;
    l.SetFont(f);
    l.SetAlignment(TAlignment(i % 3));
    if (i % 2 == 0) {
        l.SetDepthShadow(10);
        l.SetDirectionShadow(edDownRight);
        l.SetColourShadow(0x000080);
        l.SetStyleShadow(eoGraduated);
        l.SetDepthHighlight(2);
        l.SetDirectionHighlight(edUpLeft);
        l.SetStyleHighlight(eoReal);
    } else {
        l.SetDepthShadow(6);
        l.SetDirectionShadow(edDown);
        l.SetStyleShadow(eoReal);
        l.SetDepthHighlight(3);
        l.SetDirectionHighlight(edUpLeft);
        l.SetStyleHighlight(eoReal);
    }
}

} // namespace zp::bench
