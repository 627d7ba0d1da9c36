// The desktop designer. Besides the optional file to open, two switches serve
// the automated checks and are not offered to users:
//   --smoke-view-seconds N  after start, switch to view state (which starts
//                           the simulation), run N seconds, go back to layout
//                           state and quit (without the save question: the
//                           simulation changes what the elements show, and
//                           they save what they show). Once the design has
//                           been painted in view state it prints "ready" on
//                           stdout, so a watcher knows when to look;
//   --measure-startup       print the milliseconds from program start to the
//                           first painted design and the monotonic clock at
//                           that moment (for a benchmark that started the
//                           program), then quit.
// and the environment variable ZEPHRA_DESIGNER_PRESS names a message-box button
// that is pressed whenever a box shows it (tests answering a question).
#include "editor/mainform.h"
#include "editor/recovery.h"
#include "editor/widgetuserinterface.h"
#include "flash/flash.h"
#include "media/movieplayer.h"
#include "platform/memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    zp::KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zephra-designer: no display found. Run it on a desktop, or under xvfb-run.\n", stderr);
        return 1;
    }
    zp::PrepareFlashRuntime(zp::TFlashUse::Live);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephra PI Designer"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zephra-designer")); // desktop entry and icon on Wayland
    // Movies play in real time here; the simulated clock is for zephra-cli and tests.
    zp::SetMoviePlayback(zp::TMoviePlayback::mpRealTime);

    int smokeSeconds = -1;
    bool measureStartup = false;
    QStringList files;
    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--smoke-view-seconds") && i + 1 < args.size())
            smokeSeconds = args[++i].toInt();
        else if (args[i] == QLatin1String("--measure-startup"))
            measureStartup = true;
        else
            files << args[i];
    }

    zp::TWidgetUserInterface ui;
    ui.SetScriptedButton(qEnvironmentVariable("ZEPHRA_DESIGNER_PRESS"));
    zp::setUserInterface(&ui);
    int rc = 0;
    {
        zp::TMainForm form;
        ui.SetWindow(&form);
        ui.SetStatusWidgets(form.StatusLabel(), form.ProgressBar());
        bool painted = false, viewing = false, told = false;
        const auto tellReady = [&]() {
            if (!painted || !viewing || told)
                return;
            told = true;
            form.repaint(); // the view state on screen before anyone looks
            std::puts("ready");
            std::fflush(stdout);
        };
        if (smokeSeconds >= 0)
            QObject::connect(&form, &zp::TMainForm::firstFramePainted, &app, [&]() {
                painted = true;
                QTimer::singleShot(0, &form, tellReady); // not from inside the paint
            });
        if (measureStartup)
            QObject::connect(&form, &zp::TMainForm::firstFramePainted, &app, [&]() {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("startup-to-first-frame: %lld ms\nfirst-frame-monotonic-ns: %lld\n",
                            static_cast<long long>(sinceStart.elapsed()),
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                QTimer::singleShot(0, &app, []() { QCoreApplication::exit(0); }); // no close question
            });
        if (!form.StartUp(files)) {
            zp::setUserInterface(nullptr);
            return 1;
        }
        // A smoke run keeps copies like any run (the recovery test kills one
        // whose simulation changed the design) but asks nothing at start; the
        // start-up measurement does neither.
        std::unique_ptr<zp::TRecoveryKeeper> recovery;
        if (!measureStartup) {
            if (smokeSeconds < 0)
                zp::OfferRecovery(form.Document());
            recovery = std::make_unique<zp::TRecoveryKeeper>(form.Document());
        }
        if (smokeSeconds >= 0) {
            QTimer::singleShot(500, &form, [&]() {
                form.SetLayoutState(false);
                viewing = true;
                tellReady();
            });
            QTimer::singleShot(500 + smokeSeconds * 1000, &form, [&form]() {
                form.SetLayoutState(true);
                QCoreApplication::exit(0);
            });
        }
        rc = app.exec();
    }
    zp::setUserInterface(nullptr);
    return rc;
}
