#include "app/commands.h"

#include <cstdio>

namespace zp::cli {

int cmdCollect(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

int cmdUsbInstaller(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

int cmdExtract(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

int cmdDesignSet(const QStringList &)
{
    std::fputs("zephra-cli: this command is not available yet\n", stderr);
    return 70;
}

} // namespace zp::cli
