// zephra-cli replace over copies of the examples, as a designer changing
// fifty designs at once meets it: every change listed, a dry run that writes
// nothing, layouts without a match never rewritten, and a layout the change
// would break left as it was and named.
#include "app/clitestutil.h"

#include <QDateTime>

using namespace zp::test;

namespace {

// Copies the example designs into the working folder, notes each layout's bytes and modification
// time, and runs replace over the copies. The tests then compare what the command prints with what
// it did on disk, using untouched() for layouts that must not have been written. fLayouts supplies
// the command's arguments and fBefore the state to compare with, so both must be filled before the
// first run.
class CliReplace : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        const QDir examples(QStringLiteral(ZP_SOURCE_DIR "/examples"));
        for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(work(name));
            copyFolderFiles(examples.filePath(name), work(name));
            // Relies on each example folder holding a layout of its own name, such as
            // lobby/lobby.zyn.
            fLayouts << work(name + "/" + name + ".zyn");
        }
        // The dry-run test expects the text "4 of 5 layouts", so a new example means changing both
        // numbers.
        ASSERT_EQ(fLayouts.size(), 5);
        // An hour back, so a rewrite shows in the time too.
        for (const QString &l : std::as_const(fLayouts)) {
            // Setting a file time in Qt needs the file to be open, hence the handle, though
            // nothing is written through it.
            QFile f(l);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
            // The time is read back from the file system instead of reusing the one just set, so
            // any rounding there cannot make an untouched file look changed.
            fBefore[l] = {readBytes(l), QFileInfo(l).lastModified()};
        }
    }
    TProgramRun cli(const QStringList &args) { return runCliProgram(args, fSandbox.path()); }
    // Comparing the time as well as the bytes catches a file that was rewritten with identical
    // content. The path must be spelled as in fLayouts: an unknown key yields an empty record
    // instead of an error.
    bool untouched(const QString &layout) const
    {
        return readBytes(layout) == fBefore[layout].first && QFileInfo(layout).lastModified() == fBefore[layout].second;
    }
    QStringList fLayouts;
    // Keyed by layout path; first holds the bytes, second the modification time.
    QHash<QString, QPair<QByteArray, QDateTime>> fBefore;
};

} // namespace

TEST_F(CliReplace, ADryRunListsEveryChangeAndARealRunMakesExactlyThose)
{
    // Two kinds of change in one run, one for message text and one for picture references.
    const QStringList change = {"--text", "Please", "Kindly", "--picture", "arrow-up.png", "arrow-down.png"};
    const TProgramRun dry = cli(QStringList{"replace"} + fLayouts + change + QStringList{"--dry-run"});
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    for (const QString &l : std::as_const(fLayouts))
        EXPECT_TRUE(untouched(l)) << l.toStdString() << " written by a dry run";
    // One line from each kind of place: a scheduled message, a picture property and a plain text
    // property. Each gives the path, the element's index, name and type, then the old and new
    // value. The newline added in the check makes the match run to the end of the line.
    for (const QString &line : {work("lobby/lobby.zyn") + ": [2] \"Priority, Time, Landing Messages\" (TFMTDisplay): "
                                                          "scheduled message 2 text: \"Please hold the handrail\" -> \"Kindly hold the handrail\"",
                                work("lobby/lobby.zyn") + ": [0] \"Direction Display\" (TArrowDisplay): DwnDirection picture: "
                                                          "arrow-up.png -> arrow-down.png",
                                work("intercom/intercom.zyn") + ": [1] \"Channeling\" (TChannelingDisplay): Text0: "
                                                                "\"Please take car {1}\" -> \"Kindly take car {1}\""})
        EXPECT_TRUE(dry.out.contains(line + "\n")) << "missing: " << line.toStdString() << "\n" << dry.out.toStdString();
    EXPECT_TRUE(dry.err.contains("4 of 5 layouts would change; nothing was written")) << dry.err.toStdString();

    const TProgramRun real = cli(QStringList{"replace"} + fLayouts + change);
    ASSERT_EQ(real.code, 0) << real.err.toStdString();
    // Standard output carries just the list of changes, so it can be equal in both runs; the
    // summary that says nothing was written goes to standard error.
    EXPECT_EQ(real.out, dry.out) << "the run did other than its dry run said";
    // The media example names neither: not even rewritten.
    EXPECT_TRUE(untouched(work("media/media.zyn")));
    const QByteArray lobby = readBytes(work("lobby/lobby.zyn"));
    EXPECT_TRUE(lobby.contains("TMessage2-Text0=\"Kindly hold the handrail\"\r\n"));
    EXPECT_TRUE(lobby.contains("DwnDirection=\"~arrow-down.png\"\r\n"));
    EXPECT_FALSE(lobby.contains("arrow-up.png"));
    // Everything else in it as it was: the same lines but the changed ones.
    EXPECT_EQ(lobby.size(), fBefore[work("lobby/lobby.zyn")].first.size() + 2);

    // Run again: nothing matches any more, nothing is written.
    fBefore.clear();
    for (const QString &l : std::as_const(fLayouts))
        fBefore[l] = {readBytes(l), QFileInfo(l).lastModified()};
    const TProgramRun again = cli(QStringList{"replace"} + fLayouts + change);
    // Finding nothing to change counts as success, not as an error.
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.isEmpty()) << again.out.toStdString();
}

