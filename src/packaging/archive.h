#pragma once
// ZIP archives over libzip: building collections and installers (optionally
// under the traditional PKWARE password), listing and tagging entries by
// wildcard, and extracting them into a folder.
//
// An archive being written goes to a file beside its target and is renamed
// over it only when complete, so a failure leaves the previous file as it was.
// Archives being read come from outside: before anything is extracted every
// entry is checked, and names that could land outside the target folder,
// symbolic links and sizes beyond a sane bound are refused.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zp {

enum class TZipCompression {
    zcAuto,    // stored when the name says the data is compressed already, else deflated
    zcDeflate,
    zcStore
};

struct TZipEntry {
    qint64 index = -1;
    QString storedName;   // as held in the archive: UTF-8 when marked so, else Windows-1252
    QString name;         // storedName up to its first ';', trimmed; extracted under this name
    quint64 size = 0;     // inflated size as the archive declares it
    quint64 compressedSize = 0;
    int compressionMethod = 0;
    int encryptionMethod = 0;
    bool encrypted = false;
    bool isDirectory = false;
    bool isSymlink = false;
    bool tagged = false;
};

// Limits applied before extracting, and again to what actually comes out.
struct TZipLimits {
    quint64 maxEntrySize = quint64(4) << 30;  // 4 GiB
    // Everything extracted from one archive; the settings may change it.
    quint64 maxTotalSize = quint64(2) << 30;  // 2 GiB
    // Real pictures and movies rarely inflate beyond 10:1, zeros reach 1000:1.
    // Flat pictures (bitmaps, TGA overlays) and layouts can go far beyond the
    // ratio, so it binds only past ratioFreeSize, per entry and for the whole.
    quint64 maxRatio = 100;
    quint64 ratioFreeEntrySize = quint64(32) << 20;  // 32 MiB
    quint64 ratioFreeTotalSize = quint64(256) << 20; // 256 MiB
    // Free bytes on the target's file system; negative: extract() asks it.
    qint64 freeSpace = -1;
    // Entries in one archive: a collection holds a design's pictures, movies
    // and fonts, never tens of thousands of files.
    int maxEntries = 20000;
};

// True for names whose data is compressed already (pictures, movies, archives).
bool isCompressedMediaName(const QString &name);

// Case-insensitive wildcard match with '*' and '?'; "*.*" matches every name.
bool zipNameMatches(const QString &pattern, const QString &name);

// Why an entry name is unsafe to extract, or empty when it is safe.
QString unsafeEntryNameReason(const QString &storedName);

// Entry names are written as 8-bit Windows-1252 names, as displays read them.
// Why name cannot be written that way (a character outside the code page, or
// bytes that would read back as another name), or empty when it can.
QString entryNameEncodingProblem(const QString &name);

class TZipArchive {
public:
    // percent is 0..100 for the item named.
    using ProgressFn = std::function<void(const QString &entryName, int percent)>;
    // An item could not be written or extracted; text names the item and the problem.
    using FailureFn = std::function<void(const QString &entryName, int code, const QString &text)>;

    TZipArchive();
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    ProgressFn onProgress;
    FailureFn onFailure;

    // Password used to encrypt added items and to decrypt items on extraction;
    // empty for none. Never logged.
    void setPassword(const QString &password);
    void clearPassword() { setPassword(QString()); }

    // ---- reading
    // Throws EUserError naming the file when it cannot be opened as an archive.
    void openForReading(const QString &path);
    const QList<TZipEntry> &entries() const;
    int count() const;
    void clearTags();
    // Tags every entry whose name matches; returns how many entries are tagged now.
    int tagMatching(const QString &pattern);
    QStringList taggedNames() const;
    // Checks every entry (names, links, sizes, entries whose data overlap, two
    // entries extracting to one name or to names that differ only in case, a
    // file where another entry needs a folder, the number of entries) and
    // throws EUserError naming the archive and the first bad entry; nothing is
    // written then.
    void checkSafeToExtract(const TZipLimits &limits = {}) const;
    // Extracts the tagged entries (all entries when taggedOnly is false) into
    // baseDir under their names, creating folders and restoring stored paths.
    // Hostile archives are refused up front with EUserError, also when they
    // would not fit the free space of baseDir's file system; an entry that
    // inflates beyond its declared size stops the extraction the same way.
    // Everything is first extracted into a staging folder inside baseDir and
    // only then moved over what stands there, each file as a whole, so a
    // failure never leaves a user's file half-written or deleted. A link, a
    // device, a FIFO or a socket where an entry goes is refused before anything
    // is written. Item failures (bad password, CRC, disk) go to onFailure and
    // the next item is tried; with eoAllOrNothing nothing is moved into place
    // then, with eoWhatExtracted the entries that came out whole are.
    // Returns the last failure code, 0 when all went well.
    enum TExtractOutcome { eoAllOrNothing, eoWhatExtracted };
    int extract(const QString &baseDir, bool taggedOnly, const TZipLimits &limits = {},
                TExtractOutcome outcome = eoAllOrNothing);

    // ---- writing
    // Starts a new archive that replaces path when write() succeeds.
    void create(const QString &path);
    // Queues a file to be stored under entryName (a bare name or a relative
    // path). Throws EUserError when the name cannot be written (see
    // entryNameEncodingProblem), before anything is written.
    void addFile(const QString &sourcePath, const QString &entryName,
                 TZipCompression compression = TZipCompression::zcAuto);
    void addData(const QByteArray &data, const QString &entryName,
                 TZipCompression compression = TZipCompression::zcAuto);
    int pendingCount() const;
    // Writes everything queued and moves the archive into place. Returns 0 on
    // success; otherwise the failure was reported through onFailure, the
    // previous file at the target is untouched and the code is returned.
    int write();

    // Discards anything unwritten and forgets the file.
    void close();
    QString fileName() const;

    // The text for a failure code of this layer.
    static QString errorText(int code);

    struct Private; // public only so the item sources in the .cpp can reach it

private:
    std::unique_ptr<Private> d;
};

} // namespace zp
