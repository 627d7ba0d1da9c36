/*
 * Checks that settings survive a save and reload, how booleans and the default path are read, and
 * how private temporary folders are made and deleted. The files and folder trees the tests write
 * themselves lie under the fixture's work folder.
 */
#include "common/testsupport.h"
#include "platform/settings.h"
#include "platform/tempfolder.h"

#include <QRegularExpression>

using namespace zp;
using namespace zp::test;

namespace {
class SettingsTest : public TempDirFixture {};
} // namespace

TEST_F(SettingsTest, ValuesSurviveASaveAndKeysIgnoreCase)
{
    const QString path = work("cfg/ZephrapiDesigner18.ini");
    {
        // The inner scope ends this object before the file is read, so the values below must come
        // from the disk.
        TSettings s(path);
        s.writeString("USBInstaller", "Password", "GLOMBERT");
        s.writeString("InitialDirectories", "Open", "/home/d/designs");
        s.writeInteger("MainForm", "Width", 812);
        s.writeBool("Default", "ShowTemp", true);
        // Replaces the value written first; the section keeps its original spelling and place, as
        // the list of sections below shows.
        s.writeString("usbinstaller", "PASSWORD", "NEWPASS1"); // same key
        s.save();
    }
    TSettings r(path);
    EXPECT_EQ(r.readString("USBINSTALLER", "password"), "NEWPASS1");
    EXPECT_EQ(r.readString("InitialDirectories", "Open"), "/home/d/designs");
    EXPECT_EQ(r.readInteger("MainForm", "Width", 0), 812);
    EXPECT_TRUE(r.readBool("Default", "ShowTemp", false));
    EXPECT_EQ(r.readString("Nowhere", "Key", "dflt"), "dflt");
    EXPECT_EQ(r.sections(), QStringList({"USBInstaller", "InitialDirectories", "MainForm", "Default"}));
    // Holds a password: owner-only, and written in one piece.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // Hidden files are listed too, so a temporary file left behind by the save would show up.
    EXPECT_EQ(QDir(work("cfg")).entryList(QDir::Files | QDir::Hidden), QStringList({"ZephrapiDesigner18.ini"}));
}

TEST_F(SettingsTest, BooleansReadTheirWords)
{
    struct Case {
        const char *text;
        // Each text is read with both defaults, so -1 passes only if the result follows the
        // default. "1" is no boolean word here.
        int expected; // -1: the default
    } cases[] = {{"TRUE", 1}, {"yes", 1}, {"Y", 1}, {"false", 0}, {"NO", 0}, {"n", 0}, {"1", -1}, {"", -1}, {"maybe", -1}};
    // Key kN belongs to entry N of the table above; a new case needs a line in both, in the same
    // order.
    writeBytes(work("b.ini"), "[Default]\n" + QByteArray("k0=TRUE\nk1=yes\nk2=Y\nk3=false\nk4=NO\nk5=n\nk6=1\nk7=\nk8=maybe\n"));
    TSettings s(work("b.ini"));
    int i = 0;
    for (const Case &c : cases) {
        const QString key = QString("k%1").arg(i++);
        for (bool dflt : {false, true})
            EXPECT_EQ(s.readBool("Default", key, dflt), c.expected < 0 ? dflt : c.expected == 1) << c.text;
    }
}

TEST_F(SettingsTest, DefaultFileLivesInTheConfigFolder)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // The environment belongs to the whole process, so the change would reach later tests if it
    // were not undone below.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work("xdg")));
    EXPECT_EQ(TSettings::defaultPath(), work("xdg/ZephrapiDesigner18.ini"));
    qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(SettingsTest, PrivateFoldersKeepTheirMarkerAndAreUnguessable)
{
    const QString a = makePrivateFolder("ZYN-UC4242-");
    const QString b = makePrivateFolder("ZYN-UC4242-");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(fTemp + "/ZYN-UC4242-")) << a.toStdString();
    EXPECT_TRUE(QRegularExpression("ZYN-UC4242-[A-Za-z0-9]{6}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_EQ(QFile::permissions(a) & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                       QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    EXPECT_TRUE(deleteFolderTree(a));
    EXPECT_TRUE(deleteFolderTree(b));
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(SettingsTest, DeleteFolderTreeClearsReadOnlyAndLeavesLinkTargetsAlone)
{
    const QString tree = work("tree");
    writeBytes(tree + "/a.txt", "a");
    writeBytes(tree + "/sub/b.txt", "b");
    writeBytes(work("outside/keep.txt"), "keep");
    // A deletion that followed this link would remove keep.txt outside the tree; only the link
    // itself may go.
    ASSERT_TRUE(QFile::link(work("outside"), tree + "/sub/link"));
    QFile::setPermissions(tree + "/a.txt", QFileDevice::ReadOwner);
    QFile::setPermissions(tree + "/sub/b.txt", QFileDevice::ReadOwner);
    // Removing an entry needs write permission on its folder, so the deletion has to restore it on
    // "sub" before b.txt and the link can go.
    QFile::setPermissions(tree + "/sub", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(deleteFolderTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(readBytes(work("outside/keep.txt")), QByteArray("keep"));
    // A folder that does not exist counts as deleted.
    EXPECT_TRUE(deleteFolderTree(work("never-existed")));
}
