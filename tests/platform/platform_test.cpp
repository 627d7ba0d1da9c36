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
#include <sys/stat.h>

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

TEST(AnsiCodec, EveryByteAtEveryPlaceOfALongTextDecodesAsOnItsOwn)
{
    // Long texts go eight bytes or four characters at a time; each byte
    // value is put at every place of such a block, among plain ASCII.
    for (int b = 0; b < 256; ++b) {
        const QString alone = decodeAnsi(QByteArray(1, char(b)));
        ASSERT_EQ(alone.size(), 1);
        for (int at = 0; at < 19; ++at) {
            QByteArray bytes(19, 'x');
            bytes[at] = char(b);
            const QString text = decodeAnsi(bytes);
            QString expected(19, u'x');
            expected[at] = alone[0];
            ASSERT_EQ(text, expected) << "byte " << b << " at " << at;
            bool ok = false;
            ASSERT_EQ(encodeAnsi(text, &ok), bytes) << "byte " << b << " at " << at;
            EXPECT_TRUE(ok);
        }
    }
    // A character the code page lacks, at every place of a block.
    for (int at = 0; at < 9; ++at) {
        QString text(9, u'y');
        text[at] = QChar(0x4E2D);
        QByteArray expected(9, 'y');
        expected[at] = '\x1A';
        bool ok = true;
        EXPECT_EQ(encodeAnsi(text, &ok), expected) << at;
        EXPECT_FALSE(ok);
    }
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

// A file that may hold a password is owner-only from the moment it appears,
// whatever the umask and whatever the file it replaces allowed.
TEST(AtomicFile, OwnerOnlyFilesAreNeverReadableByOthers)
{
    QTemporaryDir dir;
    const mode_t oldMask = ::umask(0);
    const struct {
        const char *name;
        bool existedOpen; // an earlier file readable by everyone
        TFileAccess access;
        QFileDevice::Permissions others;
    } cases[] = {
        {"new-owner-only", false, TFileAccess::taOwnerOnly, {}},
        {"replaced-owner-only", true, TFileAccess::taOwnerOnly, {}},
        {"new-kept", false, TFileAccess::taKeep, QFileDevice::ReadOther | QFileDevice::WriteOther},
        {"replaced-kept", true, TFileAccess::taKeep, QFileDevice::ReadOther | QFileDevice::WriteOther},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.existedOpen) {
            writeFileAtomically(path, "old");
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther));
        }
        writeFileAtomically(path, "secret", c.access);
        EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::WriteOther), c.others);
        EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
    }
    ::umask(oldMask);
}
