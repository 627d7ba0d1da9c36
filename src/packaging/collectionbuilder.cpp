/*
 * Packs a layout and the files it refers to into one ZIP archive. CollectForTransfer copies the
 * saved design to a scratch folder and hands the copy to BuildCollection, which visits the
 * references, turns PNG pictures into TGA or JPEG, gives each distinct file a unique entry name
 * and writes that name back into the layout. Missing files other than fonts are gathered over the
 * whole visit and stop the build before the layout is flushed or the archive written.
 */
#include "packaging/collectionbuilder.h"

#include "platform/folderlock.h"

#include "media/tgaimage.h"
#include "packaging/fileops.h"
#include "packaging/layoutreferences.h"
#include "packaging/userfonts.h"
#include "packaging/zipreport.h"
#include "packaging/archive.h"
#include "platform/errors.h"
#include "platform/tempfolder.h"
#include "platform/userinterface.h"
#include "storage/configstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace zp {

namespace {

const char kAborted[] = "Collection Aborted";

// The casts come before the shifts because a byte of 0x80 or more, shifted left by 24 as a signed
// int, would overflow. Bytes 00 00 01 02 give 258.
quint32 be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

// Walks the chunks up to the first IDAT and decodes no pixels, so the answer rests on what the
// file declares: an alpha channel counts as partial even when every pixel is opaque. A tRNS chunk,
// which the PNG standard places before IDAT, settles the answer at once; otherwise the colour type
// does.
TPngTransparency PngTransparencyOf(const QString &path)
{
    auto bad = [&](const QString &why) {
        return EUserError(QStringLiteral("Could not convert PNG file: %1\n%2").arg(shown(path), why));
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw bad(f.errorString());
    if (f.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        throw bad(QStringLiteral("the file is not a PNG picture"));
    // -1 means that no IHDR has been seen yet; a chunk before it, or a file that ends without it,
    // is refused.
    int colourType = -1;
    for (;;) {
        const QByteArray head = f.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = be32(reinterpret_cast<const uchar *>(head.constData()));
        const QByteArray type = head.mid(4, 4);
        if (type == "IHDR") {
            const QByteArray ihdr = f.read(qMin<quint32>(length, 13));
            if (ihdr.size() < 13)
                throw bad(QStringLiteral("the PNG header is cut short"));
            colourType = uchar(ihdr[9]);
            // Skips the rest of the chunk and its 4-byte checksum. A length below 13 has already
            // thrown, so the unsigned subtraction cannot wrap.
            f.seek(f.pos() + (length - 13) + 4);
            continue;
        }
        if (colourType < 0)
            throw bad(QStringLiteral("the PNG header is missing"));
        if (type == "tRNS") {
            if (colourType == 3) {
                // Palette alphas: one fully transparent entry is a colour key; anything graded is partial.
                const QByteArray alphas = f.read(qMin<quint32>(length, 256));
                // Alphas 255, 0, 255 give a single colour; 255, 255 give none; 0, 0 or 0, 128 give
                // partial.
                int transparent = 0, graded = 0;
                for (char a : alphas) {
                    if (uchar(a) == 0)
                        ++transparent;
                    else if (uchar(a) != 255)
                        ++graded;
                }
                if (graded == 0 && transparent == 1)
                    return TPngTransparency::ptSingleColour;
                return graded == 0 && transparent == 0 ? TPngTransparency::ptNone : TPngTransparency::ptPartial;
            }
            // Outside palette pictures tRNS holds one colour key rather than a list of alphas, so
            // its content need not be read.
            return TPngTransparency::ptSingleColour;
        }
        if (type == "IDAT" || type == "IEND")
            break;
        if (!f.seek(f.pos() + qint64(length) + 4))
            break;
    }
    if (colourType < 0)
        throw bad(QStringLiteral("the PNG header is missing"));
    // Types 4 and 6 are grey and RGB with an alpha channel; a palette picture without tRNS also
    // ends here, as opaque.
    return colourType == 4 || colourType == 6 ? TPngTransparency::ptPartial : TPngTransparency::ptNone;
}

// path changes only after the new file is written, so when this throws it still names the PNG. The
// target is named after the base name alone, so two PNG files of one name need different temp
// folders.
bool ConvertPngForCollection(QString &path, const QString &tempFolder)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("png"))
        return false;
    const TPngTransparency kind = PngTransparencyOf(path);

    QImageReader reader(path, "png");
    QImage image = reader.read();
    if (image.isNull())
        throw EUserError(QStringLiteral("Could not convert PNG file: %1\n%2\n%3")
                             .arg(shown(path), reader.errorString(), QLatin1String(kAborted)));
    const QString base = tempFolder + '/' + QFileInfo(path).completeBaseName();
    // A colour key (one transparent colour, as image tools write for
    // black-and-white and paletted pictures) is transparency too: the reader
    // gives it as alpha, which a TGA keeps.
    if (kind == TPngTransparency::ptPartial || kind == TPngTransparency::ptSingleColour) {
        const QString target = base + QStringLiteral(".tga");
        SaveImageAsTga(image.convertToFormat(QImage::Format_ARGB32), target);
        path = target;
    } else {
        const QString target = base + QStringLiteral(".jpg");
        QImageWriter writer(target, "jpg");
        writer.setQuality(90);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
            throw EUserError(QStringLiteral("Cannot write \"%1\": %2").arg(shown(target), writer.errorString()));
        path = target;
    }
    return true;
}

// Only a dot after the last slash or backslash starts an extension. The insertion point moves left
// as the counter gains digits: 1 goes before the 8th character, 10 before the 7th, so
// "background.jpg" with 10 gives "backgr10ound.jpg".
QString RenameClashingEntry(const QString &name, int counter)
{
    const QString digits = QString::number(counter);
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExt = dot >= 0 && name.indexOf('/', dot) < 0 && name.indexOf('\\', dot) < 0;
    QString base = hasExt ? name.left(dot) : name;
    const QString ext = hasExt ? name.mid(dot + 1) : QString();
    const qsizetype position = 9 - digits.size(); // 1-based
    if (base.size() >= position)
        base.insert(position - 1, digits);
    else
        base.append(digits);
    return hasExt ? base + '.' + ext : base;
}

void CheckDesignSaved(const QString &designFilename)
{
    if (designFilename.isEmpty())
        throw EUserError(QStringLiteral("Current work must be saved\nor a previous file must be opened"));
}

void CheckLayoutNotReadOnly(const QString &layoutPath)
{
    // Read-only: the owner's write bit is off (the file attribute's counterpart here), or we may not write it.
    const QFileInfo info(layoutPath);
    // A layout that does not exist passes. The owner bit is tested as well because isWritable()
    // can be true for root even when the bit is off.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw EUserError(QStringLiteral("Design:\"") + shown(layoutPath) + QStringLiteral("\" is ReadOnly.") + '\n' +
                         QStringLiteral("Please Save Design under a different name and try again."));
}

