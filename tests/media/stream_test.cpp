// Network streams: the settings a stream reference carries and the player
// arguments made of them, the watchdog's restarts and status texts, and a real
// stream served on the loopback address, played through an element.
#include "common/testsupport.h"
#include "media/movieplayer.h"
#include "media/streampictobj.h"
#include "media/streamplayer.h"
#include "surface/floordisplay.h"

#include <QCoreApplication>
#include <QHash>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace zp;

namespace {

TEST(StreamSettings, ArgumentsFiltersAndPlayedURL)
{
    struct Case {
        const char *lines; // after the placeholder line
        const char *filter; // the filter argument, "" = none
        const char *played; // the URL played
    };
    const Case cases[] = {
        {"\r\nhttp://cam/1\r\nrotate=90", "--video-filter=transform{type=90}:", "http://cam/1"},
        {"\r\nhttp://cam/1\r\nvclip=10,0,10,0",
         "--video-filter=croppadd{cropleft=10,cropright=10,croptop=0,cropbottom=0}", "http://cam/1"},
        // Both, keys in any case and blanks round the parts; crop given as left, top, right, bottom.
        {"\r\nrtsp://cam\r\n ROTATE = 180 \r\nVClip= 1, 2 ,3,4",
         "--video-filter=transform{type=180}:croppadd{cropleft=1,cropright=3,croptop=2,cropbottom=4}", "rtsp://cam"},
        {"\r\nrtsp://cam\r\nvclip=10,0,10", "", "rtsp://cam"},               // three parts: ignored
        {"\r\nrtsp://cam\r\nrotate=90=1\r\nvclip", "", "rtsp://cam"},        // not key=value: ignored
        {"\r\nrtsp://cam\r\nrotate=abc\r\nvclip=x,5,y,0",                     // not numbers: 0
         "--video-filter=croppadd{cropleft=0,cropright=0,croptop=5,cropbottom=0}", "rtsp://cam"},
        {"\r\nrtsp://cam\r\nvclip=-5,0,3,0", "", "rtsp://cam"},              // crop sum not above 0
        {"\r\nrtsp://cam\r\nrotate=-90\r\nrotate=270", "--video-filter=transform{type=270}:", "rtsp://cam"},
        {"\r\nhttp://AutoFindOther.cam/x?autofindotherAUTOFINDOTHERend", "", "http://.cam/x?end"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        const TStreamSettings s = ReadStreamSettings(QStringLiteral("~/x/StreamingVideo/cam.jpeg") + c.lines);
        QStringList expected{"--quiet", "--no-video-title-show"};
        if (*c.filter)
            expected << QString::fromLatin1(c.filter);
        EXPECT_EQ(StreamPlayerArguments(s), expected);
        EXPECT_EQ(StreamPlayURL(s.URL), QString::fromLatin1(c.played));
    }
}

// A stream model fed to the watchdog tick by tick: frames per second shown
// and decoded, the bitrate reported, and whether it plays; a restart starts
// its counts again.
struct StreamModel {
    std::function<bool(int tick)> playing;
    double displayedFps = 0, decodedFps = 0, bitrate = 0;
};

struct WatchdogCase {
    const char *what;
    StreamModel model;
    int ticks;
    std::vector<int> restarts; // ticks that restart the stream
    int hintFrom;              // first tick showing the encoder hint; 0 = never
};

TEST(StreamWatchdog, RestartsAndStatusTexts)
{
    auto always = [](int) { return true; };
    auto never = [](int) { return false; };
    const WatchdogCase cases[] = {
        {"never plays", {never}, 40, {6, 12, 18, 24, 30, 36}, 11},
        {"plays at 25 per second", {always, 25, 25, 50000}, 60, {}, 0},
        {"plays from the fourth tick", {[](int t) { return t >= 4; }, 25, 25, 50000}, 60, {}, 0},
        {"shows too few", {always, 5, 25, 50000}, 40, {36}, 0},
        {"decodes too few", {always, 25, 5, 50000}, 40, {36}, 0},
        {"12 per second, low bitrate: threshold 10", {always, 12, 12, 100000}, 60, {}, 0},
        {"12 per second, high bitrate: threshold 15", {always, 12, 12, 100001}, 40, {36}, 0},
        {"starts playing once restarted", {[](int t) { return t > 6; }, 25, 25, 0}, 30, {6}, 0},
        // Still counted from the request: the first tick without playing restarts.
        {"stops playing", {[](int t) { return t <= 20; }, 25, 25, 0}, 40, {21, 27, 33, 39}, 31},
    };
    for (const WatchdogCase &c : cases) {
        SCOPED_TRACE(c.what);
        TStreamWatchdog watch;
        watch.PlayRequested();
        double shown = 0, decoded = 0;
        std::vector<int> restarts;
        int hintFrom = 0;
        for (int tick = 1; tick <= c.ticks; ++tick) {
            const bool playing = c.model.playing(tick);
            if (playing) {
                shown += c.model.displayedFps * 0.3;
                decoded += c.model.decodedFps * 0.3;
            }
            auto stats = [&] {
                return TStreamStats{qint64(std::floor(shown)), qint64(std::floor(decoded)), c.model.bitrate};
            };
            watch.Tick(playing, stats, [&] {
                restarts.push_back(tick);
                shown = decoded = 0;
            });
            EXPECT_TRUE(watch.TryingToPlay());
            const bool hint = watch.Status() == TStreamWatchdog::wsCheckEncoder;
            if (hint && !hintFrom)
                hintFrom = tick;
            EXPECT_EQ(hint, hintFrom != 0) << "tick " << tick; // the hint stays until a stream plays again
        }
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(hintFrom, c.hintFrom);
    }
    EXPECT_EQ(StreamStatusText(TStreamWatchdog::wsStarting, "u"), "Starting Video Stream");
    EXPECT_EQ(StreamStatusText(TStreamWatchdog::wsCheckEncoder, "http://h/x"), "Check Video Encoder\nURL = http://h/x");
}

bool near(QRgb pixel, QColor expected, int tolerance = 40)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

int countNear(const QImage &image, const QRect &area, QColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += near(image.pixel(x, y), colour);
    return n;
}

// Serves the same MPEG-TS file over HTTP to every client. The answer goes out
// once the request has been read: closing a socket with unread bytes resets
// the connection and throws away what the client had not read yet.
class TLoopbackServer {
public:
    explicit TLoopbackServer(const QString &file) : fBody(zp::test::readBytes(file))
    {
        QObject::connect(&fServer, &QTcpServer::newConnection, &fServer, [this] {
            while (QTcpSocket *socket = fServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto answer = [this, socket] {
                    QByteArray &request = fRequests[socket];
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n") || socket->state() != QAbstractSocket::ConnectedState)
                        return;
                    fRequests.remove(socket);
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: video/mp2t\r\n\r\n");
                    socket->write(fBody);
                    socket->disconnectFromHost(); // after the bytes are written
                    ++connections;
                };
                QObject::connect(socket, &QTcpSocket::readyRead, socket, answer);
                answer(); // the request may be there already
            }
        });
    }
    bool listen() { return fServer.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/cam.ts").arg(fServer.serverPort()); }
    int connections = 0;

private:
    QByteArray fBody;
    QTcpServer fServer;
    QHash<QTcpSocket *, QByteArray> fRequests;
};

class StreamElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMoviePlayback(TMoviePlayback::mpRealTime);
        ASSERT_TRUE(QDir(dir.path()).mkpath("StreamingVideo"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("Pictures"));
        QImage green(400, 200, QImage::Format_RGB32);
        green.fill(Qt::green);
        ASSERT_TRUE(green.save(placeholder, "JPEG", 95));
        ASSERT_TRUE(green.save(still, "JPEG", 95));
        element.SetBounds(0, 0, 400, 200);
        TItemFont f = element.GetFont();
        f.size = 30;
        f.colour = 0x0000FFFF; // yellow: the caption
        element.SetFont(f);
        element.SetDisplayState(dsLayoutState);
    }
    void TearDown() override { SetMoviePlayback(TMoviePlayback::mpSimulatedClock); }

    bool libvlcHere()
    {
        std::unique_ptr<TStreamPlayer> probe = CreateStreamPlayer({});
        return probe != nullptr;
    }
    TStrmQVPictObj *stream() { return dynamic_cast<TStrmQVPictObj *>(element.QVPicture().QVPictObj()); }
    QImage paint()
    {
        QImage canvas(400, 200, QImage::Format_RGB32);
        canvas.fill(QColor(40, 40, 40));
        QPainter p(&canvas);
        element.Paint(p);
        return canvas;
    }
    // Runs the event loop until done(), sleeping between events (frames,
    // the watchdog's ticks, sockets) rather than spinning. The limit counts
    // events, not seconds, so a busy machine that delivers them late gets
    // as many chances as an idle one.
    template <typename F>
    bool waitFor(F done)
    {
        QTimer wake; // an event at least this often, also when nothing else comes
        wake.start(100);
        for (int events = 0; !done() && events < 20000; ++events)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return done();
    }
    // A clip made with ffmpeg: seconds of one colour, 64 x 48, as an MPEG transport stream.
    QString makeClip(const QString &name, const char *colour, int seconds, const QString &filter = QString())
    {
        const QString ts = dir.filePath(name);
        QProcess ffmpeg;
        QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i",
                         QStringLiteral("color=c=%1:s=64x48:r=25:d=%2").arg(QLatin1String(colour)).arg(seconds)};
        if (!filter.isEmpty())
            args << "-vf" << filter;
        args << QStringList{"-c:v", "mpeg2video", "-pix_fmt", "yuv420p", "-f", "mpegts", ts};
        ffmpeg.start("ffmpeg", args);
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
            ADD_FAILURE() << ffmpeg.readAllStandardError().toStdString();
            return QString();
        }
        return ts;
    }

