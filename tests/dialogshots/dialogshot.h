#pragma once
// Dialogs shown in a real X server (the test program runs under xvfb-run):
// the dialog is shown, the screen is photographed where the dialog is, and
// the picture must hold more than one colour. The pictures are kept in
// $ZP_SHOT_DIR when it is set (to look at them), else in a temporary folder.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zp::test {

inline QString shotFolder()
{
    static QTemporaryDir fallback;
    const QString wanted = qEnvironmentVariable("ZP_SHOT_DIR");
    if (!wanted.isEmpty()) {
        QDir().mkpath(wanted);
        return wanted;
    }
    return fallback.path();
}

// Shows dialog (not modal), photographs it from the X server's screen and
// checks the picture is not blank. Returns the picture.
inline QImage screenshotDialog(QDialog &dialog, const QString &name)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    dialog.move(20, 20);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200); // let the X server draw what the window sent
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect frame = dialog.frameGeometry();
    const QImage shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    shot.save(QDir(shotFolder()).filePath(name + QStringLiteral(".png")));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 2) << name.toStdString() << ": the screenshot is blank";
    EXPECT_GE(shot.width(), dialog.minimumSizeHint().width() / 2) << name.toStdString();
    dialog.hide();
    return shot;
}

} // namespace zp::test
