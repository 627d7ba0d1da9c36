#include "flash/flash.h"

#include "flash/flashgraphic.h"
#include "flash/webapi.h"
#include "media/graphic.h"
#include "media/qvpicture.h"
#include "platform/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace zp {

namespace {

bool &flashRegistered()
{
    static bool registered = false;
    return registered;
}

// The WebEngine part, loaded once with the first movie and kept until the
// program ends (its views and WebEngine itself live as long). Null when it
// cannot be loaded; why says why.
const TFlashWebApi *webApi(QString *why = nullptr)
{
    static QString error;
    static const TFlashWebApi *const api = ModuleApi<TFlashWebApi>(
        FlashModulePath(), "zp_flashweb_api", kFlashWebApiVersion, QStringLiteral("The Flash player"), &error);
    if (!api && why)
        *why = error;
    return api;
}

} // namespace

void PrepareFlashRuntime()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    EnsureWebEngineEnvironment();
}

bool RegisterFlashGraphic(QWidget *)
{
    if (flashRegistered())
        return false;
    // Checking that the player is there, not starting it: WebEngine is made
    // on the first movie, so start-up stays quick.
    if (!RuffleAvailable())
        return false;
    GetPictObjFormats(); // its start-up registrations come before "SWF"
    TPicture::RegisterFileFormat(QStringLiteral("SWF"), QStringLiteral("SWF File Format"),
                                 [] { return std::unique_ptr<TGraphic>(new TFlashGraphic); });
    flashRegistered() = true;
    return true;
}

void UnregisterFlashGraphic()
{
    if (!flashRegistered())
        return;
    TPicture::UnregisterFileFormat(QStringLiteral("SWF"));
    flashRegistered() = false;
}

QString FlashPlayerProblem()
{
    for (const char *name : {"ruffle.js", "zephra-flash.html"}) {
        const QString file = QDir::cleanPath(RuffleFolder() + u'/' + QLatin1String(name));
        if (!QFileInfo(file).isFile())
            return QStringLiteral("The Flash player is not installed: %1 is missing").arg(file);
    }
    QString why;
    return webApi(&why) ? QString() : why;
}

QImage RenderFlashFrame(const QString &fileName, QSize size, QString *error)
{
    QString why = QStringLiteral("The Flash player is not installed");
    const TFlashWebApi *api = RuffleAvailable() ? webApi(&why) : nullptr;
    if (!api) {
        if (error)
            *error = why;
        return {};
    }
    return api->RenderFrame(fileName, size, error);
}

TFlashFrameSourceFactory MakeFlashFrameSourceFactory()
{
    return [](const QString &fileName, const QSize &size, const TFlashVars &vars) -> std::unique_ptr<TFlashFrameSource> {
        const TFlashWebApi *api = RuffleAvailable() ? webApi() : nullptr;
        return api ? api->MakeFrameSource(fileName, size, vars) : nullptr;
    };
}

TFlashPlayerFactory MakeFlashPlayerFactory(QWidget *surface, std::function<QRect(const QRect &)> toWidget)
{
    QPointer<QWidget> host(surface);
    return [host, toWidget](TQVPicture *) -> std::unique_ptr<TFlashPlayer> {
        const TFlashWebApi *api = host && RuffleAvailable() ? webApi() : nullptr;
        return api ? api->MakePlayer(host.data(), toWidget) : nullptr;
    };
}

} // namespace zp
