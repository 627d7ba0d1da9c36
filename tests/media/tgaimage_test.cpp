/*
 * Builds TGA files byte by byte and checks how they load, draw and save. makeTga joins a header,
 * optional fields and pixel bytes; the result goes straight into LoadFromData, or through
 * writeFile into a temporary folder where errors that name a file can be checked. Drawing is
 * checked by painting over a canvas of known colour and reading pixels back. The later tests cover
 * saving, with a round trip and a second decoder, and TTgaGraphic, whose Image can be shared
 * between graphics.
 */
#include "media/tgaimage.h"

#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace zp;

namespace {

// A TGA file: header fields given, then the optional ID field and colour map
// bytes, then the stored pixel rows as given (bottom row first).
QByteArray makeTga(int type, int depth, int width, int height, const QByteArray &pixels,
                   int descriptor = 0, const QByteArray &id = {}, int mapLength = 0, int mapEntryBits = 0)
{
    TTGAHeader h;
    h.tgIDLength = static_cast<std::uint8_t>(id.size());
    h.tgImageType = static_cast<std::uint8_t>(type);
    h.tgColorMapLength = static_cast<std::uint16_t>(mapLength);
    h.tgColorMapEntrySize = static_cast<std::uint8_t>(mapEntryBits);
    h.tgWidth = static_cast<std::uint16_t>(width);
    h.tgHeight = static_cast<std::uint16_t>(height);
    h.tgPixelDepth = static_cast<std::uint8_t>(depth);
    h.tgImageDescriptor = static_cast<std::uint8_t>(descriptor);
    // Map entries take whole bytes: 15 bits give (15 + 7) / 8 = 2, so 3 entries fill 6 bytes.
    // Without a map the product is 0 and nothing is inserted.
    return h.ToBytes() + id + QByteArray(mapLength * ((mapEntryBits + 7) / 8), '\x55') + pixels;
}

QByteArray bgra(int r, int g, int b, int a)
{
    const char px[4] = {char(b), char(g), char(r), char(a)};
    return QByteArray(px, 4);
}

// The local QFile closes on return, which flushes the bytes before the caller opens the file
// again.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Draws a 32-bit picture over a canvas filled with `under`, into rect.
QImage drawOver(const TTgaImage &img, QColor under, QSize canvasSize, QRect rect)
{
    QImage canvas(canvasSize, QImage::Format_RGB32);
    canvas.fill(under);
    QPainter p(&canvas);
    img.Draw(p, rect);
    p.end();
    return canvas;
}

} // namespace

TEST(TgaImage, HeaderIsEighteenLittleEndianBytes)
{
    TTGAHeader h;
    h.tgIDLength = 1;
    h.tgImageType = 2;
    h.tgColorMapFirstEntryIndex = 0x0302;
    h.tgWidth = 0x1234;
    h.tgHeight = 0x0102;
    h.tgPixelDepth = 32;
    h.tgImageDescriptor = 8;
    const QByteArray b = h.ToBytes();
    ASSERT_EQ(b.size(), 18);
    // Multi-byte fields are stored low byte first: width 0x1234 appears as 34 12 at offset 12, and
    // the first map index 0x0302 as 02 03 at offset 3.
    EXPECT_EQ(b, QByteArray::fromHex("010002020300000000000000341202012008"));
    EXPECT_EQ(TTGAHeader::FromBytes(b.constData()), h);
}

struct BlendCase {
    QRgb source;
    int alpha;
    QRgb under;
    QRgb expected;
};

TEST(TgaImage, ThirtyTwoBitPixelsBlendChannelByChannel)
{
    // The expected channels are source * alpha + under * (255 - alpha), divided by 255 and rounded
    // down. In the second case red is (200 * 64 + 10 * 191) / 255 = 57.7, so 57 and not 58. Alpha
    // 1 must give 1, where dividing by 256 would give 0.
    const BlendCase cases[] = {
        {qRgb(0, 0, 0), 128, qRgb(255, 255, 255), qRgb(127, 127, 127)},
        {qRgb(200, 100, 50), 64, qRgb(10, 20, 30), qRgb(57, 40, 35)},
        {qRgb(1, 2, 3), 255, qRgb(200, 200, 200), qRgb(1, 2, 3)},
        {qRgb(1, 2, 3), 0, qRgb(200, 150, 100), qRgb(200, 150, 100)},
        {qRgb(255, 255, 255), 1, qRgb(0, 0, 0), qRgb(1, 1, 1)},
        {qRgb(255, 255, 255), 254, qRgb(0, 0, 0), qRgb(254, 254, 254)},
    };
    for (const BlendCase &c : cases) {
        TTgaImage img;
        img.LoadFromData(makeTga(2, 32, 1, 1, bgra(qRed(c.source), qGreen(c.source), qBlue(c.source), c.alpha), 8));
        const QImage out = drawOver(img, QColor(c.under), QSize(3, 3), QRect(1, 1, 1, 1));
        EXPECT_EQ(out.pixel(1, 1), c.expected | 0xFF000000u) << "alpha " << c.alpha;
        EXPECT_EQ(out.pixel(0, 0), c.under | 0xFF000000u) << "outside the rectangle";
    }
}

