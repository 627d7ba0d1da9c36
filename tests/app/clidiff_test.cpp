// zephra-cli diff as a reviewer and git meet it: the examples changed the ways
// designers change them, each difference told once in words, and git showing
// the same through its external diff.
#include "app/clitestutil.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace zp::test;

namespace {

// Runs the diff command on the example lobby layout against altered copies and checks exit status,
// wording, JSON, a side-by-side picture and the result seen through git. SetUp loads the example's
// text once for each test; the tests edit copies of that text, write them into the work folder and
// pass both paths to the program. The exit status carries the verdict: 0 for no difference, 1 for
// differences, 2 for trouble. Expected lines quote positions and texts from the example, so a
// change to that layout has to be followed here.
class CliDiff : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        fLobby = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn");
        // Latin-1 maps each byte to one character, and the helpers write back with toLatin1, so
        // untouched parts of a variant keep their exact bytes, CRLF line ends included.
        fText = QString::fromLatin1(readBytes(fLobby));
        // A fatal failure in SetUp keeps the test body from running, so an unreadable example
        // shows up here and not as a string of odd diffs.
        ASSERT_FALSE(fText.isEmpty());
    }
    TProgramRun cli(const QStringList &args) { return runCliProgram(args, fSandbox.path()); }
    QString variant(const QString &name, const QString &text)
    {
        writeBytes(work(name), text.toLatin1());
        return work(name);
    }
    // The lobby with its elements in the opposite stacking order, renumbered.
    QString reversed() const
    {
        // The lookahead splits before a bracket without consuming it, so each part still starts
        // with its own section header.
        const QStringList parts = fText.split(QRegularExpression("\r\n(?=\\[)"));
        QStringList head, bodies;
        for (const QString &p : parts) {
            // Cutting from the first CRLF drops the old "[n]" line but keeps the line break, which
            // lets the loop below put a new number straight in front. Prepending is what reverses
            // the order.
            if (p.startsWith("[") && !p.startsWith("[Master]"))
                bodies.prepend(p.mid(p.indexOf("\r\n")));
            else
                head << p;
        }
        QString out = head.join("\r\n");
        for (int i = 0; i < bodies.size(); ++i)
            out += QString("\r\n[%1]").arg(i) + bodies[i];
        return out;
    }
    QString fLobby, fText;
};

} // namespace

