// Collections from outside as zephra-cli extract meets them, each run in a
// child process whose address space is limited with setrlimit and whose peak
// resident memory is measured: overlapping entries, sizes far beyond the
// archive, thousands of tiny entries, names with control characters or that
// differ only in case, a collection inside a collection, an encrypted
// collection, a folder named like the layout. Each is refused, or handled,
// with an error naming the archive and the entry; nothing lands outside the
// output folder.
#include "packaging/packagingtestutil.h"
#include "packaging/archive.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <zlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

using namespace zp;
using namespace zp::test;

namespace {

// GCC says so with __SANITIZE_ADDRESS__, clang (before 15) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address-space limit of the child and the peak it may reach. The
// sanitizer reserves terabytes of address space and doubles what is
// resident, so under it only the peak is bounded, more loosely.
constexpr rlim_t kAddressLimit = rlim_t(3) << 30;
constexpr long kPeakLimitKb = kAddressSanitizer ? 384 * 1024 : 96 * 1024;

QByteArray le16(quint16 v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(b, 2);
}
QByteArray le32(quint32 v) { return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16)); }

QByteArray rawDeflate(const QByteArray &in)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// A ZIP written byte by byte, for what no archiver writes: central entries
// that share one local entry, sizes that lie.
class RawZip {
public:
    struct Local {
        quint32 offset, crc, compressed, size;
        quint16 method;
    };
    // Adds a local entry (deflated) and returns where it is, for central entries to point at.
    Local addLocal(const QByteArray &name, const QByteArray &data, bool deflated = true)
    {
        const QByteArray packed = deflated ? rawDeflate(data) : data;
        Local l{quint32(fBytes.size()), quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))),
                quint32(packed.size()), quint32(data.size()), quint16(deflated ? 8 : 0)};
        fBytes += "PK\x03\x04" + le16(20) + le16(0) + le16(l.method) + le32(0) + le32(l.crc) + le32(l.compressed) +
                  le32(l.size) + le16(quint16(name.size())) + le16(0) + name + packed;
        return l;
    }
    void addCentral(const QByteArray &name, const Local &l, quint32 declaredSize = 0)
    {
        const quint32 size = declaredSize ? declaredSize : l.size;
        const quint32 external = name.endsWith('/') ? 0x10 : 0;
        fCentral += "PK\x01\x02" + le16(20) + le16(20) + le16(0) + le16(l.method) + le32(0) + le32(l.crc) +
                    le32(l.compressed) + le32(size) + le16(quint16(name.size())) + le16(0) + le16(0) + le16(0) +
                    le16(0) + le32(external) + le32(l.offset) + name;
        ++fCount;
    }
    void add(const QByteArray &name, const QByteArray &data, bool deflated = true)
    {
        addCentral(name, addLocal(name, data, deflated));
    }
    QByteArray bytes() const
    {
        const quint16 n = quint16(qMin(fCount, 0xFFFF));
        return fBytes + fCentral + "PK\x05\x06" + le16(0) + le16(0) + le16(n) + le16(n) + le32(quint32(fCentral.size())) +
               le32(quint32(fBytes.size())) + le16(0);
    }

private:
    QByteArray fBytes, fCentral;
    int fCount = 0;
};

const QByteArray kLayout = "[Master]\r\nDesignWidth=640\r\nDesignHeight=480\r\n";

struct LimitedRun {
    int code = -1;      // exit status; -signal when killed
    QString err;
    // The child's peak resident memory, from wait4. Linux counts the pages the
    // child shared with this test between fork and exec too, so this is an
    // upper bound of zephra-cli's own peak: below the limit proves it is.
    long peakKb = 0;
};

QStringList everythingUnder(const QString &dir)
{
    QStringList all;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(QDir(dir).relativeFilePath(it.next()));
    all.sort();
    return all;
}

