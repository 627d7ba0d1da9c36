// Every zephra-cli command given what scripts get wrong: files that are not
// there, folders, empty files, random bytes, a 200 MB file, UTF-16 without its
// BOM, outputs that cannot be written, bad option values. Each run ends with
// a non-zero status and an error naming the file and the problem, leaves no
// output behind and never crashes.
#include "app/clitestutil.h"
#include "platform/ansicodec.h"

#include <QRandomGenerator>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zp::test;

namespace {

class CliBadInput : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        QDir().mkpath(work("design"));
        ASSERT_TRUE(patternImage(32, 24, 1).save(work("design/back.jpg")));
        const QString layout = QStringList{"[Master]", "BackgroundFileName=\"~back.jpg\"", "", "[0]",
                                           "type=TFloorDisplay", "Left=10", "Top=10", "Width=60", "Height=40"}
                                   .join("\r\n") + "\r\n";
        writeBytes(work("design/Lobby.zyn"), zp::encodeAnsi(layout));
        // The same layout as UTF-16 without the byte order mark.
        QByteArray utf16;
        for (QChar c : layout) {
            utf16.append(char(c.unicode() & 0xFF));
            utf16.append(char(c.unicode() >> 8));
        }
        writeBytes(work("utf16.zyn"), utf16);
        writeBytes(work("empty.zyn"), QByteArray());
        writeBytes(work("empty.zip"), QByteArray());
        QRandomGenerator random(14);
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        writeBytes(work("garbage.zyn"), noise);
        writeBytes(work("garbage.zip"), noise);
        // 200 MB: random bytes at the start, the rest a hole in the file.
        writeBytes(work("big.zyn"), noise);
        QFile big(work("big.zyn"));
        ASSERT_TRUE(big.resize(qint64(200) << 20));
        QDir().mkpath(work("folder.zyn"));
        QDir().mkpath(work("folder.zip"));
        writeBytes(work("afile.txt"), "a file, not a folder");
        makeSocket(work("socket.zyn"));
    }

    static void makeSocket(const QString &path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_LT(size_t(name.size()), sizeof addr.sun_path);
        memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
    }
};

struct BadCase {
    QStringList args;      // "@name" stands for work("name")
    int status;
    QStringList mentions;  // what stderr must hold: the file ("@name": its full path) and the problem
    QString output;        // "@name": must not exist afterwards
};

} // namespace

TEST_F(CliBadInput, EachCommandNamesTheFileAndTheProblem)
{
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
        {{"frobnicate", "@design/Lobby.zyn"}, 64, {"unknown command \"frobnicate\""}, {}},
        {{}, 64, {"Usage: zephra-cli COMMAND"}, {}},
        {{"check", "@design/Lobby.zyn", "--verbose"}, 64, {"unknown option \"--verbose\""}, {}},
    };
    const auto expand = [this](const QString &s) { return s.startsWith('@') ? work(s.mid(1)) : s; };
    for (const BadCase &c : cases) {
        QStringList args;
        for (const QString &a : c.args)
            args << expand(a);
        SCOPED_TRACE(args.join(' ').toStdString());
        const TProgramRun r = runCliProgram(args, fSandbox.path());
        EXPECT_EQ(r.code, c.status) << r.err.toStdString();
        for (const QString &m : c.mentions)
            EXPECT_TRUE(r.err.contains(expand(m))) << "stderr lacks " << expand(m).toStdString() << ":\n"
                                                   << r.err.toStdString();
        if (!c.output.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(expand(c.output))) << "left behind";
        }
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
    ASSERT_TRUE(QFile::setPermissions(work("locked.zyn"), QFileDevice::Permissions()));
    QDir().mkpath(work("readonly"));
    ASSERT_TRUE(QFile::setPermissions(work("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const TProgramRun check = runCliProgram({"check", work("locked.zyn")}, fSandbox.path());
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.err.contains(work("locked.zyn")) && check.err.contains("Permission denied")) << check.err.toStdString();
    const TProgramRun render =
        runCliProgram({"render", work("design/Lobby.zyn"), "-o", work("readonly/out.png")}, fSandbox.path());
    EXPECT_EQ(render.code, 1);
    EXPECT_TRUE(render.err.contains(work("readonly"))) << render.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work("readonly/out.png")));
    QFile::setPermissions(work("readonly"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
