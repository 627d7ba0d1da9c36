// The packaging commands of zephra-cli, run as the program they are.
#include "app/clitestutil.h"
#include "platform/ansicodec.h"

using namespace zp::test;

namespace {

// Gives each test a small design of one layout and two pictures, and judges the packaging commands
// by exit code, printed text and the files they leave. The tests call cli(), read code, out and
// err from its result, and inspect archives with outside tools such as unzip. One command's output
// is often the next one's input: the collection goes into the installer, and the installer is
// extracted again. Steps that later ones build on are therefore checked with ASSERT, which ends
// the test, and independent facts with EXPECT.
class CliTest : public TempDirFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because everything below is written under work().
        TempDirFixture::SetUp();
        QDir().mkpath(work("design/pics"));
        ASSERT_TRUE(patternImage(32, 24, 1).save(work("design/pics/back.jpg")));
        ASSERT_TRUE(patternImage(16, 16, 2).save(work("design/pics/1.jpg")));
        const QStringList lines = {"[Master]", "BackgroundFileName=\"~pics\\back.jpg\"", "", "[0]", "type=TFloorDisplay",
                                   "FScan1-Text0=\"~pics\\1.jpg\""};
        // Lines end in CR LF, the last one too, and the text is ANSI. The picture references keep
        // their backslashes and are relative to the layout's folder.
        writeBytes(work("design/Lobby.zyn"), zp::encodeAnsi(lines.join("\r\n") + "\r\n"));
    }
    using Run = TProgramRun;
    // The program's temporary folder is the fixture's, so leftovers show.
    Run cli(const QStringList &args, const QProcessEnvironment &extra = QProcessEnvironment())
    {
        return runCliProgram(args, fSandbox.path(), extra);
    }
};

} // namespace

TEST_F(CliTest, CollectInstallExtractAndDesignSet)
{
    const Run collect = cli({"collect", work("design/Lobby.zyn"), "-o", work("Lobby.zip")});
    ASSERT_EQ(collect.code, 0) << collect.err.toStdString();
    EXPECT_EQ(collect.out.trimmed(), work("Lobby.zip"));
    // The comparison is order-sensitive: background, floor picture, then the layout, whose
    // extension has become .clt. The pics folder is gone from the names.
    EXPECT_EQ(infoZipNames(work("Lobby.zip")), QStringList({"back.jpg", "1.jpg", "Lobby.clt"}));
    // Not a terminal: plain status lines, no bar.
    EXPECT_TRUE(collect.err.contains("Adding File to Collection: 1.jpg\n")) << collect.err.toStdString();
    // A carriage return would mean a progress line being redrawn in place.
    EXPECT_FALSE(collect.err.contains("\r"));

    // The file ends in a newline, yet unzip below is given the password without one, so the
    // command must not take the line end as part of the password.
    writeBytes(work("pw.txt"), "Gl0mb3rt-x\n");
    const Run usb = cli({"usb-installer", work("Lobby.zip"), "-o", work("USBInstaller.zip"), "--password-file", work("pw.txt")});
    ASSERT_EQ(usb.code, 0) << usb.err.toStdString();
    EXPECT_EQ(runTool("unzip", {"-P", "Gl0mb3rt-x", "-t", work("USBInstaller.zip")}).exitCode, 0);
    // The collection travels inside the installer as a whole zip, not as loose pictures, so
    // extract has two archives to go through.
    EXPECT_EQ(infoZipNames(work("USBInstaller.zip")), QStringList({"Autorun.qvl", "USBInstallerExe.zip", "Lobby.zip"}));
    EXPECT_FALSE((usb.out + usb.err).contains("Gl0mb3rt-x"));
    // The stand-in installer program is named as such.
    EXPECT_TRUE(usb.err.contains("zephra-cli: warning: USB Installer Made")) << usb.err.toStdString();
    EXPECT_TRUE(usb.err.contains("it installs nothing on a display")) << usb.err.toStdString();

    // Without the password the installer is not opened; with it the layout comes out ready to open.
    const Run wrong = cli({"extract", work("USBInstaller.zip"), "-o", work("x1")});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains("No valid Collection found in UsbInstaller")) << wrong.err.toStdString();
    // A different output folder from the refused run, so that x2 can hold nothing but what this
    // run wrote.
    const Run extract = cli({"extract", work("USBInstaller.zip"), "-o", work("x2"), "--password-file", work("pw.txt")});
    ASSERT_EQ(extract.code, 0) << extract.err.toStdString();
    EXPECT_EQ(extract.out.trimmed(), work("x2/Lobby.clt"));
    EXPECT_EQ(sortedFiles(work("x2")), QStringList({"1.jpg", "Lobby.clt", "back.jpg"}));

    // Starts from the original design, not the extracted copy: the layout keeps its .zyn
    // extension, and the picture is filed by its use, here under BackGrounds.
    const Run set = cli({"design-set", work("design/Lobby.zyn"), "-o", work("set")});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(set.out.trimmed(), work("set/Designs/Lobby.zyn"));
    EXPECT_TRUE(QFileInfo(work("set/Images/BackGrounds/back.jpg")).isFile());
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
}

