/*
 * Exercises packing a design into a password-protected USB installer archive and opening it again,
 * from plain layout to collection to installer and back. Tests write small designs or hand-built
 * archives under the fixture's work folder, call the packaging functions, then check the result
 * through Info-ZIP tools, raw bytes, the messages the scripted interface recorded and what remains
 * in the temp folder. Settings and the list of registered fonts are shared program state, so the
 * fixture installs its own settings object before a test body runs and removes it afterwards.
 * Working folders belong to a TCollectionFolders object, and paths it returns are good only until
 * it closes or goes out of scope.
 */
#include "common/scripteduserinterface.h"
#include "media/picturereference.h"
#include "packaging/collectionbuilder.h"
#include "packaging/collectionopener.h"
#include "packaging/packagingsettings.h"
#include "packaging/packagingtestutil.h"
#include "packaging/usbinstaller.h"
#include "packaging/userfonts.h"
#include "platform/ansicodec.h"
#include "packaging/archive.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "storage/configstore.h"
#include "surface/masterpanel.h"

#include <QCoreApplication>

using namespace zp;
using namespace zp::test;

namespace {

// Compared byte for byte with the packed script, so the CRLF line ends, the four dots and the two
// spaces before /TASK on the INSTALL line all count. The name Lobby comes from the layout made by
// lobby().
const QByteArray kAutorunLobby = "REM Script Built Zephra PI Designer\r\n"
                                 "SHOW /PANELADDRESS /TASK=\"AutoZYN\"\r\n"
                                 "SHOW /TIME /TASK=\"AutoZYN\"\r\n"
                                 "MESSAGE \"Installing design Lobby.zip....\"\r\n"
                                 "INSTALL \"Lobby.zip\"  /TASK=\"AutoZYN\"\r\n";

// Settings of our own for the test, so the user's file is never read or written.
class SettingsGuard {
public:
    // Hands out a pointer to the member, so the guard has to outlive any code that uses the
    // settings. The destructor puts back a null pointer, not whatever was installed before, so two
    // guards must not be nested.
    explicit SettingsGuard(const QString &path) : fSettings(path) { setSettings(&fSettings); }
    ~SettingsGuard() { setSettings(nullptr); }
    TSettings &operator*() { return fSettings; }

private:
    TSettings fSettings;
};

class InstallerTest : public TempDirFixture {
protected:
    void SetUp() override
    {
        TempDirFixture::SetUp();
        // Comes after the base SetUp because the path is built with the base fixture's work(). One
        // settings file per test keeps a password or size limit written by one test out of the
        // next.
        fSettingsGuard = std::make_unique<SettingsGuard>(work("settings.ini"));
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the settings are uninstalled while the base fixture is still in
        // place.
        fSettingsGuard.reset();
        TempDirFixture::TearDown();
    }
    // A small design: a background picture and one floor display with a picture item.
    QString lobby(const QString &folder = QStringLiteral("design"))
    {
        const QString dir = work(folder);
        QDir().mkpath(dir + "/pics");
        EXPECT_TRUE(patternImage(64, 48, 1).save(dir + "/pics/back.jpg"));
        EXPECT_TRUE(patternImage(16, 16, 2).save(dir + "/pics/one.jpg"));
        // Picture names are written as "~pics\name" with a backslash, the form the layout uses for
        // files beside itself. Tests rely on these details: the collection holds back.jpg, one.jpg
        // and the layout, and removing pics/one.jpg later makes collecting fail.
        const QStringList lines = {"[Master]", "BackgroundFileName=\"~pics\\back.jpg\"", "MinScanSlot=1",
                                   "MaxScanSlot=31", "", "[0]", "type=TFloorDisplay",
                                   "Location=10,10,100,60,0,V,U,Floor Position", "Font=Arial,15,$00FFFFFF,0",
                                   "FScan1-Font=Arial,12,$00FFFFFF,0", "FScan1-Text0=\"~pics\\one.jpg\""};
        writeBytes(dir + "/Lobby.zyn", encodeAnsi(lines.join("\r\n") + "\r\n"));
        return dir + "/Lobby.zyn";
    }
    // Returns standard output only and ignores the exit code, so a wrong password or missing entry
    // shows up as bytes that do not match. Callers therefore compare the whole content and do not
    // just check that something came back.
    QByteArray unzipOne(const QString &archive, const QString &entry, const QString &password)
    {
        QProcess p;
        p.start("unzip", {"-p", "-P", password, archive, entry});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    }
    // Gathers status lines as well as message texts and captions, so a password leaked through any
    // of these is caught by expectNoPasswordShown().
    QStringList allTexts() const
    {
        QStringList t = ui.statusTexts;
        for (const auto &m : ui.messages)
            t << m.text << m.caption;
        return t;
    }
    void expectNoPasswordShown(const QString &password)
    {
        for (const QString &t : allTexts())
            EXPECT_FALSE(t.contains(password)) << t.toStdString();
    }

