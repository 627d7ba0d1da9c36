#pragma once
// USB installers: a password-protected ZIP a display installs from a USB
// stick, holding "Autorun.qvl", the display-side installer program archive
// "USBInstallerExe.zip" and one collection, in that order.
#include <QByteArray>
#include <QString>

namespace zp {

// What an installer built with the stand-in installer program lacks, and how
// to name the real program.
QString StandInInstallerNote();

// The five-line autorun script for the collection file name (no folder):
// CR LF line ends, Windows-1252.
QByteArray AutorunScript(const QString &collectionFileName);

// The installer command after its dialog. A design opened from a collection
// passes collectionFilename and the collection is packed as it is; otherwise
// the plain layout designFilename is collected first, as it stands on disk.
// target is replaced only when the new installer is complete. Shows
// "USB Installer Made" on success (a warning with StandInInstallerNote() when
// it carries the stand-in program); throws EUserError with the system's texts.
void MakeUsbInstaller(const QString &designFilename, const QString &collectionFilename, const QString &target,
                      const QString &password);
// The same with the installer password of the settings.
void MakeUsbInstaller(const QString &designFilename, const QString &collectionFilename, const QString &target);

} // namespace zp
