// The built designer in this real X server, driven by real mouse and keys
// (xdotool): on an opened design (every opened design starts locked) two
// elements are selected and the group popup's "Position" chosen. The lock
// warning must come, nothing may move, and the file must stay as it was.
#include "common/screenmatch.h"
#include "common/testsupport.h"
#include "dialogshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace zp::test {
namespace {

QString ExampleFolder() { return QStringLiteral(ZP_SOURCE_DIR "/examples/lobby"); }

ToolResult Xdotool(const QStringList &args) { return runTool(QStringLiteral("xdotool"), args); }

// Polls until found gives a non-empty answer or the time is up.
QString WaitFor(const std::function<QString()> &found, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        const QString answer = found();
        if (!answer.isEmpty())
            return answer;
        QThread::msleep(100);
    }
    return QString();
}

// The first window whose name matches pattern, as xdotool finds it.
QString WindowNamed(const QString &pattern)
{
    const ToolResult r = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    return r.exitCode == 0 ? r.output.split('\n', Qt::SkipEmptyParts).value(0) : QString();
}

// The designer's windows on the screen (a popup menu is one more).
int VisibleWindows()
{
    const ToolResult r = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                  QStringLiteral("^zephra-designer$")});
    return r.exitCode == 0 ? int(r.output.split('\n', Qt::SkipEmptyParts).size()) : 0;
}

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32); }

QByteArray Sha(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

void Click(QPoint at, const QString &button = QStringLiteral("1"), const QStringList &keys = {})
{
    QStringList args{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
    for (const QString &k : keys)
        args << QStringLiteral("keydown") << k;
    args << QStringLiteral("click") << button;
    for (const QString &k : keys)
        args << QStringLiteral("keyup") << k;
    EXPECT_EQ(Xdotool(args).exitCode, 0);
    QThread::msleep(300); // past the frame's 200 ms drag delay
}

void Keys(const QString &window, const QStringList &keys)
{
    EXPECT_EQ(Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}).exitCode, 0);
    for (const QString &k : keys) {
        EXPECT_EQ(Xdotool({QStringLiteral("key"), k}).exitCode, 0) << k.toStdString();
        QThread::msleep(150);
    }
}

TEST(DesignerXdotool, GroupPositionOnALockedDesignWarnsAndChangesNothing)
{
    const QString binary = QStringLiteral(ZP_BINARY_DIR "/bin/zephra-designer");
    ASSERT_TRUE(QFile::exists(binary)) << "zephra-designer is not built";
    ZP_REQUIRE_TOOL("xdotool");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    copyFolderFiles(ExampleFolder(), dir.path());
    const QString layout = dir.filePath(QStringLiteral("lobby.zyn"));
    const QByteArray before = Sha(layout);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    QProcess designer;
    designer.setProcessEnvironment(env);
    designer.setWorkingDirectory(dir.path());
    designer.start(binary, {layout});
    ASSERT_TRUE(designer.waitForStarted(10000));
    struct TEnd {
        QProcess &p;
        ~TEnd()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } end{designer};

    const QString window = WaitFor([]() { return WindowNamed(QStringLiteral("lobby\\.zyn")); });
    ASSERT_FALSE(window.isEmpty()) << "the designer's window did not come";

    // The design on the screen, found by its background picture once it is painted.
    QImage background(dir.filePath(QStringLiteral("background.jpg")));
    ASSERT_FALSE(background.isNull());
    background = background.scaled(640, 480).convertToFormat(QImage::Format_RGB32);
    TPictureMatch design;
    WaitFor([&]() {
        design = FindPicture(Screen(), background, QRect(0, 0, 81, 241));
        return design.Difference < 10.0 ? QStringLiteral("found") : QString();
    });
    ASSERT_LT(design.Difference, 10.0) << "the design is not on the screen";
    // The time display (30, 32, 220 x 104) and the direction display (270, 30, 100 x 100).
    const QPoint time = design.At + QPoint(140, 84), direction = design.At + QPoint(320, 80);

    Click(time);
    Click(direction, QStringLiteral("1"), {QStringLiteral("shift")});
    const int windows = VisibleWindows();
    Click(direction, QStringLiteral("3")); // the group popup: "Alignment", "Position"
    EXPECT_FALSE(WaitFor([&]() { return VisibleWindows() > windows ? QStringLiteral("up") : QString(); }, 10000).isEmpty())
        << "no popup came";
    EXPECT_EQ(Xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}).exitCode, 0);

    const QString warning = WaitFor([]() { return WindowNamed(QStringLiteral("^Warning$")); }, 10000);
    ASSERT_FALSE(warning.isEmpty()) << "no warning came";
    QThread::msleep(300);
    Screen().save(QDir(shotFolder()).filePath(QStringLiteral("locked-position-warning.png")));
    Keys(warning, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([]() { return WindowNamed(QStringLiteral("^Warning$")).isEmpty() ? QStringLiteral("gone") : QString(); }, 5000)
                    .size() > 0);
    EXPECT_TRUE(WindowNamed(QStringLiteral("^Properties$")).isEmpty()) << "the Position dialog opened";

    // Nothing moved: the design is where and as it was.
    const QImage after = Screen();
    EXPECT_LT(MeanDifference(after, background, design.At), design.Difference + 20.0);

    // File, Exit: nothing to save, so no question, and the designer ends.
    Keys(window, {QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(designer.waitForFinished(20000)) << "the designer did not close (a question?)";
    EXPECT_EQ(designer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(designer.exitCode(), 0) << designer.readAllStandardError().toStdString();
    EXPECT_EQ(Sha(layout), before) << "the file changed";
}

} // namespace
} // namespace zp::test
