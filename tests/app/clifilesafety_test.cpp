// What stands at a path a command writes to, or a file a layout names, is the
// user's business: a device, a FIFO, a socket or a link to nothing is never
// replaced by a file, an existing file is replaced only as a whole, work
// folders of killed runs are cleared, and packing carries only what a display
// can show.
#include "app/clitestutil.h"
#include "platform/ansicodec.h"

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

using namespace zp::test;

namespace {

class CliFileSafety : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        QDir().mkpath(work("design"));
        ASSERT_TRUE(patternImage(32, 24, 1).save(work("design/back.jpg")));
        fLayout = layout("design/Lobby.zyn", {"[Master]", "BackgroundFileName=\"~back.jpg\"", "", "[0]",
                                              "type=TFloorDisplay", "Left=10", "Top=10", "Width=60", "Height=40"});
        ASSERT_EQ(cli({"collect", fLayout, "-o", work("Lobby.zip")}).code, 0);
    }

    TProgramRun cli(const QStringList &args) { return runCliProgram(args, fSandbox.path()); }

    // The file type as lstat sees it, so a replaced FIFO or link shows.
    static mode_t typeOf(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }

    static bool makeSocket(const QString &path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd < 0 || size_t(name.size()) >= sizeof addr.sun_path)
            return false;
        memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    // Every leftover of a staged write beside the outputs or in the temporary folder.
    QStringList stagingLeftovers() const
    {
        QStringList left = tempLeftovers();
        for (const QString &name : QDir(fWork).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (name.startsWith('.'))
                left << name;
        return left;
    }

    QString fLayout;
};

} // namespace