    TScriptedUserInterface ui;
    std::unique_ptr<SettingsGuard> fSettingsGuard;
};

// The name is a bare pointer that is not copied, which suits the string literals used here; a
// pointer into a temporary would dangle.
struct RawItem {
    const char *name;
    QByteArray data;
};

// Entries are added in list order, and some tests depend on that order. The ASSERT leaves only
// this helper when writing fails; the calling test is marked failed but keeps running. The default
// null password is used for archives made without one.
void writeArchive(const QString &path, const QList<RawItem> &items, const QString &password = QString())
{
    TZipArchive zip;
    zip.setPassword(password);
    zip.create(path);
    for (const RawItem &i : items)
        zip.addData(i.data, i.name);
    ASSERT_EQ(zip.write(), 0);
}

} // namespace

TEST_F(InstallerTest, InstallerFromAPlainLayoutIsReadByInfoZip)
{
    const QString design = lobby();
    const QString target = work("stick/USBInstaller.zip");
    QDir().mkpath(work("stick"));
    // An existing file at the target shows that a successful build replaces it instead of failing
    // or appending.
    writeBytes(target, "an older installer");

    MakeUsbInstaller(design, QString(), target);

    // Entry order is part of the check: script first, then the installer program, then the
    // collection.
    EXPECT_EQ(infoZipNames(target), QStringList({"Autorun.qvl", "USBInstallerExe.zip", "Lobby.zip"}));
    EXPECT_EQ(runTool("unzip", {"-P", "GLOMBERT", "-t", target}).exitCode, 0);
    // The same password in lower case must fail, which proves both that the entries are encrypted
    // and that the case of the password matters.
    EXPECT_NE(runTool("unzip", {"-P", "glombert", "-t", target}).exitCode, 0);
    EXPECT_EQ(unzipOne(target, "Autorun.qvl", "GLOMBERT"), kAutorunLobby);
    QFile standIn(StandInInstallerProgramArchive());
    ASSERT_TRUE(standIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(unzipOne(target, "USBInstallerExe.zip", "GLOMBERT"), standIn.readAll());
    // The inner collection is written to disk because infoZipNames() needs a file. Its list shows
    // that the pics folder is dropped from the names and that Lobby.zyn is stored as Lobby.clt
    // after its pictures.
    writeBytes(work("Lobby-inner.zip"), unzipOne(target, "Lobby.zip", "GLOMBERT"));
    EXPECT_EQ(infoZipNames(work("Lobby-inner.zip")), QStringList({"back.jpg", "one.jpg", "Lobby.clt"}));

    // Made with the stand-in program: said, with how to name the real one.
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().text, "USB Installer Made\n" + StandInInstallerNote());
    EXPECT_TRUE(ui.messages.last().text.contains("it installs nothing on a display"));
    EXPECT_TRUE(ui.messages.last().text.contains("InstallerProgram in section [USBInstaller]"));
    EXPECT_EQ(ui.messages.last().kind, TMsgKind::mkWarning);
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
    // The target's folder must hold the installer alone, so no partial or backup file may stay
    // beside it.
    EXPECT_EQ(sortedFiles(work("stick")), QStringList({"USBInstaller.zip"}));
    expectNoPasswordShown("GLOMBERT");
}

