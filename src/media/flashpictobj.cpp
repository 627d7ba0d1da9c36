/*
 * Runs a Flash movie inside a picture element, choosing between three ways to show it: a floating
 * player, frames drawn at the program's clock, or the still of the base class. Loading a reference
 * records the path and the variable lines, then either places and starts a player or loads the
 * still and starts a frame source. The "saveVars" text is held in a store shared by all elements,
 * written when a movie is replaced or its player closed and read back when the same file name
 * starts again. Factories and the problem handler are program-wide and must be set before the
 * elements that need them load.
 */
#include "media/flashpictobj.h"

#include "media/picturereference.h"
#include "media/swfheader.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "storage/configstore.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <utility>

namespace zp {

namespace {

std::unique_ptr<TQVPictObj> createFlash(TQVPicture *owner) { return std::make_unique<TSWFQVPictObj>(owner); }

TFlashPlayerFactory &playerFactory()
{
    static TFlashPlayerFactory factory;
    return factory;
}

TFlashFrameSourceFactory &frameSourceFactory()
{
    static TFlashFrameSourceFactory factory;
    return factory;
}

TFlashProblemHandler &problemHandler()
{
    static TFlashProblemHandler handler;
    return handler;
}

const QString kFlashSection = QStringLiteral("Flash");
const QString kSaveVars = QStringLiteral("saveVars");

// The folder is dropped, so "a/game.swf" and "b/game.swf" share one kept state.
QString stateKey(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

void SetFlashPlayerFactory(TFlashPlayerFactory factory) { playerFactory() = std::move(factory); }

void SetFlashFrameSourceFactory(TFlashFrameSourceFactory factory) { frameSourceFactory() = std::move(factory); }

TFlashProblemHandler SetFlashProblemHandler(TFlashProblemHandler handler)
{
    return std::exchange(problemHandler(), std::move(handler));
}

TIniList &FlashSavedState()
{
    static TIniList store;
    return store;
}

void ClearFlashSavedState() { FlashSavedState().Clear(); }

TFlashVars ParseFlashVars(const QString &loadString)
{
    TFlashVars vars;
    const QStringList lines = loadString.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u'^'))
            continue;
        // Empty parts vanish before the count, so an empty value upsets the pairing: "^a^^b^2"
        // leaves a, b, 2, which is odd, and the whole line is skipped.
        const QStringList parts = lines[i].split(u'^', Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts.size() % 2 != 0)
            continue;
        for (qsizetype p = 0; p + 1 < parts.size(); p += 2)
            vars.append({parts[p], parts[p + 1]});
    }
    return vars;
}

const TQVPictObjClassInfo TSWFQVPictObj::ClassInfo{"TSWFQVPictObj", &TPictureQVPictObj::ClassInfo, &createFlash};

TSWFQVPictObj::~TSWFQVPictObj()
{
    // Closing here, while the player and the file name still exist, lets the movie's state be kept
    // before the members are destroyed.
    fFreeing = true;
    ClosePlayer();
}

QString TSWFQVPictObj::LoadText(const QString &value)
{
    // PaintPict draws nothing while this flag is set, so a repaint during loading can't show a
    // half-changed element.
    TBusyScope busy(fBusy);
    QString caption = value;
    const QString path = PictureReference::Path(value).trimmed();
    if (!QFileInfo(ResolvePath(path)).isFile())
        return caption;
    caption.clear();
    // Drops the reference's leading character but keeps the later lines, from which StartVars
    // reads the variables.
    fLoadString = value.mid(1);
    try {
        if ((OwnerDisplayState() & dsNoPlayAVI) || !playerFactory()) {
            // Layout state, or nowhere to play: the first frame as a still
            // (its caption is the file name when no frame can be had).
            caption = TPictureQVPictObj::LoadText(QStringLiteral("~") + path);
            // Must come before fLastFileName changes: closing saves the old movie's state under
            // the old name.
            ClosePlayer();
            fLastFileName = path;
            StartFrames();
        } else {
            // Same order here: the outgoing movie's state is filed under its own name before the
            // new path replaces it.
            SaveState();
            fLastFileName = path;
            PlacePlayer();
            ShowMovie();
            if (!fCanShowFlash)
                caption = QStringLiteral("Unsupported File Version\r") + path;
        }
    } catch (const EUserError &) {
    }
    return caption;
}

void TSWFQVPictObj::PlacePlayer()
{
    // From here until ShowMovie sets it again, SaveState has nothing to keep, as no movie counts
    // as loaded.
    fFileLoaded = false;
    fVariablesLoaded = false;
    TSwfHeader header;
    const bool valid = ReadSwfHeader(ResolvePath(fLastFileName), header);
    // A file too short for the version byte leaves it 0, which any player passes.
    const QSize size = valid ? header.PixelSize() : OwnerClientSize();
    // A player is reused only for a movie of the same pixel size. After a 550x400 movie, another
    // 550x400 one keeps it, while a 640x480 one gets a new player.
    if (fSWFlash && (size.width() != fLastWidth || size.height() != fLastHeight))
        fSWFlash.reset();
    if (!fSWFlash && playerFactory())
        fSWFlash = playerFactory()(Owner());
    if (!fSWFlash)
        return;
    // The fitted rectangle is relative to the element; the shift by the owner's top-left corner
    // turns it into the design-surface coordinates SetBounds expects.
    QRect bounds = FitPictureRect(QRect(QPoint(0, 0), OwnerClientSize()), size.width(), size.height(), true);
    if (Owner() && Owner()->OwnerControl())
        bounds.translate(Owner()->OwnerControl()->PictureOwnerBounds().topLeft());
    fSWFlash->SetBounds(bounds);
    // Stays hidden until ShowMovie, so a movie that needs a newer version never brings up an empty
    // player.
    fSWFlash->SetVisible(false);
    fCanShowFlash = fSWFlash->MajorVersion() >= header.Version;
    if (fCanShowFlash) {
        fLastWidth = size.width();
        fLastHeight = size.height();
    }
    fFreeing = false;
    fFirstRun = false;
}

