#include "storage/configstore.h"

#include "platform/ansicodec.h"
#include "platform/atomicfile.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <QtDebug>

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zp {

namespace {

constexpr char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// The n units at a and b are alike. Keys are short: compared in place, four
// units at a time, which costs less than calling the library.
inline bool sameChars(const QChar *a, const QChar *b, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool equalsFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    const QChar *pa = a.data();
    const QChar *pb = b.data();
    // Keys are nearly always spelled alike: the plain comparison first.
    if (sameChars(pa, pb, a.size())) return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldAscii(pa[i].unicode()) != foldAscii(pb[i].unicode())) return false;
    return true;
}

// Case-sensitive prefix test without the overhead of a general comparison;
// the short prefixes of item keys are compared in place.
inline bool hasPrefix(QStringView text, QStringView prefix)
{
    const qsizetype n = prefix.size();
    if (n == 0) return true;
    if (text.size() < n) return false;
    if (n > 16) return std::memcmp(text.data(), prefix.data(), std::size_t(n) * sizeof(QChar)) == 0;
    const char16_t *a = text.utf16();
    const char16_t *b = prefix.utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// dst becomes text, in dst's own buffer when it has one.
void assignView(QString &dst, QStringView text)
{
    if (!dst.isDetached()) {
        dst = text.toString();
        return;
    }
    dst.resize(0);
    dst.append(text);
}

bool startsWithFolded(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && equalsFolded(text.left(prefix.size()), prefix);
}

// Keys are hashed four units at a time. Clearing bit 5 of every unit makes
// "a".."z" hash as "A".."Z" (and a few other pairs alike, which the
// comparison after the hash tells apart).
constexpr std::uint64_t kFold4 = 0xFFDFFFDFFFDFFFDFull;

inline std::uint64_t hashMix(std::uint64_t h, std::uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Up to four units as one word; missing units are NUL.
inline std::uint64_t loadUnits(const char16_t *p, qsizetype count)
{
    std::uint64_t w = 0;
    if (count >= 4) {
        std::memcpy(&w, p, 8);
        return w;
    }
    for (qsizetype k = 0; k < count; ++k) w |= std::uint64_t(p[k]) << (16 * k);
    return w;
}

// Top bit of each lane of w that holds "=".
inline std::uint64_t equalsLanes(std::uint64_t w)
{
    const std::uint64_t x = w ^ 0x003D003D003D003Dull;
    return (x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull;
}

inline std::uint32_t hashEnd(std::uint64_t h, qsizetype n)
{
    h = hashMix(h, std::uint64_t(n));
    return std::uint32_t(h ^ (h >> 32));
}

// The hash of s, equal for texts equal but for ASCII case; equals tells
// whether s holds "=".
std::uint32_t hashFolded(QStringView s, bool *equals = nullptr)
{
    const char16_t *p = s.utf16();
    const qsizetype n = s.size();
    std::uint64_t h = 0;
    std::uint64_t seen = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        const std::uint64_t w = loadUnits(p + i, std::min<qsizetype>(4, n - i));
        seen |= equalsLanes(w);
        h = hashMix(h, w & kFold4);
    }
    if (equals) *equals = seen != 0;
    return hashEnd(h, n);
}

// The key of a line (the text before its first "=") in one pass: its length
// in eq (-1 without "="), and its hash as hashFolded gives it.
std::uint32_t hashLineKey(QStringView line, qsizetype &eq)
{
    const char16_t *p = line.utf16();
    const qsizetype n = line.size();
    std::uint64_t h = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        const std::uint64_t w = loadUnits(p + i, std::min<qsizetype>(4, n - i));
        const std::uint64_t lanes = equalsLanes(w);
        if (lanes == 0) {
            h = hashMix(h, w & kFold4);
            continue;
        }
        // Borrows only run upwards: the lowest flagged lane is a real "=".
        const int before = __builtin_ctzll(lanes) / 16;
        if (before > 0) h = hashMix(h, w & kFold4 & (~0ull >> (64 - 16 * before)));
        eq = i + before;
        return hashEnd(h, eq);
    }
    eq = -1;
    return 0;
}

// Calls line(start, length) for each line of a text of n units: CR LF, a lone
// CR and a lone LF each end a line; a final line break gives no extra line.
// find(c, from, to) is the place of the first c in [from, to), or to.
template <typename Find, typename Line>
void cutLines(qsizetype n, Find find, Line line)
{
    qsizetype start = 0;
    qsizetype lf = -1; // the first LF at or after start, or n; once looked for
    while (start < n) {
        if (lf < start) lf = find(u'\n', start, n);
        const qsizetype cr = find(u'\r', start, lf);
        if (cr < lf) { // a lone CR, or CR LF
            line(start, cr - start);
            start = cr + 1 == lf ? std::min(lf + 1, n) : cr + 1;
        } else if (lf < n) {
            line(start, lf - start);
            start = lf + 1;
        } else {
            break;
        }
    }
    if (start < n) line(start, n - start);
}

// The place of the first CR or LF byte in [from, to), or to.
inline qsizetype findLineEndByte(const char *p, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const auto m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (m != 0) return i + __builtin_ctz(m);
    }
#endif
    for (; i < to; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return to;
}

// cutLines over n bytes, in one pass for both line-end bytes.
template <typename Line>
void cutByteLines(const char *p, qsizetype n, Line line)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = findLineEndByte(p, start, n);
        if (end >= n) break;
        line(start, end - start);
        start = end + (p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? 2 : 1);
    }
    if (start < n) line(start, n - start);
}

// Short runs are searched in place: the library's search costs more to call.
qsizetype findUnit(const QChar *p, char16_t c, qsizetype from, qsizetype to)
{
    if (to - from < 64) {
        for (qsizetype i = from; i < to; ++i)
            if (p[i].unicode() == c) return i;
        return to;
    }
    const qsizetype at = QStringView(p + from, to - from).indexOf(QChar(c));
    return at < 0 ? to : from + at;
}

QStringView valueAfterEquals(QStringView line)
{
    // Keys are short: a plain walk beats a general search here.
    const char16_t *p = line.utf16();
    for (qsizetype i = 0; i < line.size(); ++i)
        if (p[i] == u'=') return QStringView(p + i + 1, line.size() - i - 1);
    return line;
}

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

// Bytes in the ANSI code page decoded as decodeAnsi does, and their lines
// (views into the text) cut as cutByteLines does, in one pass over the bytes.
QString decodeAnsiLines(QByteArrayView bytes, std::vector<QStringView> &lines)
{
    const qsizetype n = bytes.size();
    const char *p = bytes.data();
    QString text(n, Qt::Uninitialized);
    auto *d = reinterpret_cast<char16_t *>(text.data());
    lines.reserve(std::size_t(n / 32 + 1));
    qsizetype start = 0;
    auto lineEnd = [&](qsizetype at) {
        if (at < start) return; // the LF of a CR LF
        lines.emplace_back(d + start, at - start);
        start = at + (p[at] == '\r' && at + 1 < n && p[at + 1] == '\n' ? 2 : 1);
    };
    bool c1 = false; // a byte 0x80..0x9F: the code page differs from Latin-1 there
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i top3 = _mm_set1_epi8(char(0xE0));
    const __m128i x80 = _mm_set1_epi8(char(0x80));
    __m128i c1Seen = zero;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i + 8), _mm_unpackhi_epi8(v, zero));
        c1Seen = _mm_or_si128(c1Seen, _mm_cmpeq_epi8(_mm_and_si128(v, top3), x80));
        auto m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        while (m != 0) {
            lineEnd(i + __builtin_ctz(m));
            m &= m - 1;
        }
    }
    c1 = _mm_movemask_epi8(c1Seen) != 0;
