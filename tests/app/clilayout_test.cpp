// zephra-cli check, resave and render, run in-process on the example design
// and on small layouts written by the tests.
#include "app/commands.h"
#include "app/clitestutil.h"
#include "platform/clock.h"
#include "render/effectlabel.h"
#include "surface/timedatedisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the zephra-cli commands with whole argument lists and checks the exit status, the text on
// both output streams and the files left behind. Most tests go through runCli, which calls the
// command inside the test process; where the real program's exit code or exact bytes matter,
// runCliProgram starts the built binary. The expected statuses keep failures apart: 0 for success,
// 1 for a file or section that cannot be used, 2 for a layout that loads with problems, 64 for
// refused arguments. Tests write into their own temporary folder, but in-process runs share the
// current folder, the clock and the date format with each other.
const QString kExample = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn");

// Result of one in-process run. The status starts at -1, which no test expects, so a result that
// was never filled in cannot pass for a success.
struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Puts the program name in front, since run takes the list as main would get it, so callers pass
// only the command and its arguments. googletest allows one capture per stream at a time and each
// Get call ends its capture, so calls must not nest.
TRun runCli(const QStringList &args)
{
    TRun r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.status = zp::cli::run(QStringList{QStringLiteral("zephra-cli")} + args);
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

// A plain, case-sensitive substring search on the UTF-8 form of the part. It does not tie the part
// to a whole line, so expected strings may stop short of the line's end.
bool contains(const std::string &text, const QString &part) { return text.find(part.toStdString()) != std::string::npos; }

// The layouts go to disk as Latin-1, one byte per character. The texts used here are plain ASCII,
// so nothing is lost, and the line ends are spelled out in each string.
void writeText(const QString &path, const QString &text) { zp::test::writeBytes(path, text.toLatin1()); }

// A small layout with one good element, one unknown class, a missing
// picture and a file that is not a picture.
QString brokenLayout()
{
    // The caller has to write notapicture.png beside the layout and leave nothere.jpg and
    // missing.png absent; otherwise the three picture problems are no longer of the two kinds the
    // test is after, missing and unreadable.
    return QStringLiteral("[Master]\r\nBackgroundFileName=\"~nothere.jpg\"\r\nDesignWidth=320\r\nDesignHeight=200\r\n\r\n"
                          "[0]\r\ntype=TFloorDisplay\r\nLocation=10,10,100,50,0,V,U,Floor\r\n"
                          "FScan3-Text0=\"~missing.png\"\r\nFScan4-Text0=\"~notapicture.png\"\r\n\r\n"
                          "[1]\r\ntype=TNoSuchDisplay\r\n");
}

// ---- check ----------------------------------------------------------------------

TEST(CliCheck, ListsTheExampleDesign)
{
    const TRun r = runCli({QStringLiteral("check"), kExample});
    EXPECT_EQ(r.status, 0) << r.err;
    // These are substring matches: "live-data type: " only asks that the line is there, whatever
    // type follows, while the bounds must be exact. The same bounds are repeated in the CliRender
    // fixture.
    for (const char *line : {"design size: 640 x 480", "scan range: 1 - 33", "live-data type: ",
                             "[0] TArrowDisplay \"Direction Display\" bounds 270,30 100x100 car 0",
                             "[1] TFloorDisplay \"Floor Position\" bounds 120,160 400x220 car 0", "problems: none"})
        EXPECT_TRUE(contains(r.out, QString::fromLatin1(line))) << line << "\n" << r.out;
}

TEST(CliCheck, UnreadableFileExitsOneNamingIt)
{
    QTemporaryDir dir;
    struct {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("absent.zyn")), "file not found"},
        {dir.path(), "is a folder"},
    };
    // Each path goes through both commands, four runs in all, because a layout that cannot be
    // opened has to end the same way whether it is listed or drawn.
    for (const auto &c : cases) {
        for (const char *command : {"check", "render"}) {
            QStringList args{QString::fromLatin1(command), c.path};
            // Without -o, render would be refused with status 64 for its arguments and the bad
            // path would never be reported.
            if (QByteArray(command) == "render")
                args << QStringLiteral("-o") << dir.filePath(QStringLiteral("x.png"));
            const TRun r = runCli(args);
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_TRUE(contains(r.err, c.path)) << r.err;
            EXPECT_TRUE(contains(r.err, QString::fromLatin1(c.reason))) << r.err;
        }
    }
}

