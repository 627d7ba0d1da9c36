#pragma once
// The bundled lobby design loaded into a panel, for dialogs that show an
// element over the piece of the design beneath it.
#include "editor/elementeditors.h"
#include "media/displaystate.h"
#include "storage/configstore.h"
#include "surface/basedisplay.h"
#include "surface/masterpanel.h"

#include <QFileInfo>

#include <memory>

namespace zp::test {

inline std::unique_ptr<TMasterPanel> lobbyDesign()
{
    const QFileInfo layout(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn"));
    auto panel = std::make_unique<TMasterPanel>();
    panel->SetPictureFolder(layout.absolutePath());
    TLargeIniFile store(layout.absoluteFilePath());
    panel->SetDisplayState(dsLayout);
    panel->LoadConfigData(store);
    return panel;
}

// The first element of the class on the panel, or none.
template <class T> T *firstOf(TMasterPanel &panel)
{
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (auto *e = dynamic_cast<T *>(panel.Child(i)))
            return e;
    return nullptr;
}

} // namespace zp::test
