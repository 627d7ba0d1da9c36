// Every zephra-cli command given what scripts get wrong: files that are not
// there, folders, empty files, random bytes, a 200 MB file, UTF-16 without its
// BOM, outputs that cannot be written, bad option values. Each run ends with
// a non-zero status and an error naming the file and the problem, leaves no
// output behind and never crashes.
#include "app/clitestutil.h"
#include "platform/ansicodec.h"

#include <QRandomGenerator>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zp::test;

namespace {

// Fills a temporary folder with unusable files, then runs the command-line program on them and
// checks exit status, error text and what is left on disk. SetUp builds the inputs anew before
// each test, one sound layout among them, so that a failure can be pinned on the output or option
// alone. makePictureBombs hand-assembles the metafiles and bitmaps, later ones copying the headers
// of earlier ones, so its order matters. The first test walks a table of BadCase rows over one
// such folder; the others cover permissions, configurable picture limits and repeated sections.
class CliBadInput : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        QDir().mkpath(work("design"));
        ASSERT_TRUE(patternImage(32, 24, 1).save(work("design/back.jpg")));
        // The one layout meant to load. Rows about bad outputs and bad options use it, so their
        // failures cannot come from the input.
        const QString layout = QStringList{"[Master]", "BackgroundFileName=\"~back.jpg\"", "", "[0]",
                                           "type=TFloorDisplay", "Left=10", "Top=10", "Width=60", "Height=40"}
                                   .join("\r\n") + "\r\n";
        writeBytes(work("design/Lobby.zyn"), zp::encodeAnsi(layout));
        // The same layout as UTF-16 without the byte order mark.
        QByteArray utf16;
        // Low byte first: "[" becomes 5B 00. The text is ASCII, so each second byte is zero, and
        // without a byte order mark only that pattern tells the encoding.
        for (QChar c : layout) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        writeBytes(work("utf16.zyn"), utf16);
        writeBytes(work("empty.zyn"), QByteArray());
        writeBytes(work("empty.zip"), QByteArray());
        // The fixed seed gives the same noise on each run, so a failure can be repeated.
        QRandomGenerator random(14);
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        // Fills 65536 / 4 = 16384 whole words. The buffer starts uninitialized, so its size must
        // stay a multiple of four or the last bytes would hold whatever was in memory.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        writeBytes(work("garbage.zyn"), noise);
        writeBytes(work("garbage.zip"), noise);
        // 200 MB: random bytes at the start, the rest a hole in the file.
        writeBytes(work("big.zyn"), noise);
        QFile big(work("big.zyn"));
        // Grows the file from 64 KB to 209715200 bytes without writing them; on file systems with
        // sparse files it takes up hardly any disk space.
        ASSERT_TRUE(big.resize(qint64(200) << 20));
        // Folders carrying the extensions of real inputs, so the name alone does not give them
        // away.
        QDir().mkpath(work("folder.zyn"));
        QDir().mkpath(work("folder.zip"));
        writeBytes(work("afile.txt"), "a file, not a folder");
        makeSocket(work("socket.zyn"));
        // Outputs that are no file, and layouts a display never reads.
        ASSERT_EQ(::mkfifo(QFile::encodeName(work("fifo.out")).constData(), 0644), 0);
        // The link's target lies in a folder that is never created, so opening the link for
        // writing cannot create the file either.
        ASSERT_TRUE(QFile::link(work("nowhere/x.zip"), work("dangling.zip")));
        writeBytes(work("long.zyn"), "[Master]\r\nValidFloors=" + QByteArray(2 << 20, '1') + "\r\n");
        writeBytes(work("design/shadow.zyn"), "[Master]\r\nBackgroundFileName=\"~/etc/shadow\"\r\n");
        makePictureBombs();
    }

    // Pictures that cost far more to decode than their files' sizes say, each
    // named by a layout of its own: metafiles of 200 000 tiny records or of
    // 600 000 points, metafiles carrying a huge run-length bitmap, a TGA and a
    // BMP declaring hundreds of megapixels over holes in the file.
    void makePictureBombs()
    {
        // Appends the lowest `bytes` bytes of v, least significant first, as these formats store
        // numbers: le(out, 0x0F43, 2) appends 43 0F. Field widths are given by hand, so a wrong
        // count shifts all that follows.
        const auto le = [](QByteArray &out, quint64 v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.append(char((v >> (8 * i)) & 0xFF));
        };
        // Four times the 50000 records that the expected messages give as the limit.
        const int records = 200000;
        QByteArray emf;
        // The EMF header record: type 1, its own size 88, bounds 0,0 to 99,49, the frame in
        // hundredths of a millimetre, the signature and the version. These 48 bytes, the 12 after
        // them and the last 28 make up the 88.
        for (quint32 v : {1u, 88u, 0u, 0u, 99u, 49u, 0u, 0u, 2645u, 1322u, 0x464D4520u, 0x10000u})
            le(emf, v, 4);
        // Whole file size: header, 16 bytes a record and the 20-byte end record, here 88 + 3200000
        // + 20 = 3200108. It sits at offset 48, the record count at 52; the bitmap EMF below
        // overwrites both in its copy.
        le(emf, 88 + quint64(records) * 16 + 20, 4);
        // The header and the end record count too, hence 200002.
        le(emf, records + 2, 4);
        le(emf, 1, 4); // handles, reserved
        for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 270u, 203u})
            le(emf, v, 4);
        // Even steps move, odd steps draw, so each pair makes one short line inside the 100 x 50
        // bounds.
        for (int i = 0; i < records; ++i) { // MoveToEx, LineTo
            le(emf, i % 2 ? 54 : 27, 4);
            le(emf, 16, 4);
            le(emf, i % 100, 4);
            le(emf, i % 50, 4);
        }
        // The end record: type 14, size 20, no palette entries, and the size once more as its last
        // field.
        for (quint32 v : {14u, 20u, 0u, 16u, 20u})
            le(emf, v, 4);
        writeBytes(work("design/records.emf"), emf);

        QByteArray wmf;
        // The placeable header that precedes the WMF proper: key, handle, box 0,0 to 100,50, 96
        // units to the inch, a reserved field and a checksum, 22 bytes in all.
        le(wmf, 0x9AC6CDD7, 4);
        for (int v : {0, 0, 0, 100, 50, 96})
            le(wmf, quint64(v), 2);
        le(wmf, 0, 4);
        quint16 sum = 0;
        // The checksum is the XOR of the ten 16-bit words before it. The quint8 casts keep bytes
        // above 7F, such as the key's, from being sign-extended into the high half.
        for (int i = 0; i < 10; ++i)
            sum ^= quint16(quint8(wmf[2 * i]) | (quint8(wmf[2 * i + 1]) << 8));
        le(wmf, sum, 2);
        le(wmf, 0x0300090001, 6); // type, header size, version
        // WMF sizes count 16-bit words, not bytes: (18 + 2000000 + 6) / 2 = 1000012, the 6 being
        // the end record. The 22 bytes of the placeable header are left out.
        le(wmf, (18 + quint64(records) * 10 + 6) / 2, 4);
        le(wmf, 0, 2);
        le(wmf, 5, 4);
        le(wmf, 0, 2);
        for (int i = 0; i < records; ++i) { // LineTo y, x
            // Five words: two for the size, one for the function number, one for each coordinate.
            le(wmf, 5, 4);
            le(wmf, 0x0213, 2);
            le(wmf, quint64(i % 50), 2);
            le(wmf, quint64(i % 100), 2);
        }
        le(wmf, 3, 4);
        le(wmf, 0, 2);
        writeBytes(work("design/records.wmf"), wmf);
        // 2.4 MB of few records: twenty polylines of 30 000 points each.
        QByteArray polyline;
        // Size in words: three for size and function, one for the point count, two for each point,
        // so 60004 words or 120008 bytes.
        le(polyline, 3 + 1 + 2 * 30000, 4);
        le(polyline, 0x0325, 2);
        le(polyline, 30000, 2);
        for (int i = 0; i < 30000; ++i) {
            // Points in a polyline are stored x first, whereas the LineTo records above take y
            // first.
            le(polyline, quint64(i % 100), 2);
            le(polyline, quint64(i * 7 % 50), 2);
        }
        // Reuses the placeable header and the 18-byte header. The checksum still holds, since it
        // covers only the first 20 bytes and the patch below starts at byte 28.
        QByteArray points = wmf.left(22 + 18);
        const quint64 pointWords = (18 + 20 * quint64(polyline.size()) + 6) / 2;
        // The size field follows the 22-byte placeable header and the 6 bytes of type, header size
        // and version. It becomes (18 + 20 * 120008 + 6) / 2 = 1200092.
        for (int i = 0; i < 4; ++i)
            points[22 + 6 + i] = char((pointWords >> (8 * i)) & 0xFF);
        // Only twenty drawing records, but 600000 points. At four points to a record's worth, as
        // the expected message counts, that is 150000, so a limit on the number of records alone
        // would let this file through.
        for (int i = 0; i < 20; ++i)
            points += polyline;
        le(points, 3, 4);
        le(points, 0, 2);
        writeBytes(work("design/points.wmf"), points);

        // A 30000 x 30000 bitmap, run-length encoded as one "end of bitmap", in
        // a 150-byte WMF (STRETCHDIB) and EMF (STRETCHDIBITS).
        QByteArray dib;
        // The bitmap header: 40 bytes, then width and height. 30000 x 30000 is 900 million pixels,
        // claimed by a block of 52 bytes.
        for (quint64 v : {quint64(40), quint64(30000), quint64(30000)})
            le(dib, v, 4);
        le(dib, 1, 2);
        le(dib, 8, 2);
        // Compression 1 is 8-bit run-length encoding; then come the data size 2, two resolutions,
        // two colours used, and the two palette entries. The last value gives the bytes 00 01 00
        // 00, whose first two are the end-of-bitmap code.
        for (quint64 v : {quint64(1), quint64(2), quint64(0), quint64(0), quint64(2), quint64(0), quint64(0x00FF0000),
                          quint64(0x000000FF), quint64(0x0100)})
            le(dib, v, 4);
        QByteArray stretchDib;
        // In words: 6 bytes of size and function, 22 of parameters and the 52-byte bitmap make 80
        // bytes, so 40.
        le(stretchDib, (6 + 22 + quint64(dib.size())) / 2, 4);
        le(stretchDib, 0x0F43, 2);
        le(stretchDib, 0x00CC0020, 4);
        // WMF stores parameters in reverse order, height before width and y before x: the source
        // is 30000 x 30000, the destination 100 wide and 50 high.
        for (int v : {0, 30000, 30000, 0, 0, 50, 100, 0, 0}) // colour use, source and destination
            le(stretchDib, quint64(v), 2);
        stretchDib += dib;
        QByteArray bitmapWmf = wmf.left(22 + 18); // the placeable header and header of records.wmf
        // (18 + 80 + 6) / 2 = 52 words, patched in at the same offset as for the polylines.
        const quint64 words = (18 + quint64(stretchDib.size()) + 6) / 2;
        for (int i = 0; i < 4; ++i)
            bitmapWmf[22 + 6 + i] = char((words >> (8 * i)) & 0xFF);
        bitmapWmf += stretchDib;
        le(bitmapWmf, 3, 4);
        le(bitmapWmf, 0, 2);
        writeBytes(work("design/bitmap.wmf"), bitmapWmf);
        // The same record with a 4 x 3 bitmap of 32 bits declaring 0xFFFFFFFF
        // colours (libwmf allocated 12 GB for their table).
        QByteArray colours = bitmapWmf;
        // `at` counts from the start of the bitmap header, which lies at byte 68: 40 bytes of file
        // headers, then 28 of record header and parameters. Overwriting in place changes no
        // length, so the record and file sizes stay true.
        const auto put = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                colours[22 + 18 + 28 + at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put(4, 4);
        put(8, 3);
        // Two 16-bit fields in one write: the bytes 01 00 20 00 are one plane and 32 bits.
        put(12, 1 | (32u << 16)); // planes, bits a pixel
        put(16, 0);               // no compression
        // Only 12 bytes follow the 40-byte bitmap header in this record, so a reader must hold the
        // count against the data present before allocating a table.
        put(32, 0xFFFFFFFF);      // colours used
        writeBytes(work("design/colours.wmf"), colours);

        QByteArray stretchDibits;
        // Record type 81 and its size: 80 bytes of fixed fields plus the 52-byte bitmap, 132.
        for (quint64 v : {quint64(81), quint64(80) + quint64(dib.size())})
            le(stretchDibits, v, 4);
        // Offsets count from the start of the record. The bitmap header and palette start at 80
        // and take 52 - 4 = 48 bytes, so the pixel data starts at 76 + 52 = 128 and is 4 bytes
        // long.
        for (quint64 v : {quint64(0), quint64(0), quint64(99), quint64(49), quint64(0), quint64(0), quint64(0), quint64(0),
                          quint64(30000), quint64(30000), quint64(80), quint64(dib.size() - 4), quint64(76) + quint64(dib.size()),
                          quint64(4), quint64(0), quint64(0x00CC0020), quint64(100), quint64(50)})
            le(stretchDibits, v, 4);
        stretchDibits += dib;
        QByteArray bitmapEmf = emf.left(88);
        const quint64 emfBytes = 88 + quint64(stretchDibits.size()) + 20;
        // Overwrites the copied header's file size, 88 + 132 + 20 = 240, and its record count, now
        // 3: header, bitmap, end. Left alone, both would still describe the 200000 lines.
        for (int i = 0; i < 4; ++i)
            bitmapEmf[48 + i] = char((emfBytes >> (8 * i)) & 0xFF), bitmapEmf[52 + i] = char(i == 0 ? 3 : 0);
        bitmapEmf += stretchDibits;
        for (quint32 v : {14u, 20u, 0u, 16u, 20u})
            le(bitmapEmf, v, 4);
        writeBytes(work("design/bitmap.emf"), bitmapEmf);

        QByteArray tga(18, '\0');
        tga[2] = 2; // uncompressed true colour
        // Width 65535 and height 6500, low byte first; 6500 is 0x1964, stored as 64 19. Together
        // about 426 megapixels.
        tga[12] = char(0xFF), tga[13] = char(0xFF), tga[14] = char(6500 & 0xFF), tga[15] = char(6500 >> 8);
        tga[16] = 32;
        writeBytes(work("design/sparse.tga"), tga);
        QByteArray bmp("BM");
        // 192000000 bytes. A row of 8000 * 3 = 24000 bytes is already a multiple of four, so BMP's
        // row padding adds nothing.
        const quint64 bmpPixels = quint64(8000) * 8000 * 3;
        le(bmp, 54 + bmpPixels, 4);
        le(bmp, 0, 4);
        le(bmp, 54, 4);
        le(bmp, 40, 4);
        le(bmp, 8000, 4);
        le(bmp, 8000, 4);
        le(bmp, 1, 2);
        le(bmp, 24, 2);
        for (quint64 v : {quint64(0), bmpPixels, quint64(2835), quint64(2835), quint64(0), quint64(0)})
            le(bmp, v, 4);
        writeBytes(work("design/sparse.bmp"), bmp);
        // Grows both files to the full length their headers promise, so they cannot be turned down
        // as truncated and the pixel count must be the reason.
        ASSERT_TRUE(QFile(work("design/sparse.tga")).resize(18 + qint64(65535) * 6500 * 4));
        ASSERT_TRUE(QFile(work("design/sparse.bmp")).resize(54 + qint64(bmpPixels)));

        // 20 000 sections of one name, each naming the same undecodable picture.
        writeBytes(work("design/broken.png"), "not a picture");
        QByteArray repeated = "[Master]\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n";
        // The name [0] is the same each time on purpose; numbering the sections would make 20000
        // separate displays and defeat the repeated-section test.
        for (int i = 0; i < 20000; ++i)
            repeated += "[0]\r\ntype=TFMTDisplay\r\nLocation=0,0,400,300,0,V,U,Picture\r\nText0=\"~broken.png\"\r\n\r\n";
        writeBytes(work("design/repeated.zyn"), repeated);

        for (const char *name : {"records.emf", "records.wmf", "points.wmf", "bitmap.wmf", "colours.wmf", "bitmap.emf", "sparse.tga", "sparse.bmp"}) {
            const QString text = QStringList{"[Master]", "DesignWidth=640", "DesignHeight=480", "", "[0]",
                                             "type=TFMTDisplay", "Location=0,0,400,300,0,V,U,Picture",
                                             "Text0=\"~" + QString::fromLatin1(name) + "\""}
                                     .join("\r\n") + "\r\n";
            // The dot becomes a dash instead of the extension being dropped, because bitmap.emf
            // and bitmap.wmf would otherwise share one layout name. The replacement touches only
            // the file name, not the folder.
            writeBytes(work("design/" + QString::fromLatin1(name).replace('.', '-') + ".zyn"), zp::encodeAnsi(text));
        }
    }

    // Leaves a socket file at the path: bind creates the file, and closing the descriptor does not
    // remove it.
    static void makeSocket(const QString &path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Strictly less, so that a zero byte from the initialised struct remains after the name. A
        // long temporary folder path fails here instead of overrunning the array.
        ASSERT_LT(size_t(name.size()), sizeof addr.sun_path);
        memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
    }
};

