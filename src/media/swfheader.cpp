#include "media/swfheader.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <cmath>

namespace zp {

namespace {

constexpr qsizetype kFixedPart = 8;  // signature, version, length
constexpr qsizetype kRectPart = 25;  // enough for the widest frame rectangle and what follows
constexpr qsizetype kMinFileSize = 23;
// A compressed header needs a few dozen bytes of input; a stream that has not
// given 25 bytes after this much is not a movie.
constexpr qsizetype kMaxCompressedInput = 64 * 1024;

// Inflates the start of a zlib stream into out (kRectPart bytes, zero-padded
// when the stream ends early). False when the data is not a zlib stream.
bool inflateStart(QByteArrayView in, unsigned char *out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = uInt(qMin(in.size(), kMaxCompressedInput));
    z.next_out = out;
    z.avail_out = uInt(kRectPart);
    int rc = Z_OK;
    while (z.avail_out > 0 && rc == Z_OK)
        rc = inflate(&z, Z_NO_FLUSH);
    inflateEnd(&z);
    // Z_BUF_ERROR with output still wanted: the input ran out mid-stream.
    return z.avail_out == 0 || rc == Z_STREAM_END;
}

// Bits of buf read most significant first.
class TBitReader {
public:
    explicit TBitReader(const unsigned char *buf) : fBuf(buf) {}
    std::uint32_t Unsigned(int bits)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bits; ++i, ++fPos)
            v = (v << 1) | ((fBuf[fPos / 8] >> (7 - fPos % 8)) & 1u);
        return v;
    }
    std::int32_t Signed(int bits)
    {
        if (bits == 0)
            return 0;
        const std::uint32_t v = Unsigned(bits);
        const std::uint32_t sign = std::uint32_t(1) << (bits - 1);
        return std::int32_t(std::int64_t(v ^ sign) - std::int64_t(sign));
    }
    int NextByte() const { return (fPos + 7) / 8; }

private:
    const unsigned char *fBuf;
    int fPos = 0;
};

} // namespace

QSize TSwfHeader::PixelSize() const
{
    // Ties go to the even neighbour, as the designer's rounding always did.
    const auto pixels = [](std::int32_t from, std::int32_t to) {
        return int(std::nearbyint((double(to) - double(from)) * 72.0 / 1440.0));
    };
    return QSize(pixels(Xmin, Xmax), pixels(Ymin, Ymax));
}

bool ReadSwfHeaderData(QByteArrayView data, TSwfHeader &header)
{
    header = TSwfHeader();
    if (data.size() < kMinFileSize)
        return false;
    const auto byte = [&](qsizetype i) { return std::uint8_t(data[i]); };
    header.Signature = data.first(3).toByteArray();
    header.Version = byte(3);
    header.FileLength = std::uint32_t(byte(4)) | std::uint32_t(byte(5)) << 8 | std::uint32_t(byte(6)) << 16 |
                        std::uint32_t(byte(7)) << 24;

    unsigned char rect[kRectPart] = {};
    bool valid = false;
    if (header.Signature == "CWS" && header.Version >= 6) {
        valid = inflateStart(data.sliced(kFixedPart), rect);
    } else {
        const qsizetype n = qMin(kRectPart, data.size() - kFixedPart);
        std::copy_n(reinterpret_cast<const unsigned char *>(data.data()) + kFixedPart, n, rect);
        valid = header.Signature == "FWS";
    }
    if (!valid)
        return false;

    TBitReader bits(rect);
    const int nbits = int(bits.Unsigned(5));
    header.Xmin = bits.Signed(nbits);
    header.Xmax = bits.Signed(nbits);
    header.Ymin = bits.Signed(nbits);
    header.Ymax = bits.Signed(nbits);
    // At most 5 + 4 * 31 bits = 17 bytes, so the four bytes after stay inside rect.
    const int at = bits.NextByte();
    header.FrameRateFraction = rect[at];
    header.FrameRateWhole = rect[at + 1];
    header.FrameCount = std::uint32_t(rect[at + 2]) | std::uint32_t(rect[at + 3]) << 8;
    return true;
}

bool ReadSwfHeader(const QString &fileName, TSwfHeader &header)
{
    header = TSwfHeader();
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() < kMinFileSize)
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return ReadSwfHeaderData(f.read(kFixedPart + kMaxCompressedInput), header);
}

} // namespace zp
