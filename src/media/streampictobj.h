#pragma once
// Video that does not come from a file: network streams behind a ".jpeg"
// placeholder whose path holds "StreamingVideo", and the display's live video
// input behind a ".bmp" placeholder whose name holds "livevideo".
// Stream playback is not built yet: the placeholder is shown as a still picture.
#include "media/qvpicture.h"

namespace zp {

class TStrmQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TStrmQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    void DisplayStateChanged() override;

    // Settings of the last reference with the marker word.
    const QString &URL() const { return fURL; }
    int Rotation() const { return fRotation; }
    QRect Crop() const { return QRect(QPoint(fCropLeft, fCropTop), QPoint(fCropRight, fCropBottom)); }

protected:
    void ReadSettings(const QString &value);

    QString fFullText = QStringLiteral(" ");
    QString fURL;
    QString fOrgURL;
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
