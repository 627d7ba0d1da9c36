#pragma once
// A panel saved and read back the way closing and opening a design does.
// Header-only, for test programs that link the surface library.
#include "common/storesupport.h"
#include "surface/masterpanel.h"

#include <memory>

namespace zp::test {

// The panel saved into a fresh store and loaded into a new panel.
inline std::unique_ptr<TMasterPanel> savedAndReloaded(TMasterPanel &panel)
{
    TLargeIniFile ini{QString()};
    panel.SaveConfigData(ini);
    auto again = std::make_unique<TMasterPanel>();
    again->LoadConfigData(ini);
    return again;
}

} // namespace zp::test
