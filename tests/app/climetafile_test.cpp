// Metafiles in zephra-cli's pictures, exported by a vector editor (Inkscape)
// from one drawing at test time: drawn at their physical size (never
// enlarged), in the colours the file gives, with or without a placeable header.
#include "app/clitestutil.h"

#include <QImage>
#include <QProcess>

using namespace zp::test;

namespace {

// 200 x 100 pixels: a white frame around black, a red block on the black and a
// green block with a thick blue outline.
const char kDrawing[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
<rect x="0" y="0" width="200" height="100" fill="#ffffff"/>
<rect x="10" y="10" width="180" height="80" fill="#000000"/>
<rect x="20" y="20" width="80" height="60" fill="#ff0000"/>
<rect x="124" y="24" width="52" height="52" fill="#00ff00" stroke="#0000ff" stroke-width="8"/>
</svg>
)";

QString metafileElement(int section, const QRect &r, const QString &file)
{
    return QStringLiteral("[%1]\r\ntype=TFMTDisplay\r\nLocation=%2,%3,%4,%5,0,V,U,Picture %1\r\n"
                          "Font=Arial,22,$00FFFFFF,0\r\nText0=\"Base\"\r\nTMessage1-Font=Arial,22,$00FFFFFF,0\r\n"
                          "TMessage1-Text0=\"~%6\"\r\nTPeriods4=01/01/2020,00:00,12/31/2035,23:59,127,10,1,3\r\n\r\n")
        .arg(section)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(file);
}

class CliMetafile : public TempDirFixture {
protected:
    // The drawing exported by Inkscape as "emf" or "wmf".
    QString exportDrawing(const QString &type)
    {
        writeBytes(work("drawing.svg"), kDrawing);
        const QString out = work("drawing." + type);
        QProcess inkscape;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", fSandbox.path()); // its preferences stay in the sandbox
        env.insert("XDG_CONFIG_HOME", fSandbox.path() + "/config");
        env.insert("XDG_CACHE_HOME", fSandbox.path() + "/cache");
        inkscape.setProcessEnvironment(env);
        inkscape.start("inkscape", {work("drawing.svg"), "--export-type=" + type, "--export-filename=" + out});
        EXPECT_TRUE(inkscape.waitForFinished(120000)) << "inkscape (scripts/install-deps installs it) did not run";
        EXPECT_TRUE(QFileInfo(out).size() > 0) << inkscape.readAllStandardError().toStdString();
        return out;
    }

    QImage render(const QString &layoutText)
    {
        writeBytes(work("metafiles.zyn"), layoutText.toLatin1());
        const TProgramRun r = runCliProgram({"render", work("metafiles.zyn"), "-o", work("out.png"), "--state", "view",
                                             "--at", "2026-01-01 12:00"},
                                            fSandbox.path());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return QImage(work("out.png")).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(CliMetafile, DrawnAtTheirPhysicalSizeInTheFilesColours)
{
    // Inkscape writes its EMF at 1200 dpi (bounds 2500 x 1250 device pixels)
    // and its WMF with a placeable header; the same WMF without that header
    // keeps only its window records.
    const QString emf = exportDrawing("emf");
    const QString wmf = exportDrawing("wmf");
    const QByteArray placeable = readBytes(wmf);
    ASSERT_EQ(placeable.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
    writeBytes(work("headless.wmf"), placeable.mid(22));

    const QRect emfArea(0, 0, 400, 300), wmfArea(0, 320, 400, 150), headlessArea(420, 320, 200, 150);
    const QImage frame = render("[Master]\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n" +
                                metafileElement(0, emfArea, "drawing.emf") + metafileElement(1, wmfArea, "drawing.wmf") +
                                metafileElement(2, headlessArea, "headless.wmf"));
    ASSERT_EQ(frame.size(), QSize(640, 480));
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
               blue = qRgb(0, 0, 255);

    // 200 x 100 pixels centred in each element, not stretched to fill it.
    // The EMF's frame is 52.99 x 26.99 mm: 200 x 102 pixels.
    const struct {
        const char *what;
        QRect picture;
    } cases[] = {
        {"emf", QRect(100, 99, 200, 102)},
        {"placeable wmf", QRect(100, 345, 200, 100)},
        {"wmf without placeable header", QRect(420, 345, 200, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect &p = c.picture;
        const int midY = p.top() + 50;
        EXPECT_EQ(frame.pixel(p.left() + 3, midY), white);            // the frame's left edge
        EXPECT_EQ(frame.pixel(p.left() - 4, midY), black);            // the element beside the picture
        EXPECT_EQ(frame.pixel(p.center().x(), p.top() - 4), black);   // and above it
        EXPECT_EQ(frame.pixel(p.center().x(), p.top() + 3), white);
        EXPECT_EQ(frame.pixel(p.left() + 15, midY), black);
        // Opaque, as drawn: red over black stays red.
        EXPECT_EQ(frame.pixel(p.left() + 60, midY), red);
        EXPECT_EQ(frame.pixel(p.left() + 150, midY), green);
        EXPECT_EQ(frame.pixel(p.left() + 122, midY), blue); // the pen
    }
}

TEST_F(CliMetafile, WmfWithoutPlaceableHeaderOrWindowIsRefusedByName)
{
    // A standard header, one rectangle and the end: nothing says how large it is.
    const QByteArray wmf = QByteArray::fromHex("010009000003130000000000070000000000"
                                               "07000000" "1b04" "3200" "6400" "0000" "0000"
                                               "03000000" "0000");
    writeBytes(work("design/unsized.wmf"), wmf);
    writeBytes(work("design/unsized.zyn"), ("[Master]\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n" +
                                            metafileElement(0, QRect(0, 0, 200, 100), "unsized.wmf"))
                                               .toLatin1());
    const TProgramRun r = runCliProgram({"check", work("design/unsized.zyn")}, fSandbox.path());
    EXPECT_EQ(r.code, 2) << r.out.toStdString(); // problems found
    EXPECT_TRUE(r.err.contains(work("design/unsized.wmf")) &&
                r.err.contains("the metafile has neither a placeable header nor a window extent"))
        << r.err.toStdString();
}