TEST_F(InstallerTest, RoundTripUnwrapsOpensAndLoadsTheLayout)
{
    const QString target = work("USBInstaller.zip");
    MakeUsbInstaller(lobby(), QString(), target);

    const qint64 pid = QCoreApplication::applicationPid();
    {
        // The inner block sets the lifetime: the store and panel are declared later and so go
        // first, then the folders object removes what it made. The leftover check has to stand
        // after the closing brace.
        TCollectionFolders folders;
        const QString collection = folders.UnwrapUsbInstaller(target);
        // The two kinds of working folder differ by prefix, "ZYN-UC" for an unwrapped installer
        // and "ZYN" for an opened collection, each followed by the process id.
        // IsUnwrappedInstallerPath() must tell them apart, so it is checked on both paths.
        EXPECT_TRUE(collection.startsWith(fTemp + QString("/ZYN-UC%1-").arg(pid))) << collection.toStdString();
        EXPECT_TRUE(collection.endsWith("/Lobby.zip"));
        EXPECT_TRUE(IsUnwrappedInstallerPath(collection));

        const QString design = folders.OpenCollection(collection);
        EXPECT_TRUE(design.startsWith(fTemp + QString("/ZYN%1-").arg(pid))) << design.toStdString();
        EXPECT_TRUE(design.endsWith("/Lobby.clt"));
        EXPECT_FALSE(IsUnwrappedInstallerPath(design));

        // The layout loads from the working folder with its pictures.
        TLargeIniFile store(design);
        TMasterPanel panel;
        // The picture folder must be set before loading, since the layout now refers to plain
        // "back.jpg" instead of "~pics\back.jpg". The width of 64 checked below is that of the
        // pattern image saved by lobby(), so the picture itself was read and not just its name.
        panel.SetPictureFolder(QFileInfo(design).absolutePath());
        panel.LoadConfigData(store);
        EXPECT_TRUE(panel.LoadErrors().empty());
        EXPECT_EQ(panel.ChildCount(), 1);
        EXPECT_EQ(panel.BackgroundFileName(), "back.jpg");
        EXPECT_EQ(panel.GetBackground().Width(), 64);
    }
    // Both working folders go with the editor.
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
}

TEST_F(InstallerTest, CollectionIsPackedAsItIsAndAFailureKeepsTheOldInstaller)
{
    const QString design = lobby();
    CollectForTransfer(design, work("Lobby.zip"));
    const QString target = work("USBInstaller.zip");
    // Nothing was ever written at somewhere/Lobby.clt. With a collection given, the layout path is
    // not opened, and the archive goes in byte for byte instead of being built again.
    MakeUsbInstaller(work("somewhere/Lobby.clt"), work("Lobby.zip"), target);
    EXPECT_EQ(unzipOne(target, "Lobby.zip", "GLOMBERT"), readBytes(work("Lobby.zip")));

    // A plain layout whose picture went missing: the collection fails, the installer stays.
    const QByteArray before = readBytes(target);
    // Collecting now has a picture to miss. The message names it as pics\one.jpg, without the
    // leading "~" and with the layout's backslash.
    QFile::remove(work("design/pics/one.jpg"));
    ui.messages.clear();
    try {
        MakeUsbInstaller(design, QString(), target);
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().startsWith("Could not find File pics\\one.jpg\nCollection Aborted")) << e.message().toStdString();
    }
    // The comparison covers the whole file, so an installer that was truncated or rewritten before
    // the failure would be noticed.
    EXPECT_EQ(readBytes(target), before);
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
    for (const auto &m : ui.messages)
        EXPECT_FALSE(m.text.startsWith("USB Installer Made"));

    // A missing collection or installer program is named.
    EXPECT_THROW(MakeUsbInstaller(design, work("nowhere.zip"), target), EUserError);
    (*(*fSettingsGuard)).writeString(kInstallerSection, kInstallerProgramKey, work("missing-installer.zip"));
    // A second design folder is needed because the first has lost one.jpg and can no longer be
    // collected. The call below still passes the broken layout, which does no harm: the given
    // collection is used, so the failure comes from the installer program.
    CollectForTransfer(lobby("design2"), work("Lobby.zip"));
    try {
        MakeUsbInstaller(design, work("Lobby.zip"), target);
        ADD_FAILURE();
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains(work("missing-installer.zip"))) << e.message().toStdString();
    }
    // One check covers both failures above, the missing collection and the missing program:
    // neither touched the old installer.
    EXPECT_EQ(readBytes(target), before);
}

