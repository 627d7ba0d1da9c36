// Flash movies in zephra-cli's pictures: render shows the movie's first
// frame and simulate the frame of each simulated moment, fitted into the
// element, the same on every run.
#include "clitestutil.h"
#include "common/scheduledsupport.h"
#include "common/swfwriter.h"
#include "surface/designfile.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_TEST_ASAN 1
#endif
#endif

bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 24 && qAbs(qGreen(pixel) - expected.green()) <= 24 &&
           qAbs(qBlue(pixel) - expected.blue()) <= 24;
}

TEST(CliFlash, RenderShowsTheFirstFrameAndSimulateTheFrameOfEachMoment)
{
#ifdef ZP_TEST_ASAN
    GTEST_SKIP() << "Chromium's own leaks would fail the sanitizer run of zephra-cli";
#endif
    QTemporaryDir dir;
    // A compressed 200 x 160 movie, red on the left half and blue on the
    // right, in a scheduled message of 100 x 80 at (100, 100): half size.
    // From its second second (frame 13 of 24) the left half is green; then
    // it starts again.
    TSwfMovie m;
    m.frames = 24;
    m.laterFrame = 13;
    m.width = 200;
    m.height = 160;
    m.shapeRect = QRect(0, 0, 100, 160);
    m.compressed = true;
    const QString movie = dir.filePath(QStringLiteral("flash.swf"));
    writeBytes(movie, swfMovie(m));
    TMasterPanel panel;
    auto element = std::make_unique<TFMTDisplay>();
    element->SetBounds(100, 100, 100, 80);
    const QByteArray text = ("~" + movie).toLatin1();
    setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
    panel.AppendChild(std::move(element));
    const QString layout = dir.filePath(QStringLiteral("flash.zyn"));
    SaveLayoutFile(panel, layout);

    for (const char *state : {"view", "layout"}) {
        const QString png = dir.filePath(QStringLiteral("render-%1.png").arg(QLatin1String(state)));
        const TProgramRun render = runCliProgram({"render", layout, "-o", png, "--state", state, "--at", "2026-01-01 12:00"},
                                                 dir.filePath("box"));
        ASSERT_EQ(render.code, 0) << render.err.toStdString();
        const QImage shot(png);
        EXPECT_TRUE(near(shot.pixel(125, 140), Qt::red)) << state;
        EXPECT_TRUE(near(shot.pixel(175, 140), Qt::blue)) << state;
        EXPECT_FALSE(near(shot.pixel(90, 140), Qt::red)) << state; // nothing outside the element
    }

    const auto simulate = [&](const char *folder) {
        const QString frames = dir.filePath(QLatin1String(folder));
        const TProgramRun run = runCliProgram(
            {"simulate", layout, "-o", frames, "--seconds", "3", "--every", "5"}, dir.filePath("box"));
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return frames;
    };
    const QString frames = simulate("frames");
    const struct {
        const char *file;
        QColor left;
    } moments[] = {{"frame-05.png", Qt::red}, {"frame-15.png", Qt::green}, {"frame-25.png", Qt::red}};
    for (const auto &at : moments) {
        const QImage frame(QDir(frames).filePath(QLatin1String(at.file)));
        EXPECT_TRUE(near(frame.pixel(125, 140), at.left)) << at.file;
        EXPECT_TRUE(near(frame.pixel(175, 140), Qt::blue)) << at.file;
    }
    const QString again = simulate("again");
    for (const auto &at : moments)
        EXPECT_EQ(readBytes(QDir(frames).filePath(QLatin1String(at.file))),
                  readBytes(QDir(again).filePath(QLatin1String(at.file))))
            << at.file;
}

