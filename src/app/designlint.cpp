/*
 * Checks a loaded design for what will go wrong on a display or in a collection and returns the
 * findings as a list. LintDesign() builds a TLinter for one design and runs it: first over the
 * picture, movie and font references in the ini file, then over the elements of the panel, last
 * over the demo's stop floors. Each check reports through add(), which takes the severity from the
 * table in LintCodes() and the element name from the section. Results of probing, decoding and
 * measuring files are kept by path, so a file named by many elements is opened for each purpose
 * once. Findings therefore come grouped by pass, not by element.
 */
#include "app/designlint.h"

#include "media/graphic.h"
#include "media/moviecodec.h"
#include "media/picturereference.h"
#include "media/qvpicture.h"
#include "packaging/layoutreferences.h"
#include "packaging/userfonts.h"
#include "platform/errors.h"
#include "platform/folderlock.h"
#include "render/textfit.h"
#include "render/textpaint.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/livedatarecords.h"
#include "surface/basedisplay.h"
#include "surface/destinationdisplay.h"
#include "surface/floordisplay.h"
#include "surface/genericdisplay.h"
#include "surface/imagesizecheck.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace zp::cli {

namespace {

// Short forms that keep the rows of the code table readable. E is also what add() falls back to
// for a code the table does not have.
constexpr auto E = TLintSeverity::lsError;
constexpr auto W = TLintSeverity::lsWarning;

// The section that stands for the design as a whole: its background is measured against the
// design, and findings about demo floors are filed under it.
const QString kMaster = QStringLiteral("Master");

QString sizeText(const QSize &s) { return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()); }

// Count() alone is not enough, because a slot can hold a null item. A list of three null slots
// counts as empty here.
bool hasItems(const TDispDataList &list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetDataItem(i))
            return true;
    return false;
}

// The floors text names (read as a stop sequence, repeats allowed) that the
// floor table of the design lacks, trimmed, each once, in text order.
class TLinter {
public:
    // Keeps references to ini and panel, so both have to outlive the linter. The folder is made
    // absolute and cleaned once, so that the inside-or-outside test compares like with like
    // whatever the caller passed, for example "designs/../lobby".
    TLinter(TLargeIniFile &ini, const TMasterPanel &panel, const QString &folder)
        : fIni(ini), fPanel(panel), fFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
    {
        // Maps the section an element was loaded from to the element, which is how a key found in
        // the ini file leads to the bounds it must fit. If two children report the same section,
        // the later one replaces the earlier.
        for (int i = 0; i < panel.ChildCount(); ++i)
            fElements.insert(panel.Child(i)->LoadedSection(), panel.Child(i));
    }

    // Meant for one call per linter: the findings gather in fFindings, so a second call would
    // append them all again.
    QList<TLintFinding> run()
    {
        walkReferences();
        for (int i = 0; i < fPanel.ChildCount(); ++i)
            checkElement(*fPanel.Child(i));
        checkDemoFloors();
        return fFindings;
    }

private:
    // The single way into fFindings. Callers give only a code, so the severity is set in one
    // place; a new code needs a row in LintCodes() or it is reported as an error. A section
    // without an element, such as Master, gets an empty element name.
    void add(const QString &code, const QString &section, const QString &message)
    {
        const TBaseDisplay *e = fElements.value(section);
        TLintSeverity severity = E;
        for (const TLintCode &c : LintCodes())
            if (code == QLatin1String(c.code))
                severity = c.severity;
        fFindings.append({code, severity, section, e ? e->ElementName() : QString(), message});
    }

