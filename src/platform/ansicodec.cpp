#include "platform/ansicodec.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zp {

namespace {
// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined, which
// Windows itself maps to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = (b >= 0x80 && b <= 0x9F && kHigh[std::size_t(b - 0x80)] != 0)
                                ? kHigh[std::size_t(b - 0x80)]
                                : char16_t(b);
    return t;
}
constexpr std::array<char16_t, 256> kDecode = makeDecodeTable();

constexpr std::uint64_t kHighBits8 = 0x8080808080808080ull;   // any byte >= 0x80
constexpr std::uint64_t kNotAscii4 = 0xFF80FF80FF80FF80ull;   // any of four UTF-16 units >= 0x80

// The byte for one character beyond ASCII; 0x1A and good cleared when none.
char encodeHigh(char16_t c, bool &good)
{
    if ((c >= 0xA0 && c <= 0xFF) || (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (kHigh[std::size_t(k)] == c) return static_cast<char>(0x80 + k);
    good = false;
    return 0x1A;
}
} // namespace

QString decodeAnsi(QByteArrayView bytes)
{
    // Latin-1 widening is vectorised; only 0x80..0x9F then need the table,
    // and a plain-ASCII file has none of them.
    QString out = QString::fromLatin1(bytes);
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    QChar *d = nullptr;
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & kHighBits8) == 0) {
                i += 8;
                continue;
            }
        }
        const qsizetype stop = i + 8 < n ? i + 8 : n;
        for (; i < stop; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (b < 0x80 || b > 0x9F) continue;
            if (!d) d = out.data();
            d[i] = QChar(kDecode[b]);
        }
    }
    return out;
}

bool encodeAnsiTo(QStringView text, char *out)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    bool good = true;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen ASCII units at a time, packed to bytes.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) !=
            0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    }
    // An ASCII rest is packed as the last sixteen units (or, for a short
    // text, the first and the last eight), overlapping what is done: most
    // lines are ASCII and would otherwise end in a walk.
    if (i < n && i + 16 > n && n >= 8) {
        const bool whole = n >= 16;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + (whole ? n - 16 : 0)));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + n - 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) ==
            0xFFFF) {
            if (whole) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n - 16), _mm_packus_epi16(a, b));
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(a, a));
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out + n - 8), _mm_packus_epi16(b, b));
            }
            return good;
        }
    }
#endif
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if ((w & kNotAscii4) == 0) {
            out[i] = char(s[i]);
            out[i + 1] = char(s[i + 1]);
            out[i + 2] = char(s[i + 2]);
            out[i + 3] = char(s[i + 3]);
        } else {
            for (qsizetype k = i; k < i + 4; ++k)
                out[k] = s[k] < 0x80 ? char(s[k]) : encodeHigh(s[k], good);
        }
    }
    for (; i < n; ++i) out[i] = s[i] < 0x80 ? char(s[i]) : encodeHigh(s[i], good);
    return good;
}

QByteArray encodeAnsi(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const bool good = encodeAnsiTo(text, out.data());
    if (ok) *ok = good;
    return out;
}

} // namespace zp