struct SamplingCase {
    int sourceWidth;
    int workWidth;
    std::vector<int> columns; // source column sampled by each work column
};

TEST(TgaImage, StretchSamplesTheNearestPixelInFixedPoint)
{
    // The step is (sourceWidth - 1) * 65536 div (workWidth - 1), and work column x samples x *
    // step shifted right by 16. For 3 into 5 the positions are 0, 0.5, 1, 1.5 and 2, hence 0, 0,
    // 1, 1, 2. A work width of 1 would divide by zero, so its step is 0.
    const SamplingCase cases[] = {
        {2, 4, {0, 0, 0, 0}},       // step 65536 div 3: 0, 21845, 43690, 65535 all shift to 0
        {3, 5, {0, 0, 1, 1, 2}},    // step 32768
        {4, 2, {0, 3}},             // step 3 * 65536
        {5, 1, {0}},                // a one-pixel work area has step 0
        {1, 3, {0, 0, 0}},
        {3, 3, {0, 1, 2}},
    };
    for (const SamplingCase &c : cases) {
        // One row of opaque pixels whose red channel is the column number.
        QByteArray row;
        // Full alpha makes the blend return the source unchanged, so the red value read back gives
        // the sampled column directly.
        for (int x = 0; x < c.sourceWidth; ++x)
            row += bgra(x * 10, 7, 9, 255);
        TTgaImage img;
        img.LoadFromData(makeTga(2, 32, c.sourceWidth, 1, row, 8));
        const QImage out = drawOver(img, Qt::white, QSize(c.workWidth, 1), QRect(0, 0, c.workWidth, 1));
        for (int x = 0; x < c.workWidth; ++x)
            EXPECT_EQ(qRed(out.pixel(x, 0)), c.columns[x] * 10)
                << c.sourceWidth << " into " << c.workWidth << ", work column " << x;
    }
}

