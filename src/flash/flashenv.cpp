// What the programs and the Flash module both need: where the player's files
// lie, and the settings WebEngine reads when it starts.
#include "flash/flash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

namespace zp {

namespace {

void appendChromiumFlag(QByteArray &flags, const char *flag)
{
    if (flags.contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
}

} // namespace

void EnsureWebEngineEnvironment()
{
    static const bool done = [] {
        // As root, Chromium refuses to run its sandbox and aborts the process.
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Software drawing: works the same offscreen, under Xvfb and on a desktop.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        appendChromiumFlag(flags, "--disable-gpu");
        appendChromiumFlag(flags, "--disable-gpu-compositing");
        // Chromium's notes about the missing GPU would bury a command's own output.
        appendChromiumFlag(flags, "--log-level=3");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        return true;
    }();
    (void)done;
}

QString RuffleFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zephra-designer/ruffle");
}

bool RuffleAvailable()
{
    const QString folder = RuffleFolder();
    return QFileInfo(folder + QStringLiteral("/ruffle.js")).isFile() &&
           QFileInfo(folder + QStringLiteral("/zephra-flash.html")).isFile() && QFileInfo(FlashModulePath()).isFile();
}

QString FlashModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/zephra-designer/libzp_flashweb.so");
}

} // namespace zp
