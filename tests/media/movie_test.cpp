// Movies through the picture container, on clips that ffmpeg makes for the
// run: first frames, lengths, counted plays on the simulated clock and on
// libvlc, reloading, layout state and the codec check.
#include "common/scripteduserinterface.h"
#include "common/testsupport.h"
#include "media/codeccheck.h"
#include "media/moviedecoder.h"
#include "media/moviepictobj.h"
#include "media/qvpicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
using zp::test::TClockScope;
using zp::test::TScriptedUserInterface;

namespace {

// Ten frames at 25 per second (400 ms): five of the first colour, five of the second.
struct ClipSpec {
    // Also the file name in the clip folder, and its extension makes ffmpeg choose the container.
    const char *name;
    const char *codec;
    // Both colours are names for ffmpeg's color source, and the first is also given to QColor, so
    // it has to mean the same in both. "lime" is full green, the same as Qt::green.
    const char *first;
    const char *second;
};
// other.avi shares its codec with mp42.avi but not its colours, so a pixel tells which of the two
// is showing. fmp4.avi is the clip that the codec check must refuse.
const ClipSpec kClips[] = {
    {"mp42.avi", "msmpeg4v2", "red", "blue"},   {"mpeg1.mpg", "mpeg1video", "red", "blue"},
    {"wmv2.wmv", "wmv2", "red", "blue"},        {"fmp4.avi", "mpeg4", "red", "blue"},
    {"other.avi", "msmpeg4v2", "lime", "yellow"},
};

// Set only between SetUpTestSuite and TearDownTestSuite, and clip() dereferences it, so clip()
// must not be used in static initialisers.
QTemporaryDir *gClipDir = nullptr;

QString clip(const char *name) { return gClipDir->filePath(QString::fromLatin1(name)); }

// Lossy coding and the conversion through YUV shift the colours a little, so decoded pixels are
// compared with a tolerance per channel.
bool near(QRgb pixel, QColor expected, int tolerance = 24)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// The bounds match the 200 x 100 canvas that paint() uses, so positions in the tests are canvas
// pixels.
class TOwner : public IQVPictureOwner {
public:
    QRect PictureOwnerBounds() const override { return QRect(0, 0, 200, 100); }
    void PictureOwnerRepaint() override { ++repaints; }
    int repaints = 0;
};

class MovieTest : public ::testing::Test {
protected:
    // Encodes the clips once for the whole suite. It needs an ffmpeg on the path that has the
    // encoders named in kClips; without it the assertions below fail.
    static void SetUpTestSuite()
    {
        gClipDir = new QTemporaryDir;
        for (const ClipSpec &c : kClips) {
            // Each source gives 0.2 s at 25 frames per second, which is five frames, and concat
            // joins them into one video stream. The lavfi input reads the result from the pad
            // labelled out0.
            const QString graph = QStringLiteral("color=c=%1:s=64x48:r=25:d=0.2[a];color=c=%2:s=64x48:r=25:d=0.2[b];"
                                                 "[a][b]concat=n=2:v=1:a=0[out0]")
                                      .arg(QLatin1String(c.first), QLatin1String(c.second));
            QProcess ffmpeg;
            ffmpeg.start(QStringLiteral("ffmpeg"),
                         {"-v", "error", "-y", "-f", "lavfi", "-i", graph, "-c:v", QString::fromLatin1(c.codec),
                          "-pix_fmt", "yuv420p", clip(c.name)});
            ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << c.name;
            ASSERT_EQ(ffmpeg.exitCode(), 0) << c.name << ffmpeg.readAllStandardError().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete gClipDir;
        gClipDir = nullptr;
    }
    // The playback mode is global and one test switches it to real time, so it is set before and
    // after each test.
    void SetUp() override { SetMoviePlayback(TMoviePlayback::mpSimulatedClock); }
    void TearDown() override { SetMoviePlayback(TMoviePlayback::mpSimulatedClock); }

    // Painting is more than a look at the picture: in view state the first paint starts the movie,
    // so tests call this before they advance the clock. The black ground shows where nothing was
    // drawn.
    QImage paint(TQVPicture &pict)
    {
        QImage canvas(200, 100, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        pict.PaintPict(p, pict.DisplayState(), QRect(0, 0, 200, 100));
        p.end();
        return canvas;
    }
    // Null if the container holds no object or one of another type, as after a failed load in
    // layout state.
    static TDSQVPictObj *movie(TQVPicture &pict) { return dynamic_cast<TDSQVPictObj *>(pict.QVPictObj()); }

    TClockScope time;
    TOwner owner;
};

TEST_F(MovieTest, FirstFrameSizePixelsAndLength)
{
    for (const ClipSpec &c : kClips) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        picture.LoadFromFile(clip(c.name));
        ASSERT_NE(dynamic_cast<TMediaGraphic *>(picture.Graphic()), nullptr);
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.Height(), 48);
        const QImage &frame = dynamic_cast<TMediaGraphic *>(picture.Graphic())->Image()->FBm;
        EXPECT_EQ(frame.format(), QImage::Format_RGB888);
        EXPECT_TRUE(near(frame.pixel(32, 24), QColor(QLatin1String(c.first))));
        // Ten frames of 40 ms each.
        EXPECT_EQ(GetMovieDuration(clip(c.name)), 400);
    }
    // A file that is not there gives -1 rather than an exception.
    EXPECT_EQ(GetMovieDuration(gClipDir->filePath("missing.avi")), -1);
}

TEST_F(MovieTest, MediaGraphicRefusals)
{
    TMediaGraphic graphic;
    EXPECT_TRUE(graphic.Transparent());
    EXPECT_TRUE(graphic.Empty());
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { graphic.SaveToFile("x.avi"); }, "Cannot save a TMediaGraphic to a File"},
        {[&] { QByteArray b; QBuffer s(&b); graphic.LoadFromStream(s); }, "Cannot load a TMediaGraphic from a Stream"},
        {[&] { QByteArray b; QBuffer s(&b); graphic.SaveToStream(s); }, "Cannot save a TMediaGraphic to a Stream"},
        {[&] { graphic.LoadFromClipboardFormat(); }, "Cannot load a TMediaGraphic from the Clipboard"},
        {[&] { graphic.SaveToClipboardFormat(); }, "Cannot save a TMediaGraphic to the Clipboard"},
        {[&] { graphic.SetHeight(1); }, "Cannot set height on a TMediaGraphic"},
        {[&] { graphic.SetWidth(1); }, "Cannot set width on a TMediaGraphic"},
        {[&] { TMediaImage().SaveToFile("x.avi"); }, "Cannot save a TMediaImage to a file"},
        {[&] { TMediaImage().LoadFromFile(gClipDir->filePath("missing.avi")); }, "Invalid File"},
    };
    // Only EUserError and types derived from it are caught; another exception would escape and
    // fail the test.
    for (const auto &[call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << "no error: " << text;
        } catch (const EUserError &e) {
            EXPECT_EQ(e.message(), QLatin1String(text));
        }
    }
    // Sharing: an assigned graphic shows the same frame.
    TMediaGraphic loaded, copy;
    loaded.LoadFromFile(clip("mp42.avi"));
    copy.Assign(loaded);
    EXPECT_EQ(copy.Image(), loaded.Image());
}

