#pragma once
// What the Flash module (the part of the Flash support that links Qt
// WebEngine) gives the programs that load it: one table of entry points,
// returned by its C function zp_flashweb_api().
#include "media/flashpictobj.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zp {

// Raised whenever the table changes, so a stale module is refused.
constexpr int kFlashWebApiVersion = 3;

struct TFlashWebApi {
    int Version;
    std::unique_ptr<TFlashFrameSource> (*MakeFrameSource)(const QString &fileName, const QSize &size,
                                                          const TFlashVars &vars);
    std::unique_ptr<TFlashPlayer> (*MakePlayer)(QWidget *surface, const std::function<QRect(const QRect &)> &toWidget);
};

} // namespace zp
