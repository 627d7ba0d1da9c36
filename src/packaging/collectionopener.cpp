/*
 * Finds the layout in a collection ZIP and unpacks collections and USB installers into private
 * folders. UnwrapUsbInstaller yields the path of the collection inside an installer, which can
 * then be given to OpenCollection; that unpacks it and registers its fonts. TCollectionFolders
 * holds one folder of each kind: opening another collection closes the first, while the installer
 * folder stays until it is removed or replaced.
 */
#include "packaging/collectionopener.h"

#include "packaging/packagingsettings.h"
#include "packaging/userfonts.h"
#include "packaging/zipreport.h"
#include "packaging/archive.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zp {

namespace {

bool isZipPath(const QString &path) { return QFileInfo(path).suffix().toLower() == QLatin1String("zip"); }

const char kOnlyOne[] = "Only UsbInstallers with one Collection supported.";

} // namespace

QString CollectionFolderPrefix()
{
    return QStringLiteral("ZYN%1-").arg(QCoreApplication::applicationPid());
}

QString InstallerFolderPrefix()
{
    return QStringLiteral("ZYN-UC%1-").arg(QCoreApplication::applicationPid());
}

// The process id comes after "ZYN-UC" in the prefix, so an installer folder of any process
// matches, while "ZYN1234-" of an opened collection does not.
bool IsUnwrappedInstallerPath(const QString &path)
{
    return QDir::fromNativeSeparators(path).contains(QLatin1String("/ZYN-UC"));
}

// Both patterns add to one set of tags and the count alone decides: a single match of either kind
// is the layout.
QString FindCollectionLayout(const QString &path)
{
    if (!isZipPath(path))
        return {};
    TZipArchive zip;
    zip.openForReading(path);
    zip.clearTags();
    zip.tagMatching(QStringLiteral("*.clt"));
    zip.tagMatching(QStringLiteral("*.bnd"));
    const QStringList names = zip.taggedNames();
    zip.close();
    if (names.size() == 1)
        return names.first();
    if (names.size() == 2)
        throw EUserError(QStringLiteral("BND File Found in Zip file!\nThis is a Mini Design!\n") +
                         QDir::toNativeSeparators(path));
    throw EUserError(QStringLiteral("No Valid CLT File Found in Zip file!\n") + QDir::toNativeSeparators(path));
}

QString ExtractCollectionInto(const QString &collectionPath, const QString &folder, int *failureCode,
                              TZipArchive::TExtractOutcome outcome)
{
    const QString layout = FindCollectionLayout(collectionPath);
    if (layout.isEmpty())
        throw EUserError(QStringLiteral("No Valid CLT File Found in Zip file!\n") + QDir::toNativeSeparators(collectionPath));
    {
        TStatusKeeper keeper;
        TZipArchive zip;
        zip.openForReading(collectionPath);
        TZipReporter reporter(zip, true);
        reporter.clearFailure();
        const int code = zip.extract(folder, false, ExtractionLimits(), outcome);
        // The reporter's code wins over the result of extract(). This function does not throw for
        // it; the caller learns of it through failureCode.
        const int failure = reporter.failureCode() ? reporter.failureCode() : code;
        ReportZipError(failure, QStringLiteral("extracting"), reporter.failureText());
        if (failureCode)
            *failureCode = failure;
    }
    // The layout as its file is named on disk.
    QString design = QDir(folder).filePath(layout);
    // The entry name may differ in case from the file on disk, so its folder is searched ignoring
    // case. If nothing matches, the returned path names a file that does not exist.
    if (!QFileInfo::exists(design)) {
        const QFileInfo wanted(design);
        const QStringList onDisk = QDir(wanted.absolutePath()).entryList(QDir::Files);
        for (const QString &name : onDisk)
            if (name.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
                design = wanted.absolutePath() + '/' + name;
    }
    return design;
}

TCollectionFolders::~TCollectionFolders()
{
    CloseCollectionFolder();
    RemoveInstallerFolder();
}

QString TCollectionFolders::UnwrapUsbInstaller(const QString &path, const QString &password)
{
    if (!isZipPath(path))
        return {};
    TZipArchive zip;
    zip.openForReading(path);
    zip.clearTags();
    zip.tagMatching(QStringLiteral("autorun.qvl"));
    // tagMatching returns the running total of tags, so 2 means that both marker files are there.
    if (zip.tagMatching(QStringLiteral("USBInstallerexe.zip")) != 2)
        return {}; // an ordinary collection
    zip.clearTags();
    zip.tagMatching(QStringLiteral("*.zip"));
    const QStringList names = zip.taggedNames();
    // Two ZIP entries are expected, USBInstallerexe.zip and the collection. One means there is no
    // collection, three or more mean too many.
    if (names.size() != 2) {
        if (names.size() < 3)
            throw EUserError(QStringLiteral("No Collection found in UsbInstaller\n") + kOnlyOne);
        throw EUserError(QStringLiteral("More then one Collection in UsbInstaller!\n") + kOnlyOne);
    }
    const QString entry =
        names[0].toUpper() == QLatin1String("USBINSTALLEREXE.ZIP") ? names[1] : names[0];

    RemoveInstallerFolder();
    // Kept in the member before extracting, so the destructor or the next unwrap removes the
    // folder even if a later step throws.
    fInstallerFolder = makePrivateFolder(InstallerFolderPrefix());
    {
        TStatusKeeper keeper;
        TZipReporter reporter(zip, true);
        zip.setPassword(password.isEmpty() ? InstallerPassword() : password);
        zip.extract(fInstallerFolder, true, ExtractionLimits());
        zip.clearPassword();
        zip.close();
    }
    const QString collection = fInstallerFolder + '/' + entry;
    try {
        // Called for its check alone; its own error text is replaced by one that speaks of the
        // installer.
        FindCollectionLayout(collection);
    } catch (const EUserError &) {
        throw EUserError(QStringLiteral("No valid Collection found in UsbInstaller\n") + kOnlyOne);
    }
    return collection;
}

QString TCollectionFolders::OpenCollection(const QString &collectionPath)
{
    // The previous collection is closed first, so it is gone even when the new one is then
    // refused.
    CloseCollectionFolder();
    // Checked before a folder is made, so a refused archive leaves nothing behind.
    FindCollectionLayout(collectionPath);
    fCollectionFolder = makePrivateFolder(CollectionFolderPrefix());
    QString design;
    try {
        design = ExtractCollectionInto(collectionPath, fCollectionFolder, nullptr, TZipArchive::eoWhatExtracted);
    } catch (...) {
        // The folder already exists by now, so a failed extraction must delete it before the error
        // goes on.
        CloseCollectionFolder();
        throw;
    }
    RegisterCollectionFonts(fCollectionFolder);
    return design;
}

void TCollectionFolders::CloseCollectionFolder()
{
    if (fCollectionFolder.isEmpty())
        return;
    // Fonts are unregistered while their files still exist; clearing the name afterwards makes a
    // second call do nothing.
    UnregisterCollectionFonts(fCollectionFolder);
    deleteFolderTree(fCollectionFolder);
    fCollectionFolder.clear();
}

void TCollectionFolders::RemoveInstallerFolder()
{
    if (fInstallerFolder.isEmpty())
        return;
    deleteFolderTree(fInstallerFolder);
    fInstallerFolder.clear();
}

} // namespace zp
