/*
 * Checks how a layout and the pictures and fonts it refers to are packed into one ZIP. A test
 * writes a layout and its pictures into the work folder, calls CollectForTransfer, then reads the
 * result back with Info-ZIP and the INI store, so a second program judges the archive. Questions
 * go to a scripted user interface: answers are queued before the call, and messages, status texts
 * and progress are read after it. Refusals arrive as EUserError, and the tests then check that the
 * old archive and the temporary folder are left alone.
 */
#include "common/scripteduserinterface.h"
#include "media/tgaimage.h"
#include "packaging/collectionbuilder.h"
#include "packaging/packagingtestutil.h"
#include "platform/ansicodec.h"
#include "platform/errors.h"
#include "storage/configstore.h"

#include <QImageReader>

using namespace zp;
using namespace zp::test;

namespace {

class CollectionTest : public TempDirFixture {
protected:
    // Saves a test picture under the work folder and returns its full path. The format follows the
    // suffix of rel, because no format is passed. Tests give different seeds to pictures of one
    // name so that their bytes tell them apart later.
    QString picture(const QString &rel, int seed)
    {
        const QString path = work(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(patternImage(32, 24, seed).save(path, nullptr, 95)) << path.toStdString();
        return path;
    }
    // Extracts with Info-ZIP into a fresh folder and returns it.
    QString unzipAll(const QString &archive, const QString &password = QString())
    {
        const QString out = work("unzipped-" + QFileInfo(archive).completeBaseName());
        // A file left by an earlier extraction would otherwise pass for one that came out of this
        // archive.
        QDir(out).removeRecursively();
        QStringList args = {"-q", "-o"};
        if (!password.isEmpty())
            args << "-P" << password;
        args << archive << "-d" << out;
        const ToolResult r = runTool("unzip", args);
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        return out;
    }
    // The value of key in section of the layout file path.
    static QString valueIn(const QString &path, const QString &section, const QString &key)
    {
        TLargeIniFile store(path);
        // The qualified name picks TIniList's own ReadString even if TLargeIniFile has another.
        // The default is not an empty string, so a lost key cannot pass for an empty value.
        return store.TIniList::ReadString(section, key, "<missing>");
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : ui.messages)
            texts.append(m.text);
        return texts;
    }

    // CollectForTransfer gets no interface as an argument, yet its questions and progress end up
    // here, so this object must exist before the call.
    TScriptedUserInterface ui;
};

} // namespace