TEST_F(CliDiff, TellsEachChangeOnceInADesignersWords)
{
    QString edited = fText;
    // A replace that finds nothing changes nothing, silently; the expected lines below are what
    // reveal it. The one Location edit alters both x (120 to 130) and width (400 to 420), so it
    // must be told as two lines, a move and a resize.
    edited.replace("Location=120,160,400,220", "Location=130,160,420,220")
        .replace("FScan3-Text0=\"1\"", "FScan3-Text0=\"One\"")
        .replace("DesignWidth=640", "DesignWidth=800")
        .replace("~arrow-up.png", "~logo.png");
    // A new element at the end, and the temperature display gone.
    QString added = fText + "\r\n[6]\r\ntype=TTimeDateDisplay\r\nLocation=10,400,200,50,0,V,U,Clock^ Lobby\r\n";
    // Section 4 goes without renumbering the rest, so the new element must still be reported as 6.
    added.remove(QRegularExpression("\r\n\\[4\\]\r\ntype=TTempDisplay[^\\[]*"));
    const struct {
        const char *label;
        QString newer;
        int status;
        QStringList lines; // after the two header lines
    } cases[] = {
        {"the same bytes", fText, 0, {}},
        {"the same text, other line ends", QString(fText).replace("\r\n", "\n"), 0, {}},
        {"a moved element, a text, a picture, the design size", edited, 1,
         {"[Master]: DesignWidth: \"640\" -> \"800\"",
          "[0] \"Direction Display\" (TArrowDisplay): DwnDirection picture: arrow-up.png -> logo.png",
          "[1] \"Floor Position\" (TFloorDisplay): moved 120,160 -> 130,160",
          "[1] \"Floor Position\" (TFloorDisplay): resized 400x220 -> 420x220",
          "[1] \"Floor Position\" (TFloorDisplay): floor item 3 text: \"1\" -> \"One\""}},
        {"an element removed and one added", added, 1,
         {"[4] \"Temperature Display\" (TTempDisplay): removed (was at 525,170, 90x60)",
          "[6] \"Clock, Lobby\" (TTimeDateDisplay): added at 10,400, 200x50"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const TProgramRun r = cli({"diff", fLobby, variant("new.zyn", c.newer)});
        EXPECT_EQ(r.code, c.status) << r.err.toStdString();
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        if (c.lines.isEmpty()) {
            // Equal layouts print nothing at all, not even the two header lines.
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            continue;
        }
        // Guards the two takeFirst calls, which need a non-empty list.
        ASSERT_GE(lines.size(), 2) << r.out.toStdString();
        EXPECT_EQ(lines.takeFirst(), "--- " + fLobby);
        EXPECT_EQ(lines.takeFirst(), "+++ " + work("new.zyn"));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(CliDiff, AReorderedDesignIsTheSameElementsInAnotherOrder)
{
    const TProgramRun r = cli({"diff", fLobby, variant("reversed.zyn", reversed()), "--json"});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(doc["same"].toBool());
    const QJsonArray changes = doc["changes"].toArray();
    // An empty array would let the loop below pass without checking anything.
    ASSERT_FALSE(changes.isEmpty()) << r.out.toStdString();
    for (const QJsonValue &v : changes) {
        const QJsonObject c = v.toObject();
        // Nothing removed, added or edited: only the stacking order moved.
        EXPECT_EQ(c["kind"].toString(), "order") << c["text"].toString().toStdString();
    }
    const QJsonObject first = changes.first().toObject();
    // Reversing six elements sends section i to 5 - i, so the first change pairs old 0 with new 5.
    EXPECT_EQ(first["oldSection"].toString(), "0");
    EXPECT_EQ(first["newSection"].toString(), "5");
}

TEST_F(CliDiff, TroubleIsStatusTwoNamingTheFile)
{
    // 2 << 20 makes a section name of 2,097,152 characters.
    writeBytes(work("long.zyn"), "[Master]\r\n[" + QByteArray(2 << 20, 'n') + "]\r\n");
    // Two unusable files, then two bad command lines: a missing operand and an unknown option.
    for (const QStringList &args : {QStringList{"diff", fLobby, work("missing.zyn")},
                                    QStringList{"diff", fLobby, work("long.zyn")}, QStringList{"diff", fLobby},
                                    QStringList{"diff", fLobby, fLobby, "--colour"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TProgramRun r = cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
    EXPECT_TRUE(cli({"diff", fLobby, work("missing.zyn")}).err.contains(work("missing.zyn")));
}

// A real repository: the two lines of the README make git diff and git log -p
// show the layout diff instead of the line diff.
TEST_F(CliDiff, GitShowsTheLayoutDiffThroughItsExternalDiff)
{
    const QString repo = work("repo");
    QDir().mkpath(repo);
    const auto git = [&](const QStringList &args) { return runTool("git", QStringList{"-C", repo} + args); };
    ASSERT_EQ(git({"init", "-q"}).exitCode, 0);
    // Git refuses to commit without an identity, and the machine running the test may have none.
    git({"config", "user.email", "designer@example.com"});
    git({"config", "user.name", "Designer"});
    git({"config", "diff.zephra.command", cliProgram() + " diff --git"});
    // The attribute ties the file patterns to the driver named zephra, whose command was
    // configured just above.
    writeBytes(repo + "/.gitattributes", "*.zyn diff=zephra\n*.clt diff=zephra\n");
    writeBytes(repo + "/lobby.zyn", fText.toLatin1());
    git({"add", "."});
    ASSERT_EQ(git({"commit", "-q", "-m", "first"}).exitCode, 0);
    writeBytes(repo + "/lobby.zyn", QString(fText).replace("Location=120,160,400,220", "Location=130,160,400,220").toLatin1());
    ASSERT_EQ(git({"commit", "-q", "-am", "moved"}).exitCode, 0);

    const QString moved = "[1] \"Floor Position\" (TFloorDisplay): moved 120,160 -> 130,160";
    const ToolResult diff = git({"diff", "HEAD~1", "HEAD"});
    // By default git gives up when an external diff returns nonzero, so with --git the program has
    // to report success even though the layouts differ.
    EXPECT_EQ(diff.exitCode, 0) << diff.output.toStdString();
    EXPECT_TRUE(diff.output.contains("zephra diff a/lobby.zyn b/lobby.zyn\n" + moved)) << diff.output.toStdString();
    EXPECT_FALSE(diff.output.contains("@@")) << "git's own line diff";
    // Unlike git diff, git log ignores external diff drivers unless --ext-diff is given.
    const ToolResult log = git({"log", "-p", "--ext-diff"});
    EXPECT_TRUE(log.output.contains(moved)) << log.output.toStdString();
    // A layout added in a commit: every element is new.
    EXPECT_TRUE(log.output.contains("[1] \"Floor Position\" (TFloorDisplay): added at 120,160, 400x220"))
        << log.output.toStdString();
}

TEST_F(CliDiff, ThePictureShowsBothWithTheChangedElementOutlinedInEach)
{
    // Beside the lobby's pictures, so both paint alike.
    const QString older = work("lobby/lobby.zyn");
    QDir().mkpath(work("lobby"));
    copyFolderFiles(QFileInfo(fLobby).absolutePath(), work("lobby"));
    writeBytes(work("lobby/moved.zyn"), QString(fText).replace("Location=120,160,400,220", "Location=100,150,400,220").toLatin1());
    const TProgramRun r = cli({"diff", older, work("lobby/moved.zyn"), "--png", work("both.png")});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    const QImage both(work("both.png"));
    // The older layout is on the left, then a 16 pixel gap, so the newer one starts at x = 656. An
    // image that failed to load has size 0x0 and stops the test here, before any pixel is read.
    ASSERT_EQ(both.size(), QSize(640 + 16 + 640, 480));
    // The outline runs just outside the element's corner: red where it was, green where it is.
    EXPECT_EQ(both.pixelColor(118, 158), QColor(255, 40, 40));
    // The moved element's corner is at 100,150 and the outline is probed two pixels up and left of
    // it, at 98,148, shifted by 656 into the right half.
    EXPECT_EQ(both.pixelColor(656 + 98, 148), QColor(40, 220, 40));
    // An element that did not change is not outlined.
    EXPECT_NE(both.pixelColor(656 + 268, 28), QColor(40, 220, 40));
}
