#include "media/streampictobj.h"

#include "media/picturereference.h"
#include "platform/errors.h"

#include <QFileInfo>

namespace zp {

namespace {
std::unique_ptr<TQVPictObj> createStream(TQVPicture *owner) { return std::make_unique<TStrmQVPictObj>(owner); }
std::unique_ptr<TQVPictObj> createVideo(TQVPicture *owner) { return std::make_unique<TVideoQVPictObj>(owner); }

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

const TQVPictObjClassInfo TStrmQVPictObj::ClassInfo{"TStrmQVPictObj", &TPictureQVPictObj::ClassInfo, &createStream};
const TQVPictObjClassInfo TVideoQVPictObj::ClassInfo{"TVideoQVPictObj", &TPictureQVPictObj::ClassInfo, &createVideo};

QString TStrmQVPictObj::LoadText(const QString &value)
{
    QString result = value;
    fFullText = value;
    fRotation = fCropLeft = fCropRight = fCropTop = fCropBottom = 0;
    const QString path = PictureReference::Path(value);
    if (!QFileInfo(ResolvePath(path)).isFile())
        return result;
    result.clear();
    try {
        // The placeholder's caption is what follows the first line, as for any
        // still picture; the stream player itself is not built yet.
        result = TPictureQVPictObj::LoadText(value);
        if (!(OwnerDisplayState() & dsNoPlayAVI) && path.contains(QLatin1String("StreamingVideo")))
            ReadSettings(value);
    } catch (const EUserError &) {
    }
    return result;
}

void TStrmQVPictObj::ReadSettings(const QString &value)
{
    fURL.clear();
    fURL = PictureReference::SecondLine(value);
    fOrgURL = fURL;
    const QStringList lines = PictureReference::Lines(value);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(u'=');
        if (parts.size() != 2)
            continue;
        const QString key = PictureReference::TrimControls(parts.at(0)).toLower();
        const QString val = PictureReference::TrimControls(parts.at(1));
        if (key == QLatin1String("rotate"))
            fRotation = toIntDefault(val, 0);
        else if (key == QLatin1String("vclip"))
            readClip(val, fCropLeft, fCropTop, fCropRight, fCropBottom);
    }
}

void TStrmQVPictObj::DisplayStateChanged()
{
    try {
        TPictureQVPictObj::LoadText(fFullText);
    } catch (const EUserError &) {
    }
    RepaintOwner();
}

QString TVideoQVPictObj::LoadText(const QString &value)
{
    QString result = TPictureQVPictObj::LoadText(value);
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
    fClipLeft = fClipTop = fClipRight = fClipBottom = 0;
    for (const auto &[key, val] : PictureReference::Settings(value)) {
        if (key == QLatin1String("radjust"))
            fAspectAdjust = toIntDefault(val, 1) == 1;
        else if (key == QLatin1String("vclip"))
            readClip(val, fClipLeft, fClipTop, fClipRight, fClipBottom);
    }
}

} // namespace zp
