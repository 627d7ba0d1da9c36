#pragma once
// Working folders that belong to a running process are locked (flock) by it
// for as long as it needs them. A folder of ours whose lock can be taken was
// left by a process that died, and the next one to come along removes it.
#include <QByteArray>
#include <QString>

#include <functional>

namespace zp {

// Makes a folder from a mkdtemp template (ending in XXXXXX), locks it and
// returns the open descriptor (the lock lives as long as it does), or -1 with
// errno set. The folder's path is written back into templ.
int makeLockedFolder(QByteArray &templ);

// Removes the folders in dir whose names pass wanted, that we own and whose
// lock is free. Folders still locked by their process are left alone.
void removeAbandonedFolders(const QString &dir, const std::function<bool(const QString &name)> &wanted);

// Why a path cannot take a file we write there, or empty when it can: it may
// be missing or a regular file, or a symbolic link to one. Devices, FIFOs and
// sockets are not replaced by a file, nor are links that lead nowhere.
QString outputPathProblem(const QString &path);

// Why a path cannot be read as a file, or empty: opening a FIFO or a device
// would hang or never end.
QString inputPathProblem(const QString &path);

} // namespace zp
