#pragma once
// The picture-reference text that message items store: "~" + path on the
// first line; the following lines carry a caption or the media kind's settings.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zp {

namespace PictureReference {

// True when the first character is "~".
bool IsReference(const QString &text);
// Lines split at CR and LF; a run of CR/LF is one separator, so empty lines
// are not counted. Lines are returned as written.
QStringList Lines(const QString &text);
// Line 1 without its "~", trimmed of blanks and control characters.
QString Path(const QString &text);
// Everything after the first LF, unchanged (the still picture's caption).
QString Caption(const QString &text);
// Line 2 as written, or empty (a movie's play count, a stream's URL).
QString SecondLine(const QString &text);
// "key=value" lines after the first: split at "=", lines that do not give
// exactly two parts are ignored; key lowered and trimmed, value trimmed.
QList<QPair<QString, QString>> Settings(const QString &text);
// Trims leading and trailing characters up to and including the blank.
QString TrimControls(const QString &text);
// Builds "~" + path, then each caption line after a CR LF.
QString Make(const QString &path, const QStringList &followingLines = {});

} // namespace PictureReference

// Absolute paths come back cleaned; relative ones are joined to folder (the
// folder of the design's layout file). Without a folder a relative path
// resolves to nothing (empty).
QString ResolvePicturePath(const QString &path, const QString &folder);

} // namespace zp
