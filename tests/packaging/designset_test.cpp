/*
 * Checks MakeDesignSet, which copies a layout into a folder tree together with the pictures and
 * fonts it names. The tests write small layouts, build a set from them and follow the rewritten
 * references from the Designs folder back to the copied files. A second design built into the same
 * tree brings in name clashes, which the scripted user interface answers from a queue filled
 * before the call. The outcome is then read from the copied layout, the copied bytes and the
 * recorded messages.
 */
#include "common/scripteduserinterface.h"
#include "packaging/designset.h"
#include "packaging/fileops.h"
#include "packaging/packagingtestutil.h"
#include "platform/ansicodec.h"
#include "platform/errors.h"
#include "storage/configstore.h"

#include <QDateTime>

using namespace zp;
using namespace zp::test;

namespace {

class DesignSetTest : public TempDirFixture {
protected:
    // Returns nothing, so ASSERT_TRUE may be used here; on failure it leaves this helper only, and
    // the calling test goes on.
    void picture(const QString &rel, int seed)
    {
        QDir().mkpath(QFileInfo(work(rel)).absolutePath());
        ASSERT_TRUE(patternImage(16, 16, seed).save(work(rel)));
    }
    static QString valueIn(const QString &path, const QString &section, const QString &key)
    {
        TLargeIniFile store(path);
        // The default does not begin with a tilde, so a lost key fails the comparison and is not
        // followed as a reference.
        return store.TIniList::ReadString(section, key, "<missing>");
    }

    TScriptedUserInterface ui;
};

} // namespace

TEST_F(DesignSetTest, ReferencesAreSortedIntoTheImageFolders)
{
    for (const char *p : {"pics/back.jpg", "pics/1.jpg", "pics/up.jpg", "pics/p.jpg", "pics/f.jpg", "pics/t.jpg",
                          "pics/rt.jpg", "pics/d.jpg", "pics/clock.jpg"})
        picture(QString("design/") + p, int(qHash(QString(p)) & 0xFF));
    // Each numbered section has another element class, since class and key together choose the
    // image folder. The layout lies in the design folder, and its relative paths count from there;
    // Dest1-Text0 tries an absolute path.
    const QString design = layout("design/Lobby.zyn", {
        "[Master]", "BackgroundFileName=\"~pics\\back.jpg\"", "",
        "[0]", "type=TFloorDisplay", "Font=Liberation Mono,15,$00FFFFFF,0",
        "FScan1-Font=Liberation Serif,12,$00FFFFFF,0", "FScan1-Text0=\"~pics\\1.jpg\"", "",
        "[1]", "type=TArrowDisplay", "Direction0-Text0=\"~pics\\up.jpg\"", "",
        "[2]", "type=TMessageDisplay", "PMessage1-Text0=\"~pics\\p.jpg\"", "FMessage1-Text0=\"~pics\\f.jpg\"",
        "TMessage1-Text0=\"~pics\\t.jpg\"", "",
        "[3]", "type=TRealTimeDisplay", "Text0=\"~pics\\rt.jpg\"", "",
        "[4]", "type=TDestinationDisplay", "Dest1-Text0=\"~" + work("design/pics/d.jpg") + "\"", "",
        "[5]", "type=TTimeDateDisplay", "Text0=\"~pics\\clock.jpg\"",
    });
    const QByteArray designBefore = readBytes(design);
    const QString root = work("set");

    const QString copy = MakeDesignSet(design, root);

    EXPECT_EQ(copy, root + "/Designs/Lobby.zyn");
    for (const QString &sub : DesignSetFolders())
        EXPECT_TRUE(QFileInfo(root + '/' + sub).isDir()) << sub.toStdString();
    // The message display is split by key prefix: PMessage goes to Priority Messages, FMessage to
    // Floor Messages and TMessage to Scheduled Messages. The clock's picture has no folder of its
    // own and lands in Images. Font values keep their text.
    struct Expect {
        const char *section, *key, *value;
    } expected[] = {
        {"Master", "BackgroundFileName", "~..\\Images\\BackGrounds\\back.jpg"},
        {"0", "FScan1-Text0", "~..\\Images\\Floors\\1.jpg"},
        {"0", "FScan1-Font", "Liberation Serif,12,$00FFFFFF,0"},
        {"0", "Font", "Liberation Mono,15,$00FFFFFF,0"},
        {"1", "Direction0-Text0", "~..\\Images\\Arrows\\up.jpg"},
        {"2", "PMessage1-Text0", "~..\\Images\\Priority Messages\\p.jpg"},
        {"2", "FMessage1-Text0", "~..\\Images\\Floor Messages\\f.jpg"},
        {"2", "TMessage1-Text0", "~..\\Images\\Scheduled Messages\\t.jpg"},
        {"3", "Text0", "~..\\Images\\Priority Messages\\rt.jpg"},
        {"4", "Dest1-Text0", "~..\\Images\\Floors\\d.jpg"},
        {"5", "Text0", "~..\\Images\\clock.jpg"},
    };
    for (const Expect &e : expected) {
        const QString value = valueIn(copy, e.section, e.key);
        EXPECT_EQ(value, e.value) << e.key;
        // Every rewritten reference names the copied file, seen from "Designs".
        if (value.startsWith('~')) {
            // Without the tilde and starting at Designs, ..\Images\Floors\1.jpg leads to
            // Images/Floors/1.jpg under root.
            const QString file = ReferenceFilePath(value.mid(1), root + "/Designs");
            EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        }
    }
    EXPECT_EQ(readBytes(root + "/Images/Floors/1.jpg"), readBytes(work("design/pics/1.jpg")));
    EXPECT_EQ(readBytes(root + "/Images/Fonts/LiberationSerif-Regular.ttf"),
              readBytes(kLiberation + "LiberationSerif-Regular.ttf"));
    EXPECT_EQ(sortedFiles(root + "/Images/Fonts"), QStringList({"LiberationSerif-Regular.ttf"}));
    EXPECT_TRUE(sortedFiles(root + "/Collections").isEmpty());
    EXPECT_EQ(readBytes(design), designBefore);
    EXPECT_TRUE(ui.statusTexts.contains("Processing Design"));
    EXPECT_TRUE(ui.statusTexts.contains("Processing File: pics\\1.jpg"));
    EXPECT_EQ(ui.progress.last(), 0);

    // The same design again into the same folder copies the same files without asking.
    EXPECT_EQ(MakeDesignSet(design, root), copy);
    // No answer was queued, and none was needed: the files in the set already match their sources.
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(valueIn(copy, "0", "FScan1-Text0"), "~..\\Images\\Floors\\1.jpg");
}

