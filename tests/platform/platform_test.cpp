#include "common/scripteduserinterface.h"
#include "platform/ansicodec.h"
#include "platform/atomicfile.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace zp;

TEST(AnsiCodec, RoundTripsWindows1252)
{
    // "º" and "é" are Latin-1; "€" and "Š" live in the 0x80..0x9F block.
    const QByteArray bytes("\xBA\xE9\x80\x8A\x81", 5);
    const QString text = decodeAnsi(bytes);
    EXPECT_EQ(text, QString::fromUtf8("º") + QString::fromUtf8("é") + QString::fromUtf8("€") +
                        QString::fromUtf8("Š") + QChar(0x81));
    bool ok = false;
    EXPECT_EQ(encodeAnsi(text, &ok), bytes);
    EXPECT_TRUE(ok);
}

TEST(AnsiCodec, CharacterOutsideTheCodePageBecomesSub)
{
    bool ok = true;
    EXPECT_EQ(encodeAnsi(QString::fromUtf8("a\u4E2Db"), &ok), QByteArray("a\x1A" "b"));
    EXPECT_FALSE(ok);
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("design.zyn");
    writeFileAtomically(path, "old");
    // A file-size limit makes the write fail part-way, as a full disk would.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    QString message;
    try {
        writeFileAtomically(path, QByteArray(4096, 'x'));
    } catch (const EUserError &e) {
        threw = true;
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_TRUE(message.contains("design.zyn")) << message.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.zyn"});
}
