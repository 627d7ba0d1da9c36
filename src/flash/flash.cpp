#include "flash/flash.h"

#include "flash/flashgraphic.h"
#include "flash/ruffleview.h"
#include "media/graphic.h"
#include "media/qvpicture.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace zp {

namespace {

// Ruffle starts in about a second; a movie that shows nothing by then is
// given up on so a layout still opens.
constexpr int kFirstFrameTimeoutMs = 20000;

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

class TWebFlashPlayer : public TFlashPlayer {
public:
    TWebFlashPlayer(QWidget *surface, std::function<QRect(const QRect &)> toWidget)
        : fView(new TRuffleView(surface)), fToWidget(std::move(toWidget)), fState(fView->State())
    {
        // The movie only plays: clicks and keys belong to the design beneath.
        fView->setAttribute(Qt::WA_TransparentForMouseEvents);
        fView->setEnabled(false);
        fView->hide();
    }
    ~TWebFlashPlayer() override { delete fView.data(); }

    void SetBounds(const QRect &rect) override
    {
        if (fView)
            fView->setGeometry(fToWidget ? fToWidget(rect) : rect);
    }
    void SetVisible(bool visible) override
    {
        if (!fView)
            return;
        fView->setVisible(visible);
        if (visible)
            fView->raise();
    }
    void LoadMovie(const QString &fileName, const TFlashVars &vars) override
    {
        if (fView)
            fView->Start(fileName, vars);
    }
    void Stop() override
    {
        if (fView)
            fView->Stop();
    }
    QString ReportedSaveVars() const override { return fState->ReportedSaveVars; }
    bool Ready() const override { return fState->Ready; }
    QStringList TraceLines() const override { return fState->Traces; }

private:
    QPointer<TRuffleView> fView; // the surface may go first
    std::function<QRect(const QRect &)> fToWidget;
    std::shared_ptr<TRuffleState> fState;
};

bool &flashRegistered()
{
    static bool registered = false;
    return registered;
}

} // namespace

void PrepareFlashRuntime()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    EnsureWebEngineEnvironment();
}

QString RuffleFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zephra-designer/ruffle");
}

bool RuffleAvailable()
{
    const QString folder = RuffleFolder();
    return QFileInfo(folder + QStringLiteral("/ruffle.js")).isFile() &&
           QFileInfo(folder + QStringLiteral("/zephra-flash.html")).isFile();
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

QImage RenderFlashFrame(const QString &fileName, QSize size, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (!RuffleAvailable())
        return fail(QStringLiteral("The Flash player is not installed"));
    TRuffleView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &TRuffleView::ready, &loop, &QEventLoop::quit);
    QObject::connect(&view, &TRuffleView::failed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kFirstFrameTimeoutMs, &loop, &QEventLoop::quit);
    try {
        view.Start(fileName, {});
    } catch (const EUserError &e) {
        return fail(e.message());
    }
    if (!view.State()->Ready && view.State()->Error.isEmpty())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!view.State()->Ready)
        return fail(view.State()->Error.isEmpty() ? QStringLiteral("The movie showed no frame") : view.State()->Error);
    // The page has drawn the frame; the view receives it a moment later. The
    // page's own background (1, 2, 3) shows until then.
    const QDeadlineTimer deadline(kFirstFrameTimeoutMs);
    QImage last;
    while (!deadline.hasExpired()) {
        waitFor(50);
        QImage now = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
        if (now.isNull())
            continue;
        const QRgb centre = now.pixel(now.width() / 2, now.height() / 2);
        if (centre == qRgb(1, 2, 3))
            continue;
        if (now == last)
            return now.size() == size ? now : now.scaled(size);
        last = now;
    }
    return last.isNull() ? fail(QStringLiteral("The movie showed no frame")) : last.scaled(size);
}

TFlashPlayerFactory MakeFlashPlayerFactory(QWidget *surface, std::function<QRect(const QRect &)> toWidget)
{
    QPointer<QWidget> host(surface);
    return [host, toWidget](TQVPicture *) -> std::unique_ptr<TFlashPlayer> {
        if (!host || !RuffleAvailable())
            return nullptr;
        return std::make_unique<TWebFlashPlayer>(host.data(), toWidget);
    };
}

} // namespace zp