TEST_F(MovieTest, PlayCountsOnTheSimulatedClock)
{
    struct Case {
        const char *lines;
        int plays; // completions before done; 0 = endless
    };
    // 0 means endless, while a missing line or one that is not a number means a single play.
    const Case cases[] = {{"\r\n3", 3}, {"\r\n0", 0}, {"", 1}, {"\r\nthree", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        TQVPicture pict(&owner);
        EXPECT_EQ(pict.LoadText("~" + clip("mp42.avi") + c.lines), "");
        TDSQVPictObj *m = movie(pict);
        ASSERT_NE(m, nullptr);
        paint(pict); // the first paint starts it
        // An endless movie has no last play to wait for, so ten of its plays are watched.
        const int watched = c.plays ? c.plays : 10;
        for (int play = 1; play <= watched; ++play) {
            // A play lasts 400 ms and turns blue at 200 ms, so these two steps stop at its middle
            // and exactly at its end. With a count of 3, done is due at 1200 ms and not before.
            time.advance(200);
            EXPECT_EQ(pict.GetDoneStatus(), DSNotDone);
            EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue)); // second half of a play
            time.advance(200);
            EXPECT_EQ(pict.GetDoneStatus(), play == c.plays ? DSDone : DSNotDone);
            EXPECT_EQ(m->Completions(), play);
        }
        time.advance(1000);
        EXPECT_EQ(pict.GetDoneStatus(), c.plays ? DSDone : DSNotDone);
        // The extra 1000 ms are two and a half plays, so an endless movie goes from 10 completions
        // to 12. A counted one stays at its count.
        EXPECT_EQ(m->Completions(), c.plays ? c.plays : watched + 2);
        if (c.plays) {
            EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue)); // done: on its last frame
        }
    }
}