struct BadCase {
    QStringList args;      // "@name" stands for work("name")
    // In the table, 64 goes with a misused command line and 1 with a file that cannot be read or
    // written. 2 stands for a check that found bad pictures, and for diff whatever the trouble,
    // even a missing argument.
    int status;
    QStringList mentions;  // what stderr must hold: the file ("@name": its full path) and the problem
    QString output;        // "@name": must not exist afterwards
};

} // namespace

// The rows share one folder, set up once for the whole test, so an output left by one row can also
// make a later row with the same output name fail.
TEST_F(CliBadInput, EachCommandNamesTheFileAndTheProblem)
{
    // collect and extract word a missing file differently from the other commands; their rows ask
    // only for the bare file name, not the full path.
    const QString notFound = "Configuration File not Found";
    const QList<BadCase> cases = {
        // check
        {{"check", "@missing.zyn"}, 1, {"@missing.zyn", "file not found"}, {}},
        {{"check", "@folder.zyn"}, 1, {"@folder.zyn", "is a folder"}, {}},
        {{"check", "@empty.zyn"}, 1, {"@empty.zyn", "the file is empty"}, {}},
        {{"check", "@garbage.zyn"}, 1, {"@garbage.zyn", "binary data"}, {}},
        {{"check", "@big.zyn"}, 1, {"@big.zyn", "too large for a layout"}, {}},
        {{"check", "@utf16.zyn"}, 1, {"@utf16.zyn", "UTF-16 text without a byte order mark"}, {}},
        {{"check", "@socket.zyn"}, 1, {"@socket.zyn", "not a regular file"}, {}},
        {{"check"}, 64, {"expected one or more layout files"}, {}},
        // pictures refused by what they would cost, before it is spent
        {{"check", "@design/records-emf.zyn"}, 2, {"@design/records.emf", "more than 50000 records"}, {}},
        {{"check", "@design/records-wmf.zyn"}, 2, {"@design/records.wmf", "more than 50000 records"}, {}},
        {{"check", "@design/points-wmf.zyn"}, 2,
         {"@design/points.wmf", "more than 50000 records' worth of drawing (a record, a polygon, four points"}, {}},
        {{"check", "@design/bitmap-wmf.zyn"}, 2,
         {"@design/bitmap.wmf", "a bitmap in the metafile: the picture is 30000 x 30000 pixels"}, {}},
        {{"check", "@design/colours-wmf.zyn"}, 2,
         {"@design/colours.wmf", "a bitmap in the metafile is damaged (its header or colour table does not fit)"}, {}},
        {{"check", "@design/bitmap-emf.zyn"}, 2,
         {"@design/bitmap.emf", "a bitmap in the metafile: the picture is 30000 x 30000 pixels"}, {}},
        {{"check", "@design/sparse-tga.zyn"}, 2,
         {"@design/sparse.tga", "65535 x 6500 pixels, more than the 40 megapixels"}, {}},
        {{"check", "@design/sparse-bmp.zyn"}, 2,
         {"@design/sparse.bmp", "8000 x 8000 pixels, more than the 40 megapixels"}, {}},
        {{"check", "@design/repeated.zyn"}, 2, {"@design/broken.png", "Cannot decode the picture"}, {}},
        // resave
        {{"resave", "@missing.zyn", "@out.zyn"}, 1, {"@missing.zyn", "file not found"}, "@out.zyn"},
        {{"resave", "@garbage.zyn", "@out.zyn"}, 1, {"@garbage.zyn", "binary data"}, "@out.zyn"},
        {{"resave", "@empty.zyn", "@out.zyn"}, 1, {"@empty.zyn", "empty"}, "@out.zyn"},
        {{"resave", "@design/Lobby.zyn", "@afile.txt/out.zyn"}, 1, {"afile.txt", "Cannot write"}, "@afile.txt/out.zyn"},
        {{"resave", "@design/Lobby.zyn", "@folder.zyn"}, 1, {"folder.zyn", "Cannot write"}, {}},
        // render
        {{"render", "@folder.zyn", "-o", "@out.png"}, 1, {"@folder.zyn", "is a folder"}, "@out.png"},
        {{"render", "@utf16.zyn", "-o", "@out.png"}, 1, {"@utf16.zyn", "UTF-16"}, "@out.png"},
        {{"render", "@design/Lobby.zyn", "-o", "@afile.txt/out.png"}, 1, {"afile.txt", "Cannot write"}, "@afile.txt/out.png"},
        {{"render", "@design/Lobby.zyn", "-o", "@out.png", "--scan", "-3"}, 64, {"--scan", "-3"}, "@out.png"},
        {{"render", "@design/Lobby.zyn", "-o", "@out.png", "--state", "running"}, 64, {"--state", "running"}, "@out.png"},
        {{"render", "@design/Lobby.zyn", "-o", "@out.png", "--at", "yesterday"}, 64, {"--at", "yesterday"}, "@out.png"},
        {{"render", "@design/Lobby.zyn"}, 64, {"-o OUT.png"}, {}},
        // simulate
        {{"simulate", "@missing.zyn", "-o", "@frames"}, 1, {"@missing.zyn", "file not found"}, "@frames"},
        {{"simulate", "@garbage.zyn", "-o", "@frames"}, 1, {"@garbage.zyn", "binary data"}, "@frames"},
        {{"simulate", "@design/Lobby.zyn", "-o", "@afile.txt/frames"}, 1, {"afile.txt", "is not a folder"}, "@afile.txt/frames"},
        {{"simulate", "@design/Lobby.zyn", "-o", "@frames", "--seconds", "0"}, 64, {"--seconds", "\"0\""}, "@frames"},
        {{"simulate", "@design/Lobby.zyn", "-o", "@frames", "--keys", "5:Warp"}, 64, {"--keys", "Warp"}, "@frames"},
        {{"simulate", "@design/Lobby.zyn", "-o", "@frames", "--seed"}, 64, {"--seed", "needs a value"}, "@frames"},
        // collect
        {{"collect", "@missing.zyn", "-o", "@c.zip"}, 1, {notFound, "missing.zyn"}, "@c.zip"},
        {{"collect", "@folder.zyn", "-o", "@c.zip"}, 1, {"@folder.zyn", "is a folder"}, "@c.zip"},
        {{"collect", "@empty.zyn", "-o", "@c.zip"}, 1, {"@empty.zyn", "empty"}, "@c.zip"},
        {{"collect", "@big.zyn", "-o", "@c.zip"}, 1, {"@big.zyn", "too large"}, "@c.zip"},
        {{"collect", "@design/Lobby.zyn", "-o", "@afile.txt/c.zip"}, 1, {"afile.txt"}, "@afile.txt/c.zip"},
        {{"collect", "@design/Lobby.zyn"}, 64, {"-o is required"}, {}},
        // usb-installer
        {{"usb-installer", "@garbage.zip", "-o", "@u.zip"}, 1, {"@garbage.zip", "Cannot open archive"}, "@u.zip"},
        {{"usb-installer", "@empty.zip", "-o", "@u.zip"}, 1, {"@empty.zip", "Cannot open archive"}, "@u.zip"},
        {{"usb-installer", "@folder.zip", "-o", "@u.zip"}, 1, {"@folder.zip", "is a folder"}, "@u.zip"},
        {{"usb-installer", "@design/Lobby.zyn", "-o", "@u.zip", "--password-file", "@nopw.txt"}, 1,
         {"@nopw.txt", "password file"}, "@u.zip"},
        // extract
        {{"extract", "@garbage.zip", "-o", "@x"}, 1, {"@garbage.zip", "Cannot open archive"}, "@x"},
        {{"extract", "@missing.zip", "-o", "@x"}, 1, {notFound, "missing.zip"}, "@x"},
        {{"extract", "@design/Lobby.zyn", "-o", "@x"}, 1, {"Not a collection or USB installer", "Lobby.zyn"}, "@x"},
        // design-set
        {{"design-set", "@utf16.zyn", "-o", "@set"}, 1, {"@utf16.zyn", "UTF-16"}, "@set"},
        {{"design-set", "@design/Lobby.zyn", "-o", "@set", "--on-conflict", "merge"}, 64, {"--on-conflict"}, "@set"},
        {{"design-set", "@design/Lobby.zyn", "-o", "@afile.txt/set"}, 1, {"afile.txt"}, "@afile.txt/set"},
        // the command line itself
        {{"resave", "@design/Lobby.zyn", "@fifo.out"}, 1, {"@fifo.out", "named pipe (FIFO)"}, {}},
        {{"render", "@design/Lobby.zyn", "-o", "@socket.zyn"}, 1, {"@socket.zyn", "socket"}, {}},
        {{"collect", "@design/Lobby.zyn", "-o", "@dangling.zip"}, 1, {"@dangling.zip", "does not exist"}, {}},
        {{"check", "@long.zyn"}, 1, {"@long.zyn", "line 2 is longer than the 1048576 characters"}, {}},
        {{"collect", "@design/shadow.zyn", "-o", "@c.zip"}, 1, {"BackgroundFileName", "/etc/shadow", "not a picture"}, "@c.zip"},

        {{"diff", "@design/Lobby.zyn", "@missing.zyn"}, 2, {"@missing.zyn", "file not found"}, {}},
        {{"diff", "@garbage.zyn", "@design/Lobby.zyn"}, 2, {"@garbage.zyn", "binary data"}, {}},
        {{"diff", "@design/Lobby.zyn", "@long.zyn"}, 2, {"line 2 is longer"}, {}},
        {{"diff", "@design/Lobby.zyn", "@design/Lobby.zyn", "--png", "@afile.txt/d.png"}, 2, {"afile.txt", "Cannot write"}, "@afile.txt/d.png"},
        {{"diff", "@design/Lobby.zyn"}, 2, {"expected two layout files"}, {}},
        {{"replace", "@garbage.zyn", "--text", "a", "b"}, 1, {"@garbage.zyn", "binary data", "left as it was"}, {}},
        {{"replace", "@utf16.zyn", "--text", "a", "b"}, 1, {"@utf16.zyn", "UTF-16"}, {}},
        {{"replace", "@design/Lobby.zyn", "--font", "Arial"}, 64, {"--font takes two values"}, {}},
        {{"report", "@garbage.zyn", "-o", "@r"}, 1, {"@garbage.zyn", "binary data", "nothing was written"}, "@r"},
        {{"report", "@design/Lobby.zyn", "-o", "@afile.txt/r"}, 1, {"afile.txt", "is not a folder"}, "@afile.txt/r"},
        {{"report", "@design/Lobby.zyn", "-o", "@r", "--at", "soon"}, 64, {"--at", "soon"}, "@r"},

        {{"frobnicate", "@design/Lobby.zyn"}, 64, {"unknown command \"frobnicate\""}, {}},
        {{}, 64, {"Usage: zephra-cli COMMAND"}, {}},
        {{"check", "@design/Lobby.zyn", "--verbose"}, 64, {"unknown option \"--verbose\""}, {}},
    };
    // Only a leading "@" is replaced: "@out.png" becomes the full path in the work folder,
    // "--scan" stays as it is. Mentions go through it too, so an expected text cannot itself begin
    // with "@".
    const auto expand = [this](const QString &s) { return s.startsWith('@') ? work(s.mid(1)) : s; };
    for (const BadCase &c : cases) {
        QStringList args;
        for (const QString &a : c.args)
            args << expand(a);
        SCOPED_TRACE(args.join(' ').toStdString());
        const TProgramRun r = runCliProgram(args, fSandbox.path());
        // EXPECT rather than ASSERT, here and below, so one failing row does not hide the rows
        // after it; the trace says which command line failed.
        EXPECT_EQ(r.code, c.status) << r.err.toStdString();
        for (const QString &m : c.mentions)
            EXPECT_TRUE(r.err.contains(expand(m))) << "stderr lacks " << expand(m).toStdString() << ":\n"
                                                   << r.err.toStdString();
        // Rows leave the output empty when the command writes none or when the path was there
        // beforehand, such as the folder, the pipe and the socket.
        if (!c.output.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(expand(c.output))) << "left behind";
        }
        // Looks for sanitizer reports in the error text, since undefined-behaviour reports need
        // not stop the program and the exit status could still match.
        EXPECT_FALSE(r.err.contains("AddressSanitizer") || r.err.contains("runtime error")) << r.err.toStdString();
    }
    // Nothing half-written beside the outputs either.
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(' ').toStdString();
}

