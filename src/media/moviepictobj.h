#pragma once
// Movie files (".avi", ".mpg", ".wmv"): played into memory frames that the
// element paints inside its rectangle (fitted, centred, never enlarged),
// counted plays, and the done status a scheduled message waits on. Layout
// state shows the first frame.
#include "media/movieplayer.h"
#include "media/qvpicture.h"

namespace zp {

class TDSQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TDSQVPictObj(TQVPicture *owner);
    ~TDSQVPictObj() override;
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    void DisplayStateChanged() override;
    TDoneStatusValues GetDoneStatus() override;
    void ReloadPlayCount() override;
    QString LoadText(const QString &value) override;
    void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect) override;

    // Plays still to come: n > 0, -1 = endless, 0 = done.
    int PlayCount() const { return fPlayMedia; }
    // Times the open movie reached its end.
    int Completions() const { return fCompletions; }
    bool FileLoaded() const { return fFileLoaded; }
    const QString &LastFileName() const { return fLastFileName; }
    const TMoviePlayer *Player() const { return fPlayer.get(); }

protected:
    void OpenMovie();
    void CloseMovie();
    void HandleCompletion();

    int fPlayMedia = 0;
    QString fLastFileName;
    bool fFirstRun = false;
    bool fFileLoaded = false;
    bool fBusy = false;
    int fVWidth = 0, fVHeight = 0;
    int fCompletions = 0;
    std::unique_ptr<TMoviePlayer> fPlayer;
};

} // namespace zp
