// zephra-cli simulate, run in-process on a copy of the example design whose
// cars stop at chosen floors, so the random trips matter.
#include "app/commands.h"
#include "common/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Calls the simulate command inside the test process and judges it by its status, its captured
// output and the files in its output folder. The repeatability test works on an altered copy of
// the example, so that the car really stops at floors; the other tests read the example in place
// and write elsewhere. Folders are compared as maps from file name to bytes, so a missing or extra
// file counts as a difference just as changed content does.
const QString kExampleDir = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby");

struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

TRun runSimulate(const QStringList &args)
{
    // GoogleTest allows one capture per stream at a time, so both captures must be ended here
    // before the next run can start. The program name and command are put in front because run()
    // takes a full argument list.
    TRun r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.status = zp::cli::run(QStringList{QStringLiteral("zephra-cli"), QStringLiteral("simulate")} + args);
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

using zp::test::readBytes;

// The example copied into dir with stop floors and short stops.
QString stoppingExample(const QTemporaryDir &dir)
{
    QDirIterator it(kExampleDir, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), dir.filePath(it.fileName()));
    }
    const QString layout = dir.filePath(QStringLiteral("lobby.zyn"));
    QByteArray text = readBytes(layout);
    // replace() changes nothing, without an error, when the text is not found. The CR LF in the
    // pattern limits it to an empty ValidFloors value, and the first test checks that this edit
    // took effect.
    text.replace("ValidFloors=\r\n", "ValidFloors=B, 3, 8, 12, 20\r\n");
    text.replace("FloorStopTime=8000", "FloorStopTime=3000");
    text.replace("FloorRunTime=1500", "FloorRunTime=500");
    zp::test::writeBytes(layout, text);
    return layout;
}

// File name -> bytes of everything in a folder.
QMap<QString, QByteArray> folderBytes(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) files[name] = readBytes(QDir(dir).filePath(name));
    return files;
}

TEST(CliSimulate, SameSeedGivesTheSameFramesAndLog)
{
    // One folder for the altered example and one for each run, so the output folders can be
    // compared whole.
    QTemporaryDir work, a, b, c;
    const QString layout = stoppingExample(work);
    ASSERT_NE(readBytes(layout).indexOf("ValidFloors=B, 3, 8"), -1) << "the example's ValidFloors key changed";
    // A tick is a tenth of a second: 65 seconds make 650 ticks, and the keys at 120 come 12
    // seconds in. Starting at 23:59 puts midnight at tick 600, inside the run.
    const QStringList common = {layout, "--seconds", "65", "--every", "100", "--start", "2026-05-04 23:59",
                                "--keys", "120:Up,120:O,150:Home,180:G"};

    const TRun ra = runSimulate(QStringList{"-o", a.path(), "--seed", "3"} + common);
    ASSERT_EQ(ra.status, 0) << ra.err;
    ASSERT_EQ(runSimulate(QStringList{"-o", b.path(), "--seed", "3"} + common).status, 0);
    ASSERT_EQ(runSimulate(QStringList{"-o", c.path(), "--seed", "4"} + common).status, 0);

    const auto filesA = folderBytes(a.path());
    // Pictures fall on ticks 0, 100, 200 and so on up to 600.
    EXPECT_EQ(filesA.size(), 8); // 7 frames and the log
    // The runs differ in their output folder, so that path must not find its way into the log or
    // the pictures.
    EXPECT_EQ(filesA, folderBytes(b.path()));
    EXPECT_NE(filesA.value("simulate.log"), folderBytes(c.path()).value("simulate.log"));

    const QString log = QString::fromUtf8(filesA.value("simulate.log"));
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.value(0).startsWith("# zephra-cli simulate lobby.zyn seed 3 start 2026-05-04 23:59"));
    EXPECT_TRUE(lines.contains("tick 0 time 2026-05-04 23:59 option 0"));
    EXPECT_TRUE(lines.contains("tick 0 temperature 70 F"));
    EXPECT_TRUE(lines.contains("tick 600 time 2026-05-05 00:00 option 0")) << "the date turns after 60 s";
    EXPECT_TRUE(lines.contains("tick 120 key Up"));
    EXPECT_TRUE(lines.contains("tick 150 temperature 71 F"));
    // The floor text is always three characters wide, blanks included. In the second pattern the
    // tick part accepts 0 to 109, well before the first key at 120, and the scan numbers belong to
    // the chosen stops: B is 1, and the numbered floors lie two higher, so 3 is 5 and 20 is 22.
    // The first hex digit of the flags may be a or e, which differ in one bit.
    EXPECT_TRUE(log.contains(QRegularExpression("tick \\d+ car 0 scan \\d+ floor \"[ 0-9BL]{3}\" flags 0x.. flags2 "
                                                "0x00 priority 0\n")));
    // The door opened at a stop floor before any key was pressed.
    EXPECT_TRUE(log.contains(QRegularExpression("tick (\\d|\\d\\d|10\\d) car 0 scan (1|5|10|14|22) floor "
                                                "\"[ 0-9B]{3}\" flags 0x(a|e)")));
    // While stopped (ticks 120-179) the car does not move by itself.
    for (const QString &line : lines) {
        // The second word of a log line is its tick: "tick 150 car 0 ..." gives 150.
        const int tick = line.section(' ', 1, 1).toInt();
        // Ticks 120 and 180 are left out because keys act on them. The Home key at 150 lies in
        // between, so that is the one tick at which the car may be logged.
        if (line.contains(" car 0 ") && tick > 120 && tick < 180) {
            EXPECT_TRUE(line.startsWith("tick 150 ")) << line.toStdString();
        }
    }

    // The number has three digits here, as 650 ticks need; the one-second runs below have 10 ticks
    // and two digits.
    const QImage frame(a.filePath("frame-000.png"));
    EXPECT_EQ(frame.size(), QSize(640, 480));
}