#endif
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        d[i] = b;
        c1 = c1 || (b & 0xE0) == 0x80;
        if (b == '\r' || b == '\n') lineEnd(i);
    }
    if (start < n) lines.emplace_back(d + start, n - start);
    if (c1) {
        char high[32];
        for (int k = 0; k < 32; ++k) high[k] = char(0x80 + k);
        const QString decoded = decodeAnsi(QByteArrayView(high, 32));
        for (qsizetype k = 0; k < n; ++k)
            if (const auto b = static_cast<unsigned char>(p[k]); (b & 0xE0) == 0x80) d[k] = decoded[b - 0x80].unicode();
    }
    return text;
}

} // namespace

namespace {
// Copies n units to out; false when one of them is at most CR (NUL, CR or
// LF among them), which the caller then has to copy with care.
[[gnu::always_inline]] inline bool copyPlain(const char16_t *src, qsizetype n, char16_t *out)
{
#ifdef __SSE2__
    if (n >= 8) {
        __m128i low = _mm_setzero_si128();
        const __m128i cr = _mm_set1_epi16(u'\r');
        auto step = [&](qsizetype at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + at));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), v);
            // A unit at most CR saturates to zero.
            low = _mm_or_si128(low, _mm_cmpeq_epi16(_mm_subs_epu16(v, cr), _mm_setzero_si128()));
        };
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) step(i);
        // The rest as the last eight units again, overlapping what is done.
        if (i < n) step(n - 8);
        return _mm_movemask_epi8(low) == 0;
    }
#endif
    if (n >= 4) {
        // Four units a word, the last word overlapping the first; a lane
        // below 14 (at most CR) sets its top bit.
        std::uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 4, 8);
        std::memcpy(out, &a, 8);
        std::memcpy(out + n - 4, &b, 8);
        constexpr std::uint64_t k14 = 0x000E000E000E000Eull, kTop = 0x8000800080008000ull;
        return ((((a - k14) & ~a) | ((b - k14) & ~b)) & kTop) == 0;
    }
    bool plain = true;
    for (qsizetype i = 0; i < n; ++i) {
        out[i] = src[i];
        plain = plain && src[i] > u'\r';
    }
    return plain;
}
} // namespace

// ---- Conversions ------------------------------------------------------------

bool TryFieldToInt(const QStringList &fields, int index, int &value)
{
    if (index < 0 || index >= fields.size())
        return false;
    int v = 0;
    if (!TryStrToInt(QStringView(fields[index]).trimmed(), v))
        return false;
    value = v;
    return true;
}

bool TryStrToInt(QStringView text, int &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n) return false;
    if (text[i] == u'$') {
        ++i;
        if (i >= n) return false;
        std::uint64_t v = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            int d;
            if (c >= u'0' && c <= u'9') d = c - u'0';
            else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
            else return false;
            v = v * 16 + d;
            if (v > 0xFFFFFFFFull) return false;
        }
        auto w = static_cast<std::uint32_t>(v);
        if (negative) w = 0u - w;
        value = static_cast<std::int32_t>(w);
        return true;
    }
    std::int64_t v = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToIntDef(QStringView text, int Default)
{
    int v;
    return TryStrToInt(text, v) ? v : Default;
}

void SplitFieldViews(QStringView text, QChar Separator, TFieldViews &fields)
{
    fields.clear();
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    const char16_t sep = Separator.unicode();
    qsizetype start = 0;
    auto cut = [&](qsizetype at) {
        if (at > start) fields.append(QStringView(p + start, at - start));
        start = at + 1;
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time: each separator found sets two mask bits.
    const __m128i s8 = _mm_set1_epi16(static_cast<short>(sep));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        auto m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, s8)));
        while (m != 0) {
            const int bit = __builtin_ctz(m);
            cut(i + bit / 2);
            m &= ~(3u << bit);
        }
    }
#endif
    for (; i < n; ++i)
        if (p[i] == sep) cut(i);
    if (n > start) fields.append(QStringView(p + start, n - start));
}

QStringList SplitFields(QStringView text, QChar Separator)
{
    TFieldViews views;
    SplitFieldViews(text, Separator, views);
    QStringList out;
    out.reserve(views.size());
    for (QStringView v : views) out.append(v.toString());
    return out;
}

QString HexWord(std::uint32_t value) { return TValueBuilder().addHexWord(value).text(); }

void TValueBuilder::grow(qsizetype need)
{
    const qsizetype capacity = std::max(need, fCapacity * 2);
    auto heap = std::make_unique<char16_t[]>(std::size_t(capacity));
    std::copy(fData, fData + fSize, heap.get());
    fHeap = std::move(heap);
    fData = fHeap.get();
    fCapacity = capacity;
}

TValueBuilder &TValueBuilder::addHexWord(std::uint32_t value)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    room(9);
    char16_t *buf = fData + fSize;
    buf[0] = u'$';
    for (int k = 0; k < 8; ++k) buf[8 - k] = digits[(value >> (4 * k)) & 0xF];
    fSize += 9;
    return *this;
}

TValueBuilder &TValueBuilder::addNumber(int value, int width)
{
    width = std::clamp(width, 1, 15);
    auto u = value < 0 ? 0u - unsigned(value) : unsigned(value);
    int digits = 1;
    for (unsigned bound = 10; digits < 10 && u >= bound; bound *= 10) ++digits;
    const int n = std::max(digits, width) + (value < 0 ? 1 : 0);
    room(n);
    char16_t *const end = fData + fSize + n;
    char16_t *p = end;
    // Two digits a step: saving writes hundreds of thousands of numbers.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    while (u >= 100) {
        const unsigned r = u % 100;
        u /= 100;
        *--p = char16_t(kPairs[2 * r + 1]);
        *--p = char16_t(kPairs[2 * r]);
    }
    if (u >= 10) {
        *--p = char16_t(kPairs[2 * u + 1]);
        *--p = char16_t(kPairs[2 * u]);
    } else {
        *--p = char16_t(u'0' + u);
    }
    while (end - p < width) *--p = u'0';
    if (value < 0) *--p = u'-';
    fSize += n;
    return *this;
}

namespace {
QStringView unquoted(QStringView value)
{
    if (!value.isEmpty() && value.front() == u'"' && value.back() != u'"') {
        while (!value.isEmpty() && isBlankOrControl(value.front())) value = value.sliced(1);
        while (!value.isEmpty() && isBlankOrControl(value.back())) value.chop(1);
    }
    if (!value.isEmpty() && value.front() == u'"' && value.back() == u'"')
        return value.size() >= 2 ? value.sliced(1, value.size() - 2) : QStringView();
    return value;
}
} // namespace

QString UnquoteValue(QStringView value) { return unquoted(value).toString(); }
QStringView UnquotedView(QStringView value) { return unquoted(value); }

QString AsciiUpper(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) c = QChar(foldAscii(c.unicode()));
    return out;
}

// ---- The index ----------------------------------------------------------------
//
// Built on the first lookup after the lines were replaced wholesale; kept up to
// date by appends, inserts and in-place replacements of a line by one with the
// same key, which is what saving and editing do. Anything else drops it and
// the next lookup rebuilds it.

struct TIniList::TIndex {
    // A key's lines are those of its range in occ (recorded when the index
    // was built: one array for all keys, so building allocates nothing per
    // key) and those in more (added since).
    struct TKey {
        std::uint32_t hash;
        int len;   // length of the key text (before the first "=")
        int first; // first line holding the key
        int text;  // where its text is in keyTexts
    };

