#pragma once
// The packaging settings kept in the settings file: in section "USBInstaller"
// the installer password the displays expect and the display-side installer
// program archive that every USB installer carries; in section "Collections"
// how much one opened collection or installer may extract.
#include "packaging/archive.h"

#include <QString>

namespace zp {

inline constexpr const char kInstallerSection[] = "USBInstaller";
inline constexpr const char kInstallerPasswordKey[] = "Password";
inline constexpr const char kInstallerProgramKey[] = "InstallerProgram";
inline constexpr const char kDefaultInstallerPassword[] = "GLOMBERT";
inline constexpr const char kCollectionSection[] = "Collections";
inline constexpr const char kMaxExtractedKey[] = "MaxExtractedMB";
inline constexpr int kDefaultMaxExtractedMB = 2048;

// The password the installers are built and opened with (default GLOMBERT).
QString InstallerPassword();

// The installer program archive to copy into installers: the setting's path,
// or the built-in stand-in when the setting is empty.
QString InstallerProgramArchive();
// The path of the built-in stand-in (a Qt resource path).
QString StandInInstallerProgramArchive();

// The bounds for extracting collections and installers: the total from the
// settings (MaxExtractedMB, default 2048; a value below 1 means the default);
// the free space of the target folder is added by the extraction itself.
TZipLimits ExtractionLimits();

} // namespace zp
