/*
 * Writes archives with TZipArchive and reads them back, checking the results with the Info-ZIP
 * tools as well as with our own reader. Unusual entries are made straight through libzip by
 * writeRawArchive, and forgeInflatedSize can then alter their declared sizes. Writing goes through
 * create, add and write; reading goes through openForReading, optional tagging and extract. Errors
 * arrive in two ways: as a thrown EUserError, or as a non-zero result with the texts collected by
 * a Recorder.
 */
#include "packaging/packagingtestutil.h"
#include "packaging/archive.h"
#include "platform/errors.h"

#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>

#include <functional>

#include <zip.h>

#include <sys/stat.h>

using namespace zp;
using namespace zp::test;

namespace {

// attach stores lambdas that point back to this object, so a Recorder must stay in place, neither
// moved nor destroyed, while the archive may still report.
struct Recorder {
    QList<QPair<QString, int>> progress;
    QList<QPair<QString, QString>> failures; // entry, text
    void attach(TZipArchive &a)
    {
        a.onProgress = [this](const QString &e, int p) { progress.append({e, p}); };
        a.onFailure = [this](const QString &e, int, const QString &t) { failures.append({e, t}); };
    }
};

// Builds an archive directly with libzip, for entries our writer would never make.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
    bool deflate = false;
};

void writeRawArchive(const QString &path, const QList<RawEntry> &entries)
{
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const RawEntry &e : entries) {
        // libzip copies the buffer only when asked to free it, so hand it a copy it owns.
        void *copy = malloc(size_t(qMax<qsizetype>(1, e.data.size())));
        memcpy(copy, e.data.constData(), size_t(e.data.size()));
        zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(e.data.size()), 1);
        const zip_int64_t i = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << e.name.constData();
        zip_set_file_compression(za, zip_uint64_t(i), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // The upper 16 bits of the external attributes hold the Unix mode, and the link type there
        // makes the entry a symbolic link. Its data is then the path it points to.
        if (e.symlink)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// Rewrites the declared inflated size of every entry (local and central headers).
void forgeInflatedSize(const QString &path, quint32 size)
{
    QByteArray b = readBytes(path);
    auto put32 = [&](qsizetype at) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = char((size >> (8 * k)) & 0xFF);
    };
    // The inflated size lies at offset 22 of a local header and 24 of a central one, low byte
    // first. The search runs over entry data too, so that data must not contain these signatures.
    for (qsizetype at = b.indexOf("PK\x03\x04"); at >= 0; at = b.indexOf("PK\x03\x04", at + 4))
        put32(at + 22);
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0; at = b.indexOf("PK\x01\x02", at + 4))
        put32(at + 24);
    writeBytes(path, b);
}

// Lists folders, hidden files and links too, so that leftovers are not missed, and does not
// descend through linked folders. The iterator promises no order, hence the sort. A missing folder
// gives an empty list, so checks for nothing written pass whether or not the folder was made.
QStringList filesUnder(const QString &dir)
{
    QStringList all;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(QDir(dir).relativeFilePath(it.next()));
    all.sort();
    return all;
}

// Bytes that deflate hardly at all.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        // The product wraps modulo 2^32, so a seed gives the same bytes on each run. The top byte
        // is used because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        b[i] = char(seed >> 24);
    }
    return b;
}

class ArchiveTest : public TempDirFixture {};

} // namespace