    // Every "~" value and font key of every section, in file order.
    void walkReferences()
    {
        QString section;
        QSet<QString> fontsSeen; // a font is reported once per element
        // A repeated section name reads its first section again: its keys are
        // looked at once.
        QSet<QString> sectionsSeen;
        // The second callback given to VisitLayoutKeys stores the number of the current section in
        // index, and the key callback compares it with lastIndex to notice a new section. The name
        // alone would not do: two sections of the same name in a row would look like one.
        qsizetype index = -1, lastIndex = -1;
        bool repeated = false;
        VisitLayoutKeys(fIni, [&](const TLayoutKey &k) {
            if (index != lastIndex) {
                lastIndex = index;
                // Only ASCII letters are folded, so [Item1] and [ITEM1] count as the same section
                // while names that differ in the case of an accented letter stay apart.
                QString folded = k.section;
                for (QChar &c : folded)
                    if (c.unicode() < 128)
                        c = c.toUpper();
                // Decided once at the first key of a section and then valid for all its keys. The
                // test has to come before the insert, or every section would count as a repeat of
                // itself.
                repeated = sectionsSeen.contains(folded);
                sectionsSeen.insert(folded);
            }
            if (repeated)
                return;
            // A new section starts a new element, so a font already reported for the previous one
            // has to be reported again here.
            if (k.section != section) {
                section = k.section;
                fontsSeen.clear();
            }
            if (k.kind == TLayoutKeyKind::lkFont) {
                const QString name = FontNameFromDescription(k.value);
                // Compared without case, so "Arial" and "ARIAL" in one element are looked up once,
                // and the finding names the key that came first.
                if (!name.isEmpty() && !fontsSeen.contains(name.toLower())) {
                    fontsSeen.insert(name.toLower());
                    checkFont(k.section, k.key, k.value, name);
                }
            } else {
                // An empty path means the value names no file, so there is nothing to look for.
                const QString ref = PictureReference::Path(k.value);
                if (!ref.isEmpty())
                    checkReference(k.section, k.key, ref);
            }
        }, [&](qsizetype i, qsizetype) { index = i; });
    }

    void checkFont(const QString &section, const QString &key, const QString &value, const QString &name)
    {
        try {
            // The lookup gets the whole font description, while the messages show only the name
            // taken from it.
            const TFontFileResult found = fFonts.find(value);
            if (!found.found && !found.text.isEmpty())
                add(QStringLiteral("missing-font"), section,
                    QStringLiteral("%1: font \"%2\" is not installed as itself (fontconfig substitutes another font)")
                        .arg(key, name));
        } catch (const EFontError &e) {
            // Told apart by the exact text of the exception. If that text changes where it is
            // thrown, these fonts are reported as unreadable-font instead.
            const bool notTrueType = e.message() == QLatin1String("Error Not a TrueType Font");
            add(notTrueType ? QStringLiteral("font-not-truetype") : QStringLiteral("unreadable-font"), section,
                QStringLiteral("%1: font \"%2\": %3").arg(key, name, e.message()));
        }
    }