    bool valid = false;
    std::vector<int> brackets; // lines beginning with "[", ascending
    std::vector<int> empties;  // empty lines, ascending
    QHash<QString, int> headers; // upper-cased bracket line -> first index
    std::vector<TKey> keys;
    // The keys' texts side by side: comparing a line's key with one seen
    // before then reads this small array, not a line far back in the text.
    std::vector<char16_t> keyTexts;
    std::vector<std::vector<int>> more; // by key: lines added since the index was built, ascending
    std::vector<int> table; // open addressing: key number or -1
    std::vector<int> occ;   // every key's lines at build time, grouped by key, ascending in a group
    std::vector<int> start; // key k's group is occ[start[k], start[k + 1]); later keys have none
    const std::vector<QStringView> *lines = nullptr;
    // The last section looked up: writers and readers ask for the same one
    // many times in a row.
    QString lastSection;
    int lastHeader = -2;
    int endHeader = -2, endLine = 0; // the last section end found
    // Until the lines change after the build: each line's key number (-1
    // without one) and the line before it holding the same key (-1 if none),
    // so a reader asking for the keys in file order finds each in the line
    // after the last one found, without hashing.
    bool pristine = false;
    std::vector<int> lineKey, prevSame;
    int lastFound = -1;
    // Each key's text as first spelt, made when first listed: a layout
    // repeats its keys in every section, and a copy of a QString is cheap.
    std::vector<QString> keyNames;

    void reset(const std::vector<QStringView> &l)
    {
        valid = true;
        lastHeader = -2;
        endHeader = -2;
        pristine = false;
        lastFound = -1;
        lines = &l;
        brackets.clear();
        empties.clear();
        headers.clear();
        keys.clear();
        keyNames.clear();
        keyTexts.clear();
        more.clear();
        occ.clear();
        start.assign(1, 0);
        // A layout repeats the same keys in every section: far fewer keys
        // than lines. The table grows as keys come.
        table.assign(1024, -1);
    }

    // Every line at once: the keys' groups are counted, then filled in line
    // order, so each comes out ascending.
    void build()
    {
        const int n = int(lines->size());
        lineKey.assign(std::size_t(n), -1);
        // Sections of a layout list the same keys in the same order: each
        // line is first tried with the key that followed its previous line's
        // key last time, which costs a comparison instead of a hash.
        std::vector<int> follows; // by key: the key of the line after its last line
        int afterNone = -1;       // the key of the line after the last line without one
        int previous = -1;
        for (int i = 0; i < n; ++i) {
            const int guess = previous < 0 ? afterNone : follows[std::size_t(previous)];
            const int k = record(i, guess);
            if (k >= 0 && follows.size() < keys.size()) follows.resize(keys.size() * 2, -1);
            (previous < 0 ? afterNone : follows[std::size_t(previous)]) = k;
            previous = k;
            lineKey[std::size_t(i)] = k;
        }
        start.assign(keys.size() + 1, 0);
        for (int k : lineKey)
            if (k >= 0) ++start[std::size_t(k) + 1];
        for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        occ.resize(std::size_t(start.back()));
        prevSame.assign(std::size_t(n), -1);
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) {
            const int k = lineKey[std::size_t(i)];
            if (k < 0) continue;
            int &at = next[std::size_t(k)];
            if (at > start[std::size_t(k)]) prevSame[std::size_t(i)] = occ[std::size_t(at - 1)];
            occ[std::size_t(at++)] = i;
        }
        pristine = true;
    }

    // The line after the last one found (or after Header), when it holds
    // exactly key and is its first line after Header; -1 otherwise.
    int nextInOrder(QStringView key, int Header, int hi) const
    {
        if (!pristine) return -1;
        const int g = std::max(lastFound, Header) + 1;
        if (g > hi) return -1;
        const int k = lineKey[std::size_t(g)];
        if (k < 0 || keys[std::size_t(k)].len != key.size() || prevSame[std::size_t(g)] > Header) return -1;
        const QStringView line = (*lines)[std::size_t(g)];
        if (!sameChars(line.data(), key.data(), key.size())) return -1;
        return g;
    }

    void dropOrder()
    {
        pristine = false;
        lineKey = {};
        prevSame = {};
    }

    int findKey(QStringView key, std::uint32_t h) const
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const int k = table[s];
            if (k < 0) return -1;
            const TKey &e = keys[std::size_t(k)];
            if (e.hash == h && e.len == key.size() && equalsFolded(QStringView(keyTexts.data() + e.text, e.len), key))
                return k;
        }
    }

    void grow()
    {
        std::vector<int> n(table.size() * 2, -1);
        const std::size_t mask = n.size() - 1;
        for (int k = 0; k < int(keys.size()); ++k) {
            std::size_t s = keys[std::size_t(k)].hash & mask;
            while (n[s] >= 0) s = (s + 1) & mask;
            n[s] = k;
        }
        table.swap(n);
    }

    // Notes line i's header or emptiness, and returns the number of its key
    // (a new key's first line is i), or -1 when it has no "=".
    int record(int i, int guess = -1)
    {
        const QStringView line = (*lines)[std::size_t(i)];
        if (line.isEmpty()) {
            insertSorted(empties, i);
            return -1;
        }
        if (line.front() == u'[') {
            lastHeader = -2;
            endHeader = -2;
            insertSorted(brackets, i);
            const QString upper = AsciiUpper(line);
            auto it = headers.find(upper);
            if (it == headers.end()) headers.insert(upper, i);
            else if (*it > i) *it = i;
        }
        if (guess >= 0) {
            // A key holds no "=": a line holding the key's text and then "="
            // has that key.
            const TKey &e = keys[std::size_t(guess)];
            if (line.size() > e.len && line[e.len] == u'=' &&
                sameChars(line.data(), reinterpret_cast<const QChar *>(keyTexts.data() + e.text), e.len))
                return guess;
        }
        qsizetype eq;
        const std::uint32_t h = hashLineKey(line, eq);
        if (eq < 0) return -1;
        const int k = findKey(line.left(eq), h);
        if (k >= 0) return k;
        if ((keys.size() + 1) * 2 > table.size()) grow();
        keys.push_back(TKey{h, int(eq), i, int(keyTexts.size())});
        keyTexts.insert(keyTexts.end(), line.utf16(), line.utf16() + eq);
        const std::size_t mask = table.size() - 1;
        std::size_t s = h & mask;
        while (table[s] >= 0) s = (s + 1) & mask;
        table[s] = int(keys.size()) - 1;
        return int(keys.size()) - 1;
    }

    // Records line i (its text already in the list) at its sorted place.
    void add(int i)
    {
        if (pristine) dropOrder();
        endHeader = -2; // the last section ends at the last line
        const int k = record(i);
        if (k < 0) return;
        TKey &e = keys[std::size_t(k)]; // a new key already has i as its first line
        e.first = std::min(e.first, i);
        if (more.size() < keys.size()) more.resize(keys.size());
        insertSorted(more[std::size_t(k)], i);
    }

    int groupSize(int k) const
    {
        return std::size_t(k) + 1 < start.size() ? start[std::size_t(k) + 1] - start[std::size_t(k)] : 0;
    }

    // Lines are mostly added in order: then this is a push_back.
    static void insertSorted(std::vector<int> &v, int i)
    {
        if (v.empty() || v.back() < i) v.push_back(i);
        else v.insert(std::upper_bound(v.begin(), v.end(), i), i);
    }

    // Every recorded line at or after p moves one place on.
    void shiftFrom(int p)
    {
        auto bump = [p](int &v) {
            if (v >= p) ++v;
        };
        if (pristine) dropOrder();
        endHeader = -2;
        bump(lastHeader);
        for (int &v : brackets) bump(v);
        for (int &v : empties) bump(v);
        for (auto it = headers.begin(); it != headers.end(); ++it) bump(*it);
        for (int &v : occ) bump(v);
        for (TKey &e : keys) bump(e.first);
        for (std::vector<int> &added : more)
            for (int &v : added) bump(v);
    }

    // First line holding key with lo < line <= hi; -1 if none.
    int firstKeyLine(QStringView key, int lo, int hi) const { return firstKeyLine(key, hashFolded(key), lo, hi); }
    int firstKeyLine(QStringView key, std::uint32_t hash, int lo, int hi) const
    {
        const int k = findKey(key, hash);
        if (k < 0) return -1;
        const TKey &e = keys[std::size_t(k)];
        int found = -1;
        if (e.first > lo) {
            found = e.first;
        } else {
            if (const int size = groupSize(k); size > 0) {
                const auto b = occ.begin() + start[std::size_t(k)];
                const auto it = std::upper_bound(b, b + size, lo);
                if (it != b + size) found = *it;
            }
            if (std::size_t(k) < more.size()) {
                const std::vector<int> &added = more[std::size_t(k)];
                const auto it = std::upper_bound(added.begin(), added.end(), lo);
                if (it != added.end() && (found < 0 || *it < found)) found = *it;
            }
            if (found < 0) return -1;
        }
        return found <= hi ? found : -1;
    }
};

