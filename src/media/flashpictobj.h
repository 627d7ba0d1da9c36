#pragma once
// Flash movies (".swf"). In view state the movie plays in a player that
// floats exactly over the element (made by whoever can show one: the designer
// hands in a factory); in layout state, and where no player can be made (the
// command-line tool), the element shows the movie's first frame through the
// picture loader. Variables in the reference's later lines ("^name^value")
// reach the movie; a movie's "saveVars" state is kept per file name while the
// program runs.
#include "media/qvpicture.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace zp {

class TIniList;

// The Flash version the players made here play (Ruffle says it is Flash
// Player 32); a movie that needs more is refused.
inline constexpr int kFlashPlayerMajorVersion = 32;

using TFlashVars = QList<QPair<QString, QString>>;

// A player floating over an element.
class TFlashPlayer {
public:
    virtual ~TFlashPlayer() = default;
    // rect is in design-surface coordinates.
    virtual void SetBounds(const QRect &rect) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Starts fileName with vars (its flashvars; the player cannot change a
    // running movie's variables from outside).
    virtual void LoadMovie(const QString &fileName, const TFlashVars &vars) = 0;
    virtual void Stop() = 0;
    virtual int MajorVersion() const { return kFlashPlayerMajorVersion; }
    // What the movie last reported as its "saveVars" state; null when it
    // reported nothing since it was loaded.
    virtual QString ReportedSaveVars() const = 0;
    // The movie's first frame is on screen.
    virtual bool Ready() const = 0;
    // What the movie printed with trace (but its state report), for diagnosis.
    virtual QStringList TraceLines() const = 0;
};

using TFlashPlayerFactory = std::function<std::unique_ptr<TFlashPlayer>(TQVPicture *owner)>;
// Players for elements from now on; none (the default) keeps every Flash item a still.
void SetFlashPlayerFactory(TFlashPlayerFactory factory);

// Where there is no player (zephra-cli): the frames of a movie at moments of
// the program's clock, so a simulated run shows the same frames every time.
class TFlashFrameSource {
public:
    virtual ~TFlashFrameSource() = default;
    // The frame on show ms after the movie started; null when there is none.
    virtual QImage FrameAt(qint64 ms) = 0;
    // Why no frame comes any more (one line); empty while frames come.
    virtual QString Problem() const { return QString(); }
};
// vars: what the movie starts with, as a player would be given them.
using TFlashFrameSourceFactory = std::function<std::unique_ptr<TFlashFrameSource>(
    const QString &fileName, const QSize &size, const TFlashVars &vars)>;
// None (the default): such items hold the movie's first frame.
void SetFlashFrameSourceFactory(TFlashFrameSourceFactory factory);

// Told when an element's frame source gives up (fileName as opened, the
// source's Problem()): the element falls back to its still, and zephra-cli
// counts the movie among the run's problems. Once per frame source. Returns
// the handler it replaces.
using TFlashProblemHandler = std::function<void(const QString &fileName, const QString &problem)>;
TFlashProblemHandler SetFlashProblemHandler(TFlashProblemHandler handler);

// The movies' kept state: section "Flash", key = file name without folder,
// value = "saveVars" in double quotes. In memory only.
//
// The player (Ruffle) cannot read a movie's variables, nor does it pass
// fscommand on, so what is kept is what the movie last reported with
// trace("saveVars=" + text); for a movie that never reports, the value it
// was last given.
TIniList &FlashSavedState();
// Emptied when a design is made new or opened (not for a design read again
// or a preview's panel).
void ClearFlashSavedState();

// Splits the reference's later lines into variables: a line "^a^1^b^2"
// gives a=1 and b=2; a line whose parts (empty ones not counted) are odd in
// number, or that does not begin with "^", gives none.
TFlashVars ParseFlashVars(const QString &loadString);

class TSWFQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TSWFQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}
    ~TSWFQVPictObj() override;
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect) override;
    void DisplayStateChanged() override;

    TFlashPlayer *Player() const { return fSWFlash.get(); }
    bool FileLoaded() const { return fFileLoaded; }
    bool CanShowFlash() const { return fCanShowFlash; }
    const QString &LastFileName() const { return fLastFileName; }

protected:
    void PlacePlayer();
    // The variables the movie starts with: the kept state, then the reference's own.
    TFlashVars StartVars() const;
    void ShowMovie();
    void SaveState();
    void ClosePlayer();
    void StartFrames();
    void TellFramesProblem();

    int fPlayMedia = 0;
    QString fLastFileName = QStringLiteral(" ");
    bool fFreeing = false;
    bool fFirstRun = false;
    bool fFileLoaded = false;
    bool fBusy = false;
    bool fCanShowFlash = false;
    bool fVariablesLoaded = false;
    QString fLoadString;
    std::unique_ptr<TFlashPlayer> fSWFlash;
    int fLastHeight = 0, fLastWidth = 0;
    // The state given to the running movie, kept again if it reports none.
    QString fGivenSaveVars;
    bool fHasGivenSaveVars = false;
    // Without a player, in view state: frames at the program's clock.
    std::unique_ptr<TFlashFrameSource> fFrames;
    std::uint32_t fFramesStart = 0;
    bool fFramesProblemTold = false;
};

} // namespace zp