    // Goes from the cheapest question to the dearest: where the file lies, whether it exists,
    // whether it can be decoded, whether it fits. A failed step ends the check, so that one cause
    // does not give several findings. Only lying outside the folder does not stop it, since such a
    // file can still be missing or too large.
    void checkReference(const QString &section, const QString &key, const QString &ref)
    {
        const QString file = ResolvePicturePath(ref, fFolder);
        const QString where = QStringLiteral("%1: \"%2\"").arg(key, ref);
        // For a design in /a/b, the file /a/c/x.png becomes "../c/x.png" and is outside, while a
        // folder called "..pics" inside the design is not, because the slash is part of the test.
        // The result stays absolute when no relative path exists, as between two Windows drives,
        // hence the first condition.
        const QString inFolder = QDir(fFolder).relativeFilePath(file);
        if (QFileInfo(inFolder).isAbsolute() || inFolder.startsWith(QLatin1String("../")) || inFolder == QLatin1String(".."))
            add(QStringLiteral("outside-folder"), section,
                where + QStringLiteral(" lies outside the design's folder (%1)").arg(file));

        // Asked before the file is known to exist, because the answer also chooses between
        // missing-movie and missing-picture.
        const bool movie = IsMovieFile(file);
        // isFile() is false for a folder as well, so a reference to a folder ends here too.
        if (!QFileInfo(file).isFile()) {
            // A FIFO or a device stands there: never opened, named for what it is.
            const QString kind = inputPathProblem(file);
            add(movie ? QStringLiteral("missing-movie") : QStringLiteral("missing-picture"), section,
                where + (kind.isEmpty() ? QStringLiteral(": file not found (%1)").arg(file)
                                        : QStringLiteral(": %1 (%2)").arg(kind, file)));
            return;
        }
        if (movie) {
            // Probing means opening the file, so the result is kept under the resolved path. A
            // failed probe is kept as well and is reported again for each reference without
            // another attempt.
            auto probed = fCodecs.constFind(file);
            if (probed == fCodecs.cend())
                probed = fCodecs.insert(file, ProbeMovieCodec(file));
            const TMovieCodec &codec = *probed;
            if (!codec.read)
                add(QStringLiteral("unreadable-movie"), section, where + QStringLiteral(": ") + codec.error);
            else if (!IsDisplayCodec(codec.codec))
                add(QStringLiteral("movie-codec"), section,
                    where + QStringLiteral(": codec %1 (%2) is not one the display decodes (%3)")
                                .arg(codec.codec, codec.description, kDisplayCodecs));
            // Movies end here: they are not decoded as pictures and their size is not compared
            // with the element.
            return;
        }
        // suffix() is what follows the last dot, so "logo.old.png" is looked up as png.
        const QString ext = QFileInfo(file).suffix();
        const TQVPictObjClass kind = GetPictObjFormats().FindExt(ext);
        if (!kind) {
            add(QStringLiteral("unknown-picture-format"), section,
                where + QStringLiteral(": Unknown picture file extension (.%1)").arg(ext));
            return;
        }
        // Kinds outside IsStill() skip the trial decoding but are still measured below.
        if (TPictureDecodeCache::IsStill(QString::fromLatin1(kind->ClassName))) {
            if (const QString &why = fDecoded.Problem(file); !why.isEmpty()) {
                add(QStringLiteral("unreadable-picture"), section, where + QStringLiteral(": ") + why);
                return;
            }
        }
        checkSize(section, key, where, file);
    }

    // Pictures fit their element; the background fits the design.
    void checkSize(const QString &section, const QString &key, const QString &where, const QString &file)
    {
        // The size of a file is the same for every reference, while the area it must fit is not.
        // So the size is cached and the comparison is made each time.
        auto known = fSizes.constFind(file);
        if (known == fSizes.cend())
            known = fSizes.insert(file, CheckedPictureSize(file));
        const QSize size = *known;
        // No size could be found, so there is nothing to compare and no finding is made.
        if (!size.isValid())
            return;
        QSize area;
        bool background = false;
        // Other pictures named in Master have no area to fit, so only the background is measured,
        // against the whole design.
        if (section == kMaster) {
            if (key != QLatin1String("BackgroundFileName"))
                return;
            area = QSize(fPanel.Width(), fPanel.Height());
            background = true;
        } else if (const TBaseDisplay *e = fElements.value(section)) {
            area = QSize(e->GetWidth(), e->GetHeight());
        } else {
            // The section belongs to no element of the panel, so there are no bounds to measure
            // against.
            return;
        }
        // Three outcomes: fits, oversize (a warning) and too large (an error). Going by the code
        // descriptions, in a 100 x 100 element a 120 x 100 picture is oversize and a 130 x 100 one
        // too large.
        const TImageFit fit = ImageFitFor(size, area.width(), area.height());
        if (fit == TImageFit::ifFits)
            return;
        const bool tooLarge = fit == TImageFit::ifTooLarge;
        const QString code = background ? (tooLarge ? QStringLiteral("background-too-large") : QStringLiteral("background-oversize"))
                                        : (tooLarge ? QStringLiteral("picture-too-large") : QStringLiteral("picture-oversize"));
        add(code, section,
            where + QStringLiteral(": picture %1 is larger than the %2 %3%4")
                        .arg(sizeText(size), background ? QStringLiteral("design") : QStringLiteral("element"),
                             sizeText(area), tooLarge ? QStringLiteral(" by more than a quarter") : QString()));
    }