TEST_F(ArchiveTest, WrittenArchiveIsReadByInfoZipWithNamesOrderAndMethods)
{
    // Forty thousand equal bytes would shrink to almost nothing, so finding this entry stored
    // shows that the name decides the method and not the data.
    const QByteArray jpeg = QByteArray(40000, 'j');
    const QByteArray layout = QByteArray("[Master]\r\nMinScanSlot=1\r\n").repeated(500);
    writeBytes(work("pics/back.jpg"), jpeg);
    writeBytes(work("Lobby.clt"), layout);

    TZipArchive zip;
    Recorder rec;
    rec.attach(zip);
    const QString target = work("out/Lobby.zip");
    QDir().mkpath(work("out"));
    zip.create(target);
    zip.addFile(work("pics/back.jpg"), "back.jpg");
    zip.addData("REM hello\r\n", "notes.txt");
    zip.addFile(work("Lobby.clt"), "Lobby.clt");
    ASSERT_EQ(zip.write(), 0);
    EXPECT_TRUE(rec.failures.isEmpty());

    EXPECT_EQ(infoZipNames(target), QStringList({"back.jpg", "notes.txt", "Lobby.clt"}));
    EXPECT_EQ(runTool("unzip", {"-t", target}).exitCode, 0);
    // Pictures are stored as they are; text is deflated.
    const QString verbose = runTool("zipinfo", {target}).output;
    EXPECT_TRUE(verbose.contains(QRegularExpression("stor\\s+\\S+\\s+\\S+\\s+back\\.jpg"))) << verbose.toStdString();
    EXPECT_TRUE(verbose.contains(QRegularExpression("defN\\s+\\S+\\s+\\S+\\s+Lobby\\.clt"))) << verbose.toStdString();
    // The archive gets the permissions any new file gets here.
    writeBytes(work("probe"), "x");
    EXPECT_EQ(QFile::permissions(target), QFile::permissions(work("probe")));
    QFile::remove(work("probe"));
    // Nothing but the archive is left beside it.
    EXPECT_EQ(sortedFiles(work("out")), QStringList({"Lobby.zip"}));

    // Each item reported its own progress, ending at 100, in archive order.
    QStringList finished;
    for (const auto &p : rec.progress)
        if (p.second == 100 && !finished.contains(p.first))
            finished.append(p.first);
    EXPECT_EQ(finished, QStringList({"back.jpg", "notes.txt", "Lobby.clt"}));
}

TEST_F(ArchiveTest, PasswordProtectedArchiveOpensOnlyWithThePassword)
{
    writeBytes(work("a.txt"), QByteArray("hello installer\r\n").repeated(100));
    const QString target = work("Installer.zip");
    TZipArchive zip;
    zip.setPassword("GLOMBERT");
    zip.create(target);
    zip.addFile(work("a.txt"), "a.txt");
    zip.addData(QByteArray(5000, 'z'), "b.zip");
    ASSERT_EQ(zip.write(), 0);

    EXPECT_EQ(runTool("unzip", {"-P", "GLOMBERT", "-t", target}).exitCode, 0);
    EXPECT_NE(runTool("unzip", {"-P", "WRONGPW1", "-t", target}).exitCode, 0);
    // zipinfo prints the file type as a capital letter for an encrypted entry, so B is encrypted
    // and b is not. The multiline option lets ^ match below the heading.
    EXPECT_TRUE(runTool("zipinfo", {target}).output.contains(QRegularExpression("^-\\S+\\s+\\S+\\s+\\S+\\s+\\d+\\s+B", QRegularExpression::MultilineOption)))
        << "entries are not marked encrypted";

    // Our reader extracts with the password, and fails item by item without it.
    TZipArchive in;
    Recorder rec;
    rec.attach(in);
    in.openForReading(target);
    EXPECT_NE(in.extract(work("nopw"), false), 0);
    // Two failures for two entries: extraction goes on after the first one fails. The same open
    // reader must then work once the password is set.
    EXPECT_EQ(rec.failures.size(), 2);
    EXPECT_TRUE(filesUnder(work("nopw")).isEmpty()) << "a half-written file was left";
    in.setPassword("GLOMBERT");
    EXPECT_EQ(in.extract(work("pw"), false), 0);
    EXPECT_EQ(readBytes(work("pw/a.txt")), readBytes(work("a.txt")));
}

TEST_F(ArchiveTest, ItemFailureLeavesThePreviousArchiveUntouched)
{
    const QString target = work("Lobby.zip");
    writeBytes(target, "previous archive bytes");
    writeBytes(work("ok.bmp"), QByteArray(1000, 'b'));

    TZipArchive zip;
    Recorder rec;
    rec.attach(zip);
    zip.create(target);
    zip.addFile(work("ok.bmp"), "ok.bmp");
    // This file was never made. addFile does not throw for it; write must return non-zero, and the
    // good entry before it must not reach the target either.
    zip.addFile(work("gone.jpg"), "gone.jpg");
    EXPECT_NE(zip.write(), 0);
    ASSERT_EQ(rec.failures.size(), 1);
    EXPECT_EQ(rec.failures[0].first, "gone.jpg");
    EXPECT_TRUE(rec.failures[0].second.contains(work("gone.jpg"))) << rec.failures[0].second.toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("previous archive bytes"));
    EXPECT_EQ(sortedFiles(fWork), QStringList({"Lobby.zip", "ok.bmp"}));
}

