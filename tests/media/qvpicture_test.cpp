/*
 * Drives the picture container end to end: a temporary file is written, a reference to it goes
 * through LoadText, and the returned text, the object and the painted pixels are checked. The
 * returned text tells three outcomes apart. A picture that shows gives back what its class makes
 * of the lines below the path, an undecodable one gives its file name and keeps its object, and a
 * text that leads to no picture comes back whole with no object left.
 */
#include "common/scripteduserinterface.h"
#include "media/flashpictobj.h"
#include "media/moviepictobj.h"
#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "media/streampictobj.h"
#include "media/tgaimage.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;

namespace {

// Minimal owner with a 200 x 100 area, the size paint() uses by default. It counts repaint
// requests instead of acting on them, and its folder starts empty, so relative names resolve to
// nothing until a test sets it.
class TOwner : public IQVPictureOwner {
public:
    QRect PictureOwnerBounds() const override { return QRect(0, 0, 200, 100); }
    void PictureOwnerRepaint() override { ++repaints; }
    QString PictureOwnerFolder() const override { return folder; }
    int repaints = 0;
    QString folder;
};

// Built anew for each test, so files and the repaint count do not carry over. The owner is a
// member and thus outlives the pictures that a test body creates with a pointer to it.
class QVPictureTest : public ::testing::Test {
protected:
    // Writes a single-colour image and returns its full path. Without a format QImageWriter goes
    // by the file suffix. The check is an EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    QString picture(const QString &name, QSize size = QSize(50, 20), QColor colour = Qt::red,
                    const char *format = nullptr)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        QImageWriter writer(path, format ? QByteArray(format) : QByteArray());
        EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
        return path;
    }
    QString bytesFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Paints onto a plain canvas, so a pixel that keeps the under colour lies outside the picture,
    // provided the picture has another colour. The painter is ended before the canvas is returned,
    // which finishes the drawing.
    QImage paint(TQVPicture &pict, QSize client = QSize(200, 100), QColor under = Qt::black)
    {
        QImage canvas(client, QImage::Format_RGB32);
        canvas.fill(under);
        QPainter p(&canvas);
        pict.PaintPict(p, pict.DisplayState(), QRect(QPoint(0, 0), client));
        p.end();
        return canvas;
    }
    static QString className(const TQVPicture &pict)
    {
        return pict.QVPictObj() ? pict.QVPictObj()->ClassName() : QStringLiteral("(none)");
    }

    QTemporaryDir dir;
    TOwner owner;
    test::TScriptedUserInterface ui;
};

} // namespace

TEST_F(QVPictureTest, StillPictureReturnsItsCaptionLines)
{
    const QString png = picture("logo.png");
    TQVPicture pict(&owner);
    EXPECT_EQ(pict.LoadText("~" + png + "\r\nGround floor"), "Ground floor");
    EXPECT_EQ(className(pict), "TPictureQVPictObj");
    auto *still = static_cast<TPictureQVPictObj *>(pict.QVPictObj());
    EXPECT_TRUE(still->PictureLoaded());
    EXPECT_EQ(pict.LoadText("~" + png), "");
    // Blanks around the path are dropped, while the CR LF inside the caption is returned as it
    // stands.
    EXPECT_EQ(pict.LoadText("~  " + png + " \r\nTwo\r\nLines"), "Two\r\nLines");
    EXPECT_EQ(pict.GetDoneStatus(), DSUseTime);
}

