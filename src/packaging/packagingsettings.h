#pragma once
// The packaging settings kept in the settings file (section "USBInstaller"):
// the installer password the displays expect, and the display-side installer
// program archive that every USB installer carries.
#include <QString>

namespace zp {

inline constexpr const char kInstallerSection[] = "USBInstaller";
inline constexpr const char kInstallerPasswordKey[] = "Password";
inline constexpr const char kInstallerProgramKey[] = "InstallerProgram";
inline constexpr const char kDefaultInstallerPassword[] = "GLOMBERT";

// The password the installers are built and opened with (default GLOMBERT).
QString InstallerPassword();

// The installer program archive to copy into installers: the setting's path,
// or the built-in stand-in when the setting is empty.
QString InstallerProgramArchive();
// The path of the built-in stand-in (a Qt resource path).
QString StandInInstallerProgramArchive();

} // namespace zp
