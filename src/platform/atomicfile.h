#pragma once
// Every file we save is written beside its target and renamed over it, so a
// crash or a full disk leaves either the old or the new file, never half of one.
//
// The replacement is built in a private staging folder beside the target
// (".NAME.zpsave-XXXXXX"), locked while the save runs. A save killed half-way
// leaves its folder behind; the next save of the same target removes folders
// whose lock is free (their saver is gone) and leaves running saves alone, so
// leftovers never pile up.
#include <QByteArray>
#include <QString>

namespace zp {

enum class TFileAccess {
    taKeep,      // a new file as the umask says; a replaced file keeps its permissions
    taOwnerOnly  // readable and writable by the owner only, from the first byte on
};

// Throws EUserError naming the file and the reason on any failure; the old
// file is then untouched.
void writeFileAtomically(const QString &path, const QByteArray &data, TFileAccess access = TFileAccess::taKeep);

class TStagingFolder {
public:
    // Removes abandoned staging folders of target, then makes and locks a new
    // one; errorText() says why when that failed, or when target is no place
    // for a file (a device, a FIFO, a socket, a folder, a link to nothing).
    explicit TStagingFolder(const QString &target);
    // Removes the folder and whatever is still in it.
    ~TStagingFolder();
    TStagingFolder(const TStagingFolder &) = delete;
    TStagingFolder &operator=(const TStagingFolder &) = delete;

    bool isValid() const { return fFd >= 0; }
    int error() const { return fError; }
    QString errorText() const;
    // Where to build the replacement: the target's own name inside the folder.
    const QString &stagedPath() const { return fStaged; }
    // Renames the staged file over the target, giving it the permissions of
    // the file it replaces unless keepPermissions is false. Returns 0 or the errno.
    int moveIntoPlace(bool keepPermissions = true) const;

private:
    QString fTarget;
    QString fPath;
    QString fStaged;
    QString fProblem;
    int fFd = -1;
    int fError = 0;
};

} // namespace zp
