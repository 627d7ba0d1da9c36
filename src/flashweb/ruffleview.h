#pragma once
// The WebEngine view that hosts Ruffle on the shipped page. Private to the
// Flash module: WebEngine's headers reach nothing else.
#include "media/flashpictobj.h"

#include <QColor>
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
    qint64 AdvancedTo = -1; // the page's clock after the last Advance (program's clock only)
    QStringList Traces; // trace lines but the "saveVars=" report
};

class TRuffleView : public QWebEngineView {
    Q_OBJECT
public:
    explicit TRuffleView(QWidget *parent = nullptr);
    // On the program's clock the movie's time moves only by Advance.
    void SetProgramClock(bool on) { fProgramClock = on; }
    ~TRuffleView() override;

    // Loads the host page and then the movie with vars (the movie plays: a
    // paused Ruffle shows its play button over the frame). Throws EUserError
    // when the file cannot be read.
    void Start(const QString &fileName, const TFlashVars &vars);
    void Stop();
    // Moves the page's clock on by ms (program's clock); advanced() follows
    // once the frames due are drawn. The page then paints marker in the
    // bottom-left pixel of the view, one row below the movie.
    void Advance(double ms, QColor marker);
    const std::shared_ptr<TRuffleState> &State() const { return fState; }

signals:
    void ready();
    void failed();
    void advanced();

private:
    std::shared_ptr<TRuffleState> fState = std::make_shared<TRuffleState>();
    QMetaObject::Connection fLoadConnection;
    bool fProgramClock = false;
};

} // namespace zp