TEST_F(DesignSetTest, ADifferentFileOfTheSameNameAsksWhatToDo)
{
    // Yes copies the new picture as 1-Other.jpg, named after the design Other, and points the
    // reference there. No keeps the file in the set, so Other shows Lobby's picture. Ignore
    // overwrites it, so the Lobby design already in the set now shows Other's picture.
    struct Case {
        TMsgResult answer;
        const char *reference;
        int contentSeed; // whose picture ends up under 1.jpg
        bool renamedExists;
    } cases[] = {
        {TMsgResult::mrYes, "~..\\Images\\Floors\\1-Other.jpg", 1, true},
        {TMsgResult::mrNo, "~..\\Images\\Floors\\1.jpg", 1, false},
        {TMsgResult::mrIgnore, "~..\\Images\\Floors\\1.jpg", 2, false},
    };
    picture("a/1.jpg", 1);
    picture("b/1.jpg", 2);
    const QString lobby = layout("a/Lobby.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~1.jpg\""});
    const QString other = layout("b/Other.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~1.jpg\""});
    int n = 0;
    for (const Case &c : cases) {
        // The trace shows n before it is raised, so trace 0 belongs to folder set1.
        SCOPED_TRACE(n);
        const QString root = work(QString("set%1").arg(++n));
        MakeDesignSet(lobby, root);
        // Lobby fills the set first. Clearing here leaves only the questions of the second design
        // to be counted.
        ui.messages.clear();
        ui.answers.enqueue(c.answer);
        const QString copy = MakeDesignSet(other, root);

        ASSERT_EQ(ui.messages.size(), 1);
        const QString existing = root + "/Images/Floors/1.jpg";
        EXPECT_EQ(ui.messages[0].text, "Matching file found \rExisting file: " + existing + "\r" +
                                           "New File: " + work("b/1.jpg") + "\r" + "Renamed New File: " + root +
                                           "/Images/Floors/1-Other.jpg\r" + "Select Yes to rename NewFile\r" +
                                           "Select No to use Existing File\r" + "Select Ignore to use New File");
        EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbYesNoIgnore);
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
        EXPECT_EQ(valueIn(copy, "0", "FScan1-Text0"), c.reference);
        EXPECT_EQ(readBytes(existing), readBytes(work(c.contentSeed == 1 ? "a/1.jpg" : "b/1.jpg")));
        EXPECT_EQ(QFileInfo::exists(root + "/Images/Floors/1-Other.jpg"), c.renamedExists);
        if (c.renamedExists) {
            EXPECT_EQ(readBytes(root + "/Images/Floors/1-Other.jpg"), readBytes(work("b/1.jpg")));
        }
    }
}

