// The part of the Flash support that needs Qt WebEngine: the player views,
// the frame source and first-frame stills. Built as a module the programs
// load with their first movie (see flash/webapi.h).
#include "flash/flash.h"
#include "flash/webapi.h"
#include "flashweb/ruffleview.h"
#include "media/swfheader.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zp {

namespace {


// Ruffle starts in about a second; a movie that shows nothing by then is
// given up on so a layout still opens.
constexpr int kFirstFrameTimeoutMs = 20000;

constexpr int kMaxFrameSide = 4096;

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The movie's picture once the view shows the frame the page drew with
// marker (in the bottom-left pixel, one row below the movie); null when it
// never came.
QImage markedGrab(QWidget &view, const QSize &size, QColor marker)
{
    const QDeadlineTimer deadline(kFirstFrameTimeoutMs);
    while (!deadline.hasExpired()) {
        const QImage now = view.grab().toImage().convertToFormat(QImage::Format_RGB888);
        if (now.height() > size.height() && now.pixelColor(0, now.height() - 1) == marker)
            return now.copy(0, 0, size.width(), size.height());
        waitFor(10);
    }
    return {};
}

// Loads the movie into view and waits until the page says it is ready.
// Empty then; otherwise why it is not.
QString startMovie(TRuffleView &view, const QString &fileName, const TFlashVars &vars = {})
{
    QEventLoop loop;
    QObject::connect(&view, &TRuffleView::ready, &loop, &QEventLoop::quit);
    QObject::connect(&view, &TRuffleView::failed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kFirstFrameTimeoutMs, &loop, &QEventLoop::quit);
    try {
        view.Start(fileName, vars);
    } catch (const EUserError &e) {
        return e.message();
    }
    if (!view.State()->Ready && view.State()->Error.isEmpty())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!view.State()->Ready)
        return view.State()->Error.isEmpty() ? QStringLiteral("The movie showed no frame") : view.State()->Error;
    return QString();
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

// The movie's frames as its page clock is moved on: moving forward runs the
// frames due, going back starts the movie again. Each frame is taken once
// two grabs of the view agree (the page draws, the view receives it later).
class TWebFlashFrameSource : public TFlashFrameSource {
public:
    TWebFlashFrameSource(const QString &fileName, const QSize &size, const TFlashVars &vars)
        : fFileName(fileName), fSize(size.boundedTo(QSize(kMaxFrameSide, kMaxFrameSide))), fVars(vars)
    {
        TSwfHeader header;
        if (ReadSwfHeader(fileName, header) && header.FrameRate() > 0)
            fFrameMs = 1000.0 / header.FrameRate();
    }

    QImage FrameAt(qint64 ms) override
    {
        ms = std::max<qint64>(0, ms);
        if (fFailed)
            return {};
        if (ms == fAt && !fLast.isNull())
            return fLast;
        if (!fView || ms < fAt) {
            if (!start())
                return {};
        }
        QEventLoop loop;
        const auto done = QObject::connect(fView.get(), &TRuffleView::advanced, &loop, &QEventLoop::quit);
        const auto failed = QObject::connect(fView.get(), &TRuffleView::failed, &loop, &QEventLoop::quit);
        QTimer::singleShot(kFirstFrameTimeoutMs, &loop, &QEventLoop::quit);
        // A colour per advance that the view cannot have shown before.
        ++fAdvances;
        const QColor marker(int(fAdvances % 200) + 20, 200, int(fAdvances / 200 % 200) + 20);
        // Ruffle shows a frame once its time has passed; a movie shows frame 1
        // from its start. The first advance goes one frame further (and a
        // millisecond, so a frame due exactly at a moment is on show then).
        const double lead = fAt < 0 ? fFrameMs + 1.0 : 0.0;
        fView->Advance(double(ms - std::max<qint64>(fAt, 0)) + lead, marker);
        if (fView->State()->AdvancedTo < 0)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(done);
        QObject::disconnect(failed);
        if (fView->State()->AdvancedTo < 0) {
            // A page that stopped answering will not start again.
            fail(fView->State()->Error.isEmpty() ? QStringLiteral("The Flash player stopped answering")
                                                 : fView->State()->Error);
            return {};
        }
        fAt = ms;
        fLast = markedGrab(*fView, fSize, marker);
        if (fLast.isNull())
            fail(QStringLiteral("The movie's frame at %1 ms never reached the view").arg(ms));
        return fLast;
    }

    QString Problem() const override { return fProblem; }

private:
    bool start()
    {
        fView = std::make_unique<TRuffleView>();
        fView->SetProgramClock(true);
        fView->setAttribute(Qt::WA_DontShowOnScreen);
        fView->resize(fSize.width(), fSize.height() + 1); // the marker's row
        fView->show();
        if (const QString why = startMovie(*fView, fFileName, fVars); !why.isEmpty()) {
            fail(why);
            return false;
        }
        fAt = -1;
        fLast = QImage();
        return true;
    }

    // The source stays failed: a movie that would not play once is not tried again.
    void fail(const QString &why)
    {
        fFailed = true;
        fProblem = QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    QString fFileName;
    QSize fSize;
    TFlashVars fVars; // given again whenever the movie starts again
    std::unique_ptr<TRuffleView> fView;
    qint64 fAt = -1; // the page clock's moment, -1 before the first frame
    quint64 fAdvances = 0;
    double fFrameMs = 1000.0 / 12; // Flash's default rate where the header has none
    QImage fLast;
    bool fFailed = false;
    QString fProblem;
};

std::unique_ptr<TFlashFrameSource> makeFrameSource(const QString &fileName, const QSize &size, const TFlashVars &vars)
{
    return std::make_unique<TWebFlashFrameSource>(fileName, size, vars);
}

std::unique_ptr<TFlashPlayer> makePlayer(QWidget *surface, const std::function<QRect(const QRect &)> &toWidget)
{
    return std::make_unique<TWebFlashPlayer>(surface, toWidget);
}

const TFlashWebApi kApi{kFlashWebApiVersion, makeFrameSource, makePlayer};

} // namespace

} // namespace zp

extern "C" Q_DECL_EXPORT const zp::TFlashWebApi *zp_flashweb_api() { return &zp::kApi; }
