/*
 * Checks how a font's full name is read from its name table, how a font description leads to a
 * file, and how the fonts of a folder join the installed ones for this process. The name reader is
 * fed tiny hand-built files, while the lookup and listing tests use the installed Liberation fonts
 * and renamed copies of them. Registration is state of the whole process, so tests that register
 * do so on the "collection" folder, which the fixture unregisters after each test.
 */
#include "packaging/packagingtestutil.h"
#include "packaging/userfonts.h"
#include "platform/errors.h"

#include <QFontDatabase>

using namespace zp;
using namespace zp::test;

namespace {

QByteArray utf16be(const QString &s)
{
    // High byte first, the order in which a name table stores UTF-16: "L" (0x004C) becomes 00 4C.
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// A copy of a Liberation font whose names say "Zephratest" instead (same
// length, so every offset in the file stays valid).
void writeRenamedFont(const QString &from, const QString &to)
{
    // The file holds its names both as UTF-16 and as single bytes, so both forms are replaced;
    // otherwise the old name could still turn up, depending on which record a reader picks. A
    // failed ASSERT leaves only this helper: no file is written and the calling test goes on.
    QByteArray b = readBytes(from);
    ASSERT_FALSE(b.isEmpty()) << from.toStdString();
    b.replace(utf16be("Liberation"), utf16be("Zephratest"));
    b.replace("Liberation", "Zephratest");
    writeBytes(to, b);
}

// The smallest file the name reader accepts: one "name" table with the given records.
struct NameRecord {
    quint16 platform;
    quint16 nameId;
    QByteArray bytes;
};

// Lays out a 12-byte header, one 16-byte table record and, from byte 28, the name table: 6 bytes
// of header, 12 per record, then the strings. With two records the strings start at 6 + 24 = 30
// within the table, byte 58 of the file.
QByteArray minimalFont(const QList<NameRecord> &records)
{
    auto u16 = [](QByteArray &b, quint16 v) { b.append(char(v >> 8)); b.append(char(v & 0xFF)); };
    auto u32 = [&](QByteArray &b, quint32 v) { u16(b, quint16(v >> 16)); u16(b, quint16(v)); };
    QByteArray f;
    u32(f, 0x00010000);
    u16(f, 1); u16(f, 16); u16(f, 0); u16(f, 0); // one table
    f.append("name");
    // Checksum and, below, table length stay 0; the tests expect names to be read all the same, so
    // the reader must not depend on either.
    u32(f, 0);
    u32(f, 12 + 16); // table right after its record
    u32(f, 0);
    QByteArray table, strings;
    u16(table, 0);
    u16(table, quint16(records.size()));
    u16(table, quint16(6 + 12 * records.size()));
    for (const NameRecord &r : records) {
        // Encoding 1 goes with platform 3 (Windows, UTF-16) and 0 with Macintosh. The string's
        // offset is the size of the pool before its own bytes are added: after the 8 bytes of "Mac
        // Name" the next string gets offset 8.
        u16(table, r.platform); u16(table, r.platform == 3 ? 1 : 0); u16(table, 0); u16(table, r.nameId);
        u16(table, quint16(r.bytes.size())); u16(table, quint16(strings.size()));
        strings.append(r.bytes);
    }
    return f + table + strings;
}

class UserFontsTest : public TempDirFixture {
protected:
    void TearDown() override
    {
        // Runs after a failed test too, so a collection font cannot leak into later tests. Tests
        // that registered nothing, or have already unregistered, make this call as well.
        UnregisterCollectionFonts(work("collection"));
        TempDirFixture::TearDown();
    }
};

} // namespace

TEST_F(UserFontsTest, NameTableGivesTheFullNamePreferringThePlatformAsked)
{
    struct Case {
        const char *label;
        QList<NameRecord> records;
        // The answer expected when each platform is asked for; a name of the other platform serves
        // as fallback, and nullopt means there is no full name (name ID 4) at all.
        std::optional<QString> microsoftFirst, macintoshFirst;
    };
    // In the "low bytes" case U+0141 is stored as 01 41 and only 41 is kept, which reads as "A".
    const QList<Case> cases = {
        {"both platforms", {{1, 4, "Mac Name"}, {3, 4, utf16be("Windows Name")}}, "Windows Name", "Mac Name"},
        {"only Macintosh", {{1, 4, "Only Mac"}}, "Only Mac", "Only Mac"},
        {"family is not the full name", {{3, 1, utf16be("Family")}}, std::nullopt, std::nullopt},
        // The low byte of each UTF-16 unit is the character.
        {"low bytes", {{3, 4, utf16be(QString::fromUtf8("Caf\u00e9 \u0141"))}}, QString::fromUtf8("Caf\u00e9 A"),
         QString::fromUtf8("Caf\u00e9 A")},
        {"at most 256 bytes", {{1, 4, QByteArray(300, 'x')}}, QString(256, 'x'), QString(256, 'x')},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = work(QString("f%1.ttf").arg(++n));
        writeBytes(path, minimalFont(c.records));
        EXPECT_EQ(ReadTrueTypeFullName(path, TTrueTypePlatform::ttpMicrosoft), c.microsoftFirst);
        EXPECT_EQ(ReadTrueTypeFullName(path, TTrueTypePlatform::ttpMacintosh), c.macintoshFirst);
    }
    // A real font, and the same font cut short.
    EXPECT_EQ(ReadTrueTypeFullName(kLiberation + "LiberationSans-Regular.ttf", TTrueTypePlatform::ttpMicrosoft),
              QString("Liberation Sans"));
    // 100 bytes hold the header and at most five whole table records, so the name data is gone.
    // The reader must answer with no value instead of reading past the end.
    writeBytes(work("cut.ttf"), readBytes(kLiberation + "LiberationSans-Regular.ttf").left(100));
    EXPECT_EQ(ReadTrueTypeFullName(work("cut.ttf"), TTrueTypePlatform::ttpMicrosoft), std::nullopt);
}

// A false "found" has two meanings, told apart by the text: empty for a standard font, the family
// name for a missing one. When found, the text is the file's path.
TEST_F(UserFontsTest, FindFontFileAnswersForStandardInstalledAndMissingFonts)
{
    struct Case {
        const char *description;
        bool found;
        QString text;
    } cases[] = {
        {"Arial,12,$00FFFFFF,0", false, ""},
        {"Times New Roman,20,$000000FF,1", false, ""},
        {"Wingdings,8,$00000000,0", false, ""},
        {"Liberation Serif,14,$00FFFFFF,0", true, kLiberation + "LiberationSerif-Regular.ttf"},
        {"Liberation Mono,9,$00FFFFFF,2,$00000020,$00000020,$00000000,$00000000,$00000000,$00000000,$00000000,$00000000",
         true, kLiberation + "LiberationMono-Regular.ttf"},
        // Not installed: fontconfig substitutes another family, so it is missing.
        {"Zephra Missing Font,12,$00FFFFFF,0", false, "Zephra Missing Font"},
        // "Arial" is standard by exact case only.
        {"ARIAL,12,$00FFFFFF,0", false, "ARIAL"},
    };
    for (const Case &c : cases) {
        const TFontFileResult r = FindFontFile(c.description);
        EXPECT_EQ(r.found, c.found) << c.description;
        EXPECT_EQ(r.text, c.text) << c.description;
    }
}

TEST_F(UserFontsTest, FontThatIsNotTrueTypeIsAnError)
{
    // Any installed CFF or Type 1 family will do.
    const ToolResult r = runTool("fc-list", {":fontformat=CFF", "family"});
    ASSERT_EQ(r.exitCode, 0) << "fc-list: " << r.output.toStdString();
    // A line may list several family names separated by commas; the first is taken. With no
    // output, value(0) gives an empty string and the test is skipped.
    const QString family = r.output.split('\n', Qt::SkipEmptyParts).value(0).section(',', 0, 0).trimmed();
    if (family.isEmpty())
        GTEST_SKIP() << "no CFF font installed";
    try {
        FindFontFile(family + ",12,$00FFFFFF,0");
        ADD_FAILURE() << family.toStdString() << " was accepted";
    } catch (const EFontError &e) {
        // The system's text alone; the font's name travels beside it.
        EXPECT_EQ(e.message(), "Error Not a TrueType Font");
        EXPECT_EQ(e.fontName(), family);
    }
}

TEST_F(UserFontsTest, CollectionFontsAreFoundWhileRegisteredForThisProcess)
{
    const QString folder = work("collection");
    // The renamed family is not expected among the installed fonts, so finding it later can only
    // come from the registration.
    writeRenamedFont(kLiberation + "LiberationSans-Regular.ttf", folder + "/zephra.ttf");
    writeBytes(folder + "/broken.TTF", "not a font at all");
    writeBytes(folder + "/readme.txt", "no font");
    const QString description = "Zephratest Sans,12,$00FFFFFF,0";

    EXPECT_EQ(FindFontFile(description).found, false);
    RegisterCollectionFonts(folder);
    // An entry is three fields joined by semicolons. The broken file is still listed, with its
    // outer fields empty and despite its upper-case extension, while readme.txt is left out.
    EXPECT_EQ(UserFontList(), QStringList({";" + folder + "/broken.TTF;",
                                           "Zephratest Sans;" + folder + "/zephra.ttf;Zephratest Sans"}));
    EXPECT_TRUE(QFontDatabase::families().contains("Zephratest Sans"));
    const TFontFileResult r = FindFontFile(description);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.text, folder + "/zephra.ttf");