TEST_F(QVPictureTest, TextsThatShowNoPictureComeBackUnchanged)
{
    const QString unknown = bytesFile("notes.xyz", "plain bytes");
    const QString noExtension = bytesFile("README", "plain bytes");
    const QString cases[] = {
        "Plain floor text",
        "",
        "~" + dir.filePath("missing.png") + "\r\ncaption",
        "~" + unknown + "\r\ncaption",
        "~" + noExtension,
        "~" + dir.path(), // a folder, not a file
        "~",
    };
    // Each round first loads a real picture, so the null check afterwards shows that LoadText
    // dropped an object and not merely that none was made.
    for (const QString &text : cases) {
        TQVPicture pict(&owner);
        pict.LoadText("~" + picture("first.png"));
        ASSERT_NE(pict.QVPictObj(), nullptr);
        EXPECT_EQ(pict.LoadText(text), text);
        EXPECT_EQ(pict.QVPictObj(), nullptr) << text.toStdString();
        EXPECT_EQ(pict.GetDoneStatus(), DSUseTime);
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(QVPictureTest, CapitalExtensionsFindTheSameClass)
{
    TQVPicture pict(&owner);
    EXPECT_EQ(pict.LoadText("~" + picture("SHOUT.PNG", QSize(50, 20), Qt::red, "png") + "\r\nx"), "x");
    EXPECT_EQ(className(pict), "TPictureQVPictObj");
    EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(255, 0, 0));
}

TEST_F(QVPictureTest, SameClassKeepsTheObjectAnotherClassReplacesIt)
{
    TQVPicture pict(&owner);
    pict.LoadText("~" + picture("a.png"));
    TQVPictObj *first = pict.QVPictObj();
    pict.LoadText("~" + picture("b.png", QSize(10, 10), Qt::blue));
    EXPECT_EQ(pict.QVPictObj(), first);
    EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(0, 0, 255));

    pict.LoadText("~" + bytesFile("clip.avi", "RIFF....AVI ") + "\r\n2");
    EXPECT_EQ(className(pict), "TDSQVPictObj");
    pict.LoadText("plain");
    EXPECT_EQ(pict.QVPictObj(), nullptr);
}

// Both extensions are registered twice, and the later video and stream classes win. Without
// LiveVideo or StreamingVideo in the file name, as the next tests have it, these classes act like
// a still picture and return the caption.
TEST_F(QVPictureTest, BmpAndJpegWithoutMarkerWordsAreStillPictures)
{
    struct Case {
        QString file;
        const char *expectedClass;
    };
    const Case cases[] = {
        {picture("lobby.bmp", QSize(50, 20), Qt::green), "TVideoQVPictObj"},
        {picture("hall.jpeg", QSize(50, 20), Qt::green), "TStrmQVPictObj"},
    };
    for (const Case &c : cases) {
        TQVPicture pict(&owner);
        SCOPED_TRACE(c.expectedClass);
        EXPECT_EQ(pict.LoadText("~" + c.file + "\r\nWelcome"), "Welcome");
        EXPECT_EQ(className(pict), c.expectedClass);
        const QImage shown = paint(pict);
        EXPECT_LT(qAbs(qGreen(shown.pixel(100, 50)) - 255), 8);
        EXPECT_EQ(shown.pixel(10, 50), qRgb(0, 0, 0)); // outside the centred 50 x 20
    }
}

TEST_F(QVPictureTest, LiveVideoPlaceholderShowsThePictureWithoutCaption)
{
    const QString bmp = picture("Lobby-LiveVideo.bmp");
    TQVPicture pict(&owner);
    // Blanks around the equals sign and the commas do no harm, and the last line gives no text.
    // vclip holds two corners: 1, 2 is the top left and 3, 4 the bottom right.
    EXPECT_EQ(pict.LoadText("~" + bmp + "\r\nradjust=0\r\nvclip = 1, 2, 3, 4\r\nignored caption"), "");
    auto *video = dynamic_cast<TVideoQVPictObj *>(pict.QVPictObj());
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->VideoStarted());
    EXPECT_FALSE(video->AspectAdjust());
    EXPECT_EQ(video->Clip(), QRect(QPoint(1, 2), QPoint(3, 4)));
    EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(255, 0, 0));

    // The same class keeps its object, so video is still valid after this second load. The equal
    // corners expected below make a QRect of 1 x 1, not a null one.
    pict.LoadText("~" + bmp + "\r\nvclip=1,2,3");
    EXPECT_EQ(video->Clip(), QRect(QPoint(0, 0), QPoint(0, 0))); // three parts: ignored, reset
}

