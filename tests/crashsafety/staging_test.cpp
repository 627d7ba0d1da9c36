// What killed saves leave behind is cleared by the next save of the same
// target, and only that: a save still running elsewhere and the user's own
// files of similar names are left alone.
#include "packaging/archive.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

using namespace zp;

namespace {

struct Writer {
    const char *name;
    const char *targetName;
    const char *stagingPrefix;
    std::function<void(const QString &target)> save;
};

void saveArchive(const QString &target)
{
    TZipArchive zip;
    zip.create(target);
    zip.addData("new", QStringLiteral("a.txt"));
    ASSERT_EQ(zip.write(), 0);
}

const Writer kWriters[] = {
    {"file", "design.clt", ".design.clt.zpsave-",
     [](const QString &target) { writeFileAtomically(target, "new"); }},
    {"archive", "set.zip", ".set.zip.zpsave-", saveArchive},
};

void PrintTo(const Writer &w, std::ostream *os) { *os << w.name; }

class StagingCleanup : public ::testing::TestWithParam<Writer> {};

TEST_P(StagingCleanup, NextSaveRemovesAbandonedStagingOnly)
{
    const Writer &w = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QString::fromLatin1(w.targetName));
    const QString prefix = dir.filePath(QString::fromLatin1(w.stagingPrefix));

    // Two saves killed half-way, each with a half-written file and a libzip temporary.
    for (const char *suffix : {"dead01", "dead02"}) {
        ASSERT_TRUE(QDir().mkpath(prefix + suffix));
        for (const char *name : {"/half", "/half.Ab12Cd"}) {
            QFile f(prefix + suffix + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
    }
    // A save still running: its folder is locked.
    const QString live = prefix + "live01";
    ASSERT_TRUE(QDir().mkpath(live));
    const int lock = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // The user's own files, one of them named like a staging folder but no folder.
    const QStringList own = {QString::fromLatin1(w.targetName) + ".backup",
                             QString::fromLatin1(w.stagingPrefix) + "notes"};
    for (const QString &name : own) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }

    w.save(target);
    ::close(lock);

    QStringList expected = own;
    expected << QString::fromLatin1(w.targetName) << QFileInfo(live).fileName();
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_TRUE(QFileInfo(live).isDir());

    // Once its saver is gone, the next save clears that one too.
    w.save(target);
    expected.removeAll(QFileInfo(live).fileName());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, StagingCleanup, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer> &p) { return std::string(p.param.name); });

// A link to a file is saved through: the file it points to gets the new bytes.
TEST(AtomicFile, SavesThroughALinkAndKeepsTheFilesPermissions)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("link.ini");
    writeFileAtomically(real, "old");
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    writeFileAtomically(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(real) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