TEST(CliCheck, LoadErrorsAndPictureProblemsExitTwo)
{
    QTemporaryDir dir;
    const QString layout = dir.filePath(QStringLiteral("broken.zyn"));
    writeText(layout, brokenLayout());
    // The file has to exist with contents that are no picture; if it were absent, this would be a
    // second case of "picture file not found".
    writeText(dir.filePath(QStringLiteral("notapicture.png")), QStringLiteral("plain text"));
    const TRun r = runCli({QStringLiteral("check"), layout});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.out, QStringLiteral("design size: 320 x 200")));
    EXPECT_TRUE(contains(r.out, QStringLiteral("[0] TFloorDisplay \"Floor\"")));
    // The four are the background, the two FScan pictures and the unknown class. The good element
    // is still listed, so one bad section does not stop the rest from loading.
    EXPECT_TRUE(contains(r.out, QStringLiteral("problems: 4"))) << r.out << r.err;
    EXPECT_TRUE(contains(r.err, layout + QStringLiteral(": [1]: Class TNoSuchDisplay not found"))) << r.err;
    EXPECT_TRUE(contains(r.err, QStringLiteral("[Master] BackgroundFileName: \"nothere.jpg\": picture file not found")))
        << r.err;
    EXPECT_TRUE(contains(r.err, QStringLiteral("[0] FScan3-Text0: \"missing.png\": picture file not found"))) << r.err;
    // Only the start of the line is compared, up to the file name; the reason the picture could
    // not be read is left open.
    EXPECT_TRUE(contains(r.err, QStringLiteral("[0] FScan4-Text0: \"notapicture.png\": "))) << r.err;
}

// Lines the loader passes over or values it has to bound are problems: check
// and resave name them and exit 2.
TEST(CliCheck, SkippedLinesAndBoundedValuesExitTwo)
{
    const QString master = QStringLiteral("[Master]\r\nDesignWidth=640\r\n\r\n");
    // Each layout holds a single fault, so the total stays at one problem. A list ends at its
    // first line that does not fit: FScan1 is loaded, FScan03 stops the list, and FScan5 is lost
    // too although its own key is well formed. Values out of range are bounded instead: the
    // ticker's height of 200000 becomes 8192, while its width of 100 is within 0 to 8192 and
    // stays.
    const struct {
        const char *what;
        QString layout;
        const char *listed;  // a line of check's listing
        const char *problem; // the problem line after "<file>: "
    } cases[] = {
        {"a numbered key with a leading zero",
         master + QStringLiteral("[0]\r\ntype=TFloorDisplay\r\nLocation=0,0,100,50,0,V,U,Floor\r\n"
                                 "FScan1-Text0=\"A\"\r\nFScan03-Text0=\"B\"\r\nFScan5-Text0=\"C\"\r\n"),
         "[0] TFloorDisplay \"Floor\"",
         "[0]: the list FScan stops at the line \"FScan03-Text0=\"B\"\"; the list's lines from there on are not "
         "loaded"},
        {"a period key with a leading zero",
         master + QStringLiteral("[0]\r\ntype=TFMTDisplay\r\nLocation=0,0,100,50,0,V,U,Messages\r\n"
                                 "TMessage1-Text0=\"Hello\"\r\nTPeriods01=x\r\nTPeriods8=y\r\n"),
         "[0] TFMTDisplay \"Messages\"", "[0]: the list TPeriods stops at the line \"TPeriods01=x\""},
        {"an unknown suffix",
         master + QStringLiteral("[0]\r\nadvtype=TGenericDisplay\r\nLocation=0,0,100,50,0,V,U,Generic\r\n"
                                 "GMess1-Text0=\"A\"\r\nGMess2-Colour=1\r\nGMess3-Text0=\"C\"\r\n"),
         "[0] TGenericDisplay \"Generic\"", "[0]: the list GMess stops at the line \"GMess2-Colour=1\""},
        {"a section name used twice",
         master + QStringLiteral("[0]\r\ntype=TFloorDisplay\r\nLocation=0,0,100,50,0,V,U,First\r\n\r\n"
                                 "[0]\r\ntype=TArrowDisplay\r\nLocation=0,60,100,50,0,V,U,Second\r\n"),
         "elements: 1", "[0]: the section [0] appears more than once; only the first one is loaded"},
        {"a destination grid beyond the dialog's",
         master + QStringLiteral("[0]\r\nadvtype=TDestinationDisplay\r\nLocation=0,0,100,50,-1,V,U,Dest\r\n"
                                 "DestInfo=2000000000,0,40,0,100000,100000,7\r\n"),
         "[0] TDestinationDisplay \"Dest\"",
         "[0]: DestInfo \"2000000000,0,40,0,100000,100000,7\": rows and columns go up to 32; the grid is now rows 1, "
         "columns 32, cells 32"},
        {"a tall stock ticker",
         master + QStringLiteral("[0]\r\nadvtype=TStockTickerDisplay\r\nLocation=0,0,100,200000,0,V,U,Ticker\r\n"),
         "[0] TStockTickerDisplay \"Ticker\" bounds 0,0 100x8192",
         "[0]: the element size 100 x 200000 lies outside 0 to 8192; using 100 x 8192"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString layout = dir.filePath(QStringLiteral("problem.zyn"));
        writeText(layout, c.layout);
        // check as the user runs it: the program, its exit code and its output.
        const zp::test::TProgramRun p = zp::test::runCliProgram({QStringLiteral("check"), layout}, dir.path());
        EXPECT_EQ(p.code, 2) << p.out.toStdString() << p.err.toStdString();
        EXPECT_TRUE(p.err.contains(layout + QStringLiteral(": ") + QString::fromLatin1(c.problem))) << p.err.toStdString();
        // The in-process run must agree with the program on the status and the problem line, so a
        // difference between the two ways of starting the command shows up here.
        const TRun r = runCli({QStringLiteral("check"), layout});
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, QString::fromLatin1(c.listed))) << r.out;
        // A list that is cut off counts once, however many lines go with it: the first case loses
        // FScan03 and FScan5 and still reports one problem.
        EXPECT_TRUE(contains(r.out, QStringLiteral("problems: 1"))) << r.out << r.err;
        EXPECT_TRUE(contains(r.err, layout + QStringLiteral(": ") + QString::fromLatin1(c.problem))) << r.err;

        // resave has to name the same problem and return 2, so that nobody takes the copy for a
        // complete one when the loader passed over lines or changed a value.
        const TRun again = runCli({QStringLiteral("resave"), layout, dir.filePath(QStringLiteral("again.zyn"))});
        EXPECT_EQ(again.status, 2);
        EXPECT_TRUE(contains(again.err, QString::fromLatin1(c.problem))) << again.err;
    }
}

