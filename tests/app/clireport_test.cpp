// zephra-cli report of the examples, opened as its reader opens it: in a
// browser (Debian's headless Chromium), from its folder, with every picture
// shown and the findings listed, the designs with most to fix first.
#include "app/clitestutil.h"

#include <QRegularExpression>
#include <QUrl>

using namespace zp::test;

namespace {

class CliReport : public TempDirFixture {
protected:
    TProgramRun cli(const QStringList &args) { return runCliProgram(args, fSandbox.path()); }

    // The page as Chromium has it once loaded (scripts run), as text.
    QString loadedPage(const QString &page)
    {
        const ToolResult r = runTool("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                                  "--no-first-run", "--disable-background-networking",
                                                  "--disable-component-update", "--disable-sync",
                                                  "--user-data-dir=" + fSandbox.path() + "/chromium",
                                                  "--virtual-time-budget=5000", "--dump-dom",
                                                  QUrl::fromLocalFile(page).toString()});
        return r.output;
    }
};

} // namespace

TEST_F(CliReport, ThePageShowsEveryDesignAndItsFindingsFromItsFolder)
{
    const QDir examples(QStringLiteral(ZP_SOURCE_DIR "/examples"));
    QStringList layouts;
    for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        layouts << examples.filePath(name + "/" + name + ".zyn");
    // A lobby that lost a picture, and a file that is no layout.
    QDir().mkpath(work("broken"));
    copyFolderFiles(examples.filePath("lobby"), work("broken"));
    QFile::remove(work("broken/arrow-up.png"));
    writeBytes(work("empty.zyn"), QByteArray());
    layouts << work("broken/lobby.zyn") << work("empty.zyn");

    // One simulated second of film each: the page is what is tested, not the films.
    const TProgramRun r = cli(QStringList{"report"} + layouts + QStringList{"-o", work("report"), "--seconds", "1"});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(work("empty.zyn") + ": the file is empty") || r.err.contains(work("empty.zyn")))
        << r.err.toStdString();
    const QString page = work("report/index.html");
    ASSERT_TRUE(r.out.contains("wrote " + page)) << r.out.toStdString();
    const QString html = QString::fromUtf8(readBytes(page));

    // Nothing from outside the folder: every picture is a file beside the page.
    static const QRegularExpression source("(?:src|href)=\"([^\"]*)\"");
    int pictures = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_FALSE(target.contains(':') || target.startsWith('/')) << target.toStdString();
        if (!target.startsWith('#')) {
            ++pictures;
            EXPECT_TRUE(QFileInfo(work("report/" + target)).isFile()) << target.toStdString();
        }
    }
    // Two for each readable design: the layout state and the film of view state.
    EXPECT_EQ(pictures, 2 * (layouts.size() - 1));

    const QString loaded = loadedPage(page);
    EXPECT_TRUE(loaded.contains(QString("data-shown=\"%1\" data-broken=\"0\"").arg(pictures))) << loaded.left(2000).toStdString();
    EXPECT_TRUE(loaded.contains("missing-picture</code> [0] \"Direction Display\"")) << "the finding is not on the page";
    // The index: the unreadable file, then the design with an error, then the clean ones.
    const qsizetype empty = loaded.indexOf(">empty.zyn<"), broken = loaded.indexOf("href=\"#06-lobby\"");
    const qsizetype clean = loaded.indexOf("href=\"#02-lobby\"");
    EXPECT_TRUE(empty > 0 && empty < broken && broken < clean) << empty << " " << broken << " " << clean;

    // Moved without its pictures, the page says so.
    QFile::remove(work("report/02-lobby-layout.png"));
    EXPECT_TRUE(loadedPage(page).contains("data-broken=\"1\""));
}

TEST_F(CliReport, BadArgumentsAndOutputsAreNamed)
{
    const QString lobby = QStringLiteral(ZP_SOURCE_DIR "/examples/lobby/lobby.zyn");
    writeBytes(work("afile.txt"), "a file, not a folder");
    const struct {
        QStringList args;
        int status;
        QString mentions;
    } cases[] = {
        {{"report", lobby}, 64, "-o DIR"},
        {{"report", "-o", work("r")}, 64, "-o DIR"},
        {{"report", lobby, "-o", work("r"), "--seconds", "0"}, 64, "--seconds"},
        {{"report", lobby, "-o", work("afile.txt/r")}, 1, work("afile.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TProgramRun r = cli(c.args);
        EXPECT_EQ(r.code, c.status);
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
    }
}