TEST_F(InstallerTest, PasswordAndInstallerProgramComeFromTheSettings)
{
    // The first star dereferences the unique_ptr, the second calls the guard's own operator to
    // reach the settings.
    TSettings &s = **fSettingsGuard;
    s.writeString(kInstallerSection, kInstallerPasswordKey, "Zq7#pass");
    // Plain text, 35 bytes repeated 50 times, is enough here: the program file is packed as it is
    // and only compared byte for byte, so it need not be a real archive.
    writeBytes(work("real/USBInstallerExe.zip"), QByteArray("the display's own installer archive").repeated(50));
    s.writeString(kInstallerSection, kInstallerProgramKey, work("real/USBInstallerExe.zip"));

    const QString target = work("USBInstaller.zip");
    MakeUsbInstaller(lobby(), QString(), target);
    EXPECT_EQ(runTool("unzip", {"-P", "Zq7#pass", "-t", target}).exitCode, 0);
    EXPECT_NE(runTool("unzip", {"-P", "GLOMBERT", "-t", target}).exitCode, 0);
    EXPECT_EQ(unzipOne(target, "USBInstallerExe.zip", "Zq7#pass"), readBytes(work("real/USBInstallerExe.zip")));
    // The real program: a plain success.
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last().text, "USB Installer Made");
    EXPECT_EQ(ui.messages.last().kind, TMsgKind::mkInformation);

    // Opening uses the same setting.
    TCollectionFolders folders;
    // Unwrapping takes no password argument, so this succeeds only if the reader looks up the
    // password written to the settings above.
    EXPECT_TRUE(folders.UnwrapUsbInstaller(target).endsWith("/Lobby.zip"));
    expectNoPasswordShown("Zq7#pass");
}

TEST_F(InstallerTest, UnwrapFindsExactlyOneCollection)
{
    writeArchive(work("Good.zip"), {{"Lobby.clt", "[Master]\r\n"}});
    writeArchive(work("NoLayout.zip"), {{"back.jpg", "jpeg"}});
    const QByteArray good = readBytes(work("Good.zip"));
    const QByteArray noLayout = readBytes(work("NoLayout.zip"));

    // The three outcomes of unwrapping are an unwrapped path, an empty result for something that
    // is no installer, and an error for an installer without exactly one usable collection. The
    // table covers the last two; the round trip test covers the first.
    struct Case {
        const char *label;
        QList<RawItem> items;
        const char *error; // nullptr: not an installer (empty result)
    };
    // An archive counts as an installer only when it has both the script and the program, in any
    // letter case and any order, as the last row shows. The program is itself a .zip but is not
    // counted as a collection: the "no collection" row has it and still gets the "No Collection
    // found" error.
    const QList<Case> cases = {
        {"a plain collection", {{"Lobby.clt", "[Master]\r\n"}, {"back.jpg", "x"}}, nullptr},
        {"autorun without the program", {{"Autorun.qvl", "REM"}, {"Lobby.zip", good}}, nullptr},
        {"no collection", {{"Autorun.qvl", "REM"}, {"USBInstallerExe.zip", "exe"}},
         "No Collection found in UsbInstaller\nOnly UsbInstallers with one Collection supported."},
        {"two collections", {{"Autorun.qvl", "REM"}, {"USBInstallerExe.zip", "exe"}, {"A.zip", good}, {"B.zip", good}},
         "More then one Collection in UsbInstaller!\nOnly UsbInstallers with one Collection supported."},
        {"collection without a layout", {{"autorun.QVL", "REM"}, {"NoLayout.zip", noLayout}, {"usbinstallerexe.ZIP", "exe"}},
         "No valid Collection found in UsbInstaller\nOnly UsbInstallers with one Collection supported."},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = work(QString("case%1.zip").arg(++n));
        writeArchive(path, c.items, "GLOMBERT");
        TCollectionFolders folders;
        try {
            const QString result = folders.UnwrapUsbInstaller(path);
            EXPECT_EQ(c.error, nullptr) << "no error";
            EXPECT_TRUE(result.isEmpty());
        } catch (const EUserError &e) {
            EXPECT_EQ(e.message(), QString(c.error ? c.error : "<none>"));
        }
    }
    TCollectionFolders folders;
    // No Lobby.zyn exists in this test, and a path that is not an archive gives an empty answer,
    // not an error.
    EXPECT_TRUE(folders.UnwrapUsbInstaller(work("Lobby.zyn")).isEmpty());
}