    QTemporaryDir dir;
    const QString placeholder = dir.filePath("StreamingVideo/cam.jpeg");
    const QString still = dir.filePath("Pictures/hall.jpeg");
    TFloorDisplay element;
};

TEST_F(StreamElementTest, PlaysALoopbackStreamInsideTheVideoAreaAndStopsInLayoutState)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    const QString ts = makeClip("cam.ts", "red", 30);
    ASSERT_FALSE(ts.isEmpty());
    TLoopbackServer server(ts);
    ASSERT_TRUE(server.listen());

    element.SetText("~" + placeholder + "\r\n" + server.url());
    ASSERT_NE(stream(), nullptr);
    EXPECT_FALSE(stream()->VLCStream()); // layout state: the placeholder only
    EXPECT_EQ(server.connections, 0);

    element.SetDisplayState(dsViewState);
    ASSERT_TRUE(stream()->VLCStream());
    EXPECT_EQ(stream()->StatusText(), "Starting Video Stream");
    // The 64 x 48 video fills the 400 x 200 area as a window would: 267 x 200, centred.
    ASSERT_TRUE(waitFor([&] { return near(paint().pixel(200, 100), Qt::red); }));
    EXPECT_GE(server.connections, 1);
    const QImage playing = paint();
    for (const QPoint at : {QPoint(70, 2), QPoint(330, 197), QPoint(140, 60)})
        EXPECT_TRUE(near(playing.pixel(at), Qt::red)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(5, 100), QPoint(60, 10), QPoint(395, 190)})
        EXPECT_EQ(playing.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y(); // the black area
    EXPECT_EQ(countNear(playing, QRect(0, 0, 400, 200), Qt::green), 0);
    EXPECT_EQ(countNear(playing, QRect(0, 0, 400, 200), Qt::yellow), 0); // the caption lies beneath

    element.SetDisplayState(dsLayoutState);
    EXPECT_EQ(stream()->Player(), nullptr); // at once
    EXPECT_FALSE(stream()->VLCStream());
    const QImage layout = paint();
    EXPECT_EQ(countNear(layout, QRect(0, 0, 400, 200), Qt::red), 0);
    EXPECT_GT(countNear(layout, QRect(0, 0, 400, 200), Qt::green), 400 * 200 / 2);
    EXPECT_GT(countNear(layout, QRect(0, 0, 400, 200), Qt::yellow), 30); // the caption over it
}

