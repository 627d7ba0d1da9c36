/*
 * Reads, checks, extracts and builds ZIP archives through libzip, with one object either reading
 * or writing at a time. Opening lists the entries, tags choose among them, and extraction checks
 * the whole list, unpacks into a locked folder inside the target and renames the files into place.
 * Building queues items without touching the disk; writing turns the queue into a staged archive,
 * which replaces the target once complete. Refused archives and calls in the wrong state throw
 * EUserError, while failures of single entries go to the failure handler and come back as a libzip
 * code.
 */
#include "packaging/archive.h"

#include "platform/ansicodec.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/folderlock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QStringDecoder>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

namespace {

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

QString zipErrorText(zip_error_t *error) { return QString::fromLocal8Bit(zip_error_strerror(error)); }

QString codeText(int code, int systemErrno = 0)
{
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, code, systemErrno);
    const QString text = zipErrorText(&e);
    zip_error_fini(&e);
    return text;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts lazily: hasError() tells something only after the result has been
    // turned into a QString, which is what this otherwise idle variable is for. Stateless makes a
    // sequence cut off at the end count as an error too.
    const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

// An entry's name: UTF-8 when the archive marks it so (or it is valid UTF-8,
// as tools on this platform write it unmarked), otherwise the 8-bit
// Windows-1252 name the designer and the displays write.
QString entryName(zip_t *za, zip_uint64_t index)
{
    const char *raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    const QByteArray bytes(raw);
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Strict reading converts unmarked names from CP437, so it gives the raw
    // bytes back unchanged only for names marked as UTF-8.
    const char *strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
    if ((strict && bytes == QByteArray(strict)) || isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return decodeAnsi(bytes);
}

bool isUnixSymlink(zip_t *za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits: attributes of 0xA1FF0000 give the
    // mode 0xA1FF, whose type bits 0xA000 are S_IFLNK. From another system the same bits mean
    // something else, hence the test of opsys.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// One queued item: a file on disk or bytes in memory.
struct PendingItem {
    // Either sourcePath or data is used, as fromMemory tells. Empty data is a valid, empty entry
    // and so cannot serve as the mark.
    QString sourcePath;
    QByteArray data;
    bool fromMemory = false;
    QString entryName;
    TZipCompression compression = TZipCompression::zcAuto;
};

} // namespace

// The state behind TZipArchive: entries belongs to reading, pending to writing, and reader is set
// only while an archive is open for reading. zip_discard() drops that handle without writing
// anything back.
struct TZipArchive::Private {
    TZipArchive *owner = nullptr;
    zip_t *reader = nullptr;
    QString fileName;
    QByteArray password;
    QList<TZipEntry> entries;
    QList<PendingItem> pending;
    bool writing = false;

    ~Private() { closeReader(); }
    void closeReader()
    {
        if (reader) zip_discard(reader);
        reader = nullptr;
    }
    void progress(const QString &entry, int percent)
    {
        if (owner->onProgress) owner->onProgress(entry, percent);
    }
    void failure(const QString &entry, int code, const QString &text)
    {
        if (owner->onFailure) owner->onFailure(entry, code, text);
    }
};

// ---------------------------------------------------------------- helpers

bool isCompressedMediaName(const QString &name)
{
    // write() asks this for items left on zcAuto: these formats are compressed already, so
    // deflating them costs time for next to nothing. The last suffix counts, in lower case:
    // "clip.AVI" is stored, "clip.avi.txt" is deflated.
    static const QStringList kStored = {
        "jpg", "jpeg", "png", "gif", "avi", "mpg", "mpeg", "mp4", "m4v", "mov", "wmv", "asf",
        "mkv", "webm", "flv", "zip", "mp3", "wma"};
    const QString ext = QFileInfo(name).suffix().toLower();
    return kStored.contains(ext);
}

// In a pattern '*' stands for any run of characters, slashes and dots included, '?' for one, and
// case is ignored. "*.*" takes everything, also names without a dot.
bool zipNameMatches(const QString &pattern, const QString &name)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Iterative glob with backtracking over the last '*'.
    const QString p = pattern.toCaseFolded();
    const QString s = name.toCaseFolded();
    qsizetype pi = 0, si = 0, star = -1, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star >= 0) {
            // The last '*' takes one character more and the rest is tried again behind it. With
            // "*.avi" and "a.b.avi" the dot at 1 fits but the 'b' after it does not, so mark moves
            // on until the dot at 3 fits and the rest matches to the end.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

// Returns the reason for refusing a name, or an empty string. It looks at the name before
// cleanPath() could fold parts of it away. ".." counts only as a whole part, so "a..b/c" passes
// and "a/../b" does not.
QString unsafeEntryNameReason(const QString &storedName)
{
    if (storedName.isEmpty())
        return QStringLiteral("the entry has no name");
    for (QChar c : storedName) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return QStringLiteral("the name holds control characters");
        // They make a shown name read differently from the one on disk.
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return QStringLiteral("the name holds bidirectional text controls");
    }
    if (storedName.contains('\\'))
        return QStringLiteral("the name is a backslash path");
    if (storedName.startsWith('/'))
        return QStringLiteral("the name is an absolute path");
    if (storedName.contains(':'))
        return QStringLiteral("the name holds a drive or stream");
    const QStringList parts = storedName.split('/');
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return QStringLiteral("the name leads out of the folder");
    if (QDir::cleanPath(storedName) == QLatin1String("."))
        return QStringLiteral("the name is the folder itself");
    return {};
}

QString entryNameEncodingProblem(const QString &name)
{
    bool ok = true;
    const QByteArray bytes = encodeAnsi(name, &ok);
    if (!ok) {
        for (qsizetype i = 0; i < name.size(); ++i) {
            bool fits = true;
            const qsizetype len = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
            encodeAnsi(name.mid(i, len), &fits);
            if (!fits)
                return QStringLiteral("\"%1\" is not in the Windows-1252 code page the displays read names in")
                    .arg(name.mid(i, len));
        }
    }
    // Such bytes are taken for UTF-8 when read back, by us and by ZIP tools.
    if (!isAscii(bytes) && isValidUtf8(bytes))
        return QStringLiteral("its Windows-1252 bytes would read back as another name");
    return {};
}

QString TZipArchive::errorText(int code) { return codeText(code); }

// ---------------------------------------------------------------- lifetime

TZipArchive::TZipArchive() : d(std::make_unique<Private>()) { d->owner = this; }

TZipArchive::~TZipArchive() = default;

void TZipArchive::setPassword(const QString &password)
{
    // Overwrite the old bytes before they go.
    d->password.fill('\0');
    d->password = password.toLatin1();
    // An open archive uses the new password for entries opened from now on, and null takes the
    // default away. Without one the password waits for openForReading() or write().
    if (d->reader)
        zip_set_default_password(d->reader, d->password.isEmpty() ? nullptr : d->password.constData());
}

void TZipArchive::close()
{
    // Items queued but not yet written are lost. The password stays on purpose: openForReading()
    // and create() call this first, and a password set before them must still apply.
    d->closeReader();
    d->entries.clear();
    d->pending.clear();
    d->writing = false;
    d->fileName.clear();
}

QString TZipArchive::fileName() const { return d->fileName; }

// ---------------------------------------------------------------- reading

void TZipArchive::openForReading(const QString &path)
{
    close();
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za) {
        QString why;
        if (!QFileInfo::exists(path))
            why = QStringLiteral("the file does not exist");
        else
            why = codeText(err, errno);
        throw EUserError(QStringLiteral("Cannot open archive \"%1\": %2").arg(nativePath(path), why));
    }
    d->reader = za;
    d->fileName = path;
    if (!d->password.isEmpty())
        zip_set_default_password(za, d->password.constData());

    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            continue;
        TZipEntry e;
        // libzip's own index, needed for later calls. It can differ from the position in entries,
        // because an entry without readable details is not listed.
        e.index = i;
        e.storedName = entryName(za, zip_uint64_t(i));
        // What follows the first ';' is not part of the file's name: "clip.avi;1" becomes
        // "clip.avi". Files are written under this name, while messages show the stored one.
        e.name = e.storedName.section(';', 0, 0).trimmed();
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        e.compressionMethod = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0;
        e.encryptionMethod = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : ZIP_EM_NONE;
        e.encrypted = e.encryptionMethod != ZIP_EM_NONE;
        e.isDirectory = e.name.endsWith('/');
        e.isSymlink = isUnixSymlink(za, zip_uint64_t(i));
        d->entries.append(e);
    }
}

