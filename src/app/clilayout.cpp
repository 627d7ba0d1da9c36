#include "app/commands.h"

#include <cstdio>

namespace zp::cli {

int cmdCheck(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

int cmdResave(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

int cmdRender(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

} // namespace zp::cli