// Permissions mean nothing to root, who runs the CI: these run only as a user.
TEST_F(CliBadInput, FilesAndFoldersWithoutPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and writes everything";
    ASSERT_TRUE(QFile::copy(work("design/Lobby.zyn"), work("locked.zyn")));
    // An empty permission set is mode 0: not even the owner may read the copy. The original stays
    // readable for the render run below.
    ASSERT_TRUE(QFile::setPermissions(work("locked.zyn"), QFileDevice::Permissions()));
    QDir().mkpath(work("readonly"));
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(work("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const TProgramRun check = runCliProgram({"check", work("locked.zyn")}, fSandbox.path());
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.err.contains(work("locked.zyn")) && check.err.contains("Permission denied")) << check.err.toStdString();
    const TProgramRun render =
        runCliProgram({"render", work("design/Lobby.zyn"), "-o", work("readonly/out.png")}, fSandbox.path());
    EXPECT_EQ(render.code, 1);
    EXPECT_TRUE(render.err.contains(work("readonly"))) << render.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("readonly/out.png")));
    // Deleting files needs write permission on their folder, so it is given back for the clean-up.
    // Only EXPECTs stand between the locking and this line, so a failed check still gets here.
    QFile::setPermissions(work("readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The picture limits are the settings file's: lowered, they refuse what the
// defaults let through, naming the picture and the setting.
TEST_F(CliBadInput, PictureLimitsComeFromTheSettings)
{
    // 1.2 megapixels, chosen to lie between the lowered limit of 1 and the default of 40.
    ASSERT_TRUE(patternImage(1200, 1000, 3).save(work("design/large.png")));
    writeBytes(work("design/large.zyn"),
               zp::encodeAnsi("[Master]\r\nBackgroundFileName=\"~large.png\"\r\nDesignWidth=1200\r\nDesignHeight=1000\r\n"));
    // Exactly at the lowered limit: one megapixel of 16 bits a channel, which
    // Qt decodes to eight bytes a pixel.
    QImage deep(1000, 1000, QImage::Format_RGBA64);
    // A QImage created by size has undefined pixels until it is filled.
    deep.fill(QColor(200, 30, 40));
    ASSERT_TRUE(deep.save(work("design/deep.png")));
    writeBytes(work("design/deep.zyn"),
               zp::encodeAnsi("[Master]\r\nBackgroundFileName=\"~deep.png\"\r\nDesignWidth=1000\r\nDesignHeight=1000\r\n"));
    // The order matters: the run with default limits takes only the first entry. records-emf would
    // be refused there too, as its 200000 records exceed the default 50000.
    const QStringList layouts = {work("design/large.zyn"), work("design/records-emf.zyn"), work("design/deep.zyn")};
    const TProgramRun defaults = runCliProgram(QStringList{"check"} + layouts.mid(0, 1), fSandbox.path());
    EXPECT_EQ(defaults.code, 0) << defaults.err.toStdString();

    // Must be written after the default run and before the next one; the same large.png then
    // passes first and is refused second, with only this file changed.
    writeBytes(fSandbox.filePath("config/ZephrapiDesigner18.ini"), "[Pictures]\nMaxMegapixels=1\nMaxMetafileRecords=1000\n");
    const TProgramRun lowered = runCliProgram(QStringList{"check"} + layouts, fSandbox.path());
    EXPECT_EQ(lowered.code, 2);
    EXPECT_TRUE(lowered.err.contains(work("design/large.png")) &&
                lowered.err.contains("1200 x 1000 pixels, more than the 1 megapixels a picture may have ([Pictures] MaxMegapixels"))
        << lowered.err.toStdString();
    EXPECT_TRUE(lowered.err.contains(work("design/records.emf")) &&
                lowered.err.contains("more than 1000 records' worth of drawing") && lowered.err.contains("[Pictures] MaxMetafileRecords"))
        << lowered.err.toStdString();
    // The limit itself is allowed: 1000 x 1000 is not more than one megapixel. Counting its
    // 8000000 decoded bytes at four to a pixel would give two megapixels and wrongly refuse it.
    EXPECT_FALSE(lowered.err.contains("deep.png")) << lowered.err.toStdString();
}

// A layout whose section name repeats thousands of times: only the first
// section is loaded, so its picture is decoded and reported once, not once per
// repeat (each repeat is still reported as a repeat).
TEST_F(CliBadInput, RepeatedSectionsNameTheirPictureOnce)
{
    // The whole message with the full path is counted, so other lines that mention the picture or
    // the repeated section do not add to the number.
    const QString picture = "Cannot decode the picture \"" + work("design/broken.png") + "\"";
    for (const QString &mode : {QString(), QString("--lint")}) {
        SCOPED_TRACE(mode.toStdString());
        QStringList args{"check"};
        // An empty string passed on would reach the program as an argument of its own, so the
        // plain run adds nothing.
        if (!mode.isEmpty())
            args << mode;
        const TProgramRun r = runCliProgram(args << work("design/repeated.zyn"), fSandbox.path());
        EXPECT_EQ(r.code, 2);
        // Both streams are joined because the picture must be reported once in total, whichever
        // stream a mode writes to.
        const QString all = r.out + r.err;
        // The 20000 sections can produce very long output, so a failure prints only its first 2000
        // characters.
        EXPECT_EQ(all.count(picture), 1) << all.left(2000).toStdString();
    }
}
