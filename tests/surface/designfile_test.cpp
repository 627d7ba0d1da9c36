// Writing a whole design, the data it gets when opened, its picture, the
// image-size check and the elements' clipboard text.
#include "surfacetestutil.h"

#include "common/scripteduserinterface.h"
#include "platform/errors.h"
#include "storage/configstore.h"
#include "surface/designfile.h"
#include "surface/elementclipboard.h"
#include "surface/imagesizecheck.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zp::test {
namespace {

// The store built from the text is local and goes away on return, so a panel must have taken all
// it needs from it by the end of LoadConfigData.
std::unique_ptr<TMasterPanel> PanelFrom(const QString &text)
{
    auto panel = std::make_unique<TMasterPanel>();
    std::unique_ptr<TLargeIniFile> ini = storeFromText(text);
    panel->LoadConfigData(*ini);
    return panel;
}

// The first four numbers of Location are left, top, width and height. The two elements differ in
// class, place, size and name, so a mix-up of their order shows, and the design size of 320 x 200
// is what the picture test measures.
const QString kTwoElements = QStringLiteral(
    "[Master]\r\nDesignWidth=320\r\nDesignHeight=200\r\n\r\n"
    "[0]\r\ntype=TArrowDisplay\r\nLocation=20,30,100,90,0,V,U,Left arrow\r\nText0=\"Base\"\r\n\r\n"
    "[1]\r\ntype=TFloorDisplay\r\nLocation=150,40,120,60,0,V,U,Floor\r\nText0=\"Base\"\r\n");

TEST(DesignFile, SavingReportsCharactersOutsideTheCodePage)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QString name;
        bool lost;
    } cases[] = {
        {"plain", QStringLiteral("Lobby"), false},
        {"euro sign is in the code page", QStringLiteral("Lobby \u20AC"), false},
        {"omega is not", QStringLiteral("Lobby \u03A9"), true},
    };
    for (const Case &c : cases) {
        // Each case starts from a freshly loaded panel, so a name from the case before cannot
        // affect the flag.
        std::unique_ptr<TMasterPanel> panel = PanelFrom(kTwoElements);
        panel->Child(0)->SetElementName(c.name);
        const QString path = dir.filePath(QStringLiteral("saved.zyn"));
        EXPECT_EQ(SaveLayoutFile(*panel, path).lostCharacters, c.lost) << c.what;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file holds exactly what the in-memory text says it would.
        EXPECT_EQ(bytes, LayoutBytes(*panel)) << c.what;
        EXPECT_TRUE(bytes.startsWith("[Master]\r\n")) << c.what;
        // 0x1A is the substitute byte, so it must be in the file exactly when a loss is reported.
        // The euro sign has a code of its own in Windows-1252 (0x80) and leaves no 0x1A, while
        // omega has none and does.
        EXPECT_EQ(bytes.contains('\x1A'), c.lost) << c.what;
    }
    EXPECT_EQ(LostCharactersText(QStringLiteral("/d/a.zyn")),
              QStringLiteral("/d/a.zyn: some characters are not in the Windows-1252 code page and were written as 0x1A"));
}

TEST(DesignFile, PictureFilesHaveTheDesignsSizeInEachFormat)
{
    QTemporaryDir dir;
    std::unique_ptr<TMasterPanel> panel = PanelFrom(kTwoElements);
    struct Case {
        TImageFileFormat format;
        const char *name;
        // The format name Qt gives on reading, which is not the file suffix in every case: a.jpg
        // reads back as "jpeg".
        const char *readAs;
    } cases[] = {{TImageFileFormat::ifBmp, "a.bmp", "bmp"},
                 {TImageFileFormat::ifJpg, "a.jpg", "jpeg"},
                 {TImageFileFormat::ifPng, "a.png", "png"}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        WriteDesignImage(*panel, path, c.format);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.readAs)) << c.name;
        EXPECT_EQ(reader.size(), QSize(320, 200)) << c.name;
    }
    // A folder that cannot be written: the error names the file, nothing is left behind.
    const QString bad = dir.filePath(QStringLiteral("missing/a.png"));
    try {
        WriteDesignImage(*panel, bad, TImageFileFormat::ifPng);
        // Reached only when the write throws nothing. An exception of another type than EUserError
        // is not caught below and fails the test too.
        ADD_FAILURE() << "no error";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
    }
}

