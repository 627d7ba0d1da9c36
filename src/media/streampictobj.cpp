/*
 * Shows network streams, and live-video placeholders, in place of a still picture. For a stream,
 * LoadText loads the placeholder, reads the settings, creates the player and sends the play
 * request; from then on new frames and status changes ask the owner to repaint, and a timer drives
 * the watchdog. fVLCStream decides whether PaintPict draws the video area or falls back to the
 * still picture. StopPlayer undoes all of this and also runs on destruction. The live-video class
 * has no player and only reads its settings.
 */
#include "media/streampictobj.h"

#include "media/picturereference.h"
#include "platform/errors.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

namespace zp {

namespace {
std::unique_ptr<TQVPictObj> createStream(TQVPicture *owner) { return std::make_unique<TStrmQVPictObj>(owner); }
std::unique_ptr<TQVPictObj> createVideo(TQVPicture *owner) { return std::make_unique<TVideoQVPictObj>(owner); }

constexpr int kLabelWidth = 300;
constexpr int kLabelHeight = 50;

int toIntDefault(const QString &text, int fallback)
{
    bool ok = false;
    const int v = PictureReference::TrimControls(text).toInt(&ok);
    return ok ? v : fallback;
}

// Four integers "left,top,right,bottom"; false unless there are exactly four parts.
bool readClip(const QString &value, int &a, int &b, int &c, int &d)
{
    const QStringList parts = value.split(u',');
    if (parts.size() != 4)
        return false;
    a = toIntDefault(parts.at(0), 0);
    b = toIntDefault(parts.at(1), 0);
    c = toIntDefault(parts.at(2), 0);
    d = toIntDefault(parts.at(3), 0);
    return true;
}
} // namespace

// The Parent link places both classes under the still-picture class, so a registry search or
// removal by that base covers them too.
const TQVPictObjClassInfo TStrmQVPictObj::ClassInfo{"TStrmQVPictObj", &TPictureQVPictObj::ClassInfo, &createStream};
const TQVPictObjClassInfo TVideoQVPictObj::ClassInfo{"TVideoQVPictObj", &TPictureQVPictObj::ClassInfo, &createVideo};

TStrmQVPictObj::TStrmQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}

TStrmQVPictObj::~TStrmQVPictObj() { StopPlayer(); }

QString TStrmQVPictObj::LoadText(const QString &value)
{
    TBusyScope busy(fBusy);
    QString result = value;
    // Kept so that DisplayStateChanged can load the same reference again; value may then be
    // fFullText itself, which the assignment leaves unchanged.
    fFullText = value;
    fVLCStream = false;
    fRotation = fCropLeft = fCropRight = fCropTop = fCropBottom = 0;
    const QString path = PictureReference::Path(value);
    if (!QFileInfo(ResolvePath(path)).isFile())
        return result;
    // From here on a load that throws before a caption is known returns an empty caption, not the
    // raw reference.
    result.clear();
    try {
        if (!(OwnerDisplayState() & dsNoPlayAVI) && path.contains(QLatin1String("StreamingVideo"))) {
            // The caption is what follows the first line, as for any still
            // picture: the URL and the settings.
            result = TPictureQVPictObj::LoadText(value);
            ReadSettings(value);
            StartPlayer();
            if (fVLCPlayer) {
                PlayRequest();
                // Set only after StartPlayer, which may call StopPlayer and so clear the flag.
                // Without a player it stays false and the placeholder is painted as a still
                // picture.
                fVLCStream = true;
            }
        } else {
            result = TPictureQVPictObj::LoadText(value);
            StopPlayer();
        }
    } catch (const EUserError &) {
    }
    return result;
}

void TStrmQVPictObj::ReadSettings(const QString &value)
{
    fURL.clear();
    const TStreamSettings s = ReadStreamSettings(value);
    fURL = s.URL;
    // The URL as written; SendPlay derives fURL from it at each request.
    fOrgURL = s.URL;
    fRotation = s.Rotation;
    fCropLeft = s.CropLeft;
    fCropRight = s.CropRight;
    fCropTop = s.CropTop;
    fCropBottom = s.CropBottom;
}

void TStrmQVPictObj::StartPlayer()
{
    // The fields go in declaration order: left, right, top, bottom. The vclip text has left, top,
    // right, bottom, and a mix-up would still compile.
    const QStringList args =
        StreamPlayerArguments(TStreamSettings{fURL, fRotation, fCropLeft, fCropRight, fCropTop, fCropBottom});
    if (fVLCPlayer)
        StopPlayer();
    // No usable libvlc: the placeholder stays, without a message.
    std::unique_ptr<TStreamPlayer> player = CreateStreamPlayer(args);
    if (!player)
        return;
    fVLCPlayer = std::move(player);
    // The callback captures this, so the player must not outlive the object; the destructor's
    // StopPlayer ensures it.
    fVLCPlayer->OnNewFrame = [this] { RepaintOwner(); };
    fStrmPanel = true;
    fStrmLabel = StreamStatusText(TStreamWatchdog::wsStarting, fURL);
    RepaintOwner();
    // Only created here; SendPlay starts it, so no tick comes before the first request.
    fLocalTimer = std::make_unique<QTimer>();
    fLocalTimer->setInterval(TStreamWatchdog::kIntervalMs);
    QObject::connect(fLocalTimer.get(), &QTimer::timeout, fLocalTimer.get(), [this] { WatchdogTick(); });
}

void TStrmQVPictObj::SendPlay()
{
    if (fOrgURL.toLower().contains(QLatin1String("autofindother")))
        fURL = StreamPlayURL(fOrgURL);
    // An item without its address line plays nothing: the watchdog shows
    // the encoder hint as for an address that does not answer.
    if (!fURL.trimmed().isEmpty())
        fVLCPlayer->VLC_PlayMedia(fURL);
    // Started for a blank address too, because the encoder hint depends on the ticks.
    fLocalTimer->start();
}

