/*
 * Pins down how a picture reference is taken apart, put together and turned into a file path. A
 * reference is a text whose first character is a tilde; the rest of the first line names the file,
 * and the lines below it are read as a caption or as key=value settings, depending on the function
 * asked. The parsing tests need text alone, while the last test builds a real folder tree because
 * resolving a backslash path depends on which files exist.
 */
#include "media/picturereference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zp;
namespace PR = PictureReference;

TEST(PictureReference, LinesSplitAtRunsOfBreaks)
{
    // A run of CR and LF characters counts as one break, so no empty lines come out. Blanks at the
    // ends of lines stay, though Path trims them from the file name.
    const QString text = "~ pic.png \r\n\r\n caption one\rcaption two\n\nlast ";
    EXPECT_EQ(PR::Lines(text), QStringList({"~ pic.png ", " caption one", "caption two", "last "}));
    EXPECT_EQ(PR::Path(text), "pic.png");
    EXPECT_TRUE(PR::IsReference(text));
    EXPECT_FALSE(PR::IsReference(" ~pic.png"));
    EXPECT_FALSE(PR::IsReference(""));
}

TEST(PictureReference, PathIsTrimmedOfBlanksAndControlCharacters)
{
    EXPECT_EQ(PR::Path(QString("~\t\x01 /a b/c.png \x1f\r\nx")), "/a b/c.png");
    EXPECT_EQ(PR::Path("~"), "");
    EXPECT_EQ(PR::Path(""), "");
}

TEST(PictureReference, CaptionIsEverythingAfterTheFirstLineFeedUnchanged)
{
    const std::pair<const char *, const char *> cases[] = {
        {"~a.png", ""},
        {"~a.png\r\nHello", "Hello"},
        {"~a.png\nHello\r\n  World ", "Hello\r\n  World "},
        {"~a.png\r\n", ""},
        {"~a.png\rHello", ""}, // a lone CR is not where the caption starts
        {"~a.png\r\n\r\nHello", "\r\nHello"},
    };
    for (const auto &[text, caption] : cases)
        EXPECT_EQ(PR::Caption(QString::fromLatin1(text)), QLatin1String(caption)) << text;
}

TEST(PictureReference, SettingsLinesSplitAtEqualsIntoExactlyTwoParts)
{
    // Settings keeps three of these lines: noequals has one part and a=b=c has three, so both drop
    // out, while =empty key still has two. Keys come back trimmed and in lower case, in the order
    // written.
    const QString text = "~x.bmp\r\n RAdjust = 0 \r\nvclip=1,2,3,4\r\nnoequals\r\na=b=c\r\n=empty key\r\n";
    const auto settings = PR::Settings(text);
    ASSERT_EQ(settings.size(), 3);
    EXPECT_EQ(settings[0], qMakePair(QString("radjust"), QString("0")));
    EXPECT_EQ(settings[1], qMakePair(QString("vclip"), QString("1,2,3,4")));
    EXPECT_EQ(settings[2], qMakePair(QString(""), QString("empty key")));
    // SecondLine returns the raw line, with the blanks that Settings removes.
    EXPECT_EQ(PR::SecondLine(text), " RAdjust = 0 ");
    EXPECT_EQ(PR::SecondLine("~x.avi"), "");
}

TEST(PictureReference, MakeWritesPathThenLines)
{
    EXPECT_EQ(PR::Make("bg.png"), "~bg.png");
    EXPECT_EQ(PR::Make("m.avi", {"3"}), "~m.avi\r\n3");
    EXPECT_EQ(PR::Caption(PR::Make("p.png", {"one", "two"})), "one\r\ntwo");
}

TEST(PictureReference, RelativePathsResolveAgainstTheGivenFolder)
{
    const QString folder = "/designs/lobby";
    EXPECT_EQ(ResolvePicturePath("bg.png", folder), "/designs/lobby/bg.png");
    EXPECT_EQ(ResolvePicturePath("sub/../bg.png", folder), "/designs/lobby/bg.png");
    EXPECT_EQ(ResolvePicturePath("/abs/bg.png", folder), "/abs/bg.png");
    EXPECT_EQ(ResolvePicturePath("", folder), "");
    // Without a folder a relative name names nothing, whatever the current folder is.
    EXPECT_EQ(ResolvePicturePath("bg.png", QString()), QString());
    EXPECT_EQ(ResolvePicturePath("..\\bg.png", QString()), QString());
    EXPECT_EQ(ResolvePicturePath("/abs/bg.png", QString()), "/abs/bg.png");
}

TEST(PictureReference, BackslashReferencesFindTheFileWrittenForTheDisplays)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Images/Floors");
    QDir(dir.path()).mkpath("Designs");
    QFile f(dir.filePath("Images/Floors/1.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString designs = dir.filePath("Designs");
    EXPECT_EQ(ResolvePicturePath("..\\Images\\Floors\\1.jpg", designs), dir.filePath("Images/Floors/1.jpg"));
    // A name that does not exist either way is left as written.
    EXPECT_EQ(ResolvePicturePath("..\\none.jpg", designs), QDir::cleanPath(dir.filePath("Designs/..\\none.jpg")));
}