// ---- resave ------------------------------------------------------------------------

TEST(CliResave, EveryExampleChecksCleanAndComesBackByteForByte)
{
    QTemporaryDir dir;
    for (const char *example : {"lobby/lobby.zyn", "tower/tower.zyn", "multicar/multicar.zyn", "media/media.zyn"}) {
        const QString layout = QStringLiteral(ZP_SOURCE_DIR "/examples/") + QLatin1String(example);
        const TRun check = runCli({QStringLiteral("check"), layout});
        EXPECT_EQ(check.status, 0) << example << ": " << check.err;
        EXPECT_TRUE(contains(check.out, QStringLiteral("problems: none"))) << example;
        const QString out = dir.filePath(QStringLiteral("again.zyn"));
        const TRun r = runCli({QStringLiteral("resave"), layout, out});
        // This has to be an ASSERT: the output name is the same for every example, so after a
        // failed resave the comparison below could read the previous example's copy.
        ASSERT_EQ(r.status, 0) << example << ": " << r.err;
        // Comparing bytes means the examples must be stored exactly as the program writes them. An
        // example edited by hand, with other line ends or key order for instance, fails here until
        // it has been resaved.
        EXPECT_EQ(zp::test::readBytes(out), zp::test::readBytes(layout)) << example;
    }
}