TFlashVars TSWFQVPictObj::StartVars() const
{
    // The player takes variables only as the movie starts: the kept state
    // first, then the reference's own, so a "saveVars" there wins.
    TFlashVars vars;
    const QString kept = FlashSavedState().ReadString(kFlashSection, stateKey(fLastFileName), QString());
    if (!kept.isEmpty())
        vars.append({kSaveVars, kept});
    vars.append(ParseFlashVars(fLoadString));
    return vars;
}

void TSWFQVPictObj::ShowMovie()
{
    if (!fSWFlash || !fCanShowFlash)
        return;
    const TFlashVars vars = StartVars();
    fHasGivenSaveVars = false;
    fGivenSaveVars.clear();
    // A later entry overwrites an earlier one, so what is remembered is the reference's own
    // "saveVars" if it has one, else the kept state.
    for (const auto &var : vars) {
        if (var.first == kSaveVars) {
            fHasGivenSaveVars = true;
            fGivenSaveVars = var.second;
        }
    }
    fSWFlash->SetVisible(true);
    fSWFlash->LoadMovie(ResolvePath(fLastFileName), vars);
    fFileLoaded = true;
    fVariablesLoaded = true;
}

void TSWFQVPictObj::SaveState()
{
    if (!fSWFlash || !fFileLoaded || fLastFileName.trimmed().isEmpty())
        return;
    try {
        // What the movie reported, else what it was given: the player cannot
        // read a movie's variables.
        QString state = fSWFlash->ReportedSaveVars();
        // Null means the movie reported nothing; an empty but non-null report is a real state and
        // is stored.
        if (state.isNull()) {
            if (!fHasGivenSaveVars)
                return;
            state = fGivenSaveVars;
        }
        FlashSavedState().WriteString(kFlashSection, stateKey(fLastFileName), u'"' + state + u'"');
    } catch (const EUserError &) {
    }
}

void TSWFQVPictObj::StartFrames()
{
    fFrames.reset();
    if ((OwnerDisplayState() & dsNoPlayAVI) || !frameSourceFactory())
        return;
    TSwfHeader header;
    const QString file = ResolvePath(fLastFileName);
    // An unreadable header, an empty size or a version above 32 leaves fFrames null, and PaintPict
    // then draws the still.
    if (!ReadSwfHeader(file, header) || header.PixelSize().isEmpty() || header.Version > kFlashPlayerMajorVersion)
        return; // the still says what can be said
    // The movie starts with the variables a player would give it, so the
    // command line shows what the display shows.
    fFrames = frameSourceFactory()(file, header.PixelSize(), StartVars());
    fFramesProblemTold = false;
    fFramesStart = clock().tickCount(); // the movie starts as it is shown
}

void TSWFQVPictObj::TellFramesProblem()
{
    // The flag limits the message to one per frame source, although PaintPict comes here on each
    // paint that gets no frame.
    if (fFramesProblemTold || !fFrames)
        return;
    const QString problem = fFrames->Problem();
    if (problem.isEmpty())
        return;
    // The still stands in from now on; whoever runs the program hears why.
    fFramesProblemTold = true;
    if (problemHandler())
        problemHandler()(ResolvePath(fLastFileName), problem);
}

void TSWFQVPictObj::ClosePlayer()
{
    // Needs both fFileLoaded and the player, so it has to run before either is cleared.
    SaveState();
    fFileLoaded = false;
    if (!fSWFlash)
        return;
    fSWFlash->SetVisible(false);
    fSWFlash->Stop();
    fSWFlash.reset();
}

void TSWFQVPictObj::DisplayStateChanged()
{
    // The file name starts as a single space, hence the trim: an element that has loaded nothing
    // counts as having no file.
    const bool haveFile = !fLastFileName.trimmed().isEmpty() && QFileInfo(ResolvePath(fLastFileName)).isFile();
    if (OwnerDisplayState() & dsNoPlayAVI) {
        ClosePlayer();
        fFrames.reset();
        if (haveFile) {
            try {
                // Only the still is wanted here, so the returned caption is ignored.
                TPictureQVPictObj::LoadText(QStringLiteral("~") + fLastFileName);
            } catch (const EUserError &) {
            }
        }
    } else if (haveFile && playerFactory()) {
        try {
            PlacePlayer();
            if (!fVariablesLoaded)
                ShowMovie();
        } catch (const EUserError &) {
        }
    } else if (haveFile && !fFrames) {
        // Reached only when no frame source exists, so a state change unrelated to playing doesn't
        // restart a running movie.
        StartFrames();
    }
    RepaintOwner();
}

void TSWFQVPictObj::PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect)
{
    if (fBusy)
        return;
    if (fFrames && !(displayState & dsNoPlayAVI)) {
        const QImage frame = fFrames->FrameAt(qint64(clock().tickCount() - fFramesStart));
        if (!frame.isNull()) {
            canvas.drawImage(FitPictureRect(clientRect, frame.width(), frame.height(), true), frame);
            return;
        }
        TellFramesProblem();
    }
    // A playing movie draws itself over the element.
    if (!fSWFlash || !fFileLoaded)
        TPictureQVPictObj::PaintPict(canvas, displayState, clientRect);
}

} // namespace zp