TEST_F(CliTest, ConflictAnswerComesFromTheOption)
{
    // Puts the first design's 1.jpg into the set, which is what the second design collides with.
    ASSERT_EQ(cli({"design-set", work("design/Lobby.zyn"), "-o", work("set")}).code, 0);
    // Another design whose 1.jpg differs.
    QDir().mkpath(work("other"));
    // Same name and same 16 by 16 size as the fixture's floor picture, but made from 99 instead of
    // 2.
    ASSERT_TRUE(patternImage(16, 16, 99).save(work("other/1.jpg")));
    writeBytes(work("other/Other.zyn"), "[0]\r\ntype=TFloorDisplay\r\nFScan1-Text0=\"~1.jpg\"\r\n");
    // References are as seen from set/Designs, hence the leading "..". With "existing" the layout
    // points at the 1.jpg already in the set; with "rename" the layout's name is added to the
    // stem, so 1.jpg of Other.zyn becomes 1-Other.jpg.
    struct Case {
        const char *option;
        const char *reference;
    } cases[] = {{"existing", "~..\\Images\\Floors\\1.jpg"}, {"rename", "~..\\Images\\Floors\\1-Other.jpg"}};
    // Both runs use the same set and write the same Other.zyn, so each answer is checked before
    // the next run. The clash message is expected both times, so "existing" must leave a clash for
    // "rename" to meet.
    for (const Case &c : cases) {
        const Run r = cli({"design-set", work("other/Other.zyn"), "-o", work("set"), "--on-conflict", c.option});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Matching file found \nExisting file: ")) << r.err.toStdString();
        // The value is matched without quotes although the input had them: the reference follows
        // the equals sign directly.
        EXPECT_TRUE(readBytes(work("set/Designs/Other.zyn")).contains(QByteArray("FScan1-Text0=") + c.reference)) << c.option;
    }
}

