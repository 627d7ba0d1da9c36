#pragma once
// Fonts that travel with a design. Standard fonts stay behind; any other font a
// layout names is looked up as a TrueType file: first among the fonts of the
// opened collection, then among the installed fonts (fontconfig's system
// folders before the user's own). Collection fonts are made usable by this
// process only and withdrawn when the collection closes.
#include "platform/errors.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace zp {

// "Arial", "Courier New", "Times New Roman", "Symbol", "Wingdings" (exact case).
bool IsStandardFont(const QString &name);

// The font name of a layout font text "Name,Size,$Colour,Style".
QString FontNameFromDescription(const QString &description);

enum class TTrueTypePlatform { ttpMicrosoft = 3, ttpMacintosh = 1 };

// The full font name (name id 4) from a TrueType file's "name" table, looked
// for first on the preferred platform, then on the other. No value when the
// file has no such record or cannot be read.
std::optional<QString> ReadTrueTypeFullName(const QString &path, TTrueTypePlatform preferred);

struct TFontFileResult {
    bool found = false;
    // The font file when found; the font's name when not; empty for a standard font.
    QString text;
};

// A named font that cannot travel: the message is the system's own text, the
// font's name is kept apart for whoever tells the user more.
class EFontError : public EUserError {
public:
    EFontError(const QString &message, const QString &fontName) : EUserError(message), fFontName(fontName) {}
    const QString &fontName() const noexcept { return fFontName; }

private:
    QString fFontName;
};

// Throws EFontError "Error Not a TrueType Font" when the font the system gives
// for the name is not TrueType, "Error reading Font Information" when its file
// cannot be read. A name that is not installed is not found (with its name).
TFontFileResult FindFontFile(const QString &description);

// FindFontFile answers for one build: a layout names the same few fonts in
// hundreds of keys, and only the name matters.
class TFontFileCache {
public:
    TFontFileResult find(const QString &description);

private:
    QHash<QString, TFontFileResult> fResults;
};

// The TrueType font families the designer can use: the installed ones and
// those of the opened collection, sorted without regard to case, each once.
QStringList TrueTypeFamilies();

// The user font list: "full name A;path;full name B" per registered file.
QStringList UserFontList();

// Registers every *.ttf file of folder for this process and refills the list.
void RegisterCollectionFonts(const QString &folder);
// Empties the list and withdraws every *.ttf file of folder from this process.
void UnregisterCollectionFonts(const QString &folder);

// While a command works on a collection's layout (".clt") outside an opened
// collection, for instance one extracted by hand, the fonts carried beside it
// are registered as an opened collection's are, and withdrawn afterwards.
// Nothing happens for other layouts or when that folder's fonts are registered.
class TCollectionLayoutFonts {
public:
    explicit TCollectionLayoutFonts(const QString &layoutPath);
    ~TCollectionLayoutFonts();
    TCollectionLayoutFonts(const TCollectionLayoutFonts &) = delete;
    TCollectionLayoutFonts &operator=(const TCollectionLayoutFonts &) = delete;

private:
    QString fFolder;     // whose entries this object added; empty when none
    QStringList fAdded;  // font files this object registered
};

} // namespace zp