TEST_F(InstallerTest, CollectionLayoutIsFoundOrTheArchiveRefused)
{
    struct Case {
        const char *label;
        QList<RawItem> items;
        const char *layout;  // the answer, or nullptr for an error
        const char *error;   // its first line(s)
    };
    // The layouts are counted before a .bnd entry matters: one .clt with a .bnd is a mini design,
    // but two .clt with a .bnd get the "No Valid CLT" error. The first row shows that the
    // extension matches in any case and that the name comes back as spelled in the archive.
    const QList<Case> cases = {
        {"one layout", {{"back.jpg", "x"}, {"Lobby.CLT", "[Master]"}}, "Lobby.CLT", nullptr},
        {"mini design", {{"Lobby.clt", "[Master]"}, {"Lobby.bnd", "x"}}, nullptr, "BND File Found in Zip file!\nThis is a Mini Design!\n"},
        {"no layout", {{"back.jpg", "x"}}, nullptr, "No Valid CLT File Found in Zip file!\n"},
        {"three layouts", {{"a.clt", "x"}, {"b.clt", "x"}, {"c.bnd", "x"}}, nullptr, "No Valid CLT File Found in Zip file!\n"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = work(QString("c%1.zip").arg(++n));
        writeArchive(path, c.items);
        try {
            EXPECT_EQ(FindCollectionLayout(path), QString(c.layout ? c.layout : "<error expected>"));
        } catch (const EUserError &e) {
            // The archive's path is appended directly to the expected text, which is why those
            // strings end in a line break.
            EXPECT_EQ(e.message(), QString(c.error ? c.error : "<no error expected>") + path);
        }
    }
    EXPECT_TRUE(FindCollectionLayout(work("design/Lobby.zyn")).isEmpty());

    // A mini design is refused before any working folder is made.
    TCollectionFolders folders;
    // c2.zip is the second row of the table, the mini design. Adding or moving rows above it
    // changes which archive is opened here.
    EXPECT_THROW(folders.OpenCollection(work("c2.zip")), EUserError);
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(InstallerTest, CollectionFontsAreUsableWhileOpenAndCollectedAgain)
{
    // A collection carrying a font no one has installed.
    QByteArray font = readBytes("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    // Builds big-endian UTF-16 from ASCII, a zero byte before each letter ("L" becomes 00 4C), as
    // TrueType name tables hold their Windows names.
    auto utf16 = [](const char *s) {
        QByteArray b;
        for (const char *p = s; *p; ++p)
            b.append('\0').append(*p);
        return b;
    };
    // Both spellings of the name are replaced, 16-bit and 8-bit. "Liberation" and "Zephratest"
    // have ten letters each, so the offsets inside the font file stay valid. The new name makes
    // sure that no installed font can satisfy the lookup.
    font.replace(utf16("Liberation"), utf16("Zephratest")).replace("Liberation", "Zephratest");
    writeBytes(work("design/zephra.ttf"), font);
    writeBytes(work("design/Sign.zyn"),
               "[0]\r\ntype=TMessageDisplay\r\nFont=Zephratest Sans,20,$00FFFFFF,0\r\n");
    writeArchive(work("Sign.zip"), {{"Sign.clt", readBytes(work("design/Sign.zyn"))}, {"zephra.ttf", font}});

    TCollectionFolders folders;
    const QString design = folders.OpenCollection(work("Sign.zip"));
    const QString folder = folders.CollectionFolder();
    // An entry in the list reads "name;file;name", and the file lies in the working folder, so the
    // font is usable only while that folder exists.
    EXPECT_EQ(UserFontList(), QStringList({"Zephratest Sans;" + folder + "/zephra.ttf;Zephratest Sans"}));
    // Save rebuilds the collection from the working folder, font included.
    BuildCollection(design, work("Sign-saved.zip"));
    EXPECT_EQ(infoZipNames(work("Sign-saved.zip")), QStringList({"zephra.ttf", "Sign.clt"}));
    EXPECT_TRUE(ui.messages.isEmpty());

    // Closing has to undo both effects of opening: the font registration and the folder. A font
    // left in the list would point to a deleted file.
    folders.CloseCollectionFolder();
    EXPECT_TRUE(UserFontList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(FindFontFile("Zephratest Sans,20,$00FFFFFF,0").found);
}

TEST_F(InstallerTest, HostileCollectionIsRefusedAndADamagedEntryReported)
{
    // A "collection" that tries to write beside the working folder.
    writeArchive(work("Hostile.zip"), {{"Lobby.clt", "[Master]\r\n"}});
    {
        QByteArray b = readBytes(work("Hostile.zip"));
        // Same length as "Lobby.clt", so only the name changes.
        b.replace("Lobby.clt", "../ev.clt");
        writeBytes(work("Hostile.zip"), b);
    }
    TCollectionFolders folders;
    try {
        folders.OpenCollection(work("Hostile.zip"));
        ADD_FAILURE() << "opened";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains("Hostile.zip") && e.message().contains("../ev.clt")) << e.message().toStdString();
    }
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
    // One step up from the working folder is the temp folder itself, so this is where the entry
    // would have landed.
    EXPECT_FALSE(QFileInfo::exists(fTemp + "/ev.clt"));

    // A damaged picture is reported; the layout still opens.
    writeArchive(work("Damaged.zip"), {{"back.bmp", QByteArray(5000, 'b')}, {"Lobby.clt", "[Master]\r\n"}});
    {
        QByteArray b = readBytes(work("Damaged.zip"));
        // The first match is in the entry's local header. Eight is the length of "back.bmp", and
        // the data follows the name directly as long as that header carries no extra field.
        const qsizetype data = b.indexOf("back.bmp") + 8; // start of the (deflated) data
        // XOR with a nonzero value is sure to change the byte, whatever it was. The sizes and the
        // names stay right, so only reading the picture's data can fail.
        b[data + 2] = char(b[data + 2] ^ 0x55);
        writeBytes(work("Damaged.zip"), b);
    }
    const QString design = folders.OpenCollection(work("Damaged.zip"));
    EXPECT_TRUE(QFileInfo(design).isFile());
    // The failure is told twice, once for the entry and once for the extraction as a whole. The
    // layout comes after the picture in the archive, so opening it also proves that extraction
    // went on past the bad entry.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Error in zip action: back.bmp: ")) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[1].text.startsWith("An Zip error occured while extractingError: back.bmp: "))
        << ui.messages[1].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folders.CollectionFolder() + "/back.bmp"));
}

// The collection is stored under the layout's base name plus ".zip", so a layout called
// USBInstallerExe would clash with the program's own entry. The rows try this in both letter cases
// and with a ready-made collection.
TEST_F(InstallerTest, ADesignNamedLikeTheInstallerProgramIsRefusedBeforeBuilding)
{
    const QString design = lobby();
    struct Case {
        const char *label;
        QString layout, collection;
    };
    // The two copies differ only in letter case, so they are separate files only on a file system
    // that tells case apart.
    QFile::copy(design, work("design/USBInstallerExe.zyn"));
    QFile::copy(design, work("design/usbinstallerexe.zyn"));
    CollectForTransfer(design, work("USBInstallerExe.zip"));
    const QList<Case> cases = {
        {"plain layout", work("design/USBInstallerExe.zyn"), QString()},
        {"other case", work("design/usbinstallerexe.zyn"), QString()},
        {"collection", work("somewhere/USBInstallerExe.clt"), work("USBInstallerExe.zip")},
    };
    const QString target = work("USBInstaller.zip");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ui.messages.clear();
        try {
            MakeUsbInstaller(c.layout, c.collection, target);
            ADD_FAILURE() << "built";
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains("cannot go into a USB installer: the installer itself uses that name"))
                << e.message().toStdString();
            // The refused name is reported in the spelling of the given layout, for example
            // usbinstallerexe.zip for the second row.
            EXPECT_TRUE(e.message().contains(QFileInfo(c.layout).completeBaseName() + ".zip")) << e.message().toStdString();
        }
        // Refused up front: no archive error on the way, nothing left behind.
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
    }
}

