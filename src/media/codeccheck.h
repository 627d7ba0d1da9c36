#pragma once
// The check the message editors run when the user picks a movie: does the
// display decode the file's video codec? MediaInfo reads the codec.
#include <QString>

namespace zp {

// True when the file is acceptable (not a movie, missing, or a codec the
// display knows). With showWarnings the user is told through the
// user-interface seam what is wrong. Callers use the warnings, not the result.
bool CheckVideoCodec(const QString &fileName, bool showWarnings);

// MediaInfo is taken from the system's library when first needed; these
// tell whether it can be used here.
bool LoadMediaInfoLibrary();
void FreeMediaInfoLibrary();

} // namespace zp