TEST_F(CliFileSafety, AnOutputThatIsNoFileIsRefusedAndLeftAsItWas)
{
    struct Special {
        const char *name;
        const char *problem;
        std::function<bool(const QString &)> make;
    };
    const QList<Special> specials = {
        {"fifo", "named pipe (FIFO)", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
        {"socket", "socket", makeSocket},
        // A link to a device is what a user can make: the device itself is
        // never at risk here, whatever the code does.
        {"devlink", "device", [](const QString &p) { return QFile::link("/dev/null", p); }},
        // Only root may make a device node; root is who would lose /dev/null.
        {"device", "device",
         [](const QString &p) { return ::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"dangling", "which does not exist", [this](const QString &p) { return QFile::link(work("nowhere/x"), p); }},
        {"loop", "loop", [this](const QString &p) {
             return QFile::link(p + "-2", p) && QFile::link(p, p + "-2");
         }},
    };
    const QList<QStringList> writers = {
        {"resave", fLayout, "OUT"},
        {"render", fLayout, "-o", "OUT"},
        {"collect", fLayout, "-o", "OUT"},
        {"usb-installer", work("Lobby.zip"), "-o", "OUT"},
        {"simulate", fLayout, "--seconds", "1", "--gif", "OUT"},
    };
    for (const Special &s : specials) {
        const QString path = work(QString::fromLatin1(s.name));
        if (!s.make(path)) {
            std::printf("no %s here (not root?): its rows are left out\n", s.name);
            continue;
        }
        const mode_t before = typeOf(path);
        for (QStringList args : writers) {
            args.replace(args.indexOf("OUT"), path);
            SCOPED_TRACE(args.join(' ').toStdString());
            const TProgramRun r = cli(args);
            EXPECT_EQ(r.code, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(path) && r.err.contains(s.problem)) << r.err.toStdString();
            EXPECT_EQ(typeOf(path), before) << "what stood at the path was replaced";
        }
    }
    EXPECT_EQ(typeOf("/dev/null"), mode_t(S_IFCHR));
    EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(' ').toStdString();

    // A link to a file keeps its meaning: the file it points to is replaced, the link stays.
    writeBytes(work("real.zyn"), "old");
    ASSERT_TRUE(QFile::link(work("real.zyn"), work("link.zyn")));
    ASSERT_EQ(cli({"resave", fLayout, work("link.zyn")}).code, 0);
    EXPECT_EQ(typeOf(work("link.zyn")), mode_t(S_IFLNK));
    EXPECT_TRUE(readBytes(work("real.zyn")).startsWith("[Master]"));
}

TEST_F(CliFileSafety, ExtractReplacesTheUsersFilesWholeOrNotAtAll)
{
    const QString out = work("out");
    QDir().mkpath(out);
    // The user's files where entries go; a hard link to one shows whether it
    // was written through (the link would change) or replaced whole.
    writeBytes(out + "/back.jpg", "the user's picture");
    ASSERT_EQ(::link(QFile::encodeName(out + "/back.jpg").constData(), QFile::encodeName(work("keep.jpg")).constData()), 0);
    writeBytes(out + "/notes.txt", "the user's notes");

    // The same collection with one byte of the stored picture flipped: its CRC fails.
    QByteArray damaged = readBytes(work("Lobby.zip"));
    const qsizetype jpeg = damaged.indexOf("\xFF\xD8\xFF");
    ASSERT_GT(jpeg, 0);
    damaged[jpeg + 200] = char(damaged[jpeg + 200] ^ 0x55);
    writeBytes(work("damaged.zip"), damaged);

    const TProgramRun bad = cli({"extract", work("damaged.zip"), "-o", out});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("back.jpg") && bad.err.contains("nothing was put into")) << bad.err.toStdString();
    EXPECT_EQ(sortedFiles(out), QStringList({"back.jpg", "notes.txt"})) << "the layout came out of a failed extraction";
    EXPECT_EQ(readBytes(out + "/back.jpg"), QByteArray("the user's picture"));

    // A FIFO where an entry goes: refused before anything is written, and no hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(out + "/Lobby.clt").constData(), 0644), 0);
    const TProgramRun fifo = cli({"extract", work("Lobby.zip"), "-o", out});
    EXPECT_EQ(fifo.code, 1);
    EXPECT_TRUE(fifo.err.contains(out + "/Lobby.clt") && fifo.err.contains("named pipe")) << fifo.err.toStdString();
    EXPECT_EQ(readBytes(out + "/back.jpg"), QByteArray("the user's picture"));
    QFile::remove(out + "/Lobby.clt");

    const TProgramRun good = cli({"extract", work("Lobby.zip"), "-o", out});
    ASSERT_EQ(good.code, 0) << good.err.toStdString();
    EXPECT_EQ(readBytes(out + "/back.jpg"), readBytes(work("design/back.jpg")));
    EXPECT_EQ(readBytes(work("keep.jpg")), QByteArray("the user's picture")) << "written through the old file";
    EXPECT_EQ(readBytes(out + "/notes.txt"), QByteArray("the user's notes"));
    EXPECT_EQ(sortedFiles(out), QStringList({"Lobby.clt", "back.jpg", "notes.txt"}));
    EXPECT_TRUE(stagingLeftovers().isEmpty()) << stagingLeftovers().join(' ').toStdString();
}

TEST_F(CliFileSafety, WorkFoldersOfKilledRunsAreClearedByTheNext)
{
    // What a SIGKILLed collect leaves: its folder, unlocked, with a converted picture.
    const QString dead = fTemp + "/zephra-collect-Ab12Cd";
    QDir().mkpath(dead + "/1");
    writeBytes(dead + "/1/logo.tga", QByteArray(4096, 'x'));
    // A collect still running elsewhere holds its lock; a user's folder of a like name has no random part.
    const QString live = fTemp + "/zephra-collect-Zz98Yy";
    QDir().mkpath(live);
    const int lock = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const QString mine = fTemp + "/zephra-collect-my-notes";
    QDir().mkpath(mine);

    ASSERT_EQ(cli({"collect", fLayout, "-o", work("again.zip")}).code, 0);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(mine));
    ::close(lock);
    // Its own folder went with it.
    QStringList left = tempLeftovers();
    left.sort();
    EXPECT_EQ(left, QStringList({"zephra-collect-Zz98Yy", "zephra-collect-my-notes"}));
}