TEST_F(MovieTest, PlayCountLineIsReadInLayoutState)
{
    // The stored count differs from the line for 0, which becomes -1. " -2 " is read despite its
    // spaces and stays negative.
    const std::pair<QString, int> cases[] = {
        {"\r\n3", 3}, {"\r\n0", -1}, {"", 1}, {"\r\nthree", 1}, {"\r\n -2 ", -2},
    };
    for (const auto &[lines, count] : cases) {
        SCOPED_TRACE(lines.toStdString());
        TQVPicture pict(&owner);
        pict.SetDisplayState(dsLayout | dsNoPlayAVI);
        EXPECT_EQ(pict.LoadText("~" + clip("wmv2.wmv") + lines), "");
        ASSERT_NE(movie(pict), nullptr);
        EXPECT_EQ(movie(pict)->PlayCount(), count);
        // Nothing plays in layout state, so a movie there does not become done.
        EXPECT_EQ(pict.GetDoneStatus(), DSNotDone);
        EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::red));
    }
}

TEST_F(MovieTest, ReloadPlayCountPlaysAFinishedMovieOnceMore)
{
    TQVPicture pict(&owner);
    pict.LoadText("~" + clip("mp42.avi"));
    paint(pict);
    time.advance(400);
    ASSERT_EQ(pict.GetDoneStatus(), DSDone);
    // Makes a finished movie unfinished again without another LoadText.
    pict.ReloadPlayCount();
    EXPECT_EQ(pict.GetDoneStatus(), DSNotDone);
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::red)); // from the start again
    time.advance(400);
    EXPECT_EQ(pict.GetDoneStatus(), DSDone);
    // Completions are not reset by the reload: one from the first run and one from the second.
    EXPECT_EQ(movie(pict)->Completions(), 2);
}

TEST_F(MovieTest, SameMovieKeepsPlayingAnotherReplacesIt)
{
    TQVPicture pict(&owner);
    pict.LoadText("~" + clip("mp42.avi") + "\r\n2");
    paint(pict);
    // 300 ms lies in the blue half of the first play, so a restart would show as red.
    time.advance(300);
    const TMoviePlayer *player = movie(pict)->Player();
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue));

    // The same text again must keep both the player object and its position; the pointer shows the
    // first, the blue pixel the second.
    pict.LoadText("~" + clip("mp42.avi") + "\r\n2");
    EXPECT_EQ(movie(pict)->Player(), player);
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue)); // not back at the red start

    pict.LoadText("~" + clip("other.avi") + "\r\n2");
    EXPECT_NE(movie(pict)->Player(), nullptr);
    // A new player could be given the old one's address, so the file name and the colour show the
    // change, not a comparison of pointers.
    EXPECT_EQ(movie(pict)->LastFileName(), clip("other.avi"));
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::green));
}

