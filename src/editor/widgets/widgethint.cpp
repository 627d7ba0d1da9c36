/*
 * Splits a hint at its first bar; without one, both tips get the whole text.
 */
#include "editor/widgets/widgethint.h"

#include <QWidget>

namespace zp {

void SetWidgetHint(QWidget *widget, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace zp
