#pragma once
// The WebEngine view that hosts Ruffle on the shipped page. Private to the
// Flash library: WebEngine's headers reach nothing else.
#include "media/flashpictobj.h"

#include <QStringList>
#include <QWebEngineView>

#include <memory>

namespace zp {

// What the page reported; shared so it outlives the view (a design can
// close its surface before its elements).
struct TRuffleState {
    bool Ready = false;
    QString Error;
    QString ReportedSaveVars; // null until the movie reports
    QStringList Traces; // trace lines but the "saveVars=" report
};

// Chromium's switches and the sandbox, set once before WebEngine starts.
void EnsureWebEngineEnvironment();

class TRuffleView : public QWebEngineView {
    Q_OBJECT
public:
    explicit TRuffleView(QWidget *parent = nullptr);
    ~TRuffleView() override;

    // Loads the host page and then the movie with vars (the movie plays: a
    // paused Ruffle shows its play button over the frame). Throws EUserError
    // when the file cannot be read.
    void Start(const QString &fileName, const TFlashVars &vars);
    void Stop();
    const std::shared_ptr<TRuffleState> &State() const { return fState; }

signals:
    void ready();
    void failed();

private:
    std::shared_ptr<TRuffleState> fState = std::make_shared<TRuffleState>();
    QMetaObject::Connection fLoadConnection;
};

} // namespace zp
