// The floor of the start-up benchmark: the least a Qt Widgets program does
// before its first frame is on screen (an application, one main window with
// a menu bar, shown). Prints the monotonic clock at its first paint and quits.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

#include <chrono>
#include <cstdio>

namespace {
class TFloorWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QMainWindow::paintEvent(event);
        QPainter(this).fillRect(rect(), Qt::darkGray);
        if (fTold) return;
        fTold = true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        std::printf("first-frame-monotonic-ns: %lld\n", static_cast<long long>(ns));
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    bool fTold = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TFloorWindow w;
    w.menuBar()->addMenu(QStringLiteral("&File"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
