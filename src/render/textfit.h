#pragma once
// Whether a caption fits the element that shows it: a display cuts off text
// that is wider than the element, and lines whose baseline falls below it.
#include "render/effecttypes.h"

#include <QFont>
#include <QSize>
#include <QString>

namespace zp {

struct TTextFit {
    QSize needed; // width and height the lines take
    bool tooWide = false;
    bool tooTall = false;
    bool Fits() const { return !tooWide && !tooTall; }
};

// Laid out as labels draw it (broken at words to the room's width).
TTextFit FitOfText(const QString &caption, const QFont &font, TAlignment alignment, QSize room);

} // namespace zp
