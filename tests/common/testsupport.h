#pragma once
// Helpers every test folder may use: readable Qt values in failures, files
// as bytes, a hand-driven clock for a scope, a private temporary folder, and
// the command-line tools the tests check results with.
#include "platform/ansicodec.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

// Readable Qt values in failure messages (found by argument lookup).
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(QLatin1Char('|')).toStdString(); }
inline void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace zp::test {

// Where the Liberation fonts live on the machines we build on.
inline const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");

// The whole file; empty when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file (and its folder); a file that cannot be written fails the test.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// Installs a manual clock for a scope; the clock before it comes back after.
// (The test main already installs one, so no test reads the wall clock.)
class TClockScope {
public:
    explicit TClockScope(const QDateTime &start = QDateTime(QDate(2026, 3, 2), QTime(9, 30)))
        : fClock(start), fPrevious(&zp::clock())
    {
        setClock(&fClock);
    }
    ~TClockScope() { setClock(fPrevious); }
    TClockScope(const TClockScope &) = delete;
    TClockScope &operator=(const TClockScope &) = delete;

    TManualClock &clock() { return fClock; }
    void advance(std::uint32_t ms) { fClock.advance(ms); }

private:
    TManualClock fClock;
    IClock *fPrevious;
};

// Files in dir, sorted by byte order.
inline QStringList sortedFiles(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort(Qt::CaseSensitive);
    return names;
}

// A picture with a pattern that depends on seed, so two pictures differ.
inline QImage patternImage(int w, int h, int seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, ((x ^ y) + seed) & 255, 255));
    return img;
}

// The tools the tests check results with are installed by scripts/install-deps;
// one that is missing is a broken machine, not a reason to skip.
#define ZP_REQUIRE_TOOL(tool)                                                                                        \
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                                      \
        << tool << " is not installed (scripts/install-deps installs it)"

// Copies the files of a folder (not its subfolders) into another.
inline void copyFolderFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Runs a tool to the end; stdout and stderr together.
inline ToolResult runTool(const QString &program, const QStringList &args, const QString &workDir = QString())
{
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/install-deps installs it)";
        return {-1, QStringLiteral("%1 is not installed").arg(program)};
    }
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, QStringLiteral("%1 did not start").arg(program)};
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// Entry names in archive order, as Info-ZIP's zipinfo lists them.
inline QStringList infoZipNames(const QString &archive)
{
    const ToolResult r = runTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive});
    if (r.exitCode != 0)
        return {QStringLiteral("<zipinfo failed: %1>").arg(r.output)};
    return r.output.split('\n', Qt::SkipEmptyParts);
}

// A private folder for each test with TMPDIR pointed into it, so the test can
// see every file the code under test leaves in "the system temporary folder".
class TempDirFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fSandbox.isValid());
        fOldTmp = qgetenv("TMPDIR");
        fHadTmp = qEnvironmentVariableIsSet("TMPDIR");
        fTemp = fSandbox.path() + QStringLiteral("/tmp");
        fWork = fSandbox.path() + QStringLiteral("/work");
        QDir().mkpath(fTemp);
        QDir().mkpath(fWork);
        qputenv("TMPDIR", QFile::encodeName(fTemp));
    }
    void TearDown() override
    {
        if (fHadTmp)
            qputenv("TMPDIR", fOldTmp);
        else
            qunsetenv("TMPDIR");
    }
    QStringList tempLeftovers() const
    {
        return QDir(fTemp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString work(const QString &name) const { return fWork + '/' + name; }
    // Writes a layout file from lines (CR LF, Windows-1252 as the designer writes them).
    QString layout(const QString &rel, const QStringList &lines)
    {
        const QString path = work(rel);
        writeBytes(path, encodeAnsi(lines.join("\r\n") + "\r\n"));
        return path;
    }

    QTemporaryDir fSandbox;
    QString fTemp, fWork;
    QByteArray fOldTmp;
    bool fHadTmp = false;
};

} // namespace zp::test