// Every pixel comes back as written, whatever the size and the content (the
// rows are stored as differences to their left neighbour).
TEST(DesignFile, PngFilesHoldTheExactPixels)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QImage image;
    };
    // A linear congruential generator with a fixed seed: the quint32 product wraps modulo 2^32, so
    // each run gives the same pixels and a failure can be repeated.
    auto noise = [](int w, int h, QImage::Format format) {
        QImage img(w, h, format);
        quint32 seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                // Format_RGB32 keeps 0xFF in the top byte, so the colour comes from the upper 24
                // bits of the seed and alpha is forced. For ARGB32 the whole seed is used, which
                // makes alpha vary from pixel to pixel.
                img.setPixel(x, y, format == QImage::Format_RGB32 ? (seed >> 8) | 0xFF000000u : seed);
            }
        return img;
    };
    // Red climbs by 1 and falls from 255 to 0 at x = 256 and 512, green does the reverse. In byte
    // arithmetic the step to the left neighbour is then 1 for red throughout (0 - 255 wraps to 1)
    // and 255 for green, so the differences only come out right if they wrap modulo 256.
    QImage gradient(640, 3, QImage::Format_RGB32);
    for (int x = 0; x < 640; ++x)
        for (int y = 0; y < 3; ++y)
            gradient.setPixel(x, y, qRgb(x % 256, 255 - x % 256, (x * y) % 256));
    const Case cases[] = {
        {"one pixel", noise(1, 1, QImage::Format_RGB32)},
        {"odd size noise", noise(257, 31, QImage::Format_RGB32)},
        {"wrapping differences", gradient},
        {"translucent (alpha kept)", noise(33, 17, QImage::Format_ARGB32)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so each write also has to replace the longer or shorter
        // file of the case before.
        const QString path = dir.filePath(QStringLiteral("p.png"));
        WriteImageFile(c.image, path, TImageFileFormat::ifPng);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        // The reader may choose another pixel format than the one written, and QImage comparison
        // treats images of different formats as unequal, so the result is converted first.
        EXPECT_EQ(back.convertToFormat(c.image.format()), c.image);
    }
}