void BuildCollection(const QString &layoutPath, const QString &archivePath, const QString &referenceFolder)
{
    IUserInterface &ui = userInterface();
    TStatusKeeper keeper;
    ui.setStatusText(QStringLiteral("Creating Collection"));
    ui.setProgress(5);

    const QString base =
        referenceFolder.isEmpty() ? QFileInfo(layoutPath).absolutePath() : QDir(referenceFolder).absolutePath();
    // Converted pictures live here and go with it, whatever happens.
    TPrivateFolder scratch(QStringLiteral("zephra-collect-"));

    TLargeIniFile store(layoutPath);
    ui.setProgress(25);

    // Declared after scratch and so destroyed before it: the converted pictures outlast the
    // archive object that was given their paths.
    TZipArchive zip;
    zip.create(QFileInfo(archivePath).absoluteFilePath());

    QList<TLayoutReference> missing; // every file the layout names that is not there
    QStringList sources;    // each collected file, in order
    QStringList entryNames; // parallel: its entry name
    QHash<QString, QString> converted; // PNG source -> its converted file

    VisitLayoutReferences(store, [&](const TLayoutReference &ref) {
        QString path;
        if (ref.kind == TLayoutRefKind::lrFont) {
            path = ref.text;
        } else {
            if (ref.text.isEmpty()) {
                // Nothing to carry; the empty reference stays as it was written.
                store.WriteString(ref.key, QStringLiteral("\"~\""));
                return;
            }
            path = ReferenceFilePath(ref.text, base);
            if (!QFileInfo(path).isFile()) {
                // Every missing file is named, not only the first.
                missing << ref;
                return;
            }
        }
        // Once a file is missing the build cannot succeed, so later references are only checked
        // for existence and no more pictures are converted.
        if (!missing.isEmpty())
            return;

        if (QFileInfo(path).suffix().toLower() == QLatin1String("png")) {
            // One conversion per source, each in its own folder, so two references to
            // one PNG give one entry and two different "logo.png" never overwrite each other.
            auto done = converted.constFind(path);
            if (done != converted.cend()) {
                path = done.value();
            } else {
                const QString source = path;
                ConvertPngForCollection(path, scratch.newSubfolder());
                converted.insert(source, path);
            }
        }

        QString entry;
        // For a PNG this looks up the converted file's path, which the cache repeats for the same
        // source, so a picture used twice is stored once and both references get one entry name.
        const qsizetype known = sources.indexOf(path);
        if (known >= 0) {
            entry = entryNames[known];
        } else {
            entry = QFileInfo(path).fileName();
            // Case is ignored because such names would collide when unpacked on a file system that
            // ignores it. Each round renames the previous result, so digits pile up: with "bg.jpg"
            // and "bg1.jpg" taken, a third "bg.jpg" becomes "bg12.jpg".
            for (int n = 1; entryNames.contains(entry, Qt::CaseInsensitive); ++n)
                entry = RenameClashingEntry(entry, n);
            sources.append(path);
            entryNames.append(entry);
            zip.addFile(path, entry);
        }
        // The file is packed either way, but only a value with a leading ~ is rewritten.
        if (ref.value.startsWith('~'))
            store.WriteString(ref.key, QStringLiteral("\"~") + entry + '"');
    });

    // A FIFO or a device is there but is no file: say so rather than "not found".
    const auto notAFile = [&](const QString &text) {
        const QString why = inputPathProblem(ReferenceFilePath(text, base));
        return why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why);
    };
    // The list holds references, not files, so one absent file named twice counts as two and gets
    // the longer message.
    if (missing.size() == 1)
        throw EUserError(QStringLiteral("Could not find File ") + missing[0].text + notAFile(missing[0].text) + '\n' +
                         kAborted + '\n' + QStringLiteral("INI string: ") + missing[0].value);
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("Could not find %1 files:\n").arg(missing.size());
        for (const TLayoutReference &ref : missing)
            text += ref.text + notAFile(ref.text) + QStringLiteral("   (INI string: ") + ref.value + QStringLiteral(")\n");
        throw EUserError(text + kAborted);
    }
    // The flush must come before the layout is added by its path, or the archive could carry the
    // old references.
    store.Flush();
    zip.addFile(layoutPath, QFileInfo(layoutPath).fileName());
    TZipReporter reporter(zip, false);
    reporter.clearFailure();
    const int code = zip.write();
    ui.setProgress(100);
    // A failure noted by the reporter stops the build even when write() returned 0, and its code
    // is the one reported if both are set.
    if (code != 0 || reporter.failureCode() != 0) {
        ReportZipError(reporter.failureCode() ? reporter.failureCode() : code, QStringLiteral("Zipping Collection"),
                       reporter.failureText());
        throw EUserError(QStringLiteral("Error in Collection Process\nCollection Aborted"));
    }
    ui.setStatusText(QStringLiteral("Collection Created"));
}

void CollectForTransfer(const QString &designFilename, const QString &archivePath)
{
    CheckDesignSaved(designFilename);
    const TCollectionLayoutFonts carriedFonts(designFilename);
    TStatusKeeper keeper;
    userInterface().setStatusText(QStringLiteral("Creating Collection"));
    userInterface().setProgress(5);
    TPrivateFolder scratch(QStringLiteral("zephra-collect-"));
    // The copy's name becomes the entry name, and FindCollectionLayout looks for the clt
    // extension: "plan.zyn" is stored as "plan.clt".
    const QString copy = scratch.filePath(QFileInfo(ChangeFileExt(designFilename, QStringLiteral("clt"))).fileName());
    QString why;
    if (!CopyFileKeepingTime(designFilename, copy, &why))
        throw EUserError(QStringLiteral("Cannot read \"%1\": %2").arg(shown(designFilename), why));
    // The copy lies in scratch, so relative references must be resolved from the original design's
    // folder.
    BuildCollection(copy, archivePath, QFileInfo(designFilename).absolutePath());
}

} // namespace zp
