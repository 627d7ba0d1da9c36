/*
 * Finds the TrueType file behind a font name and manages the fonts that come with collections.
 * FindFontFile() lets fontconfig resolve the name, then looks through the user font list and at
 * last through the installed fonts. That list and the QFontDatabase ids live in one process-wide
 * object, filled and emptied by RegisterCollectionFonts() and UnregisterCollectionFonts(), and for
 * a limited time by TCollectionLayoutFonts. Each change to the registered fonts also discards the
 * composed labels, which may have been drawn with another font.
 */
#include "packaging/userfonts.h"

#include "platform/ansicodec.h"
#include "platform/errors.h"
#include "render/effectlabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace zp {

namespace {

// Each list entry reads "name;file;name": the full name with the Microsoft record preferred, the
// file with native separators, and the full name with the Macintosh record preferred. The two
// members can differ, since a file is listed even when it was not registered with Qt.
struct TUserFonts {
    QStringList list;
    QHash<QString, int> applicationIds; // font file -> QFontDatabase id
};

TUserFonts &userFonts()
{
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static TUserFonts fonts;
    return fonts;
}

// TrueType numbers are big-endian: the bytes 01 02 give 258.
quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
quint32 be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

bool readAt(QFile &f, qint64 offset, uchar *buf, qint64 len)
{
    // A short read counts as failure, so callers need no separate test for a truncated file.
    return f.seek(offset) && f.read(reinterpret_cast<char *>(buf), len) == len;
}

QStringList ttfFilesIn(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.ttf")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    // The order matters: entries join the user font list in it, and FindFontFile() takes the first
    // that matches.
    dir.setSorting(QDir::Name);
    // Name filters compare without case, as the fonts' home platform does.
    QStringList files;
    for (const QFileInfo &fi : dir.entryInfoList())
        files.append(fi.absoluteFilePath());
    return files;
}

// For patterns the caller owns. Those inside an FcFontSet belong to the set and must not be
// wrapped, or they would be freed twice.
struct FcPatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

QStringList patternStrings(FcPattern *p, const char *object)
{
    QStringList values;
    FcChar8 *s = nullptr;
    // The string stays owned by the pattern, so it is copied; the loop ends at the first index
    // without a value.
    for (int i = 0; FcPatternGetString(p, object, i, &s) == FcResultMatch; ++i)
        values.append(QString::fromUtf8(reinterpret_cast<const char *>(s)));
    return values;
}

bool isUserFontFile(const QString &file)
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // The added "/" keeps "/home/a/.local/share2" from passing as the user's own font folder.
    return file.startsWith(dataHome + '/') || file.startsWith(QDir::homePath() + QStringLiteral("/.fonts/"));
}

// The installed font files whose full name is face, machine-wide ones first.
QString searchInstalledFonts(const QString &family, const QString &face)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    // The set carries just the properties named here, so whatever is read from its fonts below has
    // to be listed.
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FAMILY, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern.get(), objects);
    FcObjectSetDestroy(objects);
    if (!set)
        return {};
    QString machine, user;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        QStringList names = patternStrings(font, FC_FULLNAME);
        // A font without a full name is judged by its family names instead.
        if (names.isEmpty())
            names = patternStrings(font, FC_FAMILY);
        bool same = false;
        for (const QString &n : names)
            same = same || n.compare(face, Qt::CaseInsensitive) == 0;
        const QStringList files = patternStrings(font, FC_FILE);
        if (!same || files.isEmpty() || !QFileInfo::exists(files.first()))
            continue;
        // A reference, so the comparison below updates whichever of the two results this file
        // competes for.
        QString &slot = isUserFontFile(files.first()) ? user : machine;
        // The lowest path wins so the answer does not depend on fontconfig's cache order.
        if (slot.isEmpty() || files.first() < slot)
            slot = files.first();
    }
    // Frees the fonts as well; the paths kept are copies.
    FcFontSetDestroy(set);
    return !machine.isEmpty() ? machine : user;
}

} // namespace

bool IsStandardFont(const QString &name)
{
    static const QStringList kStandard = {QStringLiteral("Arial"), QStringLiteral("Courier New"),
                                          QStringLiteral("Times New Roman"), QStringLiteral("Symbol"),
                                          QStringLiteral("Wingdings")};
    // Compared with case, so "arial" is not taken as standard and goes through the lookup.
    return kStandard.contains(name, Qt::CaseSensitive);
}