TEST_F(ArchiveTest, TagsByCaseInsensitiveWildcardAndExtractsTaggedWithTheirTimes)
{
    writeBytes(work("src/Logo.JPG"), "logo");
    writeBytes(work("src/Lobby.clt"), "[Master]\r\n");
    writeBytes(work("src/font.ttf"), "font");
    // The seconds are even because a ZIP time in DOS format counts in steps of two seconds; an odd
    // value could come back changed.
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 8));
    {
        QFile f(work("src/Logo.JPG"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    TZipArchive zip;
    zip.create(work("c.zip"));
    for (const char *n : {"Logo.JPG", "Lobby.clt", "font.ttf"})
        zip.addFile(work(QString("src/") + n), n);
    ASSERT_EQ(zip.write(), 0);

    TZipArchive in;
    in.openForReading(work("c.zip"));
    EXPECT_EQ(in.count(), 3);
    EXPECT_EQ(in.tagMatching("*.jpg"), 1);
    // This pattern matches one entry, but the result is 2: tags add up across calls and the
    // running total is returned.
    EXPECT_EQ(in.tagMatching("*.CLT"), 2);
    EXPECT_EQ(in.taggedNames(), QStringList({"Logo.JPG", "Lobby.clt"}));
    ASSERT_EQ(in.extract(work("out"), true), 0);
    EXPECT_EQ(filesUnder(work("out")), QStringList({"Lobby.clt", "Logo.JPG"}));
    EXPECT_EQ(QFileInfo(work("out/Logo.JPG")).lastModified(), stamp);
    in.clearTags();
    EXPECT_TRUE(in.taggedNames().isEmpty());
}

TEST(ZipNames, WildcardsCompareWithoutCase)
{
    // A pattern must match the whole name, and ? needs exactly one character. *.* matches README
    // although it has no dot. For *b*b against abcbb the second star must stretch over cb, because
    // the last b of the pattern has to meet the end of the name.
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.zip", "Lobby.ZIP", true},           {"autorun.qvl", "Autorun.qvl", true},
        {"USBInstallerexe.zip", "USBInstallerExe.zip", true},
        {"*.clt", "Lobby.clt.bak", false},      {"*.*", "README", true},
        {"a?c", "abc", true},                   {"a?c", "ac", false},
        {"*b*b", "abcbb", true},                {"*.bnd", "x.clt", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zipNameMatches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(ZipNames, StoredChoiceFollowsTheKindOfData)
{
    // The extension decides, whatever its case. BMP and TGA pictures belong to the second group,
    // with the data worth deflating.
    for (const char *n : {"a.jpg", "b.JPEG", "c.png", "d.avi", "e.mpg", "f.wmv", "g.zip"})
        EXPECT_TRUE(isCompressedMediaName(n)) << n;
    for (const char *n : {"a.clt", "b.ttf", "c.bmp", "d.tga", "e.qvl", "f"})
        EXPECT_FALSE(isCompressedMediaName(n)) << n;
}

// A small corpus of archives an attacker could send; each is refused before
// anything is written, and nothing appears outside the target folder.
TEST_F(ArchiveTest, HostileArchivesAreRefusedWithNothingWritten)
{
    struct Case {
        const char *label;
        QList<RawEntry> entries;
        const char *badEntry;
    };
    // ok.txt comes first and must not appear either, so one bad name has to stop the entries
    // before it too. With a semicolon, the cut causes the refusal: a.jpg;2 becomes a second a.jpg,
    // sub/..;1 becomes sub/.., and ;1 becomes an empty name. The absolute name holds the sandbox
    // path, known at run time, hence the nullptr.
    const QList<Case> cases = {
        {"parent", {{"ok.txt", "fine"}, {"../escaped.txt", "evil"}}, "../escaped.txt"},
        {"nested parent", {{"a/../../escaped.txt", "evil"}}, "a/../../escaped.txt"},
        {"absolute", {{QFile::encodeName(fSandbox.path() + "/escaped.txt"), "evil"}}, nullptr},
        {"backslash", {{"a\\..\\..\\escaped.txt", "evil"}}, "a\\..\\..\\escaped.txt"},
        {"drive", {{"C:escaped.txt", "evil"}}, "C:escaped.txt"},
        {"symlink", {{"link", "/etc/passwd", true}, {"link/x", "evil"}}, "link"},
        // Names are extracted as they read up to their ';'.
        {"one name after the cut", {{"a.jpg", "first"}, {"a.jpg;2", "second"}}, "a.jpg;2"},
        {"parent after the cut", {{"sub/..;1", "evil"}}, "sub/..;1"},
        {"nothing before the cut", {{";1", "evil"}}, ";1"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = work(QString("hostile%1.zip").arg(++n));
        writeRawArchive(archive, c.entries);
        // base lies one level down, so an entry that climbs one step, as a/../../escaped.txt does,
        // would land in the numbered folder, where the listing below sees it.
        const QString base = work(QString("out%1/base").arg(n));
        QDir().mkpath(base);
        TZipArchive in;
        in.openForReading(archive);
        try {
            in.extract(base, false);
            ADD_FAILURE() << "not refused";
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(archive).fileName())) << e.message().toStdString();
            const QString bad = c.badEntry ? QString(c.badEntry) : QString::fromUtf8(c.entries[0].name);
            EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
        }
        EXPECT_TRUE(filesUnder(work(QString("out%1").arg(n))) == QStringList({"base"}));
    }
    EXPECT_FALSE(QFileInfo::exists(fSandbox.path() + "/escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists(fWork + "/escaped.txt"));
}

TEST_F(ArchiveTest, OversizedAndLyingEntriesAreRefused)
{
    // Really large when inflated.
    const QString big = work("big.zip");
    writeRawArchive(big, {{"zeros.bmp", QByteArray(8 << 20, '\0'), false, true}});
    TZipArchive in;
    in.openForReading(big);
    // The entry is 8 MiB. First the entry limit of 1 MiB stops it; with that raised to 1 GiB, the
    // total limit of 4 MiB does. One open reader serves all three calls, so a refusal must leave
    // it usable.
    TZipLimits small;
    small.maxEntrySize = 1 << 20;
    EXPECT_THROW(in.extract(work("big"), false, small), EUserError);
    EXPECT_TRUE(filesUnder(work("big")).isEmpty());
    small.maxEntrySize = quint64(1) << 30;
    small.maxTotalSize = 4 << 20;
    EXPECT_THROW(in.extract(work("big"), false, small), EUserError);
    EXPECT_EQ(in.extract(work("big"), false), 0) << "the default limits let an honest 8 MB picture through";

    // A tiny archive that claims gigabytes.
    const QString liar = work("liar.zip");
    writeRawArchive(liar, {{"a.bmp", QByteArray(1000, 'a'), false, true}});
    // 0xF0000000 claims about 4 GB for 1000 bytes of data. It stays below 0xFFFFFFFF, which in a
    // ZIP header points to the ZIP64 field instead of giving a size.
    forgeInflatedSize(liar, 0xF0000000u);
    TZipArchive l;
    l.openForReading(liar);
    try {
        l.extract(work("liar"), false);
        ADD_FAILURE() << "not refused";
    } catch (const EUserError &e) {
        EXPECT_TRUE(e.message().contains("liar.zip") && e.message().contains("a.bmp")) << e.message().toStdString();
    }
    EXPECT_TRUE(filesUnder(work("liar")).isEmpty());

    // A header that claims less than the data inflates to: never more than declared is written.
    const QString shortClaim = work("short.zip");
    writeRawArchive(shortClaim, {{"a.bmp", QByteArray(100000, 'a'), false, true}});
    forgeInflatedSize(shortClaim, 10);
    TZipArchive s;
    s.openForReading(shortClaim);
    // Throwing and returning a failure are both accepted; what counts is the number of bytes on
    // disk. A file that does not exist has size 0 and passes too.
    try {
        s.extract(work("short"), false);
    } catch (const EUserError &) {
    }
    EXPECT_LE(QFileInfo(work("short/a.bmp")).size(), 10);
}

TEST_F(ArchiveTest, ExtractionDoesNotWriteThroughALinkAlreadyInTheFolder)
{
    writeRawArchive(work("c.zip"), {{"sub/x.txt", "evil"}, {"y.txt", "fine"}});
    QDir().mkpath(work("outside"));
    QDir().mkpath(work("base"));
    ASSERT_TRUE(QFile::link(work("outside"), work("base/sub")));
    TZipArchive in;
    Recorder rec;
    rec.attach(in);
    in.openForReading(work("c.zip"));
    // Writing sub/x.txt would follow the link into outside. This is reported through the result
    // and a single failure, not by an exception as for bad entry names.
    EXPECT_NE(in.extract(work("base"), false), 0);
    EXPECT_EQ(rec.failures.size(), 1);
    EXPECT_TRUE(filesUnder(work("outside")).isEmpty());
    // Seen before anything was written: all or nothing.
    EXPECT_FALSE(QFileInfo::exists(work("base/y.txt")));
    EXPECT_EQ(in.extract(work("base"), false, {}, TZipArchive::eoWhatExtracted), ZIP_ER_WRITE)
        << "a link in the way is refused whatever the outcome asked for";
    EXPECT_TRUE(filesUnder(work("outside")).isEmpty());
}

TEST_F(ArchiveTest, OpeningSomethingElseNamesTheFile)
{
    writeBytes(work("notazip.zip"), "this is plain text, not an archive");
    TZipArchive in;
    // One reader tries both files, so a failed open must leave it fit for another attempt.
    for (const QString &p : {work("notazip.zip"), work("missing.zip")}) {
        try {
            in.openForReading(p);
            ADD_FAILURE() << "opened " << p.toStdString();
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains(p)) << e.message().toStdString();
        }
    }
}

TEST_F(ArchiveTest, EntriesAreExtractedUnderTheirNamesCutAtTheSemicolon)
{
    // The text from the semicolon on is dropped and the ends are trimmed, so " Note.txt ;3"
    // becomes Note.txt. Tagging works on the cut name, since *.clt would not match Lobby.clt;1 in
    // full.
    writeRawArchive(work("v.zip"), {{"Lobby.clt;1", "[Master]\r\n"}, {"pics/back.jpg;2", "jpeg"}, {" Note.txt ;3", "n"}});
    TZipArchive in;
    in.openForReading(work("v.zip"));
    EXPECT_EQ(in.tagMatching("*.clt"), 1);
    EXPECT_EQ(in.taggedNames(), QStringList({"Lobby.clt"}));
    ASSERT_EQ(in.extract(work("out"), false), 0);
    EXPECT_EQ(filesUnder(work("out")), QStringList({"Lobby.clt", "Note.txt", "pics", "pics/back.jpg"}));
    EXPECT_EQ(readBytes(work("out/pics/back.jpg")), QByteArray("jpeg"));
}

TEST_F(ArchiveTest, NamesAreWrittenInWindows1252WithoutTheUtf8Mark)
{
    // The euro sign is byte 80 in Windows-1252 and does not exist in Latin-1, so it tells the two
    // encodings apart.
    const QStringList names = {QString::fromUtf8("Caf\u00e9.jpg"), QString::fromUtf8("Gr\u00f6\u00dfe \u20ac.txt"),
                               "plain.txt"};
    TZipArchive zip;
    zip.create(work("n.zip"));
    for (const QString &n : names)
        zip.addData("data of " + n.toUtf8(), n);
    ASSERT_EQ(zip.write(), 0);

    const QList<CentralName> central = centralNames(work("n.zip"));
    ASSERT_EQ(central.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(central[i].flags & 0x0800, 0) << "UTF-8 mark on " << names[i].toStdString();
        EXPECT_EQ(central[i].name, encodeAnsi(names[i]));
    }
    // Info-ZIP sees the same 8-bit names ("Caf" E9 ".jpg", "Gr" F6 DF "e " 80 ".txt").
    const QByteArray listing = toolBytes("zipinfo", {"-v", work("n.zip")});
    EXPECT_TRUE(listing.contains(QByteArray("Caf\xe9.jpg"))) << listing.constData();
    // The literal is split because the compiler would otherwise take the e as another digit of the
    // hexadecimal escape.
    EXPECT_TRUE(listing.contains(QByteArray("Gr\xf6\xdf" "e \x80.txt")));
    EXPECT_EQ(runTool("unzip", {"-t", work("n.zip")}).exitCode, 0);

    // Read back: the names, and files of those names.
    TZipArchive in;
    in.openForReading(work("n.zip"));
    QStringList read;
    for (const TZipEntry &e : in.entries())
        read.append(e.name);
    EXPECT_EQ(read, names);
    ASSERT_EQ(in.extract(work("out"), false), 0);
    for (const QString &n : names)
        EXPECT_EQ(readBytes(work("out/") + n), "data of " + n.toUtf8()) << n.toStdString();

    // Names marked as UTF-8 by other tools still read as UTF-8.
    writeRawArchive(work("u.zip"), {{"T\xc3\xbcr.txt", "x"}});
    TZipArchive u;
    u.openForReading(work("u.zip"));
    ASSERT_EQ(u.count(), 1);
    EXPECT_EQ(u.entries()[0].name, QString::fromUtf8("T\u00fcr.txt"));
}

TEST_F(ArchiveTest, NamesOutsideTheCodePageAreRefusedBeforeWriting)
{
    const QString target = work("n.zip");
    writeBytes(target, "previous");
    // In the second name ó and d exist in Windows-1252 while Ł and ź do not; one such letter is
    // enough to refuse the whole name.
    for (const QString &bad : {QString::fromUtf8("\u6771\u4eac.jpg"), QString::fromUtf8("\u0141\u00f3d\u017a.jpg"),
                               // Its 8-bit bytes C3 A9 would read back as "\u00e9".
                               QString::fromUtf8("\u00c3\u00a9.jpg")}) {
        TZipArchive zip;
        zip.create(target);
        try {
            // The refusal comes from addData already, so nothing is queued. create has run by
            // then, so the old contents found at the end also show that create leaves the target
            // untouched.
            zip.addData("x", bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
        }
        EXPECT_EQ(zip.pendingCount(), 0);
    }
    EXPECT_EQ(readBytes(target), QByteArray("previous"));
}

TEST_F(ArchiveTest, ArchiveBombsAreRefusedNamingTheEntry)
{
    struct Case {
        const char *label;
        QList<RawEntry> entries;
        std::function<void(TZipLimits &)> limit;
        const char *badEntry; // nullptr: extracts
    };
    const QByteArray flat(8 << 20, '\0');
    // The flat 8 MiB picture inflates at about the same ratio as the zeros but passes, so the
    // ratio matters just above a certain size. Three of them make 24 MiB: two fit the 20 MiB set
    // here and the third goes over, so c.bmp is named. Likewise 600000 bytes fit the total limit
    // of 1048576 and 1200000 do not, which names b.jpg. Noise keeps the ratio near 1, so it plays
    // no part there.
    const QList<Case> cases = {
        // 64 MiB of zeros deflate to about 64 KB.
        {"zeros", {{"back.bmp", QByteArray(64 << 20, '\0'), false, true}}, [](TZipLimits &) {}, "back.bmp"},
        // A flat picture inflates as much, but stays small.
        {"flat picture", {{"back.bmp", flat, false, true}}, [](TZipLimits &) {}, nullptr},
        {"many flat pictures",
         {{"a.bmp", flat, false, true}, {"b.bmp", flat, false, true}, {"c.bmp", flat, false, true}},
         [](TZipLimits &l) { l.ratioFreeTotalSize = 20 << 20; }, "c.bmp"},
        {"total limit",
         {{"a.jpg", noise(600000, 1), false, true}, {"b.jpg", noise(600000, 2), false, true}},
         [](TZipLimits &l) { l.maxTotalSize = 1 << 20; }, "b.jpg"},
        {"free space", {{"a.avi", noise(20000, 3)}}, [](TZipLimits &l) { l.freeSpace = 10000; }, "a.avi"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = work(QString("bomb%1.zip").arg(++n));
        writeRawArchive(archive, c.entries);
        TZipLimits limits;
        c.limit(limits);
        TZipArchive in;
        in.openForReading(archive);
        const QString out = work(QString("out%1").arg(n));
        if (!c.badEntry) {
            EXPECT_EQ(in.extract(out, false, limits), 0);
            continue;
        }
        try {
            in.extract(out, false, limits);
            ADD_FAILURE() << "not refused";
        } catch (const EUserError &e) {
            EXPECT_TRUE(e.message().contains(QString("entry \"%1\"").arg(c.badEntry))) << e.message().toStdString();
        }
        // Entries before the named one, such as a.bmp and b.bmp, must be absent too, although they
        // were within the limits.
        EXPECT_TRUE(filesUnder(out).isEmpty());
    }
}
