/*
 * Checks the registry that maps file extensions to picture classes, then the arithmetic that fits
 * a picture into a box. Registration order carries meaning: records are kept in the order added,
 * lookups let the latest one win, and filter strings list the newest first. The start-up and
 * lookup tests read the one shared list, while the tests that add or remove records work on a list
 * of their own. Classes are passed as pointers to their ClassInfo, which also answers questions of
 * descent.
 */
#include "media/flashpictobj.h"
#include "media/moviepictobj.h"
#include "media/qvpicture.h"
#include "media/streampictobj.h"

#include <gtest/gtest.h>

using namespace zp;

namespace {
// A failed lookup returns a null class; giving it a name lets the tables hold it like any other
// result.
QString nameOf(TQVPictObjClass c) { return c ? QString::fromLatin1(c->ClassName) : QStringLiteral("(none)"); }
} // namespace

TEST(FormatRegistry, StartUpRegistersInOrder)
{
    struct Entry {
        const char *ext;
        const char *className;
        const char *description;
    };
    // The second bmp and jpeg entries must stay behind the first ones, or FindExt would return the
    // still picture class for them.
    const Entry expected[] = {
        {"tiff", "TPictureQVPictObj", "QV Picture Format"}, {"tif", "TPictureQVPictObj", "QV Picture Format"},
        {"wmf", "TPictureQVPictObj", "QV Picture Format"},  {"emf", "TPictureQVPictObj", "QV Picture Format"},
        {"ico", "TPictureQVPictObj", "QV Picture Format"},  {"bmp", "TPictureQVPictObj", "QV Picture Format"},
        {"jpeg", "TPictureQVPictObj", "QV Picture Format"}, {"jpg", "TPictureQVPictObj", "QV Picture Format"},
        {"tga", "TPictureQVPictObj", "QV Picture Format"},  {"png", "TPictureQVPictObj", "QV Picture Format"},
        {"bmp", "TVideoQVPictObj", "Live Video"},           {"avi", "TDSQVPictObj", "QV Movie Format"},
        {"mpg", "TDSQVPictObj", "QV Movie Format"},         {"wmv", "TDSQVPictObj", "QV Movie Format"},
        {"swf", "TSWFQVPictObj", "QV SWF Format"},          {"jpeg", "TStrmQVPictObj", "QV Strm Format"},
    };
    const auto &records = GetPictObjFormats().Records();
    // Stops the test when the list is too short, since the loop indexes into it. Further records
    // behind these sixteen are allowed.
    ASSERT_GE(records.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(records[i].Extension, QLatin1String(expected[i].ext)) << i;
        EXPECT_EQ(nameOf(records[i].QVPictObjClass), QLatin1String(expected[i].className)) << i;
        EXPECT_EQ(records[i].Description, QLatin1String(expected[i].description)) << i;
        EXPECT_EQ(records[i].DescResID, 0);
    }
}

TEST(FormatRegistry, LastRegistrationOfAnExtensionWinsWhateverItsCase)
{
    // Only letter case is forgiven: a leading dot or a trailing blank makes the extension unknown.
    const std::pair<const char *, const char *> cases[] = {
        {"bmp", "TVideoQVPictObj"},   {"BMP", "TVideoQVPictObj"},    {"jpeg", "TStrmQVPictObj"},
        {"JPeg", "TStrmQVPictObj"},   {"avi", "TDSQVPictObj"},       {"MPG", "TDSQVPictObj"},
        {"wmv", "TDSQVPictObj"},      {"swf", "TSWFQVPictObj"},      {"tiff", "TPictureQVPictObj"},
        {"tif", "TPictureQVPictObj"}, {"wmf", "TPictureQVPictObj"},  {"emf", "TPictureQVPictObj"},
        {"ico", "TPictureQVPictObj"}, {"jpg", "TPictureQVPictObj"},  {"JPG", "TPictureQVPictObj"},
        {"tga", "TPictureQVPictObj"}, {"TGA", "TPictureQVPictObj"},  {"png", "TPictureQVPictObj"},
        {"PNG", "TPictureQVPictObj"}, {"gif", "(none)"},             {"", "(none)"},
        {"mp4", "(none)"},            {".png", "(none)"},            {"png ", "(none)"},
    };
    for (const auto &[ext, className] : cases)
        EXPECT_EQ(nameOf(GetPictObjFormats().FindExt(QString::fromLatin1(ext))), QLatin1String(className)) << ext;
}

TEST(FormatRegistry, FindClassNameRemoveAndDerivation)
{
    TQVFileFormatsList list;
    list.Add("PNG", "p", 0, &TPictureQVPictObj::ClassInfo);
    list.Add("avi", "m", 0, &TDSQVPictObj::ClassInfo);
    list.Add("swf", "f", 0, &TSWFQVPictObj::ClassInfo);
    EXPECT_EQ(list.Records().front().Extension, "png");
    EXPECT_EQ(list.FindClassName("TDSQVPictObj"), &TDSQVPictObj::ClassInfo);
    EXPECT_EQ(list.FindClassName("tdsqvpictobj"), nullptr);

    // Remove takes out a class together with those derived from it. Here just avi goes, leaving
    // png and swf; the later call names their common base and so clears swf along with png.
    list.Remove(&TDSQVPictObj::ClassInfo);
    EXPECT_EQ(list.FindExt("avi"), nullptr);
    EXPECT_EQ(list.Records().size(), 2u);
    list.Remove(&TPictureQVPictObj::ClassInfo); // every class derives from it
    EXPECT_TRUE(list.Records().empty());

    // Descent runs one way: the stream class reaches the root class, but the still picture class
    // does not count as a kind of video class.
    EXPECT_TRUE(TStrmQVPictObj::ClassInfo.InheritsFrom(&TQVPictObj::ClassInfo));
    EXPECT_FALSE(TPictureQVPictObj::ClassInfo.InheritsFrom(&TVideoQVPictObj::ClassInfo));
}

