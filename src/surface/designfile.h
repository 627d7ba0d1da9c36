#pragma once
// What the designer and the command line both do with a whole design: write
// its layout, send it the data it gets when opened, and paint it into a
// picture file.
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace zp {

class TLargeIniFile;
class TMasterPanel;

// A layout written by this system has a [Master] section; any other file
// would load as an empty design.
bool HoldsLayout(const TLargeIniFile &store);
// Why a file without it is not taken for a layout.
QString NotALayoutReason();

struct TLayoutSaveResult {
    // Some characters are not in Windows-1252 and were written as 0x1A.
    bool lostCharacters = false;
};

// Writes the design as a layout file at path, beside the old file and renamed
// over it, with the program's version text. Throws EUserError naming the file.
TLayoutSaveResult SaveLayoutFile(TMasterPanel &panel, const QString &path);
// The layout text exactly as SaveLayoutFile would write it.
QByteArray LayoutBytes(TMasterPanel &panel);
// The warning for a layout that lost characters, naming the file.
QString LostCharactersText(const QString &path);

// Rewrites every relative picture reference ("~" values) of store that
// resolves in fromFolder so that it finds the same file from toFolder, keeping
// the reference's separators and following lines. Returns how many changed.
int RebaseRelativePictures(TLargeIniFile &store, const QString &fromFolder, const QString &toFolder);

// The data a design gets when it is opened: the cars at the floor above the
// lowest scan slot and then at the lowest, with message 0, arriving and
// travelling up with the door open, the time now and 70 degrees.
struct TOpeningPreset {
    static constexpr bool DoorOpen = true;
    static constexpr bool ArrivalUp = true;
    static constexpr bool TravelUp = true;
    static constexpr int Temperature = 70;
};
void SendOpeningPreset(TMasterPanel &panel, const QDateTime &now);
// The same data with the cars at scan only.
void SendOpeningPreset(TMasterPanel &panel, const QDateTime &now, int scan);

enum class TImageFileFormat { ifBmp, ifJpg, ifPng };

// The design painted as it shows now. Throws EUserError when it is too large
// to paint.
QImage PaintDesign(TMasterPanel &panel);
// Writes image at path atomically: BMP at 24 bits, JPEG at quality 90, PNG.
// Throws EUserError naming the file.
void WriteImageFile(const QImage &image, const QString &path, TImageFileFormat format);
// Both of them.
void WriteDesignImage(TMasterPanel &panel, const QString &path, TImageFileFormat format);

} // namespace zp