TEST_F(MovieTest, LayoutStateShowsTheFirstFrameFittedAndCentred)
{
    TQVPicture pict(&owner);
    pict.SetDisplayState(dsLayout | dsNoPlayAVI);
    EXPECT_EQ(pict.LoadText("~" + clip("mpeg1.mpg") + "\r\n3"), "");
    ASSERT_NE(movie(pict), nullptr);
    EXPECT_EQ(movie(pict)->Player(), nullptr); // nothing plays in layout state
    EXPECT_EQ(movie(pict)->PlayCount(), 3);
    // With no player open, the passing time must not move the picture off its first frame.
    time.advance(300);
    const QImage shown = paint(pict);
    // 64 x 48 at its own size in the inclusive 201 x 101 box: at (68, 26).
    EXPECT_TRUE(near(shown.pixel(68, 26), Qt::red));
    // The last pixel inside is (68 + 63, 26 + 47) = (131, 73). The four checks after it sample
    // just outside each edge, which must still be black.
    EXPECT_TRUE(near(shown.pixel(131, 73), Qt::red));
    EXPECT_EQ(shown.pixel(67, 50), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(132, 50), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(100, 25), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(100, 74), qRgb(0, 0, 0));

    // View state opens it; back in layout state the first frame again.
    pict.SetDisplayState(0);
    EXPECT_NE(movie(pict)->Player(), nullptr);
    // Starts the movie, so the 300 ms count from here and end in the blue half.
    paint(pict);
    time.advance(300);
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue));
    pict.SetDisplayState(dsLayout | dsNoPlayAVI);
    EXPECT_EQ(movie(pict)->Player(), nullptr);
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::red));
}

TEST_F(MovieTest, FailureCaptions)
{
    const QString bad = gClipDir->filePath("bad.avi");
    // Begins like an AVI but holds no stream that could be decoded.
    zp::test::writeBytes(bad, "RIFF....AVI LIST");
    // Play mode: the caption names the file and nothing waits for it.
    {
        TQVPicture pict(&owner);
        EXPECT_EQ(pict.LoadText("~" + bad + "\r\n3"), "Unsupported Movie format\n" + bad);
        ASSERT_NE(movie(pict), nullptr);
        // Done at once in spite of the count of 3, since no end of a play will come.
        EXPECT_EQ(pict.GetDoneStatus(), DSDone);
    }
    // Layout mode: no frame, so the container drops the object and shows the text.
    {
        TQVPicture pict(&owner);
        pict.SetDisplayState(dsLayout | dsNoPlayAVI);
        const QString text = "~" + bad + "\r\n3";
        // The return value is the text to show, here the whole input including the play count
        // line.
        EXPECT_EQ(pict.LoadText(text), text);
        EXPECT_EQ(pict.QVPictObj(), nullptr);
    }
    // A movie object asked for a file that is not there.
    {
        TQVPicture pict(&owner);
        // Built directly rather than through the container, so that the object itself meets the
        // missing file. Its caption then ends after the newline, without a file name.
        TDSQVPictObj m(&pict);
        EXPECT_EQ(m.LoadText("~" + gClipDir->filePath("gone.avi")), "Invalid Movie format\n");
    }
}