// ---- Filling a fresh store -------------------------------------------------------

struct TIniList::TAppend {
    // Every key written since the store was empty, each once (the first
    // spelling kept): sections of a layout repeat the same keys in the same
    // order, so a key is first tried against the one that followed the
    // previous key last time, which costs a comparison instead of a hash.
    struct TKey {
        std::uint32_t hash;
        int len;
        int text;        // where its text is in keyTexts
        int tail = -1;   // the section it was last written in (its header line)
        int line = -1;   // its first line in that section
        int follows = -1; // the key written after it last time
    };
    QHash<QString, int> headers; // upper-cased header line -> first index, as in the index
    int tail = -1;               // header line of the last section
    QString lastSection;         // the name that last found the last section
    bool lastValid = false;
    std::vector<TKey> keys;
    std::vector<char16_t> keyTexts;
    std::vector<int> table = std::vector<int>(1024, -1); // open addressing: key number or -1
    int previous = -1;  // the key last written to the last section, -1 at its start
    int firstKey = -1;  // the key a section began with last time

    void newTail(int header)
    {
        tail = header;
        previous = -1;
    }

    // The key that usually comes next when it is key exactly, else -1.
    int guess(QStringView key) const
    {
        const int g = previous < 0 ? firstKey : keys[std::size_t(previous)].follows;
        if (g < 0) return -1;
        const TKey &e = keys[std::size_t(g)];
        if (e.len != key.size() ||
            !sameChars(reinterpret_cast<const QChar *>(keyTexts.data() + e.text), key.data(), key.size()))
            return -1;
        return g;
    }

    // The number of key (hash h), added when new.
    int intern(QStringView key, std::uint32_t h)
    {
        const std::size_t mask = table.size() - 1;
        std::size_t s = h & mask;
        for (;; s = (s + 1) & mask) {
            const int k = table[s];
            if (k < 0) break;
            const TKey &e = keys[std::size_t(k)];
            if (e.hash == h && e.len == key.size() &&
                equalsFolded(QStringView(keyTexts.data() + e.text, e.len), key))
                return k;
        }
        keys.push_back(TKey{h, int(key.size()), int(keyTexts.size())});
        keyTexts.insert(keyTexts.end(), key.utf16(), key.utf16() + key.size());
        const int k = int(keys.size()) - 1;
        if (keys.size() * 2 > table.size()) {
            table.assign(table.size() * 2, -1);
            const std::size_t m = table.size() - 1;
            for (int j = 0; j <= k; ++j) {
                std::size_t t = keys[std::size_t(j)].hash & m;
                while (table[t] >= 0) t = (t + 1) & m;
                table[t] = j;
            }
        } else {
            table[s] = k;
        }
        return k;
    }

    void written(int k)
    {
        (previous < 0 ? firstKey : keys[std::size_t(previous)].follows) = k;
        previous = k;
    }

    // Line of the last section now holding key k.
    void place(int k, int line)
    {
        TKey &e = keys[std::size_t(k)];
        if (e.tail == tail) return; // its first line there is the one a walk finds
        e.tail = tail;
        e.line = line;
    }
};

namespace {
// Section names are usually the same shared string call after call.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}
} // namespace

inline void TIniList::AppendLine(QStringView text)
{
    fLines.push_back(text);
    fLinesCopyValid = false;
}

bool TIniList::AppendWrite(const QString &Section, QStringView Ident, QStringView line, bool plain)
{
    TAppend &a = *fAppend;
    // An empty line would end the last section's write walk and a "[" line
    // open a section; keys holding "=" are matched by prefix. Those take the
    // general way.
    if (line.isEmpty() || line.front() == u'[') return false;
    int k = a.guess(Ident); // a known key holds no "="
    if (k < 0) {
        bool equals = false;
        const std::uint32_t h = hashFolded(Ident, &equals);
        if (equals) return false;
        k = a.intern(Ident, h);
    }
    if (!a.lastValid || !sameText(Section, a.lastSection)) {
        const QString header = AsciiUpper(QString(u'[' + Section + u']'));
        const auto it = a.headers.constFind(header);
        if (it == a.headers.constEnd()) {
            // A new section: an empty line, the header, then the key line.
            AppendLine(QStringView());
            const QStringView headerLine = OwnLine({u"[", Section, u"]"});
            AppendLine(headerLine);
            const int at = LineCount() - 1;
            // A name holding a line break gives a header other than the one
            // asked for; the first line of a header counts.
            const QString written = AsciiUpper(headerLine);
            if (!a.headers.contains(written)) a.headers.insert(written, at);
            a.newTail(at);
        } else if (*it != a.tail) {
            return false; // an earlier section written again
        }
        a.lastSection = Section;
        a.lastValid = a.headers.value(header, -1) == a.tail;
    }
    a.written(k);
    if (const TAppend::TKey &e = a.keys[std::size_t(k)]; e.tail == a.tail) {
        ReplaceLine(e.line, line);
        return true;
    }
    AppendLine(line);
    // The line's key is Ident unless a line break or NUL in it was changed.
    if (plain) {
        a.place(k, LineCount() - 1);
        return true;
    }
    const qsizetype eq = findUnit(line.data(), u'=', 0, line.size());
    if (eq < line.size()) a.place(a.intern(line.left(eq), hashFolded(line.left(eq))), LineCount() - 1);
    return true;
}

// ---- TIniList -------------------------------------------------------------------

TIniList::TIniList() = default;
TIniList::~TIniList() = default;

// Every lookup asks for the index first: the common case costs no call.
inline TIniList::TIndex &TIniList::Index() const
{
    if (fIndex && fIndex->valid) [[likely]]
        return *fIndex;
    return BuildIndex();
}

TIniList::TIndex &TIniList::BuildIndex() const
{
    if (!fIndex) fIndex = std::make_unique<TIndex>();
    TIndex &ix = *fIndex;
    if (!ix.valid) {
        fAppend.reset(); // from here on the index is kept up to date
        ix.reset(fLines);
        ix.build();
    }
    return ix;
}

const std::vector<int> &TIniList::BracketLines() const { return Index().brackets; }

void TIniList::InvalidateIndex()
{
    if (fIndex) fIndex->valid = false;
}

void TIniList::AppendLineKeys(int first, int end, QStringList &list) const
{
    TIndex &ix = Index();
    list.reserve(list.size() + std::max(0, end - first));
    for (int i = first; i < end; ++i) {
        const QStringView l = Line(i);
        if (ix.pristine) {
            const int k = ix.lineKey[std::size_t(i)];
            if (k < 0) {
                list.append(QString());
                continue;
            }
            const TIndex::TKey &e = ix.keys[std::size_t(k)];
            if (e.len > 0 && sameChars(l.data(), reinterpret_cast<const QChar *>(ix.keyTexts.data() + e.text), e.len)) {
                if (ix.keyNames.size() <= std::size_t(k)) ix.keyNames.resize(ix.keys.size());
                QString &name = ix.keyNames[std::size_t(k)];
                if (name.isNull()) name = l.left(e.len).toString();
                list.append(name);
            } else {
                list.append(l.left(e.len).toString());
            }
            continue;
        }
        const qsizetype eq = findUnit(l.data(), u'=', 0, l.size());
        list.append(eq == l.size() ? QString() : l.left(eq).toString());
    }
}

