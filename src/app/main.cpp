#include "app/commands.h"
#include "flash/flash.h"
#include "platform/memory.h"

#include <QApplication>

#include <cstdio>

namespace {

QtMessageHandler gPreviousHandler = nullptr;

// Outside a desktop session Qt warns that it has no runtime folder; a command
// line tool never needs one, and the noise would hide the command's own output.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // WebEngine (Flash first frames) says it runs without its sandbox: on
    // purpose, as root.
    if (message == QLatin1String("Sandboxing disabled by user."))
        return;
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    zp::KeepFreedMemoryForReuse();
    // Rendering needs fonts and painting but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gPreviousHandler = qInstallMessageHandler(quietHandler);
    zp::PrepareFlashRuntime(zp::TFlashUse::Frames);
    // Flash first frames are rendered by a hidden web view, a widget.
    QApplication app(argc, argv);
    zp::RegisterFlashGraphic(nullptr);
    // No players here: view state shows a movie's frame at the simulated moment.
    zp::SetFlashFrameSourceFactory(zp::MakeFlashFrameSourceFactory());
    return zp::cli::run(QCoreApplication::arguments());
}
