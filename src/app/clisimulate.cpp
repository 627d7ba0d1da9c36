#include "app/commands.h"

#include <cstdio>

namespace zp::cli {

int cmdSimulate(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

} // namespace zp::cli