TEST(DesignFile, OpeningPresetEndsAtTheLowestFloor)
{
    std::unique_ptr<TMasterPanel> panel = PanelFrom(kTwoElements);
    panel->SetMinScanSlot(3);
    // The panel owns the probe after AppendChild. The raw pointer is taken before the move and is
    // good for as long as the panel lives.
    auto probe = std::make_unique<TProbeDisplay>();
    TProbeDisplay *p = probe.get();
    panel->AppendChild(std::move(probe));
    SendOpeningPreset(*panel, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    const std::size_t pair = p->received.size();
    // Without this the final comparison would also hold for a preset that sends nothing, since 0 *
    // 2 equals 0.
    ASSERT_GT(pair, 0u);
    p->received.clear();
    // The same date and time as in the first call, and 3 is the panel's lowest scan slot set
    // above, so the number of presets is what differs between the two counts.
    SendOpeningPreset(*panel, QDateTime(QDate(2026, 1, 1), QTime(12, 0)), 3);
    // The pair sends the data of one preset twice over.
    EXPECT_EQ(p->received.size() * 2, pair);
}

TEST(DesignFile, RelativePicturesAreRebasedOntoTheNewFolder)
{
    // The leading "~" marks a picture. From /d/new/deeper two steps up lead to /d, so pics/a.bmp
    // under /d/old becomes ../../old/pics/a.bmp, and a value written with backslashes keeps them.
    // Absolute paths, drive paths, a bare "~" and text without the mark must stay as they are.
    struct Case {
        const char *what;
        QString value, expected;
    } cases[] = {
        {"relative", QStringLiteral("~pics/a.bmp"), QStringLiteral("~../../old/pics/a.bmp")},
        {"backslashes", QStringLiteral("~pics\\a.bmp"), QStringLiteral("~..\\..\\old\\pics\\a.bmp")},
        {"absolute", QStringLiteral("~/srv/pics/a.bmp"), QStringLiteral("~/srv/pics/a.bmp")},
        {"drive", QStringLiteral("~C:\\pics\\a.bmp"), QStringLiteral("~C:\\pics\\a.bmp")},
        {"no picture", QStringLiteral("~"), QStringLiteral("~")},
        {"plain text", QStringLiteral("pics/a.bmp"), QStringLiteral("pics/a.bmp")},
    };
    for (const Case &c : cases) {
        TLargeIniFile store{QString()};
        store.SetCurSubKey(QStringLiteral("0"));
        store.WriteString(QStringLiteral("Text0"), c.value);
        const bool changes = c.value != c.expected;
        // The return value counts the values rewritten: 1 when the case expects a change,
        // otherwise 0.
        EXPECT_EQ(RebaseRelativePictures(store, QStringLiteral("/d/old"), QStringLiteral("/d/new/deeper")), changes ? 1 : 0)
            << c.what;
        EXPECT_EQ(store.ReadString(QStringLiteral("Text0"), QString()), c.expected) << c.what;
        // Old and new folder are the same here apart from a trailing slash, which must not count
        // as a move.
        EXPECT_EQ(RebaseRelativePictures(store, QStringLiteral("/d/new/deeper"), QStringLiteral("/d/new/deeper/")), 0)
            << c.what;
    }
}

TEST(ElementClipboard, ElementsGoToTextAndComeBackOffset)
{
    std::unique_ptr<TMasterPanel> source = PanelFrom(kTwoElements);
    // The sections are numbered by place in the list passed in, not by child index: child 1, the
    // floor display, is listed first and becomes [0].
    const QString text = ElementsToClipboardText({source->Child(1), source->Child(0)});
    EXPECT_TRUE(text.startsWith(QStringLiteral("[0]\r\ntype=TFloorDisplay\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[1]\r\ntype=TArrowDisplay\r\n")));
    EXPECT_TRUE(ClipboardTextHoldsElements(text));
    EXPECT_FALSE(ClipboardTextHoldsElements(QStringLiteral("just some words")));

    TMasterPanel target;
    target.SetMagnifier(100);
    target.SetDisplayState(dsLayout);
    std::vector<TBaseDisplay *> placed;
    // Both rounds paste the same text, and both must land 10 right and 10 down from the source:
    // the offset does not grow with repeated pastes.
    for (int round = 0; round < 2; ++round)
        PasteClipboardElements(target, text, [&](TBaseDisplay *e) { placed.push_back(e); });
    ASSERT_EQ(placed.size(), 4u);
    ASSERT_EQ(target.ChildCount(), 4);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Placed elements follow the text, floor display then arrow, once per round. Even places
        // therefore match source child 1 and odd ones child 0.
        const TBaseDisplay *from = source->Child(i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(placed[i]->ClassName(), from->ClassName()) << i;
        EXPECT_EQ(placed[i]->BoundsRect(), from->BoundsRect().translated(10, 10)) << i;
        EXPECT_EQ(placed[i]->ElementName(), from->ElementName()) << i;
        EXPECT_TRUE(placed[i]->DisplayState() & dsLayout) << i;
    }
    EXPECT_NE(placed[0], placed[2]); // a second paste makes a new set

    // An unknown class stops the paste; what came before it stays.
    TMasterPanel other;
    // A good section, an unknown class, then another good one. A child count of 1 afterwards shows
    // both that the first was kept and that the third was not reached.
    const QString broken = QStringLiteral("[0]\r\ntype=TArrowDisplay\r\nLocation=1,2,30,40,0,V,U,A\r\n\r\n"
                                          "[1]\r\ntype=TNoSuchDisplay\r\n\r\n[2]\r\ntype=TFloorDisplay\r\n");
    EXPECT_ANY_THROW(PasteClipboardElements(other, broken, {}));
    ASSERT_EQ(other.ChildCount(), 1);
    // Location 1,2 moves by the paste offset of 10 to 11,12, and the size of 30 x 40 is kept.
    EXPECT_EQ(other.Child(0)->BoundsRect(), QRect(11, 12, 30, 40));
}

TEST(ImageSizeCheck, AQuarterLargerIsTheLimit)
{
    QTemporaryDir dir;
    // It is not passed to the checks, yet the messages they show are collected in its list, so it
    // has to exist before the first call.
    TScriptedUserInterface ui;
    // For a control of 100 x 80 the limits are 100 * 1.25 = 125 wide and 80 * 1.25 = 100 high,
    // both still accepted with a warning. One pixel more in either direction alone is refused. The
    // message kind of the fitting case is not looked at, as no message is shown for it.
    struct Case {
        QSize picture;
        TImageFit fit;
        bool accepted;
        TMsgKind kind;
    } cases[] = {
        {QSize(100, 80), TImageFit::ifFits, true, TMsgKind::mkInformation},
        {QSize(125, 80), TImageFit::ifOversize, true, TMsgKind::mkWarning},
        {QSize(100, 100), TImageFit::ifOversize, true, TMsgKind::mkWarning},
        {QSize(126, 80), TImageFit::ifTooLarge, false, TMsgKind::mkError},
        {QSize(100, 101), TImageFit::ifTooLarge, false, TMsgKind::mkError},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ImageFitFor(c.picture, 100, 80), c.fit) << c.picture.width() << "x" << c.picture.height();
        const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(c.picture.width()).arg(c.picture.height()));
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path));
        EXPECT_EQ(CheckedPictureSize(path), c.picture);
        // The list is shared by all cases, so it is emptied before counting the messages of this
        // one.
        ui.messages.clear();
        // The last argument decides only whether a message is shown: the verdict has to be the
        // same with false and with true.
        EXPECT_EQ(CheckImageSize(path, 100, 80, false), c.accepted);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(CheckImageSize(path, 100, 80, true), c.accepted);
        if (c.fit == TImageFit::ifFits) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].kind, c.kind);
        // The arg calls bind to the last literal only, so a percent sign in the temporary path is
        // not taken for a placeholder.
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("\r") + path + QStringLiteral("\rImage Size: W= %1 H= %2\rControl Size: W= 100 H= 80\r")
                                                                                .arg(c.picture.width())
                                                                                .arg(c.picture.height())))
            << ui.messages[0].text.toStdString();
    }
    // Files the check does not apply to pass.
    const QString vector = dir.filePath(QStringLiteral("big.WMF"));
    // The format is named because the suffix does not say PNG. At 400 x 400 the picture is far
    // past the limit for 100 x 80, so a pass means its size was not held against it.
    QImage(400, 400, QImage::Format_RGB32).save(vector, "png");
    EXPECT_TRUE(CheckImageSize(vector, 100, 80, true));
    EXPECT_TRUE(CheckImageSize(dir.filePath(QStringLiteral("missing.png")), 100, 80, true));
}

} // namespace
} // namespace zp::test
