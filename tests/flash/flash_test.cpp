// Flash movies as the designer shows them: Ruffle in a web view over the
// element in view state, the first frame as a still in layout state and in
// the picture loader, variables and kept state reaching the movie.
#include "common/scheduledsupport.h"
#include "common/swfwriter.h"
#include "editor/editortestutil.h"
#include "flash/flash.h"
#include "flash/flashgraphic.h"
#include "media/flashpictobj.h"
#include "surface/designfile.h"
#include "surface/messagedisplay.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QScreen>
#include <QPainter>
#include <functional>

namespace zp::test {
namespace {

bool near(QRgb pixel, QColor expected)
{
    return qAbs(qRed(pixel) - expected.red()) <= 24 && qAbs(qGreen(pixel) - expected.green()) <= 24 &&
           qAbs(qBlue(pixel) - expected.blue()) <= 24;
}

// Runs the event loop until done() or a minute has gone (a failure, not a timing).
bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// ---- the first frame in the picture loader -------------------------------

TEST(FlashGraphic, RefusesWhatAMovieCannotDo)
{
    TFlashGraphic graphic;
    QBuffer buffer;
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { graphic.LoadFromStream(buffer); }, "Cannot load a TFlashGraphic from a Stream"},
        {[&] { graphic.SaveToStream(buffer); }, "Cannot save a TFlashGraphic to a Stream"},
        {[&] { graphic.SaveToFile(QStringLiteral("x.swf")); }, "Cannot save a TFlashGraphic to a File"},
        {[&] { graphic.LoadFromClipboardFormat(); }, "Cannot load a TFlashGraphic from the Clipboard"},
        {[&] { graphic.SaveToClipboardFormat(); }, "Cannot save a TFlashGraphic to the Clipboard"},
        {[&] { graphic.SetHeight(5); }, "Cannot set height on a TFlashGraphic"},
        {[&] { graphic.SetWidth(5); }, "Cannot set width on a TFlashGraphic"},
        {[&] { TFlashImage().SaveToFile(QStringLiteral("x.bmp")); }, "Cannot save a TFlashImage to a file"},
    };
    for (const auto &[call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << "no refusal: " << text;
        } catch (const EInvalidGraphicOperation &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(text));
        }
    }
    EXPECT_TRUE(graphic.Transparent());
}

TEST(FlashGraphic, ThePictureLoaderShowsTheFirstFrameOfACompressedMovie)
{
    UnregisterFlashGraphic();
    ASSERT_TRUE(RegisterFlashGraphic(nullptr)) << "Ruffle missing from " << RuffleFolder().toStdString();
    EXPECT_FALSE(RegisterFlashGraphic(nullptr));
    EXPECT_TRUE(TPicture::IsRegistered(QStringLiteral("SWF")));

    QTemporaryDir dir;
    TSwfMovie m;
    m.compressed = true;
    const QString path = dir.filePath(QStringLiteral("packed.swf"));
    writeBytes(path, swfMovie(m));
    TPicture picture;
    picture.LoadFromFile(path);
    ASSERT_NE(dynamic_cast<TFlashGraphic *>(picture.Graphic()), nullptr);
    ASSERT_EQ(QSize(picture.Width(), picture.Height()), QSize(100, 80));
    QImage drawn(100, 80, QImage::Format_RGB32);
    QPainter painter(&drawn);
    picture.Draw(painter, drawn.rect());
    painter.end();
    EXPECT_TRUE(near(drawn.pixel(20, 40), Qt::red)) << std::hex << drawn.pixel(20, 40);
    EXPECT_TRUE(near(drawn.pixel(80, 40), Qt::blue)) << std::hex << drawn.pixel(80, 40);
}

// zephra-cli's frames: the movie on the program's clock. A movie shows frame k
// (from 1) from (k - 1) / rate on; going back starts it again.
TEST(FlashFrames, EachMomentShowsTheFrameDueThenAndGoingBackStartsAgain)
{
    QTemporaryDir dir;
    TSwfMovie m; // 12 frames a second: frame 13 is due at 1000 ms
    m.frames = 24;
    m.laterFrame = 13;
    const QString path = dir.filePath(QStringLiteral("turns.swf"));
    writeBytes(path, swfMovie(m));
    const std::unique_ptr<TFlashFrameSource> frames = MakeFlashFrameSourceFactory()(path, QSize(100, 80), {});
    ASSERT_NE(frames, nullptr) << "Ruffle missing from " << RuffleFolder().toStdString();
    const struct {
        qint64 ms;
        QColor left;
    } moments[] = {{0, Qt::red}, {900, Qt::red}, {1000, Qt::green}, {1900, Qt::green}, {500, Qt::red}, {1500, Qt::green}};
    for (const auto &at : moments) {
        const QImage frame = frames->FrameAt(at.ms);
        ASSERT_EQ(frame.size(), QSize(100, 80)) << at.ms;
        EXPECT_TRUE(near(frame.pixel(20, 40), at.left)) << at.ms << " " << std::hex << frame.pixel(20, 40);
        EXPECT_TRUE(near(frame.pixel(80, 40), Qt::blue)) << at.ms;
    }
}