TEST(CliResave, HandWrittenLayoutIsNormalisedOnceAndThenStable)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("hand.zyn"));
    // Nearly everything here differs from the written form. Plain line feeds become CRLF, section
    // [3] becomes [0] as the first element, "Location=5,5" is filled up with a size of 100 x 50,
    // the other fields and the name, and the range "4..6" comes back as "4-6,". The master section
    // also gains the background key that was left out.
    writeText(in, QStringLiteral("[Master]\nUseAscii=true\nDesignWidth=800\nDesignHeight=600\n"
                                 "[3]\ntype=TArrowDisplay\nLocation=5,5\nUpDirection=\"~down.png\"\nNoDisplay=4..6\n"));
    const QString once = dir.filePath(QStringLiteral("once.zyn"));
    const QString twice = dir.filePath(QStringLiteral("twice.zyn"));
    ASSERT_EQ(runCli({QStringLiteral("resave"), in, once}).status, 0);
    ASSERT_EQ(runCli({QStringLiteral("resave"), once, twice}).status, 0);
    const QByteArray first = zp::test::readBytes(once);
    // The second pass reads what the first one wrote and must change nothing, so a layout settles
    // after one resave instead of drifting with each save.
    EXPECT_EQ(zp::test::readBytes(twice), first);
    EXPECT_TRUE(first.startsWith("[Master]\r\nBackgroundFileName=\"~\"\r\n"));
    EXPECT_TRUE(first.contains("\r\nDesignWidth=800\r\nDesignHeight=600\r\n"));
    EXPECT_TRUE(first.contains("\r\n\r\n[0]\r\ntype=TArrowDisplay\r\nLocation=5,5,100,50,0,V,U,Direction Display\r\n"));
    EXPECT_TRUE(first.contains("UpDirection=\"~down.png\"\r\n"));
    EXPECT_TRUE(first.contains("NoDisplay=4-6,\r\n"));
}

TEST(CliResave, UnwritableTargetExitsOneNamingIt)
{
    QTemporaryDir dir;
    // The example itself loads without problems, so the status of 1 can only come from writing.
    // The missing folders are not created for the user.
    const QString out = dir.filePath(QStringLiteral("no/such/folder/out.zyn"));
    const TRun r = runCli({QStringLiteral("resave"), kExample, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, out)) << r.err;
    EXPECT_FALSE(QFile::exists(out));
}

// ---- render -------------------------------------------------------------------------