TEST_F(InstallerTest, CollectionNameIsWrittenInTheCodePageOfTheScript)
{
    const QString cafe = QString::fromUtf8("Caf\u00e9");
    QFile::copy(lobby(), work("design/" + cafe + ".zyn"));
    const QString target = work("USBInstaller.zip");
    MakeUsbInstaller(work("design/" + cafe + ".zyn"), QString(), target);

    // The entry's raw name is the script's 8-bit name, without the UTF-8 mark.
    const QList<CentralName> central = centralNames(target);
    ASSERT_EQ(central.size(), 3);
    // The collection is the third entry, after the script and the program. Its "é", U+00E9, must
    // be the single byte E9 of Windows-1252 and not the two UTF-8 bytes C3 A9, so that it equals
    // the name on the script's INSTALL line.
    EXPECT_EQ(central[2].name, QByteArray("Caf\xe9.zip"));
    // Bit 11 of the flags, 0x0800, declares a name to be UTF-8. It has to be clear on the other
    // entries too.
    for (const CentralName &c : central)
        EXPECT_EQ(c.flags & 0x0800, 0) << c.name.constData();
    EXPECT_TRUE(toolBytes("zipinfo", {"-v", target}).contains(QByteArray("Caf\xe9.zip")));
    // Read as raw bytes, because decoding the output as text could change the very byte under
    // test.
    const QByteArray script = toolBytes("unzip", {"-p", "-P", "GLOMBERT", target, "Autorun.qvl"});
    EXPECT_TRUE(script.contains(QByteArray("INSTALL \"Caf\xe9.zip\"  /TASK=\"AutoZYN\"\r\n"))) << script.constData();

    // Opened again, the collection and its layout have their names.
    {
        TCollectionFolders folders;
        const QString collection = folders.UnwrapUsbInstaller(target);
        EXPECT_TRUE(collection.endsWith("/" + cafe + ".zip")) << collection.toStdString();
        EXPECT_TRUE(QFileInfo(collection).isFile());
        EXPECT_EQ(FindCollectionLayout(collection), cafe + ".clt");
        EXPECT_TRUE(QFileInfo(folders.OpenCollection(collection)).isFile());
    }

    // A name the script cannot hold is refused with nothing built.
    const QString lodz = QString::fromUtf8("\u0141\u00f3d\u017a");
    QFile::copy(work("design/Lobby.zyn"), work("design/" + lodz + ".zyn"));
    ui.messages.clear();
    try {
        MakeUsbInstaller(work("design/" + lodz + ".zyn"), QString(), work("Other.zip"));
        ADD_FAILURE() << "built";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().startsWith("The collection \"" + lodz + ".zip\" cannot go into a USB installer: \"" +
                                           QString(QChar(0x141)) + "\" is not in the Windows-1252 code page"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work("Other.zip")));
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
}