TEST(FlashGraphic, AMovieNeedingANewerPlayerGetsTheNoticeInsteadOfItsFrame)
{
    QTemporaryDir dir;
    TSwfMovie m;
    m.version = kFlashPlayerMajorVersion + 1;
    const QString path = dir.filePath(QStringLiteral("new.swf"));
    writeBytes(path, swfMovie(m));
    TFlashImage image;
    image.LoadFromFile(path);
    ASSERT_EQ(image.FBm.size(), QSize(100, 80));

    QImage expected(100, 80, QImage::Format_RGB888);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    painter.drawText(QRect(5, 5, 95, 75), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Unsupported Flashfile version - ") + path);
    painter.end();
    EXPECT_EQ(image.FBm, expected);
    bool dark = false;
    for (int x = 5; x < 100; ++x)
        for (int y = 5; y < 25; ++y)
            dark = dark || qGray(image.FBm.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

// ---- the movie in the main window ----------------------------------------

class FlashViewTest : public EditorFixture {
protected:
    // A scheduled message at (100, 60) 50 x 40 showing the movie: a 100 x 80
    // stage, shown at half size, red on the left, blue on the right.
    void OpenMovieDesign(const QByteArray &actions, const QString &lines = QString())
    {
        TSwfMovie m;
        m.actions = actions;
        fMovie = fDir.filePath(QStringLiteral("movie.swf"));
        writeBytes(fMovie, swfMovie(m));
        TMasterPanel panel;
        auto element = std::make_unique<TFMTDisplay>();
        element->SetBounds(100, 60, 50, 40);
        const QByteArray text = (u'~' + fMovie + lines).toLatin1();
        setScheduledMessages(*element, QDate(2026, 1, 1), {{text.constData(), 3}});
        panel.AppendChild(std::move(element));
        const QString layout = fDir.filePath(QStringLiteral("flash.zyn"));
        SaveLayoutFile(panel, layout);
        form->Document().OpenDocument(layout, false);
        ASSERT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    }

    TSWFQVPictObj *Flash() { return dynamic_cast<TSWFQVPictObj *>(Element(0)->QVPicture().QVPictObj()); }

    // View state until the movie is on screen.
    void ShowMovie()
    {
        form->SetLayoutState(false);
        ASSERT_TRUE(waitUntil([this] {
            fClock.advance(100);
            form->Timer1Timer();
            return Flash() && Flash()->Player() && Flash()->Player()->Ready();
        }));
    }

    QWidget *MovieView()
    {
        for (QWidget *w : form->Surface()->findChildren<QWidget *>())
            if (QByteArray(w->metaObject()->className()) == "zp::TRuffleView")
                return w;
        return nullptr;
    }

    // The design as the window shows it, at a design point: on the screen
    // under X (the Xvfb run), from the widgets offscreen.
    QRgb ShownAt(QPoint designPoint)
    {
        const QPoint at = form->Surface()->ToWidget(designPoint);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            const QImage screen = form->screen()->grabWindow(0).toImage();
            return screen.pixel(form->Surface()->mapToGlobal(at) - form->screen()->geometry().topLeft());
        }
        return form->Surface()->grab().toImage().pixel(at);
    }

    QString fMovie;
};

TEST_F(FlashViewTest, TheMovieShowsExactlyOverTheElementAndLayoutStateShowsTheStill)
{
    OpenMovieDesign({});
    // Layout state: the first frame, fitted into the element.
    EXPECT_EQ(MovieView(), nullptr);
    EXPECT_TRUE(waitUntil([this] { return near(ShownAt({110, 80}), Qt::red); }));
    EXPECT_TRUE(near(ShownAt({140, 80}), Qt::blue));

    ShowMovie();
    QWidget *view = MovieView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // Where layout state paints the still (the inclusive element size is fitted).
    EXPECT_EQ(view->geometry(), form->Surface()->ToWidget(FitPictureRect(QRect(100, 60, 50, 40), 100, 80, true)));
    EXPECT_FALSE(view->isEnabled()); // no input reaches the movie
    EXPECT_TRUE(waitUntil([this] { return near(ShownAt({110, 80}), Qt::red) && near(ShownAt({140, 80}), Qt::blue); }));
    EXPECT_FALSE(near(ShownAt({90, 80}), Qt::red));

    form->SetLayoutState(true);
    EXPECT_EQ(MovieView(), nullptr);
    EXPECT_TRUE(near(ShownAt({110, 80}), Qt::red));
    EXPECT_TRUE(near(ShownAt({140, 80}), Qt::blue));
}

TEST_F(FlashViewTest, VariablesAndKeptStateReachTheMovie)
{
    // The movie traces a, b, c and saveVars, and reports "seen" + a as its state.
    OpenMovieDesign(asTraceVariables({"a", "b", "c", "saveVars"}) + asTraceJoined("saveVars=seen", "a"),
                    QStringLiteral("\r\n^a^1^b^2\r\n^c^3^d"));
    ShowMovie();
    const QStringList first{"1", "2", "undefined", "undefined"};
    TFlashPlayer *player = Flash()->Player();
    EXPECT_TRUE(waitUntil([&] { return player->TraceLines() == first; })) << player->TraceLines().join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return player->ReportedSaveVars() == QLatin1String("seen1"); }));

    form->SetLayoutState(true);
    EXPECT_EQ(FlashSavedState().ReadString(QStringLiteral("Flash"), QStringLiteral("movie.swf"), {}), "seen1");

    ShowMovie();
    const QStringList again{"1", "2", "undefined", "seen1"};
    player = Flash()->Player();
    EXPECT_TRUE(waitUntil([&] { return player->TraceLines() == again; })) << player->TraceLines().join('|').toStdString();

    form->SetLayoutState(true);
    form->FileNew();
    EXPECT_EQ(FlashSavedState().LineCount(), 0);
}

} // namespace
} // namespace zp::test
