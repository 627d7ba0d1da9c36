#pragma once
// Collections: a ZIP archive holding a layout (as ".clt", the last entry) and
// every picture, movie and font it refers to, stored under bare, unique entry
// names, with the layout's references rewritten to those names.
#include <QString>

namespace zp {

enum class TPngTransparency { ptNone, ptSingleColour, ptPartial };

// The transparency kind a PNG file declares: an alpha channel or a palette
// with graded alpha is partial; a tRNS colour key (or a palette with one
// fully transparent entry) is a single colour. Throws EUserError naming the
// file when it is not a readable PNG.
TPngTransparency PngTransparencyOf(const QString &path);

// Converts a ".png" (any case) into tempFolder: partial transparency becomes a
// 32-bit TGA with its alpha, no transparency a JPEG of quality 90; a single
// transparent colour stops with "Could not convert PNG file: ...". Returns true
// and replaces path with the new file's path when it converted.
bool ConvertPngForCollection(QString &path, const QString &tempFolder);

// The clash rename: counter n's digits go into the base name before its
// character 9 - digits (1-based), or at its end when it is shorter.
// "bg.jpg",1 -> "bg1.jpg"; "background.jpg",1 -> "backgro1und.jpg".
QString RenameClashingEntry(const QString &name, int counter);

// Builds archivePath from the layout file at layoutPath, which is rewritten in
// place (its references become entry names): pass a copy unless it is the
// working-folder layout of an opened collection. Relative references resolve
// in referenceFolder (the layout's own folder when empty). Throws EUserError
// with the system's texts when the build stops; a previous archive at
// archivePath is then left exactly as it was. Temporary files never outlive it.
void BuildCollection(const QString &layoutPath, const QString &archivePath,
                     const QString &referenceFolder = QString());

// "Current work must be saved\nor a previous file must be opened" without a layout.
void CheckDesignSaved(const QString &designFilename);
// The "Design:"..." is ReadOnly." error for a layout that cannot be written.
void CheckLayoutNotReadOnly(const QString &layoutPath);

// The collect command after its dialog: collects the saved layout file
// designFilename (left unchanged; a copy is rewritten) into archivePath.
void CollectForTransfer(const QString &designFilename, const QString &archivePath);

} // namespace zp