QStringList TIniList::SplitLines(QStringView text)
{
    QStringList out;
    const qsizetype n = text.size();
    out.reserve(text.count(u'\n') + text.count(u'\r') / 2 + 1);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            out.append(text.mid(start, i - start).toString());
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) out.append(text.mid(start).toString());
    return out;
}

void TIniList::SetText(const QString &text) { AdoptText(text); }

void TIniList::SplitLineViews(QStringView text, TFieldViews &lines)
{
    // One pass looking for any unit at most CR: item texts are short and
    // most have no line break at all.
    lines.clear();
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    for (;;) {
#ifdef __SSE2__
        const __m128i cr = _mm_set1_epi16(u'\r');
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const auto m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, cr), _mm_setzero_si128())));
            if (m != 0) {
                i += __builtin_ctz(m) / 2;
                break;
            }
        }
#endif
        while (i < n && p[i] > u'\r') ++i;
        if (i >= n) break;
        const char16_t c = p[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(QStringView(p + start, i - start));
            i += (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.append(QStringView(p + start, n - start));
}

void TIniList::AdoptText(QString text)
{
    fLines.clear();
    fBlocks.clear();
    fBlockFree = nullptr;
    fBlockLeft = 0;
    fOwnedChars = fDeadChars = 0;
    fBase = std::move(text);
    const QChar *p = fBase.constData();
    fLines.reserve(std::size_t(fBase.size() / 32 + 1));
    cutLines(
        fBase.size(), [p](char16_t c, qsizetype from, qsizetype to) { return findUnit(p, c, from, to); },
        [this, p](qsizetype start, qsizetype len) { fLines.emplace_back(p + start, len); });
    LinesChanged();
}

void TIniList::AdoptText(QString text, const std::vector<std::pair<qsizetype, qsizetype>> &places)
{
    fLines.clear();
    fBlocks.clear();
    fBlockFree = nullptr;
    fBlockLeft = 0;
    fOwnedChars = fDeadChars = 0;
    fBase = std::move(text);
    const QChar *p = fBase.constData();
    fLines.reserve(places.size());
    for (const auto &[start, len] : places) fLines.emplace_back(p + start, len);
    LinesChanged();
}

void TIniList::AdoptLines(QString text, std::vector<QStringView> lines)
{
    fBlocks.clear();
    fBlockFree = nullptr;
    fBlockLeft = 0;
    fOwnedChars = fDeadChars = 0;
    fBase = std::move(text); // moving keeps the characters where the views point
    fLines = std::move(lines);
    LinesChanged();
}

void TIniList::AdoptText(QString text, QByteArrayView bytes)
{
    fLines.clear();
    fBlocks.clear();
    fBlockFree = nullptr;
    fBlockLeft = 0;
    fOwnedChars = fDeadChars = 0;
    fBase = std::move(text);
    const QChar *p = fBase.constData();
    fLines.reserve(std::size_t(bytes.size() / 32 + 1));
    cutByteLines(bytes.data(), bytes.size(),
                 [this, p](qsizetype start, qsizetype len) { fLines.emplace_back(p + start, len); });
    LinesChanged();
}

// Each owned line is followed in its block by CR LF, so lines written one
// after another lie in the block as the file holds them and are encoded as
// one run.
void TIniList::NewBlock(qsizetype n)
{
    // Blocks never move: every view into them stays valid.
    const qsizetype size = std::max<qsizetype>(n + 2, 64 * 1024);
    fBlocks.emplace_back(new char16_t[std::size_t(size)]); // left unset: lines fill it
    fBlockFree = fBlocks.back().get();
    fBlockLeft = size;
}

inline char16_t *TIniList::LineRoom(qsizetype n)
{
    if (n + 2 > fBlockLeft) [[unlikely]]
        NewBlock(n);
    return fBlockFree;
}

inline QStringView TIniList::KeepLine(qsizetype len)
{
    char16_t *const line = fBlockFree;
    line[len] = u'\r';
    line[len + 1] = u'\n';
    fBlockFree += len + 2;
    fBlockLeft -= len + 2;
    fOwnedChars += len;
    return QStringView(line, len);
}

QStringView TIniList::OwnLine(std::initializer_list<QStringView> parts, bool *plain)
{
    if (plain) *plain = true;
    qsizetype n = 0;
    for (QStringView part : parts) n += part.size();
    char16_t *const line = LineRoom(n);
    qsizetype len = 0;
    bool nul = false;
    for (QStringView part : parts) {
        const char16_t *src = part.utf16();
        if (copyPlain(src, part.size(), line + len)) {
            len += part.size();
            continue;
        }
        if (plain) *plain = false;
        for (qsizetype i = 0; i < part.size() && !nul; ++i) {
            char16_t c = src[i];
            if (c <= u'\r') {
                if (c == 0) {
                    nul = true;
                    break;
                }
                if (c == u'\r' || c == u'\n') c = u' ';
            }
            line[len++] = c;
        }
        if (nul) break;
    }
    return KeepLine(len);
}

inline QStringView TIniList::OwnKeyLine(QStringView Ident, QStringView Value, bool &plain)
{
    const qsizetype n = Ident.size() + 1 + Value.size();
    char16_t *const line = LineRoom(n);
    plain = copyPlain(Ident.utf16(), Ident.size(), line);
    line[Ident.size()] = u'=';
    plain = copyPlain(Value.utf16(), Value.size(), line + Ident.size() + 1) && plain;
    if (!plain) return OwnLine({Ident, u"=", Value}, &plain);
    return KeepLine(n);
}

void TIniList::LinesChanged()
{
    fLinesCopyValid = false;
    InvalidateIndex();
    fAppend.reset();
}

// Texts of replaced lines pile up under a store that is written again and
// again; past a bound the live lines are copied into one new text.
void TIniList::DropUnusedTexts()
{
    if (fDeadChars < 4096 || fDeadChars < (fBase.size() + fOwnedChars) / 2) return;
    qsizetype total = 0;
    for (QStringView l : fLines) total += l.size();
    QString base;
    base.reserve(total + 2 * qsizetype(fLines.size()));
    std::vector<std::pair<qsizetype, qsizetype>> places;
    places.reserve(fLines.size());
    for (QStringView l : fLines) {
        places.emplace_back(base.size(), l.size());
        base += l;
        base += QLatin1String("\r\n"); // as the file holds them: saved as one run
    }
    const bool indexValid = fIndex && fIndex->valid;
    const QStringList copy = fLinesCopy;
    const bool copyValid = fLinesCopyValid;
    std::unique_ptr<TAppend> append = std::move(fAppend);
    AdoptText(std::move(base), places);
    // Same lines, same places: what was known about them still holds.
    if (indexValid) fIndex->valid = true;
    fAppend = std::move(append);
    fLinesCopy = copy;
    fLinesCopyValid = copyValid;
}

const QStringList &TIniList::Lines() const
{
    if (!fLinesCopyValid) {
        fLinesCopy.clear();
        fLinesCopy.reserve(qsizetype(fLines.size()));
        for (QStringView l : fLines) fLinesCopy.append(l.toString());
        fLinesCopyValid = true;
    }
    return fLinesCopy;
}

QString TIniList::Text() const
{
    qsizetype total = 0;
    for (QStringView l : fLines) total += l.size() + 2;
    QString out;
    out.reserve(total);
    for (QStringView l : fLines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

void TIniList::Clear() { AdoptText(QString()); }

int TIniList::FindSectionHeader(const QString &Section) const
{
    TIndex &ix = Index();
    if (ix.lastHeader != -2 && Section == ix.lastSection) return ix.lastHeader;
    const int h = ix.headers.value(AsciiUpper(QString(u'[' + Section + u']')), -1);
    ix.lastSection = Section;
    ix.lastHeader = h;
    return h;
}

int TIniList::SectionEnd(int Header) const
{
    TIndex &ix = Index();
    if (ix.endHeader == Header) return ix.endLine;
    auto it = std::upper_bound(ix.brackets.begin(), ix.brackets.end(), Header);
    ix.endHeader = Header;
    ix.endLine = it == ix.brackets.end() ? LineCount() : *it;
    return ix.endLine;
}

int TIniList::WriteWalkEnd(int Header) const
{
    const TIndex &ix = Index();
    auto it = std::upper_bound(ix.empties.begin(), ix.empties.end(), Header);
    return it == ix.empties.end() ? LineCount() - 1 : *it;
}

int TIniList::FindKeyLine(int Header, const QString &Ident) const
{
    // The read walk examines the lines after the header up to and including
    // the next line that begins with "[".
    const int end = std::min(SectionEnd(Header), LineCount() - 1);
    TIndex &ix = Index();
    if (const int g = ix.nextInOrder(Ident, Header, end); g >= 0) {
        ix.lastFound = g;
        return g;
    }
    bool equals = false;
    const std::uint32_t hash = hashFolded(Ident, &equals);
    if (equals) {
        const QString prefix = Ident + u'=';
        for (int i = Header + 1; i <= end; ++i)
            if (startsWithFolded(Line(i), prefix)) return i;
        return -1;
    }
    const int found = ix.firstKeyLine(Ident, hash, Header, end);
    if (found >= 0) ix.lastFound = found;
    return found;
}

bool TIniList::SectionHasKey(int Header, const QString &Ident) const
{
    bool equals = false;
    const std::uint32_t hash = hashFolded(Ident, &equals);
    if (equals) return false; // a key is the text before the first "="
    return Index().firstKeyLine(Ident, hash, Header, SectionEnd(Header) - 1) >= 0;
}

QString TIniList::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    const int h = FindSectionHeader(Section);
    if (h < 0) return Default;
    const int i = FindKeyLine(h, Ident);
    if (i < 0) return Default;
    return UnquoteValue(Line(i).sliced(Ident.size() + 1));
}

int TIniList::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    const QString s = ReadString(Section, Ident, QString());
    if (s.isEmpty()) return Default;
    return StrToIntDef(s, Default);
}

bool TIniList::ReadBoolean(const QString &Section, const QString &Ident, bool Default) const
{
    const QString s = ReadString(Section, Ident, QString());
    if (s.isEmpty()) return Default;
    return s == QLatin1String("1") || equalsFolded(s, u"TRUE");
}

void TIniList::ReplaceLine(int index, QStringView text)
{
    const QStringView old = Line(index);
    bool same = old.isEmpty() == text.isEmpty();
    if (same && !text.isEmpty()) {
        const bool ob = old.front() == u'[';
        const bool nb = text.front() == u'[';
        const qsizetype oe = old.indexOf(u'=');
        const qsizetype ne = text.indexOf(u'=');
        same = ob == nb && (!ob || equalsFolded(old, text)) && (oe < 0) == (ne < 0) &&
               (oe < 0 || equalsFolded(old.left(oe), text.left(ne)));
    }
    fDeadChars += old.size();
    fLines[std::size_t(index)] = text;
    fLinesCopyValid = false;
    if (!same) InvalidateIndex();
    DropUnusedTexts();
}

void TIniList::InsertLine(int index, QStringView text)
{
    const bool keep = fIndex && fIndex->valid;
    fLines.insert(fLines.begin() + index, text);
    fLinesCopyValid = false;
    if (!keep) return;
    if (index < LineCount() - 1) fIndex->shiftFrom(index);
    fIndex->add(index);
}

void TIniList::RemoveLeadingEmptyLines()
{
    std::size_t n = 0;
    while (n < fLines.size() && fLines[n].isEmpty()) ++n;
    if (n == 0) return;
    fLines.erase(fLines.begin(), fLines.begin() + std::ptrdiff_t(n));
    LinesChanged();
}

void TIniList::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    WriteStringView(Section, Ident, Value);
}

