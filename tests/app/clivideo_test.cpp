// zephra-cli simulate --video / --gif as a user runs it: the program as a
// process, the movie read back by FFmpeg's own tools.
#include "app/clitestutil.h"
#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kExample = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn");

// The empty and zero defaults match no expected movie, so a probe that printed nothing fails the
// checks instead of passing them.
struct TMovieFacts {
    QString codec;
    int width = 0, height = 0, frames = 0;
};

TMovieFacts probe(const QString &movie)
{
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is the number of frames
    // really read, not one taken from a header. nw=1 drops the section lines, which leaves one
    // key=value pair per line.
    const zp::test::ToolResult r = zp::test::runTool(
        QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                    QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                    QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
                                    QStringLiteral("default=nw=1"), movie});
    TMovieFacts facts;
    for (const QString &line : r.output.split('\n', Qt::SkipEmptyParts)) {
        const QString value = line.section('=', 1);
        if (line.startsWith(QLatin1String("codec_name=")))
            facts.codec = value;
        else if (line.startsWith(QLatin1String("width=")))
            facts.width = value.toInt();
        else if (line.startsWith(QLatin1String("height=")))
            facts.height = value.toInt();
        else if (line.startsWith(QLatin1String("nb_read_frames=")))
            facts.frames = value.toInt();
    }
    return facts;
}

// A hash per decoded frame: the pictures, not the container's bytes.
QStringList decodedFrameHashes(const QString &movie)
{
    const zp::test::ToolResult r = zp::test::runTool(
        QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie,
                                   QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    QStringList hashes;
    // framemd5 starts its header lines with # and ends each frame line with the hash, after the
    // last comma. The timestamps and sizes in front of it are dropped.
    for (const QString &line : r.output.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            hashes << line.section(',', -1).trimmed();
    return hashes;
}

} // namespace

// Both formats are made twice with seed 7, and the two runs are compared by their decoded frames.
// 100 frames for 10 seconds means 10 a second. Two formats times two runs give the 4 files counted
// at the end; the sandbox is a folder, so that count passes over it.
TEST(CliVideo, TenSimulatedSecondsMakeAHundredFramesAndTheSameSeedTheSamePictures)
{
    ZP_REQUIRE_TOOL("ffprobe");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct {
        const char *option, *name, *codec;
    } kinds[] = {{"--video", "run%1.mp4", "h264"}, {"--gif", "run%1.gif", "gif"}};
    for (const auto &kind : kinds) {
        QStringList hashes[2];
        for (int run = 0; run < 2; ++run) {
            const QString movie = dir.filePath(QString::fromLatin1(kind.name).arg(run));
            const zp::test::TProgramRun r = zp::test::runCliProgram(
                {QStringLiteral("simulate"), kExample, QStringLiteral("--seconds"), QStringLiteral("10"),
                 QStringLiteral("--seed"), QStringLiteral("7"), QString::fromLatin1(kind.option), movie},
                dir.filePath(QStringLiteral("box")));
            // Without a finished movie the probes below would only add noise, so the test stops
            // here.
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("wrote %1 (100 frames, 640 x 480").arg(movie))) << r.out.toStdString();
            const TMovieFacts facts = probe(movie);
            EXPECT_EQ(facts.codec, QLatin1String(kind.codec));
            EXPECT_EQ(facts.width, 640);
            EXPECT_EQ(facts.height, 480);
            EXPECT_EQ(facts.frames, 100) << kind.option;
            hashes[run] = decodedFrameHashes(movie);
        }
        // Two empty lists would compare equal, so this count has to hold for the next comparison
        // to mean anything.
        EXPECT_EQ(hashes[0].size(), 100) << kind.option;
        EXPECT_EQ(hashes[0], hashes[1]) << kind.option << ": the same seed gave other pictures";
        // The set keeps one entry per distinct hash, so 100 equal frames would give 1 and fail.
        EXPECT_GT(QSet<QString>(hashes[0].begin(), hashes[0].end()).size(), 1) << "the movie stands still";
    }
    // Nothing but the movies and the sandbox stays behind (no partial files).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST(CliVideo, AMovieThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing here makes missing-folder, and the checks below expect the program not to make it
    // either.
    const QString movie = dir.filePath(QStringLiteral("missing-folder/run.mp4"));
    const zp::test::TProgramRun r = zp::test::runCliProgram(
        {QStringLiteral("simulate"), kExample, QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--video"), movie},
        dir.filePath(QStringLiteral("box")));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(movie)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(movie));

    // With neither --video nor --gif the expected code differs from the 1 of a failed write, and
    // the error has to name the option.
    const zp::test::TProgramRun none = zp::test::runCliProgram({QStringLiteral("simulate"), kExample}, dir.filePath(QStringLiteral("box")));
    EXPECT_EQ(none.code, 64);
    EXPECT_TRUE(none.err.contains(QStringLiteral("--video OUT.mp4"))) << none.err.toStdString();
}
