// The Flash picture object with a stand-in player: where the player goes,
// what variables it is given, the state kept per file name, layout state,
// and movies that need a newer player.
#include "media/flashpictobj.h"

#include "common/swfwriter.h"
#include "common/testsupport.h"
#include "storage/configstore.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

// Loads generated Flash movies into a TQVPicture and observes what the picture object asks of its
// player. The fixture installs a factory whose players write into one shared log, so bounds,
// variables and the live count can still be read after a player is gone. LoadText chooses the
// movie, and SetDisplayState moves between view state, which opens a player, and dsNoPlayAVI,
// which closes it. One test removes the player factory and supplies a frame source instead, which
// is then driven by painting. Factories, handlers and saved state are global, so they are reset
// around each test.
struct TFakeLog {
    int made = 0;
    int alive = 0;
    QRect bounds;
    bool visible = false;
    QString movie;
    TFlashVars vars;
    QString reported; // what the running movie reports as saveVars
};

class TFakePlayer : public TFlashPlayer {
public:
    // Constructor and destructor keep alive equal to the number of players that exist now, while
    // made counts factory calls and does not go down.
    explicit TFakePlayer(TFakeLog &log) : fLog(log) { ++fLog.alive; }
    ~TFakePlayer() override { --fLog.alive; }
    void SetBounds(const QRect &rect) override { fLog.bounds = rect; }
    void SetVisible(bool visible) override { fLog.visible = visible; }
    void LoadMovie(const QString &fileName, const TFlashVars &vars) override
    {
        fLog.movie = fileName;
        fLog.vars = vars;
        // The log outlives the player, so the previous movie's report has to be dropped here;
        // otherwise the next movie would seem to have reported it. Tests therefore set reported
        // after LoadText.
        fLog.reported.clear();
    }
    void Stop() override {}
    QString ReportedSaveVars() const override { return fLog.reported; }
    bool Ready() const override { return true; }
    QStringList TraceLines() const override { return {}; }

private:
    TFakeLog &fLog;
};

// zephra-cli's frames: red at first, then the page stops answering.
class TStoppingFrames : public TFlashFrameSource {
public:
    explicit TStoppingFrames(QSize size) : fSize(size) {}
    QImage FrameAt(qint64) override
    {
        // The first call sees 0 and returns a frame, leaving fGiven at 1. The second returns a
        // null image and leaves it at 2, which is when Problem() starts to give its text.
        if (fGiven++ > 0)
            return {};
        QImage frame(fSize, QImage::Format_RGB32);
        frame.fill(Qt::red);
        return frame;
    }
    QString Problem() const override { return fGiven > 1 ? QStringLiteral("The Flash player stopped answering") : QString(); }

private:
    QSize fSize;
    int fGiven = 0;
};

class TOwner : public IQVPictureOwner {
public:
    QRect PictureOwnerBounds() const override { return bounds; }
    void PictureOwnerRepaint() override {}
    // The origin is not zero, so a result that forgot the element's offset would differ from the
    // expected rectangles.
    QRect bounds{30, 40, 275, 200};
};

class FlashPictObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Saved state outlasts a fixture, so a value kept by an earlier test would otherwise
        // arrive as saveVars in this one.
        ClearFlashSavedState();
        SetFlashPlayerFactory([this](TQVPicture *) {
            ++log.made;
            return std::make_unique<TFakePlayer>(log);
        });
    }
    void TearDown() override
    {
        // The factory captured this fixture, and those set by a test capture its locals; none may
        // stay installed once they are gone.
        SetFlashPlayerFactory({});
        SetFlashFrameSourceFactory({});
        SetFlashProblemHandler({});
    }

    // Writes the movie under the test's folder and returns its full path. A subfolder in the name
    // must already exist.
    QString movie(const QString &name, TSwfMovie m = {})
    {
        const QString path = dir.filePath(name);
        writeBytes(path, swfMovie(m));
        return path;
    }
    TSWFQVPictObj *flash() const { return dynamic_cast<TSWFQVPictObj *>(picture.QVPictObj()); }
    QString kept(const QString &key) const { return FlashSavedState().ReadString(QStringLiteral("Flash"), key, QStringLiteral("<none>")); }

    QTemporaryDir dir;
    TFakeLog log;
    TOwner owner;
    // Declared last and so destroyed first: a player it still holds writes to log in its
    // destructor, and the owner it points to must still exist.
    TQVPicture picture{&owner};
};

TEST_F(FlashPictObjTest, TheMovieIsFittedIntoTheElementNeverEnlargedAndCentred)
{
    // The box is inclusive, 276 x 201 for this element. For 100 x 50 the left edge is 30 + (276 -
    // 100) / 2 = 118 and the top is 40 + (201 - 50) / 2 = 115, rounded down.
    const struct {
        int width, height; // movie
        QRect expected;    // design coordinates; the element is (30, 40) 275 x 200
    } cases[] = {
        {550, 400, QRect(30, 40, 275, 200)}, // half size, leftover 1 pixel halved to 0
        {100, 50, QRect(118, 115, 100, 50)}, // smaller: as is, centred
        {1100, 400, QRect(30, 90, 275, 100)},
    };
    for (const auto &c : cases) {
        TSwfMovie m;
        m.width = c.width;
        m.height = c.height;
        const QString path = movie(QStringLiteral("m%1.swf").arg(c.width), m);
        EXPECT_EQ(picture.LoadText(u'~' + path), QString());
        ASSERT_NE(flash(), nullptr);
        EXPECT_EQ(log.bounds, c.expected) << c.width << "x" << c.height;
        EXPECT_TRUE(log.visible);
        EXPECT_EQ(log.movie, path);
    }
}