    void checkElement(const TBaseDisplay &e)
    {
        const QString section = e.LoadedSection();
        const QRect design(0, 0, fPanel.Width(), fPanel.Height());
        const QRect bounds = e.BoundsRect();
        const QString at = QStringLiteral("bounds %1,%2 %3x%4 in a %5 x %6 design")
                               .arg(bounds.left())
                               .arg(bounds.top())
                               .arg(bounds.width())
                               .arg(bounds.height())
                               .arg(design.width())
                               .arg(design.height());
        // The order matters: an element wholly outside is also not contained, so the stronger
        // finding is tried first and the two never come together. In an 800 x 600 design the last
        // column is 799: an element 20 wide at left 800 is outside, at left 790 partly outside.
        if (!design.intersects(bounds))
            add(QStringLiteral("outside-design"), section, at + QStringLiteral(": nothing of the element is on the screen"));
        else if (!design.contains(bounds))
            add(QStringLiteral("partly-outside-design"), section, at + QStringLiteral(": part of the element is off the screen"));

        // Bit n of the word stands for layer n, so layer 3 tests the value 8 and bit 0 is not
        // used. The range test comes first and keeps the shift within the 32-bit word.
        if (e.Layer() >= 1 && e.Layer() <= 16 && (e.HideLayersWord() & (std::uint32_t(1) << e.Layer())))
            add(QStringLiteral("self-masked"), section,
                QStringLiteral("layer %1 is among the layers it hides (%2): whenever it shows something it masks itself")
                    .arg(e.Layer())
                    .arg(e.HideLayers()));

        const QString cls = e.ClassName();
        QString emptyList;
        // The first cast that succeeds decides which lists count. An element of another class
        // leaves emptyList empty and gets no finding for it.
        if (const auto *f = dynamic_cast<const TFloorDisplay *>(&e)) {
            if (!hasItems(f->FloorList()))
                emptyList = QStringLiteral("the floor list is empty");
        } else if (const auto *g = dynamic_cast<const TGenericDisplay *>(&e)) {
            if (!hasItems(g->GenericList()))
                emptyList = QStringLiteral("the generic message list is empty");
        } else if (const auto *m = dynamic_cast<const TFMTDisplay *>(&e)) {
            // One filled list is enough for the element to show something, so it is reported only
            // when all three are empty.
            if (!hasItems(m->FloorMessages()) && !hasItems(m->PriorityMessages()) && !hasItems(m->TimeMessages()))
                emptyList = QStringLiteral("the floor, priority and time message lists are all empty");
        } else if (const auto *d = dynamic_cast<const TDestinationDisplay *>(&e)) {
            if (!hasItems(d->SelectedList()) && !hasItems(d->NotSelectedList()))
                emptyList = QStringLiteral("the selected and not-selected destination lists are both empty");
            // An element of no car (-1) or of a car without floor names of
            // its own is checked against car 0's; the finding says so.
            const bool ownCar = e.CarNumber() >= 0 && e.CarNumber() < TFloorNames::CarCount;
            const int car = ownCar ? e.CarNumber() : 0;
            const QStringList missing = FloorsNotIn(d->ValidFloors(), fPanel.FloorNames(), car);
            if (!missing.isEmpty())
                add(QStringLiteral("unknown-floor"), section,
                    QStringLiteral("ValidFloors \"%1\" names floors car %2 does not have: %3%4")
                        .arg(d->ValidFloors())
                        .arg(car)
                        .arg(missing.join(QStringLiteral(", ")),
                             ownCar || e.CarNumber() == -1
                                 ? QString()
                                 : QStringLiteral(" (the element's car %1 has no floor names of its own)")
                                       .arg(e.CarNumber())));
        }
        if (!emptyList.isEmpty())
            add(QStringLiteral("empty-list"), section, cls + QStringLiteral(": ") + emptyList + QStringLiteral(", so it never shows anything"));
        checkClippedTexts(e);
    }

