#pragma once
// A control's hint written as "short|long": the short part is its tool tip,
// the long part what the status line shows while the pointer is over it.
#include <QString>

class QWidget;

namespace zp {

void SetWidgetHint(QWidget *widget, const QString &hint);

} // namespace zp
