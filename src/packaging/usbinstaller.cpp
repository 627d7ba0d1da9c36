/*
 * Builds a USB installer, a password-protected ZIP of the autorun script, the installer program
 * archive and one collection. The collection is either the given one, checked against the
 * extraction limits first, or one built from the saved design in a scratch folder that lasts until
 * the function ends. Names and inputs are checked before the target archive is created. Writing
 * comes last, and both its return code and the reporter's record must be free of errors before
 * success is announced.
 */
#include "packaging/usbinstaller.h"

#include "packaging/collectionbuilder.h"
#include "packaging/fileops.h"
#include "packaging/packagingsettings.h"
#include "packaging/userfonts.h"
#include "packaging/zipreport.h"
#include "platform/ansicodec.h"
#include "packaging/archive.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"
#include "platform/userinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zp {

// For "menu.zip" the last line reads INSTALL "menu.zip"  /TASK="AutoZYN". The name must equal that
// of the collection's entry in the archive, or the script would point at nothing.
QByteArray AutorunScript(const QString &collectionFileName)
{
    const QString q = QStringLiteral("\"");
    const QString task = q + QStringLiteral("AutoZYN") + q;
    const QStringList lines = {
        QStringLiteral("REM Script Built Zephra PI Designer"),
        QStringLiteral("SHOW /PANELADDRESS /TASK=") + task,
        QStringLiteral("SHOW /TIME /TASK=") + task,
        QStringLiteral("MESSAGE ") + q + QStringLiteral("Installing design ") + collectionFileName + QStringLiteral("....") + q,
        QStringLiteral("INSTALL ") + q + collectionFileName + q + QStringLiteral("  /TASK=") + task,
    };
    return encodeAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString StandInInstallerNote()
{
    return QStringLiteral("It carries the built-in stand-in installer program: it installs nothing on a display. "
                          "To build installers that install, name the real USBInstallerExe.zip as InstallerProgram "
                          "in section [USBInstaller] of ZephrapiDesigner18.ini.");
}

namespace {

// These two names serve both the clash check and the entries written, so the two cannot drift
// apart.
const char kProgramEntry[] = "USBInstallerExe.zip";
const char kScriptEntry[] = "Autorun.qvl";

// The collection's entry sits beside the script and the program archive, and
// the script names it in 8 bits: refused before anything is built.
void CheckCollectionEntryName(const QString &name)
{
    const QString again = QStringLiteral("\nPlease Save Design under a different name and try again.");
    // Compared without case, so "autorun.QVL" is refused as well.
    if (name.compare(QLatin1String(kProgramEntry), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String(kScriptEntry), Qt::CaseInsensitive) == 0)
        throw EUserError(QStringLiteral("The collection \"%1\" cannot go into a USB installer: "
                                        "the installer itself uses that name.")
                             .arg(name) + again);
    // An empty text means that the name can be encoded; otherwise the text completes the message.
    const QString why = entryNameEncodingProblem(name);
    if (!why.isEmpty())
        throw EUserError(QStringLiteral("The collection \"%1\" cannot go into a USB installer: %2.").arg(name, why) +
                         again);
}

} // namespace

void MakeUsbInstaller(const QString &designFilename, const QString &collectionFilename, const QString &target,
                      const QString &password)
{
    // Uses the name the collection is going to have: "menu.zyn" gives "menu.zip", as worked out
    // again below. Both places must follow the same rule, or the check would cover a name that is
    // not used.
    CheckCollectionEntryName(collectionFilename.isEmpty()
                                 ? ChangeFileExt(QFileInfo(designFilename).fileName(), QStringLiteral("zip"))
                                 : QFileInfo(collectionFilename).fileName());
    TStatusKeeper keeper;
    // The plain layout's copy and its collection live here and go with it.
    TPrivateFolder scratch(QStringLiteral("zephra-usb-"));

    // After the branches below this is the path of an existing or freshly built collection, and
    // the rest no longer cares which.
    QString collection = collectionFilename;
    if (collection.isEmpty()) {
        // A design never saved has nothing on disk to collect.
        CheckDesignSaved(designFilename);
        // For a ".clt" layout this puts the fonts beside it on the user font list, and takes them
        // off again when the block ends. It must stay a named object that outlives
        // BuildCollection().
        const TCollectionLayoutFonts carriedFonts(designFilename);
        const QString name = QFileInfo(designFilename).fileName();
        collection = scratch.filePath(ChangeFileExt(name, QStringLiteral("zip")));
        // Layout copy and collection share the design's base name and differ in the extension:
        // "menu.zyn" gives "menu.clt" and "menu.zip".
        const QString layoutCopy = scratch.filePath(ChangeFileExt(name, QStringLiteral("clt")));
        QString why;
        if (!CopyFileKeepingTime(designFilename, layoutCopy, &why))
            throw EUserError(QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(designFilename), why));
        // The design's own folder is passed along, because the copy in the scratch folder no
        // longer tells where the design was.
        BuildCollection(layoutCopy, collection, QFileInfo(designFilename).absolutePath());
    } else if (!QFileInfo(collection).isFile()) {
        throw EUserError(QStringLiteral("Configuration File not Found\n") + QDir::toNativeSeparators(collection));
    } else {
        // The display extracts what it is given: a collection it would refuse
        // (or that would escape its folder) is never wrapped.
        TZipArchive given;
        // Opened just for the check, which throws on a collection over the limits; the object is
        // gone before the file is packed.
        given.openForReading(collection);
        given.checkSafeToExtract(ExtractionLimits());
    }

    // Looked up before the target is created, so a wrong setting ends the command with the path in
    // the message.
    const QString program = InstallerProgramArchive();
    if (!QFileInfo(program).isFile())
        throw EUserError(QStringLiteral("Cannot read the installer program archive \"%1\": the file does not exist")
                             .arg(QDir::toNativeSeparators(program)));

    const QString collectionName = QFileInfo(collection).fileName();
    TZipArchive zip;
    zip.setPassword(password);
    // From here to write() the entries are added in the order they have in the finished archive.
    zip.create(QFileInfo(target).absoluteFilePath());
    zip.addData(AutorunScript(collectionName), QLatin1String(kScriptEntry), TZipCompression::zcDeflate);
    // Stored, not deflated: both archives are compressed already, and a second pass would gain
    // next to nothing.
    zip.addFile(program, QLatin1String(kProgramEntry), TZipCompression::zcStore);
    zip.addFile(collection, collectionName, TZipCompression::zcStore);
    int code = 0;
    int reported = 0;
    QString text;
    {
        TZipReporter reporter(zip, false);
        // Drops what an earlier operation may have left, so that the code read after write()
        // belongs to this archive.
        reporter.clearFailure();
        code = zip.write();
        // Copied out because the reporter ends with this block, before the archive is closed and a
        // message is shown.
        reported = reporter.failureCode();
        text = reporter.failureText();
    }
    // Done before the result is judged, so a failed write that returns its code also gives up the
    // password and the archive.
    zip.clearPassword();
    zip.close();
    if (code != 0 || reported != 0) {
        // The reporter's code takes precedence over the one from write(), since its text belongs
        // to it.
        ReportZipError(reported ? reported : code, QStringLiteral("Making USB Installer"), text);
        throw EUserError(QStringLiteral("Error in Making USB Installer Process\nInstaller Aborted"));
    }
    // An installer with the stand-in program looks complete but installs
    // nothing: the user must hear that, and how to name the real one.
    if (program == StandInInstallerProgramArchive())
        showMessage(QStringLiteral("USB Installer Made\n") + StandInInstallerNote(), TMsgKind::mkWarning);
    else
        showMessage(QStringLiteral("USB Installer Made"), TMsgKind::mkInformation);
}

void MakeUsbInstaller(const QString &designFilename, const QString &collectionFilename, const QString &target)
{
    MakeUsbInstaller(designFilename, collectionFilename, target, InstallerPassword());
}

} // namespace zp