TEST_F(FlashPictObjTest, CaretLinesBecomeVariablesAndOddOnesPassNothing)
{
    const QString path = movie(QStringLiteral("vars.swf"));
    // "^c^3^d" and "plain^e^5" each split into three parts and pass nothing, not even the complete
    // pair c=3. Doubled and trailing carets make no empty names, so "^^f^^6^" still gives f=6.
    picture.LoadText(u'~' + path + QStringLiteral("\r\n^a^1^b^2\r\n^c^3^d\r\nplain^e^5\r\n^^f^^6^"));
    const TFlashVars expected{{"a", "1"}, {"b", "2"}, {"f", "6"}};
    EXPECT_EQ(log.vars, expected);
}

TEST_F(FlashPictObjTest, SaveVarsIsKeptPerFileNameAndGivenBackUntilANewDesign)
{
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    // Both files are called game.swf but lie in different folders; the state is keyed by the name
    // alone, so they share one entry.
    const QString first = movie(QStringLiteral("game.swf"));
    const QString second = movie(QStringLiteral("other/game.swf"));
    picture.LoadText(u'~' + first);
    EXPECT_TRUE(log.vars.isEmpty());
    log.reported = QStringLiteral("level=3");

    // Layout state closes the player and keeps what the movie reported.
    picture.SetDisplayState(dsNoPlayAVI);
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(kept(QStringLiteral("game.swf")), QStringLiteral("level=3"));
    EXPECT_TRUE(FlashSavedState().Lines().contains(QStringLiteral("game.swf=\"level=3\""))); // quoted

    // Back in view state the movie gets it; so does another movie of that name.
    picture.SetDisplayState(0);
    EXPECT_EQ(log.vars, (TFlashVars{{"saveVars", "level=3"}}));
    picture.LoadText(u'~' + second + QStringLiteral("\r\n^x^y"));
    EXPECT_EQ(log.vars, (TFlashVars{{"saveVars", "level=3"}, {"x", "y"}}));

    // A movie that reports nothing keeps what it was given.
    picture.LoadText(QStringLiteral("plain text"));
    // The second movie's LoadMovie cleared reported, so closing it with nothing to report must
    // leave the entry alone.
    EXPECT_EQ(kept(QStringLiteral("game.swf")), QStringLiteral("level=3"));

    ClearFlashSavedState();
    picture.LoadText(u'~' + first);
    EXPECT_TRUE(log.vars.isEmpty());
}

TEST_F(FlashPictObjTest, AMovieNeedingANewerPlayerIsNotShownAndSaysSo)
{
    TSwfMovie m;
    m.version = kFlashPlayerMajorVersion + 1;
    const QString path = movie(QStringLiteral("new.swf"), m);
    EXPECT_EQ(picture.LoadText(u'~' + path), QStringLiteral("Unsupported File Version\r") + path);
    // The log still has its initial values, which shows that no player was made visible or given
    // the movie.
    EXPECT_FALSE(log.visible);
    EXPECT_TRUE(log.movie.isEmpty());

    // The limit is inclusive: a movie of exactly the player's major version loads.
    m.version = kFlashPlayerMajorVersion;
    const QString ok = movie(QStringLiteral("ok.swf"), m);
    EXPECT_EQ(picture.LoadText(u'~' + ok), QString());
    EXPECT_EQ(log.movie, ok);
}

TEST_F(FlashPictObjTest, LayoutStateLoadsNoPlayer)
{
    picture.SetDisplayState(dsNoPlayAVI);
    const QString path = movie(QStringLiteral("still.swf"));
    picture.LoadText(u'~' + path);
    ASSERT_NE(flash(), nullptr);
    // Checks made rather than alive, so a player created and closed again would fail too.
    EXPECT_EQ(log.made, 0);
    // The object remembers the file, so returning to view state can open it without another
    // LoadText.
    EXPECT_EQ(flash()->LastFileName(), path);
    picture.SetDisplayState(0);
    EXPECT_EQ(log.alive, 1);
    EXPECT_EQ(log.movie, path);
}

// Without a player (zephra-cli) the movie's frames come from a frame source;
// one that gives up is told once, naming the movie, and the element stops
// drawing frames.
TEST_F(FlashPictObjTest, AFrameSourceThatGivesUpIsToldOnceNamingTheMovie)
{
    // Removes the factory from SetUp, so that the object turns to the frame source.
    SetFlashPlayerFactory({});
    int sources = 0;
    SetFlashFrameSourceFactory([&](const QString &, const QSize &size, const TFlashVars &) {
        ++sources;
        return std::make_unique<TStoppingFrames>(size);
    });
    QStringList told;
    SetFlashProblemHandler([&](const QString &file, const QString &problem) { told << file + u'|' + problem; });
    const QString path = movie(QStringLiteral("stops.swf"));
    picture.LoadText(u'~' + path);
    ASSERT_NE(flash(), nullptr);
    ASSERT_EQ(sources, 1);

    const QRect client(0, 0, 100, 80);
    // Each call starts from a white canvas, so a red centre pixel means that a frame was drawn in
    // that very paint.
    const auto paint = [&] {
        QImage canvas(client.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        picture.PaintPict(painter, 0, client);
        return canvas.pixelColor(50, 40);
    };
    EXPECT_EQ(paint(), QColor(Qt::red));
    EXPECT_TRUE(told.isEmpty());
    // The first of these paints meets the null frame and causes the report; the other two check
    // that it is not repeated.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(paint(), QColor(Qt::red)) << i;
    EXPECT_EQ(told, QStringList{path + QStringLiteral("|The Flash player stopped answering")});
}

} // namespace