void TIniList::WriteStringView(const QString &Section, QStringView Ident, QStringView Value)
{
    FChanged = true;
    fUnsaved = true;
    bool plain = false;
    const QStringView line = OwnKeyLine(Ident, Value, plain);
    if (!fAppend && fLines.empty()) {
        InvalidateIndex();
        fAppend = std::make_unique<TAppend>();
    }
    if (fAppend) {
        if (AppendWrite(Section, Ident, line, plain)) return;
        fAppend.reset();
    }
    const int h = FindSectionHeader(Section);
    if (h < 0) {
        InsertLine(LineCount(), QStringView());
        InsertLine(LineCount(), OwnLine({u"[", Section, u"]"}));
        InsertLine(LineCount(), line);
        return;
    }
    // The write walk ends at the first empty line (or the last line).
    const int end = WriteWalkEnd(h);
    int match = -1;
    if (Ident.contains(u'=')) {
        const QString prefix = Ident.toString() + u'=';
        for (int i = h + 1; i <= end && match < 0; ++i)
            if (startsWithFolded(Line(i), prefix)) match = i;
    } else {
        match = Index().firstKeyLine(Ident, h, end);
    }
    if (match >= 0)
        ReplaceLine(match, line);
    else if (end > h && Line(end).isEmpty())
        InsertLine(end, line);
    else
        InsertLine(end + 1, line);
}

void TIniList::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TIniList::WriteBoolean(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// ---- TLargeIniFile ------------------------------------------------------------

namespace {
EUserError lineTooLong(const QString &file, qsizetype line)
{
    return EUserError(QStringLiteral("\"%1\": line %2 is longer than the %3 characters a layout line may have")
                          .arg(file)
                          .arg(line)
                          .arg(TLargeIniFile::kMaxLineChars));
}
} // namespace

QString TLargeIniFile::DecodeBytes(const QByteArray &bytes, TTextEncoding *encoding)
{
    TTextEncoding e = TTextEncoding::teAnsi;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        e = TTextEncoding::teUtf8;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        e = bytes[0] == '\xFF' ? TTextEncoding::teUtf16LE : TTextEncoding::teUtf16BE;
        QStringDecoder dec(e == TTextEncoding::teUtf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = dec(QByteArrayView(bytes).sliced(2));
    } else {
        text = decodeAnsi(bytes);
    }
    if (encoding) *encoding = e;
    return text;
}

namespace {
// True when b begins right after a and the CR LF that follows it: loaded
// CR LF text and lines written one after another lie so.
inline bool followsWithCrLf(QStringView a, QStringView b)
{
    const char16_t *end = a.utf16() + a.size();
    return a.utf16() != nullptr &&
           reinterpret_cast<std::uintptr_t>(b.utf16()) == reinterpret_cast<std::uintptr_t>(end) + 2 * sizeof(char16_t) &&
           end[0] == u'\r' && end[1] == u'\n';
}

// Calls run(text) for each run of lines lying one after another with CR LF
// between them; the run's own final CR LF is the caller's to add.
template <typename Run>
void forEachRun(const std::vector<QStringView> &lines, Run run)
{
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        // A run is cut after some thousands of units, so it is encoded while
        // its text is still in the cache the search brought it to.
        qsizetype size = lines[i].size();
        while (j + 1 < n && size < 4096 && followsWithCrLf(lines[j], lines[j + 1])) size += lines[++j].size() + 2;
        if (j == i) {
            run(lines[i]);
        } else {
            const char16_t *begin = lines[i].utf16();
            run(QStringView(begin, lines[j].utf16() + lines[j].size() - begin));
        }
        i = j + 1;
    }
}
} // namespace

