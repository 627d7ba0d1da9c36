// The built designer in a real X server, in view state for 15 seconds on a
// design whose stream items have no usable address (none at all, a blank
// line, a path that is not there). It used to die inside libvlc a few
// seconds after the watchdog's first restart, losing unsaved work. Now it
// runs to the end and closes normally, and while it runs every video area
// shows the encoder hint.
#include "common/smokesupport.h"
#include "common/screenmatch.h"
#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// White pixels (text) in a rectangle of the screenshot.
int whiteIn(const QImage &shot, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200 && qBlue(shot.pixel(x, y)) > 200;
    return n;
}

TEST(DesignerStreams, ViewStateOnStreamsWithoutAUsableAddressKeepsRunning)
{
    const QString binary = QStringLiteral(ZP_BINARY_DIR "/bin/zephra-designer");
    ASSERT_TRUE(QFile::exists(binary)) << "zephra-designer is not built";
    ZP_REQUIRE_TOOL("xvfb-run");
    ZP_REQUIRE_TOOL("import");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("StreamingVideo")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shots")));
    QImage placeholder(320, 100, QImage::Format_RGB32);
    placeholder.fill(Qt::green);
    ASSERT_TRUE(placeholder.save(dir.filePath(QStringLiteral("StreamingVideo/cam.jpeg")), "JPEG", 95));
    // The design is found on the screen by the lower half of its background.
    const QImage background = zp::test::patternImage(640, 480, 3);
    ASSERT_TRUE(background.save(dir.filePath(QStringLiteral("background.png"))));

    // Three items, 320 x 100, in the upper half; the same reference on every
    // floor, as the simulator moves the cars.
    const char *const addressLines[] = {nullptr, "   ", "nothere.ts"};
    const QPoint at[] = {{0, 0}, {320, 0}, {0, 120}};
    QByteArray design = "[Master]\r\nBackgroundFileName=\"~background.png\"\r\nUseAscii=FALSE\r\n"
                        "DesignWidth=640\r\nDesignHeight=480\r\n\r\n";
    for (int e = 0; e < 3; ++e) {
        design += QStringLiteral("[%1]\r\ntype=TFloorDisplay\r\nLocation=%2,%3,320,100,0,V,U,Camera %1\r\n"
                                 "Font=Arial,20,$00FFFFFF,0\r\n")
                      .arg(e)
                      .arg(at[e].x())
                      .arg(at[e].y())
                      .toLatin1();
        for (int scan = 0; scan <= 33; ++scan) {
            design += QStringLiteral("FScan%1-Text0=\"~StreamingVideo/cam.jpeg\"\r\n").arg(scan).toLatin1();
            if (addressLines[e])
                design += QStringLiteral("FScan%1-Text1=\"%2\"\r\n").arg(scan).arg(QLatin1String(addressLines[e])).toLatin1();
        }
        design += "\r\n";
    }
    const QString layout = dir.filePath(QStringLiteral("cameras.zyn"));
    zp::test::writeBytes(layout, design);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X server, not offscreen
    zp::test::keepMesaLoadedForTheLeakCheck(env);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(dir.path());
    // Once the designer says "ready" (view state painted), a screenshot is
    // taken every half second until it ends (back to back, they kept a core
    // busy for the whole run); its own exit status is the script's.
    const QString script = QStringLiteral(
        "mkfifo \"$4\" || exit 90; \"$1\" --smoke-view-seconds 15 \"$2\" >\"$4\" & pid=$!; exec 3<\"$4\"; "
        "read -r line <&3; n=0; while kill -0 $pid 2>/dev/null && [ $n -lt 200 ]; do "
        "import -window root \"$3/shot-$n.png\" 2>/dev/null; n=$((n+1)); sleep 0.5; done; "
        "cat <&3 >/dev/null; wait $pid");
    run.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("sh"),
               QStringLiteral("-c"), script, QStringLiteral("sh"), binary, layout, dir.filePath(QStringLiteral("shots")),
               dir.filePath(QStringLiteral("designer.out"))});
    ASSERT_TRUE(run.waitForStarted(10000));
    const bool finished = run.waitForFinished(300000);
    if (!finished)
        run.kill();
    ASSERT_TRUE(finished) << "the designer did not close by itself";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << "the designer died (139 is a crash): " << run.readAllStandardError().toStdString();

    // Some screenshot shows all three video areas black with the two-line
    // hint in the label (300 x 50, 2 pixels in from the lower right corner):
    // the second line ("URL = ...") puts white in the label's lower half.
    const QImage lower = background.copy(0, 240, 640, 240);
    bool hinted = false;
    const QStringList shots = QDir(dir.filePath(QStringLiteral("shots"))).entryList({QStringLiteral("*.png")});
    ASSERT_FALSE(shots.isEmpty()) << "no screenshot";
    for (const QString &name : shots) {
        QImage shot(dir.filePath(QStringLiteral("shots/") + name));
        if (shot.isNull())
            continue;
        shot = shot.convertToFormat(QImage::Format_RGB32);
        const zp::test::TPictureMatch match = zp::test::FindPicture(shot, lower, QRect(0, 240, 41, 201));
        if (match.Difference >= 10.0)
            continue;
        const QPoint origin = match.At - QPoint(0, 240);
        bool all = true;
        for (const QPoint &a : at) {
            const QPoint area = origin + a;
            const QRect secondLine(area.x() + 18, area.y() + 48 + 20, 300, 28);
            all = all && shot.pixel(area + QPoint(5, 5)) == qRgb(0, 0, 0) && whiteIn(shot, secondLine) > 20;
        }
        hinted = hinted || all;
    }
    EXPECT_TRUE(hinted) << "no screenshot of " << shots.size() << " shows the encoder hint in every video area";
}

} // namespace