TEST_F(CliFileSafety, PackingCarriesOnlyPicturesMoviesFlashAndFonts)
{
    writeBytes(work("design/secret"), "root:$6$hash:19000:0:99999:7:::\n");
    const struct {
        const char *reference;
        const char *named;
    } cases[] = {
        {"~/etc/shadow", "/etc/shadow"},
        {"~secret", "secret"},
        {"~back.jpg.", "back.jpg."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        const QString l = layout("design/Odd.zyn", {"[Master]", "BackgroundFileName=\"~back.jpg\"", "", "[3]",
                                                    "type=TFloorDisplay", QString("FScan1-Text0=\"%1\"").arg(c.reference)});
        for (const QStringList &args : {QStringList{"collect", l, "-o", work("odd.zip")},
                                        QStringList{"design-set", l, "-o", work("set")}}) {
            const TProgramRun r = cli(args);
            EXPECT_EQ(r.code, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("[3] FScan1-Text0") && r.err.contains(c.named) &&
                        r.err.contains("not a picture, movie or Flash file"))
                << r.err.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(work("odd.zip")));
        EXPECT_FALSE(QFileInfo::exists(work("set"))) << "design-set left its folders behind";
    }
}

TEST_F(CliFileSafety, DesignSetNamesWhyACopyFailedAndTakesBackWhatItMade)
{
    // A file-size limit stands in for a full disk: the copy fails half-way the same way.
    const QByteArray big(256 * 1024, 'x');
    writeBytes(work("design/huge.jpg"), big);
    const QString l = layout("design/Big.zyn", {"[Master]", "BackgroundFileName=\"~huge.jpg\""});
    const ToolResult run = runTool("bash", {"-c", "trap '' XFSZ; ulimit -f 64; TMPDIR=\"$1\" QT_QPA_PLATFORM=offscreen exec \"$2\" design-set \"$3\" -o \"$4\" 2>&1",
                                            "sh", fTemp, cliProgram(), l, work("set")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("File too large") && run.output.contains("huge.jpg")) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("set"))) << "what it made is left";
}

TEST_F(CliFileSafety, AnInstallerWrapsOnlyACollectionADisplayWouldExtract)
{
    // Built by Info-ZIP's zip, then one entry renamed (same length) to lead out of the folder.
    QDir().mkpath(work("in/zz"));
    writeBytes(work("in/Lobby.clt"), readBytes(fLayout));
    writeBytes(work("in/zz/evil.txt"), "outside");
    const ToolResult zip = runTool("zip", {"-q", "-r", work("hostile.zip"), "Lobby.clt", "zz/evil.txt"}, work("in"));
    ASSERT_EQ(zip.exitCode, 0) << zip.output.toStdString();
    QByteArray bytes = readBytes(work("hostile.zip"));
    ASSERT_EQ(bytes.count("zz/evil.txt"), 2);
    writeBytes(work("hostile.zip"), bytes.replace("zz/evil.txt", "../evil.txt"));
    const TProgramRun r = cli({"usb-installer", work("hostile.zip"), "-o", work("usb.zip")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(work("hostile.zip")) && r.err.contains("leads out of the folder")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("usb.zip")));
}

TEST_F(CliFileSafety, AFifoNamedAsAPictureOrMovieIsNamedNeverOpened)
{
    for (const char *name : {"design/pipe.jpg", "design/pipe.avi"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(work(name)).constData(), 0644), 0);
    const QString l = layout("design/Pipes.zyn", {"[Master]", "BackgroundFileName=\"~pipe.jpg\"", "", "[0]",
                                                  "type=TFloorDisplay", "Location=0,0,100,100,0,V,U,Floor",
                                                  "FScan1-Text0=\"~pipe.avi\""});
    // Each would hang on open: a run that ends at all passes half of this.
    // Render paints a missing picture as its name and says nothing of it.
    const struct {
        QStringList args;
        bool names;
    } runs[] = {{{"check", l}, true}, {{"check", l, "--lint"}, true}, {{"render", l, "-o", work("p.png")}, false},
                {{"collect", l, "-o", work("p.zip")}, true}, {{"design-set", l, "-o", work("pset")}, true}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.args.join(' ').toStdString());
        const TProgramRun r = cli(run.args);
        EXPECT_NE(r.code, -1) << "did not end";
        if (run.names) {
            EXPECT_TRUE(r.err.contains("named pipe (FIFO)") || r.out.contains("named pipe (FIFO)"))
                << r.out.toStdString() << r.err.toStdString();
        }
    }
}