TEST_F(DesignSetTest, MasterOnlyLayoutAndItsFailures)
{
    // One section only (and no background): a design set without dividing by zero.
    const QString plain = layout("Plain.zyn", {"[Master]", "BackgroundFileName=\"~\"", "MinScanSlot=1"});
    const QString copy = MakeDesignSet(plain, work("set"));
    // With no file to refer to, nothing is rewritten and the copy equals the design byte for byte.
    EXPECT_EQ(readBytes(copy), readBytes(plain));
    EXPECT_TRUE(ui.messages.isEmpty());
    for (int p : ui.progress)
        EXPECT_TRUE(p == 0 || p == 5 || p == 100) << p;

    // A picture that is not there stops the set, naming both files.
    const QString broken = layout("Broken.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~gone.jpg\""});
    try {
        MakeDesignSet(broken, work("set"));
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        // The source is given as resolved from the layout's folder, and the target as it would lie
        // in the set.
        EXPECT_EQ(e.message(), "Could not Copy file: " + work("gone.jpg") + "\nTo File: " + work("set") +
                                   "/Images/Floors/gone.jpg\nNo such file or directory\nDesign Set Aborted");
    }
    try {
        MakeDesignSet(QString(), work("set"));
        ADD_FAILURE();
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "Current work must be saved\nor a previous file must be opened");
    }
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(DesignSetTest, SameNameSizeAndSecondIsTheSameFileOnlyWithTheSameBytes)
{
    // Two designs whose 1.jpg have one size and one modification second.
    struct Case {
        // The second pair differs in its last byte: 3999 times a plus one b is again 4000 bytes,
        // so size and time cannot tell the files apart. None of this is picture data; the set
        // takes the bytes as they are.
        const char *label;
        QByteArray lobbyBytes, otherBytes;
        bool asked;
    } cases[] = {
        {"same bytes", QByteArray(4000, 'a'), QByteArray(4000, 'a'), false},
        {"different bytes", QByteArray(4000, 'a'), QByteArray(3999, 'a') + 'b', true},
    };
    const QDateTime second = QDateTime::fromSecsSinceEpoch(1700000000);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString dir = work(QString("case%1").arg(++n));
        writeBytes(dir + "/a/1.jpg", c.lobbyBytes);
        writeBytes(dir + "/b/1.jpg", c.otherBytes);
        for (const char *rel : {"/a/1.jpg", "/b/1.jpg"}) {
            QFile f(dir + rel);
            // ReadWrite keeps the content, where WriteOnly alone would empty the file. setFileTime
            // needs an open file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(second, QFileDevice::FileModificationTime));
        }
        const QString lobby = layout(QString("case%1/a/Lobby.zyn").arg(n), {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~1.jpg\""});
        const QString other = layout(QString("case%1/b/Other.zyn").arg(n), {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~1.jpg\""});
        const QString root = dir + "/set";
        MakeDesignSet(lobby, root);
        ui.messages.clear();
        // Queued in both cases. When the bytes are equal nothing is asked and the answer is left
        // over, which does not matter because the next one is the same.
        ui.answers.enqueue(TMsgResult::mrYes);
        const QString copy = MakeDesignSet(other, root);

        ASSERT_EQ(ui.messages.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(ui.messages[0].text.startsWith("Matching file found \r")) << ui.messages[0].text.toStdString();
        }
        // Neither picture is lost: each design's reference names its own bytes.
        EXPECT_EQ(readBytes(root + "/Images/Floors/1.jpg"), c.lobbyBytes);
        const QString reference = valueIn(copy, "0", "FScan1-Text0");
        // With equal bytes the reference may lead to the shared 1.jpg; with different ones it has
        // to lead to the renamed copy, as 1.jpg still holds Lobby's.
        EXPECT_EQ(readBytes(ReferenceFilePath(reference.mid(1), root + "/Designs")), c.otherBytes);
    }
}