TEST_F(QVPictureTest, StreamPlaceholderReadsItsSettingsInViewMode)
{
    const QString jpeg = picture("StreamingVideo-cam.jpeg");
    TQVPicture pict(&owner);
    const QString text = "~" + jpeg + "\r\nrtsp://camera/1\r\nrotate=90\r\nvclip=10,0,10,0";
    // Unlike live video, the stream class hands back all lines below the path, settings included.
    EXPECT_EQ(pict.LoadText(text), "rtsp://camera/1\r\nrotate=90\r\nvclip=10,0,10,0");
    auto *stream = dynamic_cast<TStrmQVPictObj *>(pict.QVPictObj());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->URL(), "rtsp://camera/1");
    EXPECT_EQ(stream->Rotation(), 90);
    EXPECT_EQ(stream->Crop(), QRect(QPoint(10, 0), QPoint(10, 0)));

    // A changed state reaches the object once, and it asks for a repaint.
    pict.SetDisplayState(dsLayout | dsNoPlayAVI);
    pict.SetDisplayState(dsLayout | dsNoPlayAVI);
    // The count starts at zero with the fixture, so loading asked for no repaint and the second,
    // equal state was ignored.
    EXPECT_EQ(owner.repaints, 1);
    EXPECT_LT(qAbs(qRed(paint(pict).pixel(100, 50)) - 255), 8);
}

TEST_F(QVPictureTest, FlashPlaceholderShowsTheFileName)
{
    const QString swf = bytesFile("anim.swf", QByteArray("FWS\x06", 4) + QByteArray(30, '\0'));
    TQVPicture pict(&owner);
    EXPECT_EQ(pict.LoadText("~" + swf + "\r\n^name^value"), "anim.swf");
    EXPECT_EQ(className(pict), "TSWFQVPictObj");
    EXPECT_EQ(pict.GetDoneStatus(), DSUseTime);
}

TEST_F(QVPictureTest, UndecodablePictureShowsItsFileNameAndDrawsNothing)
{
    const QString broken = bytesFile("broken.png", "this is not a PNG");
    const QString rle = bytesFile("packed.tga", QByteArray::fromHex("00000a000000000000000000010001002008") + QByteArray(8, '\0'));
    const QString metafile = bytesFile("drawing.wmf", QByteArray(40, '\x01'));
    // All three extensions belong to the plain picture class, which the static_cast below relies
    // on. The object survives the failed decoding, which sets these files apart from the truncated
    // TGA in the next test.
    for (const QString &path : {broken, rle, metafile}) {
        TQVPicture pict(&owner);
        const QString name = path.mid(path.lastIndexOf('/') + 1);
        EXPECT_EQ(pict.LoadText("~" + path + "\r\nCaption"), name);
        ASSERT_NE(pict.QVPictObj(), nullptr);
        EXPECT_FALSE(static_cast<TPictureQVPictObj *>(pict.QVPictObj())->PictureLoaded());
        EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(0, 0, 0));
    }
}