TEST_F(StreamElementTest, DeadURLShowsTheEncoderHintWithTheURL)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/AutoFindOthercam").arg(closed.serverPort());
    closed.close();

    element.SetDisplayState(dsViewState);
    element.SetText("~" + placeholder + "\r\n" + url);
    ASSERT_NE(stream(), nullptr);
    ASSERT_TRUE(stream()->VLCStream());
    const QString hint = "Check Video Encoder\nURL = " + QString(url).remove("AutoFindOther");
    ASSERT_TRUE(waitFor([&] { return stream()->StatusText() == hint; }));
    // White text in the label, 300 x 50 in the lower right corner; black elsewhere.
    const QImage shown = paint();
    EXPECT_GT(countNear(shown, QRect(98, 148, 300, 50), Qt::white), 30);
    EXPECT_EQ(countNear(shown, QRect(0, 0, 400, 146), Qt::white), 0);
    EXPECT_EQ(shown.pixel(50, 50), qRgb(0, 0, 0));
    EXPECT_EQ(countNear(shown, QRect(0, 0, 400, 200), Qt::yellow), 0);
}

// Items whose address libvlc cannot take: none at all, a blank line, a path
// that is no "scheme://" address (a file not there, a bare word). Each shows
// the encoder hint as a dead address does, through the watchdog's restarts,
// and stops cleanly; an empty location used to crash libvlc as it stopped.
TEST_F(StreamElementTest, AnItemWithoutAUsableAddressShowsTheEncoderHintAndStops)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    struct Case {
        const char *what;
        QString lines; // after the placeholder line
        QString shown; // the URL in the hint
    };
    const QString missing = dir.filePath("nothere.ts");
    const Case cases[] = {
        {"no address line", "", ""},
        {"a blank address line", "\r\n   \r\nrotate=90", "   "},
        {"a file that is not there", "\r\n" + missing, missing},
        {"a bare word", "\r\ncam", "cam"},
    };
    element.SetDisplayState(dsViewState);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        element.SetText("~" + placeholder + c.lines);
        ASSERT_NE(stream(), nullptr);
        ASSERT_TRUE(stream()->VLCStream());
        const QString hint = "Check Video Encoder\nURL = " + c.shown;
        // The hint comes after the first restart (the stop that crashed).
        ASSERT_TRUE(waitFor([&] { return stream()->StatusText() == hint; })) << stream()->StatusText().toStdString();
        const QImage shown = paint();
        EXPECT_GT(countNear(shown, QRect(98, 148, 300, 50), Qt::white), 30);
        EXPECT_EQ(shown.pixel(50, 50), qRgb(0, 0, 0));
        element.SetDisplayState(dsLayoutState);
        EXPECT_EQ(stream()->Player(), nullptr);
        element.SetDisplayState(dsViewState);
    }
}

