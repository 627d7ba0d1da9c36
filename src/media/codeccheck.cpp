#include "media/codeccheck.h"

#include "media/moviecodec.h"
#include "platform/errors.h"
#include "platform/userinterface.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>

#ifdef ZP_HAVE_MEDIAINFO
// MediaInfo's own C entry points (the library exports them; its headers only
// offer them through a loader that opens the library by file name).
extern "C" {
void *MediaInfoA_New();
void MediaInfoA_Delete(void *handle);
std::size_t MediaInfoA_Open(void *handle, const char *fileName);
void MediaInfoA_Close(void *handle);
const char *MediaInfoA_Option(void *handle, const char *option, const char *value);
const char *MediaInfoA_Get(void *handle, int streamKind, std::size_t streamNumber, const char *parameter,
                           int infoKind, int searchKind);
}
#endif

namespace zp {

namespace {

#ifdef ZP_HAVE_MEDIAINFO
constexpr int kStreamVideo = 1;
constexpr int kInfoName = 0;
constexpr int kInfoText = 1;

// The C interface hands back one buffer it reuses: copy each answer at once.
QString videoValue(void *handle, const char *parameter)
{
    const char *text = MediaInfoA_Get(handle, kStreamVideo, 0, parameter, kInfoText, kInfoName);
    return text ? QString::fromUtf8(text) : QString();
}
#endif

// MediaInfo names MPEG-1 and MPEG-2 video "MPEG-1V" and "MPEG-2V", and writes
// some FourCCs in lower case ("cvid"); the display's list says "MPEG", "CVID".
bool listedCodec(const QString &codec)
{
    QString c = codec.trimmed().toUpper();
    if (c == QLatin1String("MPEG-1V") || c == QLatin1String("MPEG-2V"))
        c = QStringLiteral("MPEG");
    return !c.isEmpty() && kDisplayCodecs.contains(c);
}

} // namespace

bool LoadMediaInfoLibrary()
{
#ifdef ZP_HAVE_MEDIAINFO
    void *handle = MediaInfoA_New();
    if (!handle)
        return false;
    MediaInfoA_Delete(handle);
    return true;
#else
    return false;
#endif
}

void FreeMediaInfoLibrary() {}

bool CheckVideoCodec(const QString &fileName, bool showWarnings)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || !IsMovieFile(fileName))
        return true;
    bool result = false;
    if (!LoadMediaInfoLibrary()) {
        if (showWarnings)
            showMessage(QStringLiteral("Missing MediainfoDll so can not check Codec used in this file: ") + fileName +
                            QStringLiteral("\rAvaliable Codecs: ") + kDisplayCodecs,
                        TMsgKind::mkWarning);
        return result;
    }
#ifdef ZP_HAVE_MEDIAINFO
    void *handle = MediaInfoA_New();
    try {
        if (handle) {
            MediaInfoA_Option(handle, "Complete", "1");
            // Without it this MediaInfo leaves "Codec" and "Codec/String" empty.
            MediaInfoA_Option(handle, "Legacy", "1");
        }
        if (handle && MediaInfoA_Open(handle, QFile::encodeName(fileName).constData()) == 1) {
            const QString codec = videoValue(handle, "Codec");
            const QString codecString = videoValue(handle, "Codec/String");
            if (listedCodec(codec))
                result = true;
            else if (showWarnings)
                showMessage(QStringLiteral("Display may not support the codec in this file: ") + fileName +
                                QStringLiteral("\rCodec used in this file: ") + codecString + QStringLiteral(": ") +
                                codec + QStringLiteral("\rAvaliable Codecs: ") + kDisplayCodecs,
                            TMsgKind::mkWarning);
            MediaInfoA_Close(handle);
        }
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkInformation);
    }
    if (handle)
        MediaInfoA_Delete(handle);
#endif
    FreeMediaInfoLibrary();
    return result;
}

} // namespace zp