QString FontNameFromDescription(const QString &description)
{
    // The name is the part before the first comma: "Open Sans",12,Bold gives Open Sans without its
    // quotes. The length test below keeps a lone quote from being cut as a pair.
    QString name = description.section(',', 0, 0).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Follows the file from its header through the table directory to the "name" table and returns the
// full name for the preferred platform, or else the other one. The result is empty-handed
// (nullopt) when the file cannot be opened, is cut short or has no such record, which is not the
// same as a name that is present but empty.
std::optional<QString> ReadTrueTypeFullName(const QString &path, TTrueTypePlatform preferred)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    uchar head[12];
    if (!readAt(f, 0, head, 12))
        return std::nullopt;
    const quint16 numTables = be16(head + 4);
    qint64 nameOffset = -1;
    for (quint16 t = 0; t < numTables; ++t) {
        uchar rec[16];
        // Directory records are 16 bytes long and start after the 12-byte header, so record 2 is
        // at byte 44. A count larger than the file ends at the first short read.
        if (!readAt(f, 12 + qint64(t) * 16, rec, 16))
            return std::nullopt;
        if (std::memcmp(rec, "name", 4) == 0) {
            // Held in 64 bits, so -1 can mean "not found" beside every possible 32-bit offset.
            nameOffset = be32(rec + 8);
            break;
        }
    }
    if (nameOffset < 0)
        return std::nullopt;
    uchar header[6];
    if (!readAt(f, nameOffset, header, 6))
        return std::nullopt;
    const quint16 count = be16(header + 2);
    const quint16 storage = be16(header + 4);

    const quint16 first = quint16(preferred);
    const quint16 second = preferred == TTrueTypePlatform::ttpMicrosoft ? quint16(TTrueTypePlatform::ttpMacintosh)
                                                                        : quint16(TTrueTypePlatform::ttpMicrosoft);
    // All records are searched for the first platform before the second gets its turn, so the
    // preference does not depend on their order in the file.
    for (quint16 platform : {first, second}) {
        for (quint16 r = 0; r < count; ++r) {
            uchar rec[12];
            // Ends this platform's pass only; the other one is still tried.
            if (!readAt(f, nameOffset + 6 + qint64(r) * 12, rec, 12))
                break;
            // Name id 4 is the full font name. The language is not looked at, so the first such
            // record of the platform is used.
            if (be16(rec) != platform || be16(rec + 6) != 4)
                continue;
            // Capped at 256 bytes, which is 128 characters in a two-byte Microsoft name.
            const qint64 len = qMin<qint64>(be16(rec + 8), 256);
            QByteArray raw(len, '\0');
            // Offsets add up: a table at 1000 with its strings at 30 and a name at 8 is read from
            // byte 1038.
            if (!readAt(f, nameOffset + storage + be16(rec + 10), reinterpret_cast<uchar *>(raw.data()), len))
                return std::nullopt;
            // For Microsoft records 00 41 00 72 becomes 41 72, "Ar".
            QByteArray bytes;
            if (platform == quint16(TTrueTypePlatform::ttpMicrosoft)) {
                // UTF-16 big-endian; the low byte of each unit is the character.
                for (qint64 i = 1; i < raw.size(); i += 2)
                    bytes.append(raw[i]);
            } else {
                bytes = raw;
            }
            while (bytes.endsWith('\0'))
                bytes.chop(1);
            return decodeAnsi(bytes);
        }
    }
    return std::nullopt;
}

namespace {

bool hasFamily(FcPattern *font, const QString &name)
{
    // A font can carry its family in several languages, so each of its names is tried.
    for (const QString &family : patternStrings(font, FC_FAMILY))
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isTrueType(FcPattern *font)
{
    const QStringList formats = patternStrings(font, FC_FONTFORMAT);
    // A font that states no format counts as not TrueType.
    return !formats.isEmpty() && formats.first() == QLatin1String("TrueType");
}

// The font the system gives for a name. For a name that is not installed
// fontconfig offers another family, which may be a CFF or Type 1 font; the
// designer's home platform stands in a TrueType font for a missing one, so
// such a stand-in is looked for among the TrueType fonts. The TrueType test
// then judges the font of that name, and a missing font stays missing.
PatternPtr resolveFont(const QString &name)
{
    auto match = [&](bool trueTypeOnly) {
        PatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
        if (trueTypeOnly)
            FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8 *>("TrueType"));
        // Both substitutions have to run before FcFontMatch(), which expects a completed pattern.
        // The match is a new pattern owned by the caller.
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        return PatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
    };
    PatternPtr font = match(false);
    // Runs a second match only if the name is missing and the substitute is of another format. An
    // installed font of that name is returned whatever its format, so that FindFontFile() can
    // reject it.
    if (font && !hasFamily(font.get(), name) && !isTrueType(font.get())) {
        PatternPtr standIn = match(true);
        // The format in a pattern is a wish and not a filter, so the answer is tested again.
        if (standIn && isTrueType(standIn.get()))
            return standIn;
    }
    return font;
}

} // namespace