// A copy cut short (a copy that stopped, a full disk): a file FFmpeg can still
// read plays and ends; one it cannot (the AVI's lists run past its end) gives
// the failure caption. Never a hang or a crash, in either state.
TEST_F(MovieTest, TruncatedMoviesPlayWhatTheyHaveOrSayWhy)
{
    const QByteArray whole = zp::test::readBytes(clip("mp42.avi"));
    // Keeps the three cuts distinct and in order: at 400 bytes they would be 64, 200 and 300.
    ASSERT_GT(whole.size(), 400);
    const struct {
        const char *name;
        qsizetype keep;
        bool plays;
    } cases[] = {
        {"header-only.avi", 64, false},
        {"half.avi", whole.size() / 2, false},
        {"all-but-the-index.avi", whole.size() - 100, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = gClipDir->filePath(QLatin1String(c.name));
        zp::test::writeBytes(file, whole.left(c.keep));
        {
            TQVPicture pict(&owner);
            const QString caption = pict.LoadText("~" + file + "\r\n1");
            if (c.plays) {
                EXPECT_EQ(caption, QString());
                EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::red)); // its first frame
            } else {
                EXPECT_EQ(caption, "Unsupported Movie format\n" + file);
            }
            // Allows up to 2000 ms for a single play of at most 400 ms. A file that could not be
            // opened is done already and skips the loop.
            for (int step = 0; step < 10 && pict.GetDoneStatus() != DSDone; ++step) {
                time.advance(200);
                paint(pict);
            }
            EXPECT_EQ(pict.GetDoneStatus(), DSDone);
        }
        {
            TQVPicture pict(&owner);
            pict.SetDisplayState(dsLayout | dsNoPlayAVI);
            const QString text = "~" + file;
            const QString caption = pict.LoadText(text);
            // In layout state a file that cannot be read returns its own text, not the
            // "Unsupported Movie format" caption of view state.
            EXPECT_EQ(caption, c.plays ? QString() : text);
            paint(pict);
        }
    }
}

TEST_F(MovieTest, CodecCheckWarnsOnlyForCodecsOffTheList)
{
    TScriptedUserInterface ui;
    for (const char *name : {"mp42.avi", "mpeg1.mpg", "wmv2.wmv"}) {
        EXPECT_TRUE(CheckVideoCodec(clip(name), true)) << name;
    }
    EXPECT_TRUE(ui.messages.isEmpty());

    const QString png = gClipDir->filePath("still.png");
    QImage(4, 4, QImage::Format_RGB32).save(png);
    // A still picture passes the check without a message.
    EXPECT_TRUE(CheckVideoCodec(png, true));
    EXPECT_TRUE(ui.messages.isEmpty());

    // The second argument only decides whether a warning is shown; the result is false either way.
    EXPECT_FALSE(CheckVideoCodec(clip("fmp4.avi"), false));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(CheckVideoCodec(clip("fmp4.avi"), true));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
    EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbOK);
    // Compared as a whole, so the spelling, the \r separators and the order of the codec list all
    // count.
    EXPECT_EQ(ui.messages[0].text, "Display may not support the codec in this file: " + clip("fmp4.avi") +
                                       "\rCodec used in this file: MPEG-4 Visual: FMP4"
                                       "\rAvaliable Codecs: MPEG,MPG4,MP42,MP4S,MP43,M4S2,WMV1,WMV2,WMV3,CVID,I420");
}

// libvlc in real time: the ends arrive through the event loop.
TEST_F(MovieTest, RealTimePlayerCountsItsPlaysOnTheUiThread)
{
    SetMoviePlayback(TMoviePlayback::mpRealTime);
    // A null player means that libvlc cannot start on this machine, which skips the test instead
    // of failing it. The probe is released before the movie under test opens its own player.
    std::unique_ptr<TMoviePlayer> probe = CreateRealTimePlayer();
    if (!probe)
        GTEST_SKIP() << "libvlc cannot start here";
    probe.reset();
    TQVPicture pict(&owner);
    pict.LoadText("~" + clip("mp42.avi") + "\r\n3");
    ASSERT_NE(movie(pict), nullptr);
    ASSERT_NE(movie(pict)->Player(), nullptr);
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::red)); // first frame, and it starts
    // A bound against hanging, not a measurement: three plays take about 1.2 s.
    QDeadlineTimer limit(60000);
    // The loop has to process events, because the ends of plays are delivered through them; merely
    // sleeping would leave the status at DSNotDone.
    while (pict.GetDoneStatus() == DSNotDone && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(pict.GetDoneStatus(), DSDone);
    EXPECT_EQ(movie(pict)->Completions(), 3);
    EXPECT_GT(owner.repaints, 0);                                // frames asked for paints
    EXPECT_TRUE(near(paint(pict).pixel(100, 50), Qt::blue));     // stopped on the last frame
}

} // namespace
