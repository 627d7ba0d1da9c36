#pragma once
// Runs a command of the window; an error it raises is shown in an error box
// instead of ending the program.
#include <functional>

namespace zp {

void RunGuarded(const std::function<void()> &command);

} // namespace zp
