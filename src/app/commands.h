#pragma once
// The headless commands of zephra-cli. Each returns the process exit status.
// args holds the command's own arguments (after the command name).
#include <QDateTime>
#include <QImage>
#include <QStringList>

namespace zp::cli {

int run(const QStringList &args); // the whole argv

// Layout commands (clilayout.cpp)
int cmdCheck(const QStringList &args);
int cmdResave(const QStringList &args);
int cmdRender(const QStringList &args);
// The design as render paints it, in layout or view state at the moment at,
// the cars at the lowest scan slot. Throws EUserError when it cannot be read.
QImage PaintLayoutAt(const QString &path, bool viewState, const QDateTime &at);
// Simulation (clisimulate.cpp)
int cmdSimulate(const QStringList &args);
// Packaging (clipackaging.cpp)
int cmdCollect(const QStringList &args);
int cmdUsbInstaller(const QStringList &args);
int cmdExtract(const QStringList &args);
int cmdDesignSet(const QStringList &args);
// Review (clidiff.cpp)
int cmdDiff(const QStringList &args);
int cmdReplace(const QStringList &args);
int cmdReport(const QStringList &args);

} // namespace zp::cli
