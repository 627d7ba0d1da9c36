#include "media/moviepictobj.h"

#include "media/picturereference.h"

#include <QFileInfo>

namespace zp {

namespace {
std::unique_ptr<TQVPictObj> createMovie(TQVPicture *owner) { return std::make_unique<TDSQVPictObj>(owner); }
} // namespace

const TQVPictObjClassInfo TDSQVPictObj::ClassInfo{"TDSQVPictObj", &TPictureQVPictObj::ClassInfo, &createMovie};

TDSQVPictObj::TDSQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}

QString TDSQVPictObj::LoadText(const QString &value)
{
    if (OwnerDisplayState() & dsNoPlayAVI) {
        // The still frame, when the picture loader can decode movies.
        TPictureQVPictObj::LoadText(value);
    }
    fFullFileName = PictureReference::Path(value);
    const QFileInfo info(ResolvePath(fFullFileName));
    if (info.fileName().isEmpty() || !info.isFile())
        return QStringLiteral("Invalid Movie format\n");
    bool ok = false;
    const int count = PictureReference::TrimControls(PictureReference::SecondLine(value)).toInt(&ok);
    fPlayMedia = ok ? count : 1;
    if (fPlayMedia == 0)
        fPlayMedia = -1;
    fLastFileName = fFullFileName;
    return QString(); // a movie item never draws a caption
}

TDoneStatusValues TDSQVPictObj::GetDoneStatus()
{
    // Nothing plays yet, so a scheduled item must not wait for this movie.
    return DSDone;
}

} // namespace zp