class HostileArchiveTest : public TempDirFixture {
protected:
    // zephra-cli extract ARCHIVE -o OUT in a child limited by setrlimit.
    LimitedRun extract(const QString &archive, const QString &out)
    {
        const QString program = QStringLiteral(ZP_BINARY_DIR "/bin/zephra-cli");
        if (!QFileInfo(program).isExecutable()) {
            ADD_FAILURE() << "zephra-cli is not built";
            return {};
        }
        for (const char *folder : {"config", "runtime"})
            QDir(fSandbox.path()).mkpath(folder);
        QFile::setPermissions(fSandbox.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Everything the child needs is made before fork: after it only system calls.
        std::vector<QByteArray> argStore = {QFile::encodeName(program), "extract", QFile::encodeName(archive), "-o",
                                            QFile::encodeName(out)};
        std::vector<QByteArray> envStore;
        for (const char *keep : {"PATH", "HOME", "LANG", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(keep))
                envStore.push_back(QByteArray(keep) + '=' + qgetenv(keep));
        envStore.push_back("TMPDIR=" + QFile::encodeName(fTemp));
        envStore.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(fSandbox.path() + "/config"));
        envStore.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(fSandbox.path() + "/runtime"));
        envStore.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char *> argv, envp;
        for (QByteArray &a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray &e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const QByteArray errPath = QFile::encodeName(fSandbox.path() + "/stderr.txt");

        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!kAddressSanitizer) {
                const rlimit limit{kAddressLimit, kAddressLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            const int fd = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(fd, 2);
            ::dup2(null, 1);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        LimitedRun run;
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) {
            ADD_FAILURE() << "could not run zephra-cli";
            return run;
        }
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        run.peakKb = usage.ru_maxrss;
        run.err = QString::fromLocal8Bit(readBytes(fSandbox.path() + "/stderr.txt"));
        return run;
    }

    QString archive(const QString &name, const QByteArray &bytes)
    {
        writeBytes(work(name), bytes);
        return work(name);
    }
};

} // namespace

TEST_F(HostileArchiveTest, EachHostileCollectionIsRefusedOrHandledWithinTheMemoryLimit)
{
    // Entries that all inflate one shared local entry (Info-ZIP: "overlapped components").
    RawZip overlap;
    overlap.add("Lobby.clt", kLayout);
    const RawZip::Local zeros = overlap.addLocal("zeros", QByteArray(4 << 20, '\0'));
    for (int i = 0; i < 200; ++i)
        overlap.addCentral(QByteArray("pic") + QByteArray::number(i) + ".bmp", zeros);

    // One entry that claims 3.5 GB, and many that claim 30 MB each (under the per-entry bound).
    RawZip claims;
    claims.add("Lobby.clt", kLayout);
    claims.addCentral("huge.bmp", claims.addLocal("huge.bmp", "tiny"), 0xE0000000u);
    RawZip manyClaims;
    manyClaims.add("Lobby.clt", kLayout);
    for (int i = 0; i < 40; ++i) {
        const QByteArray name = "claim" + QByteArray::number(i) + ".bmp";
        manyClaims.addCentral(name, manyClaims.addLocal(name, "tiny"), 30u << 20);
    }

    RawZip tooMany;
    tooMany.add("Lobby.clt", kLayout);
    for (int i = 0; i < 20000; ++i)
        tooMany.add("t" + QByteArray::number(i), "x", false);

    RawZip control, c1, bidi, dot, newline, cases, dirLikeLayout, onlyDir;
    for (RawZip *z : {&control, &c1, &bidi, &dot, &newline, &cases, &dirLikeLayout})
        z->add("Lobby.clt", kLayout);
    control.add("pic\x01.bmp", "x");
    c1.add("pic\xC2\x85.bmp", "x");           // U+0085, in UTF-8
    bidi.add("logo\xE2\x80\xAEgpj.exe", "x");  // U+202E: shown as "logoexe.jpg"
    dot.add("./", QByteArray(), false);
    newline.add("line\nbreak.jpg", "x");
    cases.add("Back.jpg", "one");
    cases.add("back.JPG", "two");
    dirLikeLayout.add("Lobby.clt/", QByteArray(), false);
    onlyDir.add("Lobby.clt/", QByteArray(), false);
    onlyDir.add("Lobby.clt/back.jpg", "x");

    // A collection whose only layout is inside a collection inside it.
    RawZip inner, nestedOnly;
    inner.add("Other.clt", kLayout);
    inner.add("../escaped.txt", "evil");
    nestedOnly.add("Inner.zip", inner.bytes(), false);

    // A collection under a password nobody gave.
    TZipArchive encrypted;
    encrypted.setPassword("not-the-installer-password");
    encrypted.create(work("encrypted.zip"));
    encrypted.addData(kLayout, "Lobby.clt");
    encrypted.addData("x", "back.jpg");
    ASSERT_EQ(encrypted.write(), 0);

    struct Case {
        const char *label;
        QString archive;
        QString entry; // a pattern the error names; empty when the error is about the whole archive
        const char *problem;
    };
    const QList<Case> cases_ = {
        {"overlapping entries", archive("overlap.zip", overlap.bytes()), "entry \"pic\\d+\\.bmp\"", "overlaps other entries"},
        {"a size far beyond the archive", archive("claims.zip", claims.bytes()), "entry \"huge\\.bmp\"", "inflated size of 3758096384 bytes"},
        {"many sizes far beyond the archive", archive("manyclaims.zip", manyClaims.bytes()), "entry \"claim\\d+\\.bmp\"", "times the"},
        {"too many entries", archive("toomany.zip", tooMany.bytes()), "entry \"t19999\"", "more than 20000 entries"},
        {"control character", archive("control.zip", control.bytes()), "entry \"pic\x01\\.bmp\"", "control characters"},
        {"line break", archive("newline.zip", newline.bytes()), "entry \"line\nbreak\\.jpg\"", "control characters"},
        {"C1 control", archive("c1.zip", c1.bytes()), "entry \"pic", "control characters"},
        {"bidirectional override", archive("bidi.zip", bidi.bytes()), "entry \"logo", "bidirectional text controls"},
        {"the folder itself", archive("dot.zip", dot.bytes()), "entry \"\\./\"", "the folder itself"},
        {"names differing in case", archive("case.zip", cases.bytes()), "entry \"back\\.JPG\"", "differs only in case from the entry \"Back.jpg\""},
        {"folder named like the layout", archive("dirlayout.zip", dirLikeLayout.bytes()), "entry \"Lobby\\.clt/\"", "also extracted as \"Lobby.clt\""},
        {"only a folder named like the layout", archive("onlydir.zip", onlyDir.bytes()), "", "No Valid CLT File Found"},
        {"layout only inside a nested collection", archive("nested.zip", nestedOnly.bytes()), "", "No Valid CLT File Found"},
        {"encrypted", work("encrypted.zip"), "Lobby\\.clt: No password provided", "Not every entry"},
    };
    const QStringList before = everythingUnder(fSandbox.path());
    int n = 0;
    for (const Case &c : cases_) {
        SCOPED_TRACE(c.label);
        const QString out = work(QString("out%1").arg(++n));
        const LimitedRun r = extract(c.archive, out);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QFileInfo(c.archive).fileName())) << r.err.toStdString();
        if (!c.entry.isEmpty()) {
            EXPECT_TRUE(r.err.contains(QRegularExpression(c.entry))) << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.contains(c.problem)) << r.err.toStdString();
        EXPECT_LT(r.peakKb, kPeakLimitKb);
        std::printf("%s: peak at most %ld KB of %ld KB\n", c.label, r.peakKb, kPeakLimitKb);
        EXPECT_FALSE(r.err.contains("AddressSanitizer")) << r.err.toStdString();
        // Nothing extracted, and nothing anywhere else.
        EXPECT_TRUE(everythingUnder(out).isEmpty()) << everythingUnder(out).join(' ').toStdString();
    }
    QStringList after = everythingUnder(fSandbox.path());
    after.removeIf([](const QString &p) { return p.startsWith("work/out") || p == "stderr.txt" || p.startsWith("config") || p.startsWith("runtime"); });
    QStringList expected = before;
    expected.removeIf([](const QString &p) { return p == "stderr.txt" || p.startsWith("config") || p.startsWith("runtime"); });
    EXPECT_EQ(after, expected);
}