TEST_F(CollectionTest, ReferencesBecomeUniqueEntryNamesAndTheLayoutComesLast)
{
    const QString back = picture("pics/back.jpg", 1);
    const QString logoA = picture("pics/logo.jpg", 2);
    const QString logoB = picture("other/logo.jpg", 3);
    // A leading tilde marks a value as a file reference. The last value has none and must pass
    // through as plain text.
    const QString design = layout("Lobby.zyn", {
        "[Master]",
        "BackgroundFileName=\"~pics\\back.jpg\"", // relative, with the designer's separators
        "MinScanSlot=1",
        "",
        "[0]",
        "type=TFloorDisplay",
        "Font=Arial,15,$00FFFFFF,0",
        "FScan1-Font=Arial,12,$00FFFFFF,0",
        "FScan1-Text0=\"~" + logoA + "\"",      // quoted, absolute
        "FScan2-Text0=~" + logoA,                // the same file unquoted
        "FScan3-Text0=\"~  " + logoB + "  \"",  // another logo.jpg, blanks around
        "FScan4-Text0=\"~\"",                    // no picture
        "FScan5-Text0=\"Plain text\"",
    });
    const QByteArray designBefore = readBytes(design);
    const QString target = work("out/Lobby.zip");
    QDir().mkpath(work("out"));

    CollectForTransfer(design, target);

    // Entries follow the order of the references: back.jpg from Master, logo.jpg from FScan1,
    // nothing for FScan2 because it names the same file, then logo1.jpg for the other folder's
    // logo.jpg. The layout is packed last, with its suffix changed from zyn to clt.
    EXPECT_EQ(infoZipNames(target), QStringList({"back.jpg", "logo.jpg", "logo1.jpg", "Lobby.clt"}));
    EXPECT_EQ(runTool("unzip", {"-t", target}).exitCode, 0);
    const QString out = unzipAll(target);
    // The names alone would not show a mix-up; the bytes prove that logo1.jpg is the one from the
    // other folder.
    EXPECT_EQ(readBytes(out + "/logo.jpg"), readBytes(logoA));
    EXPECT_EQ(readBytes(out + "/logo1.jpg"), readBytes(logoB));
    const QString clt = out + "/Lobby.clt";
    EXPECT_EQ(valueIn(clt, "Master", "BackgroundFileName"), "~back.jpg");
    EXPECT_EQ(valueIn(clt, "0", "FScan1-Text0"), "~logo.jpg");
    EXPECT_EQ(valueIn(clt, "0", "FScan2-Text0"), "~logo.jpg");
    EXPECT_EQ(valueIn(clt, "0", "FScan3-Text0"), "~logo1.jpg");
    EXPECT_EQ(valueIn(clt, "0", "FScan4-Text0"), "~");
    EXPECT_EQ(valueIn(clt, "0", "FScan5-Text0"), "Plain text");
    // The stored text keeps its quotes, and the unquoted reference gained them.
    EXPECT_TRUE(readBytes(clt).contains("FScan2-Text0=\"~logo.jpg\"\r\n"));

    // The design itself is untouched; nothing is left in the temporary folder; Arial asked nothing.
    EXPECT_EQ(readBytes(design), designBefore);
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(", ").toStdString();
    EXPECT_TRUE(ui.messages.isEmpty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(ui.statusTexts.contains("Creating Collection"));
    EXPECT_TRUE(ui.statusTexts.contains("Adding File to Collection: logo1.jpg"));
    // The last report is 0, not the maximum: a finished build resets the display.
    EXPECT_EQ(ui.progress.last(), 0);
}

// The counter goes into the stem, before the last dot, and its digits end no later than the eighth
// character. For background.jpg, counter 1 follows seven characters and gives backgro1und, while
// counter 10 follows six and gives backgr10ound. A short stem such as bg gets it appended, and a
// name without a dot is all stem, as README1 shows.
TEST_F(CollectionTest, ClashRenameInsertsTheCounterNearTheEighthCharacter)
{
    struct Case {
        const char *name;
        int counter;
        const char *renamed;
    } cases[] = {
        {"bg.jpg", 1, "bg1.jpg"},
        {"background.jpg", 1, "backgro1und.jpg"},
        {"bg1.jpg", 2, "bg12.jpg"},
        {"abcdefgh.jpg", 1, "abcdefg1h.jpg"},
        {"abcdefg.jpg", 1, "abcdefg1.jpg"},
        {"background.jpg", 10, "backgr10ound.jpg"},
        {"my.logo.png", 3, "my.logo3.png"},
        {"README", 1, "README1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RenameClashingEntry(c.name, c.counter), c.renamed) << c.name;

    // Three different files of one name: each renaming starts from the previous try.
    const QString design = layout("Three.zyn", {"[0]", "type=TFloorDisplay",
                                                "FScan1-Text0=\"~" + picture("a/bg.jpg", 1) + "\"",
                                                "FScan2-Text0=\"~" + picture("b/bg.jpg", 2) + "\"",
                                                "FScan3-Text0=\"~" + picture("c/bg.jpg", 3) + "\""});
    CollectForTransfer(design, work("Three.zip"));
    // The third file finds bg.jpg taken, then bg1.jpg, and applies counter 2 to that last try,
    // which gives bg12.jpg and not bg2.jpg.
    EXPECT_EQ(infoZipNames(work("Three.zip")), QStringList({"bg.jpg", "bg1.jpg", "bg12.jpg", "Three.clt"}));
}

TEST_F(CollectionTest, FontsAreCollectedAskedOnceOrSkipped)
{
    const QString design = layout("Fonts.zyn", {
        "[0]",
        "type=TFloorDisplay",
        "Font=Liberation Mono,15,$00FFFFFF,0", // the floor display's own glyph font: not carried
        "FScan1-Font=Liberation Serif,12,$00FFFFFF,0",
        "FScan2-Font=Liberation Serif,20,$000000FF,1",
        "FScan3-Font=Zephra Missing,12,$00FFFFFF,0",
        "FScan4-Font=Zephra Missing,14,$00FFFFFF,0",
        "",
        "[Extra]", // no class of its own: not the floor display's glyph font
        "Font=Liberation Sans,11,$00FFFFFF,0",
        "",
        "[1]",
        "type=TMessageDisplay",
        "Font=Liberation Sans Narrow,10,$00FFFFFF,0", // carried for other element classes
    });
    // One answer is queued although two values name Zephra Missing: the reply to the first has to
    // cover the second, and the message count below proves that it does.
    ui.answers.enqueue(TMsgResult::mrIgnore);
    CollectForTransfer(design, work("Fonts.zip"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Font Zephra Missing not found so Abort or Ignore?");
    EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbAbortIgnore);
    // Two values with Liberation Serif add one file. The order follows the sections as they stand
    // in the layout, Extra before 1, and Liberation Mono is absent because it is the Font key of a
    // TFloorDisplay section.
    EXPECT_EQ(infoZipNames(work("Fonts.zip")),
              QStringList({"LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf", "LiberationSansNarrow-Regular.ttf",
                           "Fonts.clt"}));
    const QString out = unzipAll(work("Fonts.zip"));
    EXPECT_EQ(readBytes(out + "/LiberationSerif-Regular.ttf"), readBytes(kLiberation + "LiberationSerif-Regular.ttf"));
    // The layout goes on naming the font family, not the packed file.
    EXPECT_EQ(valueIn(out + "/Fonts.clt", "0", "FScan1-Font"), "Liberation Serif,12,$00FFFFFF,0");

    // Abort stops the build, and a previous archive stays as it was.
    ui.messages.clear();
    const QByteArray before = readBytes(work("Fonts.zip"));
    ui.answers.enqueue(TMsgResult::mrAbort);
    // ADD_FAILURE records a failure and does not throw, so the catch below does not swallow it. An
    // exception of another type passes the catch and fails the test too.
    try {
        CollectForTransfer(design, work("Fonts.zip"));
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "Could not find File Zephra Missing\nCollection Aborted");
    }
    EXPECT_EQ(readBytes(work("Fonts.zip")), before);
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(CollectionTest, MissingPictureAbortsAndLeavesThePreviousArchive)
{
    const QString target = work("Lobby.zip");
    writeBytes(target, "the archive of yesterday");
    const QString design = layout("Lobby.zyn", {"[Master]", "BackgroundFileName=\"~" + picture("back.jpg", 1) + "\"",
                                                "", "[0]", "type=TFloorDisplay", "FScan1-Text0=\"~gone\\away.jpg\""});
    try {
        CollectForTransfer(design, target);
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "Could not find File gone\\away.jpg\nCollection Aborted\nINI string: ~gone\\away.jpg");
    }
    EXPECT_EQ(readBytes(target), QByteArray("the archive of yesterday"));
    EXPECT_EQ(sortedFiles(fWork), QStringList({"Lobby.zip", "Lobby.zyn", "back.jpg"}));
    EXPECT_TRUE(tempLeftovers().isEmpty());
    EXPECT_EQ(ui.progress.last(), 0);

    // Every missing file is named at once, not only the first.
    const QString three = layout("Three.zyn", {"[Master]", "BackgroundFileName=\"~gone-back.jpg\"", "", "[0]",
                                               "type=TFloorDisplay", "FScan1-Text0=\"~gone\\away.jpg\"",
                                               "FScan2-Text0=\"~" + picture("here.jpg", 2) + "\"", "FScan3-Text0=\"~lost.avi\""});
    try {
        CollectForTransfer(three, work("Three.zip"));
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        // With more than one file missing, the message changes to a count and a list. here.jpg
        // exists and is not listed, and lost.avi after it still is, so the search goes on to the
        // end.
        EXPECT_EQ(e.message(), "Could not find 3 files:\n"
                               "gone-back.jpg   (INI string: ~gone-back.jpg)\n"
                               "gone\\away.jpg   (INI string: ~gone\\away.jpg)\n"
                               "lost.avi   (INI string: ~lost.avi)\n"
                               "Collection Aborted");
    }
    EXPECT_FALSE(QFileInfo::exists(work("Three.zip")));

    // Without a saved design there is nothing to collect.
    try {
        CollectForTransfer(QString(), target);
        ADD_FAILURE();
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "Current work must be saved\nor a previous file must be opened");
    }
}

TEST_F(CollectionTest, ItemThatCannotBeReadIsReportedAndNothingIsReplaced)
{
    // The kernel refuses to read a process's memory map at address 0: a file that exists but fails to read.
    if (!QFileInfo("/proc/self/mem").isFile())
        GTEST_SKIP();
    const QString target = work("Lobby.zip");
    writeBytes(target, "old");
    // Behind a picture's name: packing takes only what a display can show.
    ASSERT_TRUE(QFile::link("/proc/self/mem", work("mem.jpg")));
    const QString design = layout("Lobby.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~mem.jpg\""});
    try {
        CollectForTransfer(design, target);
        ADD_FAILURE() << "not aborted";
    } catch (const EUserError &e) {
        // The exception carries only a general text; the file and the reason go to the user
        // interface.
        EXPECT_EQ(e.message(), "Error in Collection Process\nCollection Aborted");
    }
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    // The message names the link that the layout refers to, not the file it points to.
    EXPECT_TRUE(texts[0].startsWith("Error in zip action: " + work("mem.jpg") + ": ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("An Zip error occured while Zipping CollectionError: " + work("mem.jpg") + ": "))
        << texts[1].toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    EXPECT_EQ(sortedFiles(fWork), QStringList({"Lobby.zip", "Lobby.zyn", "mem.jpg"}));
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(CollectionTest, PngPicturesAreConvertedByTheirTransparency)
{
    // Partial alpha or one colour key -> TGA keeping the transparency; opaque (also palette) -> JPEG.
    QImage alpha(20, 10, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 100, 50, 255));
    alpha.setPixel(3, 4, qRgba(10, 20, 30, 77));
    QDir().mkpath(work("a"));
    ASSERT_TRUE(alpha.save(work("a/alpha.png")));
    QImage opaque = patternImage(20, 10, 5);
    ASSERT_TRUE(opaque.save(work("opaque.png")));
    QImage palette = patternImage(20, 10, 6).convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(palette.save(work("palette.png")));
    // A colour-key PNG: ImageMagick writes a tRNS chunk for an RGB picture with one transparent colour.
    const ToolResult im = runTool("convert", {"-size", "8x8", "xc:red", "-fill", "blue", "-draw", "point 1,1",
                                              "-transparent", "blue", "-define", "png:color-type=2",
                                              "PNG24:" + work("key.png")});
    ASSERT_EQ(im.exitCode, 0) << im.output.toStdString();

    EXPECT_EQ(PngTransparencyOf(work("a/alpha.png")), TPngTransparency::ptPartial);
    EXPECT_EQ(PngTransparencyOf(work("opaque.png")), TPngTransparency::ptNone);
    EXPECT_EQ(PngTransparencyOf(work("palette.png")), TPngTransparency::ptNone);
    EXPECT_EQ(PngTransparencyOf(work("key.png")), TPngTransparency::ptSingleColour);

    const QString design = layout("Png.zyn", {"[0]", "type=TFloorDisplay",
                                              "FScan1-Text0=\"~a/alpha.png\"", "FScan2-Text0=\"~opaque.png\"",
                                              "FScan3-Text0=\"~a\\alpha.png\"", "FScan4-Text0=\"~palette.png\""});
    CollectForTransfer(design, work("Png.zip"));
    // alpha.png is named twice, once with each separator, and still gives one entry.
    EXPECT_EQ(infoZipNames(work("Png.zip")), QStringList({"alpha.tga", "opaque.jpg", "palette.jpg", "Png.clt"}));
    const QString out = unzipAll(work("Png.zip"));
    const QImage tga = LoadTgaAsImage(out + "/alpha.tga");
    ASSERT_FALSE(tga.isNull());
    EXPECT_TRUE(tga.hasAlphaChannel());
    EXPECT_EQ(tga.pixel(3, 4), qRgba(10, 20, 30, 77));
    EXPECT_EQ(tga.pixel(0, 0), qRgba(200, 100, 50, 255));
    QImageReader jpeg(out + "/opaque.jpg");
    EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
    EXPECT_EQ(jpeg.size(), QSize(20, 10));
    EXPECT_EQ(valueIn(out + "/Png.clt", "0", "FScan3-Text0"), "~alpha.tga");
    EXPECT_TRUE(tempLeftovers().isEmpty());

    // The colour key becomes the TGA's alpha: the keyed pixel clear, the rest as drawn.
    const QString keyed = layout("Key.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~key.png\""});
    CollectForTransfer(keyed, work("Key.zip"));
    EXPECT_EQ(infoZipNames(work("Key.zip")), QStringList({"key.tga", "Key.clt"}));
    const QImage key = LoadTgaAsImage(unzipAll(work("Key.zip")) + "/key.tga");
    ASSERT_FALSE(key.isNull());
    // Only the alpha of the keyed pixel matters, since its colour is no longer visible. The two
    // corners below show that red was not taken for the key.
    EXPECT_EQ(qAlpha(key.pixel(1, 1)), 0);
    EXPECT_EQ(key.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(key.pixel(7, 7), qRgba(255, 0, 0, 255));
    EXPECT_TRUE(tempLeftovers().isEmpty());

    // A PNG that still cannot be converted says why.
    writeBytes(work("cut.png"), readBytes(work("opaque.png")).left(60));
    const QString cut = layout("Cut.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~cut.png\""});
    try {
        CollectForTransfer(cut, work("Cut.zip"));
        ADD_FAILURE() << "not refused";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().startsWith("Could not convert PNG file: " + work("cut.png") + "\n")) << e.message().toStdString();
        // The first line break ends the path, so a second one is needed for a line of reason to
        // stand after it.
        EXPECT_GT(e.message().count('\n'), 1) << "no reason given: " << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work("Cut.zip")));
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(CollectionTest, TwoPngsOfOneNameStayApart)
{
    QDir().mkpath(work("x"));
    QDir().mkpath(work("y"));
    ASSERT_TRUE(patternImage(8, 8, 1).save(work("x/logo.png")));
    ASSERT_TRUE(patternImage(8, 8, 200).save(work("y/logo.png")));
    const QString design = layout("Two.zyn", {"[0]", "type=TFloorDisplay", "FScan1-Text0=\"~x/logo.png\"",
                                              "FScan2-Text0=\"~y/logo.png\""});
    CollectForTransfer(design, work("Two.zip"));
    // Both pictures are opaque and become logo.jpg, so the clash that matters is between the
    // converted names, not the source files in their separate folders.
    EXPECT_EQ(infoZipNames(work("Two.zip")), QStringList({"logo.jpg", "logo1.jpg", "Two.clt"}));
    const QString out = unzipAll(work("Two.zip"));
    // If both conversions wrote to one temporary file, the two entries could have the names above
    // but equal content.
    EXPECT_NE(readBytes(out + "/logo.jpg"), readBytes(out + "/logo1.jpg"));
}

TEST_F(CollectionTest, ReadOnlyLayoutIsNamed)
{
    const QString design = layout("Locked.zyn", {"[Master]"});
    QFile::setPermissions(design, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    try {
        CheckLayoutNotReadOnly(design);
        ADD_FAILURE();
    } catch (const EUserError &e) {
        EXPECT_EQ(e.message(), "Design:\"" + design + "\" is ReadOnly.\nPlease Save Design under a different name and try again.");
    }
    // With write permission back the same file passes, so the refusal came from the permission
    // alone.
    QFile::setPermissions(design, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_NO_THROW(CheckLayoutNotReadOnly(design));
}