// "^name^value" lines reach the movie in render and simulate as they do in
// the designer: a movie that goes to its green frame and stops there when
// colour is "green", and stops on its red first frame otherwise. Two
// elements show it, one with the variable and one without.
TEST(CliFlash, VariablesOfTheReferenceReachTheMovie)
{
#ifdef ZP_TEST_ASAN
    GTEST_SKIP() << "Chromium's own leaks would fail the sanitizer run of zephra-cli";
#endif
    QTemporaryDir dir;
    TSwfMovie m;
    m.frames = 2;
    m.laterFrame = 2;
    m.width = 200;
    m.height = 160;
    m.shapeRect = QRect(0, 0, 100, 160);
    QByteArray &a = m.actions;
    a = asPush(QStringLiteral("colour")) + asGetVariable() + asPush(QStringLiteral("green"));
    a += QByteArray("\x49\x12", 2);                 // equals, not
    a += QByteArray("\x9D\x02\x00\x05\x00", 5);     // if not equal: over the next action
    a += QByteArray("\x81\x02\x00\x01\x00", 5);     // go to the second frame
    a += QByteArray("\x07", 1);                     // stop
    const QString movie = dir.filePath(QStringLiteral("vars.swf"));
    writeBytes(movie, swfMovie(m));

    TMasterPanel panel;
    const struct {
        int left;
        const char *lines;
        QColor shown;
    } items[] = {{0, "\r\n^colour^green", Qt::green}, {150, "", Qt::red}, {300, "\r\n^colour^blue", Qt::red}};
    for (const auto &item : items) {
        auto element = std::make_unique<TFMTDisplay>();
        element->SetBounds(item.left, 0, 100, 80);
        const QByteArray text = ("~" + movie + QLatin1String(item.lines)).toLatin1();
        setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
        panel.AppendChild(std::move(element));
    }
    const QString layout = dir.filePath(QStringLiteral("vars.zyn"));
    SaveLayoutFile(panel, layout);

    const QString rendered = dir.filePath(QStringLiteral("view.png"));
    const TProgramRun render = runCliProgram(
        {"render", layout, "-o", rendered, "--state", "view", "--at", "2026-01-01 12:00"}, dir.filePath("box"));
    ASSERT_EQ(render.code, 0) << render.err.toStdString();
    const TProgramRun simulate = runCliProgram(
        {"simulate", layout, "-o", dir.filePath("frames"), "--seconds", "3", "--every", "10"}, dir.filePath("box"));
    ASSERT_EQ(simulate.code, 0) << simulate.err.toStdString();
    for (const QString &png : {rendered, dir.filePath("frames/frame-10.png"), dir.filePath("frames/frame-20.png")}) {
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << png.toStdString();
        for (const auto &item : items) {
            EXPECT_TRUE(near(shot.pixel(item.left + 25, 40), item.shown)) << png.toStdString() << " " << item.lines;
            EXPECT_TRUE(near(shot.pixel(item.left + 75, 40), Qt::blue)) << png.toStdString() << " " << item.lines;
        }
    }
}

// A movie the player cannot take (too large to be a display's movie): its
// frames never come. render in view state and simulate name it once among
// their problems, however many elements show it, and exit 2; layout state
// plays nothing and stays quiet.
TEST(CliFlash, AMovieWhoseFramesNeverComeIsAProblemNamedOnce)
{
#ifdef ZP_TEST_ASAN
    GTEST_SKIP() << "Chromium's own leaks would fail the sanitizer run of zephra-cli";
#endif
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("huge.swf"));
    writeBytes(movie, swfMovie(TSwfMovie()));
    {
        QFile grown(movie);
        ASSERT_TRUE(grown.resize(qint64(65) << 20)); // zeros after the movie, most likely not even stored
    }
    TMasterPanel panel;
    for (int left : {0, 150}) {
        auto element = std::make_unique<TFMTDisplay>();
        element->SetBounds(left, 0, 100, 80);
        const QByteArray text = ("~" + movie).toLatin1();
        setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
        panel.AppendChild(std::move(element));
    }
    const QString layout = dir.filePath(QStringLiteral("huge.zyn"));
    SaveLayoutFile(panel, layout);
    const QString problem = QStringLiteral("%1: Flash movie \"%2\" does not play: ").arg(layout, movie);

    const struct {
        QStringList args;
        int code;
        int named; // lines naming the movie
    } runs[] = {
        {{"render", layout, "-o", dir.filePath("view.png"), "--state", "view", "--at", "2026-01-01 12:00"}, 2, 1},
        {{"render", layout, "-o", dir.filePath("layout.png"), "--state", "layout", "--at", "2026-01-01 12:00"}, 0, 0},
        {{"simulate", layout, "-o", dir.filePath("frames"), "--seconds", "1", "--every", "5"}, 2, 1},
    };
    for (const auto &run : runs) {
        const TProgramRun r = runCliProgram(run.args, dir.filePath("box"));
        EXPECT_EQ(r.code, run.code) << run.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        const QStringList named = r.err.split(u'\n').filter(problem);
        EXPECT_EQ(named.size(), run.named) << run.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        for (const QString &line : named)
            EXPECT_TRUE(line.endsWith(QStringLiteral("too large for a Flash movie"))) << line.toStdString();
    }
}

} // namespace

namespace {

// zephra-cli installed under root (bin/, lib/zephra-designer/, share/
// zephra-designer/ruffle) with the parts asked for.
QString installCli(const QString &root, bool ruffle, bool flashModule)
{
    const QDir r(root);
    r.mkpath("bin");
    r.mkpath("lib/zephra-designer");
    r.mkpath("share/zephra-designer");
    const QString built = QStringLiteral(ZP_BINARY_DIR);
    const QString program = r.filePath("bin/zephra-cli");
    EXPECT_TRUE(QFile::copy(cliProgram(), program));
    QFile::setPermissions(program, QFile::permissions(cliProgram()));
    QFile::link(built + "/lib/zephra-designer/libzp_mediacodecs.so", r.filePath("lib/zephra-designer/libzp_mediacodecs.so"));
    if (flashModule)
        QFile::link(built + "/lib/zephra-designer/libzp_flashweb.so", r.filePath("lib/zephra-designer/libzp_flashweb.so"));
    if (ruffle)
        QFile::link(built + "/share/zephra-designer/ruffle", r.filePath("share/zephra-designer/ruffle"));
    return program;
}

} // namespace