    UnregisterCollectionFonts(folder);
    EXPECT_TRUE(UserFontList().isEmpty());
    EXPECT_FALSE(QFontDatabase::families().contains("Zephratest Sans"));
    EXPECT_FALSE(FindFontFile(description).found);
}

TEST_F(UserFontsTest, TrueTypeFamiliesListInstalledAndCollectionFontsSortedOnce)
{
    const QString folder = work("collection");
    writeRenamedFont(kLiberation + "LiberationSans-Regular.ttf", folder + "/zephra.ttf");
    const QStringList installed = TrueTypeFamilies();
    EXPECT_TRUE(installed.contains("Liberation Sans")); // regular, bold, italic: one entry
    EXPECT_EQ(installed.count("Liberation Sans"), 1);
    // Strictly ascending without regard to case proves both the order and that no family appears
    // twice, not even in another spelling.
    for (int i = 1; i < installed.size(); ++i)
        EXPECT_LT(installed[i - 1].compare(installed[i], Qt::CaseInsensitive), 0) << installed[i].toStdString();
    EXPECT_FALSE(installed.contains("Zephratest Sans"));

    RegisterCollectionFonts(folder);
    EXPECT_TRUE(TrueTypeFamilies().contains("Zephratest Sans"));
    UnregisterCollectionFonts(folder);
    EXPECT_FALSE(TrueTypeFamilies().contains("Zephratest Sans"));
}