const QList<TZipEntry> &TZipArchive::entries() const { return d->entries; }

int TZipArchive::count() const { return d->writing ? int(d->pending.size()) : int(d->entries.size()); }

void TZipArchive::clearTags()
{
    for (auto &e : d->entries)
        e.tagged = false;
}

// Adds to the tags already set, so several patterns can be joined; clearTags() starts afresh. The
// result counts all tagged entries, not just those this pattern hit.
int TZipArchive::tagMatching(const QString &pattern)
{
    int tagged = 0;
    for (auto &e : d->entries) {
        if (zipNameMatches(pattern, e.name))
            e.tagged = true;
        tagged += e.tagged ? 1 : 0;
    }
    return tagged;
}

QStringList TZipArchive::taggedNames() const
{
    QStringList names;
    for (const auto &e : d->entries)
        if (e.tagged)
            names.append(e.name);
    return names;
}

// Throws at the first entry that breaks a rule and writes nothing. It covers all entries, tagged
// or not, so one bad entry keeps the others from being extracted too. It goes by the sizes the
// archive declares; extract() counts the real bytes later.
void TZipArchive::checkSafeToExtract(const TZipLimits &limits) const
{
    const QString archive = nativePath(d->fileName);
    auto refuse = [&](const TZipEntry &e, const QString &why) {
        throw EUserError(QStringLiteral("Archive \"%1\" refused: entry \"%2\": %3")
                             .arg(archive, e.storedName, why));
    };
    const quint64 archiveSize = quint64(QFileInfo(d->fileName).size());
    quint64 total = 0;
    quint64 stored = 0;
    // Extracted paths, case-folded (the displays' file system ignores case),
    // to the entry that makes them: files, and folders made or implied.
    QHash<QString, QString> files;
    QHash<QString, QString> folders;
    int count = 0;
    for (const auto &e : d->entries) {
        if (++count > limits.maxEntries)
            refuse(e, QStringLiteral("the archive holds more than %1 entries").arg(limits.maxEntries));
        QString why = unsafeEntryNameReason(e.storedName);
        // The second look is needed because cutting at the ';' can uncover a bad name: "..;1"
        // passes as stored, but what is left of it is "..".
        if (why.isEmpty())
            why = unsafeEntryNameReason(e.name); // what is left of it after the ';'
        if (!why.isEmpty())
            refuse(e, why);
        if (e.isSymlink)
            refuse(e, QStringLiteral("the entry is a symbolic link"));
        // cleanPath() drops a folder's closing slash, so a folder "a/" and a file "a" get the same
        // key and are seen to collide.
        const QString target = QDir::cleanPath(e.name);
        const QString key = target.toCaseFolded();
        if (const auto file = files.constFind(key); file != files.cend()) {
            if (QDir::cleanPath(file->section(';', 0, 0).trimmed()) == target)
                refuse(e, QStringLiteral("another entry is also extracted as \"%1\"").arg(target));
            refuse(e, QStringLiteral("its name differs only in case from the entry \"%1\"").arg(*file));
        }
        if (e.isDirectory) {
            folders.insert(key, e.storedName);
        } else {
            if (const auto folder = folders.constFind(key); folder != folders.cend())
                refuse(e, QStringLiteral("the entry \"%1\" needs a folder of this name").arg(*folder));
            files.insert(key, e.storedName);
        }
        // Each folder above the entry is recorded too: "a/b/c.avi" implies "a" and "a/b". With the
        // look into folders above, a file and a folder of one name are found whichever comes first
        // in the archive.
        for (qsizetype slash = key.indexOf('/'); slash > 0; slash = key.indexOf('/', slash + 1)) {
            const QString parent = key.left(slash);
            if (const auto file = files.constFind(parent); file != files.cend())
                refuse(e, QStringLiteral("its folder is the file of the entry \"%1\"").arg(*file));
            folders.insert(parent, e.storedName);
        }
        // Entries that share their data (the overlap of zip bombs) add up to
        // more than the archive holds; each entry has at least a 30-byte header.
        stored += e.compressedSize + 30;
        // In an archive of 1,000 bytes, two entries that claim the same 600 come to 630 and then
        // 1,260, so the second one is refused.
        if (stored > archiveSize)
            refuse(e, QStringLiteral("its data overlaps other entries: the entries claim more than the %1 bytes of the archive")
                          .arg(archiveSize));
        if (e.size > limits.maxEntrySize)
            refuse(e, QStringLiteral("its inflated size of %1 bytes is beyond the limit of %2 bytes")
                          .arg(e.size).arg(limits.maxEntrySize));
        // Without compression both sizes must agree. Encrypted entries are exempt because
        // encryption adds bytes of its own to the data.
        if (e.compressionMethod == ZIP_CM_STORE && !e.encrypted && e.size != e.compressedSize)
            refuse(e, QStringLiteral("its stored size does not match its data"));
        // Tested by division, as a product of size and ratio could overflow. With maxRatio 100 an
        // entry of 1,000,000 bytes needs at least 10,000 compressed ones. Entries up to
        // ratioFreeEntrySize are let off, and qMax keeps a ratio of 0 from dividing by zero.
        if (e.size > limits.ratioFreeEntrySize && e.size / qMax<quint64>(limits.maxRatio, 1) > e.compressedSize)
            refuse(e, QStringLiteral("its inflated size of %1 bytes is more than %2 times its compressed size of %3 bytes")
                          .arg(e.size).arg(limits.maxRatio).arg(e.compressedSize));
        total += e.size;
        if (total > limits.maxTotalSize)
            refuse(e, QStringLiteral("the inflated archive would pass the limit of %1 bytes").arg(limits.maxTotalSize));
        if (total > limits.ratioFreeTotalSize && total / qMax<quint64>(limits.maxRatio, 1) > archiveSize)
            refuse(e, QStringLiteral("the inflated archive would be more than %1 times the %2 bytes of the archive")
                          .arg(limits.maxRatio).arg(archiveSize));
        if (limits.freeSpace >= 0 && total > quint64(limits.freeSpace))
            refuse(e, QStringLiteral("the inflated archive would not fit the %1 bytes free in the target folder")
                          .arg(limits.freeSpace));
    }
}

