#pragma once
// Opening collections and USB installers again: finding the one layout in a
// collection, unwrapping the collection out of an installer, and extracting a
// collection into a private working folder whose fonts are registered for
// this process while it is open.
#include "platform/tempfolder.h"

#include "packaging/archive.h"

#include <QString>

namespace zp {

// Working-folder name prefixes: "ZYN" + pid for an opened collection,
// "ZYN-UC" + pid for the collections unwrapped from installers; a private,
// unpredictable part follows.
QString CollectionFolderPrefix();
QString InstallerFolderPrefix();
// A collection path inside an installer's folder: Save is not offered for it.
bool IsUnwrappedInstallerPath(const QString &path);

// The name of the layout entry of a ".zip" collection; empty for any other
// file. Throws "BND File Found in Zip file!..." for a mini design (exactly two
// layout entries) and "No Valid CLT File Found in Zip file!..." for none or more.
QString FindCollectionLayout(const QString &path);

// Extracts every entry of the collection into folder (hostile archives are
// refused first). Item failures are shown and reported; failureCode (when
// given) gets the last one's code, 0 when none failed. A user's folder gets
// all or nothing (the default); the designer's own folder takes what came out
// whole, so a design with one damaged picture still opens.
// Returns the path of the layout inside folder.
QString ExtractCollectionInto(const QString &collectionPath, const QString &folder, int *failureCode = nullptr,
                              TZipArchive::TExtractOutcome outcome = TZipArchive::eoAllOrNothing);

inline bool DeleteFolderTree(const QString &folder) { return deleteFolderTree(folder); }

// The working folders of one editor; both go when it goes.
class TCollectionFolders {
public:
    TCollectionFolders() = default;
    ~TCollectionFolders();
    TCollectionFolders(const TCollectionFolders &) = delete;
    TCollectionFolders &operator=(const TCollectionFolders &) = delete;

    // The collection inside a USB installer, extracted into a fresh installer
    // folder; empty when path is not an installer (an ordinary collection).
    // An empty password means the installer password of the settings.
    QString UnwrapUsbInstaller(const QString &path, const QString &password = QString());
    // Closes the previous working folder, extracts the collection into a new one,
    // registers its fonts and returns the layout to load (the DesignFilename).
    QString OpenCollection(const QString &collectionPath);
    // Unregisters the working folder's fonts and deletes it.
    void CloseCollectionFolder();
    void RemoveInstallerFolder();

    const QString &CollectionFolder() const { return fCollectionFolder; }
    const QString &InstallerFolder() const { return fInstallerFolder; }

private:
    QString fCollectionFolder;
    QString fInstallerFolder;
};

} // namespace zp
