#pragma once
// The dense design the painting benchmarks share: a 1920 x 1080 gradient
// background and labels laid out five to a row, half with graduated depth-10
// shadows, half translucent on both sides.
#include "render/effectlabel.h"
#include "surface/basedisplay.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"

#include <QDir>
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

// The dense design at `count` elements as a layout file in `folder`: the
// background beside it, 50 columns of 36 x 24 labels of the kinds a lobby
// screen holds, styled as above with a small font. Returns the file's path.
inline QRect denseCell(int i) { return QRect(5 + (i % 50) * 38, 5 + (i / 50) * 26, 36, 24); }

inline QString writeDenseLayout(const QString &folder, int count, const QString &name)
{
    static const char *const kinds[] = {"TFloorDisplay", "TArrowDisplay", "TTimeDateDisplay", "TFMTDisplay",
                                        "TTempDisplay"};
    const QDir dir(folder);
    if (!dir.exists(QStringLiteral("background.png")))
        denseBackground().save(dir.filePath(QStringLiteral("background.png")));
    TMasterPanel panel;
    panel.SetPictureFolder(folder);
    panel.SetBounds(0, 0, 1920, 1080);
    panel.SetBackgroundFileName(QStringLiteral("background.png"));
    for (int i = 0; i < count; ++i) {
        const QRect r = denseCell(i);
        TBaseDisplay *e = panel.PlaceElement(QLatin1String(kinds[i % 5]), r);
        styleDenseLabel(*e, i);
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
        TItemFont f = e->GetFont();
        f.size = 9;
        e->SetFont(f);
    }
    const QString path = dir.filePath(name);
    SaveLayoutFile(panel, path);
    return path;
}

} // namespace zp::bench