TEST_F(CliReplace, ALayoutTheChangeWouldBreakIsLeftAsItWasAndNamed)
{
    // The cases share one copy of lobby, which works because each of them has to leave it as it
    // was.
    const QString lobby = work("lobby/lobby.zyn"), tower = work("tower/tower.zyn");
    // Each change matches something in lobby but gives a result the layout cannot carry. The arrow
    // U+2192, for instance, has no place in Windows-1252.
    const struct {
        const char *label;
        QStringList change;
        const char *reason;
    } cases[] = {
        {"a picture that is not there", {"--picture", "arrow-up.png", "nothere.png"}, "missing-picture"},
        {"a font that is not installed", {"--font", "Arial", "No Such Font Family"}, "missing-font"},
        {"characters an ANSI layout cannot hold", {"--text", "Please hold", "Please \u2192 hold"},
         "characters the layout's Windows-1252 text cannot hold"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const TProgramRun r = cli(QStringList{"replace", lobby} + c.change);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(lobby) && r.err.contains(c.reason) && r.err.contains("left as it was"))
            << r.err.toStdString();
        EXPECT_TRUE(untouched(lobby));
    }
    // One layout refused does not hold back another that the change suits.
    const TProgramRun both = cli({"replace", lobby, tower, "--text", "Please hold", "Please \u2192 hold", "--font",
                                  "Arial", "Liberation Sans"});
    // A single refusal decides the exit code, even though tower was written.
    EXPECT_EQ(both.code, 1);
    // Lobby's font could have been changed, but its text could not, so neither change is kept: a
    // layout takes the whole set of changes or none.
    EXPECT_TRUE(untouched(lobby));
    EXPECT_FALSE(untouched(tower));
    EXPECT_TRUE(readBytes(tower).contains("Liberation Sans,"));
}

TEST_F(CliReplace, BadArgumentsAreNamed)
{
    // In turn: no change given, --text with one value instead of two, no layout, and an unknown
    // option.
    for (const QStringList &args : {QStringList{"replace", fLayouts[0]}, QStringList{"replace", fLayouts[0], "--text", "a"},
                                    QStringList{"replace", "--text", "a", "b"}, QStringList{"replace", fLayouts[0], "--logo", "a", "b"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TProgramRun r = cli(args);
        EXPECT_EQ(r.code, 64);
        EXPECT_TRUE(r.err.startsWith("zephra-cli replace: ")) << r.err.toStdString();
    }
    // Well-formed arguments with a file that does not exist, so the code is 1 and not 64.
    const TProgramRun missing = cli({"replace", work("none.zyn"), "--text", "a", "b"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(work("none.zyn")) && missing.err.contains("file not found")) << missing.err.toStdString();
}
