#include "media/flashpictobj.h"

#include "media/picturereference.h"
#include "platform/errors.h"

#include <QFileInfo>

namespace zp {

namespace {
std::unique_ptr<TQVPictObj> createFlash(TQVPicture *owner) { return std::make_unique<TSWFQVPictObj>(owner); }
} // namespace

const TQVPictObjClassInfo TSWFQVPictObj::ClassInfo{"TSWFQVPictObj", &TPictureQVPictObj::ClassInfo, &createFlash};

QString TSWFQVPictObj::LoadText(const QString &value)
{
    QString result = value;
    const QString path = PictureReference::Path(value);
    if (!QFileInfo(ResolvePath(path)).isFile())
        return result;
    result.clear();
    fLoadString = value.mid(1);
    try {
        // Without a Flash player only the still-picture loader is asked; its
        // caption is the file name when it cannot render a frame.
        result = TPictureQVPictObj::LoadText(QStringLiteral("~") + path);
        fLastFileName = path;
    } catch (const EUserError &) {
    }
    return result;
}

} // namespace zp
