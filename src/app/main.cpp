#include "app/commands.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Rendering needs fonts and painting but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return zp::cli::run(QCoreApplication::arguments());
}
