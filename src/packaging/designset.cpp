/*
 * Copies a design into a folder tree, sorts its pictures and fonts into subfolders of Images and
 * points the copy's picture references there. MakeDesignSet creates the folders, copies the design
 * to Designs, then visits the references of that copy, copying each file and asking the user when
 * a different file of that name exists. The rewritten references are flushed last; until then,
 * leaving by an exception removes the folders and files this run added.
 */
#include "packaging/designset.h"

#include "packaging/collectionbuilder.h"
#include "packaging/fileops.h"
#include "packaging/layoutreferences.h"
#include "packaging/userfonts.h"
#include "packaging/zipreport.h"
#include "platform/errors.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"

#include <QDir>
#include <QFileInfo>

namespace zp {

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// The "Images" subfolder for a reference; later tests win. Empty: none matched,
// and the file goes into "Images" itself.
QString categoryOf(const QString &key, const QString &elementClass)
{
    // Matching is case-sensitive and the order of the tests matters: a key with both FScan and
    // Direction gives Arrows. The names must match those in DesignSetFolders, since MakeDesignSet
    // creates no other folders.
    QString category;
    if (elementClass == QLatin1String("TRealTimeDisplay") || elementClass == QLatin1String("TChannelingDisplay"))
        category = QStringLiteral("Priority Messages");
    if (key.contains(QLatin1String("Background")))
        category = QStringLiteral("BackGrounds");
    if (key.contains(QLatin1String("FScan")))
        category = QStringLiteral("Floors");
    if (key.contains(QLatin1String("Direction")))
        category = QStringLiteral("Arrows");
    if (key.contains(QLatin1String("FMessage")))
        category = QStringLiteral("Floor Messages");
    if (key.contains(QLatin1String("TMessage")))
        category = QStringLiteral("Scheduled Messages");
    if (key.contains(QLatin1String("PMessage")))
        category = QStringLiteral("Priority Messages");
    if (key.contains(QLatin1String("Dest")))
        category = QStringLiteral("Floors");
    return category;
}

bool samePath(const QString &a, const QString &b)
{
    // canonicalFilePath() resolves links and is empty for a file that does not exist, so two
    // missing files do not count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

void copyOrAbort(const QString &from, const QString &to)
{
    if (samePath(from, to))
        return;
    QString why;
    if (!CopyFileKeepingTime(from, to, &why))
        throw EUserError(QStringLiteral("Could not Copy file: ") + shown(from) + '\n' + QStringLiteral("To File: ") +
                         shown(to) + '\n' + why + '\n' + QStringLiteral("Design Set Aborted"));
}

} // namespace

QStringList DesignSetFolders()
{
    return {QStringLiteral("Designs"),
            QStringLiteral("Collections"),
            QStringLiteral("Images/Arrows"),
            QStringLiteral("Images/Floors"),
            QStringLiteral("Images/BackGrounds"),
            QStringLiteral("Images/Priority Messages"),
            QStringLiteral("Images/Floor Messages"),
            QStringLiteral("Images/Scheduled Messages"),
            QStringLiteral("Images/Fonts")};
}

QString MakeDesignSet(const QString &designFilename, const QString &rootFolder)
{
    CheckDesignSaved(designFilename);
    const TCollectionLayoutFonts carriedFonts(designFilename);
    IUserInterface &ui = userInterface();
    TStatusKeeper keeper;
    ui.setStatusText(QStringLiteral("Processing Design"));
    ui.setProgress(5);

    const QString root = QDir(rootFolder).absolutePath();
    // What this run adds (folders, and files where none stood) goes again
    // when the set fails; what was there before stays as it was.
    struct TUndoNew {
        QStringList folders, files;
        bool done = false;
        ~TUndoNew()
        {
            if (done)
                return;
            // Files go before folders, and folders in reverse order of creation, because rmdir
            // removes only an empty folder; one that holds anything else stays.
            for (const QString &f : std::as_const(files))
                QFile::remove(f);
            for (auto it = folders.crbegin(); it != folders.crend(); ++it)
                QDir().rmdir(*it);
        }
    } made;
    for (const QString &sub : DesignSetFolders()) {
        QStringList missing;
        // Climbs to the nearest existing folder and prepends each missing one, so parents come
        // first: with /set absent, /set/Designs gives /set, then /set/Designs. A link ends the
        // climb too.
        for (QString p = root + '/' + sub; !QFileInfo(p).isDir() && !QFileInfo(p).isSymLink(); p = QFileInfo(p).path())
            missing.prepend(p);
        for (const QString &p : std::as_const(missing)) {
            if (!QDir().mkdir(p))
                throw EUserError(QStringLiteral("Cannot create folder \"%1\"").arg(shown(p)));
            made.folders << p;
        }
    }
    const auto copyNew = [&](const QString &from, const QString &to) {
        // Must be asked before copying, as afterwards the target exists in either case. A file
        // that was already there is not noted, so the undo does not delete it.
        const bool isNew = !QFileInfo::exists(to);
        copyOrAbort(from, to);
        if (isNew)
            made.files << to;
    };

    const QFileInfo design(designFilename);
    const QString designFolder = design.absolutePath();
    const QString layoutBase = design.completeBaseName();
    const QString copy = root + QStringLiteral("/Designs/") + layoutBase + QStringLiteral(".zyn");
    // If the design is already the set's own copy, nothing is copied and the store below rewrites
    // the design itself.
    if (!samePath(designFilename, copy)) {
        const bool isNew = !QFileInfo::exists(copy);
        QString why;
        if (!CopyFileKeepingTime(designFilename, copy, &why))
            throw EUserError(QStringLiteral("Cannot copy \"%1\" to \"%2\": %3").arg(shown(designFilename), shown(copy), why));
        if (isNew)
            made.files << copy;
    }

    // Declared after made and so destroyed first: on failure the store is gone before the undo
    // removes the file.
    TLargeIniFile store(copy);
    const auto progress = [&](qsizetype i, qsizetype count) {
        // Whole-number steps: with 5 references, index 2 gives 25 * 2 = 50. A single reference
        // gives 0, which avoids dividing by zero.
        ui.setProgress(count > 1 ? int(100 / (count - 1) * i) : 0);
    };
    VisitLayoutReferences(store, [&](const TLayoutReference &ref) {
        const QString &key = ref.key;
        QString category;
        QString source;
        if (ref.kind == TLayoutRefKind::lrFont) {
            category = QStringLiteral("Fonts");
            source = ref.text;
        } else {
            // An empty reference ("no picture") has nothing to copy.
            if (ref.text.isEmpty())
                return;
            ui.setStatusText(QStringLiteral("Processing File: ") + ref.text);
            category = categoryOf(key, ref.elementClass);
            // Resolved from the original design's folder, because the relative references in the
            // copy still count from there.
            source = ReferenceFilePath(ref.text, designFolder);
        }

        const QString folder = root + QStringLiteral("/Images") + (category.isEmpty() ? QString() : '/' + category);
        const QString existing = folder + '/' + QFileInfo(source).fileName();
        QString target = existing;
        // Size and time alone would take two pictures made in the same second for one.
        const bool sameFile = samePath(existing, source) ||
                              (SameSizeAndTime(existing, source) && SameContents(existing, source));
        // Two separate files with equal bytes but different times do not count as the same, so
        // they lead to the question below.
        if (!QFileInfo::exists(existing) || sameFile) {
            copyNew(source, existing);
        } else {
            const QFileInfo t(existing);
            const QString suffix = t.suffix().isEmpty() ? QString() : '.' + t.suffix();
            // Picture "bg.jpg" of design "plan" becomes "bg-plan.jpg".
            const QString renamed = t.absolutePath() + '/' + t.completeBaseName() + '-' + layoutBase + suffix;
            const TMsgResult answer = showMessage(
                QStringLiteral("Matching file found \rExisting file: ") + shown(existing) + '\r' +
                    QStringLiteral("New File: ") + shown(source) + '\r' + QStringLiteral("Renamed New File: ") +
                    shown(renamed) + '\r' + QStringLiteral("Select Yes to rename NewFile") + '\r' +
                    QStringLiteral("Select No to use Existing File") + '\r' +
                    QStringLiteral("Select Ignore to use New File"),
                TMsgKind::mkWarning, TMsgButtons::mbYesNoIgnore);
            // Any answer but Yes or Ignore copies nothing and leaves target on the file already
            // there.
            if (answer == TMsgResult::mrYes) {
                copyNew(source, renamed);
                target = renamed;
            } else if (answer == TMsgResult::mrIgnore) {
                copyNew(source, existing);
            }
        }
        // Font references keep their value. Others are written relative to the Designs folder,
        // where the copy lies: "~..\Images\Floors\1.jpg", or "~..\Images\1.jpg" without a
        // category.
        if (category != QLatin1String("Fonts")) {
            const QString inImages = category.isEmpty() ? QString() : category + '\\';
            store.WriteString(key, QStringLiteral("~..\\Images\\") + inImages + QFileInfo(target).fileName());
        }
    }, progress);
    store.Flush();
    // Set only after the flush, so an exception from it still leads to the undo.
    made.done = true;
    ui.setProgress(100);
    return copy;
}

} // namespace zp