// Stopped while it is still opening the address, and started again at once,
// over and over; then it plays.
TEST_F(StreamElementTest, StoppedWhileStartingAndStartedAgainThenPlays)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    const QString ts = makeClip("cam.ts", "red", 30);
    ASSERT_FALSE(ts.isEmpty());
    TLoopbackServer server(ts);
    ASSERT_TRUE(server.listen());
    element.SetText("~" + placeholder + "\r\n" + server.url());
    for (int i = 0; i < 10; ++i) {
        element.SetDisplayState(dsViewState);
        ASSERT_TRUE(stream()->VLCStream());
        if (i % 2)
            QCoreApplication::processEvents(); // let the request reach the server now and then
        element.SetDisplayState(dsLayoutState);
        ASSERT_EQ(stream()->Player(), nullptr);
    }
    element.SetDisplayState(dsViewState);
    element.SetText("~" + placeholder + "\r\n" + server.url()); // the running one stopped, a new one started
    ASSERT_TRUE(waitFor([&] { return near(paint().pixel(200, 100), Qt::red); })) << stream()->StatusText().toStdString();
    element.SetDisplayState(dsLayoutState);
    EXPECT_EQ(stream()->Player(), nullptr);
}

// A camera that goes away and comes back: ffmpeg serves a live-paced stream
// on loopback and is killed; the watchdog notices, asks for the stream again
// and again, shows the encoder hint, and picks the camera up once it serves
// again (now blue) on the same address.
TEST_F(StreamElementTest, AKilledServerIsNoticedAndTheStreamRestartedWhenItReturns)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/cam.ts").arg(probe.serverPort());
    probe.close();
    const auto serve = [&](QProcess &ffmpeg, const char *colour) {
        ffmpeg.start("ffmpeg", {"-v", "error", "-re", "-f", "lavfi", "-i",
                                QStringLiteral("color=c=%1:s=64x48:r=25:d=300").arg(QLatin1String(colour)), "-c:v",
                                "mpeg2video", "-pix_fmt", "yuv420p", "-f", "mpegts", "-listen", "1", url});
        return ffmpeg.waitForStarted(10000);
    };
    const auto videoIs = [&](QColor colour) { return near(paint().pixel(200, 100), colour); };

    QProcess red;
    ASSERT_TRUE(serve(red, "red"));
    element.SetDisplayState(dsViewState);
    element.SetText("~" + placeholder + "\r\n" + url);
    ASSERT_NE(stream(), nullptr);
    ASSERT_TRUE(waitFor([&] { return videoIs(Qt::red); })) << stream()->StatusText().toStdString();

    red.kill();
    red.waitForFinished(10000);
    const QString hint = "Check Video Encoder\nURL = " + url;
    ASSERT_TRUE(waitFor([&] { return stream()->StatusText() == hint; })) << stream()->StatusText().toStdString();
    EXPECT_FALSE(videoIs(Qt::red));

    QProcess blue;
    ASSERT_TRUE(serve(blue, "blue"));
    EXPECT_TRUE(waitFor([&] { return videoIs(Qt::blue); })) << stream()->StatusText().toStdString();
    element.SetDisplayState(dsLayoutState);
    blue.kill();
    blue.waitForFinished(10000);
}

