/*
 * Checks the reader of SWF file headers against files built byte by byte in memory. A frame
 * description is packed into header bits, optionally compressed with zlib, and put behind the
 * eight-byte prefix of signature, version and length. The fixture writes the result to a temporary
 * file and reads it both from disk and from memory. The tests then cover plain and compressed
 * headers, odd field widths, rejected input, wrong stored lengths and paths that hold no file.
 */
#include "media/swfheader.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

using namespace zp;
using namespace zp::test;

namespace {

// The four coordinates must fit in nbits as signed numbers, because packing drops higher bits
// silently. The width itself is stored in five bits, so 31 is the largest.
struct Frame {
    int nbits;
    std::int32_t xmin, xmax, ymin, ymax;
    std::uint8_t rateFraction, rateWhole;
    std::uint16_t count;
};

// The rectangle packed most significant bit first, then rate and count, then
// a few bytes of tags so the file is as long as a real one.
QByteArray frameBytes(const Frame &f)
{
    std::vector<bool> bits;
    // Negative values go in as the low n bits of their two's complement: -64 in 7 bits becomes
    // 1000000. With n = 0 nothing is written.
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back((v >> i) & 1u);
    };
    put(std::uint32_t(f.nbits), 5);
    for (std::int32_t v : {f.xmin, f.xmax, f.ymin, f.ymax})
        put(std::uint32_t(v), f.nbits);
    // Rounds up to whole bytes: 15-bit fields give 5 + 4 * 15 = 65 bits, so 9 bytes, the last 7
    // bits staying zero.
    QByteArray out((qsizetype(bits.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[qsizetype(i / 8)] = char(uchar(out[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
    // The fraction comes before the whole part, and the count's low byte before its high one.
    out.append(char(f.rateFraction));
    out.append(char(f.rateWhole));
    out.append(char(f.count & 0xFF));
    out.append(char(f.count >> 8));
    out.append(QByteArray(12, '\x3f'));
    return out;
}

QByteArray zlibBytes(const QByteArray &in, int level = 9)
{
    // On entry size is the room in the buffer, on return the length used; without the resize
    // below, unused zero bytes would trail the stream.
    uLongf size = compressBound(uLong(in.size()));
    QByteArray out(qsizetype(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(in.constData()),
                        uLong(in.size()), level),
              Z_OK);
    out.resize(qsizetype(size));
    return out;
}

// The length is written as given, low byte first, and not checked against rest, so a test can
// store a wrong one.
QByteArray swfFile(const char *signature, int version, std::uint32_t length, const QByteArray &rest)
{
    QByteArray b(signature, 3);
    b.append(char(version));
    for (int k = 0; k < 4; ++k)
        b.append(char((length >> (8 * k)) & 0xFF));
    return b + rest;
}

class SwfHeaderTest : public TempDirFixture {
protected:
    // Both entry points must agree on whether the bytes are valid; the fields handed back in h
    // come from the file alone.
    bool read(const QByteArray &bytes, TSwfHeader &h)
    {
        const QString path = work("movie.swf");
        writeBytes(path, bytes);
        const bool fromFile = ReadSwfHeader(path, h);
        TSwfHeader fromData;
        EXPECT_EQ(ReadSwfHeaderData(bytes, fromData), fromFile);
        return fromFile;
    }
};

} // namespace

TEST_F(SwfHeaderTest, UncompressedAndCompressedHeadersGiveTheSameFrame)
{
    const Frame f{15, 0, 11000, 0, 8000, 0x80, 24, 1234};
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "CWS" : "FWS");
        const QByteArray body = frameBytes(f);
        // The stored length counts the uncompressed body plus the 8-byte prefix in both forms.
        const QByteArray file = compressed ? swfFile("CWS", 8, 8 + quint32(body.size()), zlibBytes(body))
                                           : swfFile("FWS", 8, 8 + quint32(body.size()), body);
        TSwfHeader h;
        ASSERT_TRUE(read(file, h));
        EXPECT_EQ(h.Signature, compressed ? QByteArray("CWS") : QByteArray("FWS"));
        EXPECT_EQ(h.Version, 8);
        EXPECT_EQ(h.FileLength, 8u + quint32(body.size()));
        EXPECT_EQ(h.Xmax, 11000);
        EXPECT_EQ(h.Ymax, 8000);
        // Twenty units make a pixel: 11000 / 20 = 550 and 8000 / 20 = 400.
        EXPECT_EQ(h.PixelSize(), QSize(550, 400));
        // The fraction counts 256ths: 24 + 0x80 / 256 = 24.5.
        EXPECT_DOUBLE_EQ(h.FrameRate(), 24.5);
        EXPECT_EQ(h.FrameCount, 1234u);
    }
}

// Rate and count sit in the first whole byte after the rectangle, whatever its width.
TEST_F(SwfHeaderTest, OddBitWidthsAndNegativeCoordinates)
{
    const Frame cases[] = {
        {0, 0, 0, 0, 0, 1, 12, 7},
        {1, -1, 0, -1, 0, 2, 15, 1},
        {7, -64, 63, -20, 40, 3, 30, 65535},
        {13, -4000, 4095, 100, 2100, 0, 25, 300},
        {31, -1073741824, 1073741823, -5, 1073741823, 9, 60, 2},
    };
    for (const Frame &f : cases) {
        SCOPED_TRACE(f.nbits);
        TSwfHeader h;
        ASSERT_TRUE(read(swfFile("FWS", 4, 100, frameBytes(f)), h));
        EXPECT_EQ(h.Xmin, f.xmin);
        EXPECT_EQ(h.Xmax, f.xmax);
        EXPECT_EQ(h.Ymin, f.ymin);
        EXPECT_EQ(h.Ymax, f.ymax);
        EXPECT_EQ(h.FrameRateFraction, f.rateFraction);
        EXPECT_EQ(h.FrameRateWhole, f.rateWhole);
        EXPECT_EQ(h.FrameCount, f.count);
    }
    TSwfHeader h;
    ASSERT_TRUE(read(swfFile("FWS", 4, 100, frameBytes({13, -4000, 4095, 100, 2100, 0, 25, 300})), h));
    // The size is the difference of the edges: (4095 + 4000) / 20 = 404.75, rounded to 405, and
    // (2100 - 100) / 20 = 100.
    EXPECT_EQ(h.PixelSize(), QSize(405, 100));
    // Half pixels go to the even neighbour.
    ASSERT_TRUE(read(swfFile("FWS", 4, 100, frameBytes({7, 0, 30, 0, 50, 0, 1, 1})), h));
    // 30 / 20 = 1.5 goes up to 2, while 50 / 20 = 2.5 goes down to 2.
    EXPECT_EQ(h.PixelSize(), QSize(2, 2));
}

TEST_F(SwfHeaderTest, ValidityFollowsSignatureVersionAndSize)
{
    const QByteArray body = frameBytes({15, 0, 11000, 0, 8000, 0, 12, 1});
    struct Case {
        const char *label;
        QByteArray bytes;
        bool valid;
        int version; // -1: nothing read
    };
    const Case cases[] = {
        {"FWS of 23 bytes, any version", swfFile("FWS", 1, 23, body).left(23), true, 1},
        {"22 bytes", swfFile("FWS", 8, 22, body).left(22), false, -1},
        {"empty", QByteArray(), false, -1},
        {"CWS of version 5", swfFile("CWS", 5, 100, zlibBytes(body)), false, 5},
        {"CWS whose data is not zlib", swfFile("CWS", 9, 100, body), false, 9},
        // Stored (level 0) so the cut leaves a long file that gives 10 of the 25 bytes.
        {"CWS cut mid-stream", swfFile("CWS", 9, 100, zlibBytes(body, 0).left(17)), false, 9},
        {"other signature", swfFile("XWS", 8, 100, body), false, 8},
        {"lower-case signature", swfFile("fws", 8, 100, body), false, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TSwfHeader h;
        EXPECT_EQ(read(c.bytes, h), c.valid);
        // A rejected file still reports its version once the prefix was read; one that is too
        // short leaves it 0.
        EXPECT_EQ(int(h.Version), c.version < 0 ? 0 : c.version);
    }
    // A 23-byte file: the rectangle's missing bytes read as zeros, never past the data.
    TSwfHeader h;
    ASSERT_TRUE(read(swfFile("FWS", 1, 23, body).left(23), h));
    EXPECT_EQ(h.Xmax, 11000);
}

// The stored length is only reported: a file that claims 4 GB is read from its real bytes.
TEST_F(SwfHeaderTest, LyingLengthIsNotTrusted)
{
    const QByteArray body = frameBytes({15, 0, 2000, 0, 1000, 0, 12, 5});
    for (const QByteArray &file :
         {swfFile("FWS", 10, 0xFFFFFFFFu, body), swfFile("CWS", 10, 0xFFFFFFFFu, zlibBytes(body)),
          swfFile("CWS", 10, 3, zlibBytes(body))}) {
        TSwfHeader h;
        ASSERT_TRUE(read(file, h));
        EXPECT_EQ(h.PixelSize(), QSize(100, 50));
        EXPECT_EQ(h.FrameCount, 5u);
    }
    // A compressed stream that ends before 25 bytes: what it gave, the rest zeros.
    TSwfHeader h;
    // Six bytes hold 48 bits, enough for the 35 up to the end of Xmax but not for the frame count.
    // The padding keeps the file above the 23-byte minimum and must not be taken for header data.
    ASSERT_TRUE(read(swfFile("CWS", 10, 50, zlibBytes(body.left(6)) + QByteArray(16, 'x')), h));
    EXPECT_EQ(h.Xmax, 2000);
    EXPECT_EQ(h.FrameCount, 0u);
}

TEST_F(SwfHeaderTest, MissingFileAndFolderAreInvalid)
{
    TSwfHeader h;
    EXPECT_FALSE(ReadSwfHeader(work("none.swf"), h));
    // A folder of that name exists, so the path is found but cannot be read as a file.
    QDir().mkpath(work("folder.swf"));
    EXPECT_FALSE(ReadSwfHeader(work("folder.swf"), h));
}