QByteArray TLargeIniFile::EncodedBytes() const
{
    qsizetype total = 0;
    for (QStringView l : fLines) total += l.size() + 2;
    switch (fEncoding) {
    case TTextEncoding::teAnsi: {
        // One character, one byte.
        QByteArray b(total, Qt::Uninitialized);
        char *out = b.data();
        bool ok = true;
        forEachRun(fLines, [&](QStringView run) {
            ok = encodeAnsiTo(run, out) && ok;
            out += run.size();
            *out++ = '\r';
            *out++ = '\n';
        });
        fLostCharacters = !ok;
        return b;
    }
    case TTextEncoding::teUtf8: {
        // Run by run: a run ends where the whole text has a CR, and a lone
        // surrogate before a CR or at the end of a run becomes the same "?".
        QByteArray b;
        b.reserve(3 + total + total / 8);
        b.append("\xEF\xBB\xBF");
        forEachRun(fLines, [&](QStringView run) {
            b.append(run.toUtf8());
            b.append("\r\n", 2);
        });
        return b;
    }
    case TTextEncoding::teUtf16LE:
    case TTextEncoding::teUtf16BE: {
        // Two bytes a unit, in the file's order, straight from the lines.
        const bool le = fEncoding == TTextEncoding::teUtf16LE;
        QByteArray b(2 + total * 2, Qt::Uninitialized);
        char *out = b.data();
        std::memcpy(out, le ? "\xFF\xFE" : "\xFE\xFF", 2);
        out += 2;
        static const char16_t crLf[2] = {u'\r', u'\n'};
        auto put = [&](const char16_t *units, qsizetype count) {
            if (count == 0)
                return; // an empty line's view may have no data (memcpy takes no null)
            if (le) qToLittleEndian<char16_t>(units, count, out);
            else qToBigEndian<char16_t>(units, count, out);
            out += 2 * count;
        };
        forEachRun(fLines, [&](QStringView run) {
            put(run.utf16(), run.size());
            put(crLf, 2);
        });
        return b;
    }
    }
    return {};
}

TLargeIniFile::TLargeIniFile(const QString &FileName, int /*Initype*/) : FFilename(FileName)
{
    if (FFilename.isEmpty()) return;
    // A missing or unreadable file gives an empty store.
    QFile f(FFilename);
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return;
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        CheckLineLengths(bytes);
        LoadBytes(bytes);
        return;
    }
    // 8-bit text: a line has as many characters as bytes, so the lines cut
    // are measured instead of the bytes walked twice.
    LoadBytes(bytes);
    for (std::size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].size() > kMaxLineChars) {
            fLines.clear();
            throw lineTooLong(FFilename, qsizetype(i) + 1);
        }
}

void TLargeIniFile::CheckLineLengths(QByteArrayView bytes) const
{
    // No name, value or item of a display comes near this; a line beyond it is
    // refused before it costs many times its size to decode and index.
    const bool wide = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const qsizetype limit = kMaxLineChars * (wide ? 2 : 1);
    // No line of a file this short can pass it.
    if (bytes.size() <= limit) return;
    // A line ends at a CR or an LF (a CR LF pair counts as one line end), as
    // the lines are cut when loaded.
    qsizetype line = 0, refused = 0;
    cutByteLines(bytes.data(), bytes.size(), [&](qsizetype, qsizetype len) {
        ++line;
        if (len > limit && refused == 0) refused = line;
    });
    if (refused > 0)
        throw lineTooLong(FFilename, refused);
}

void TLargeIniFile::LoadBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        AdoptText(DecodeBytes(bytes, &fEncoding));
        return;
    }
    // 8-bit text and UTF-8: a line end is a single CR or LF byte in both, so
    // the bytes are cut into lines.
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    fEncoding = utf8 ? TTextEncoding::teUtf8 : TTextEncoding::teAnsi;
    const QByteArrayView body = QByteArrayView(bytes).sliced(utf8 ? 3 : 0);
    if (!utf8) {
        // One byte, one character: the lines sit at the same places in the
        // text decoded as a whole.
        std::vector<QStringView> lines;
        QString text = decodeAnsiLines(body, lines);
        AdoptLines(std::move(text), std::move(lines));
        return;
    }
    // Each line decoded on its own, as a broken sequence at a line's end
    // reads the same whether or not a line follows.
    const char *p = body.data();
    std::vector<std::pair<qsizetype, qsizetype>> places;
    places.reserve(std::size_t(body.size() / 32 + 1));
    QString text;
    text.reserve(body.size());
    cutByteLines(p, body.size(), [&](qsizetype start, qsizetype len) {
        places.emplace_back(text.size(), 0);
        text += QString::fromUtf8(p + start, len);
        places.back().second = text.size() - places.back().first;
    });
    AdoptText(std::move(text), places);
}

TLargeIniFile::TLargeIniFile(const QString &FileName, TFresh) : FFilename(FileName) {}

std::unique_ptr<TLargeIniFile> TLargeIniFile::CreateFresh(const QString &FileName)
{
    return std::unique_ptr<TLargeIniFile>(new TLargeIniFile(FileName, TFresh{}));
}

TLargeIniFile::~TLargeIniFile() = default;

QString TLargeIniFile::ReadString(const QString &Ident, const QString &Default) const
{
    return TIniList::ReadString(FSection, Ident, Default);
}
int TLargeIniFile::ReadInteger(const QString &Ident, int Default) const
{
    return TIniList::ReadInteger(FSection, Ident, Default);
}
bool TLargeIniFile::ReadBoolean(const QString &Ident, bool Default) const
{
    return TIniList::ReadBoolean(FSection, Ident, Default);
}
void TLargeIniFile::WriteString(const QString &Ident, const QString &Value)
{
    TIniList::WriteString(FSection, Ident, Value);
}
void TLargeIniFile::WriteStringView(QStringView Ident, QStringView Value)
{
    TIniList::WriteStringView(FSection, Ident, Value);
}
void TLargeIniFile::WriteInteger(const QString &Ident, int Value)
{
    TIniList::WriteInteger(FSection, Ident, Value);
}
void TLargeIniFile::WriteBoolean(const QString &Ident, bool Value)
{
    TIniList::WriteBoolean(FSection, Ident, Value);
}

void TLargeIniFile::GetSubKeys(QStringList &list) const
{
    list.clear();
    if (FSection.isEmpty()) {
        for (int i : BracketLines()) {
            const QStringView l = Line(i);
            const qsizetype close = l.indexOf(u']');
            list.append((close < 0 ? l.mid(1) : l.mid(1, close - 1)).toString());
        }
        return;
    }
    const int h = FindSectionHeader(FSection);
    if (h < 0) return;
    AppendLineKeys(h + 1, SectionEnd(h), list);
}

QStringList TLargeIniFile::GetSubKeys() const
{
    QStringList l;
    GetSubKeys(l);
    return l;
}

bool TLargeIniFile::HasKey(const QString &Ident) const
{
    if (FSection.isEmpty()) return false;
    const int h = FindSectionHeader(FSection);
    return h >= 0 && SectionHasKey(h, Ident);
}

bool TLargeIniFile::FindPartialName(const QString &Ident)
{
    const int h = FindSectionHeader(FSection);
    if (h < 0) return false;
    const int end = SectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        if (hasPrefix(Line(i), Ident)) {
            fCurrentPosition = i;
            return true;
        }
    }
    return false;
}

