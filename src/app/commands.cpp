#include "app/commands.h"

#include <cstdio>

namespace zp::cli {

namespace {
void printUsage(FILE *to)
{
    std::fputs("Usage: zephra-cli COMMAND [ARGS]\n"
               "\n"
               "Commands:\n"
               "  --help            show this text\n",
               to);
}
} // namespace

int run(const QStringList &args)
{
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        printUsage(args.size() < 2 ? stderr : stdout);
        return args.size() < 2 ? 64 : 0;
    }
    std::fprintf(stderr, "zephra-cli: unknown command \"%s\" (try --help)\n", qPrintable(args[1]));
    return 64;
}

} // namespace zp::cli