TEST(TgaImage, TwoByTwoIntoFourByFourShowsOnlyTheFirstSourcePixel)
{
    // Rows are stored bottom first: the top-left pixel is the third stored pixel.
    const QByteArray pixels = bgra(10, 0, 0, 255) + bgra(20, 0, 0, 255) + bgra(30, 0, 0, 255) + bgra(40, 0, 0, 255);
    TTgaImage img;
    img.LoadFromData(makeTga(2, 32, 2, 2, pixels, 8));
    // Both axes use the step 65536 div 3 = 21845, whose largest multiple, 65535, still shifts to
    // 0. The values 10, 20 and 40 must therefore not show.
    const QImage out = drawOver(img, Qt::white, QSize(4, 4), QRect(0, 0, 4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.pixel(x, y), qRgb(30, 0, 0)) << x << "," << y;
}

TEST(TgaImage, BlendFollowsThePainterTranslationAndClipsAtTheCanvasEdge)
{
    TTgaImage img;
    img.LoadFromData(makeTga(2, 32, 2, 1, bgra(0, 0, 0, 128) + bgra(0, 0, 0, 255), 8));
    QImage canvas(6, 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    // The rectangle now covers columns 4 to 7 of row 1, while the canvas ends at column 5. Pixels
    // (3, 1) and (4, 0) border it and must stay white.
    p.translate(4, 1);
    img.Draw(p, QRect(0, 0, 4, 1)); // half of it lies beyond the right edge
    p.end();
    EXPECT_EQ(canvas.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(4, 1), qRgb(127, 127, 127));
    EXPECT_EQ(canvas.pixel(5, 1), qRgb(127, 127, 127)); // step 65536 div 3: still column 0
    EXPECT_EQ(canvas.pixel(4, 0), qRgb(255, 255, 255));
}

TEST(TgaImage, DevicesThatCannotBeReadBackGetThePaintersBlendOfTheSameSamples)
{
    TTgaImage img;
    // The second source pixel is opaque red, so sampling it would give red 255 and blue 0 instead
    // of 127 in both channels.
    img.LoadFromData(makeTga(2, 32, 2, 1, bgra(0, 0, 0, 128) + bgra(255, 0, 0, 255), 8));
    QPixmap pixmap(4, 1);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    img.Draw(p, QRect(0, 0, 4, 1)); // step 65536 div 3: every pixel samples column 0
    p.end();
    const QImage out = pixmap.toImage();
    for (int x = 0; x < 4; ++x) {
        // The painter does this blend, and its rounding may differ by one from the direct blend's
        // 127.
        EXPECT_NEAR(qRed(out.pixel(x, 0)), 127, 1) << x;
        EXPECT_NEAR(qBlue(out.pixel(x, 0)), 127, 1) << x;
    }
}

TEST(TgaImage, TwentyFourBitPictureDrawsAsAPlainStretchIgnoringAlphaBits)
{
    QTemporaryDir dir;
    const QByteArray pixels = QByteArray::fromHex("0000ff" "00ff00"); // red, green (stored B, G, R)
    const QString path = writeFile(dir, "plain.tga", makeTga(2, 24, 2, 1, pixels, /*descriptor*/ 8));
    TTgaImage img;
    img.LoadFromFile(path);
    EXPECT_EQ(img.FBitDepth, 24);
    EXPECT_EQ(img.FBytesPerPixel, 3);
    EXPECT_EQ(img.FBm.format(), QImage::Format_BGR888);
    QImage canvas(4, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    img.Draw(p, QRect(0, 0, 4, 2));
    p.end();
    // A plain stretch gives two canvas columns to each source column. The fixed-point sampling of
    // 32-bit pictures would show column 0 in all four, so green at columns 2 and 3 tells the two
    // paths apart.
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 0), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(3, 1), qRgb(0, 255, 0));
}

TEST(TgaImage, FirstStoredRowIsTheBottomRowWhateverTheDescriptorSays)
{
    const QByteArray rows = QByteArray::fromHex("0000ff" "ff0000"); // stored: red row, then blue row
    // Bit 0x20 declares a top-left origin in the TGA format. Set or clear, the first stored row
    // must land at the bottom, which is y = 1 in this two-row image.
    for (int descriptor : {0x00, 0x20}) {
        TTgaImage img;
        img.LoadFromData(makeTga(2, 24, 1, 2, rows, descriptor));
        EXPECT_EQ(img.FBm.pixel(0, 1), qRgb(255, 0, 0)) << "descriptor " << descriptor;
        EXPECT_EQ(img.FBm.pixel(0, 0), qRgb(0, 0, 255)) << "descriptor " << descriptor;
    }
}

TEST(TgaImage, SkipsTheImageIdAndTheColourMap)
{
    TTgaImage img;
    // Between header and pixel lie 5 ID bytes and 6 map bytes, so a wrong skip would read some of
    // those as the pixel. The colours 9, 8 and 7 exceed the alpha of 6, which premultiplied
    // storage could not keep.
    img.LoadFromData(makeTga(2, 32, 1, 1, bgra(9, 8, 7, 6), 8, "hello", /*map entries*/ 3, /*bits*/ 15));
    EXPECT_EQ(img.FBm.pixel(0, 0), qRgba(9, 8, 7, 6));
    EXPECT_EQ(img.FTGAHeader.tgIDLength, 5);
    EXPECT_EQ(img.FTGAHeader.tgColorMapLength, 3);
}

TEST(TgaImage, RefusesWhatItCannotDecodeWithTheExactText)
{
    struct Case {
        const char *what;
        int type, depth;
    };
    // Type 10 comes with a supported depth and depth 16 with a supported type, so both fields must
    // be checked. Four bytes are enough for one pixel at these depths, so missing data cannot
    // cause the refusal.
    const Case cases[] = {
        {"run-length coded", 10, 32}, {"colour-mapped", 1, 8},  {"grey", 3, 8},
        {"no image", 0, 24},          {"16 bits", 2, 16},       {"8 bits", 2, 8},
        {"zero depth", 2, 0},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = writeFile(dir, "bad.tga", makeTga(c.type, c.depth, 1, 1, QByteArray(4, '\0')));
        TTgaImage img;
        try {
            img.LoadFromFile(path);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const EInvalidGraphic &e) {
            EXPECT_EQ(e.message(), "Sorry only uncompressed 24 and 32 bit TGA files are supported.") << c.what;
        }
    }
}

TEST(TgaImage, ShortOrEmptyFilesFailWithAReadErrorNamingTheFile)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Type and depth are supported wherever the header is complete, so the failure must be a read
    // error. The huge header promises 65535 * 65535 * 4 bytes, about 17 GB, and must end in that
    // same error, not in a failed allocation. Zero width or height counts as one too.
    const Case cases[] = {
        {"header cut short", makeTga(2, 24, 1, 1, "").left(10)},
        {"last row missing", makeTga(2, 24, 2, 2, QByteArray(6, '\0'))},
        {"one byte short", makeTga(2, 32, 2, 1, QByteArray(7, '\0'))},
        {"huge header, tiny file", makeTga(2, 32, 65535, 65535, QByteArray(16, '\0'))},
        {"colour map beyond the end", makeTga(2, 24, 1, 1, "", 0, {}, 60000, 32)},
        {"zero height", makeTga(2, 24, 4, 0, QByteArray(12, '\0'))},
        {"zero width", makeTga(2, 24, 0, 4, QByteArray(12, '\0'))},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const QString path = writeFile(dir, "short.tga", c.bytes);
        TTgaImage img;
        try {
            img.LoadFromFile(path);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const EInvalidGraphic &e) {
            ADD_FAILURE() << c.what << " gave the invalid-picture error " << e.what();
        } catch (const EReadError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
        }
    }
}

