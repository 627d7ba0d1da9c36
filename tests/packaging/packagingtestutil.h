#pragma once
// Helpers shared by the packaging tests: running the independent ZIP tools,
// making real files, and a private temporary folder for each test.
#include "platform/ansicodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace zp::test {

// Files in dir, sorted by byte order.
inline QStringList sortedFiles(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort(Qt::CaseSensitive);
    return names;
}

struct ToolResult {
    int exitCode = -1;
    QString output;
};

inline ToolResult runTool(const QString &program, const QStringList &args, const QString &workDir = QString())
{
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

// A tool's output as raw bytes (names in archives are 8-bit).
inline QByteArray toolBytes(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

inline QByteArray readBytes(const QString &path);

struct CentralName {
    quint16 flags; // general purpose bits; 0x0800 marks a UTF-8 name
    QByteArray name;
};

// The flags and raw name of every central directory entry of an archive.
inline QList<CentralName> centralNames(const QString &archive)
{
    const QByteArray b = readBytes(archive);
    auto u16 = [&](qsizetype at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); };
    QList<CentralName> names;
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= b.size(); at = b.indexOf("PK\x01\x02", at + 4))
        names.append({u16(at + 8), b.mid(at + 46, u16(at + 28))});
    return names;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// Points TMPDIR at a private folder for the test, so the test can see every
// file the code under test leaves in "the system temporary folder".
// Where the Liberation fonts live on the machines we build on.
inline const QString kLiberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");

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
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBytes(path, encodeAnsi(lines.join("\r\n") + "\r\n"));
        return path;
    }

    QTemporaryDir fSandbox;
    QString fTemp, fWork;
    QByteArray fOldTmp;
    bool fHadTmp = false;
};

} // namespace zp::test
