/*
 * Turns the text of a stream reference into settings, the settings into player arguments and a
 * picture shape, and timer ticks into restart decisions. The watchdog reaches the player only
 * through the callbacks given to Tick, and its limits are counted in ticks, so Tick has to run at
 * the fixed interval. The argument and size functions share one crop test, which keeps the
 * computed shape in step with the filters asked for.
 */
#include "media/picturereference.h"
#include "media/streamplayer.h"

#include <QRegularExpression>

namespace zp {

namespace {

// The whole text must be a number: "90deg", an empty value and a number too large for an int all
// give 0.
int toIntOrZero(const QString &text)
{
    bool ok = false;
    const int v = PictureReference::TrimControls(text).toInt(&ok);
    return ok ? v : 0;
}

// The player takes at most this many arguments.
constexpr int kMaxArguments = 31;

} // namespace

TStreamSettings ReadStreamSettings(const QString &reference)
{
    TStreamSettings s;
    s.URL = PictureReference::SecondLine(reference);
    const QStringList lines = PictureReference::Lines(reference);
    // Index 0 is the picture path and index 1 the URL, so settings start at index 2. A later valid
    // line for the same key overwrites an earlier one.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(u'=');
        if (parts.size() != 2)
            continue;
        const QString key = PictureReference::TrimControls(parts.at(0)).toLower();
        const QString value = PictureReference::TrimControls(parts.at(1));
        if (key == QLatin1String("rotate")) {
            s.Rotation = toIntOrZero(value);
        } else if (key == QLatin1String("vclip")) {
            const QStringList clip = value.split(u',');
            if (clip.size() == 4) {
                s.CropLeft = toIntOrZero(clip.at(0));
                s.CropTop = toIntOrZero(clip.at(1));
                s.CropRight = toIntOrZero(clip.at(2));
                s.CropBottom = toIntOrZero(clip.at(3));
            }
        }
    }
    return s;
}

QStringList StreamPlayerArguments(const TStreamSettings &s)
{
    // The plug-ins come from libvlc's own folder (its default), so there is
    // no plug-in path argument.
    QStringList args{QStringLiteral("--quiet"), QStringLiteral("--no-video-title-show")};
    QString crop;
    // Summed in 64 bits so that large sides cannot overflow. For vclip=10,20,30,40 the text holds
    // cropleft=10, cropright=30, croptop=20, cropbottom=40.
    if (qint64(s.CropLeft) + s.CropRight + s.CropTop + s.CropBottom > 0)
        crop = QStringLiteral("croppadd{cropleft=%1,cropright=%2,croptop=%3,cropbottom=%4}")
                   .arg(s.CropLeft)
                   .arg(s.CropRight)
                   .arg(s.CropTop)
                   .arg(s.CropBottom);
    if (s.Rotation != 0)
        args << QStringLiteral("--video-filter=transform{type=%1}:").arg(s.Rotation) + crop;
    else if (!crop.isEmpty())
        args << QStringLiteral("--video-filter=") + crop;
    if (args.size() > kMaxArguments)
        args.erase(args.begin() + kMaxArguments, args.end());
    return args;
}

QString StreamPlayURL(const QString &orgURL)
{
    QString url = orgURL;
    return url.remove(QLatin1String("autofindother"), Qt::CaseInsensitive);
}

QSize StreamPictureSize(QSize frame, const TStreamSettings &s)
{
    // The filters run in this order: transform, then croppadd (its sides
    // are those of the turned picture).
    const QSize turned = (s.Rotation == 90 || s.Rotation == 270) ? frame.transposed() : frame;
    if (qint64(s.CropLeft) + s.CropRight + s.CropTop + s.CropBottom <= 0)
        return turned; // no crop filter, as in StreamPlayerArguments
    // Negative sides count as 0, and a crop that would leave nothing is ignored. A 1920 x 1080
    // frame with rotation 90 and 100 cropped from the left gives 980 x 1920.
    const qint64 w = qint64(turned.width()) - qMax(0, s.CropLeft) - qMax(0, s.CropRight);
    const qint64 h = qint64(turned.height()) - qMax(0, s.CropTop) - qMax(0, s.CropBottom);
    return w > 0 && h > 0 ? QSize(int(w), int(h)) : turned;
}

bool StreamAddressHasScheme(const QString &url)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(url).hasMatch();
}

QString StreamStatusText(TStreamWatchdog::TStatus status, const QString &url)
{
    if (status == TStreamWatchdog::wsCheckEncoder)
        return QStringLiteral("Check Video Encoder\nURL = ") + url;
    return QStringLiteral("Starting Video Stream");
}

// ---------------------------------------------------------------------------

void TStreamWatchdog::PlayRequested()
{
    fTryingToPlay = true;
    fStartPlayingCount = 0;
    fStatus = wsStarting;
}

void TStreamWatchdog::Reset() { *this = TStreamWatchdog(); }

void TStreamWatchdog::Tick(bool playing, const std::function<TStreamStats()> &stats,
                           const std::function<void()> &restart)
{
    ++fStartPlayingCount;
    ++fWaitingForPlayCount;
    ++fTimerCounts;

    if (fTimerCounts > 8) {
        // Frames per second since the last measurement.
        const TStreamStats now = stats();
        const qint64 span = qint64(fTimerCounts) * kIntervalMs;
        // The stored counts are already scaled by 1000, to match a span in milliseconds. Over nine
        // ticks (2700 ms), 40 new pictures give 40000 / 2700 = 14, below a threshold of 15; 41
        // give 15 and pass.
        const qint64 displayed = (now.DisplayedPictures * 1000 - fLastDisPicCnt) / span;
        const qint64 decoded = (now.DecodedVideo * 1000 - fLastDecVidCnt) / span;
        const qint64 threshold = now.InputBitrate <= 100000 ? 10 : 15;
        if (displayed < threshold || decoded < threshold)
            ++fLowRateCount;
        else
            fLowRateCount = 0;
        fLastDisPicCnt = now.DisplayedPictures * 1000;
        fLastDecVidCnt = now.DecodedVideo * 1000;
        fTimerCounts = 0;
    }

    bool restarted = false;
    // Restarts after six ticks (1.8 s) without playing, or after four low measurements in a row.
    // fStartPlayingCount keeps growing while the stream plays, so a later drop-out restarts it at
    // the first tick that sees it.
    if (fTryingToPlay && ((fStartPlayingCount > 5 && !playing) || fLowRateCount > 3)) {
        fTryingToPlay = false;
        fLastDisPicCnt = fLastDecVidCnt = 0; // the new media counts from zero
        fTimerCounts = 0;
        fLowRateCount = 0;
        fWasPlaying = false;
        restart();
        PlayRequested();
        restarted = true;
    }

    // A stream requested again this tick is not playing yet.
    if (playing && !restarted) {
        fWaitingForPlayCount = 0;
        fWasPlaying = true;
    } else if (fWaitingForPlayCount > 10) {
        // Reached at the eleventh tick without playing (3.3 s). PlayRequested leaves
        // fWaitingForPlayCount alone, so a restart at tick 12 sets wsStarting and this line puts
        // the hint straight back.
        fStatus = wsCheckEncoder;
    }
}

} // namespace zp