    // Items whose text, in the item's font, takes more room than the element
    // has: the display cuts it off. Texts filled in at run time ("{1}") are
    // left out: their length is not known here.
    void checkClippedTexts(const TBaseDisplay &e)
    {
        // Pairs each list with the name used in the message. The pointers refer to lists inside e
        // and are used only during this call. For a class not named below, the vector stays empty
        // and the loop does nothing.
        std::vector<std::pair<QString, const TDispDataList *>> lists;
        if (const auto *f = dynamic_cast<const TFloorDisplay *>(&e)) {
            lists = {{QStringLiteral("floor list"), &f->FloorList()}};
        } else if (const auto *g = dynamic_cast<const TGenericDisplay *>(&e)) {
            lists = {{QStringLiteral("generic message list"), &g->GenericList()}};
        } else if (const auto *m = dynamic_cast<const TFMTDisplay *>(&e)) {
            lists = {{QStringLiteral("floor message list"), &m->FloorMessages()},
                     {QStringLiteral("priority message list"), &m->PriorityMessages()},
                     {QStringLiteral("scheduled message list"), &m->TimeMessages()}};
        }
        // Matches one digit between braces anywhere in the text, so "Floor {1}" is skipped and
        // "{12}" is not. Static, so the pattern is built once and not per element.
        static const QRegularExpression filledIn(QStringLiteral("\\{\\d\\}"));
        const QSize room(e.GetWidth(), e.GetHeight());
        for (const auto &[listName, list] : lists) {
            for (int i = 0; i < list->Count(); ++i) {
                const TDispDataItem *item = list->GetDataItem(i);
                // The null test has to stand first, because the other two read the item. Blank
                // text has nothing to cut off.
                if (!item || item->GetText().trimmed().isEmpty() || item->GetText().contains(filledIn))
                    continue;
                const TTextFit fit = FitOfText(item->GetText(), toQFont(item->GetFont()), e.GetAlignment(), room);
                if (fit.Fits())
                    continue;
                // The item number is its index in the list, counted from 0 with null slots
                // included. Line breaks become spaces so that the finding stays on one line. The
                // text and both sizes go into one arg() call, so a "%4" inside the text is not
                // taken for a placeholder.
                add(QStringLiteral("text-clipped"), e.LoadedSection(),
                    QStringLiteral("%1 item %2 \"%3\" needs %4 in a %5 element: the display cuts it off")
                        .arg(listName)
                        .arg(i)
                        .arg(normaliseLineBreaks(item->GetText()).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                             sizeText(fit.needed), sizeText(room)));
            }
        }
    }

    // The demo's stop floors, per car.
    void checkDemoFloors()
    {
        TDemoFloors stops;
        // One setting holds the stops of all cars; it is split here and read back per car below.
        stops.SetTransString(fPanel.DemoSettings().ValidFloors);
        // Bounded by both counts, because the car number indexes the demo stops and the floor
        // names alike.
        for (int car = 0; car < TDemoFloors::CarCount && car < TFloorNames::CarCount; ++car) {
            const QString text = stops.GetDemoFloorStr(car);
            if (text.trimmed().isEmpty())
                continue;
            const QStringList missing = FloorsNotIn(text, fPanel.FloorNames(), car);
            if (!missing.isEmpty())
                add(QStringLiteral("unknown-floor"), kMaster,
                    QStringLiteral("ValidFloors of car %1 \"%2\" names floors the design does not have: %3")
                        .arg(car)
                        .arg(text, missing.join(QStringLiteral(", "))));
        }
    }