TEST(TgaImage, SaveThenLoadGivesTheSamePixelsAndHeader)
{
    QTemporaryDir dir;
    for (int depth : {32, 24}) {
        QImage src(3, 2, depth == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        // At 32 bits alpha runs from 5 to 40 * 5 + 5 = 205 and differs for each pixel, so swapped
        // rows or columns show up. Red 80 with alpha 45 at (1, 0) would be damaged by
        // premultiplied storage.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                src.setPixel(x, y, qRgba(x * 80, y * 100, 7 + x + y, depth == 32 ? 40 * (x + 3 * y) + 5 : 255));
        TTgaGraphic graphic;
        graphic.AssignImage(src);
        const QString path = dir.filePath(QStringLiteral("round%1.tga").arg(depth));
        graphic.SaveToFile(path);

        TTgaGraphic back;
        back.LoadFromFile(path);
        ASSERT_FALSE(back.Empty());
        EXPECT_EQ(back.Image->FTGAHeader, graphic.Image->FTGAHeader);
        EXPECT_EQ(back.Image->FTGAHeader.tgImageDescriptor, depth == 32 ? 8 : 0);
        EXPECT_EQ(back.Image->FBitDepth, depth);
        EXPECT_EQ(back.Width(), 3);
        EXPECT_EQ(back.Height(), 2);
        // QImage counts images of different formats as unequal, and the 24-bit picture is made as
        // RGB888 but loaded as BGR888, so both sides are converted first.
        EXPECT_EQ(back.Image->FBm.convertToFormat(QImage::Format_ARGB32),
                  src.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(TgaImage, SaveWritesNoIdFieldAndNoColourMap)
{
    TTgaImage img;
    img.LoadFromData(makeTga(2, 24, 1, 1, "\x01\x02\x03", 0, "an id", 2, 24));
    const QByteArray saved = img.SaveToData();
    // The ID length, map length and entry size must go back to 0 along with the data they
    // describe. The 3-byte row must also be written without padding, although QImage aligns its
    // rows to 4 bytes.
    EXPECT_EQ(saved, makeTga(2, 24, 1, 1, "\x01\x02\x03"));
}

TEST(TgaImage, ARefusedSaveLeavesTheOldFileAlone)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "keep.tga", "old contents");
    TTgaImage img;
    // Type 10 and then, with the type put right, depth 16 try the two checks one at a time. Both
    // must refuse before the target is opened for writing, which could empty it.
    img.FTGAHeader.tgImageType = 10;
    EXPECT_THROW(img.SaveToFile(path), EInvalidGraphic);
    img.FTGAHeader.tgImageType = 2;
    img.FTGAHeader.tgPixelDepth = 16;
    EXPECT_THROW(img.SaveToFile(path), EInvalidGraphic);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old contents");
}

TEST(TgaImage, SavedFileReadsTheSameInFfmpeg)
{
    QTemporaryDir dir;
    QImage src(5, 4, QImage::Format_ARGB32);
    // Column 0 is fully transparent but keeps its colours, which our own round trip must preserve.
    // The other columns have alpha 10, 70, 130 and 190 from top to bottom.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgba(50 * x, 60 * y, 200, x == 0 ? 0 : 60 * y + 10));
    const QString path = dir.filePath("fromPng.tga");
    SaveImageAsTga(src, path);
    EXPECT_EQ(LoadTgaAsImage(path), src);

    // A second, independent decoder must read the same picture.
    const QString png = dir.filePath("check.png");
    ZP_REQUIRE_TOOL("ffmpeg");
    QProcess convert;
    convert.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", path, "-pix_fmt", "rgba", png});
    ASSERT_TRUE(convert.waitForStarted()) << "ffmpeg did not start";
    ASSERT_TRUE(convert.waitForFinished());
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QImage other(png);
    ASSERT_FALSE(other.isNull());
    const QImage got = other.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(qAlpha(got.pixel(x, y)), qAlpha(src.pixel(x, y))) << x << "," << y;
            // Another decoder need not keep the colour of a fully transparent pixel, so colour is
            // compared just where it is visible.
            if (qAlpha(src.pixel(x, y)) != 0) {
                EXPECT_EQ(got.pixel(x, y) & 0xFFFFFF, src.pixel(x, y) & 0xFFFFFF) << x << "," << y;
            }
        }
}

TEST(TgaImage, ImageWithoutAlphaIsSavedAsTwentyFourBits)
{
    QTemporaryDir dir;
    // RGB32 takes 32 bits per pixel in memory but has no alpha channel, so the saved depth must
    // follow the alpha channel and not the memory layout.
    QImage src(2, 2, QImage::Format_RGB32);
    src.fill(qRgb(1, 2, 3));
    const QString path = dir.filePath("opaque.tga");
    SaveImageAsTga(src, path);
    TTgaImage img;
    img.LoadFromFile(path);
    EXPECT_EQ(img.FBitDepth, 24);
    EXPECT_EQ(img.FBm.pixel(1, 1), qRgb(1, 2, 3));
    EXPECT_THROW(SaveImageAsTga(QImage(), dir.filePath("none.tga")), EUserError);
}

TEST(TgaGraphic, RefusesStreamClipboardAndSizeOperationsWithTheirTexts)
{
    TTgaGraphic g;
    // This device is never opened, so the stream operations have to refuse without needing it.
    QFile device;
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { g.LoadFromStream(device); }, "Cannot load a TTgaGraphic from a Stream"},
        {[&] { g.SaveToStream(device); }, "Cannot save a TTgaGraphic to a Stream"},
        {[&] { g.LoadFromClipboardFormat(); }, "Cannot load a TTgaGraphic from the Clipboard"},
        {[&] { g.SaveToClipboardFormat(); }, "Cannot save a TTgaGraphic to the Clipboard"},
        {[&] { g.SetHeight(5); }, "Cannot set height on a TTgaGraphic"},
        {[&] { g.SetWidth(5); }, "Cannot set width on a TTgaGraphic"},
    };
    for (const auto &[operation, text] : cases) {
        try {
            operation();
            ADD_FAILURE() << text << ": not refused";
        } catch (const EInvalidGraphicOperation &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(text));
        }
    }
}