namespace {
QString resourceText(int id) { return QStringLiteral("Resource %1").arg(id); }
} // namespace

TEST(FormatRegistry, BuildFilterStrings)
{
    struct Case {
        const char *what;
        TQVPictObjClass filterClass;
        const char *descriptions;
        const char *filters;
    };
    TQVFileFormatsList list;
    list.Add("png", "Pictures", 0, &TPictureQVPictObj::ClassInfo);
    list.Add("avi", "Movies", 0, &TDSQVPictObj::ClassInfo);
    list.Add("", "No extension", 0, &TPictureQVPictObj::ClassInfo);
    list.Add("swf", "", 7, &TSWFQVPictObj::ClassInfo);
    // An All entry is put in front once more than one record matches. The record with the empty
    // extension is left out although its class fits, and swf takes its text from resource 7
    // because its description is empty.
    const Case cases[] = {
        {"one match: no All entry", &TDSQVPictObj::ClassInfo, "Movies (*.avi)|*.avi", "*.avi"},
        {"derived classes count, newest first", &TPictureQVPictObj::ClassInfo,
         "All (*.swf;*.avi;*.png)|*.swf;*.avi;*.png|Resource 7 (*.swf)|*.swf|Movies (*.avi)|*.avi|Pictures (*.png)|*.png",
         "*.swf;*.avi;*.png"},
        {"nothing matches", &TStrmQVPictObj::ClassInfo, "", ""},
    };
    // The hook is static and so shared by all lists. It is swapped for the loop and restored
    // afterwards; the checks in between are EXPECTs, which do not leave the function early.
    auto *saved = TQVFileFormatsList::ResourceString;
    TQVFileFormatsList::ResourceString = &resourceText;
    for (const Case &c : cases) {
        // The old contents show that both strings are overwritten, even when nothing matches.
        QString descriptions = "stale", filters = "stale";
        list.BuildFilterStrings(c.filterClass, descriptions, filters);
        EXPECT_EQ(descriptions, QLatin1String(c.descriptions)) << c.what;
        EXPECT_EQ(filters, QLatin1String(c.filters)) << c.what;
    }
    TQVFileFormatsList::ResourceString = saved;
    EXPECT_EQ(list.Records().back().Description, "Resource 7"); // stored once looked up
}

struct FitCase {
    QRect box;
    int pw, ph;
    bool centre;
    QRect expected;
};

// The expected values come from a whole-number percentage: the smaller of the two box-to-picture
// ratios, at most 100. For 100 x 300 in the first box that is 34, which gives 34 x 102, and the
// left edge is (201 - 34) / 2 = 83 with the half dropped. Rounding the scale first is what lets a
// side come out a pixel too long.
TEST(FitPictureRect, ShrinksKeepingAspectAndNeverEnlarges)
{
    const FitCase cases[] = {
        // Smaller picture: native size, centred in the inclusive 201 x 101 box.
        {QRect(0, 0, 200, 100), 50, 20, true, QRect(75, 40, 50, 20)},
        // Wider picture: scale 50 (201*100/400 = 50.25 rounds to 50), centred vertically.
        {QRect(0, 0, 200, 100), 400, 100, true, QRect(0, 25, 200, 50)},
        // Taller picture limited by the height: s = 101*100/300 = 33.67 -> 34; the
        // rounded height overshoots the box by one and the top stays at 0.
        {QRect(0, 0, 200, 100), 100, 300, true, QRect(83, 0, 34, 102)},
        // The box's own position is kept.
        {QRect(10, 20, 200, 100), 50, 20, true, QRect(85, 60, 50, 20)},
        // 550 x 400 in 275 x 200: scale 50, leftover of one pixel halves to 0.
        {QRect(0, 0, 275, 200), 550, 400, true, QRect(0, 0, 275, 200)},
        // Exact fit including the extra inclusive pixel.
        {QRect(0, 0, 100, 50), 101, 51, true, QRect(0, 0, 101, 51)},
        // Not centred: at the origin.
        {QRect(10, 20, 200, 100), 400, 100, false, QRect(0, 0, 200, 50)},
        // Halves round away from zero: 3 * 50 / 100 = 1.5 -> 2.
        {QRect(0, 0, 1, 1), 3, 4, true, QRect(0, 0, 2, 2)},
        // A picture without pixels draws nowhere.
        {QRect(5, 5, 200, 100), 0, 20, true, QRect(5, 5, 0, 0)},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(FitPictureRect(c.box, c.pw, c.ph, c.centre), c.expected)
            << c.pw << "x" << c.ph << " in " << c.box.width() << "x" << c.box.height();
}

TEST(FitPictureRect, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(3, 50, 100), 2);
    EXPECT_EQ(MulDiv(-3, 50, 100), -2);
    EXPECT_EQ(MulDiv(201, 100, 400), 50);
    EXPECT_EQ(MulDiv(1 << 30, 4, 8), 1 << 29); // no 32-bit overflow in between
    // A zero divisor yields -1 instead of a division fault, as with the Windows function of the
    // same name.
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}
