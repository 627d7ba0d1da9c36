#include "media/codeccheck.h"

#include "media/moviecodec.h"
#include "platform/errors.h"
#include "platform/module.h"
#include "platform/userinterface.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>

namespace zp {

namespace {

// MediaInfo's own C entry points, taken from the library when a movie is
// checked (not linked: the library is optional, and the programs start
// without loading it).
struct TMediaInfoApi {
    void *(*New)() = nullptr;
    void (*Delete)(void *handle) = nullptr;
    std::size_t (*Open)(void *handle, const char *fileName) = nullptr;
    void (*Close)(void *handle) = nullptr;
    const char *(*Option)(void *handle, const char *option, const char *value) = nullptr;
    const char *(*Get)(void *handle, int streamKind, std::size_t streamNumber, const char *parameter, int infoKind,
                       int searchKind) = nullptr;
};

// Null when the library is not there or lacks an entry point.
const TMediaInfoApi *mediaInfo()
{
    static const TMediaInfoApi *const api = []() -> const TMediaInfoApi * {
        static TMediaInfoApi a;
        const TModule *library = TModule::Open(QStringLiteral("mediainfo"), 0);
        if (!library)
            return nullptr;
        const bool all = library->Take(a.New, "MediaInfoA_New") && library->Take(a.Delete, "MediaInfoA_Delete") &&
                         library->Take(a.Open, "MediaInfoA_Open") && library->Take(a.Close, "MediaInfoA_Close") &&
                         library->Take(a.Option, "MediaInfoA_Option") && library->Take(a.Get, "MediaInfoA_Get");
        return all ? &a : nullptr;
    }();
    return api;
}

constexpr int kStreamVideo = 1;
constexpr int kInfoName = 0;
constexpr int kInfoText = 1;

// The C interface hands back one buffer it reuses: copy each answer at once.
QString videoValue(const TMediaInfoApi &mi, void *handle, const char *parameter)
{
    const char *text = mi.Get(handle, kStreamVideo, 0, parameter, kInfoText, kInfoName);
    return text ? QString::fromUtf8(text) : QString();
}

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
    const TMediaInfoApi *mi = mediaInfo();
    if (!mi)
        return false;
    void *handle = mi->New();
    if (!handle)
        return false;
    mi->Delete(handle);
    return true;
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
    const TMediaInfoApi &mi = *mediaInfo();
    void *handle = mi.New();
    try {
        if (handle) {
            mi.Option(handle, "Complete", "1");
            // Without it this MediaInfo leaves "Codec" and "Codec/String" empty.
            mi.Option(handle, "Legacy", "1");
        }
        if (handle && mi.Open(handle, QFile::encodeName(fileName).constData()) == 1) {
            const QString codec = videoValue(mi, handle, "Codec");
            const QString codecString = videoValue(mi, handle, "Codec/String");
            if (listedCodec(codec))
                result = true;
            else if (showWarnings)
                showMessage(QStringLiteral("Display may not support the codec in this file: ") + fileName +
                                QStringLiteral("\rCodec used in this file: ") + codecString + QStringLiteral(": ") +
                                codec + QStringLiteral("\rAvaliable Codecs: ") + kDisplayCodecs,
                            TMsgKind::mkWarning);
            mi.Close(handle);
        }
    } catch (const EUserError &e) {
        showMessage(e.message(), TMsgKind::mkInformation);
    }
    if (handle)
        mi.Delete(handle);
    FreeMediaInfoLibrary();
    return result;
}

} // namespace zp