// Has four outcomes: found with the file as text, missing with the name as text, not found with an
// empty text for an empty or standard name, and EFontError for a font that is not TrueType or
// cannot be read.
TFontFileResult FindFontFile(const QString &description)
{
    const QString name = FontNameFromDescription(description);
    if (name.isEmpty() || IsStandardFont(name))
        return {false, QString()};

    FcInit();
    const PatternPtr match = resolveFont(name);
    if (!match)
        return {false, name};

    // Comes before the family test, so it also judges a substitute. That is why resolveFont()
    // looks for a TrueType one: a merely missing font should be reported as missing, not as an
    // error.
    if (!isTrueType(match.get()))
        throw EFontError(QStringLiteral("Error Not a TrueType Font"), name);
    const QStringList files = patternStrings(match.get(), FC_FILE);
    if (files.isEmpty() || !QFileInfo(files.first()).isReadable())
        throw EFontError(QStringLiteral("Error reading Font Information"), name);

    // A different family means the system substituted another font for a missing one.
    if (!hasFamily(match.get(), name))
        return {false, name};

    // The full name includes the style, as in "Open Sans Bold", and is what the list and the
    // installed fonts are compared with.
    const QStringList faces = patternStrings(match.get(), FC_FULLNAME);
    const QString face = faces.isEmpty() ? name : faces.first();

    // Runs before the search of installed fonts, so a listed file takes precedence. Either full
    // name may begin with the face, and the first entry in list order decides.
    for (const QString &entry : std::as_const(userFonts().list)) {
        const QStringList fields = entry.split(';');
        const QString third = fields.size() > 2 ? fields[2] : QString();
        if (entry.startsWith(face, Qt::CaseInsensitive) || third.startsWith(face, Qt::CaseInsensitive))
            return {true, fields.value(1)};
    }

    const QString installed = searchInstalledFonts(name, face);
    if (!installed.isEmpty())
        return {true, installed};
    return {false, name};
}

TFontFileResult TFontFileCache::find(const QString &description)
{
    const QString name = FontNameFromDescription(description);
    // The key is the bare name, so "Open Sans,12" and "Open Sans,20" share one lookup.
    auto it = fResults.constFind(name);
    if (it != fResults.cend())
        return it.value();
    const TFontFileResult result = FindFontFile(description);
    // Missing fonts are remembered too. If FindFontFile() throws, nothing is stored and the next
    // call tries again. Fonts registered later do not alter a stored answer.
    fResults.insert(name, result);
    return result;
}

QStringList UserFontList() { return userFonts().list; }

