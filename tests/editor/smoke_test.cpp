// The built designer in a real X server: it starts on the example, switches
// to view state, says it is ready, runs a few seconds while a screenshot is
// taken, and closes normally. The screenshot stays in a temporary folder.
#include "common/smokesupport.h"
#include "common/screenmatch.h"
#include "common/testsupport.h"
#include "surface/masterpanel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QString ExampleFolder() { return QStringLiteral(ZP_SOURCE_DIR "/examples/lobby"); }

TEST(DesignerSmoke, RunsInARealXServerAndShowsTheDesign)
{
    const QString binary = QStringLiteral(ZP_BINARY_DIR "/bin/zephra-designer");
    ASSERT_TRUE(QFile::exists(binary)) << "zephra-designer is not built";
    ZP_REQUIRE_TOOL("xvfb-run");
    ZP_REQUIRE_TOOL("import");
    ASSERT_TRUE(QFile::exists(ExampleFolder() + QStringLiteral("/lobby.zyn"))) << "the example design is missing";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    zp::test::copyFolderFiles(ExampleFolder(), dir.path());
    const QString layout = dir.filePath(QStringLiteral("lobby.zyn"));
    const QString shot = dir.filePath(QStringLiteral("screen.png"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X server, not offscreen
    zp::test::keepMesaLoadedForTheLeakCheck(env);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(dir.path());
    // The screenshot is taken when the designer says "ready" (the design
    // painted in view state), read through a pipe that is drained to the end.
    const QString pipe = dir.filePath(QStringLiteral("designer.out"));
    const QString script = QStringLiteral(
        "mkfifo \"$4\" || exit 90; \"$1\" --smoke-view-seconds 5 \"$2\" >\"$4\" & pid=$!; exec 3<\"$4\"; "
        "read -r line <&3; [ \"$line\" = ready ] && import -window root \"$3\"; cat <&3 >/dev/null; wait $pid");
    run.start(QStringLiteral("xvfb-run"),
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"), QStringLiteral("sh"),
               QStringLiteral("-c"), script, QStringLiteral("sh"), binary, layout, shot, pipe});
    ASSERT_TRUE(run.waitForStarted(10000));
    const bool finished = run.waitForFinished(120000);
    if (!finished)
        run.kill();
    ASSERT_TRUE(finished) << "the designer did not close by itself";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    QImage screen(shot);
    ASSERT_FALSE(screen.isNull()) << "no screenshot";
    screen = screen.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.size(), QSize(1280, 1024));

    // The design itself: the background picture, found where the window put it
    // (top left, below the menu and tool bars, as there is no window manager).
    QImage background(dir.filePath(QStringLiteral("background.jpg")));
    ASSERT_FALSE(background.isNull());
    background = background.scaled(640, 480).convertToFormat(QImage::Format_RGB32);
    const double best = zp::test::FindPicture(screen, background, QRect(0, 0, 41, 201)).Difference;
    // Elements cover part of it; the rest matches closely, far closer than a
    // black screen would (the background is dark).
    QImage black(640, 480, QImage::Format_RGB32);
    black.fill(Qt::black);
    const double blank = zp::test::MeanDifference(black, background, QPoint(0, 0));
    EXPECT_LT(best, 10.0) << "closest match of the background: " << best;
    EXPECT_LT(best, blank / 2) << best << " against " << blank << " for a black screen";

    // And it is no blank screen: plenty of colours.
    QSet<QRgb> colours;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 700; x += 3)
            colours.insert(screen.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}

} // namespace
