#include "editor/mainform.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zephra-designer: no display found. Run it on a desktop, or under xvfb-run.\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    zp::TMainForm form;
    form.show();
    return app.exec();
}
