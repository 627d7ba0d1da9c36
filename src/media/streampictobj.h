#pragma once
// Video that does not come from a file: network streams behind a ".jpeg"
// placeholder whose path holds "StreamingVideo", and the display's live video
// input behind a ".bmp" placeholder whose name holds "livevideo".
// A stream plays in the video area: the placeholder fitted into the element,
// painted black with the latest frame over it and, until frames come, a
// status text in its lower right corner; the element draws it over its
// caption, as a window above the element would cover it.
#include "media/qvpicture.h"
#include "media/streamplayer.h"

class QTimer;

namespace zp {

class TStrmQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TStrmQVPictObj(TQVPicture *owner);
    ~TStrmQVPictObj() override;
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    void DisplayStateChanged() override;
    void PaintPict(QPainter &canvas, TDisplayState displayState, const QRect &clientRect) override;
    bool CoversCaption() const override { return fVLCStream && fStrmPanel; }

    // Settings of the last reference with the marker word.
    const QString &URL() const { return fURL; }
    int Rotation() const { return fRotation; }
    QRect Crop() const { return QRect(QPoint(fCropLeft, fCropTop), QPoint(fCropRight, fCropBottom)); }
    // A stream player was started for the current reference.
    bool VLCStream() const { return fVLCStream; }
    const TStreamPlayer *Player() const { return fVLCPlayer.get(); }
    // The status text in the video area, empty without one.
    QString StatusText() const { return fStrmPanel ? fStrmLabel : QString(); }
    // The video area within a client rectangle: the placeholder fitted, centred.
    QRect VideoArea(const QRect &clientRect) const;

protected:
    void ReadSettings(const QString &value);
    void StartPlayer();
    void PlayRequest();
    void SendPlay();
    void StopPlayer();
    void WatchdogTick();
    void SetStatus(const QString &text);

    int fPlayMedia = 0;
    QString fFullText = QStringLiteral(" ");
    bool fFileLoaded = false;
    bool fBusy = true; // until the first load ends
    bool fVLCStream = false;
    std::unique_ptr<TStreamPlayer> fVLCPlayer;
    bool fStrmPanel = false; // the black video area is shown
    QString fStrmLabel;
    QString fURL;
    QString fOrgURL;
    TStreamWatchdog fWatch;
    std::unique_ptr<QTimer> fLocalTimer;
    int fRotation = 0;
    int fCropLeft = 0, fCropRight = 0, fCropTop = 0, fCropBottom = 0;
};

class TVideoQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TVideoQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    void LoadVariables(const QString &value);

    bool VideoStarted() const { return fVideoStarted; }
    bool AspectAdjust() const { return fAspectAdjust; }
    QRect Clip() const { return QRect(QPoint(fClipLeft, fClipTop), QPoint(fClipRight, fClipBottom)); }

protected:
    bool fVideoStarted = false;
    bool fAspectAdjust = true;
    int fClipLeft = 0, fClipTop = 0, fClipRight = 0, fClipBottom = 0;
};

} // namespace zp
