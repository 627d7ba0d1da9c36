#pragma once
// Whether a picture suits the area it is meant for: at most a quarter larger
// than the area in each direction.
#include <QSize>
#include <QString>

namespace zp {

enum class TImageFit {
    ifFits,     // within the area
    ifOversize, // up to 1.25 times the area: used, but worth resizing
    ifTooLarge, // refused
};

TImageFit ImageFitFor(const QSize &picture, int width, int height);
// The size of the picture in fileName; invalid when the check does not apply
// to it (no such file, a ".wmf", ".emf" or ".swf" file, or no readable picture).
QSize CheckedPictureSize(const QString &fileName);
// The check the editor's dialogs make: false only for a picture that is too
// large. With showMessages the oversize warning or the refusal is shown.
bool CheckImageSize(const QString &fileName, int width, int height, bool showMessages);

} // namespace zp