class CliRender : public ::testing::Test {
protected:
    // Returns the picture in RGB32, so that images from different sources can be compared with ==.
    // Every call writes the same file, but a QImage holds its pixels in memory, so pictures from
    // earlier calls stay valid. The status check is an EXPECT because googletest's ASSERT macros
    // cannot be used in a function that returns a value.
    QImage render(const QStringList &extra, int expectedStatus = 0)
    {
        const QString out = dir.filePath(QStringLiteral("frame.png"));
        // Removes the last call's picture; otherwise a run that wrote nothing would hand back the
        // old frame and the comparisons could still pass.
        QFile::remove(out);
        const TRun r = runCli(QStringList{QStringLiteral("render"), kExample, QStringLiteral("-o"), out} + extra);
        EXPECT_EQ(r.status, expectedStatus) << r.err;
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
    QTemporaryDir dir;
    // Both areas are the bounds that check lists for the example, 120,160 400x220 and 270,30
    // 100x100. They have to follow any change to lobby.zyn.
    const QRect floorArea{120, 160, 400, 220};
    const QRect arrowArea{270, 30, 100, 100};
};

TEST_F(CliRender, FloorTextOfTheScanInTheItemsFontAndEffectsOverTheBackground)
{
    // Rendered from another folder: the pictures resolve against the layout's.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QImage frame = render({QStringLiteral("--state"), QStringLiteral("view"), QStringLiteral("--scan"), QStringLiteral("5")});
    // Put back before the ASSERT below, which leaves the test on failure and would keep later
    // tests in a folder that is deleted with the fixture.
    QDir::setCurrent(cwd);
    ASSERT_EQ(frame.size(), QSize(640, 480));

    const QImage background = QImage(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/background.jpg")).convertToFormat(QImage::Format_RGB32);
    // Both points lie outside the two elements, near opposite corners, so equal pixels show the
    // background drawn at its own size and position.
    EXPECT_EQ(frame.pixel(5, 5), background.pixel(5, 5));
    EXPECT_EQ(frame.pixel(630, 470), background.pixel(630, 470));

    // Scan 5 is floor "3": the same text drawn by a label with item 5's font
    // and effects over the same background gives the same pixels.
    zp::TLabelEffect label;
    // The label sits at 0,0 because it is drawn onto a cut-out of the background rather than onto
    // the whole picture. All the settings below have to match item 5 in the example layout.
    label.SetBounds(0, 0, floorArea.width(), floorArea.height());
    label.SetFont(zp::TItemFont{QStringLiteral("Arial"), 110, 0x0000FFFF, zp::fsBold});
    label.SetAlignment(zp::taCenter);
    label.SetColourHighlight(0x00FFFFFF);
    label.SetColourShadow(0);
    label.SetDepthHighlight(1);
    label.SetDepthShadow(8);
    label.SetDirectionHighlight(zp::edUpLeft);
    label.SetDirectionShadow(zp::edDownRight);
    label.SetStyleHighlight(zp::eoNormal);
    label.SetStyleShadow(zp::eoGraduated);
    label.SetCaption(QStringLiteral("3"));
    // The label gets the very piece of background that lies under the element, so the pixels
    // around the letters have to agree as well as the letters.
    const QImage expected = label.RenderToImage(background.copy(floorArea)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(frame.copy(floorArea), expected);
    // Guards the comparison above: if neither side drew any text, both would be bare background
    // and still be equal.
    EXPECT_NE(frame.copy(floorArea), background.copy(floorArea));

    // Travelling up: the up arrow (stored under "DwnDirection") is shown.
    const QImage up = QImage(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/arrow-up.png"));
    // center() of this area is 319,79, which is 49,49 within the element, while the picture is
    // read at 50,50, so the arrow needs one flat colour around its middle. QColor made from a
    // pixel value ignores alpha, so only red, green and blue count.
    EXPECT_EQ(QColor(frame.pixel(arrowArea.center())), QColor(up.pixel(50, 50)));
}

TEST_F(CliRender, OtherScanOtherCarAndLayoutState)
{
    const QImage five = render({QStringLiteral("--scan"), QStringLiteral("5")});
    const QImage six = render({QStringLiteral("--scan"), QStringLiteral("6")});
    EXPECT_NE(five.copy(floorArea), six.copy(floorArea));

    // Only car 1 moves: the car-0 elements show nothing.
    const QImage car1 = render({QStringLiteral("--scan"), QStringLiteral("5"), QStringLiteral("--car"), QStringLiteral("1")});
    const QImage background = QImage(QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/background.jpg")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(car1.copy(floorArea), background.copy(floorArea));

    // Layout state: the dashed outline inverts the corner pixel of each element.
    const QImage layout = render({QStringLiteral("--state"), QStringLiteral("layout")});
    const QRgb bg = background.pixel(floorArea.topLeft());
    // Inverting flips the alpha byte too, so both sides are masked to their colour bytes: a
    // background of 0x203040 must show as 0xDFCFBF.
    EXPECT_EQ(layout.pixel(floorArea.topLeft()) & 0xFFFFFF, ~bg & 0xFFFFFF);
}

TEST_F(CliRender, ElementKeepsOnlyThatElementsAreaOfTheWholePicture)
{
    const QImage whole = render({QStringLiteral("--scan"), QStringLiteral("5")});
    // Section [1] of the example is the floor display.
    const QImage floor = render({QStringLiteral("--scan"), QStringLiteral("5"), QStringLiteral("--element"), QStringLiteral("1")});
    // Equality of images includes their size, so the output has to be 400 x 220, the element's own
    // area, and not the full 640 x 480 with the rest left blank.
    EXPECT_EQ(floor, whole.copy(floorArea));

    const QString out = dir.filePath(QStringLiteral("none.png"));
    const TRun missing = runCli({QStringLiteral("render"), kExample, QStringLiteral("-o"), out, QStringLiteral("--element"), QStringLiteral("99")});
    // The option is well formed but fits no section of this layout, which is known only after
    // loading; hence 1 and not the 64 of refused arguments. No picture may be left behind.
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, QStringLiteral("no element in section [99]"))) << missing.err;
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliRender, BadArgumentsAreRefusedWithTheReason)
{
    // Each line has one thing wrong, so the reason is unambiguous. Some are near misses: 27 is the
    // first car beyond 26, and 2026-02-30 has the right pattern but is no real date. The locale is
    // given in the form with an equals sign, which must be checked just like a separate value.
    struct {
        QStringList args;
        const char *reason;
    } cases[] = {
        {{QStringLiteral("render"), kExample}, "-o OUT.png"},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--state"), QStringLiteral("run")}, "--state must be layout or view"},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--scan"), QStringLiteral("abc")}, "--scan must be a whole number"},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--car"), QStringLiteral("27")}, "--car must be a whole number from 0 to 26"},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o")}, "needs a value"},
        {{QStringLiteral("check"), kExample, QStringLiteral("--fast")}, "unknown option"},
        {{QStringLiteral("resave"), kExample}, "expected a layout file and an output file"},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--at"), QStringLiteral("2026-02-30 10:00")}, "--at must be \"YYYY-MM-DD hh:mm\""},
        {{QStringLiteral("render"), kExample, QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("--locale=xx_Nowhere")}, "--locale must name a locale"},
    };
    for (const auto &c : cases) {
        const TRun r = runCli(c.args);
        EXPECT_EQ(r.status, 64) << c.reason;
        EXPECT_TRUE(contains(r.err, QString::fromLatin1(c.reason))) << r.err;
    }
    // --help is answered before the layout and -o are asked for; the same command without it would
    // be refused. The text goes to standard output with status 0.
    const TRun help = runCli({QStringLiteral("render"), QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, QStringLiteral("--scan N")));
}