TEST_F(CliTest, ErrorsAndUsage)
{
    // Code 64 stands for a mistaken command line and 1 for a command that started but could not
    // use its file. No a.zyn is ever made, so the 64 rows that name it also show that arguments
    // are checked before the file is looked for.
    struct Case {
        QStringList args;
        int code;
        const char *stderrHas;
    } cases[] = {
        {{"collect", "-o", "x.zip"}, 64, "name one input file"},
        {{"collect", "a.zyn"}, 64, "-o is required"},
        {{"collect", "a.zyn", "-o", "x.zip", "--bogus", "1"}, 64, "unknown option \"--bogus\""},
        {{"design-set", "a.zyn", "-o", "d", "--on-conflict", "maybe"}, 64, "--on-conflict takes rename, existing or new"},
        {{"collect", "missing.zyn", "-o", "x.zip"}, 1, "Configuration File not Found"},
        {{"extract", "design/Lobby.zyn", "-o", "d"}, 1, "Not a collection or USB installer"},
    };
    for (const Case &c : cases) {
        QStringList args;
        // Only arguments ending in .zyn or .zip are moved into the working folder.
        // "design/Lobby.zyn" thus becomes the fixture's real layout, which extract refuses for not
        // being an archive, while "d", "maybe" and the options pass unchanged.
        for (const QString &a : c.args)
            args << (a.endsWith(".zyn") || a.endsWith(".zip") ? work(a) : a);
        const Run r = cli(args);
        EXPECT_EQ(r.code, c.code) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.stderrHas)) << r.err.toStdString();
    }
    // The system's own texts, missing picture.
    writeBytes(work("design/Broken.zyn"), "[0]\r\ntype=TFloorDisplay\r\nFScan1-Text0=\"~nothere.jpg\"\r\n");
    const Run r = cli({"collect", work("design/Broken.zyn"), "-o", work("Broken.zip")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Could not find File nothere.jpg\nCollection Aborted\nINI string: ~nothere.jpg"))
        << r.err.toStdString();
    // An aborted collection must not leave a partial archive behind.
    EXPECT_FALSE(QFileInfo::exists(work("Broken.zip")));
}

TEST_F(CliTest, CommandsOnAnExtractedCollectionCarryItsFonts)
{
    // A collection carrying a font no one has installed.
    auto utf16 = [](const char *text) {
        // Puts a zero byte before each character, which is big-endian UTF-16 for ASCII text: "Li"
        // becomes 00 4C 00 69.
        QByteArray b;
        for (const char *c = text; *c; ++c)
            b.append('\0').append(*c);
        return b;
    };
    QByteArray font = readBytes(kLiberation + "LiberationSans-Regular.ttf");
    // Font files hold their names both as UTF-16 and as single bytes, so both forms are replaced.
    // The two words have ten letters each; a name of another length would shift the data after it
    // and break the offsets stored in the file.
    font.replace(utf16("Liberation"), utf16("Zephratest")).replace("Liberation", "Zephratest");
    writeBytes(work("sign/zephra.ttf"), font);
    writeBytes(work("sign/Sign.clt"), "[0]\r\ntype=TMessageDisplay\r\nFont=Zephratest Sans,20,$00FFFFFF,0\r\n");
    // The -j option drops the folder names, so the layout and its font lie side by side at the top
    // of the archive.
    ASSERT_EQ(runTool("zip", {"-q", "-j", work("Sign.zip"), work("sign/Sign.clt"), work("sign/zephra.ttf")}).exitCode, 0);

    const Run extract = cli({"extract", work("Sign.zip"), "-o", work("x")});
    ASSERT_EQ(extract.code, 0) << extract.err.toStdString();
    // As the family is not installed, collect can succeed only by finding the font file that
    // extract put beside the layout.
    const Run collect = cli({"collect", work("x/Sign.clt"), "-o", work("Again.zip")});
    ASSERT_EQ(collect.code, 0) << collect.err.toStdString();
    EXPECT_EQ(infoZipNames(work("Again.zip")), QStringList({"zephra.ttf", "Sign.clt"}));
    const Run set = cli({"design-set", work("x/Sign.clt"), "-o", work("set")});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(readBytes(work("set/Images/Fonts/zephra.ttf")), font);
}

TEST_F(CliTest, FontsThatAreNotTrueTypeOrNotInstalled)
{
    // Any installed CFF family will do.
    const ToolResult list = runTool("fc-list", {":fontformat=CFF", "family"});
    // A line of fc-list can hold several family names separated by commas; the first name of the
    // first line is enough.
    const QString cff = list.output.split('\n', Qt::SkipEmptyParts).value(0).section(',', 0, 0).trimmed();
    if (list.exitCode != 0 || cff.isEmpty())
        GTEST_SKIP() << "no CFF font installed";
    // Fontconfig told to stand that CFF family in for a font nobody has.
    writeBytes(work("fonts.conf"),
               "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "<match target=\"pattern\"><test name=\"family\"><string>Zephra Missing Font</string></test>"
               "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" + cff.toUtf8() +
               "</string></edit></match>\n</fontconfig>\n");
    QProcessEnvironment fontconfig;
    // Handed to the program through its environment, so the rule affects the child process and not
    // the machine's own font setup.
    fontconfig.insert("FONTCONFIG_FILE", work("fonts.conf"));

    struct Case {
        QString font;
        QString stderrHas;
    } cases[] = {
        // The system's text, with the font named around it.
        {cff, "zephra-cli: font \"" + cff + "\": Error Not a TrueType Font\n"},
        // A missing font stays missing even when the stand-in is not TrueType.
        {"Zephra Missing Font", "Font Zephra Missing Font not found so Abort or Ignore? [Abort]\n"
                                "zephra-cli: Could not find File Zephra Missing Font\nCollection Aborted\n"},
    };
    for (const Case &c : cases) {
        // Rewritten for each case, so both commands see the same layout with just the family name
        // changed.
        writeBytes(work("design/Font.zyn"), "[0]\r\ntype=TMessageDisplay\r\nFont=" + c.font.toUtf8() + ",20,$00FFFFFF,0\r\n");
        for (const char *command : {"collect", "design-set"}) {
            const Run r = cli({command, work("design/Font.zyn"), "-o", work(QString("out-") + command)}, fontconfig);
            EXPECT_EQ(r.code, 1) << command;
            EXPECT_TRUE(r.err.contains(c.stderrHas)) << command << ": " << r.err.toStdString();
        }
    }
}
