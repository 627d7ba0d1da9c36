/*
 * Runs one movie in a web page and turns the page's console lines into state and signals. Start
 * queues a script that runs when the host page has loaded; from then on the page answers through
 * TRufflePage, which writes the shared TRuffleState first and emits the view's signal after, so a
 * slot already sees the new values. Advance is meant for a movie started with the program's clock
 * on.
 */
#include "flashweb/ruffleview.h"

#include "flash/flash.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace zp {

namespace {

// Movies are read whole into the page; anything larger is not a display's movie.
constexpr qint64 kMaxMovieBytes = 64 * 1024 * 1024;

class TRufflePage : public QWebEnginePage {
public:
    TRufflePage(std::shared_ptr<TRuffleState> state, TRuffleView *view)
        : QWebEnginePage(view), fState(std::move(state)), fView(view)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        static const QString prefix = QStringLiteral("zephra:");
        if (!message.startsWith(prefix))
            return; // Ruffle's own chatter (WebGL falling back to canvas and the like)
        // Only the first colon after the prefix splits, so the text may hold more:
        // "zephra:trace:saveVars=a:b" gives kind "trace" and text "saveVars=a:b".
        const qsizetype colon = message.indexOf(u':', prefix.size());
        if (colon < 0)
            return;
        const QString kind = message.mid(prefix.size(), colon - prefix.size());
        const QString text = message.mid(colon + 1);
        if (kind == QLatin1String("ready")) {
            fState->Ready = true;
            emit fView->ready();
        } else if (kind == QLatin1String("advanced")) {
            fState->AdvancedTo = qint64(text.toDouble());
            emit fView->advanced();
        } else if (kind == QLatin1String("error")) {
            fState->Error = text;
            emit fView->failed();
        } else if (kind == QLatin1String("trace")) {
            // Tested before the limit, so a report still gets through, the latest replacing
            // earlier ones, when 1000 other lines are held and further ones are dropped.
            static const QString saveVars = QStringLiteral("saveVars=");
            if (text.startsWith(saveVars))
                fState->ReportedSaveVars = text.mid(saveVars.size());
            else if (fState->Traces.size() < 1000)
                fState->Traces.append(text);
        }
    }

private:
    std::shared_ptr<TRuffleState> fState;
    TRuffleView *fView;
};

} // namespace

TRuffleView::TRuffleView(QWidget *parent) : QWebEngineView(parent)
{
    EnsureWebEngineEnvironment();
    setPage(new TRufflePage(fState, this));
    QWebEngineSettings *s = page()->settings();
    // The page and Ruffle's WebAssembly are local files.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::NoFocus);
}

TRuffleView::~TRuffleView() = default;

// The file is read and checked before anything changes, so a throw leaves the running movie and
// its state alone. The state is then reset in place, since the page and holders of State() share
// that same object.
void TRuffleView::Start(const QString &fileName, const TFlashVars &vars)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EUserError(QStringLiteral("Cannot open %1").arg(fileName));
    if (file.size() > kMaxMovieBytes)
        throw EUserError(QStringLiteral("%1 is too large for a Flash movie").arg(fileName));
    const QByteArray bytes = file.readAll();
    QJsonObject parameters;
    for (const auto &var : vars)
        parameters.insert(var.first, var.second);
    QJsonObject movie;
    // Base64 lets the raw bytes travel inside the script's JSON text.
    movie.insert(QStringLiteral("data"), QString::fromLatin1(bytes.toBase64()));
    movie.insert(QStringLiteral("vars"), parameters);
    movie.insert(QStringLiteral("name"), QFileInfo(fileName).fileName());
    const QString script =
        QStringLiteral("zpStart(%1);").arg(QString::fromUtf8(QJsonDocument(movie).toJson(QJsonDocument::Compact)));

    *fState = TRuffleState();
    // Without this, an earlier Start's handler would also fire on this load and run its old
    // script.
    disconnect(fLoadConnection);
    fLoadConnection = connect(this, &QWebEngineView::loadFinished, this, [this, script](bool ok) {
        if (!ok) {
            fState->Error = QStringLiteral("The Flash player page did not load");
            emit failed();
            return;
        }
        page()->runJavaScript(script);
    });
    QUrl url = QUrl::fromLocalFile(RuffleFolder() + QStringLiteral("/zephra-flash.html"));
    if (fProgramClock)
        url.setQuery(QStringLiteral("clock=virtual"));
    load(url);
}

void TRuffleView::Advance(double ms, QColor marker)
{
    // Cleared before the script runs, so a value of 0 or more can only be an answer that came
    // after this call.
    fState->AdvancedTo = -1;
    page()->runJavaScript(QStringLiteral("zpAdvance(%1, \"%2\");").arg(ms).arg(marker.name()));
}

void TRuffleView::Stop()
{
    // Must come before setHtml, whose own loadFinished would otherwise run the movie's script on
    // the blank page.
    disconnect(fLoadConnection);
    page()->triggerAction(QWebEnginePage::Stop);
    setHtml(QString());
}

} // namespace zp
