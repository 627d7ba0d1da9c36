// Metafiles as still pictures: a WMF and an EMF written here record by
// record, each filling its frame with red.
#include "common/testsupport.h"
#include "media/metafile.h"
#include "media/qvpicture.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace zp;

namespace {

// Little-endian words and double words.
class TRecords {
public:
    TRecords &w(int v) { return put(quint16(v)); }
    TRecords &d(qint64 v) { return put(quint32(v)); }
    QByteArray bytes;

private:
    template <typename T>
    TRecords &put(T v)
    {
        for (size_t i = 0; i < sizeof v; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// Placeable WMF of 100 x 50 pixels (96 units per inch) filled red.
QByteArray redWmf()
{
    TRecords body;
    body.d(5).w(0x020B).w(0).w(0);                       // SetWindowOrg
    body.d(5).w(0x020C).w(50).w(100);                    // SetWindowExt
    body.d(7).w(0x02FC).w(0).d(0x000000FF).w(0);         // CreateBrushIndirect: solid red
    body.d(4).w(0x012D).w(0);                            // SelectObject 0
    body.d(8).w(0x02FA).w(5).w(0).w(0).d(0);             // CreatePenIndirect: null pen
    body.d(4).w(0x012D).w(1);                            // SelectObject 1
    body.d(7).w(0x041B).w(50).w(100).w(0).w(0);          // Rectangle bottom, right, top, left
    body.d(3).w(0);                                      // EOF
    TRecords header;
    header.w(1).w(9).w(0x0300).d((18 + body.bytes.size()) / 2).w(2).d(8).w(0);
    TRecords placeable;
    placeable.d(0x9AC6CDD7).w(0).w(0).w(0).w(100).w(50).w(96).d(0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= quint16(quint8(placeable.bytes[2 * i]) | (quint8(placeable.bytes[2 * i + 1]) << 8));
    placeable.w(sum);
    return placeable.bytes + header.bytes + body.bytes;
}

// EMF with bounds (0, 0)-(99, 49) filled red.
QByteArray redEmf()
{
    TRecords body;
    body.d(39).d(24).d(1).d(0).d(0x000000FF).d(0); // CreateBrushIndirect 1: solid red
    body.d(37).d(12).d(1);                          // SelectObject 1
    body.d(37).d(12).d(0x80000008);                 // SelectObject NULL_PEN
    body.d(43).d(24).d(0).d(0).d(100).d(50);        // Rectangle
    body.d(14).d(20).d(0).d(16).d(20);              // EOF
    TRecords header;
    header.d(1).d(88).d(0).d(0).d(99).d(49).d(0).d(0).d(2645).d(1322).d(0x464D4520).d(0x10000)
        .d(88 + body.bytes.size()).d(6).w(2).w(0).d(0).d(0).d(0).d(1024).d(768).d(270).d(203);
    return header.bytes + body.bytes;
}

TEST(Metafile, WmfAndEmfDrawAsStillPicturesAtTheirSize)
{
    QTemporaryDir dir;
    const std::pair<const char *, QByteArray> cases[] = {{"drawing.wmf", redWmf()}, {"drawing.emf", redEmf()}};
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        zp::test::writeBytes(path, bytes);
        TPicture picture;
        ASSERT_NO_THROW(picture.LoadFromFile(path));
        EXPECT_EQ(picture.Width(), 100);
        EXPECT_EQ(picture.Height(), 50);
        QImage canvas(200, 100, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        picture.Draw(p, QRect(0, 0, 200, 100));
        p.end();
        EXPECT_EQ(canvas.pixel(100, 50), qRgb(255, 0, 0));
        EXPECT_EQ(canvas.pixel(20, 10), qRgb(255, 0, 0));
    }
}

// The header's description is text nobody draws: one that points past the
// file's end (libemf2svg read it there, a heap overflow under ASan) or runs
// without its terminator to the end leaves the drawing as it is.
TEST(Metafile, EmfDescriptionOutsideTheFileIsIgnored)
{
    QTemporaryDir dir;
    const QByteArray emf = redEmf();
    const auto withDescription = [&](quint32 count, quint32 offset) {
        QByteArray bytes = emf;
        qToLittleEndian<quint32>(count, bytes.data() + 60);
        qToLittleEndian<quint32>(offset, bytes.data() + 64);
        return bytes;
    };
    const std::pair<const char *, QByteArray> cases[] = {
        {"past the end", withDescription(8, quint32(emf.size()))},
        {"count past the end", withDescription(0x10000, 80)},
        {"no terminator before the end", withDescription(2, quint32(emf.size() - 4))},
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString path = dir.filePath(QStringLiteral("described.emf"));
        zp::test::writeBytes(path, bytes);
        TPicture picture;
        ASSERT_NO_THROW(picture.LoadFromFile(path));
        QImage canvas(100, 50, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        picture.Draw(p, QRect(0, 0, 100, 50));
        p.end();
        EXPECT_EQ(canvas.pixel(50, 25), qRgb(255, 0, 0));
    }
}

TEST(Metafile, BrokenMetafileShowsItsFileName)
{
    QTemporaryDir dir;
    for (const char *name : {"broken.wmf", "broken.emf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        zp::test::writeBytes(path, QByteArray(40, '\x01'));
        TQVPicture pict;
        EXPECT_EQ(pict.LoadText("~" + path + "\r\ncaption"), QString::fromLatin1(name));
        TPicture picture;
        EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic) << name;
    }
}

} // namespace
