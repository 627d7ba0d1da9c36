// Performs one save for the kill tests, then exits 0 (1 with the reason on
// stderr when the save failed). "ready" goes to stdout once the contents are
// built and the save itself is about to start, so the test can aim its kill.
//
//   zp_crash_saver layout TARGET SEED
//   zp_crash_saver collection LAYOUT_COPY ARCHIVE SEED
//   zp_crash_saver settings TARGET SEED
#include "crashsafety/crashcontent.h"
#include "packaging/collectionbuilder.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace zp;

namespace {

void ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fputs("usage: zp_crash_saver layout TARGET SEED | collection LAYOUT_COPY ARCHIVE SEED | settings TARGET SEED\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString mode = args.first();
    bool seedOk = false;
    const quint32 seed = args.last().toUInt(&seedOk);
    if (!seedOk)
        return usage();
    try {
        if (mode == QLatin1String("layout") && args.size() == 3) {
            auto store = TLargeIniFile::CreateFresh(args[1]);
            crashtest::fillLayout(*store, seed);
            ready();
            store->Flush();
        } else if (mode == QLatin1String("collection") && args.size() == 4) {
            {
                auto store = TLargeIniFile::CreateFresh(args[1]);
                crashtest::fillLayout(*store, seed);
                store->Flush();
            }
            ready();
            BuildCollection(args[1], args[2]);
        } else if (mode == QLatin1String("settings") && args.size() == 3) {
            TSettings s(args[1]);
            crashtest::fillSettings(s, seed);
            ready();
            s.save();
        } else {
            return usage();
        }
    } catch (const EUserError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
