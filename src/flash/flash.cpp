#include "flash/flash.h"

#include "flash/flashframecache.h"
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

#include <cstdio>
#include <memory>

namespace zp {

namespace {

bool &flashRegistered()
{
    static bool registered = false;
    return registered;
}

QtMessageHandler gHandlerBeforeWebEngine = nullptr;

// WebEngine's start-up lines about what is so on purpose here: no shared
// OpenGL context and no GPU to draw with (it draws in software).
void quietWebEngineStartLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
        message.startsWith(QLatin1String("No suitable graphics backend found")))
        return;
    if (gHandlerBeforeWebEngine)
        gHandlerBeforeWebEngine(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The WebEngine part, loaded once with the first movie and kept until the
// program ends (its views and WebEngine itself live as long). Null when it
// cannot be loaded; why says why.
const TFlashWebApi *webApi(QString *why = nullptr)
{
    static QString error;
    static const bool quiet = [] {
        gHandlerBeforeWebEngine = qInstallMessageHandler(quietWebEngineStartLines);
        return true;
    }();
    (void)quiet;
    static const TFlashWebApi *const api = ModuleApi<TFlashWebApi>(
        FlashModulePath(), "zp_flashweb_api", kFlashWebApiVersion, QStringLiteral("The Flash player"), &error);
    if (!api && why)
        *why = error;
    return api;
}

} // namespace

void PrepareFlashRuntime(TFlashUse use)
{
    // No Qt::AA_ShareOpenGLContexts: WebEngine draws in software here, and
    // asking for a shared OpenGL context made every start of the designer load
    // the OpenGL driver first, Flash or not (about 80 ms of a 100 ms start).
    // Ruffle is 14 MB of WebAssembly. Compiled whole before the first frame
    // it was half of a cold start; compiled a function at its first call, only
    // what a movie uses. A program that takes a few frames and ends has no use
    // for the optimising compiler either: its work competed with the first
    // frame for the cores. (A --js-flags the user set is left as it is.)
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--js-flags")) {
        flags += flags.isEmpty() ? "" : " ";
        flags += use == TFlashUse::Frames ? "--js-flags=--wasm-lazy-compilation,--liftoff-only"
                                          : "--js-flags=--wasm-lazy-compilation";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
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

namespace {

// The movie's frame at moment 0 comes from the kept frames when it can, so a
// render starts no web view; the web view's frame source is made only when
// a frame is not kept or a later moment is asked for.
class TKeptFirstFrameSource : public TFlashFrameSource {
public:
    TKeptFirstFrameSource(const QString &fileName, const QSize &size, const TFlashVars &vars)
        : fFileName(fileName), fSize(size), fVars(vars)
    {
    }

    QImage FrameAt(qint64 ms) override
    {
        if (ms <= 0 && !fSource) {
            if (fFirst.isNull())
                fFirst = CachedFlashFrame(fFileName, fSize, fVars,
                                          [this] { return source() ? fSource->FrameAt(0) : QImage(); });
            return fFirst;
        }
        return source() ? fSource->FrameAt(ms) : QImage();
    }

    QString Problem() const override { return fSource ? fSource->Problem() : fProblem; }

private:
    bool source()
    {
        if (!fSource && fProblem.isEmpty()) {
            const TFlashWebApi *api = webApi(&fProblem);
            if (api)
                fSource = api->MakeFrameSource(fFileName, fSize, fVars);
            else if (fProblem.isEmpty())
                fProblem = QStringLiteral("The Flash player cannot be loaded");
        }
        return fSource != nullptr;
    }

    QString fFileName;
    QSize fSize;
    TFlashVars fVars;
    std::unique_ptr<TFlashFrameSource> fSource;
    QString fProblem;
    QImage fFirst; // moment 0, once had
};

} // namespace

QImage RenderFlashFrame(const QString &fileName, QSize size, QString *error)
{
    if (!RuffleAvailable()) {
        if (error)
            *error = QStringLiteral("The Flash player is not installed");
        return {};
    }
    // The frame a run without variables shows at its first moment: one page
    // serves the still and the run, and both are kept as one picture.
    TKeptFirstFrameSource source(fileName, size, {});
    const QImage frame = source.FrameAt(0);
    if (frame.isNull() && error)
        *error = source.Problem().isEmpty() ? QStringLiteral("The movie showed no frame") : source.Problem();
    return frame;
}

TFlashFrameSourceFactory MakeFlashFrameSourceFactory()
{
    return [](const QString &fileName, const QSize &size, const TFlashVars &vars) -> std::unique_ptr<TFlashFrameSource> {
        if (!RuffleAvailable())
            return nullptr;
        return std::make_unique<TKeptFirstFrameSource>(fileName, size, vars);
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