// A camera mounted on its side: rotate=90 turns the 64 x 48 picture (red
// above blue) into a 48 x 64 one (blue left, red right), which the 400 x 200
// area shows 150 x 200, centred; with vclip the cropped part is gone and
// the rest fitted as it now is.
TEST_F(StreamElementTest, ARotatedAndCroppedStreamKeepsItsAspect)
{
    if (!libvlcHere())
        GTEST_SKIP() << "libvlc cannot start here";
    const QString ts = makeClip("side.ts", "red", 30, "drawbox=x=0:y=24:w=64:h=24:color=blue:t=fill");
    ASSERT_FALSE(ts.isEmpty());
    TLoopbackServer server(ts);
    ASSERT_TRUE(server.listen());
    struct Case {
        const char *settings;
        QRect picture;           // where the picture lies in the 400 x 200 area
        QColor left, right;     // its left and right quarter
    };
    const Case cases[] = {
        {"rotate=90", QRect(125, 0, 150, 200), Qt::blue, Qt::red},
        {"rotate=270", QRect(125, 0, 150, 200), Qt::red, Qt::blue},
        // 48 x 64 after turning, 24 cut from the right: 24 x 64, blue only.
        {"rotate=90\r\nvclip=0,0,24,0", QRect(163, 0, 75, 200), Qt::blue, Qt::blue},
    };
    element.SetDisplayState(dsViewState);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        element.SetText("~" + placeholder + "\r\n" + server.url() + "\r\n" + c.settings);
        ASSERT_TRUE(waitFor([&] { return !near(paint().pixel(200, 100), Qt::black, 10); }))
            << stream()->StatusText().toStdString();
        const QImage shown = paint();
        const QRect &p = c.picture;
        EXPECT_TRUE(near(shown.pixel(p.left() + p.width() / 4, 100), c.left));
        EXPECT_TRUE(near(shown.pixel(p.right() - p.width() / 4, 100), c.right));
        for (const QPoint at : {QPoint(p.left() - 8, 100), QPoint(p.right() + 8, 100), QPoint(p.left() - 8, 5)})
            EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y(); // the black area beside it
        for (const QPoint at : {QPoint(p.left() + 4, 4), QPoint(p.right() - 4, 195)})
            EXPECT_FALSE(near(shown.pixel(at), Qt::black, 10)) << at.x() << "," << at.y();
    }
    element.SetDisplayState(dsLayoutState);
}

// A ".jpeg" without the marker word, and any stream where movies play on the
// program's clock (zephra-cli): the picture with its caption, nothing started.
TEST_F(StreamElementTest, StillPictureWithCaptionWhereNoStreamStarts)
{
    struct Case {
        const char *what;
        QString file;
        TMoviePlayback playback;
    };
    const Case cases[] = {
        {"no marker word", still, TMoviePlayback::mpRealTime},
        {"program's clock", placeholder, TMoviePlayback::mpSimulatedClock},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetMoviePlayback(c.playback);
        TFloorDisplay e;
        e.SetBounds(0, 0, 400, 200);
        e.SetFont(element.GetFont());
        e.SetDisplayState(dsViewState);
        e.SetText("~" + c.file + "\r\nWelcome");
        auto *object = dynamic_cast<TStrmQVPictObj *>(e.QVPicture().QVPictObj());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(e.GetCaption(), "Welcome");
        EXPECT_FALSE(object->VLCStream());
        EXPECT_EQ(object->Player(), nullptr);
        QImage shown(400, 200, QImage::Format_RGB32);
        shown.fill(QColor(40, 40, 40));
        QPainter p(&shown);
        e.Paint(p);
        p.end();
        EXPECT_TRUE(near(shown.pixel(5, 5), Qt::green));
        EXPECT_GT(countNear(shown, QRect(0, 0, 400, 200), Qt::yellow), 30);
    }
}

} // namespace