TEST_F(HostileArchiveTest, ThousandsOfTinyEntriesAndANestedCollectionAreExtractedAsFiles)
{
    RawZip tiny;
    tiny.add("Lobby.clt", kLayout);
    for (int i = 0; i < 5000; ++i)
        tiny.add("pics/p" + QByteArray::number(i) + ".txt", QByteArray::number(i), false);
    RawZip inner, nested;
    inner.add("Other.clt", kLayout);
    inner.add("../escaped.txt", "evil");
    nested.add("Lobby.clt", kLayout);
    const QByteArray innerBytes = inner.bytes();
    nested.add("Inner.zip", innerBytes, false);

    const LimitedRun many = extract(archive("tiny.zip", tiny.bytes()), work("tiny"));
    ASSERT_EQ(many.code, 0) << many.err.toStdString();
    EXPECT_LT(many.peakKb, kPeakLimitKb);
    std::printf("5000 tiny entries: peak at most %ld KB of %ld KB\n", many.peakKb, kPeakLimitKb);
    EXPECT_EQ(QDir(work("tiny/pics")).entryList(QDir::Files).size(), 5000);
    EXPECT_EQ(readBytes(work("tiny/pics/p4999.txt")), QByteArray("4999"));

    // The inner collection is a file like any other: nothing inside it is opened or extracted.
    const LimitedRun r = extract(archive("nested.zip", nested.bytes()), work("nested"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(everythingUnder(work("nested")), QStringList({"Inner.zip", "Lobby.clt"}));
    EXPECT_EQ(readBytes(work("nested/Inner.zip")), innerBytes);
    EXPECT_FALSE(QFileInfo::exists(work("escaped.txt")));
}