TEST(CliSimulate, LocaleNamesTheMonthInTheFrames)
{
    // The example's date line "mmm d, yyyy": "Mar" by default, German with de_DE.
    QTemporaryDir english, german, again;
    const QStringList common = {kExampleDir + "/lobby.zyn", "--seconds", "1", "--start", "2026-03-02 09:30"};
    ASSERT_EQ(runSimulate(QStringList{"-o", english.path()} + common).status, 0);
    ASSERT_EQ(runSimulate(QStringList{"-o", german.path(), "--locale", "de_DE"} + common).status, 0);
    // The same run with option and value joined by an equals sign, which must be read the same way
    // for the short and the long option.
    ASSERT_EQ(runSimulate(QStringList{"-o=" + again.path(), "--locale=de_DE"} + common).status, 0);
    const auto germanFiles = folderBytes(german.path());
    // Checked first because value() returns empty bytes for a missing name, and the comparison
    // below would then pass without a German picture.
    ASSERT_TRUE(germanFiles.contains("frame-00.png")) << germanFiles.keys().join(' ').toStdString();
    EXPECT_NE(germanFiles.value("frame-00.png"), folderBytes(english.path()).value("frame-00.png"));
    // No seed is given in these runs, so this also requires the default to repeat itself.
    EXPECT_EQ(folderBytes(again.path()), germanFiles);
}

TEST(CliSimulate, RefusesBadArguments)
{
    QTemporaryDir out;
    const QString layout = kExampleDir + "/lobby.zyn";
    // Status 64 is for arguments that cannot be used, and 1 for good arguments naming a layout
    // that is not there. The message is looked for as a part of standard error, so text around it
    // may change.
    struct Case {
        QStringList args;
        int status;
        const char *message;
    } const cases[] = {
        {{layout}, 64, "expected a layout file and -o DIR"},
        {{layout, "-o", out.path(), "--keys", "20:Nope"}, 64, "unknown key name \"Nope\""},
        {{layout, "-o", out.path(), "--keys", "Up"}, 64, "Bad key entry \"Up\""},
        {{layout, "-o", out.path(), "--start", "2026-13-01 10:00"}, 64, "--start must be \"YYYY-MM-DD hh:mm\""},
        {{layout, "-o", out.path(), "--every", "0"}, 64, "--every must be a whole number from 1"},
        {{layout, "-o", out.path(), "--speed", "2"}, 64, "unknown option \"--speed\""},
        {{kExampleDir + "/nothere.zyn", "-o", out.path()}, 1, "nothere.zyn\": file not found"},
    };
    for (const Case &c : cases) {
        const TRun r = runSimulate(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The cases share one output folder, so a single check at the end shows that no refused run
    // left a file in it.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