TEST_F(InstallerTest, EntriesAreExtractedUnderTheNameTheLayoutIsKnownBy)
{
    // The names carry a version suffix, ";1". It has to be dropped for the picture as well, since
    // the layout asks for back.jpg.
    writeArchive(work("V.zip"), {{"Lobby.clt;1", "[Master]\r\nBackgroundFileName=\"~back.jpg\"\r\n"}, {"back.jpg;1", "jpeg"}});
    TCollectionFolders folders;
    const QString design = folders.OpenCollection(work("V.zip"));
    EXPECT_EQ(design, folders.CollectionFolder() + "/Lobby.clt");
    EXPECT_TRUE(QFileInfo(design).isFile());
    EXPECT_EQ(sortedFiles(folders.CollectionFolder()), QStringList({"Lobby.clt", "back.jpg"}));

    // Two entries that would land on one file: the archive is refused, nothing is left.
    folders.CloseCollectionFolder();
    // "back.jpg" and "back.jpg;2" differ in the archive but become the same name once the suffix
    // is dropped. Without the refusal one picture would silently overwrite the other.
    writeArchive(work("Twice.zip"), {{"Lobby.clt", "[Master]\r\n"}, {"back.jpg", "one"}, {"back.jpg;2", "two"}});
    try {
        folders.OpenCollection(work("Twice.zip"));
        ADD_FAILURE() << "opened";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains("entry \"back.jpg;2\": another entry is also extracted as \"back.jpg\""))
            << e.message().toStdString();
    }
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
}