// Without the player's files or its module, check says so in one line for a
// design with Flash movies (two of them here), and nothing for one without.
TEST(CliFlash, CheckSaysOnceWhenThePlayerIsMissing)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("a.swf"));
    writeBytes(movie, swfMovie(TSwfMovie()));
    TMasterPanel panel;
    for (int left : {0, 150}) {
        auto element = std::make_unique<TFMTDisplay>();
        element->SetBounds(left, 0, 100, 80);
        const QByteArray text = ("~" + movie).toLatin1();
        setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
        panel.AppendChild(std::move(element));
    }
    const QString layout = dir.filePath(QStringLiteral("flash.zyn"));
    SaveLayoutFile(panel, layout);

    const struct {
        const char *what;
        bool ruffle, module;
        const char *names; // what the line names; nullptr: no line
    } cases[] = {
        {"the player's files missing", false, true, "ruffle/ruffle.js is missing"},
        {"the module missing", true, false, "libzp_flashweb.so"},
        {"all there", true, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = dir.filePath(QStringLiteral("install-%1").arg(int(&c - cases)));
        const QString program = installCli(root, c.ruffle, c.module);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {"check", layout});
        ASSERT_TRUE(p.waitForFinished(-1));
        const QStringList err = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList out = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList said = (err + out).filter(QStringLiteral("Flash movies cannot be shown: "));
        if (!c.names) {
            EXPECT_EQ(p.exitCode(), 0) << (err + out).join('\n').toStdString();
            EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(p.exitCode(), 2);
        ASSERT_EQ(said.size(), 1) << (err + out).join('\n').toStdString();
        EXPECT_TRUE(said[0].contains(QLatin1String(c.names))) << said[0].toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("problems: 1"))) << out.join('\n').toStdString();
    }
}

// A render keeps each movie's first frame under the user's cache folder,
// keyed by the movie's bytes. A second render takes it from there without
// the player: here its module is broken, and the picture is the same. A
// damaged kept frame, or a deleted folder, only means the player runs again;
// the folder stays within its bound, the oldest frames going first.
TEST(CliFlash, KeptFirstFramesServeASecondRenderWithoutThePlayer)
{
#ifdef ZP_TEST_ASAN
    GTEST_SKIP() << "Chromium's own leaks would fail the sanitizer run of zephra-cli";
#endif
    QTemporaryDir dir;
    TSwfMovie m;
    m.width = 200;
    m.height = 160;
    m.shapeRect = QRect(0, 0, 100, 160);
    const QString movie = dir.filePath(QStringLiteral("kept.swf"));
    writeBytes(movie, swfMovie(m));
    TMasterPanel panel;
    auto element = std::make_unique<TFMTDisplay>();
    element->SetBounds(100, 100, 100, 80);
    const QByteArray text = ("~" + movie).toLatin1();
    setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
    panel.AppendChild(std::move(element));
    const QString layout = dir.filePath(QStringLiteral("kept.zyn"));
    SaveLayoutFile(panel, layout);

    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QDir frames(cache + QStringLiteral("/zephra-designer/flash-frames"));
    // An old, large leftover: the bound makes room by dropping it.
    ASSERT_TRUE(frames.mkpath(QStringLiteral(".")));
    {
        QFile old(frames.filePath(QStringLiteral("old.png")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_TRUE(old.resize(qint64(65) << 20));
        old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime);
    }
    const QString real = cliProgram();
    const QString broken = installCli(dir.filePath(QStringLiteral("broken")), true, false);
    writeBytes(dir.filePath(QStringLiteral("broken/lib/zephra-designer/libzp_flashweb.so")), "not a library");

    const auto render = [&](const QString &program, const QString &png, const QString &state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CACHE_HOME", cache);
        p.setProcessEnvironment(env);
        p.start(program, {"render", layout, "-o", dir.filePath(png), "--state", state, "--at", "2026-01-01 12:00"});
        EXPECT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(dir.filePath(png)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage first = render(real, "first.png", "view");
    EXPECT_TRUE(near(first.pixel(125, 140), Qt::red));
    EXPECT_TRUE(near(first.pixel(175, 140), Qt::blue));
    EXPECT_FALSE(frames.exists(QStringLiteral("old.png")));
    qint64 kept = 0;
    for (const QFileInfo &f : frames.entryInfoList(QDir::Files))
        kept += f.size();
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, qint64(64) << 20);

    EXPECT_EQ(render(broken, "warm-view.png", "view"), first);
    const QImage still = render(broken, "warm-layout.png", "layout"); // the picture loader's still
    EXPECT_TRUE(near(still.pixel(125, 140), Qt::red));
    EXPECT_TRUE(near(still.pixel(175, 140), Qt::blue));

    // A damaged kept frame is made again.
    for (const QFileInfo &f : frames.entryInfoList({"*.png"}, QDir::Files))
        writeBytes(f.filePath(), readBytes(f.filePath()).left(40));
    EXPECT_EQ(render(real, "damaged.png", "view"), first);
    ASSERT_TRUE(QDir(cache).removeRecursively());
    EXPECT_EQ(render(real, "deleted.png", "view"), first);
    EXPECT_FALSE(frames.entryList({"*.png"}, QDir::Files).isEmpty());
}
