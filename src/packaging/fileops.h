#pragma once
// File helpers shared by the packaging commands.
#include <QString>

namespace zp {

// The file a "~" reference path names: backslashes (the designer's home
// platform) become separators and a relative path is taken from baseFolder.
QString ReferenceFilePath(const QString &referencePath, const QString &baseFolder);

// Copies from over to (replacing it, also when read-only) through a file
// beside the target, and gives the copy the source's modification time, so a
// later copy of the same file compares as the same. On failure the old target
// is untouched, *error (if given) says why and the result is false.
bool CopyFileKeepingTime(const QString &from, const QString &to, QString *error = nullptr);

// Both exist with the same size and the same modification time (to the second).
bool SameSizeAndTime(const QString &a, const QString &b);

// Both can be read and hold the same bytes.
bool SameContents(const QString &a, const QString &b);

// path with its extension replaced by ext (given without the dot): the text up
// to and including the last "." after the last separator is kept, else "." is added.
QString ChangeFileExt(const QString &path, const QString &ext);

} // namespace zp