// Commands run inside the process (as here) leave its clock and time format as
// they found them.
TEST(CliRun, PutsBackTheClockAndTheTimeFormat)
{
    QTemporaryDir dir;
    // Between them the runs give a fixed moment, simulate a stretch of time and use German names
    // twice, the settings that would spill over into later tests if a command left them in place.
    const QStringList runs[] = {
        {QStringLiteral("render"), kExample, QStringLiteral("-o"), dir.filePath(QStringLiteral("x.png")),
         QStringLiteral("--at"), QStringLiteral("2030-05-06 07:08"), QStringLiteral("--locale"), QStringLiteral("de_DE")},
        {QStringLiteral("simulate"), kExample, QStringLiteral("-o"), dir.filePath(QStringLiteral("frames")),
         QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--locale"), QStringLiteral("de_DE")},
    };
    for (const QStringList &args : runs) {
        // The address is compared, not the time: the very same clock object has to be in place
        // again, since the time itself moves on during the run.
        zp::IClock *const before = &zp::clock();
        // A copy, so it keeps the names from before the run even if the defaults are changed in
        // place.
        const QStringList months = zp::TDateTimeFormatSettings::Default().ShortMonthNames;
        const TRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << args.first().toStdString() << "\n" << r.err;
        EXPECT_EQ(&zp::clock(), before) << args.first().toStdString();
        EXPECT_EQ(zp::TDateTimeFormatSettings::Default().ShortMonthNames, months) << args.first().toStdString();
    }
}

// ---- render as a program: the same arguments, the same bytes --------------------------

class CliRenderProgram : public ::testing::Test {
protected:
    // The example rendered by the built program at a fixed moment.
    QByteArray render(const QString &name, const QString &at, const QStringList &extra = {})
    {
        const QString out = dir.filePath(name);
        const zp::test::TProgramRun r = zp::test::runCliProgram(
            QStringList{QStringLiteral("render"), kExample, QStringLiteral("-o"), out, QStringLiteral("--at"), at} + extra,
            dir.filePath(QStringLiteral("sandbox")));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The file's bytes are compared rather than its pixels, so the PNG encoding has to be the
        // same from run to run as well.
        const QByteArray png = zp::test::readBytes(out);
        // Two runs that both left an empty file would compare as equal, so an empty result has to
        // fail here.
        EXPECT_FALSE(png.isEmpty()) << name.toStdString();
        return png;
    }
    QTemporaryDir dir;
};

TEST_F(CliRenderProgram, SameMomentGivesTheSamePictureAndTheMomentIsShown)
{
    // Each run gets its own file name, so the comparison below is between two separate runs and
    // not one file read twice.
    const QByteArray morning = render(QStringLiteral("a.png"), QStringLiteral("2026-03-02 09:30"));
    EXPECT_EQ(render(QStringLiteral("b.png"), QStringLiteral("2026-03-02 09:30")), morning);
    // The example's time line reads "9:30 PM" now.
    EXPECT_NE(render(QStringLiteral("c.png"), QStringLiteral("2026-03-02 21:30")), morning);
}

TEST_F(CliRenderProgram, LocaleNamesTheMonthTheSameWayEveryTime)
{
    // The example's date line "mmm d, yyyy" names the month: "Mar" by default,
    // the German short name with de_DE.
    const QString at = QStringLiteral("2026-03-02 09:30");
    const QByteArray english = render(QStringLiteral("en.png"), at);
    const QByteArray german = render(QStringLiteral("de1.png"), at, {QStringLiteral("--locale"), QStringLiteral("de_DE")});
    EXPECT_NE(german, english);
    // Also covers the two ways to write an option: "--locale de_DE" as two arguments and
    // "--locale=de_DE" as one must give the same bytes.
    EXPECT_EQ(render(QStringLiteral("de2.png"), at, {QStringLiteral("--locale=de_DE")}), german);
}

} // namespace