namespace {
// A number's decimal text without a QString.
struct TNumberText {
    char16_t buf[12];
    QStringView set(int n)
    {
        char16_t *end = buf + 12;
        char16_t *p = end;
        auto u = n < 0 ? 0u - unsigned(n) : unsigned(n);
        do {
            *--p = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0) *--p = u'-';
        return QStringView(p, end - p);
    }
};

// The n units at a and b are alike.
inline bool sameUnits(const char16_t *a, const char16_t *b, qsizetype n)
{
    return sameChars(reinterpret_cast<const QChar *>(a), reinterpret_cast<const QChar *>(b), n);
}

// line begins with a + b + c + d (case-sensitive)
bool startsWithParts(QStringView line, QStringView a, QStringView b, QStringView c, QStringView d = {})
{
    if (line.size() < a.size() + b.size() + c.size() + d.size()) return false;
    for (QStringView part : {a, b, c, d}) {
        if (!hasPrefix(line, part)) return false;
        line = line.mid(part.size());
    }
    return true;
}
} // namespace

int TLargeIniFile::GetNextItem(const QString &BaseName, QString &FontStr, QString &EffectsStr, QString &TextStr)
{
    TItemViews item;
    const int n = GetNextItem(BaseName, item);
    // Emptied, not freed: a list's items are read into the same strings.
    assignView(FontStr, item.Font);
    assignView(EffectsStr, item.Effects);
    if (item.Text.size() <= 1) assignView(TextStr, item.Text.isEmpty() ? QStringView() : item.Text[0]);
    else TextStr = item.JoinedText();
    return n;
}

QString TLargeIniFile::TItemViews::JoinedText() const
{
    if (Text.isEmpty()) return QString();
    qsizetype size = 2 * (Text.size() - 1);
    for (QStringView t : Text) size += t.size();
    QString out(size, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype k = 0; k < Text.size(); ++k) {
        if (k > 0) {
            *p++ = u'\r';
            *p++ = u'\n';
        }
        if (!Text[k].isEmpty()) std::memcpy(p, Text[k].data(), std::size_t(Text[k].size()) * sizeof(QChar));
        p += Text[k].size();
    }
    return out;
}

int TLargeIniFile::GetNextItem(const QString &BaseName, TItemViews &Item)
{
    Item.Font = Item.Effects = QStringView();
    Item.Text.clear();
    int pos = fCurrentPosition;
    const int count = LineCount();
    if (pos < 0 || pos >= count) return -1;
    const QStringView first = Line(pos);
    int n = -1;
    if (hasPrefix(first, BaseName)) {
        const qsizetype dash = findUnit(first.data(), u'-', 0, first.size());
        if (dash < first.size() && dash > BaseName.size())
            n = StrToIntDef(first.mid(BaseName.size(), dash - BaseName.size()), -1);
    }
    if (n < 0) return -1;
    // The item's keys all begin with BaseName, its number and "-".
    TValueBuilder item;
    item.add(BaseName).addDecimal(n).add(u'-');
    const QStringView head = item.view();
    // Without "=" in the head, a key's "=" comes straight after it in the
    // lines written by the program: the value is found without a walk.
    const bool headPlain = findUnit(head.data(), u'=', 0, head.size()) == head.size();
    TNumberText kText;
    // The value of line when it begins with head + name + number; a null
    // view when not.
    auto keyValue = [head, headPlain](QStringView line, QStringView name, QStringView number = {}) {
        const qsizetype keyLen = head.size() + name.size() + number.size();
        if (line.size() < keyLen || !sameUnits(line.utf16(), head.utf16(), head.size()) ||
            !sameUnits(line.utf16() + head.size(), name.utf16(), name.size()) ||
            !sameUnits(line.utf16() + head.size() + name.size(), number.utf16(), number.size()))
            return std::pair(false, QStringView());
        if (headPlain && line.size() > keyLen && line[keyLen] == u'=')
            return std::pair(true, unquoted(line.sliced(keyLen + 1)));
        return std::pair(true, unquoted(valueAfterEquals(line)));
    };
    if (const auto [is, value] = keyValue(Line(pos), u"Font"); is) {
        Item.Font = value;
        ++pos;
    }
    if (pos >= count) return -1;
    if (const auto [is, value] = keyValue(Line(pos), u"Effects"); is) {
        Item.Effects = value;
        ++pos;
    }
    for (int k = 0; pos < count; ++k) {
        const auto [is, value] = keyValue(Line(pos), u"Text", kText.set(k));
        if (!is) break;
        Item.Text.append(value);
        ++pos;
    }
    // A line that looks like an item but holds none of its keys (such as
    // "GMess03-Font") would otherwise be returned again and again.
    if (pos == fCurrentPosition) return -1;
    fCurrentPosition = pos;
    return n;
}

int TLargeIniFile::GetNextString(const QString &BaseName, QString &dataStr)
{
    QStringView v;
    const int n = GetNextString(BaseName, v);
    assignView(dataStr, v);
    return n;
}

int TLargeIniFile::GetNextString(const QString &BaseName, QStringView &dataStr)
{
    dataStr = QStringView();
    const int count = LineCount();
    if (fCurrentPosition < 0 || fCurrentPosition >= count) return -1;
    const QStringView line = Line(fCurrentPosition);
    int n = -1;
    if (hasPrefix(line, BaseName)) {
        const qsizetype eq = findUnit(line.data(), u'=', 0, line.size());
        if (eq < line.size() && eq > BaseName.size())
            n = StrToIntDef(line.mid(BaseName.size(), eq - BaseName.size()), -1);
    }
    if (n < 0) return -1;
    // A key that does not spell its number plainly ("T01") is not consumed;
    // returning its number would make the caller's loop repeat it for ever.
    TNumberText numText;
    if (!startsWithParts(line, BaseName, numText.set(n), u"")) return -1;
    QStringView v = valueAfterEquals(line);
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.mid(1, v.size() - 2);
    else if (v.size() == 1 && v.front() == u'"') v = {};
    dataStr = v;
    ++fCurrentPosition;
    return n;
}

void TLargeIniFile::CheckListEnd(const QString &BaseName)
{
    const int h = FindSectionHeader(FSection);
    if (h < 0 || BaseName.isEmpty()) return;
    const int end = SectionEnd(h);
    const int stop = fCurrentPosition;
    if (stop <= h || stop >= end) return;
    for (int i = stop; i < end; ++i) {
        if (!hasPrefix(Line(i), BaseName)) continue;
        // A crafted line may be very long: enough of it to find it.
        constexpr int kShown = 80;
        const QStringView line = Line(stop);
        const QString shown =
            line.size() > kShown ? line.left(kShown).toString() + QStringLiteral("...") : line.toString();
        NoteReadProblem(QStringLiteral("the list %1 stops at the line \"%2\"; the list's lines from there on "
                                       "are not loaded")
                            .arg(BaseName, shown));
        return;
    }
}

void TLargeIniFile::NoteReadProblem(const QString &Message) { fReadProblems.push_back({FSection, Message}); }

void TLargeIniFile::NoteListBeyondCapacity(const QString &BaseName, int first, int capacity)
{
    NoteReadProblem(QStringLiteral("the list %1 has places 0 to %2; %1%3 and any other item numbered above %2 are "
                                   "not loaded")
                        .arg(BaseName)
                        .arg(capacity - 1)
                        .arg(first));
}

std::vector<TLargeIniFile::TReadProblem> TLargeIniFile::TakeReadProblems()
{
    std::vector<TReadProblem> out;
    out.swap(fReadProblems);
    return out;
}

void TLargeIniFile::WriteFile(const QByteArray &bytes)
{
    writeFileAtomically(FFilename, bytes);
    fUnsaved = false;
}

void TLargeIniFile::SaveNow()
{
    if (FFilename.isEmpty()) return;
    WriteFile(EncodedBytes());
}

void TLargeIniFile::Flush()
{
    if (!fUnsaved) return;
    RemoveLeadingEmptyLines();
    if (FFilename.isEmpty()) {
        fUnsaved = false;
        return;
    }
    WriteFile(EncodedBytes());
}

} // namespace zp