QStringList TrueTypeFamilies()
{
    FcInit();
    QStringList families;
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8 *>("TrueType"));
    // Asks for the family alone, the one property read below.
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern.get(), objects);
    FcObjectSetDestroy(objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            // The first family is the font's own name; the others are translations.
            const QStringList names = patternStrings(set->fonts[i], FC_FAMILY);
            if (!names.isEmpty())
                families.append(names.first());
        }
        FcFontSetDestroy(set);
    }
    // Collection fonts are known to this process only, not to fontconfig.
    for (const int id : std::as_const(userFonts().applicationIds))
        families.append(QFontDatabase::applicationFontFamilies(id));
    // Names that differ in case end up side by side, which the removal below relies on. Case then
    // settles the tie, so "Arial" comes before "arial" and is the one kept.
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    families.erase(std::unique(families.begin(), families.end(),
                               [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                   families.end());
    return families;
}

namespace {

QString folderOfEntry(const QString &entry)
{
    // Separators are turned back first, because entries store the file in native form. The result
    // can be compared directly with QFileInfo::absolutePath().
    return QFileInfo(QDir::fromNativeSeparators(entry.section(';', 1, 1))).absolutePath();
}

// Adds the folder's entries to the list; returns the files registered anew.
QStringList addFolderFonts(TUserFonts &fonts, const QString &folder)
{
    QStringList added;
    // QFontDatabase needs a QGuiApplication. Without one the fonts are listed for lookup but not
    // registered for drawing.
    const bool haveGui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    for (const QString &file : ttfFilesIn(folder)) {
        // The reader falls back to the other platform, so both names are often equal. A file that
        // cannot be read gets empty names and is listed all the same.
        const QString a = ReadTrueTypeFullName(file, TTrueTypePlatform::ttpMicrosoft).value_or(QString());
        const QString b = ReadTrueTypeFullName(file, TTrueTypePlatform::ttpMacintosh).value_or(QString());
        // A file registered earlier is not returned as added, so a temporary user of the folder
        // does not remove it on leaving.
        if (haveGui && !fonts.applicationIds.contains(file)) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0) {
                fonts.applicationIds.insert(file, id);
                added.append(file);
                ForgetComposedLabels(); // a name may now draw in this font
            }
        }
        fonts.list.append(a + ';' + QDir::toNativeSeparators(file) + ';' + b);
    }
    return added;
}

void removeFolderFonts(TUserFonts &fonts, const QString &folder)
{
    const QString base = QDir(folder).absolutePath() + '/';
    for (auto it = fonts.applicationIds.begin(); it != fonts.applicationIds.end();) {
        // Matches files directly in the folder: for "/tmp/c/", "/tmp/c/a.ttf" goes and
        // "/tmp/c/sub/b.ttf" stays.
        if (it.key().startsWith(base) && it.key().mid(base.size()).indexOf('/') < 0) {
            QFontDatabase::removeApplicationFont(it.value());
            ForgetComposedLabels();
            // erase() gives the next position, so the iterator is advanced in the other branch
            // alone.
            it = fonts.applicationIds.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void RegisterCollectionFonts(const QString &folder)
{
    TUserFonts &fonts = userFonts();
    // The list is replaced, so it describes one collection at a time. Registrations of an earlier
    // folder stay until that folder is unregistered.
    fonts.list.clear();
    addFolderFonts(fonts, folder);
}

void UnregisterCollectionFonts(const QString &folder)
{
    TUserFonts &fonts = userFonts();
    // Empties the whole list whichever folder is given, while the registrations removed are those
    // of that folder.
    fonts.list.clear();
    removeFolderFonts(fonts, folder);
}

// Makes the fonts beside a ".clt" layout available for the life of the object. With another suffix
// or an empty path it does nothing.
TCollectionLayoutFonts::TCollectionLayoutFonts(const QString &layoutPath)
{
    const QFileInfo layout(layoutPath);
    if (layoutPath.isEmpty() || layout.suffix().toLower() != QLatin1String("clt"))
        return;
    const QString folder = layout.absolutePath();
    TUserFonts &fonts = userFonts();
    // If the folder is already listed, its fonts belong to someone else. Returning here leaves
    // fFolder empty, which tells the destructor to remove nothing.
    for (const QString &entry : std::as_const(fonts.list))
        if (folderOfEntry(entry) == folder)
            return; // the opened collection's own folder
    fAdded = addFolderFonts(fonts, folder);
    fFolder = folder;
}

// Undoes just what the constructor did: the list entries of its folder and the registrations it
// made itself. Entries of other folders stay.
TCollectionLayoutFonts::~TCollectionLayoutFonts()
{
    if (fFolder.isEmpty())
        return;
    TUserFonts &fonts = userFonts();
    fonts.list.erase(std::remove_if(fonts.list.begin(), fonts.list.end(),
                                    [&](const QString &entry) { return folderOfEntry(entry) == fFolder; }),
                     fonts.list.end());
    for (const QString &file : std::as_const(fAdded)) {
        const auto it = fonts.applicationIds.constFind(file);
        // The file may have been unregistered through UnregisterCollectionFonts() in the meantime;
        // then there is no id left to give back.
        if (it != fonts.applicationIds.cend()) {
            // The id is read before the entry is removed, since removing it makes the iterator
            // invalid.
            QFontDatabase::removeApplicationFont(it.value());
            ForgetComposedLabels();
            fonts.applicationIds.remove(file);
        }
    }
}

} // namespace zp
