/*
 * Plays a movie inside a picture item. LoadText reads the path and play count and opens a player,
 * the first paint starts it, and the player's callbacks count plays and ask for repaints. While
 * the owner's state has dsNoPlayAVI set, the player is closed and the inherited still picture is
 * shown instead. fPlayMedia ties these paths together: errors in opening or playing set it to 0,
 * so that GetDoneStatus reports done and nothing waits for a broken movie.
 */
#include "media/moviepictobj.h"

#include "media/picturereference.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QPainter>

namespace zp {

namespace {

std::unique_ptr<TQVPictObj> createMovie(TQVPicture *owner) { return std::make_unique<TDSQVPictObj>(owner); }

} // namespace

const TQVPictObjClassInfo TDSQVPictObj::ClassInfo{"TDSQVPictObj", &TPictureQVPictObj::ClassInfo, &createMovie};

TDSQVPictObj::TDSQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner)
{
    const QSize client = OwnerClientSize();
    fVWidth = client.width();
    fVHeight = client.height();
}

TDSQVPictObj::~TDSQVPictObj() { CloseMovie(); }

QString TDSQVPictObj::LoadText(const QString &value)
{
    // Turns away a nested load; PaintPict tests the same flag.
    if (fBusy)
        return QString();
    TBusyScope busy(fBusy);
    const bool layout = OwnerDisplayState() & dsNoPlayAVI;
    if (layout) {
        // The still frame, through the picture loader's movie graphic.
        try {
            TPictureQVPictObj::LoadText(value);
        } catch (const EUserError &) {
            fPlayMedia = 0;
            throw; // the container drops this object
        }
    }
    QString caption; // a movie item never draws a caption
    fFullFileName = PictureReference::Path(value);
    const QFileInfo info(ResolvePath(fFullFileName));
    if (info.fileName().isEmpty() || !info.isFile())
        return QStringLiteral("Invalid Movie format\n");
    try {
        bool ok = false;
        const int count = PictureReference::TrimControls(PictureReference::SecondLine(value)).toInt(&ok);
        fPlayMedia = ok ? count : 1;
        if (fPlayMedia == 0)
            fPlayMedia = -1;
        if (layout) {
            if (fPlayer)
                CloseMovie();
            // Remembered although no player is open: DisplayStateChanged opens this name when
            // playing is allowed again.
            fLastFileName = fFullFileName;
            return caption;
        }
        // The same movie keeps playing; only its count was read again.
        if (fFullFileName == fLastFileName && fPlayer)
            return caption;
        fLastFileName = fFullFileName;
        OpenMovie();
    } catch (const EUserError &) {
        caption = QStringLiteral("Unsupported Movie format\n") + fFullFileName;
        fPlayMedia = 0;
        CloseMovie();
    }
    return caption;
}

void TDSQVPictObj::OpenMovie()
{
    CloseMovie();
    fFirstRun = false;
    // Held in a local until Open succeeds, so fPlayer never points to a player that failed to
    // open. The callbacks capture this object, which owns the player and closes it in its
    // destructor.
    std::unique_ptr<TMoviePlayer> player = CreateMoviePlayer();
    player->OnComplete = [this] { HandleCompletion(); };
    player->OnFailed = [this] {
        fPlayMedia = 0; // a movie that cannot go on must not hold its item
        RepaintOwner();
    };
    player->OnNewFrame = [this] { RepaintOwner(); };
    try {
        player->Open(ResolvePath(fLastFileName));
    } catch (const EUserError &) {
        fPlayMedia = 0;
        throw;
    }
    fPlayer = std::move(player);
    fFileLoaded = true;
    fVWidth = fPlayer->VideoSize().width();
    fVHeight = fPlayer->VideoSize().height();
    fFirstRun = true; // the first paint starts it
}

void TDSQVPictObj::CloseMovie()
{
    fFileLoaded = false;
    fFirstRun = false;
    const QSize client = OwnerClientSize();
    fVWidth = client.width();
    fVHeight = client.height();
    fPlayer.reset();
}

void TDSQVPictObj::HandleCompletion()
{
    // With a count of 2, the first end leaves 1 and rewinds; the second leaves 0 and the movie
    // stops there.
    ++fCompletions;
    if (fPlayMedia > 0)
        --fPlayMedia;
    // Must happen inside the completion call: the simulated-clock player then starts the next play
    // at the tick where the last one ended.
    if (fPlayMedia != 0 && fPlayer)
        fPlayer->Rewind();
    // At 0 the movie stays on its last frame.
    RepaintOwner();
}

void TDSQVPictObj::PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect)
{
    if (fBusy)
        return;
    if (!fPlayer || !fFileLoaded) {
        TPictureQVPictObj::PaintPict(canvas, displayState, clientRect);
        return;
    }
    if (fFirstRun) {
        if (!(displayState & dsNoPlayAVI))
            fPlayer->Run();
        // Cleared even if the state held the start back; DisplayStateChanged calls Run later.
        fFirstRun = false;
    }
    QImage frame;
    try {
        // The simulated-clock player polls here, so a paint can deliver completions and change
        // fPlayMedia.
        frame = fPlayer->CurrentFrame();
    } catch (const EUserError &) {
        fPlayMedia = 0; // the file went bad while playing: nothing more to wait for
        return;
    }
    if (frame.isNull())
        return;
    const bool smooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled without smoothing; the painter's own hint is put back afterwards.
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(FitPictureRect(clientRect, fVWidth, fVHeight, true), frame);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TDSQVPictObj::DisplayStateChanged()
{
    if (!(OwnerDisplayState() & dsNoPlayAVI)) {
        if (fPlayer) {
            fPlayer->Run();
        } else if (!fLastFileName.isEmpty()) {
            try {
                OpenMovie();
            } catch (const EUserError &) {
                // fPlayMedia is 0: the item does not wait for a movie that cannot play.
            }
        }
    } else {
        CloseMovie();
        if (!fPictureLoaded && !fLastFileName.isEmpty()) {
            try {
                // Path() drops the first character, so the "~" has to be put back before the name.
                TPictureQVPictObj::LoadText(QStringLiteral("~") + fLastFileName);
            } catch (const EUserError &) {
            }
        }
    }
    RepaintOwner();
}

TDoneStatusValues TDSQVPictObj::GetDoneStatus()
{
    if (fPlayer) {
        try {
            // Delivers completions that are due, so plays are counted even when nothing paints the
            // item.
            fPlayer->Poll();
        } catch (const EUserError &) {
            fPlayMedia = 0;
        }
    }
    return fPlayMedia != 0 ? DSNotDone : DSDone;
}

void TDSQVPictObj::ReloadPlayCount()
{
    fPlayMedia = 1;
    if (fPlayer)
        fPlayer->Rewind();
}

} // namespace zp