namespace {

// Creates the folders of relative path rel under base, refusing to pass
// through a symbolic link that was there before.
bool makeFoldersInside(const QString &base, const QString &rel, QString *why, bool create = true)
{
    // Goes down one level at a time, since QDir::mkpath() would follow a link on the way. With
    // create false it is a dry run that ends well at the first missing folder, as nothing can
    // stand in the way below it. The link test comes before exists(), which is false for a link
    // that leads nowhere.
    QString current = base;
    const QStringList parts = rel.split('/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        current += '/' + part;
        const QFileInfo info(current);
        if (info.isSymLink()) {
            *why = QStringLiteral("\"%1\" is a symbolic link").arg(nativePath(current));
            return false;
        }
        if (info.exists()) {
            if (!info.isDir()) {
                *why = QStringLiteral("\"%1\" is not a folder").arg(nativePath(current));
                return false;
            }
            continue;
        }
        if (!create)
            return true; // what is missing further down is made when needed
        if (!QDir().mkdir(current)) {
            *why = QStringLiteral("cannot create folder \"%1\"").arg(nativePath(current));
            return false;
        }
    }
    return true;
}

// Why a file cannot take the place of what stands at target, or empty.
QString placeProblem(const QString &target)
{
    const QByteArray native = QFile::encodeName(target);
    struct stat st;
    // lstat() looks at a link itself and not at what it points to. If it fails, the place counts
    // as free, and a real obstacle shows when the file is moved there.
    if (::lstat(native.constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("\"%1\" is a symbolic link").arg(nativePath(target));
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("\"%1\" is a folder").arg(nativePath(target));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("\"%1\": %2").arg(nativePath(target), inputPathProblem(target));
    return {};
}

// Where a whole archive is extracted before anything of it is moved into the
// target folder; locked while in use, so a killed extraction's folder is
// removed by the next one into the same target.
class TExtractStaging {
public:
    // Removes what killed runs left behind before making a folder of its own. makeLockedFolder()
    // gets the name as a template, so fPath is read from templ only after the call. The descriptor
    // is kept for the life of the object.
    explicit TExtractStaging(const QString &base)
    {
        const QString prefix = QStringLiteral(".zpextract-");
        removeAbandonedFolders(base, [&](const QString &name) { return name.startsWith(prefix); });
        QByteArray templ = QFile::encodeName(base + '/' + prefix + QStringLiteral("XXXXXX"));
        fFd = makeLockedFolder(templ);
        if (fFd < 0)
            throw EUserError(QStringLiteral("Cannot create a folder in \"%1\": %2")
                                 .arg(nativePath(base), QString::fromLocal8Bit(std::strerror(errno))));
        fPath = QFile::decodeName(templ);
    }
    ~TExtractStaging()
    {
        // Removed while the descriptor is still open, so the lock holds until the folder is gone
        // and another extraction does not take it for an abandoned one. This also runs when
        // extract() leaves by an exception.
        QDir(fPath).removeRecursively();
        ::close(fFd);
    }
    TExtractStaging(const TExtractStaging &) = delete;
    TExtractStaging &operator=(const TExtractStaging &) = delete;
    const QString &path() const { return fPath; }

private:
    QString fPath;
    int fFd = -1;
};

} // namespace

// Works in four passes: check the whole archive, look at the places the chosen entries go to,
// unpack into the staging folder, rename into place. Returns 0 or the code of the last failure,
// each of which has gone to the handler by then; an archive that breaks a limit throws. Files in
// the target keep their old content until the last pass.
int TZipArchive::extract(const QString &baseDir, bool taggedOnly, const TZipLimits &limits, TExtractOutcome outcome)
{
    if (!d->reader)
        throw EUserError(QStringLiteral("No archive is open for extracting"));
    const QString base = QDir(baseDir).absolutePath();
    if (const QString why = outputPathProblem(base); !why.isEmpty() && !QFileInfo(base).isDir())
        throw EUserError(QStringLiteral("Cannot extract into \"%1\": %2").arg(nativePath(base), why));
    if (!QDir().mkpath(base))
        throw EUserError(QStringLiteral("Cannot create folder \"%1\"").arg(nativePath(base)));
    // A freeSpace of 0 or more from the caller is kept. A negative one is replaced with the room
    // on the target's volume; if that cannot be found out it stays negative, and the space is not
    // tested.
    TZipLimits bounds = limits;
    if (bounds.freeSpace < 0) {
        const QStorageInfo volume(base);
        if (volume.isValid() && volume.isReady())
            bounds.freeSpace = volume.bytesAvailable();
    }
    checkSafeToExtract(bounds);
    const QString archive = nativePath(d->fileName);

    // These pointers lead into d->entries, so the list must not change before the return: a
    // progress or failure handler must not open or close an archive on this object.
    QList<const TZipEntry *> chosen;
    for (const auto &e : std::as_const(d->entries))
        if (!taggedOnly || e.tagged)
            chosen.append(&e);

    // What stands where an entry goes is looked at before anything is written.
    int lastFailure = 0;
    for (const TZipEntry *e : std::as_const(chosen)) {
        const QString rel = QDir::cleanPath(e->name);
        const QString target = QDir::cleanPath(base + '/' + rel);
        // Belt and braces: the name check above already keeps us inside.
        if (!target.startsWith(base + '/'))
            throw EUserError(QStringLiteral("Archive \"%1\" refused: entry \"%2\": the name leads out of the folder")
                                 .arg(archive, e->storedName));
        QString why;
        const QString folderPart = e->isDirectory ? rel : QFileInfo(rel).path();
        if (folderPart != QLatin1String(".") && !makeFoldersInside(base, folderPart, &why, false)) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e->name, lastFailure, QStringLiteral("%1: %2").arg(e->storedName, why));
            continue;
        }
        if (!e->isDirectory && !(why = placeProblem(target)).isEmpty()) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e->name, lastFailure, QStringLiteral("%1: %2").arg(e->storedName, why));
        }
    }
    // All obstacles are reported first; then it ends before unpacking anything, whichever outcome
    // was asked for.
    if (lastFailure)
        return lastFailure;

    TExtractStaging staging(base);
    // Declared sizes can lie: what comes out is counted against the same bounds.
    quint64 extracted = 0;
    quint64 totalBound = bounds.maxTotalSize;
    if (bounds.freeSpace >= 0)
        totalBound = qMin(totalBound, quint64(bounds.freeSpace));

    QList<const TZipEntry *> whole;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (const TZipEntry *entry : std::as_const(chosen)) {
        const TZipEntry &e = *entry;
        // Folders are not unpacked; they are made in the last pass.
        if (e.isDirectory) {
            whole.append(entry);
            continue;
        }
        // Methods libzip cannot read are reported here: its own error path for them leaks.
        if (!zip_compression_method_supported(zip_int32_t(e.compressionMethod), 0)) {
            lastFailure = ZIP_ER_COMPNOTSUPP;
            d->failure(e.name, lastFailure, QStringLiteral("%1: %2").arg(e.storedName, codeText(lastFailure)));
            continue;
        }
        if (e.encrypted && !zip_encryption_method_supported(zip_uint16_t(e.encryptionMethod), 0)) {
            lastFailure = ZIP_ER_ENCRNOTSUPP;
            d->failure(e.name, lastFailure, QStringLiteral("%1: %2").arg(e.storedName, codeText(lastFailure)));
            continue;
        }
        const QString rel = QDir::cleanPath(e.name);
        const QString staged = staging.path() + '/' + rel;
        if (!QDir().mkpath(QFileInfo(staged).path())) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e.name, lastFailure,
                       QStringLiteral("%1: cannot create folder \"%2\"").arg(e.storedName, nativePath(QFileInfo(staged).path())));
            continue;
        }
        d->progress(e.name, 0);
        zip_file_t *zf = zip_fopen_index(d->reader, zip_uint64_t(e.index), 0);
        if (!zf) {
            zip_error_t *ze = zip_get_error(d->reader);
            lastFailure = zip_error_code_zip(ze);
            d->failure(e.name, lastFailure, QStringLiteral("%1: %2").arg(e.storedName, zipErrorText(ze)));
            zip_error_clear(d->reader);
            continue;
        }
        // Used for messages alone, so that they name the final place and not the staging folder.
        const QString target = QDir::cleanPath(base + '/' + rel);
        QFile out(staged);
        // NewOnly refuses a file that is there already, so two entries cannot end up in one staged
        // file.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            zip_fclose(zf);
            lastFailure = ZIP_ER_WRITE;
            d->failure(e.name, lastFailure,
                       QStringLiteral("%1: cannot write \"%2\": %3").arg(e.storedName, nativePath(target), out.errorString()));
            continue;
        }
        quint64 written = 0;
        int lastPercent = 0;
        bool ok = true;
        bool tooLarge = false;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                zip_error_t *ze = zip_file_get_error(zf);
                lastFailure = zip_error_code_zip(ze);
                d->failure(e.name, lastFailure, QStringLiteral("%1: %2").arg(e.storedName, zipErrorText(ze)));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // Counted before writing, so a block that passes a bound does not reach the disk. Such
            // a breach ends the whole extraction with an exception further down, while a read
            // error costs just this entry and the loop goes on.
            written += quint64(n);
            extracted += quint64(n);
            if (written > e.size || extracted > totalBound) {
                tooLarge = true;
                ok = false;
                break;
            }
            if (out.write(buffer.constData(), n) != n) {
                lastFailure = ZIP_ER_WRITE;
                d->failure(e.name, lastFailure,
                           QStringLiteral("%1: cannot write \"%2\": %3").arg(e.storedName, nativePath(target), out.errorString()));
                ok = false;
                break;
            }
            // With full blocks of 256 KiB an entry of 1 MiB reports 25, 50, 75 and 100. An empty
            // entry leaves the loop before this line and gets its 100 after it.
            const int percent = e.size ? int(written * 100 / e.size) : 100;
            if (percent != lastPercent) {
                lastPercent = percent;
                d->progress(e.name, percent);
            }
        }
        zip_fclose(zf);
        // QFile buffers its writes, so a full disk may show only here. The flush must also come
        // before the file time is set, since a later write would change that time again.
        if (ok && !out.flush()) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e.name, lastFailure,
                       QStringLiteral("%1: cannot write \"%2\": %3").arg(e.storedName, nativePath(target), out.errorString()));
            ok = false;
        }
        if (ok) {
            // The entry's time comes back with the file, so unchanged files compare equal later.
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(d->reader, zip_uint64_t(e.index), 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME))
                out.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
        }
        out.close();
        if (!ok) {
            out.remove();
            if (tooLarge && written > e.size)
                throw EUserError(QStringLiteral("Archive \"%1\" refused: entry \"%2\": it inflates beyond its declared size")
                                     .arg(archive, e.storedName));
            if (tooLarge)
                throw EUserError(QStringLiteral("Archive \"%1\" refused: entry \"%2\": the inflated archive passes the limit of %3 bytes")
                                     .arg(archive, e.storedName).arg(totalBound));
            continue;
        }
        if (lastPercent != 100)
            d->progress(e.name, 100);
        whole.append(entry);
    }
    // Nothing has been moved yet, so the files in the target are as they were, and the staging
    // folder goes with its object. With the other outcome the entries that came out whole are
    // still delivered.
    if (lastFailure && outcome == eoAllOrNothing)
        return lastFailure;

    // Each file replaces what stands there as a whole, by a rename.
    for (const TZipEntry *e : std::as_const(whole)) {
        const QString rel = QDir::cleanPath(e->name);
        const QString target = QDir::cleanPath(base + '/' + rel);
        QString why;
        const QString folderPart = e->isDirectory ? rel : QFileInfo(rel).path();
        // Looked at again because the target may have changed during the unpacking, and this time
        // the missing folders are made. From here on a failure does not undo the files already
        // moved.
        if (folderPart != QLatin1String(".") && !makeFoldersInside(base, folderPart, &why)) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e->name, lastFailure, QStringLiteral("%1: %2").arg(e->storedName, why));
            continue;
        }
        if (e->isDirectory)
            continue;
        if (!(why = placeProblem(target)).isEmpty()) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e->name, lastFailure, QStringLiteral("%1: %2").arg(e->storedName, why));
            continue;
        }
        const QByteArray from = QFile::encodeName(staging.path() + '/' + rel);
        // rename() cannot cross file systems, which is why the staging folder lies inside the
        // target and not in the system's temporary folder.
        if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
            lastFailure = ZIP_ER_WRITE;
            d->failure(e->name, lastFailure,
                       QStringLiteral("%1: cannot write \"%2\": %3")
                           .arg(e->storedName, nativePath(target), QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    return lastFailure;
}

// ---------------------------------------------------------------- writing

void TZipArchive::create(const QString &path)
{
    // Remembers the path and nothing more: a file that is there stays as it is until write() has a
    // complete archive to put in its place.
    close();
    d->fileName = path;
    d->writing = true;
}

namespace {

void checkEntryName(const QString &entryName)
{
    const QString why = entryNameEncodingProblem(entryName);
    if (!why.isEmpty())
        throw EUserError(QStringLiteral("The name \"%1\" cannot be stored in the archive: %2").arg(entryName, why));
}

} // namespace

void TZipArchive::addFile(const QString &sourcePath, const QString &entryName, TZipCompression compression)
{
    // A bad name throws at the call that brought it, before anything is queued, and not in the
    // middle of write(). The file itself is first looked at in write(), so a missing one is
    // reported there.
    checkEntryName(entryName);
    PendingItem item;
    item.sourcePath = sourcePath;
    item.entryName = entryName;
    item.compression = compression;
    d->pending.append(item);
}

void TZipArchive::addData(const QByteArray &data, const QString &entryName, TZipCompression compression)
{
    checkEntryName(entryName);
    PendingItem item;
    item.data = data;
    item.fromMemory = true;
    item.entryName = entryName;
    item.compression = compression;
    d->pending.append(item);
}

int TZipArchive::pendingCount() const { return int(d->pending.size()); }

namespace {

// A libzip source that reads one queued item and reports its progress and
// failures under the item's name.
struct ItemSource {
    // Both pointers are borrowed. item leads into d->pending, which must therefore stay unchanged
    // until zip_close() or zip_discard() has let go of the source. The object itself belongs to
    // libzip once zip_source_function() has succeeded.
    TZipArchive::Private *archive = nullptr;
    const PendingItem *item = nullptr;
    QFile file;
    quint64 size = 0;
    quint64 done = 0;
    qint64 mtime = 0;
    int lastPercent = -1;
    bool failed = false;
    zip_error_t error;

    ItemSource() { zip_error_init(&error); }
    ~ItemSource() { zip_error_fini(&error); }

    QString source() const { return item->fromMemory ? item->entryName : nativePath(item->sourcePath); }

    zip_int64_t fail(int code, const QString &why)
    {
        // Kept for libzip, which fetches it through ZIP_SOURCE_ERROR after the -1. The handler
        // hears of an item's first failure only, however often libzip tries again.
        zip_error_set(&error, code, 0);
        if (!failed) {
            failed = true;
            archive->failure(item->entryName, code, QStringLiteral("%1: %2").arg(source(), why));
        }
        return -1;
    }

    bool statSource()
    {
        if (item->fromMemory) {
            size = quint64(item->data.size());
            mtime = clockSeconds();
            return true;
        }
        const QFileInfo info(item->sourcePath);
        if (!info.exists() || !info.isFile())
            return false;
        size = quint64(info.size());
        mtime = info.lastModified().toSecsSinceEpoch();
        return true;
    }
    static qint64 clockSeconds() { return zp::clock().now().toSecsSinceEpoch(); }

    void progress()
    {
        const int percent = size ? int(done * 100 / size) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            archive->progress(item->entryName, percent);
        }
    }

    static zip_int64_t callback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto *self = static_cast<ItemSource *>(userdata);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Reset at each opening, so the source can be read again from its start. The -1
            // differs from every percentage, so the first one is reported even if it is 0.
            self->done = 0;
            self->lastPercent = -1;
            if (!self->item->fromMemory) {
                self->file.setFileName(self->item->sourcePath);
                if (!self->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                    return self->fail(ZIP_ER_OPEN, self->file.errorString());
            }
            self->progress();
            return 0;
        case ZIP_SOURCE_READ: {
            qint64 n = 0;
            if (self->item->fromMemory) {
                // Gives what is left, at most len: 100 bytes asked for in blocks of 64 come as 64,
                // 36 and 0, and the 0 tells libzip that the end is reached.
                n = qMin<qint64>(qint64(len), self->item->data.size() - qint64(self->done));
                std::memcpy(data, self->item->data.constData() + self->done, size_t(n));
            } else {
                n = self->file.read(static_cast<char *>(data), qint64(len));
                if (n < 0)
                    return self->fail(ZIP_ER_READ, self->file.errorString());
            }
            self->done += quint64(n);
            self->progress();
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            self->file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &self->error);
            if (!st)
                return -1;
            if (!self->statSource())
                return self->fail(ZIP_ER_NOENT, QStringLiteral("the file does not exist"));
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            st->size = self->size;
            st->mtime = time_t(self->mtime);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, len);
        case ZIP_SOURCE_FREE:
            // The last call libzip makes for a source; nothing may use the object after it.
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the variable list of commands. Seeking is not among them, so libzip has
            // to read each source straight through.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// The smallest valid archive: an end-of-central-directory record alone.
QByteArray emptyArchiveBytes()
{
    // The 4 bytes of the signature and 18 zero bytes (no entries, no directory, no comment) make
    // the 22 that write() checks for.
    QByteArray b("PK\x05\x06", 4);
    b.append(QByteArray(18, '\0'));
    return b;
}

} // namespace

// Returns 0 or a libzip error code, with the failure reported to the handler. The queue and the
// writing state are cleared only once the archive is in place, so after a failure write() can be
// called again with the same items.
int TZipArchive::write()
{
    if (!d->writing)
        throw EUserError(QStringLiteral("No archive is being built"));
    const QString target = d->fileName;
    const QString shown = nativePath(target);

    TStagingFolder staging(target);
    if (!staging.isValid()) {
        d->failure(QFileInfo(target).fileName(), ZIP_ER_TMPOPEN, QStringLiteral("%1: %2").arg(shown, staging.errorText()));
        return ZIP_ER_TMPOPEN;
    }
    // libzip writes into a randomly named file beside the path it is given and
    // a killed process leaves that behind: inside the staging folder it is
    // removed by the next build instead of piling up beside the target.
    const QString staged = staging.stagedPath();
    const auto placeStaged = [&]() {
        if (const int e = staging.moveIntoPlace()) {
            d->failure(QFileInfo(target).fileName(), ZIP_ER_RENAME,
                       QStringLiteral("%1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(e))));
            return ZIP_ER_RENAME;
        }
        d->pending.clear();
        d->writing = false;
        return 0;
    };

    // libzip removes an archive left with no entries; write an empty one ourselves.
    if (d->pending.isEmpty()) {
        QFile out(staged);
        if (!out.open(QIODevice::WriteOnly) || out.write(emptyArchiveBytes()) != 22 || !out.flush()) {
            d->failure(QFileInfo(target).fileName(), ZIP_ER_WRITE,
                       QStringLiteral("%1: %2").arg(shown, out.errorString()));
            return ZIP_ER_WRITE;
        }
        out.close();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
        return placeStaged();
    }

    // libzip writes into a new file beside the staged name and renames it over
    // that only in zip_close; the staged archive replaces the target only when
    // complete, so the old archive survives every failure.
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(staged).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        d->failure(QFileInfo(target).fileName(), err, QStringLiteral("%1: %2").arg(shown, codeText(err, errno)));
        return err;
    }

    bool anyFailed = false;
    int failCode = 0;
    for (const PendingItem &item : std::as_const(d->pending)) {
        auto *src = new ItemSource;
        src->archive = d.get();
        src->item = &item;
        zip_source_t *zs = zip_source_function(za, &ItemSource::callback, src);
        if (!zs) {
            // Without a source libzip has not taken over src, so it is deleted here. When
            // zip_file_add() fails, zip_source_free() does it instead, by sending ZIP_SOURCE_FREE
            // to the callback.
            delete src;
            failCode = ZIP_ER_MEMORY;
            d->failure(item.entryName, failCode, QStringLiteral("%1: %2").arg(item.entryName, codeText(failCode)));
            anyFailed = true;
            break;
        }
        // 8-bit names without the UTF-8 mark; addFile() made sure they fit.
        const QByteArray name = encodeAnsi(item.entryName);
        const zip_int64_t index = zip_file_add(za, name.constData(), zs, ZIP_FL_ENC_CP437);
        if (index < 0) {
            zip_source_free(zs);
            zip_error_t *ze = zip_get_error(za);
            failCode = zip_error_code_zip(ze);
            d->failure(item.entryName, failCode, QStringLiteral("%1: %2").arg(item.entryName, zipErrorText(ze)));
            anyFailed = true;
            break;
        }
        bool store = item.compression == TZipCompression::zcStore ||
                     (item.compression == TZipCompression::zcAuto && isCompressedMediaName(item.entryName));
        // Level 6, zlib's and Info-ZIP's default: libzip's own default is 9, far slower for little gain.
        zip_set_file_compression(za, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 6);
        if (!d->password.isEmpty() &&
            zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, d->password.constData()) != 0) {
            zip_error_t *ze = zip_get_error(za);
            failCode = zip_error_code_zip(ze);
            d->failure(item.entryName, failCode, QStringLiteral("%1: %2").arg(item.entryName, zipErrorText(ze)));
            anyFailed = true;
            break;
        }
    }

    if (!anyFailed) {
        // An item source reports its own failure; anything else is the archive's.
        int reported = 0;
        // ItemSource reports through this same onFailure, so a counting handler stands in for it
        // while zip_close() runs. It must be put back before the return, because it refers to
        // local variables.
        const auto previous = onFailure;
        onFailure = [&](const QString &entry, int code, const QString &text) {
            ++reported;
            if (previous) previous(entry, code, text);
        };
        // The items are read and compressed in here, not in zip_file_add(). On success za is gone
        // and must not be used again; on failure it stays valid, so its error can be read and
        // zip_discard() has to free it.
        const int rc = zip_close(za);
        onFailure = previous;
        if (rc == 0)
            return placeStaged();
        zip_error_t *ze = zip_get_error(za);
        failCode = zip_error_code_zip(ze);
        // 0 means success to the caller, so a failed close that left no code is given one.
        if (failCode == 0)
            failCode = ZIP_ER_WRITE;
        if (!reported)
            d->failure(QFileInfo(target).fileName(), failCode, QStringLiteral("%1: %2").arg(shown, zipErrorText(ze)));
    }
    // Comes after the error text has been used, as that belongs to za. It also lets go of the
    // sources, and with them their ItemSource objects.
    zip_discard(za);
    return failCode;
}

} // namespace zp