TEST_F(QVPictureTest, TruncatedTgaDropsTheObjectAndShowsTheReference)
{
    // A read error is not an invalid-picture error: the container absorbs it.
    const QString cut = bytesFile("cut.tga", QByteArray::fromHex("000002000000000000000000040004002008") + QByteArray(10, '\0'));
    TQVPicture pict(&owner);
    const QString text = "~" + cut + "\r\nCaption";
    EXPECT_EQ(pict.LoadText(text), text);
    EXPECT_EQ(pict.QVPictObj(), nullptr);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(QVPictureTest, EveryStillFormatLoadsAndPaintsCentred)
{
    struct Case {
        const char *name;
        const char *format;
        int tolerance; // JPEG is lossy
    };
    const Case cases[] = {
        {"p.png", "png", 0}, {"p.bmp", "bmp", 0},   {"p.jpg", "jpeg", 12}, {"p.jpeg", "jpeg", 12},
        {"p.tif", "tiff", 0}, {"p.tiff", "tiff", 0}, {"p.ico", "ico", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The three channels differ, so swapped red and blue would show up.
        const QString path = picture(c.name, QSize(50, 20), QColor(200, 40, 90), c.format);
        TQVPicture pict(&owner);
        EXPECT_EQ(pict.LoadText("~" + path + "\r\ncap"), "cap");
        const QImage shown = paint(pict);
        const QRgb inside = shown.pixel(100, 50);
        EXPECT_LE(qAbs(qRed(inside) - 200), c.tolerance);
        EXPECT_LE(qAbs(qGreen(inside) - 40), c.tolerance);
        EXPECT_LE(qAbs(qBlue(inside) - 90), c.tolerance);
        // 50 x 20 in a 200 x 100 client: (75, 40) to (124, 59).
        EXPECT_NE(shown.pixel(75, 40), qRgb(0, 0, 0));
        // The corners follow from (200 - 50) / 2 = 75 and (100 - 20) / 2 = 40. The checks for
        // black sit one pixel outside the picture.
        EXPECT_NE(shown.pixel(124, 59), qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel(74, 40), qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel(125, 59), qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel(75, 60), qRgb(0, 0, 0));
    }
}

TEST_F(QVPictureTest, LargePictureIsShrunkWithItsAspectKept)
{
    TQVPicture pict(&owner);
    pict.LoadText("~" + picture("wide.png", QSize(400, 100), Qt::yellow));
    const QImage shown = paint(pict);
    // Halving 400 x 100 gives 200 x 50. The 50 spare rows are split evenly, so the picture covers
    // rows 25 to 74, and rows 24 and 75 stay black.
    EXPECT_EQ(shown.pixel(0, 25), qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(199, 74), qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(0, 24), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(100, 75), qRgb(0, 0, 0));
}

TEST_F(QVPictureTest, TgaWithAlphaBlendsOverTheElementBackground)
{
    QImage half(2, 2, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 0, 128));
    const QString path = dir.filePath("shade.tga");
    SaveImageAsTga(half, path);
    TQVPicture pict(&owner);
    EXPECT_EQ(pict.LoadText("~" + path), "");
    const QImage shown = paint(pict, QSize(200, 100), Qt::white);
    // Black at alpha 128 over white leaves 255 - 128 = 127. The 2 x 2 picture is not enlarged and
    // covers columns 99 and 100 and rows 49 and 50, so this reads its last pixel.
    EXPECT_EQ(shown.pixel(100, 50), qRgb(127, 127, 127));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(QVPictureTest, BareFileNamesResolveAgainstTheOwnersFolder)
{
    picture("bg.png");
    TQVPicture pict(&owner);
    // The folder is set after the container was built, so it has to be asked for at load time.
    owner.folder = dir.path();
    EXPECT_EQ(pict.LoadText("~bg.png\r\nhere"), "here");
    EXPECT_NE(pict.QVPictObj(), nullptr);
    owner.folder = dir.filePath("elsewhere");
    EXPECT_EQ(pict.LoadText("~bg.png\r\nhere"), "~bg.png\r\nhere");
    EXPECT_EQ(pict.QVPictObj(), nullptr);

    // Two owners, two folders, at the same time.
    TOwner other;
    other.folder = dir.path();
    TQVPicture otherPict(&other);
    EXPECT_EQ(otherPict.LoadText("~bg.png\r\nthere"), "there");
    EXPECT_EQ(pict.LoadText("~bg.png\r\nhere"), "~bg.png\r\nhere");

    // Without a folder the process's current folder is not asked.
    const QString cwd = QDir::currentPath();
    // bg.png does lie in this folder, so a fallback to the current folder would find it. The
    // setting is process-wide and is put back before the checks, whatever they find.
    QDir::setCurrent(dir.path());
    owner.folder.clear();
    const QString text = pict.LoadText("~bg.png\r\nhere");
    QDir::setCurrent(cwd);
    EXPECT_EQ(text, "~bg.png\r\nhere");
    EXPECT_EQ(pict.QVPictObj(), nullptr);
}

TEST_F(QVPictureTest, ChangedFileIsDecodedAgain)
{
    const QString path = picture("swap.png", QSize(10, 10), Qt::red);
    TQVPicture pict(&owner);
    pict.LoadText("~" + path);
    EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(255, 0, 0));
    // Same path, new content: a picture cached by path alone would still paint red below.
    picture("swap.png", QSize(12, 12), Qt::blue);
    pict.LoadText("~" + path);
    EXPECT_EQ(paint(pict).pixel(100, 50), qRgb(0, 0, 255));
}
