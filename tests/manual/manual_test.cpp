// The manual as built: every link and picture resolves inside it, every
// anchor named by a link exists, every page is reachable from the contents,
// and the pictures painted at build time are real pictures.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Crawls the built HTML breadth first from index.html, taking href and src values with a regular
// expression and checking each target on disk, then compares the top-level pages with those
// reached. A second test searches cli.html for command texts. Both read the folder under the build
// directory ZP_BINARY_DIR, so the manual has to be built before they run.
const QString kManual = QStringLiteral(ZP_BINARY_DIR "/share/zephra-designer/manual");

// A file that cannot be opened gives the same empty string as an empty page; the crawl treats both
// as a fatal failure.
QString readPage(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Only double-quoted values match, and they come back as written in the HTML, without decoding
// entities.
QStringList attributeValues(const QString &html, const char *attribute)
{
    QStringList values;
    const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(QLatin1String(attribute)));
    for (auto it = re.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

} // namespace

TEST(Manual, EveryLinkPictureAndAnchorResolvesAndEveryPageIsReachable)
{
    const QDir dir(kManual);
    ASSERT_TRUE(QFileInfo(dir.filePath(QStringLiteral("index.html"))).isFile()) << "the manual is not built in " << kManual.toStdString();

    // Pages enter this set when they are queued, not when they are read, so pages that link to
    // each other are read once and the loop ends.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    int pictures = 0;
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        const QString html = readPage(dir.filePath(page));
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (const QString &link : attributeValues(html, "href") + attributeValues(html, "src")) {
            const QUrl url(link);
            EXPECT_TRUE(url.isRelative()) << page.toStdString() << ": " << link.toStdString()
                                          << " leaves the manual (it must work offline)";
            // A bare "#anchor" has an empty path and means the current page. Other links are
            // relative to the page's own folder: "../c.png" in "a/b.html" becomes "a/../c.png" and
            // then "c.png".
            const QString file = url.path().isEmpty() ? page : QDir::cleanPath(QFileInfo(page).path() + '/' + url.path());
            // After cleanPath a leading ".." remains only if the link climbs above the manual's
            // root.
            EXPECT_FALSE(file.startsWith(QLatin1String(".."))) << page.toStdString() << ": " << link.toStdString();
            const QString target = dir.filePath(file);
            ASSERT_TRUE(QFileInfo(target).isFile()) << page.toStdString() << ": " << link.toStdString() << " does not exist";
            if (url.hasFragment()) {
                const QString id = QStringLiteral("id=\"%1\"").arg(url.fragment());
                EXPECT_TRUE(readPage(target).contains(id)) << page.toStdString() << ": no anchor " << link.toStdString();
            }
            if (file.endsWith(QLatin1String(".png"))) {
                const QImage picture(target);
                EXPECT_FALSE(picture.isNull()) << file.toStdString();
                EXPECT_GT(picture.width(), 20) << file.toStdString();
                // Counts references, so a picture used on two pages counts twice.
                ++pictures;
            }
            if (file.endsWith(QLatin1String(".html")) && !reached.contains(file)) {
                reached.insert(file);
                queue << file;
            }
        }
    }
    // The listing does not descend into subfolders; pages there are checked only if a link leads
    // to them.
    for (const QString &page : dir.entryList({QStringLiteral("*.html")}, QDir::Files))
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " cannot be reached from the contents";
    EXPECT_GT(pictures, 0) << "no pictures in the manual";
}

TEST(Manual, CliReferenceIsTheProgramsOwnHelp)
{
    // If the page is missing, html is empty and each command below is reported.
    const QString html = readPage(kManual + QStringLiteral("/cli.html"));
    for (const char *command : {"check LAYOUT", "render LAYOUT -o OUT.png", "simulate LAYOUT -o DIR", "collect LAYOUT",
                                "usb-installer", "extract", "design-set", "diff OLD NEW", "replace LAYOUT", "report LAYOUT"})
        EXPECT_TRUE(html.contains(QLatin1String(command))) << command;
}
