#include "render/textfit.h"

#include "render/textpaint.h"

#include <QFontMetrics>

namespace zp {

TTextFit FitOfText(const QString &caption, const QFont &font, TAlignment alignment, QSize room)
{
    TTextFit fit;
    if (caption.isEmpty())
        return fit;
    fit.needed = TLabelText(caption, font, alignment, room).extent();
    fit.tooWide = fit.needed.width() > room.width();
    // The last line's descent may fall outside: only a baseline below the
    // bottom cuts letters off.
    fit.tooTall = fit.needed.height() - QFontMetrics(font).descent() > room.height();
    return fit;
}

} // namespace zp
