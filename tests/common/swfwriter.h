#pragma once
// Tiny Flash movies for tests: a background colour, one coloured rectangle
// placed on the stage, optional ActionScript 2 bytecode in the first frame,
// and optionally more frames, from one of which on the rectangle has another
// colour. 12 frames a second. Uncompressed ("FWS") or zlib-compressed
// ("CWS"). Header-only.
#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zp::test {

class TSwfBits {
public:
    void put(std::uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            fBits.push_back((value >> i) & 1u);
    }
    void putSigned(std::int32_t value, int n) { put(std::uint32_t(value) & ((n >= 32) ? ~0u : ((1u << n) - 1)), n); }
    QByteArray bytes() const
    {
        QByteArray out((qsizetype(fBits.size()) + 7) / 8, '\0');
        for (size_t i = 0; i < fBits.size(); ++i)
            if (fBits[i])
                out[qsizetype(i / 8)] = char(uchar(out[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
        return out;
    }
    // Bits a signed field needs for value.
    static int signedBits(std::int32_t value)
    {
        std::uint32_t v = value < 0 ? ~std::uint32_t(value) : std::uint32_t(value);
        int n = 1;
        while (v) {
            ++n;
            v >>= 1;
        }
        return n;
    }

private:
    std::vector<bool> fBits;
};

inline void swfU16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void swfU32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline QByteArray swfRect(int xmin, int xmax, int ymin, int ymax)
{
    int n = 1;
    for (int v : {xmin, xmax, ymin, ymax})
        n = std::max(n, TSwfBits::signedBits(v));
    TSwfBits b;
    b.put(std::uint32_t(n), 5);
    for (int v : {xmin, xmax, ymin, ymax})
        b.putSigned(v, n);
    return b.bytes();
}

inline QByteArray swfTag(int code, const QByteArray &body)
{
    QByteArray out;
    if (body.size() < 63) {
        swfU16(out, (code << 6) | int(body.size()));
    } else {
        swfU16(out, (code << 6) | 0x3F);
        swfU32(out, std::uint32_t(body.size()));
    }
    return out + body;
}

inline QByteArray swfRgb(QColor c)
{
    QByteArray out;
    out.append(char(c.red()));
    out.append(char(c.green()));
    out.append(char(c.blue()));
    return out;
}

// ActionScript 2 bytecode pieces.
inline QByteArray asPush(const QString &text)
{
    QByteArray body;
    body.append('\0'); // a string
    body.append(text.toLatin1());
    body.append('\0');
    QByteArray out;
    out.append(char(0x96));
    swfU16(out, int(body.size()));
    return out + body;
}
inline QByteArray asGetVariable() { return QByteArray(1, char(0x1C)); }
inline QByteArray asTrace() { return QByteArray(1, char(0x26)); }
inline QByteArray asStringAdd() { return QByteArray(1, char(0x21)); }
// trace(name) for each variable, in order.
inline QByteArray asTraceVariables(const QStringList &names)
{
    QByteArray out;
    for (const QString &name : names)
        out += asPush(name) + asGetVariable() + asTrace();
    return out;
}
// trace(prefix + variable)
inline QByteArray asTraceJoined(const QString &prefix, const QString &variable)
{
    return asPush(prefix) + asPush(variable) + asGetVariable() + asStringAdd() + asTrace();
}

struct TSwfMovie {
    int version = 10;
    int width = 100, height = 80; // stage in pixels
    QColor background = Qt::blue;
    QColor shape = Qt::red;
    QRect shapeRect{0, 0, 50, 80}; // in pixels
    QByteArray actions;            // without the closing 0
    bool compressed = false;
    int frames = 1;
    int laterFrame = 0; // from this frame (1-based) on, the rectangle is laterShape
    QColor laterShape = Qt::green;
};

// DefineShape: one solid fill, no lines, a rectangle drawn with four edges.
inline QByteArray swfShapeTag(int id, QColor colour, const QRect &rect)
{
    const int x = rect.x() * 20, y = rect.y() * 20;
    const int w = rect.width() * 20, h = rect.height() * 20;
    QByteArray shape;
    swfU16(shape, id);
    shape += swfRect(x, x + w, y, y + h);
    shape.append(char(1));
    shape.append('\0');
    shape += swfRgb(colour);
    shape.append('\0');
    TSwfBits edges;
    edges.put(1, 4); // fill bits
    edges.put(0, 4); // line bits
    const int moveBits = std::max(TSwfBits::signedBits(x), TSwfBits::signedBits(y));
    edges.put(0, 1);       // a style change record
    edges.put(0b00101, 5); // fill style 1 and a move
    edges.put(std::uint32_t(moveBits), 5);
    edges.putSigned(x, moveBits);
    edges.putSigned(y, moveBits);
    edges.put(1, 1); // fill style 1
    const int n = std::max({TSwfBits::signedBits(w), TSwfBits::signedBits(h), TSwfBits::signedBits(-w),
                            TSwfBits::signedBits(-h), 2});
    const auto edge = [&](bool vertical, int delta) {
        edges.put(1, 1); // an edge
        edges.put(1, 1); // straight
        edges.put(std::uint32_t(n - 2), 4);
        edges.put(0, 1); // not general
        edges.put(vertical ? 1 : 0, 1);
        edges.putSigned(delta, n);
    };
    edge(false, w);
    edge(true, h);
    edge(false, -w);
    edge(true, -h);
    edges.put(0, 6); // end of shape
    shape += edges.bytes();
    return swfTag(2, shape);
}

inline QByteArray swfMovie(const TSwfMovie &m)
{
    QByteArray body = swfRect(0, m.width * 20, 0, m.height * 20);
    body.append('\0'); // 12 frames a second
    body.append(char(12));
    swfU16(body, std::max(1, m.frames));
    body += swfTag(9, swfRgb(m.background));
    body += swfShapeTag(1, m.shape, m.shapeRect);

    QByteArray place;
    place.append(char(0x06)); // has a character and a matrix
    swfU16(place, 1);         // depth
    swfU16(place, 1);         // character
    place.append('\0');       // identity matrix
    body += swfTag(26, place);
    if (!m.actions.isEmpty())
        body += swfTag(12, m.actions + QByteArray(1, '\0'));
    body += swfTag(1, {});
    for (int frame = 2; frame <= m.frames; ++frame) {
        if (frame == m.laterFrame) {
            body += swfShapeTag(2, m.laterShape, m.shapeRect);
            QByteArray replace;
            replace.append(char(0x03)); // moves to another character at the same depth
            swfU16(replace, 1);
            swfU16(replace, 2);
            body += swfTag(26, replace);
        }
        body += swfTag(1, {});
    }
    body += swfTag(0, {});

    QByteArray out(m.compressed ? "CWS" : "FWS");
    out.append(char(m.version));
    swfU32(out, std::uint32_t(8 + body.size()));
    if (m.compressed)
        out += qCompress(body, 9).mid(4); // qCompress puts the length in front of the zlib stream
    else
        out += body;
    return out;
}

} // namespace zp::test