void TStrmQVPictObj::PlayRequest()
{
    SendPlay();
    fWatch.PlayRequested();
    SetStatus(StreamStatusText(fWatch.Status(), fURL));
}

void TStrmQVPictObj::WatchdogTick()
{
    if (!fVLCPlayer)
        return;
    fWatch.Tick(
        fVLCPlayer->VLC_IsPlaying(), [this] { return fVLCPlayer->VLC_GetStats(); },
        [this] {
            // Uses SendPlay and not PlayRequest, since Tick itself calls PlayRequested after this
            // callback. SendPlay also starts the timer again with a full interval.
            fLocalTimer->stop();
            fVLCPlayer->VLC_StopMedia();
            SendPlay();
        });
    SetStatus(StreamStatusText(fWatch.Status(), fURL));
}

void TStrmQVPictObj::SetStatus(const QString &text)
{
    // Runs at every tick, so an unchanged text must not cause a repaint.
    if (text == fStrmLabel)
        return;
    fStrmLabel = text;
    RepaintOwner();
}

void TStrmQVPictObj::StopPlayer()
{
    fFileLoaded = false;
    fVLCStream = false;
    fWatch.Reset();
    // The timer goes before the player, so no tick can arrive while the media is being stopped.
    // Calling this without a player is harmless, and the loaded placeholder stays.
    fLocalTimer.reset();
    if (fVLCPlayer) {
        fVLCPlayer->VLC_StopMedia();
        fVLCPlayer.reset();
    }
    fStrmPanel = false;
    fStrmLabel.clear();
}

QRect TStrmQVPictObj::VideoArea(const QRect &clientRect) const
{
    if (!fPictureLoaded)
        return clientRect;
    return FitPictureRect(clientRect, fPicture.Width(), fPicture.Height(), true);
}

void TStrmQVPictObj::PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect)
{
    if (fBusy)
        return;
    if ((displayState & dsNoPlayAVI) || !fVLCStream) {
        TPictureQVPictObj::PaintPict(canvas, displayState, clientRect);
        return;
    }
    if (!fStrmPanel)
        return;
    const QRect area = VideoArea(clientRect);
    canvas.save();
    // Narrows the caller's clip instead of replacing it. It also cuts the label: in an area 200
    // wide the label starts 102 pixels left of the edge.
    canvas.setClipRect(area, Qt::IntersectClip);
    canvas.fillRect(area, Qt::black);
    const QImage frame = fVLCPlayer ? fVLCPlayer->CurrentFrame() : QImage();
    if (!frame.isNull()) {
        // The video fills the area as it would a window: the aspect of the
        // picture as turned and cropped kept, centred.
        const QSize picture = StreamPictureSize(
            frame.size(), TStreamSettings{fURL, fRotation, fCropLeft, fCropRight, fCropTop, fCropBottom});
        // Drawing the whole frame into this size undoes the stretch. A 1920 x 1080 frame with
        // rotation 90 counts as 1080 x 1920; in a 400 x 300 area it becomes 168 x 300, placed 116
        // from the left.
        const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.left() + (area.width() - size.width()) / 2,
                           area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
        canvas.drawImage(target, frame);
    } else {
        // The status label: 300 x 50, 2 pixels in from the right and bottom edges.
        const QRect label(area.left() + area.width() - 2 - kLabelWidth, area.top() + area.height() - 2 - kLabelHeight,
                          kLabelWidth, kLabelHeight);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        canvas.setFont(font);
        canvas.setPen(Qt::white);
        canvas.drawText(label, Qt::AlignLeft | Qt::AlignTop, fStrmLabel);
    }
    canvas.restore();
}

void TStrmQVPictObj::DisplayStateChanged()
{
    if (OwnerDisplayState() & dsNoPlayAVI) {
        StopPlayer();
        try {
            TPictureQVPictObj::LoadText(fFullText);
        } catch (const EUserError &) {
        }
    } else {
        // A full load: a stream that was already playing gets a new player and begins again.
        LoadText(fFullText);
    }
    RepaintOwner();
}

QString TVideoQVPictObj::LoadText(const QString &value)
{
    QString result = TPictureQVPictObj::LoadText(value);
    // Accepts both separators. With neither, lastIndexOf gives -1 and the name starts at 0. Only
    // the file name is searched, so a folder called "livevideo" does not count.
    const QString name = fFullFileName.mid(std::max(fFullFileName.lastIndexOf(u'/'), fFullFileName.lastIndexOf(u'\\')) + 1);
    if (name.toLower().contains(QLatin1String("livevideo"))) {
        LoadVariables(value);
        // There is no live source here: a start request is always refused,
        // so the placeholder is drawn as a still picture.
        fVideoStarted = false;
        return QString();
    }
    fVideoStarted = false;
    return result;
}

void TVideoQVPictObj::LoadVariables(const QString &value)
{
    // Cleared first because readClip writes nothing unless the value has exactly four parts. For
    // radjust, 1 or an unreadable value turns the adjustment on, and another number turns it off.
    fClipLeft = fClipTop = fClipRight = fClipBottom = 0;
    for (const auto &[key, val] : PictureReference::Settings(value)) {
        if (key == QLatin1String("radjust"))
            fAspectAdjust = toIntDefault(val, 1) == 1;
        else if (key == QLatin1String("vclip"))
            readClip(val, fClipLeft, fClipTop, fClipRight, fClipBottom);
    }
}

} // namespace zp