TEST(TgaGraphic, AssignSharesImagesAndTakesBitmapsOfTwentyFourOrThirtyTwoBits)
{
    TTgaGraphic a;
    EXPECT_TRUE(a.Empty());
    QImage bitmap(4, 3, QImage::Format_ARGB32);
    bitmap.fill(qRgba(1, 2, 3, 4));
    a.AssignImage(bitmap);
    EXPECT_EQ(a.Image->FTGAHeader.tgImageType, 2);
    EXPECT_EQ(a.Image->FTGAHeader.tgPixelDepth, 32);
    EXPECT_EQ(a.Image->FTGAHeader.tgImageDescriptor, 8);
    EXPECT_EQ(a.Image->FBytesPerPixel, 4);

    TTgaGraphic b;
    b.Assign(a);
    EXPECT_EQ(b.Image, a.Image);

    // A new bitmap for one graphic leaves the picture the other one shares alone.
    b.AssignImage(QImage(2, 2, QImage::Format_RGB888));
    EXPECT_EQ(b.Image->FBitDepth, 24);
    EXPECT_EQ(b.Image->FTGAHeader.tgImageDescriptor, 0);
    // A width of 4 shows that b received a new Image; changing the shared one in place would have
    // made a 2 pixels wide as well.
    EXPECT_EQ(a.Width(), 4);

    EXPECT_THROW(b.AssignImage(QImage(2, 2, QImage::Format_Indexed8)), EInvalidGraphicOperation);
    TRasterGraphic other;
    TTgaGraphic c;
    EXPECT_THROW(c.Assign(other), EInvalidGraphicOperation); // an empty raster has no bitmap depth
}