    TLargeIniFile &fIni;
    const TMasterPanel &fPanel;
    QString fFolder;
    // The elements belong to the panel; the linter only points to them.
    QHash<QString, const TBaseDisplay *> fElements;
    TFontFileCache fFonts;
    QList<TLintFinding> fFindings;
    // Each file is probed, decoded and measured once, however often it is named.
    QHash<QString, TMovieCodec> fCodecs;
    TPictureDecodeCache fDecoded;
    // Files without a usable size are kept too, as an invalid QSize, so they are not measured
    // again.
    QHash<QString, QSize> fSizes;
};

} // namespace

// Built at the first call and shared from then on, so the reference stays valid. The codes have to
// match the strings passed to add() letter for letter.
const QList<TLintCode> &LintCodes()
{
    static const QList<TLintCode> codes = {
        {"missing-picture", E, "a picture file the design names does not exist"},
        {"missing-movie", E, "a movie file (.avi, .mpg, .wmv) the design names does not exist"},
        {"unreadable-picture", E, "a picture file exists but cannot be decoded"},
        {"unknown-picture-format", E, "a referenced file has an extension no picture kind is registered for"},
        {"unreadable-movie", E, "a movie file cannot be opened or has no video stream"},
        {"movie-codec", E, "a movie's video codec is not in the display's list"},
        {"missing-font", E, "a font is not installed as itself: fontconfig substitutes another font"},
        {"font-not-truetype", E, "the font the system gives for a name is not TrueType"},
        {"unreadable-font", E, "the font file cannot be read"},
        {"picture-oversize", W, "a picture is larger than its element, by at most a quarter"},
        {"picture-too-large", E, "a picture is more than a quarter larger than its element"},
        {"background-oversize", W, "the background is larger than the design, by at most a quarter"},
        {"background-too-large", E, "the background is more than a quarter larger than the design"},
        {"outside-folder", W, "a reference lies outside the design's folder: it collects, but breaks design sets"},
        {"outside-design", E, "an element lies wholly outside the design area"},
        {"partly-outside-design", W, "an element reaches beyond the design area"},
        {"self-masked", E, "an element hides its own layer, so it is masked whenever it shows something"},
        {"unknown-floor", W, "a floor list names floors the design's floor names lack"},
        {"empty-list", E, "an element that shows items from its lists has none"},
        {"text-clipped", W, "an item's text is wider or taller than its element: the display cuts it off"},
    };
    return codes;
}

QString SeverityText(TLintSeverity severity)
{
    // Whatever is not an error reads as a warning, so a further severity would need its own case
    // here.
    return severity == TLintSeverity::lsError ? QStringLiteral("error") : QStringLiteral("warning");
}

// Names the classes whose files LoadFromFile() is tried on. The test is on the exact class name,
// so a new still kind has to be added here before its files are decoded by the check.
bool TPictureDecodeCache::IsStill(const QString &cls)
{
    return cls == QLatin1String("TPictureQVPictObj") || cls == QLatin1String("TVideoQVPictObj") ||
           cls == QLatin1String("TStrmQVPictObj");
}

// Returns the reason a file cannot be decoded, or an empty string when it can. The reference
// points into the cache, so copy the text if it has to last beyond the next call, which may insert
// and move entries.
const QString &TPictureDecodeCache::Problem(const QString &file)
{
    const QString key = QDir::cleanPath(file);
    auto known = fProblems.constFind(key);
    if (known == fProblems.cend()) {
        QString why;
        try {
            // The picture is dropped at once; only the outcome is kept, so the cache stays small
            // however large the files are.
            TPicture picture;
            picture.LoadFromFile(file);
        } catch (const EUserError &e) {
            why = e.message();
        }
        // Success is stored as well, as an empty text, or good files would be decoded again for
        // every reference.
        known = fProblems.insert(key, why);
    }
    return *known;
}

QList<TLintFinding> LintDesign(TLargeIniFile &ini, const TMasterPanel &panel, const QString &layoutFolder)
{
    // The linter lives for this call alone, so its caches end with it and the next lint sees files
    // as they are then.
    return TLinter(ini, panel, layoutFolder).run();
}

} // namespace zp::cli
