#pragma once
// The headless commands of zephra-cli. run() returns the process exit status.
#include <QStringList>

namespace zp::cli {

int run(const QStringList &args);

} // namespace zp::cli
