#pragma once
// Private working folders under the system temporary folder. Their names keep
// a readable prefix (the "ZYN" markers of the editor) followed by an
// unpredictable part, and they are made with owner-only permissions, so no
// other user can guess them or plant files in them first.
#include <QString>

namespace zp {

// The system temporary folder ($TMPDIR or /tmp), without a trailing separator.
QString systemTempFolder();

// Creates temp folder + "/" + prefix + random suffix; throws EUserError naming
// the folder when that fails.
QString makePrivateFolder(const QString &prefix);

// Removes folder and everything in it, clearing read-only flags on the way and
// never following symbolic links out of it. Missing folders are fine.
// Returns false when something could not be removed.
bool deleteFolderTree(const QString &folder);

// A private folder that removes itself (and its content) when it goes.
class TPrivateFolder {
public:
    explicit TPrivateFolder(const QString &prefix);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder &) = delete;
    TPrivateFolder &operator=(const TPrivateFolder &) = delete;

    const QString &path() const { return fPath; }
    QString filePath(const QString &name) const { return fPath + '/' + name; }
    // Makes a new empty subfolder with a unique name and returns its path.
    QString newSubfolder();

private:
    QString fPath;
    int fSubfolders = 0;
};

} // namespace zp