TEST_F(InstallerTest, ExtractedSizeIsBoundedByTheSetting)
{
    // Two megabytes that do not deflate: an honest movie.
    QByteArray movie(2 << 20, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, and taking the top byte of each step gives
    // data with little to compress. The packed entry is then about as large as the movie, so it is
    // the total size that trips the limit and not a high compression ratio.
    quint32 seed = 7;
    for (char &c : movie) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    writeArchive(work("Movie.zip"), {{"Lobby.clt", "[Master]\r\n"}, {"movie.avi", movie}});
    (**fSettingsGuard).writeInteger(kCollectionSection, kMaxExtractedKey, 1);
    // With the setting at 1 the limit is one megabyte, 1048576 bytes, which is the number the
    // message must contain. The movie has 2097152 bytes and goes over it.
    TCollectionFolders folders;
    try {
        folders.OpenCollection(work("Movie.zip"));
        ADD_FAILURE() << "opened";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains("Movie.zip") && e.message().contains("entry \"movie.avi\""))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::number(1 << 20))) << e.message().toStdString();
    }
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();

    (**fSettingsGuard).deleteKey(kCollectionSection, kMaxExtractedKey);
    // With the key deleted the default applies: 2 shifted by 30 is 2147483648 bytes. The cast
    // comes first because that value does not fit in a 32-bit int.
    EXPECT_EQ(ExtractionLimits().maxTotalSize, quint64(2) << 30);
    // The same archive and the same folders object now succeed, so a refusal leaves the object
    // usable, and the movie must come back unchanged.
    EXPECT_EQ(readBytes(QFileInfo(folders.OpenCollection(work("Movie.zip"))).absolutePath() + "/movie.avi"), movie);
}

TEST_F(InstallerTest, FontsBesideAnExtractedLayoutTravelWithItsCommands)
{
    QByteArray font = readBytes(kLiberation + "LiberationSans-Regular.ttf");
    auto utf16 = [](const char *s) {
        QByteArray b;
        for (const char *p = s; *p; ++p)
            b.append('\0').append(*p);
        return b;
    };
    // Same renaming as in the font test above, with names of equal length, so the font can be
    // found only through the file beside the layout.
    font.replace(utf16("Liberation"), utf16("Zephratest")).replace("Liberation", "Zephratest");
    const QByteArray sign = "[0]\r\ntype=TMessageDisplay\r\nFont=Zephratest Sans,20,$00FFFFFF,0\r\n";
    writeArchive(work("Sign.zip"), {{"Sign.clt", sign}, {"zephra.ttf", font}});
    const QString description = "Zephratest Sans,20,$00FFFFFF,0";

    // Extracted by hand, not opened: each command finds the font beside the layout.
    const QString extracted = ExtractCollectionInto(work("Sign.zip"), work("x"));
    // Extracting alone registers nothing. The collect and installer commands that follow have to
    // register the font for their own run and take it back at the end.
    EXPECT_FALSE(FindFontFile(description).found);
    CollectForTransfer(extracted, work("Again.zip"));
    EXPECT_EQ(infoZipNames(work("Again.zip")), QStringList({"zephra.ttf", "Sign.clt"}));
    MakeUsbInstaller(extracted, QString(), work("USBInstaller.zip"));
    for (const auto &m : ui.messages)
        EXPECT_TRUE(m.text.startsWith("USB Installer Made")) << m.text.toStdString();
    // ...and nothing stays registered afterwards.
    EXPECT_TRUE(UserFontList().isEmpty());
    EXPECT_FALSE(FindFontFile(description).found);

    // An opened collection keeps its fonts through the same commands.
    TCollectionFolders folders;
    const QString design = folders.OpenCollection(work("Sign.zip"));
    CollectForTransfer(design, work("Again2.zip"));
    // Exactly one entry means that the command neither added the font a second time nor removed
    // the registration owned by the open collection.
    EXPECT_EQ(UserFontList().size(), 1);
    EXPECT_TRUE(FindFontFile(description).found);
    folders.CloseCollectionFolder();

    // A plain layout's folder is not a collection: its font is missing as before.
    writeBytes(work("plain/Sign.zyn"), sign);
    writeBytes(work("plain/zephra.ttf"), font);
    ui.messages.clear();
    // The answer must be queued before the call, because the question is asked while collecting.
    // Ignore lets the collection go on without the font, even though zephra.ttf lies right beside
    // the .zyn layout.
    ui.answers.enqueue(TMsgResult::mrIgnore);
    CollectForTransfer(work("plain/Sign.zyn"), work("Plain.zip"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Font Zephratest Sans not found so Abort or Ignore?");
}
